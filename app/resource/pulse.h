#pragma once
// Constants of the panel PULSE of the user-interface resource: the waveform generation.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int PULSE = 23;

}  // namespace zv::res
