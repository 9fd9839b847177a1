#pragma once
// Constants of the panel ASAVEDLG of the user-interface resource: the automatic-save settings.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int ASAVEDLG = 3;
inline constexpr int ASAVEDLG_AUTOSAVE = 2;
inline constexpr int ASAVEDLG_CHANGEPATH = 3;
inline constexpr int ASAVEDLG_CLOSE = 4;
inline constexpr int ASAVEDLG_FILENAME = 11;
inline constexpr int ASAVEDLG_PATHNAME = 12;
inline constexpr int ASAVEDLG_PATHTEXT = 13;
inline constexpr int ASAVEDLG_PROCEEDTEXT = 14;

}  // namespace zv::res
