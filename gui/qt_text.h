#pragma once
// Small conversions between the panel runtime's vocabulary and Qt's: texts, colours (0xRRGGBB,
// kTransparent = no colour), access-key labels ("__F" in the resource marks F) and values.

#include "platform/ui/ui_types.h"

#include <QColor>
#include <QString>

#include <string>

namespace zv::gui {

inline QString ToQt(const std::string& text) {
  return QString::fromStdString(text);
}

inline std::string FromQt(const QString& text) {
  return text.toStdString();
}

/// The colour of a runtime colour value; kTransparent gives Qt::transparent.
QColor ToQColor(int color);

/// A resource label for a Qt button or menu: "__X" becomes "&X", a lone '&' is doubled.
QString MnemonicText(const std::string& label);

/// A resource label as plain text: "__X" becomes "X".
QString PlainText(const std::string& label);

/// The text that shows a control value: ints as they are, doubles with up to 10 significant
/// digits ("%.10g"), strings as they are.
QString ValueText(const zv::ui::Value& value);

}  // namespace zv::gui
