/*
 * Describes the forward-modeling parameter panel: the source of the dispersion curves, the
 * receiver set-up, the wavelength or frequency domain and its range, a receiver-location table, a
 * receiver-pair table, and a list of profiles to copy from.
 */
#include "app/resource/fmodeling.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeFModeling() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(FMODELING, "FMODELING", "Parameters for Forward Modeling");
  // Defaults are array curves (2), standard receivers (3), receivers at 1.0 and 2.0, the
  // wavelength domain from 1.0 to 100.0, 8 receivers and 7 curves. The receiver ring's values are
  // 3 and 4, not 1 and 2, so a reader of it must compare against those. Each row of the pair table
  // holds two Int receiver numbers and a Double X range. COPYPRF starts with no items and holds
  // Int values.
  panel.controls = {
      // 1 global representative curve, 2 array curves.
      Ring(FMODELING_GLOBAL_ARRAY, "GLOBAL_ARRAY", "Dispersion Curve", {{"Global", 1}, {"Array", 2}})
          .Default(2),  // FM_GlobalArrayDispOption
      Ring(FMODELING_GLOBAL_REC_TYPE, "GLOBAL_REC_TYPE", "Receivers",
           {{"Standard (2 and 4 wavelengths)", 3}, {"Given distances", 4}})
          .Default(3),
      TextMessage(FMODELING_XMAX_TXT_2, "XMAX_TXT_2", "Receiver 1:"),
      TextMessage(FMODELING_XMAX_TXT_3, "XMAX_TXT_3", "Receiver 2:"),
      TextMessage(FMODELING_XMAX_TXT_4, "XMAX_TXT_4", "Receiver Set-up"),
      NumericDouble(FMODELING_R1_LOC, "R1_LOC", "", 1.0), NumericDouble(FMODELING_R2_LOC, "R2_LOC", "", 2.0),
      // 2 frequency, any other value wavelength.
      Ring(FMODELING_XDOMAIN_TYPE, "XDOMAIN_TYPE", "Domain", {{"Wavelength", 1}, {"Frequency", 2}})
          .Default(1),
      TextMessage(FMODELING_XMIN_TXT, "XMIN_TXT", "Min. Wavelength:"),
      TextMessage(FMODELING_XMAX_TXT, "XMAX_TXT", "Max. Wavelength:"),
      NumericDouble(FMODELING_XMIN, "XMIN", "", 1.0), NumericDouble(FMODELING_XMAX, "XMAX", "", 100.0),
      Numeric(FMODELING_NRECEIVERS, "NRECEIVERS", "No. of Receivers", 8),
      TextMessage(FMODELING_XMAX_TXT_5, "XMAX_TXT_5", "Receiver Pairs"),
      Table(FMODELING_RECEIVERLOC, "RECEIVERLOC", "Receiver Locations",
            {{"Location", zv::ui::DataType::Double, 0.0}}),
      Numeric(FMODELING_NDISPCURVES, "NDISPCURVES", "No. of Disp. Curves", 7),
      Table(FMODELING_DISPCURVINFO, "DISPCURVINFO", "Receiver Pairs",
            {{"Rec. 1", zv::ui::DataType::Int, 0},
             {"Rec. 2", zv::ui::DataType::Int, 0},
             {"X Min", zv::ui::DataType::Double, 0.0},
             {"X Max", zv::ui::DataType::Double, 0.0}}),
      // History rows to copy from: "SMP %d" (value -k) and "INV %d" (value k).
      ListBox(FMODELING_COPYPRF, "COPYPRF", "Copy Profile", {},
              zv::ui::DataType::Int),  // CopyFromGivenPRFCallback
  };
  return panel;
}

}  // namespace zv::res
