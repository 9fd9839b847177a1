#pragma once
// Constants of the panel HMSETUP of the user-interface resource: the project and
// measurement-ID set-up window, whose tab control TAB holds the pages HWSETUP (0) and
// MEASSETUP (1).

namespace zv::res {

inline constexpr int HMSETUP = 13;
inline constexpr int HMSETUP_TAB = 4;
inline constexpr int HMSETUP_PROJID = 2;
inline constexpr int HMSETUP_MEASID = 3;
inline constexpr int HMSETUP_MEASREMOVE_4 = 6;
inline constexpr int HMSETUP_MEASUPDATE = 7;
inline constexpr int HMSETUP_MEASADD = 8;
inline constexpr int HMSETUP_MEASIDLISTBOX = 9;

}  // namespace zv::res
