/*
 * Holds the 20 curve colours, the texts of the colour and marker rings, and the one counter shared
 * by every caller that hands out colours. AssignCurveColor advances that counter only for a curve
 * whose colour is still -1, and CurveColorOf maps any index, negative ones included, onto the
 * table.
 */
#include "project/curve_colors.h"

#include "platform/ui/ui_types.h"

namespace zv::project {

// Entries are 0xRRGGBB integers; the last one is the graph's transparent value, not a colour.
const std::array<int, kCurveColorCount> CurveColorTable = {
    0xFF0000, 0x00FF00, 0x0000FF, 0x00FFFF, 0xFF00FF,
    0xFFFF00, 0x800000, 0x000080, 0x008000, 0x008080,
    0x800080, 0x808000, 0xC0C0C0, 0x808080, 0x000000,
    0xFFFFFF, 0xC0C0C0, 0xA0A0A0, 0xE0E0E0, zv::ui::kTransparent,
};

const std::array<const char*, kCurveColorCount> kCurveColorNames = {
    "Red",       "Green",      "Blue",       "Cyan",         "Magenta",     "Yellow",      "Dark Red",
    "Dark Blue", "Dark Green", "Dark Cyan",  "Dark Magenta", "Dark Yellow", "Light Gray",  "Dark Gray",
    "Black",     "White",      "Panel Gray", "Gray",         "Offwhite",    "Transparent",
};

const std::array<const char*, kCurveMarkerCount> kCurveMarkerNames = {
    "Empty Square",
    "Solid Square",
    "Aterisk",
    "Dotted Empty Square",
    "Dotted Solid Square",
    "Solid Diamond",
    "Empty Square with X",
    "Empty Square with Cross",
    "Bold X",
    "Small Solid Square",
    "Simple Dot",
    "Empty Circle",
    "Solid Circle",
    "Dotted Solid Circle",
    "Dotted Empty Circle",
    "Bold Cross",
    "Cross",
    "Small Cross",
    "X",
    "Small X",
    "Dotted Solid Diamond",
    "Empty Diamond",
    "Dotted Empty Diamond",
    "Small Empty Square",
    "No Point",
};

// Starting at -1 makes the first colour handed out index 0.
int CurveColorCounter = -1;

int AssignCurveColor(int& color) {
  if (color != -1) return color;
  // Trace: at 18 the counter becomes 19; at 19 it resets to 0 and is then incremented, so after
  // the first lap index 0 is never given again.
  if (CurveColorCounter > 18) CurveColorCounter = 0;
  ++CurveColorCounter;
  color = CurveColorCounter;
  return color;
}

int CurveColorOf(int index) {
  // The double modulo wraps negatives: -1 % 20 is -1, plus 20 is 19, and 19 % 20 stays 19.
  return CurveColorTable[static_cast<std::size_t>(((index % kCurveColorCount) + kCurveColorCount) %
                                                  kCurveColorCount)];
}

}  // namespace zv::project
