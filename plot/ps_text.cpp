/*
 * Text output and inclusion of raw PostScript. Each ps_write* wrapper calls ps_chara with a fixed
 * mode code of 0 or 2, with the state's character size or a given size, and with a given angle or
 * a fixed 0 or 90. The number variants format their value with FormatC first. ps_include and
 * ps_code copy PostScript into the document unchanged between comment lines. Both then clear
 * hasCurrentPoint, so the next relative operation writes a fresh point.
 */
#include "plot/ps_text.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "numerics/outside_input.h"
#include "plot/ps_document.h"
#include "plot/ps_format.h"
#include "plot/ps_state.h"

namespace zv::plot {

using detail::Emit;
using detail::EmitF;
using detail::State;

void ps_write(std::string_view text) {
  ps_chara(0.0f, 0.0f, 2, text, State().charSize, 0);
}

void ps_writea(float x, float y, std::string_view text, int angle) {
  ps_chara(x, y, 0, text, State().charSize, angle);
}

void ps_writer(float dx, float dy, std::string_view text, int angle) {
  ps_chara(dx, dy, 2, text, State().charSize, angle);
}

void ps_writeah(float x, float y, std::string_view text, float size) {
  ps_chara(x, y, 0, text, size, 0);
}

void ps_writeav(float x, float y, std::string_view text, float size) {
  ps_chara(x, y, 0, text, size, 90);
}

void ps_writefloatah(float x, float y, float value, float size) {
  // Values that are not finite are dropped, since %f would write nan or inf into the document.
  if (!std::isfinite(value)) return;
  ps_writeah(x, y, FormatC("%f", value), size);
}

void ps_writefloatav(float x, float y, float value, float size) {
  if (!std::isfinite(value)) return;
  ps_writeav(x, y, FormatC("%f", value), size);
  ps_home();
}

void ps_writeintah(float x, float y, int value, float size) {
  ps_writeah(x, y, FormatC("%d", value), size);
}

void ps_writeintav(float x, float y, int value, float size) {
  ps_writeav(x, y, FormatC("%d", value), size);
}

int ps_include(const std::string& fileName) {
  // Binary mode copies the file's bytes unchanged, line endings included.
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    detail::Message(FormatC("ZIRE_ZO: ps_include Warning: Impossible to open the file %s\n",
                            zv::numerics::QuotedInput(fileName).c_str()));
    return 0;
  }
  // The name goes into %% comment lines, so line breaks are replaced to keep the rest of the name
  // from being read as code.
  const std::string safeName = CommentSafe(fileName);
  // In the format each "%%%%" writes "%%", so every marker line begins with two percent signs.
  EmitF("%%%%\n%%%% ZIRE_ZO beginning of ps_include of file %s\n%%%%\n", safeName.c_str());
  Emit(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  EmitF("%%%%\n%%%% ZIRE_ZO end of ps_include of file %s\n%%%%\n", safeName.c_str());
  // The included code may have changed the path: assume no current point.
  State().hasCurrentPoint = false;
  return 1;
}

void ps_code(std::string_view text) {
  // Emit takes text literally, so "%%" here writes two percent signs, unlike in the EmitF formats
  // above.
  Emit("%% ZIRE_ZO beginning of ps_code inclusion\n");
  Emit(text);
  Emit("\n%% ZIRE_ZO end of ps_code inclusion\n");
  State().hasCurrentPoint = false;
}

}  // namespace zv::plot
