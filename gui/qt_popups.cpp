/*
 * Shows the runtime's modal popups with Qt: a message, yes/no and yes/no/cancel questions, a
 * one-line text prompt and a file chooser. Each one is parented to the active window and run with
 * exec, so the call returns only after the user answers. Answers become the runtime's results: 1
 * for Yes, 0 for No or OK, a cancel code otherwise. The file chooser also reports whether the
 * chosen path exists. Its filters are made to match either letter case by CaseFreePattern.
 */
#include "gui/qt_popups.h"

#include "gui/qt_text.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace zv::gui {
namespace {

// With no active window this is null and the popup stands alone.
QWidget* Parent() {
  return QApplication::activeWindow();
}

/// "*.da;*.txt" as file-dialog filters: one entry per pattern, then all files unless restricted.
QStringList Filters(const zv::ui::FileSelectRequest& r) {
  // Example: a type list of "*.da;*.txt" gives "*.da (*.[dD][aA])" and "*.txt (*.[tT][xX][tT])",
  // then "All files (*)" unless the extension is restricted.
  QStringList filters;
  for (const QString& pattern : ToQt(r.typeList).split(';', Qt::SkipEmptyParts)) {
    filters << QString("%1 (%2)").arg(pattern.trimmed(), CaseFreePattern(pattern.trimmed()));
  }
  // When the type list yields nothing, a wildcard default spec such as "*.csv" becomes the only
  // filter.
  if (filters.isEmpty() && ToQt(r.defaultSpec).contains('*'))
    filters << QString("%1 (%2)").arg(ToQt(r.defaultSpec), CaseFreePattern(ToQt(r.defaultSpec)));
  // "All files" is added even when restricted if no other filter exists, so the filter list is
  // never empty.
  if (!r.restrictExtension || filters.isEmpty()) filters << "All files (*)";
  return filters;
}

QString AcceptLabel(zv::ui::FileButton button) {
  switch (button) {
    case zv::ui::FileButton::Load:
      return QObject::tr("Load");
    case zv::ui::FileButton::Save:
      return QObject::tr("Save");
    case zv::ui::FileButton::Select:
      return QObject::tr("Select");
    case zv::ui::FileButton::Ok:
      break;
  }
  // FileButton::Ok, and any value outside the listed ones, is labelled OK.
  return QObject::tr("OK");
}

}  // namespace

// Each letter with two distinct cases becomes a set of both, so "*.Da" becomes "*.[dD][aA]";
// digits, dots and wildcards are kept as they are.
QString CaseFreePattern(const QString& pattern) {
  QString out;
  for (const QChar c : pattern) {
    if (c.toLower() != c.toUpper())
      out += QString("[%1%2]").arg(c.toLower(), c.toUpper());
    else
      out += c;
  }
  return out;
}

int QtPopups::Message(const std::string& title, const std::string& message) {
  QMessageBox box(QMessageBox::Information, ToQt(title), ToQt(message), QMessageBox::Ok, Parent());
  box.exec();
  return 0;
}

int QtPopups::Confirm(const std::string& title, const std::string& message) {
  QMessageBox box(QMessageBox::Question, ToQt(title), ToQt(message), QMessageBox::Yes | QMessageBox::No,
                  Parent());
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  // Escape or closing the box answers No, which gives 0.
  return box.exec() == QMessageBox::Yes ? 1 : 0;
}

int QtPopups::YesNoCancel(const std::string& title, const std::string& message) {
  QMessageBox box(QMessageBox::Question, ToQt(title), ToQt(message),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Parent());
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  const int button = box.exec();
  // Escape or closing the box gives Cancel, reported as kAnswerCancel.
  return button == QMessageBox::Yes ? 1 : button == QMessageBox::No ? 0 : zv::ui::kAnswerCancel;
}

int QtPopups::Prompt(const std::string& title, const std::string& message, int maxLength,
                     std::string& answer) {
  QDialog dialog(Parent());
  dialog.setWindowTitle(ToQt(title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QLabel(ToQt(message), &dialog);
  text->setWordWrap(true);
  auto* edit = new QLineEdit(ToQt(answer), &dialog);
  // A maxLength of zero or less leaves the text unlimited.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  // Everything is selected, so typing replaces the preset answer.
  edit->selectAll();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(text);
  layout->addWidget(edit);
  layout->addWidget(buttons);
  // On cancel, `answer` keeps the value it came in with.
  if (dialog.exec() != QDialog::Accepted) return zv::ui::kErrCancelled;
  answer = FromQt(edit->text());
  if (maxLength > 0 && static_cast<int>(answer.size()) > maxLength)
    answer.resize(static_cast<std::size_t>(maxLength));
  return 0;
}

int QtPopups::FileSelect(const zv::ui::FileSelectRequest& r, std::string& path) {
  QFileDialog dialog(Parent(), ToQt(r.title), ToQt(r.startFolder));
  const bool save = r.button == zv::ui::FileButton::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(r.button == zv::ui::FileButton::Load ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setLabelText(QFileDialog::Accept, AcceptLabel(r.button));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);    // the same dialog and rules everywhere
  // Only the save mode keeps Qt's question before an existing file is replaced.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !save);  // Qt asks only when the file exists
  dialog.setOption(QFileDialog::ReadOnly, !r.allowMakeFolder);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);  // shows "*.Hyx", not its letter sets
  dialog.setNameFilters(Filters(r));
  const QString defaultName = ToQt(r.defaultSpec);
  const QString suffix = QFileInfo(defaultName).suffix();
  // For example, "report.txt" makes "txt" the suffix added to a typed name without one; a wildcard
  // spec sets no suffix.
  if (!suffix.isEmpty() && !suffix.contains('*')) dialog.setDefaultSuffix(suffix);
  if (!defaultName.isEmpty() && !defaultName.contains('*')) dialog.selectFile(defaultName);
  if (r.restrictFolder) {
    const QString folder = ToQt(r.startFolder);
    // Entering any other folder sends the dialog straight back to the start folder.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog,
                     [&dialog, folder](const QString& entered) {
                       if (QFileInfo(entered) != QFileInfo(folder)) dialog.setDirectory(folder);
                     });
  }
  // Without allowCancel, a cancel or an empty selection reopens the dialog until a file is chosen.
  for (;;) {
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) break;
    if (r.allowCancel) return zv::ui::kNoFileSelected;
  }
  const QString chosen = dialog.selectedFiles().front();
  path = FromQt(chosen);
  return QFileInfo::exists(chosen) ? zv::ui::kExistingFileSelected : zv::ui::kNewFileSelected;
}

}  // namespace zv::gui
