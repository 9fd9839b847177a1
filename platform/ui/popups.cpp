#include "platform/ui/popups.h"

#include "platform/ui/ui_types.h"

#include <iostream>

namespace zv::ui {
namespace {

UnattendedPopups& BuiltIn() {
  static UnattendedPopups unattended;
  return unattended;
}

PopupHandler*& Installed() {
  static PopupHandler* handler = nullptr;
  return handler;
}

PopupHandler& Current() {
  PopupHandler* h = Installed();
  return h ? *h : BuiltIn();
}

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

}  // namespace

PopupHandler* SetPopupHandler(PopupHandler* handler) {
  PopupHandler* previous = Installed();
  Installed() = handler;
  return previous;
}

int MessagePopup(const std::string& title, const std::string& message) {
  return Current().Message(title, message);
}

int ConfirmPopup(const std::string& title, const std::string& message) {
  return Current().Confirm(title, message) != 0 ? 1 : 0;
}

int YesNoCancelPopup(const std::string& title, const std::string& message) {
  const int answer = Current().YesNoCancel(title, message);
  return answer == kAnswerCancel ? kAnswerCancel : answer != 0 ? 1 : 0;
}

int PromptPopup(const std::string& title, const std::string& message, std::string& answer, int maxLength) {
  if (maxLength < 0) return kErrBadArgument;
  std::string given = answer;
  const int status = Current().Prompt(title, message, maxLength, given);
  if (status < 0) return kErrCancelled;
  if (given.size() > static_cast<std::size_t>(maxLength)) given.resize(static_cast<std::size_t>(maxLength));
  answer = given;
  return kOk;
}

int FileSelectPopup(const FileSelectRequest& request, std::string& path) {
  std::string chosen;
  int result = Current().FileSelect(request, chosen);
  if (result == kNoFileSelected) return kNoFileSelected;
  if (result != kExistingFileSelected && result != kNewFileSelected) return kNoFileSelected;
  if (chosen.empty()) return kNoFileSelected;
  path = chosen;
  return result;
}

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

UnattendedPopups::UnattendedPopups() : out_(&std::cerr) {}
UnattendedPopups::UnattendedPopups(std::ostream& out) : out_(&out) {}

int UnattendedPopups::Message(const std::string& title, const std::string& message) {
  *out_ << title << ": " << message << std::endl;
  return 0;
}

int UnattendedPopups::Confirm(const std::string& title, const std::string& message) {
  *out_ << title << ": " << message << " -> Yes (unattended)" << std::endl;
  return 1;
}

int UnattendedPopups::Prompt(const std::string& title, const std::string& message, int /*maxLength*/,
                             std::string& /*answer*/) {
  *out_ << title << ": " << message << " -> cancelled (unattended)" << std::endl;
  return kErrCancelled;
}

int UnattendedPopups::FileSelect(const FileSelectRequest& request, std::string& /*path*/) {
  *out_ << request.title << " [" << ButtonName(request.button) << " " << request.defaultSpec
        << "] -> cancelled (unattended)" << std::endl;
  return kNoFileSelected;
}

MessageRecorder::MessageRecorder() : next_(SetPopupHandler(this)) {}
MessageRecorder::~MessageRecorder() {
  SetPopupHandler(next_);
}

PopupHandler& MessageRecorder::Next() {
  return next_ != nullptr ? *next_ : BuiltIn();
}

int MessageRecorder::Message(const std::string& title, const std::string& message) {
  messages_.push_back(message);
  return Next().Message(title, message);
}

int MessageRecorder::Confirm(const std::string& title, const std::string& message) {
  return Next().Confirm(title, message);
}

int MessageRecorder::YesNoCancel(const std::string& title, const std::string& message) {
  return Next().YesNoCancel(title, message);
}

int MessageRecorder::Prompt(const std::string& title, const std::string& message, int maxLength,
                            std::string& answer) {
  return Next().Prompt(title, message, maxLength, answer);
}

int MessageRecorder::FileSelect(const FileSelectRequest& request, std::string& path) {
  return Next().FileSelect(request, path);
}

}  // namespace zv::ui
