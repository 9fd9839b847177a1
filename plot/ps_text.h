#pragma once
// ZIRE_ZO PostScript writer, text operations and foreign PostScript: the write family on top of
// ps_chara (positions and sizes in centimetres in either coordinate mode, angles in degrees;
// the current character size unless a size is given), and the inclusion of a PostScript file
// or of a line of PostScript code. Numbers written as text that are not finite are dropped.

#include <string>
#include <string_view>

namespace zv::plot {

/// Text at the page point.
void ps_write(std::string_view text);

/// Text at (x, y) cm, turned by angle degrees.
void ps_writea(float x, float y, std::string_view text, int angle);

/// Text displaced by (dx, dy) cm from the page point, turned by angle degrees.
void ps_writer(float dx, float dy, std::string_view text, int angle);

/// Horizontal (ah) or vertical (av, 90 degrees) text at (x, y) cm in size cm.
void ps_writeah(float x, float y, std::string_view text, float size);
void ps_writeav(float x, float y, std::string_view text, float size);

/// A value written with "%f" as ps_writeah / ps_writeav; the vertical one then moves home.
void ps_writefloatah(float x, float y, float value, float size);
void ps_writefloatav(float x, float y, float value, float size);

/// A value written with "%d" as ps_writeah / ps_writeav.
void ps_writeintah(float x, float y, int value, float size);
void ps_writeintav(float x, float y, int value, float size);

/// Copies a whole file into the document between two comment blocks. Returns 1, or 0 when the
/// file cannot be opened (warning, nothing written).
int ps_include(const std::string& fileName);

/// Writes one text of PostScript between two comment lines.
void ps_code(std::string_view text);

}  // namespace zv::plot
