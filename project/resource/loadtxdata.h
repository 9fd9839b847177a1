#pragma once
// Constants of the panel LOADTXDATA of the user-interface resource: the text-data import.
// The panel id comes first, then one constant per control (the control's id on the panel).
// File row r is the triple DFCHr (label), FNAMESRC or FNAMECHr (file name), FILEOPEN_SRC or
// FILEOPEN_CHr (button); location box k is LOC_SRC (0) or LOC_RECk with its label LOCRECNOk.

namespace zv::res {

inline constexpr int LOADTXDATA = 19;
inline constexpr int LOADTXDATA_MEASID = 1;
inline constexpr int LOADTXDATA_WLENGTHFILTER = 2;
inline constexpr int LOADTXDATA_DATATYPE = 3;
inline constexpr int LOADTXDATA_NCHANS = 4;
inline constexpr int LOADTXDATA_SRCINSTRUMENT = 5;
inline constexpr int LOADTXDATA_LBLDATATYPE1 = 6;
inline constexpr int LOADTXDATA_DFCH0 = 7;  // DFCH0..DFCH9: 7..16
inline constexpr int LOADTXDATA_DFCH1 = 8;
inline constexpr int LOADTXDATA_DFCH2 = 9;
inline constexpr int LOADTXDATA_DFCH3 = 10;
inline constexpr int LOADTXDATA_DFCH4 = 11;
inline constexpr int LOADTXDATA_DFCH5 = 12;
inline constexpr int LOADTXDATA_DFCH6 = 13;
inline constexpr int LOADTXDATA_DFCH7 = 14;
inline constexpr int LOADTXDATA_DFCH8 = 15;
inline constexpr int LOADTXDATA_DFCH9 = 16;
inline constexpr int LOADTXDATA_FNAMESRC = 17;  // FNAMESRC, FNAMECH1..FNAMECH9: 17..26
inline constexpr int LOADTXDATA_FNAMECH1 = 18;
inline constexpr int LOADTXDATA_FNAMECH2 = 19;
inline constexpr int LOADTXDATA_FNAMECH3 = 20;
inline constexpr int LOADTXDATA_FNAMECH4 = 21;
inline constexpr int LOADTXDATA_FNAMECH5 = 22;
inline constexpr int LOADTXDATA_FNAMECH6 = 23;
inline constexpr int LOADTXDATA_FNAMECH7 = 24;
inline constexpr int LOADTXDATA_FNAMECH8 = 25;
inline constexpr int LOADTXDATA_FNAMECH9 = 26;
inline constexpr int LOADTXDATA_FILEOPEN_SRC = 27;  // FILEOPEN_SRC, FILEOPEN_CH1..9: 27..36
inline constexpr int LOADTXDATA_FILEOPEN_CH1 = 28;
inline constexpr int LOADTXDATA_FILEOPEN_CH2 = 29;
inline constexpr int LOADTXDATA_FILEOPEN_CH3 = 30;
inline constexpr int LOADTXDATA_FILEOPEN_CH4 = 31;
inline constexpr int LOADTXDATA_FILEOPEN_CH5 = 32;
inline constexpr int LOADTXDATA_FILEOPEN_CH6 = 33;
inline constexpr int LOADTXDATA_FILEOPEN_CH7 = 34;
inline constexpr int LOADTXDATA_FILEOPEN_CH8 = 35;
inline constexpr int LOADTXDATA_FILEOPEN_CH9 = 36;
inline constexpr int LOADTXDATA_LOCRECNO0 = 37;  // LOCRECNO0..8: 37..45
inline constexpr int LOADTXDATA_LOCRECNO1 = 38;
inline constexpr int LOADTXDATA_LOCRECNO2 = 39;
inline constexpr int LOADTXDATA_LOCRECNO3 = 40;
inline constexpr int LOADTXDATA_LOCRECNO4 = 41;
inline constexpr int LOADTXDATA_LOCRECNO5 = 42;
inline constexpr int LOADTXDATA_LOCRECNO6 = 43;
inline constexpr int LOADTXDATA_LOCRECNO7 = 44;
inline constexpr int LOADTXDATA_LOCRECNO8 = 45;
inline constexpr int LOADTXDATA_LOC_SRC = 46;  // LOC_SRC, LOC_REC1..8: 46..54
inline constexpr int LOADTXDATA_LOC_REC1 = 47;
inline constexpr int LOADTXDATA_LOC_REC2 = 48;
inline constexpr int LOADTXDATA_LOC_REC3 = 49;
inline constexpr int LOADTXDATA_LOC_REC4 = 50;
inline constexpr int LOADTXDATA_LOC_REC5 = 51;
inline constexpr int LOADTXDATA_LOC_REC6 = 52;
inline constexpr int LOADTXDATA_LOC_REC7 = 53;
inline constexpr int LOADTXDATA_LOC_REC8 = 54;
inline constexpr int LOADTXDATA_LENGTHUNIT = 55;
inline constexpr int LOADTXDATA_SITECAT = 56;
inline constexpr int LOADTXDATA_LOADTXDATA_OK = 57;
inline constexpr int LOADTXDATA_LOADTXDATA_CANCEL = 58;

/// File rows and location boxes of the panel.
inline constexpr int kLoadTxDataRows = 10;
inline constexpr int kLoadTxDataLocations = 9;

}  // namespace zv::res
