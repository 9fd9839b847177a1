#pragma once
// Constants of the panel ANALRESULT of the user-interface resource: the inversion results report.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int ANALRESULT = 2;
inline constexpr int ANALRESULT_SEL_RESULT = 2;
inline constexpr int ANALRESULT_RESULTS = 3;
inline constexpr int ANALRESULT_SAVE_RESULT = 4;
inline constexpr int ANALRESULT_CLOSE = 5;

}  // namespace zv::res
