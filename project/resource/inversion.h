#pragma once
// Constants of the panel INVERSION of the user-interface resource: the inversion settings.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int INVERSION = 14;
inline constexpr int INVERSION_RUN_SMP = 2;
inline constexpr int INVERSION_ALPHA_POINT = 3;
inline constexpr int INVERSION_ALPHA_FROM = 4;
inline constexpr int INVERSION_ALPHA_TO = 5;
inline constexpr int INVERSION_ONECLICK_RUN = 6;
inline constexpr int INVERSION_RUN_INV = 7;
inline constexpr int INVERSION_INV_SMP = 8;
inline constexpr int INVERSION_NITER = 9;
inline constexpr int INVERSION_MODELPARM = 10;
inline constexpr int INVERSION_UF_H = 11;
inline constexpr int INVERSION_UF_VS = 12;
inline constexpr int INVERSION_UF_H_REL = 13;
inline constexpr int INVERSION_UF_VS_REL = 14;
inline constexpr int INVERSION_UF_VPH = 15;
inline constexpr int INVERSION_LB_H = 16;
inline constexpr int INVERSION_UB_H = 17;
inline constexpr int INVERSION_LB_VS = 18;
inline constexpr int INVERSION_UB_VS = 19;
inline constexpr int INVERSION_CM_COV = 20;
inline constexpr int INVERSION_CD_COV = 21;
inline constexpr int INVERSION_CONST_MP_H = 22;
inline constexpr int INVERSION_CONST_MP_VS = 23;
inline constexpr int INVERSION_UPDATERHONU = 24;
inline constexpr int INVERSION_CLOSE = 25;
inline constexpr int INVERSION_SAVE_RESULT = 26;

}  // namespace zv::res
