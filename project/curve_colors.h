#pragma once
// The colours and markers of the curves of the dispersion-curve page and the EXD/THD graph: the
// 20 curve colours, the item texts of the COLOR and MARKER rings, and the one colour cycle that
// hands pair curves their colours. Colours are RGB integers 0xRRGGBB; colour index 19 is the
// graph's transparent colour.

#include <array>

namespace zv::project {

inline constexpr int kCurveColorCount = 20;
inline constexpr int kCurveMarkerCount = 25;
inline constexpr int kLightGrayIndex = 12;
inline constexpr int kBlueIndex = 2;
inline constexpr int kSolidCircleMarker = 12;

/// The colours of the COLOR rings, by colour index.
extern const std::array<int, kCurveColorCount> CurveColorTable;

/// Item texts of the COLOR rings and of the MARKER rings, by index.
extern const std::array<const char*, kCurveColorCount> kCurveColorNames;
extern const std::array<const char*, kCurveMarkerCount> kCurveMarkerNames;

/// The colour cycle shared by the dispersion-curve page and the EXD/THD graph: -1 when the
/// program starts, never saved.
extern int CurveColorCounter;

/// Gives `color` the next colour of the cycle when it is -1 (the counter restarts at 0 once it
/// is above 18, so it hands out 0..19 and then 1..19); other values stay. Returns the colour.
int AssignCurveColor(int& color);

/// The colour for drawing colour index `index`: the table entry, indexes outside 0..19 taken
/// modulo 20.
int CurveColorOf(int index);

}  // namespace zv::project
