/*
 * Gives each control of the forward-model window a fixed integer id and gives the window itself
 * the id 11. The control ids run without a gap from 2 to 45. DescribeFModeling uses each of the 44
 * exactly once, though in a different order from the one here. The panel id is not a control id,
 * so FMODELING sharing the value 11 with FMODELING_XMAX_TXT_2 is not a duplicate among the
 * controls.
 */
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
inline constexpr int FMODELING_ANALYSISTYPE = 20;
inline constexpr int FMODELING_E3D_NSUBL = 21;
inline constexpr int FMODELING_E3D_FDB = 22;
inline constexpr int FMODELING_NLAYERS = 23;
inline constexpr int FMODELING_SOILPROFILE = 24;
inline constexpr int FMODELING_SOILPROFILE_DFLT = 25;
// The six Apply All buttons have the consecutive ids 26 to 31 and one shared callback, so only the
// id tells them apart. Subtracting 25 gives 1 to 6, which matches the six columns of the
// default-value table.
inline constexpr int FMODELING_UPDATE_PROFILE1 = 26;
inline constexpr int FMODELING_UPDATE_PROFILE2 = 27;
inline constexpr int FMODELING_UPDATE_PROFILE3 = 28;
inline constexpr int FMODELING_UPDATE_PROFILE4 = 29;
inline constexpr int FMODELING_UPDATE_PROFILE5 = 30;
inline constexpr int FMODELING_UPDATE_PROFILE6 = 31;
inline constexpr int FMODELING_EDITLAYERNO = 32;
inline constexpr int FMODELING_INSERTROW = 33;
inline constexpr int FMODELING_DELETEROW = 34;
inline constexpr int FMODELING_INCRATIO = 35;
inline constexpr int FMODELING_NDISPPOINTS = 36;
inline constexpr int FMODELING_LOADDISPCURV = 37;
inline constexpr int FMODELING_UPDATE = 38;
inline constexpr int FMODELING_SAVE = 39;
inline constexpr int FMODELING_SAVE_2 = 40;
inline constexpr int FMODELING_CLOSE = 41;
inline constexpr int FMODELING_MAXDEPTH = 42;
inline constexpr int FMODELING_AUTOLAYERTYPE = 43;
inline constexpr int FMODELING_SETLAYERING = 44;
inline constexpr int FMODELING_TOTALDEPTH = 45;

}  // namespace zv::res
