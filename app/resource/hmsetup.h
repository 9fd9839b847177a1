#pragma once
// Constants of the panel HMSETUP of the user-interface resource: the project and
// measurement-ID set-up window, whose tab control TAB holds the pages HWSETUP (0) and
// MEASSETUP (1).

namespace zv::res {

inline constexpr int HMSETUP = 13;
inline constexpr int HMSETUP_TAB = 4;

}  // namespace zv::res
