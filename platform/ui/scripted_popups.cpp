/*
 * Answers popups from a queue of Steps: the Expect* builders append steps, and each popup method
 * goes through Take, which logs the popup, pops the front step and checks its kind and expected
 * text. On a match the method answers from the step's result and text. On a mismatch the failure
 * handler is called and the method returns its fallback answer. Steps must therefore be scripted
 * in the exact order the code under test raises popups, and Pending lists those never reached.
 */
#include "platform/ui/scripted_popups.h"

#include "platform/ui/ui_types.h"

namespace zv::ui {

// FileSelect falls through to the shared return, as does any value no case names.
const char* PopupKindName(PopupKind kind) {
  switch (kind) {
    case PopupKind::Message:
      return "message";
    case PopupKind::Confirm:
      return "confirm";
    case PopupKind::Prompt:
      return "prompt";
    case PopupKind::YesNoCancel:
      return "yes/no/cancel";
    case PopupKind::FileSelect:
      break;
  }
  return "file dialog";
}

ScriptedPopups::ScriptedPopups(FailureHandler onFailure) : onFailure_(std::move(onFailure)) {}

ScriptedPopups& ScriptedPopups::ExpectMessage(const std::string& contains) {
  steps_.push_back(Step{PopupKind::Message, contains, 0, ""});
  return *this;
}

ScriptedPopups& ScriptedPopups::ExpectConfirm(int answer, const std::string& contains) {
  // Any nonzero answer is stored as 1.
  steps_.push_back(Step{PopupKind::Confirm, contains, answer != 0 ? 1 : 0, ""});
  return *this;
}

ScriptedPopups& ScriptedPopups::ExpectYesNoCancel(int answer, const std::string& contains) {
  // kAnswerCancel is kept as is, other nonzero answers become 1, and zero stays 0.
  steps_.push_back(Step{PopupKind::YesNoCancel, contains,
                        answer == kAnswerCancel ? kAnswerCancel
                        : answer != 0           ? 1
                                                : 0,
                        ""});
  return *this;
}

ScriptedPopups& ScriptedPopups::ExpectPrompt(const std::string& answer, const std::string& contains) {
  // A result of kOk marks an answered prompt; Prompt treats a negative result as a cancel.
  steps_.push_back(Step{PopupKind::Prompt, contains, kOk, answer});
  return *this;
}

ScriptedPopups& ScriptedPopups::ExpectPromptCancel(const std::string& contains) {
  steps_.push_back(Step{PopupKind::Prompt, contains, kErrCancelled, ""});
  return *this;
}

ScriptedPopups& ScriptedPopups::ExpectFileSelect(int result, const std::string& path,
                                                 const std::string& contains) {
  steps_.push_back(Step{PopupKind::FileSelect, contains, result, path});
  return *this;
}

std::vector<std::string> ScriptedPopups::Pending() const {
  std::vector<std::string> out;
  for (const Step& s : steps_) {
    out.push_back(std::string(PopupKindName(s.kind)) +
                  (s.contains.empty() ? "" : " containing \"" + s.contains + "\""));
  }
  return out;
}

// The popup is logged before any check, so Shown also lists unscripted and mismatched popups. An
// empty `contains` matches any message.
bool ScriptedPopups::Take(PopupKind kind, const std::string& title, const std::string& message, Step& step) {
  shown_.push_back(PopupRecord{kind, title, message, ""});
  const std::string seen =
      std::string(PopupKindName(kind)) + " \"" + message + "\" (title \"" + title + "\")";
  // No step is consumed here, so later scripted steps stay queued.
  if (steps_.empty()) {
    if (onFailure_) onFailure_("unscripted popup: " + seen);
    return false;
  }
  // A popup that does not match ends the expected step too, so that one wrong popup is one failure.
  const Step next = steps_.front();
  steps_.pop_front();
  if (next.kind != kind) {
    if (onFailure_) onFailure_(std::string("expected a ") + PopupKindName(next.kind) + " popup, got " + seen);
    return false;
  }
  if (!next.contains.empty() && message.find(next.contains) == std::string::npos) {
    if (onFailure_) onFailure_("expected a popup containing \"" + next.contains + "\", got " + seen);
    return false;
  }
  step = next;
  return true;
}

int ScriptedPopups::Message(const std::string& title, const std::string& message) {
  Step step;
  // Whatever Take decides, a message returns 0.
  Take(PopupKind::Message, title, message, step);
  return 0;
}

int ScriptedPopups::Confirm(const std::string& title, const std::string& message) {
  Step step;
  if (!Take(PopupKind::Confirm, title, message, step)) return 0;
  return step.result;
}

int ScriptedPopups::YesNoCancel(const std::string& title, const std::string& message) {
  Step step;
  if (!Take(PopupKind::YesNoCancel, title, message, step)) return kAnswerCancel;
  return step.result;
}

int ScriptedPopups::Prompt(const std::string& title, const std::string& message, int /*maxLength*/,
                           std::string& answer) {
  Step step;
  if (!Take(PopupKind::Prompt, title, message, step)) return kErrCancelled;
  if (step.result < 0) return kErrCancelled;
  answer = step.text;
  return kOk;
}

int ScriptedPopups::FileSelect(const FileSelectRequest& request, std::string& path) {
  Step step;
  // The dialog title is passed as the message, so `contains` is matched against the title. The
  // start folder is then written into the record Take has just logged, which is why this runs
  // after Take.
  const bool taken = Take(PopupKind::FileSelect, request.title, request.title, step);
  shown_.back().folder = request.startFolder;
  if (!taken) return kNoFileSelected;
  // On kNoFileSelected, `path` is left as it was.
  if (step.result != kNoFileSelected) path = step.text;
  return step.result;
}

}  // namespace zv::ui
