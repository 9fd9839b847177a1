#pragma once
// Constants of the panel ASAVEDLG of the user-interface resource: the automatic-save settings.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int ASAVEDLG = 3;

}  // namespace zv::res
