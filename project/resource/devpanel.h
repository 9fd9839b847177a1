#pragma once
// Constants of the panel DEVPANEL of the user-interface resource: the choice of the acquisition device.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int DEVPANEL = 8;
inline constexpr int DEVPANEL_DEVICEID = 2;
inline constexpr int DEVPANEL_COMMANDBUTTON = 3;

}  // namespace zv::res
