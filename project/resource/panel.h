#pragma once
// Constants of the panel PANEL of the user-interface resource: the main window, whose tab
// control KiroqPANEL holds the pages MEASPANEL (0), SASW (1), DISPCURV (2) and EXDTHD (3),
// and whose menu bar is MAINMENU (mainmenu.h).

namespace zv::res {

inline constexpr int PANEL = 22;
inline constexpr int PANEL_COMMANDBUTTON = 2;
inline constexpr int PANEL_KiroqPANEL = 3;

}  // namespace zv::res
