#pragma once
// A popup handler that answers from a script, for tests. Each Expect* call appends one
// expected popup with its answer; popups must come in that order and of that kind. A popup
// that was not scripted, of another kind, or whose text lacks the expected part is reported to
// the failure handler (tests/util/popup_script.h turns that into a GoogleTest failure), takes
// the place of the step it did not match, and is answered safely: No, Cancel, no file.
// Every popup shown is logged.

#include "platform/ui/popups.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zv::ui {

struct PopupRecord {
  PopupKind kind = PopupKind::Message;
  std::string title;
  std::string message;  ///< file dialogs: the dialog title
  std::string folder;   ///< file dialogs: the folder the dialog starts in
};

class ScriptedPopups : public PopupHandler {
 public:
  using FailureHandler = std::function<void(const std::string& failure)>;

  explicit ScriptedPopups(FailureHandler onFailure);

  /// Expects a message whose text contains `contains` ("" accepts any text).
  ScriptedPopups& ExpectMessage(const std::string& contains = "");
  /// Expects a question answered `answer` (1 yes, 0 no).
  ScriptedPopups& ExpectConfirm(int answer, const std::string& contains = "");
  /// Expects a Yes/No/Cancel question answered `answer` (1 yes, 0 no, kAnswerCancel).
  ScriptedPopups& ExpectYesNoCancel(int answer, const std::string& contains = "");
  /// Expects a prompt answered with `answer` and OK.
  ScriptedPopups& ExpectPrompt(const std::string& answer, const std::string& contains = "");
  /// Expects a prompt that the user cancels.
  ScriptedPopups& ExpectPromptCancel(const std::string& contains = "");
  /// Expects a file dialog (its title containing `contains`) returning `result` and `path`.
  ScriptedPopups& ExpectFileSelect(int result, const std::string& path, const std::string& contains = "");

  /// Descriptions of the scripted popups that have not come yet.
  std::vector<std::string> Pending() const;
  /// Every popup shown so far, scripted or not.
  const std::vector<PopupRecord>& Shown() const { return shown_; }

  int Message(const std::string& title, const std::string& message) override;
  int Confirm(const std::string& title, const std::string& message) override;
  int YesNoCancel(const std::string& title, const std::string& message) override;
  int Prompt(const std::string& title, const std::string& message, int maxLength,
             std::string& answer) override;
  int FileSelect(const FileSelectRequest& request, std::string& path) override;

 private:
  struct Step {
    PopupKind kind = PopupKind::Message;
    std::string contains;
    int result = 0;
    std::string text;  ///< prompt answer or file path
  };
  /// Logs the popup and takes the next step if it matches; false (after reporting) otherwise.
  bool Take(PopupKind kind, const std::string& title, const std::string& message, Step& step);

  FailureHandler onFailure_;
  std::deque<Step> steps_;
  std::vector<PopupRecord> shown_;
};

/// Name of a popup kind ("message", "confirm", "prompt", "file dialog").
const char* PopupKindName(PopupKind kind);

}  // namespace zv::ui
