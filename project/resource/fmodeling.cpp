/*
 * Describes the forward-modeling parameter window as one flat list of controls. The analysis
 * settings come with the six-column layer table and a one-row table of defaults, whose six Apply
 * All buttons share one callback. Layer insert, delete and automatic layering to a maximum depth
 * sit beside the table. The remaining controls choose global or array dispersion data, the
 * receiver set-up and the wavelength or frequency domain, and hold a receiver-location table and a
 * receiver-pair table with frequency limits. Profiles can be copied from the history list, and the
 * whole set can be saved, read back or closed.
 */
#include "project/resource/fmodeling.h"

#include "project/resource/panels.h"

namespace zv::res {

// Ring values here are codes, not positions. ANALYSISTYPE offers 2, 3 and 4, AUTOLAYERTYPE offers
// 0 and 2, GLOBAL_REC_TYPE offers 3 and 4, and XDOMAIN_TYPE offers 1 and 2. A handler must
// therefore compare against these numbers, never against the index of the selected item.
zv::ui::PanelDesc DescribeFModeling() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(FMODELING, "FMODELING", "Parameters for Forward Modeling");
  // Several defaults agree with each other. The layer table starts with 10 rows to match the
  // NLAYERS default of 10. The domain labels start as wavelength text to match the XDOMAIN_TYPE
  // default of 1, and XMIN and XMAX start at 1.0 and 100.0. NLAYERS, NRECEIVERS and NDISPCURVES
  // accept 0, so an empty table is a permitted state. RECEIVERLOC and DISPCURVINFO get no row
  // count here, although their counters default to 8 and 7.
  panel.controls = {
      // Analysis settings and the layer table (half-space last).
      Ring(FMODELING_ANALYSISTYPE, "ANALYSISTYPE", "Analysis Type",
           {{"2D", 2}, {"3D", 3}, {"Enhanced 3D", 4}})
          .Default(3),
      Numeric(FMODELING_E3D_NSUBL, "E3D_NSUBL", "No. of Sublayers", 16).Range(0, 10000),
      NumericDouble(FMODELING_E3D_FDB, "E3D_FDB", "F. of Displ. Bulb:", 1.75),
      Numeric(FMODELING_NLAYERS, "NLAYERS", "No. of Layers", 10)
          .Range(0, 10000)
          .Callback("UpdateFModelNLayersCallback"),
      Table(FMODELING_SOILPROFILE, "SOILPROFILE", "Soil Profile",
            {{"Thickness", zv::ui::DataType::Double, 0.0},
             {"P-Wave Vel.", zv::ui::DataType::Double, 0.0},
             {"S-Wave Vel.", zv::ui::DataType::Double, 0.0},
             {"Density", zv::ui::DataType::Double, 0.0},
             {"Poisson's R.", zv::ui::DataType::Double, 0.0},
             {"Damping F.", zv::ui::DataType::Double, 0.0}},
            10),
      // One row "Dflt" of values that "Apply All" copies down a column of SOILPROFILE; a Vp
      // copied into column 5 becomes the Poisson's ratio the pre-inversion expects there.
      Table(FMODELING_SOILPROFILE_DFLT, "SOILPROFILE_DFLT", "Default Values",
            {{"Thickness", zv::ui::DataType::Double, 0.0},
             {"P-Wave Vel.", zv::ui::DataType::Double, 0.0},
             {"S-Wave Vel.", zv::ui::DataType::Double, 0.0},
             {"Density", zv::ui::DataType::Double, 0.0},
             {"Poisson's Ratio", zv::ui::DataType::Double, 0.3333},
             {"Damping Factor", zv::ui::DataType::Double, 0.02}},
            1),
      Button(FMODELING_UPDATE_PROFILE1, "UPDATE_PROFILE1", "Apply All")
          .Callback("ApplyDefaultVal2ColCallback"),
      Button(FMODELING_UPDATE_PROFILE2, "UPDATE_PROFILE2", "Apply All")
          .Callback("ApplyDefaultVal2ColCallback"),
      Button(FMODELING_UPDATE_PROFILE3, "UPDATE_PROFILE3", "Apply All")
          .Callback("ApplyDefaultVal2ColCallback"),
      Button(FMODELING_UPDATE_PROFILE4, "UPDATE_PROFILE4", "Apply All")
          .Callback("ApplyDefaultVal2ColCallback"),
      Button(FMODELING_UPDATE_PROFILE5, "UPDATE_PROFILE5", "Apply All")
          .Callback("ApplyDefaultVal2ColCallback"),
      Button(FMODELING_UPDATE_PROFILE6, "UPDATE_PROFILE6", "Apply All")
          .Callback("ApplyDefaultVal2ColCallback"),
      Numeric(FMODELING_EDITLAYERNO, "EDITLAYERNO", "Layer No.", 1),
      Button(FMODELING_INSERTROW, "INSERTROW", "Insert").Callback("InsertLayerCallback"),
      Button(FMODELING_DELETEROW, "DELETEROW", "Delete").Callback("DeleteRowCallback"),
      // Automatic layering: 0 "Default" builds the thicknesses, 2 "Given" keeps the table's.
      NumericDouble(FMODELING_MAXDEPTH, "MAXDEPTH", "Max. Depth", 0.0),
      Ring(FMODELING_AUTOLAYERTYPE, "AUTOLAYERTYPE", "Layering", {{"Default", 0}, {"Given", 2}}).Default(0),
      Button(FMODELING_SETLAYERING, "SETLAYERING", "Set Layers").Callback("SetupLayeringCallback"),
      // Depth of the generated layers, the half-space not counted.
      NumericDouble(FMODELING_TOTALDEPTH, "TOTALDEPTH", "Total Depth", 0.0).Indicator(),
      // Dispersion data: 1 global representative curve, 2 array curves.
      Ring(FMODELING_GLOBAL_ARRAY, "GLOBAL_ARRAY", "Dispersion Curve", {{"Global", 1}, {"Array", 2}})
          .Default(2)
          .Callback("FM_GlobalArrayDispOption"),
      NumericDouble(FMODELING_INCRATIO, "INCRATIO", "Increment Ratio:", 1.07),
      Numeric(FMODELING_NDISPPOINTS, "NDISPPOINTS", "No. of Points", 50).Range(0, 1000000),
      Ring(FMODELING_GLOBAL_REC_TYPE, "GLOBAL_REC_TYPE", "Receivers",
           {{"Standard (2 and 4 wavelengths)", 3}, {"Given distances", 4}})
          .Default(3)
          .Callback("GlobalRecTypeCallback"),
      TextMessage(FMODELING_XMAX_TXT_2, "XMAX_TXT_2", "Receiver 1:"),
      TextMessage(FMODELING_XMAX_TXT_3, "XMAX_TXT_3", "Receiver 2:"),
      TextMessage(FMODELING_XMAX_TXT_4, "XMAX_TXT_4", "Receiver Set-up"),
      NumericDouble(FMODELING_R1_LOC, "R1_LOC", "", 1.0),
      NumericDouble(FMODELING_R2_LOC, "R2_LOC", "", 2.0),
      // 2 frequency, any other value wavelength.
      Ring(FMODELING_XDOMAIN_TYPE, "XDOMAIN_TYPE", "Domain", {{"Wavelength", 1}, {"Frequency", 2}})
          .Default(1)
          .Callback("SetFreqWaveLTextCallback"),
      TextMessage(FMODELING_XMIN_TXT, "XMIN_TXT", "Min. WaveL : "),
      TextMessage(FMODELING_XMAX_TXT, "XMAX_TXT", "Max. WaveL : "),
      NumericDouble(FMODELING_XMIN, "XMIN", "", 1.0),
      NumericDouble(FMODELING_XMAX, "XMAX", "", 100.0),
      Numeric(FMODELING_NRECEIVERS, "NRECEIVERS", "No. of Receivers", 8)
          .Range(0, 10000)
          .Callback("FM_nReceiversUpdateCallback"),
      TextMessage(FMODELING_XMAX_TXT_5, "XMAX_TXT_5", "Receiver Pairs"),
      Table(FMODELING_RECEIVERLOC, "RECEIVERLOC", "Receiver Locations",
            {{"Location", zv::ui::DataType::Double, 0.0}}),
      Numeric(FMODELING_NDISPCURVES, "NDISPCURVES", "No. of Disp. Curves", 7)
          .Range(0, 10000)
          .Callback("FM_nDispCurvesCallback"),
      Table(FMODELING_DISPCURVINFO, "DISPCURVINFO", "Receiver Pairs",
            {{"Rec. 1", zv::ui::DataType::Int, 0},
             {"Rec. 2", zv::ui::DataType::Int, 0},
             {"Min Freq.", zv::ui::DataType::Double, 0.0},
             {"Max Freq.", zv::ui::DataType::Double, 0.0}}),
      Button(FMODELING_LOADDISPCURV, "LOADDISPCURV", "Load Disp. Curves").Callback("DispCurveLoadCallback"),
      Button(FMODELING_UPDATE, "UPDATE", "Update").Callback("FM_DispCurvUpdateCallback"),
      // History rows to copy from: "SMP %d" (value -k) and "INV %d" (value k).
      ListBox(FMODELING_COPYPRF, "COPYPRF", "Copy Profile", {}, zv::ui::DataType::Int)
          .Callback("CopyFromGivenPRFCallback"),
      Button(FMODELING_SAVE, "SAVE", "Save").Callback("SaveFModelParamCallback"),
      Button(FMODELING_SAVE_2, "SAVE_2", "Read").Callback("ReadFModelParamCallback"),
      Button(FMODELING_CLOSE, "CLOSE", "Close").Callback("FModelParmCloseCallback"),
  };
  // The vector holds 44 controls, one for each constant in fmodeling.h. They are in the listing
  // order above, not id order, so a control's position in the vector does not tell its id.
  return panel;
}

}  // namespace zv::res
