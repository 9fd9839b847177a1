#pragma once
// The popup interface with Qt dialogs: modal message boxes, Yes/No and Yes/No/Cancel questions, a text prompt
// with OK and Cancel, and the file dialog, each titled with the title the program passes.

#include <QString>

#include "platform/ui/popups.h"

namespace zv::gui {

/// A file pattern that matches its letters in either case ("*.Hyx" gives "*.[hH][yY][xX]"), as
/// the file dialogs filter: data.hyx and DATA.HYX are found by "*.Hyx".
QString CaseFreePattern(const QString& pattern);

class QtPopups : public zv::ui::PopupHandler {
 public:
  int Message(const std::string& title, const std::string& message) override;
  int Confirm(const std::string& title, const std::string& message) override;
  /// Yes, No and Cancel; Escape and the close box cancel.
  int YesNoCancel(const std::string& title, const std::string& message) override;
  int Prompt(const std::string& title, const std::string& message, int maxLength,
             std::string& answer) override;
  /// kExistingFileSelected when the chosen file exists, kNewFileSelected for a new name,
  /// kNoFileSelected when cancelled. A Save dialog asks before overwriting, and only for a file
  /// that exists.
  int FileSelect(const zv::ui::FileSelectRequest& request, std::string& path) override;
};

}  // namespace zv::gui
