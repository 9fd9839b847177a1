// The menu bar of the main window. A menu item runs its callback once the callback's name is
// given as the item's last argument (and a module registers it); the comment at the end of
// each item names the callback the item is meant for.

#include "project/resource/mainmenu.h"

#include "project/resource/panels.h"

namespace zv::res {

// Builds the bar from the inside out. The four File submenus are filled first because Submenu in
// the File list takes the finished MenuDesc, then the seven other menus, and last the bar itself.
// Each Item pairs an id from mainmenu.h with its short constant name, a label and a callback name
// string; separators carry only an id.
zv::ui::MenuBarDesc DescribeMainMenu() {
  using namespace zv::ui::desc;
  using zv::ui::MenuDesc;

  // The submenu has its own id, IMPORT_SUBMENU (9), apart from the File entry IMPORT (8) that
  // opens it; Submenu(MAINMENU_FILE_IMPORT, ...) below joins the two.
  MenuDesc import = Menu(MAINMENU_FILE_IMPORT_SUBMENU, "IMPORT_SUBMENU", "__Import");
  import.items = {
      Item(MAINMENU_FILE_IMPORT_ASCII, "ASCII", "ASCII Format Data", "Load_TwoChnlDataCallback"),
      Item(MAINMENU_FILE_IMPORT_PREVRAWDATA, "PREVRAWDATA", "Measurements from [Quorvet]",
           "Load_PrevRawDataCallback"),
      Item(MAINMENU_FILE_IMPORT_ANALYSIS, "ANALYSIS", "Analysis Data from [Quorvet]", "Load_Analysis"),
      Item(MAINMENU_FILE_IMPORT_EXDFILE, "EXDFILE", "Exp. Dispersion Data [Zelvora 1.0]",
           "LoadExdFileMenuCallback"),
  };
  // Named exports because export is a reserved word in C++.
  MenuDesc exports = Menu(MAINMENU_FILE_EXPORT_SUBMENU, "EXPORT_SUBMENU", "__Export");
  exports.items = {
      Item(MAINMENU_FILE_EXPORT_TRACEA, "TRACEA", "Trace A", "Save_TraceACallback"),
      Item(MAINMENU_FILE_EXPORT_TRACEB, "TRACEB", "Trace B", "Save_TraceBCallback"),
      Item(MAINMENU_FILE_EXPORT_EXDDATA, "EXDDATA", "Exp. Dispersion Data", "Export_ExdDataCallback"),
  };
  // Six panel-print entries, ids 22 to 27 in list order.
  MenuDesc printPanel = Menu(MAINMENU_FILE_PRINTPANEL_SUBMENU, "PRINTPANEL_SUBMENU", "__Print Panel");
  printPanel.items = {
      Item(MAINMENU_FILE_PRINTPANEL_MDISPA, "MDISPA", "Measurements", "PrintMeasDispABCallback"),
      Item(MAINMENU_FILE_PRINTPANEL_DSPCVP, "DSPCVP", "Dispersion Curve", "PrintDCPanelCallback"),
      Item(MAINMENU_FILE_PRINTPANEL_DCVP_PRF, "DCVP_PRF", "Disp. Curve and Profile",
           "PrintDCPRFPanelCallback"),
      Item(MAINMENU_FILE_PRINTPANEL_DISPCV, "DISPCV", "Exp. Dispersion Curve", "PrintDispCurveCallback"),
      Item(MAINMENU_FILE_PRINTPANEL_FMINV, "FMINV", "Exp. and Theo. Disp. Curves", "PrintFmInvCallback"),
      Item(MAINMENU_FILE_PRINTPANEL_PROFWIN, "PROFWIN", "S-Wave Ve_l. Profile", "PrintProfWinCallback"),
  };
  // The last entry, ALLABOVE, names the report callback under the label Report.
  MenuDesc printPs = Menu(MAINMENU_FILE_PRINTPS_SUBMENU, "PRINTPS_SUBMENU", "Plot to PostS__cript File");
  printPs.items = {
      Item(MAINMENU_FILE_PRINTPS_PHASE, "PHASE", "__Phase Spectra", "PrintPsPhaseCallback"),
      Item(MAINMENU_FILE_PRINTPS_DISPCURV, "DISPCURV", "Phase Vel. __Dispersion Curves",
           "PrintPsDispCurvCallback"),
      Item(MAINMENU_FILE_PRINTPS_SVELPRF, "SVELPRF", "__Results of Inversion Analysis",
           "PrintPsSwavePrfCallback"),
      Item(MAINMENU_FILE_PRINTPS_ALLABOVE, "ALLABOVE", "__Report", "PrintReportCallback"),
  };
  // The File entries run in id order from 3 to 35. Three separators split New to Save As, the
  // import and export submenus, the print submenus, and Exit.
  MenuDesc file = Menu(MAINMENU_FILE, "FILE", "__File");
  file.items = {
      Item(MAINMENU_FILE_NEW, "NEW", "__New", "NewMeasurementCallback"),
      Item(MAINMENU_FILE_OPEN, "OPEN", "__Open...", "Load_RawDataCallback"),
      Item(MAINMENU_FILE_SAVE, "SAVE", "__Save", "Save_RawDataCallback"),
      Item(MAINMENU_FILE_SAVEAS, "SAVEAS", "Save __As...", "SaveAs_RawDataCallback"),
      Separator(MAINMENU_FILE_SEPARATOR),
      Submenu(MAINMENU_FILE_IMPORT, "IMPORT", import),
      Submenu(MAINMENU_FILE_EXPORT, "EXPORT", exports),
      Separator(MAINMENU_FILE_SEPARATOR_2),
      Submenu(MAINMENU_FILE_PRINTPANEL, "PRINTPANEL", printPanel),
      Submenu(MAINMENU_FILE_PRINTPS, "PRINTPS", printPs),
      Separator(MAINMENU_FILE_SEPARATOR_3),
      Item(MAINMENU_FILE_EXIT, "EXIT", "E__xit", "QuitCallback"),
  };
  // This HWSETUP item is id 41 in the menu bar; the hardware tab page HWSETUP is a separate
  // constant, 105.
  MenuDesc measurement = Menu(MAINMENU_MEASUREMENT, "MEASUREMENT", "__Measurement");
  measurement.items = {
      Item(MAINMENU_MEASUREMENT_HWSETUP, "HWSETUP", "Hardware Setup", "SetupHDWareCallback"),
      Item(MAINMENU_MEASUREMENT_MEASSETUP, "MEASSETUP", "Measurement Setup", "SetupMeasSetupCallback"),
      Item(MAINMENU_MEASUREMENT_TESTING, "TESTING", "Perform Testing", "PerformTestCallback"),
  };
  MenuDesc masking = Menu(MAINMENU_MASKING, "MASKING", "M__asking");
  masking.items = {
      Item(MAINMENU_MASKING_INTERACTIVE, "INTERACTIVE", "Interactive Masking", "MeasModeCallback"),
      Item(MAINMENU_MASKING_IRF, "IRF", "__IR Filteration", "IRFSetupCallback"),
      Item(MAINMENU_MASKING_GABOR, "GABOR", "Gabor Transform", "GaborSetupCallback"),
  };
  // Tomographic Image is fourth in this list but holds id 67, after Axis Attributes (66), so list
  // position and id order differ here.
  MenuDesc dispersion = Menu(MAINMENU_DISPERSION, "DISPERSION", "__Dispersion");
  dispersion.items = {
      Item(MAINMENU_DISPERSION_DISPCURV_MODE, "DISPCURV_MODE", "Dispersion __Curve",
           "DispersionModeCallback"),
      Item(MAINMENU_DISPERSION_CALC, "CALC", "Ca__lculate", "MaskingCalcDispMenuCallback"),
      Item(MAINMENU_DISPERSION_REPR_DISP, "REPR_DISP", "__Representative Disp", "CalcRepDispMenuCallback"),
      Item(MAINMENU_DISPERSION_TOMOGRAPHY, "TOMOGRAPHY", "__Tomographic Image", "DrawTomoGrafCallback"),
      Item(MAINMENU_DISPERSION_REDRAW, "REDRAW", "Re__draw", "RedrawMenuCallback"),
      Separator(MAINMENU_DISPERSION_SEPARATOR),
      Item(MAINMENU_DISPERSION_AXISATTRIB, "AXISATTRIB", "__Axis Attributes", "DispCVAxisAttrMenuCallback"),
  };
  // Its Disp. Curve and Profile item shares the constant name OPENDISPCURV with the Inversion
  // menu's item; only the ids, 73 and 84, tell them apart.
  MenuDesc modeling = Menu(MAINMENU_MODELING, "MODELING", "F. Mode__ling");
  modeling.items = {
      Item(MAINMENU_MODELING_FMODELPARAM, "FMODELPARAM", "Parameters", "FModelParamCallback"),
      Item(MAINMENU_MODELING_RUN_FMODELING, "RUN_FMODELING", "Run Forward Modeling",
           "RunFModelingMenuCallback"),
      Item(MAINMENU_MODELING_OPENDISPCURV, "OPENDISPCURV", "__Disp. Curve and Profile",
           "OpenFModelingWinCallback"),
  };
  // Inversion Analysis here names Run_InvAnalCallback, while the INVERSION panel's Run Inversion
  // button names PerformInvAnalCallback.
  MenuDesc inversion = Menu(MAINMENU_INVERSION, "INVERSION", "__Inversion Analysis");
  inversion.items = {
      Item(MAINMENU_INVERSION_INVANAL, "INVANAL", "__Inversion Analysis", "Run_InvAnalCallback"),
      Item(MAINMENU_INVERSION_DETERMINSMP, "DETERMINSMP", "Determine __Starting Model Parm.",
           "DetermineSMPCallback"),
      Item(MAINMENU_INVERSION_PARAM_OPTIONS, "PARAM_OPTIONS", "__Parameters", "InvAnalysisParamCallback"),
      Item(MAINMENU_INVERSION_OPENDISPCURV, "OPENDISPCURV", "__Disp. Curve and Profile",
           "OpenInvAnalWincallback"),
  };
  // SAVE is also the constant name of File's Save item; the ids are 94 here and 5 there.
  MenuDesc waveform = Menu(MAINMENU_WAVEFORM, "WAVEFORM", "Full __Waveform");
  waveform.items = {
      Item(MAINMENU_WAVEFORM_PARAMETERS, "PARAMETERS", "Waveform and __Parameters",
           "Pulse_WaveformMenuCallback"),
      Item(MAINMENU_WAVEFORM_LAYERING, "LAYERING", "Soil Layering and Receivers",
           "Pulse_LayeringRecMenuCallback"),
      Item(MAINMENU_WAVEFORM_GENERATE, "GENERATE", "Generate Full Waveform", "Pulse_RunFullWaveMenuCallback"),
      Item(MAINMENU_WAVEFORM_SAVE, "SAVE", "Save Results", "Pulse_SaveResultsMenuCallback"),
  };
  MenuDesc help = Menu(MAINMENU_HELP, "HELP", "__Help");
  help.items = {
      Item(MAINMENU_HELP_CONTENTS, "CONTENTS", "__Contents", "HelpCallback"),
      Item(MAINMENU_HELP_ABOUT, "ABOUT", "About Zelvora", "AboutBoxCallback"),
  };

  // The bar's own id is MAINMENU (1). The vector holds the eight menus in the order given, File
  // first and Help last.
  zv::ui::MenuBarDesc bar;
  bar.id = MAINMENU;
  bar.constant = "MAINMENU";
  bar.menus = {file, measurement, masking, dispersion, modeling, inversion, waveform, help};
  return bar;
}

}  // namespace zv::res
