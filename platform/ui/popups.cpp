/*
 * Routes every popup (message, confirmation, yes/no/cancel, prompt and file selection) to one
 * PopupHandler. That handler is the one installed last through SetPopupHandler, or else a built-in
 * UnattendedPopups that writes each popup to a stream and answers with no user present. The free
 * functions strip trailing line ends from messages and bring answers to fixed values.
 * MessageRecorder installs itself when constructed and forwards to the handler it replaced. It
 * keeps every message and the first cancellation, and it can hold back the latest message until
 * another popup arrives or it is destroyed. Each destructor reinstalls the handler its recorder
 * replaced, so nested recorders are undone in reverse order of construction.
 */
#include "platform/ui/popups.h"

#include "platform/ui/ui_types.h"

#include <iostream>
#include <string_view>

namespace zv::ui {
namespace {

// A function-local static, built on first use; it writes to std::cerr through its default
// constructor.
UnattendedPopups& BuiltIn() {
  static UnattendedPopups unattended;
  return unattended;
}

// Returns a reference so that SetPopupHandler can assign through it; nullptr means the built-in
// handler is in effect.
PopupHandler*& Installed() {
  static PopupHandler* handler = nullptr;
  return handler;
}

PopupHandler& Current() {
  PopupHandler* h = Installed();
  return h ? *h : BuiltIn();
}

// Used only in the unattended file-dialog log line; Ok, like any value outside the listed cases,
// gives "ok".
const char* ButtonName(FileButton button) {
  switch (button) {
    case FileButton::Load:
      return "load";
    case FileButton::Save:
      return "save";
    case FileButton::Select:
      return "select";
    case FileButton::Ok:
      break;
  }
  return "ok";
}

// A message without the line ends it closes with.
std::string_view WithoutFinalLineEnds(std::string_view message) {
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.remove_suffix(1);
  // Only trailing '\n' and '\r' are removed, so "Done\r\n\n" gives "Done" while inner line ends
  // stay; a message made only of line ends becomes empty.
  return message;
}

}  // namespace

// Returns the handler that was installed so the caller can put it back; installing nullptr brings
// back the built-in handler.
PopupHandler* SetPopupHandler(PopupHandler* handler) {
  PopupHandler* previous = Installed();
  Installed() = handler;
  return previous;
}

// Every message and question reaches the handler as its text stands, without the line ends a
// composed text may close with: a dialog would show them as an empty last line.
int MessagePopup(const std::string& title, const std::string& message) {
  return Current().Message(title, std::string(WithoutFinalLineEnds(message)));
}

int ConfirmPopup(const std::string& title, const std::string& message) {
  // Any nonzero answer from the handler counts as yes, so callers only ever see 0 or 1.
  return Current().Confirm(title, std::string(WithoutFinalLineEnds(message))) != 0 ? 1 : 0;
}

int YesNoCancelPopup(const std::string& title, const std::string& message) {
  const int answer = Current().YesNoCancel(title, std::string(WithoutFinalLineEnds(message)));
  // kAnswerCancel passes through unchanged, any other nonzero answer becomes 1 and 0 stays 0; a
  // handler answering 2 therefore gives 1.
  return answer == kAnswerCancel ? kAnswerCancel : answer != 0 ? 1 : 0;
}

// The current answer goes to the handler as the initial text. On a negative status, answer is left
// untouched. Otherwise the reply is cut to maxLength, so "abcdef" with maxLength 3 becomes "abc",
// and 0 gives an empty answer.
int PromptPopup(const std::string& title, const std::string& message, std::string& answer, int maxLength) {
  if (maxLength < 0) return kErrBadArgument;
  std::string given = answer;
  const int status = Current().Prompt(title, std::string(WithoutFinalLineEnds(message)), maxLength, given);
  if (status < 0) return kErrCancelled;
  if (given.size() > static_cast<std::size_t>(maxLength)) given.resize(static_cast<std::size_t>(maxLength));
  answer = given;
  return kOk;
}

// Any result other than the two selection codes, and a selection with an empty path, comes back as
// kNoFileSelected. path is written only when a file was really chosen.
int FileSelectPopup(const FileSelectRequest& request, std::string& path) {
  std::string chosen;
  int result = Current().FileSelect(request, chosen);
  if (result == kNoFileSelected) return kNoFileSelected;
  if (result != kExistingFileSelected && result != kNewFileSelected) return kNoFileSelected;
  if (chosen.empty()) return kNoFileSelected;
  path = chosen;
  return result;
}

// Builds a request from the separate arguments; fields of FileSelectRequest not set here keep
// their defaults.
int FileSelectPopup(const std::string& startFolder, const std::string& defaultSpec,
                    const std::string& typeList, const std::string& title, FileButton button,
                    bool restrictExtension, bool restrictFolder, bool allowCancel, bool allowMakeFolder,
                    std::string& path) {
  FileSelectRequest request;
  request.startFolder = startFolder;
  request.defaultSpec = defaultSpec;
  request.typeList = typeList;
  request.title = title;
  request.button = button;
  request.restrictExtension = restrictExtension;
  request.restrictFolder = restrictFolder;
  request.allowCancel = allowCancel;
  request.allowMakeFolder = allowMakeFolder;
  return FileSelectPopup(request, path);
}

// out_ points to a stream it does not own, so a stream passed to the second constructor must
// outlive the handler.
UnattendedPopups::UnattendedPopups() : out_(&std::cerr) {}
UnattendedPopups::UnattendedPopups(std::ostream& out) : out_(&out) {}

int UnattendedPopups::Message(const std::string& title, const std::string& message) {
  *out_ << title << ": " << WithoutFinalLineEnds(message) << std::endl;
  // Unattended answers are fixed: a message returns 0, a confirmation says yes, and a prompt and a
  // file dialog are cancelled.
  return 0;
}

int UnattendedPopups::Confirm(const std::string& title, const std::string& message) {
  *out_ << title << ": " << WithoutFinalLineEnds(message) << " -> Yes (unattended)" << std::endl;
  return 1;
}

int UnattendedPopups::Prompt(const std::string& title, const std::string& message, int /*maxLength*/,
                             std::string& /*answer*/) {
  *out_ << title << ": " << WithoutFinalLineEnds(message) << " -> cancelled (unattended)" << std::endl;
  // The answer is left as given, so PromptPopup keeps the caller's text.
  return kErrCancelled;
}

int UnattendedPopups::FileSelect(const FileSelectRequest& request, std::string& /*path*/) {
  *out_ << request.title << " [" << ButtonName(request.button) << " " << request.defaultSpec
        << "] -> cancelled (unattended)" << std::endl;
  return kNoFileSelected;
}

std::string FirstLine(const std::string& message) {
  // Cuts at the first '\n'; with none, find gives npos and the whole message is returned, so
  // "a\nb" gives "a".
  return message.substr(0, message.find('\n'));
}

std::string OneLine(const std::string& message) {
  // Trailing line ends are dropped first, then inner '\n' become spaces while '\r' stays, so
  // "a\nb\n" gives "a b".
  std::string line(WithoutFinalLineEnds(message));
  for (char& c : line)
    if (c == '\n') c = ' ';
  return line;
}

// Installs itself in the member initializer, keeping the handler it replaced in next_ for
// forwarding and for the destructor.
MessageRecorder::MessageRecorder(bool holdLastMessage)
    : next_(SetPopupHandler(this)), holdLastMessage_(holdLastMessage) {}
MessageRecorder::~MessageRecorder() {
  // A message still held is passed on before the previous handler is reinstalled, so destruction
  // never loses it.
  PassHeldMessageOn();
  SetPopupHandler(next_);
}

PopupHandler& MessageRecorder::Next() {
  // next_ is nullptr when the built-in handler was in effect before this recorder.
  return next_ != nullptr ? *next_ : BuiltIn();
}

void MessageRecorder::PassHeldMessageOn() {
  if (!holding_) return;
  holding_ = false;
  Next().Message(heldTitle_, heldMessage_);
}

void MessageRecorder::DropHeldMessageRepeatedBy(const std::string& text) {
  // A held message is dropped when text contains it, either as it stands or with its line ends
  // made spaces. For example, held "Disk full\n" is dropped by "Save failed: Disk full", so it is
  // not shown twice. An empty held message never matches.
  const std::string_view held = WithoutFinalLineEnds(heldMessage_);
  if (holding_ && !held.empty() &&
      (text.find(held) != std::string::npos || text.find(OneLine(std::string(held))) != std::string::npos))
    holding_ = false;
}

int MessageRecorder::Message(const std::string& title, const std::string& message) {
  // Every message is kept as given. An earlier held message goes out before the new one, so order
  // is preserved; when holding, the new message takes its place and 0 is returned without reaching
  // the next handler.
  messages_.push_back(message);
  PassHeldMessageOn();
  if (!holdLastMessage_) return Next().Message(title, message);
  holding_ = true;
  heldTitle_ = title;
  heldMessage_ = message;
  return 0;
}

int MessageRecorder::Confirm(const std::string& title, const std::string& message) {
  // A held message is passed on before the question, so it is shown before anything that asks for
  // an answer.
  PassHeldMessageOn();
  return Next().Confirm(title, message);
}

int MessageRecorder::YesNoCancel(const std::string& title, const std::string& message) {
  PassHeldMessageOn();
  return Next().YesNoCancel(title, message);
}

int MessageRecorder::Prompt(const std::string& title, const std::string& message, int maxLength,
                            std::string& answer) {
  PassHeldMessageOn();
  const int result = Next().Prompt(title, message, maxLength, answer);
  // Any nonzero result counts as a cancellation. Only the first is kept, with the prompt's
  // message.
  if (result != 0 && cancelled_.empty()) cancelled_ = "a prompt was cancelled: " + message;
  return result;
}

int MessageRecorder::FileSelect(const FileSelectRequest& request, std::string& path) {
  PassHeldMessageOn();
  const int result = Next().FileSelect(request, path);
  // Only kNoFileSelected counts as a cancellation here, and only the first is kept.
  if (result == kNoFileSelected && cancelled_.empty())
    cancelled_ = "a file dialog was cancelled: " + request.title;
  return result;
}

}  // namespace zv::ui
