/*
 * Gives each menu, submenu host entry, submenu and item of the main menu bar an integer id. File
 * uses the dense block 2 to 35, where each submenu's host entry is followed by the submenu id and
 * then its items. Each later menu takes the next multiple of ten as its own id and numbers its
 * entries from one above. DescribeMainMenu passes these ids to its Menu, Item, Separator and
 * Submenu calls.
 */
#pragma once
// Constants of the menu bar MAINMENU of the main window PANEL: one id per menu, submenu and
// menu item, unique within the bar. Names are MAINMENU_<menu>[_<submenu>]_<item>.

namespace zv::res {

inline constexpr int MAINMENU = 1;

inline constexpr int MAINMENU_FILE = 2;
inline constexpr int MAINMENU_FILE_NEW = 3;
inline constexpr int MAINMENU_FILE_OPEN = 4;
inline constexpr int MAINMENU_FILE_SAVE = 5;
inline constexpr int MAINMENU_FILE_SAVEAS = 6;
// Separators take ids too, so they use up room in a block.
inline constexpr int MAINMENU_FILE_SEPARATOR = 7;
// IMPORT (8) is the File entry that opens the submenu; IMPORT_SUBMENU (9) is the submenu itself,
// and its items follow from 10.
inline constexpr int MAINMENU_FILE_IMPORT = 8;
inline constexpr int MAINMENU_FILE_IMPORT_SUBMENU = 9;
inline constexpr int MAINMENU_FILE_IMPORT_ASCII = 10;
inline constexpr int MAINMENU_FILE_IMPORT_PREVRAWDATA = 11;
inline constexpr int MAINMENU_FILE_IMPORT_ANALYSIS = 12;
inline constexpr int MAINMENU_FILE_IMPORT_EXDFILE = 13;
inline constexpr int MAINMENU_FILE_EXPORT = 14;
inline constexpr int MAINMENU_FILE_EXPORT_SUBMENU = 15;
inline constexpr int MAINMENU_FILE_EXPORT_TRACEA = 16;
inline constexpr int MAINMENU_FILE_EXPORT_TRACEB = 17;
inline constexpr int MAINMENU_FILE_EXPORT_EXDDATA = 18;
inline constexpr int MAINMENU_FILE_SEPARATOR_2 = 19;
inline constexpr int MAINMENU_FILE_PRINTPANEL = 20;
inline constexpr int MAINMENU_FILE_PRINTPANEL_SUBMENU = 21;
inline constexpr int MAINMENU_FILE_PRINTPANEL_MDISPA = 22;
inline constexpr int MAINMENU_FILE_PRINTPANEL_DSPCVP = 23;
inline constexpr int MAINMENU_FILE_PRINTPANEL_DCVP_PRF = 24;
inline constexpr int MAINMENU_FILE_PRINTPANEL_DISPCV = 25;
inline constexpr int MAINMENU_FILE_PRINTPANEL_FMINV = 26;
inline constexpr int MAINMENU_FILE_PRINTPANEL_PROFWIN = 27;
inline constexpr int MAINMENU_FILE_PRINTPS = 28;
inline constexpr int MAINMENU_FILE_PRINTPS_SUBMENU = 29;
inline constexpr int MAINMENU_FILE_PRINTPS_PHASE = 30;
inline constexpr int MAINMENU_FILE_PRINTPS_DISPCURV = 31;
inline constexpr int MAINMENU_FILE_PRINTPS_SVELPRF = 32;
inline constexpr int MAINMENU_FILE_PRINTPS_ALLABOVE = 33;
inline constexpr int MAINMENU_FILE_SEPARATOR_3 = 34;
inline constexpr int MAINMENU_FILE_EXIT = 35;

// A block of ten leaves room for nine entries, e.g. Measurement 41 to 49; a tenth would reach 50,
// the Masking menu's id.
inline constexpr int MAINMENU_MEASUREMENT = 40;
inline constexpr int MAINMENU_MEASUREMENT_HWSETUP = 41;
inline constexpr int MAINMENU_MEASUREMENT_MEASSETUP = 42;
inline constexpr int MAINMENU_MEASUREMENT_TESTING = 43;

inline constexpr int MAINMENU_MASKING = 50;
inline constexpr int MAINMENU_MASKING_INTERACTIVE = 51;
inline constexpr int MAINMENU_MASKING_IRF = 52;
inline constexpr int MAINMENU_MASKING_GABOR = 53;

inline constexpr int MAINMENU_DISPERSION = 60;
inline constexpr int MAINMENU_DISPERSION_DISPCURV_MODE = 61;
inline constexpr int MAINMENU_DISPERSION_CALC = 62;
inline constexpr int MAINMENU_DISPERSION_REPR_DISP = 63;
inline constexpr int MAINMENU_DISPERSION_REDRAW = 64;
inline constexpr int MAINMENU_DISPERSION_SEPARATOR = 65;
inline constexpr int MAINMENU_DISPERSION_AXISATTRIB = 66;
// TOMOGRAPHY is last in id order but fourth in the Dispersion menu.
inline constexpr int MAINMENU_DISPERSION_TOMOGRAPHY = 67;

inline constexpr int MAINMENU_MODELING = 70;
inline constexpr int MAINMENU_MODELING_FMODELPARAM = 71;
inline constexpr int MAINMENU_MODELING_RUN_FMODELING = 72;
// Same suffix as MAINMENU_INVERSION_OPENDISPCURV (84); both are passed the constant name
// OPENDISPCURV.
inline constexpr int MAINMENU_MODELING_OPENDISPCURV = 73;

inline constexpr int MAINMENU_INVERSION = 80;
inline constexpr int MAINMENU_INVERSION_INVANAL = 81;
inline constexpr int MAINMENU_INVERSION_DETERMINSMP = 82;
inline constexpr int MAINMENU_INVERSION_PARAM_OPTIONS = 83;
inline constexpr int MAINMENU_INVERSION_OPENDISPCURV = 84;

inline constexpr int MAINMENU_WAVEFORM = 90;
inline constexpr int MAINMENU_WAVEFORM_PARAMETERS = 91;
inline constexpr int MAINMENU_WAVEFORM_LAYERING = 92;
inline constexpr int MAINMENU_WAVEFORM_GENERATE = 93;
inline constexpr int MAINMENU_WAVEFORM_SAVE = 94;

// Help closes the bar at 100 to 102; a further menu would start its block at 110.
inline constexpr int MAINMENU_HELP = 100;
inline constexpr int MAINMENU_HELP_CONTENTS = 101;
inline constexpr int MAINMENU_HELP_ABOUT = 102;

}  // namespace zv::res
