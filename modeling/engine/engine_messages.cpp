/*
 * Routes each user message to the installed progress sink, where an empty title stands for the
 * program title.
 */
#include "modeling/engine/engine_messages.h"

#include "modeling/engine/engine_progress.h"

namespace zv::model {

void ShowEngineMessage(const std::string& title, const std::string& text) {
  EngineSink().Message(title, text);
}

void ShowEngineMessage(const std::string& text) {
  EngineSink().Message("", text);
}

}  // namespace zv::model
