#pragma once
// Messages of the engine's run set-up to the user: one popup each, titled with the program
// title unless the message has a literal title of its own.

#include <string>

namespace zv::model {

/// Shows text in a popup titled title.
void ShowEngineMessage(const std::string& title, const std::string& text);

/// Shows text in a popup titled with the program title.
void ShowEngineMessage(const std::string& text);

}  // namespace zv::model
