#pragma once
// Constants of the panel FMODELING of the user-interface resource: the forward-model parameters.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int FMODELING = 11;
inline constexpr int FMODELING_GLOBAL_ARRAY = 2;
inline constexpr int FMODELING_GLOBAL_REC_TYPE = 3;
inline constexpr int FMODELING_R1_LOC = 4;
inline constexpr int FMODELING_R2_LOC = 5;
inline constexpr int FMODELING_XDOMAIN_TYPE = 6;
inline constexpr int FMODELING_XMIN = 7;
inline constexpr int FMODELING_XMAX = 8;
inline constexpr int FMODELING_XMIN_TXT = 9;
inline constexpr int FMODELING_XMAX_TXT = 10;
inline constexpr int FMODELING_XMAX_TXT_2 = 11;
inline constexpr int FMODELING_XMAX_TXT_3 = 12;
inline constexpr int FMODELING_XMAX_TXT_4 = 13;
inline constexpr int FMODELING_XMAX_TXT_5 = 14;
inline constexpr int FMODELING_NRECEIVERS = 15;
inline constexpr int FMODELING_RECEIVERLOC = 16;
inline constexpr int FMODELING_NDISPCURVES = 17;
inline constexpr int FMODELING_DISPCURVINFO = 18;
inline constexpr int FMODELING_COPYPRF = 19;

}  // namespace zv::res
