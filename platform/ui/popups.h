#pragma once
// Popups and file dialogs. Every popup goes through one PopupHandler: the Qt dialogs in the
// window, a ScriptedPopups answer queue in tests (scripted_popups.h), and by default the
// UnattendedPopups handler for runs without a window, which never blocks: it prints every
// message and question to stderr, answers confirmations Yes, cancels prompts and file dialogs.
// The title argument is the program title in every call of the program.

#include <ostream>
#include <string>
#include <vector>

namespace zv::ui {

enum class PopupKind { Message, Confirm, Prompt, FileSelect, YesNoCancel };

/// The button a file dialog shows.
enum class FileButton { Load, Save, Select, Ok };

/// Arguments of a file dialog.
struct FileSelectRequest {
  std::string startFolder;
  std::string defaultSpec;  ///< file name or pattern shown first, e.g. "*.da"
  std::string typeList;     ///< patterns offered, separated by ';'
  std::string title;
  FileButton button = FileButton::Load;
  bool restrictExtension = false;
  bool restrictFolder = false;
  bool allowCancel = true;
  bool allowMakeFolder = false;
};

/// Results of FileSelectPopup.
inline constexpr int kNoFileSelected = 0;
inline constexpr int kExistingFileSelected = 1;
inline constexpr int kNewFileSelected = 2;

/// The Cancel answer of YesNoCancelPopup (Yes is 1, No 0).
inline constexpr int kAnswerCancel = -1;

class PopupHandler {
 public:
  virtual ~PopupHandler() = default;
  /// Shows a message; returns 0.
  virtual int Message(const std::string& title, const std::string& message) = 0;
  /// Asks a question; 1 yes, 0 no.
  virtual int Confirm(const std::string& title, const std::string& message) = 0;
  /// Asks a question with Yes, No and Cancel: 1 yes, 0 no, kAnswerCancel. A handler without a
  /// Cancel button of its own answers as Confirm does.
  virtual int YesNoCancel(const std::string& title, const std::string& message) {
    return Confirm(title, message);
  }
  /// Asks for a text: 0 with the answer, or kErrCancelled (answer unchanged).
  virtual int Prompt(const std::string& title, const std::string& message, int maxLength,
                     std::string& answer) = 0;
  /// Asks for a file: kNoFileSelected, kExistingFileSelected or kNewFileSelected with the path.
  virtual int FileSelect(const FileSelectRequest& request, std::string& path) = 0;
};

/// Installs a handler (nullptr: the built-in unattended handler); returns the previous one,
/// nullptr when that was the built-in handler. The runtime does not own handlers.
PopupHandler* SetPopupHandler(PopupHandler* handler);

/// The popups below pass a message or question on without the line ends (LF, CR) it may end with.
int MessagePopup(const std::string& title, const std::string& message);
/// 1 for Yes, 0 for No.
int ConfirmPopup(const std::string& title, const std::string& message);
/// 1 for Yes, 0 for No, kAnswerCancel for Cancel.
int YesNoCancelPopup(const std::string& title, const std::string& message);
/// 0 OK (answer holds at most maxLength characters), kErrCancelled when cancelled.
int PromptPopup(const std::string& title, const std::string& message, std::string& answer, int maxLength);
/// 0 nothing chosen, 1 an existing file, 2 a new name; the path in `path`.
int FileSelectPopup(const std::string& startFolder, const std::string& defaultSpec,
                    const std::string& typeList, const std::string& title, FileButton button,
                    bool restrictExtension, bool restrictFolder, bool allowCancel, bool allowMakeFolder,
                    std::string& path);
int FileSelectPopup(const FileSelectRequest& request, std::string& path);

/// Runs without a window: writes each popup as one line to the stream (stderr by default),
/// "<title>: <message>" followed by the answer taken for questions, and never blocks.
class UnattendedPopups : public PopupHandler {
 public:
  UnattendedPopups();
  explicit UnattendedPopups(std::ostream& out);
  int Message(const std::string& title, const std::string& message) override;
  int Confirm(const std::string& title, const std::string& message) override;
  int Prompt(const std::string& title, const std::string& message, int maxLength,
             std::string& answer) override;
  int FileSelect(const FileSelectRequest& request, std::string& path) override;

 private:
  std::ostream* out_;
};

/// The first line of a popup message (a message's reason comes first, its details follow).
std::string FirstLine(const std::string& message);

/// A popup message on one line, its lines joined by a blank (final line ends aside): the form in
/// which a batch line says a message as its reason.
std::string OneLine(const std::string& message);

/// While it lives, passes every popup on to the handler that was in force when it was made (the
/// built-in unattended handler when that was none) and keeps the text of every message shown and
/// what the first cancelled prompt or file dialog asked for, so that a command can give them as
/// its reasons. With `holdLastMessage` the last message is passed on only at the next popup or
/// at the recorder's end, so that a command whose own outcome repeats it can say it once.
class MessageRecorder : public PopupHandler {
 public:
  explicit MessageRecorder(bool holdLastMessage = false);
  ~MessageRecorder() override;
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  int Message(const std::string& title, const std::string& message) override;
  int Confirm(const std::string& title, const std::string& message) override;
  int YesNoCancel(const std::string& title, const std::string& message) override;
  int Prompt(const std::string& title, const std::string& message, int maxLength,
             std::string& answer) override;
  int FileSelect(const FileSelectRequest& request, std::string& path) override;

  /// The messages shown so far, in order.
  const std::vector<std::string>& Messages() const { return messages_; }
  /// "a prompt was cancelled: <its message>" or "a file dialog was cancelled: <its title>" for
  /// the first prompt or file dialog that was cancelled; empty when none was.
  const std::string& Cancelled() const { return cancelled_; }
  /// Forgets the message held back when `text` holds it whole (final line ends aside), as it
  /// stands or on one line (OneLine): it is never shown.
  void DropHeldMessageRepeatedBy(const std::string& text);

 private:
  PopupHandler& Next();
  void PassHeldMessageOn();

  PopupHandler* next_;
  std::vector<std::string> messages_;
  std::string cancelled_;
  bool holdLastMessage_ = false;
  bool holding_ = false;
  std::string heldTitle_;
  std::string heldMessage_;
};

}  // namespace zv::ui
