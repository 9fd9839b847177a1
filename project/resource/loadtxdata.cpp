/*
 * Builds the LOADTXDATA panel description in three stages. First comes a fixed list of the ID,
 * data type, channel count, source checkbox and data-type label. Next, loops append the per-row
 * controls by adding the row index to the first id of each consecutive block in loadtxdata.h. Last
 * come the unit, site, filter and button controls. The loops rely on each block's ids being
 * consecutive and on kLoadTxDataRows and kLoadTxDataLocations matching the block sizes.
 */
#include "project/resource/loadtxdata.h"

#include <string>

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeLoadTxData() {
  using namespace zv::ui::desc;
  using zv::ui::DataType;
  zv::ui::PanelDesc panel = Panel(LOADTXDATA, "LOADTXDATA", "Import Text Data");
  // Data Type defaults to 1, Transfer Functions, the same text the data-type label below shows.
  panel.controls = {
      String(LOADTXDATA_MEASID, "MEASID", "Measurement ID"),
      Ring(LOADTXDATA_DATATYPE, "DATATYPE", "Data Type",
           {{"Time Histories", 0},
            {"Transfer Functions", 1},
            {"Cross Power Spectra", 2},
            {"Transfer Functions (58 Format)", 3},
            {"Cross Power Spectra (58 Format)", 4}},
           DataType::Int)
          .Default(1)
          .Callback("DataTypeCallback"),
      // 1 to 8 receivers; OK refuses other counts with a message rather than clamping them.
      Numeric(LOADTXDATA_NCHANS, "NCHANS", "No. of Channels", 2).Callback("NoChannelsCallback"),
      CheckBox(LOADTXDATA_SRCINSTRUMENT, "SRCINSTRUMENT", "Source Instrumented", 0)
          .Callback("SRCINSTRUMENTED"),
      TextMessage(LOADTXDATA_LBLDATATYPE1, "LBLDATATYPE1", "  Transfer Functions"),
  };
  // r = 3 gives id 7 + 3 = 10, name DFCH3 and label "- Ch3: ". More than ten rows would run into
  // FNAMESRC at 17.
  for (int r = 0; r < kLoadTxDataRows; ++r) {
    const std::string n = std::to_string(r);
    panel.controls.push_back(TextMessage(LOADTXDATA_DFCH0 + r, "DFCH" + n, "- Ch" + n + ": "));
  }
  // Row 0 is the source file, FNAMESRC (17); r = 4 gives id 21, FNAMECH4.
  for (int r = 0; r < kLoadTxDataRows; ++r) {
    const std::string name = r == 0 ? "FNAMESRC" : "FNAMECH" + std::to_string(r);
    panel.controls.push_back(String(LOADTXDATA_FNAMESRC + r, name, "File"));
  }
  // All ten buttons name the same callback and differ only by id, from 27 for the source to 36 for
  // row 9.
  for (int r = 0; r < kLoadTxDataRows; ++r) {
    const std::string name = r == 0 ? "FILEOPEN_SRC" : "FILEOPEN_CH" + std::to_string(r);
    panel.controls.push_back(Button(LOADTXDATA_FILEOPEN_SRC + r, name, "...").Callback("FileOpenCallback"));
  }
  // There are nine labels, one fewer than the file rows: k = 0 reads "Source" and k = 8 reads
  // "Receiver 8" at id 45, so file row 9 has no location box.
  for (int k = 0; k < kLoadTxDataLocations; ++k) {
    const std::string label = k == 0 ? "Source" : "Receiver " + std::to_string(k);
    panel.controls.push_back(TextMessage(LOADTXDATA_LOCRECNO0 + k, "LOCRECNO" + std::to_string(k), label));
  }
  for (int k = 0; k < kLoadTxDataLocations; ++k) {
    const std::string name = k == 0 ? "LOC_SRC" : "LOC_REC" + std::to_string(k);
    panel.controls.push_back(NumericDouble(LOADTXDATA_LOC_SRC + k, name, "Location", 0.0));
  }
  // Each item's value is the unit's length in meters, e.g. 10 ft times 0.3048 gives 3.048 m. The
  // default 1.0 selects meter.
  panel.controls.push_back(Ring(LOADTXDATA_LENGTHUNIT, "LENGTHUNIT", "Length Unit",
                                {{"meter", 1.0}, {"cm", 0.01}, {"ft", 0.3048}, {"in", 0.0254}})
                               .Default(1.0));
  panel.controls.push_back(Ring(LOADTXDATA_SITECAT, "SITECAT", "Site Category",
                                {{"Geotechnical Site", 0}, {"Concrete Site", 1}, {"Pavement Site", 2}},
                                DataType::Int)
                               .Default(0));
  // The wavelength filter factor of the dispersion points (also set on MEASSETUP).
  panel.controls.push_back(
      NumericDouble(LOADTXDATA_WLENGTHFILTER, "WLENGTHFILTER", "Wavelength Filter", 0.25));
  panel.controls.push_back(
      Button(LOADTXDATA_LOADTXDATA_OK, "LOADTXDATA_OK", "OK").Callback("LoadTextDataCallback"));
  panel.controls.push_back(Button(LOADTXDATA_LOADTXDATA_CANCEL, "LOADTXDATA_CANCEL", "Cancel")
                               .Callback("LoadTxDataCancelCallback"));
  return panel;
}

}  // namespace zv::res
