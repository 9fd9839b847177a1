/*
 * Turns the runtime's colour ints, resource labels and control values into the Qt colours and
 * strings that the Qt widgets show.
 */
#include "gui/qt_text.h"

namespace zv::gui {

QColor ToQColor(int color) {
  // Negative values and values above 0xFFFFFF, such as 0x1000000, also give no colour.
  if (color == zv::ui::kTransparent || color < 0 || color > 0xFFFFFF) return QColor(Qt::transparent);
  return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

QString MnemonicText(const std::string& label) {
  QString out;
  const QString in = ToQt(label);
  for (int i = 0; i < in.size(); ++i) {
    // A double underscore becomes the access-key '&', so "__File" gives "&File".
    if (in[i] == '_' && i + 1 < in.size() && in[i + 1] == '_') {
      out += '&';
      ++i;
    } else if (in[i] == '&') {
      out += "&&";
    } else {
      out += in[i];
    }
  }
  return out;
}

QString PlainText(const std::string& label) {
  return ToQt(label).replace("__", "");
}

QString ValueText(const zv::ui::Value& value) {
  if (const int* i = std::get_if<int>(&value)) return QString::number(*i);
  // Ten significant digits hide rounding noise: 0.1+0.2 shows as "0.3".
  if (const double* d = std::get_if<double>(&value)) return QString::number(*d, 'g', 10);
  return ToQt(std::get<std::string>(value));
}

}  // namespace zv::gui
