// The import dialog LOADTXDATA driven through its callbacks with scripted popups: the layout of
// its rows, the checks of OK, imports of every kind with what the analysis page then shows, and
// refused files that leave the project byte for byte as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "project/records/disp_curves.h"
#include "project/records/masking_info.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "analysis/panels/pair_analysis.h"
#include "app/meas_setup_panel.h"
#include "project/resource/meassetup.h"
#include "fileio/import_formats.h"
#include "fileio/project_commands.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "tests/fileio/import_dialog_fixture.h"
#include "tests/fileio/import_files.h"

namespace zv::fileio {
namespace {

using namespace zv::res;
using test::Cx;

using ImportDialog = test::ImportDialogTest;

// Builds a time-history text of `count` real samples, sample i being scale·sin(0.05·i) with a zero
// imaginary part, laid out by test::Columns from start time t0 at step dt; with count 1000 and
// scale 2 the last sample (i = 999) is 2·sin(49.95), the value the "tim" import case looks for.
std::string TimeFile(int count, double t0, double dt, double scale) {
  std::vector<Cx> v;
  for (int i = 0; i < count; ++i) v.emplace_back(scale * std::sin(0.05 * i), 0.0);
  return test::Columns(t0, dt, v, false);
}

// Reads one complex value from the flat cross-power arrays, where channel c's row of n values
// starts at c·n; with n = 1024, c = 1 and j = 37 the index is 1061.
Cx Line(const zv::project::RawData& raw, int n, int c, int j) {
  const std::size_t i = static_cast<std::size_t>(c * n + j);
  return {raw.CrossPowerRe[i], raw.CrossPowerIm[i]};
}

// The values are read before any Open, so they are the ones the dialog starts with.
TEST_F(ImportDialog, TheControlsStartWithTheDefaultsTheBatchReliesOn) {
  int type = -1, source = -1, nch = -1, site = -1;
  double unit = 0.0, filter = 0.0;
  zv::ui::GetCtrlVal(dialog, LOADTXDATA_DATATYPE, type);
  zv::ui::GetCtrlVal(dialog, LOADTXDATA_SRCINSTRUMENT, source);
  zv::ui::GetCtrlVal(dialog, LOADTXDATA_NCHANS, nch);
  zv::ui::GetCtrlVal(dialog, LOADTXDATA_SITECAT, site);
  zv::ui::GetCtrlVal(dialog, LOADTXDATA_LENGTHUNIT, unit);
  zv::ui::GetCtrlVal(dialog, LOADTXDATA_WLENGTHFILTER, filter);
  EXPECT_EQ(type, 1) << "transfer functions";
  EXPECT_EQ(source, 0);
  EXPECT_EQ(nch, 2);
  EXPECT_EQ(site, 0);
  EXPECT_EQ(unit, 1.0) << "meter";
  EXPECT_EQ(filter, 0.25);
}

// Each case lists the row labels the layout must show. Transfer functions without the source give
// nch − 1 rows, with it nch rows against channel 0. Cross power with the source adds G00 and G11
// before the cross rows, so 8 channels fill 10 rows. A time history gives one row per channel.
TEST_F(ImportDialog, RowsAreLabelledAndShownForTheDataTypeAndSource) {
  struct Case {
    int type, nch, source;
    std::vector<std::string> labels;
  } cases[] = {
      {1, 3, 0, {"- H21: ", "- H31: "}},
      {1, 3, 1, {"- H10: ", "- H20: ", "- H30: "}},
      {2, 3, 1, {"- G00: ", "- G11: ", "- G10: ", "- G20: ", "- G30: "}},
      {4, 2, 0, {"- G11: ", "- G21: "}},
      {0, 1, 0, {"- Ch 1: "}},
      {4,
       8,
       1,
       {"- G00: ", "- G11: ", "- G10: ", "- G20: ", "- G30: ", "- G40: ", "- G50: ", "- G60: ", "- G70: ",
        "- G80: "}},
  };
  // The trace joins the first label and the channel count, e.g. "- H21: 3".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels.front() + std::to_string(c.nch));
    // A name is left in row 0 before opening so the check below can show that Open empties it.
    Name(0, "stale.hyx");
    Open(c.type, c.nch, c.source, "L1");
    // Rows past the case's labels must be hidden together with their browse buttons.
    for (int r = 0; r < kLoadTxDataRows; ++r) {
      const bool used = r < static_cast<int>(c.labels.size());
      EXPECT_EQ(Visible(LOADTXDATA_FNAMESRC + r), used) << "row " << r;
      EXPECT_EQ(Visible(LOADTXDATA_FILEOPEN_SRC + r), used);
      if (used) {
        EXPECT_EQ(Text(dialog, LOADTXDATA_DFCH0 + r), c.labels[static_cast<std::size_t>(r)]);
      }
    }
    EXPECT_EQ(Text(dialog, LOADTXDATA_FNAMESRC), "") << "names are emptied";
    // Location boxes are the source box plus one per receiver, so nch + 1 boxes show whether or
    // not the source flag is set.
    for (int k = 0; k < kLoadTxDataLocations; ++k) EXPECT_EQ(Visible(LOADTXDATA_LOC_SRC + k), k <= c.nch);
    EXPECT_EQ(Text(dialog, LOADTXDATA_LBLDATATYPE1), ImportFormatOf(c.type).label);
  }
}

// Type 4 with 8 channels and the source shows all ten rows, so the ninth channel's row exists
// here.
TEST_F(ImportDialog, EachRowsButtonFillsItsOwnNameBox) {
  Open(4, 8, 1, "L1");
  const std::string path = Write("g80.unv", "x");
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, path, "Load a cross power spectrum (58 format).");
  // Only the pressed row's box takes the path; the neighbouring row stays empty.
  FileOpenCallback(dialog, LOADTXDATA_FILEOPEN_CH9, zv::ui::kEventCommit, nullptr, 0, 0);
  EXPECT_EQ(Text(dialog, LOADTXDATA_FNAMECH9), path);
  EXPECT_EQ(Text(dialog, LOADTXDATA_FNAMECH8), "");
  // A new-file answer names a path that does not exist, which the callback refuses with a message.
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, "/nowhere/new.unv").ExpectMessage("File does not exist.");
  FileOpenCallback(dialog, LOADTXDATA_FILEOPEN_SRC, zv::ui::kEventCommit, nullptr, 0, 0);
  // A cancelled dialog says nothing and keeps the row's name.
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_FNAMESRC, path);
  // With no file selected no message is scripted, so any popup would fail the script.
  popups.ExpectFileSelect(zv::ui::kNoFileSelected, "");
  FileOpenCallback(dialog, LOADTXDATA_FILEOPEN_SRC, zv::ui::kEventCommit, nullptr, 0, 0);
  EXPECT_EQ(Text(dialog, LOADTXDATA_FNAMESRC), path);
}

// Transfer functions without the source use nch − 1 rows, hence the row loop below. Locations must
// run strictly one way from the source; a repeat, a turn back or a receiver on the source is
// refused.
TEST_F(ImportDialog, OkChecksLocationsChannelsNamesAndTheWavelengthFilter) {
  const std::string h = Write("h.hyx", test::Columns(0, 1, test::SampleValues(9), true));
  struct Case {
    const char* name;
    int nch;
    std::vector<double> boxes;
    const char* message;  // empty: accepted
  } cases[] = {
      {"rising", 3, {0, 5, 10, 15}, ""},
      {"falling", 3, {15, 10, 5, 0}, ""},
      {"a repeated receiver", 2, {0, 5, 5}, kInvalidLocationText},
      {"a turn back", 2, {0, 5, 3}, kInvalidLocationText},
      {"first receiver on the source", 2, {0, 0, 5}, kInvalidLocationText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(1, c.nch, 0, c.name);
    for (int r = 0; r < c.nch - 1; ++r) Name(r, h);
    Locations(c.boxes);
    // The dialog says feet while the global unit is reset to 1, so the check after OK tells
    // whether OK applied the dialog's unit.
    zv::ui::SetCtrlVal(dialog, LOADTXDATA_LENGTHUNIT, 0.3048);
    zv::project::LengthUnitFactor = 1.0;
    if (*c.message) popups.ExpectMessage(c.message);
    // An empty message string marks an accepted case: OK returns 0, otherwise −1.
    EXPECT_EQ(PressOk(), *c.message ? -1 : 0);
    EXPECT_EQ(zv::project::LengthUnitFactor, *c.message ? 1.0 : 0.3048) << "a refused dialog keeps the unit";
    // A record is registered only for the accepted cases.
    EXPECT_EQ(Records(c.name).hw != nullptr, *c.message == 0);
  }
  // Other refusals of OK.
  Open(1, 2, 0, "");
  // An empty measurement ID is refused before any file is looked at.
  Name(0, h);
  EvenLocations(2);
  popups.ExpectMessage(kEmptyIdText);
  EXPECT_EQ(PressOk(), -1);
  // Three channels need two transfer-function rows, but only the first is named.
  Open(1, 3, 0, "L9");
  Name(0, h);
  EvenLocations(3);
  popups.ExpectMessage(kEmptyFileNameText);
  EXPECT_EQ(PressOk(), -1);
  // Nine channels are refused; the layout test further down runs 1 to 8.
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_NCHANS, 9);
  popups.ExpectMessage(kChannelCountText);
  EXPECT_EQ(PressOk(), -1);
  // None of the three refusals registers the measurement.
  EXPECT_EQ(Records("L9").hw, nullptr);
  // A negative wavelength filter is replaced by 0.25 and the import goes on; 0 is taken.
  for (const double filter : {-0.1, 0.0}) {
    // The ID carries the filter, e.g. "WL-0.100000" for −0.1.
    Open(1, 2, 0, "WL" + std::to_string(filter));
    Name(0, h);
    EvenLocations(2);
    zv::ui::SetCtrlVal(dialog, LOADTXDATA_WLENGTHFILTER, filter);
    if (filter < 0) popups.ExpectMessage(kInvalidWavelengthFilterText);
    // A negative filter still imports after the message; the value is corrected, not refused.
    EXPECT_EQ(PressOk(), 0);
    const double expected = filter < 0 ? 0.25 : 0.0;
    EXPECT_EQ(zv::project::WavelengthFilter, expected);
    double shown = -1.0, dialogValue = -1.0;
    // The corrected value must reach the global, the measurement-setup panel and the dialog's own
    // box.
    zv::ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotMEASSETUP), MEASSETUP_HYX_WLENFILTER,
                       shown);
    zv::ui::GetCtrlVal(dialog, LOADTXDATA_WLENGTHFILTER, dialogValue);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(dialogValue, expected);
  }
}

// The cases expect 513 frequency values to give 512 lines and 9 values to give 8; the 1000-sample
// time histories also give 512 lines.
TEST_F(ImportDialog, ImportsOfEveryKindRegisterTheMeasurementAndShowIt) {
  const std::vector<Cx> v = test::SampleValues(513);
  test::Uff58Layout frf;
  test::Uff58Layout cross;
  cross.functionType = 3;
  const std::vector<Cx> g(9, Cx(2.0, 1.0));
  struct Case {
    const char* id;
    int type, nch, source;
    std::vector<std::string> files;  // text per row ("" for an empty row)
    int lines;
    int channel, line;
    Cx value;  // at that line of the cross-power row (time histories: the sample)
  } cases[] = {
      {"tim",
       0,
       2,
       0,
       {TimeFile(1000, 0, 0.001, 1), TimeFile(1000, 0, 0.001, 2)},
       512,
       1,
       1023,
       Cx(2 * std::sin(0.05 * 999), 0)},
      {"hyx", 1, 2, 0, {test::Columns(0, 1, v, true)}, 512, 1, 37, v[37]},
      {"unv", 3, 2, 0, {test::Uff58Dataset(frf, v)}, 512, 1, 37, v[37]},
      {"gyx",
       2,
       2,
       1,
       {"", "", test::Columns(0, 1, g, true), test::Columns(0, 1, g, true)},
       8,
       0,
       3,
       Cx(1, 0)},
      {"g58",
       4,
       2,
       1,
       {"", "", test::Uff58Dataset(cross, g), test::Uff58Dataset(cross, g)},
       8,
       1,
       3,
       g[3] * std::conj(g[3])},
  };
  // For "g58" the expected value is g·conj(g) with g = 2 + i, which is 5 + 0i.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The cross-power cases with the source leave the G00 and G11 rows (0 and 1) empty and name
    // the G10 and G20 rows.
    Open(c.type, c.nch, c.source, c.id);
    for (std::size_t r = 0; r < c.files.size(); ++r)
      if (!c.files[r].empty())
        Name(static_cast<int>(r), Write(std::string(c.id) + std::to_string(r), c.files[r]));
    // Even locations put the source at 0 and the receivers at 5 and 10, the values checked as
    // recLoc.
    EvenLocations(c.nch);
    // A unit of 0.01 must be stored on the measurement and globally, with the typed locations kept
    // as they are.
    zv::ui::SetCtrlVal(dialog, LOADTXDATA_LENGTHUNIT, 0.01);
    ASSERT_EQ(PressOk(), 0);
    const zv::project::KeyRecords r = Records(c.id);
    ASSERT_NE(r.hw, nullptr);
    EXPECT_EQ(r.hw->nLines, c.lines);
    EXPECT_EQ(r.hw->nChannels, c.nch);
    EXPECT_EQ(r.meas->recLoc, (std::vector<double>{5.0, 10.0}));
    EXPECT_EQ(r.meas->unitFactor, 0.01);
    EXPECT_EQ(zv::project::LengthUnitFactor, 0.01);
    // Each channel's row holds 2·lines values; for 512 lines n is 1024.
    const int n = 2 * c.lines;
    if (c.type == 0) {
      // In the "tim" case position 1023 of channel 1's 1024-long row must hold the last of the
      // 1000 samples (i = 999).
      EXPECT_NEAR(r.raw->TimeData[static_cast<std::size_t>(c.channel * n + c.line)], c.value.real(), 1e-15);
    } else {
      EXPECT_EQ(Line(*r.raw, n, c.channel, c.line), c.value);
      // The row is conjugate-symmetric: with n = 1024 the value at 37 reappears conjugated at 987.
      EXPECT_EQ(Line(*r.raw, n, c.channel, n - c.line), std::conj(c.value)) << "the mirror";
    }
    // A successful import makes the measurement the current one, and window A of the analysis page
    // lists it.
    EXPECT_EQ(zv::project::measID, c.id);
    EXPECT_EQ(WindowAMeasID(), c.id) << "the analysis page shows the measurement";
  }
}

// The row index follows the label layout: with the source and one channel row 2 is G10; without
// the source and two channels row 1 is G21.
TEST_F(ImportDialog, FilesOfOtherProgramsImportThroughTheDialog) {
  struct Case {
    const char* id;
    int type, nch, source, row;
    const char* fixture;
    int lines;
  } cases[] = {
      {"modal", 3, 2, 0, 0, "frf_h21.unv", 16},    {"analyzer", 4, 1, 1, 2, "cross_g10.unv", 16},
      {"sheet", 1, 2, 0, 0, "spreadsheet.hyx", 8}, {"g21", 2, 2, 0, 1, "analyzer.gyx", 8},
      {"logger", 0, 1, 0, 0, "logger.tim", 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    Open(c.type, c.nch, c.source, c.id);
    Name(c.row, zv::test::DataPath(std::string("fileio/import/") + c.fixture).string());
    EvenLocations(c.nch);
    ASSERT_EQ(PressOk(), 0);
    ASSERT_NE(Records(c.id).hw, nullptr);
    EXPECT_EQ(Records(c.id).hw->nLines, c.lines);
  }
}

// "a" has 9 values (8 lines) and "b" 17 values (16 lines), so the line count tells which file the
// record came from.
TEST_F(ImportDialog, ReimportingAnIdAsksAndNoLeavesItAsItWas) {
  const std::string a = Write("a.hyx", test::Columns(0, 1, test::SampleValues(9), true));
  const std::string b = Write("b.hyx", test::Columns(0, 1, test::SampleValues(17), true));
  Open(1, 2, 0, "L1");
  Name(0, a);
  EvenLocations(2);
  ASSERT_EQ(PressOk(), 0);
  const ByteBuffer before = EncodeCurrentProject();
  Open(1, 2, 0, "L1");
  Name(0, b);
  EvenLocations(2);
  // Answering No to the overwrite question refuses OK and leaves the project's encoding
  // byte-identical.
  popups.ExpectConfirm(0, "The same measurement ID is in the list. Overwrite it ?");
  EXPECT_EQ(PressOk(), -1);
  EXPECT_EQ(EncodeCurrentProject(), before);
  popups.ExpectConfirm(1, "Overwrite it ?");
  EXPECT_EQ(PressOk(), 0);
  EXPECT_EQ(Records("L1").hw->nLines, 16);
  // The transfer-function reader overwrites the default ID "measID" without asking.
  Open(1, 2, 0, "measID");
  Name(0, a);
  EvenLocations(2);
  EXPECT_EQ(PressOk(), 0);
  EXPECT_EQ(Records("measID").hw->nLines, 8);
}

// Each refused case must show its expected first message and detail, and leave the encoded
// project, the length unit and any earlier record of "L1" unchanged.
TEST_F(ImportDialog, RefusedFilesGiveTheirMessageAndLeaveTheProjectAsItWas) {
  std::string missing37;
  for (int i = 0; i < 50; ++i) missing37 += std::to_string(i) + (i == 36 ? " 1\n" : " 1 2\n");
  const std::vector<Cx> v = test::SampleValues(9);
  test::Uff58Layout frf, coherence, time, ordinate, tooMany;
  coherence.functionType = 6;
  time.functionType = 1;
  time.ordinateType = 2;
  ordinate.ordinateType = 7;
  tooMany.announced = 12;
  std::string binary = test::Uff58Dataset(frf, v);
  // The 7-character dataset header "    58\n" becomes "    58b\n", the binary variant of the
  // dataset.
  binary.replace(binary.find("    58\n"), 7, "    58b\n");
  test::Uff58Layout unevenLayout;
  unevenLayout.even = false;
  unevenLayout.ordinateType = 5;
  std::string uneven = test::Uff58Dataset(unevenLayout, v);
  // One abscissa value, 3.0, is moved to 3.5 so it falls between the even steps of the values
  // before it.
  uneven.replace(uneven.find("  3.00000E+00"), 13, "  3.50000E+00");
  const std::string good = test::Columns(0, 1, v, true);
  // Transfer functions written with decimal commas, as a spreadsheet in such a locale saves them.
  auto commas = [&v](double df) {
    // Decimal points become commas while blanks still separate the fields.
    std::string text = test::Columns(0, df, v, true, " ");
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
  };
  // The same written with commas alone between the fields.
  std::string commasAlone = test::Columns(0, 1, v, true, ",");
  // With commas as field separators, replacing the points leaves commas as both separator and
  // decimal mark.
  std::replace(commasAlone.begin(), commasAlone.end(), '.', ',');
  test::Uff58Layout belowZero;
  // An abscissa starting at −10 Hz must be refused as a spectrum below 0 Hz.
  belowZero.f0 = -10.0;
  belowZero.df = 0.5;
  struct Case {
    const char* name;
    int type;
    std::string file;   // row 0 ("" names a file that does not exist)
    std::string file1;  // row 1 ("" unused)
    std::string first;
    std::string detail;
  } cases[] = {
      {"a missing file", 1, "", "", kErrorReadingFileText, "missing.hyx"},
      {"one data line", 1, "0 1 1\n", "", kErrorReadingFileText, "1 frequency line; at least 3 are needed"},
      {"two data lines", 1, "0 1 1\n1 1 1\n", "", kErrorReadingFileText,
       "f0: 2 frequency lines; at least 3 are needed"},
      {"decimal commas at 1 Hz steps", 1, commas(1.0), "", kErrorReadingFileText,
       "f0, line 1: the file uses decimal commas (\"0,5\"): numbers must be written with a point"},
      {"decimal commas at 0.5 Hz steps", 1, commas(0.5), "", kErrorReadingFileText,
       "f0, line 1: the file uses decimal commas"},
      {"decimal commas with commas alone between the fields", 1, commasAlone, "", kErrorReadingFileText,
       "f0, line 1: the file uses decimal commas (\"0,-1,0,5\"): numbers must be written with a point"},
      {"thousands separators", 1, "0 2,710.137 2,000.289\n1 1 1\n2 1 1\n", "", kErrorReadingFileText,
       "f0, line 1: the file uses thousands separators (\"2,710.137\"): numbers must be written without "
       "them"},
      {"a thousands separator in a frequency", 1, "998.5 1 1\n999.5 1 1\n1,000.5 1 1\n1,001.5 1 1\n", "",
       kErrorReadingFileText, "f0, line 3: the file uses thousands separators (\"1,000.5\")"},
      {"a thousands separator in a time history", 0, "0.000 2,348.0\n0.001 1\n0.002 1\n", "",
       kErrorReadingFileText, "f0, line 1: the file uses thousands separators (\"2,348.0\")"},
      {"semicolons", 1, "Hz;Re;Im\n0;1;0\n1;0.7;0.02\n2;0.5;0.1\n", "", kErrorReadingFileText,
       "f0, line 2: the fields are separated by semicolons (\"0;1;0\"): separate them with blanks, tabs "
       "or commas"},
      {"a frequency that falls", 1, "0 1 1\n1 1 1\n2 1 1\n1.5 1 1\n4 1 1\n", "", kErrorReadingFileText,
       "f0, line 4: the frequencies do not rise"},
      {"a text spectrum from -10 Hz", 1, test::Columns(-10, 0.5, v, true), "", kErrorReadingFileText,
       "f0, line 1: the frequencies start at -10 Hz: a spectrum starts at 0 Hz or above"},
      {"a dataset 58 from -10 Hz", 3, test::Uff58Dataset(belowZero, v), "", kErrorReadingFileText,
       "f0, line 9: the frequencies start at -10 Hz: a spectrum starts at 0 Hz or above"},
      {"a value missing at line 37", 1, missing37, "", kErrorReadingFileText, "line 37"},
      {"NaN", 1, "0 1 1\n1 NaN 1\n", "", kErrorReadingFileText, "line 2"},
      {"uneven times", 0, "0 1\n1 1\n3 1\n", "", kErrorReadingFileText, "not evenly spaced"},
      {"files that disagree", 1, good, test::Columns(0, 2, v, true), kErrorReadingFileText, "differ"},
      {"a first line that is not -1", 3, "   58\n" + test::Uff58Dataset(frf, v), "", kNotUff58Text, "line 1"},
      {"no dataset 58", 3, test::UnitsDataset(), "", kNotUff58Text, "no dataset 58"},
      {"58b", 3, binary, "", kBinaryUffText, ""},
      {"coherence and time datasets", 3, test::Uff58Dataset(coherence, v) + test::Uff58Dataset(time, v), "",
       kTypeNotMatchedText, ""},
      {"a dataset cut short", 3, test::Uff58Dataset(tooMany, v), "", kErrorReadingFileText,
       "ends after 9 of 12"},
      {"a truly uneven abscissa", 3, uneven, "", "Error: The abscissa is not evenly spaced in",
       // The path once, then the line of the first value off the grid.
       "f0.\nline 15: 3.5 Hz is off the even steps of the values before it"},
      {"an unknown ordinate type", 3, test::Uff58Dataset(ordinate, v), "", kTypeNotMatchedText,
       "ordinate data type 7"},
  };
  // An earlier import under the same ID stays untouched by every refusal.
  const std::string earlier = Write("earlier.hyx", test::Columns(0, 1, test::SampleValues(33), true));
  // The pass with an existing ID first imports a good file under "L1", so every refusal must also
  // leave that record in place.
  for (const bool existing : {false, true}) {
    if (existing) {
      Open(1, 3, 0, "L1");
      Name(0, earlier);
      Name(1, earlier);
      EvenLocations(3);
      ASSERT_EQ(PressOk(), 0);
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (existing ? " over an existing ID" : ""));
      const ByteBuffer before = EncodeCurrentProject();
      const double unit = zv::project::LengthUnitFactor;
      Open(c.type, 3, 0, "L1");
      // Time histories name one row per channel (3); transfer functions with three channels and no
      // source use two rows.
      const int rows = c.type == 0 ? 3 : 2;
      for (int r = 0; r < rows; ++r) {
        // Row 1 takes file1 when a case gives one, otherwise the same text as row 0.
        const std::string& text = r == 1 && !c.file1.empty() ? c.file1 : c.file;
        // An empty row-0 text names a file that is never written, giving the missing-file case.
        Name(r, text.empty() && r == 0 ? (folder / "missing.hyx").string()
                                       : Write("f" + std::to_string(r), text));
      }
      EvenLocations(3);
      zv::ui::SetCtrlVal(dialog, LOADTXDATA_LENGTHUNIT, 0.0254);
      // The scripted message is the first text; the detail is searched in the last message shown.
      popups.ExpectMessage(c.first);
      EXPECT_EQ(PressOk(), -1);
      ASSERT_FALSE(popups.Shown().empty());
      EXPECT_NE(popups.Shown().back().message.find(c.detail), std::string::npos)
          << popups.Shown().back().message;
      EXPECT_EQ(EncodeCurrentProject(), before) << "the project is byte-identical";
      // The dialog was set to inches, yet a refusal must keep the unit the project had.
      EXPECT_EQ(zv::project::LengthUnitFactor, unit);
      EXPECT_EQ(Records("L1").hw != nullptr, existing);
    }
  }
}

// Every data type, channel count and source flag, with no file named, with the first row's file
// only and with every row's file: each import registers the measurement when every row that needs
// a file names one, and is otherwise refused with a message, the project left as it was. No
// reader looks past the rows it was given (the sanitizer builds run this too).
TEST_F(ImportDialog, EveryLayoutWithAnyFilesNamedImportsOrIsRefusedWithoutReadingPastItsRows) {
  // Every file holds 9 values, so each import is expected to give 8 lines; files is indexed by the
  // data type 0 to 4.
  const std::vector<Cx> g(9, Cx(2.0, 1.0));
  test::Uff58Layout frf, cross;
  cross.functionType = 3;
  const std::string files[] = {
      Write("t.tim", TimeFile(16, 0, 0.001, 1)), Write("h.hyx", test::Columns(0, 1, g, true)),
      Write("g.gyx", test::Columns(0, 1, g, true)), Write("h.unv", test::Uff58Dataset(frf, g)),
      Write("g.unv", test::Uff58Dataset(cross, g))};
  enum Named { kNone, kFirst, kAll };
  // Five types, eight channel counts, two source flags and three naming choices give 240 imports.
  for (int type = 0; type <= 4; ++type)
    for (int nch = 1; nch <= 8; ++nch)
      for (int source = 0; source <= 1; ++source)
        for (const Named named : {kNone, kFirst, kAll}) {
          // The ID joins the four numbers, e.g. type 3, two channels, source 1, all named gives
          // "m3212".
          const std::string id = "m" + std::to_string(type) + std::to_string(nch) + std::to_string(source) +
                                 std::to_string(named);
          SCOPED_TRACE("type " + std::to_string(type) + ", " + std::to_string(nch) + " channels, source " +
                       std::to_string(source) + ", named " + std::to_string(named));
          Open(type, nch, source, id);
          int shown = 0;
          // Only visible rows are counted and named, over the dialog's ten rows.
          for (int r = 0; r < 10; ++r) {
            if (!Visible(LOADTXDATA_FNAMESRC + r)) continue;
            ++shown;
            if (named == kAll || (named == kFirst && r == 0)) Name(r, files[type]);
          }
          EvenLocations(nch);
          const bool transfer = type == 1 || type == 3;
          const bool crossPower = type == 2 || type == 4;
          // Transfer functions without the source need two channels; otherwise the import goes
          // through once every row that needs a file names one.
          const bool twoNeeded = transfer && source == 0 && nch == 1;
          // Naming only the first row suffices when a single row is shown, e.g. transfer functions
          // with two channels and no source show only H21.
          const bool imports = !twoNeeded && (named == kAll || (named == kFirst && shown == 1));
          const ByteBuffer before = EncodeCurrentProject();
          // The expected message depends on why the import is refused.
          if (!imports)
            popups.ExpectMessage(twoNeeded    ? "need two channels"
                                 : crossPower ? "no file is named in row"
                                              : "Empty file name !");
          EXPECT_EQ(PressOk(), imports ? 0 : -1);
          // A refused import must leave the project byte-identical and register nothing.
          if (!imports) {
            EXPECT_EQ(EncodeCurrentProject(), before) << "the project is byte-identical";
            EXPECT_EQ(Records(id).hw, nullptr);
            continue;
          }
          ASSERT_NE(Records(id).hw, nullptr);
          EXPECT_EQ(Records(id).hw->nChannels, nch);
          EXPECT_EQ(Records(id).hw->nLines, 8);
        }
}

// Two measurements are registered so trimming one can be checked against the other.
TEST_F(ImportDialog, TrimDataBaseRemovesTheMeasurementWithAllItsRecords) {
  const std::string a = Write("a.hyx", test::Columns(0, 1, test::SampleValues(9), true));
  for (const char* id : {"L1", "L2"}) {
    Open(1, 2, 0, id);
    Name(0, a);
    EvenLocations(2);
    ASSERT_EQ(PressOk(), 0);
  }
  const int ids = zv::lists::ListNumItems(zv::project::DataBase->IDList);
  TrimDataBase(zv::project::ProjID, "L1");
  EXPECT_EQ(zv::lists::ListNumItems(zv::project::DataBase->IDList), ids - 1);
  EXPECT_EQ(Records("L1").hw, nullptr);
  EXPECT_NE(Records("L2").hw, nullptr);
  // An unknown ID leaves the list's length as it was.
  TrimDataBase(zv::project::ProjID, "unknown");
  EXPECT_EQ(zv::lists::ListNumItems(zv::project::DataBase->IDList), ids - 1);
}

// The first import in metres, then one in feet: the project's stored lengths are converted to the
// new unit, while the new import keeps the values as typed.
TEST_F(ImportDialog, AnImportInAnotherUnitConvertsTheProjectsDataAndKeepsItsOwnValues) {
  const std::vector<Cx> v = test::SampleValues(65);
  Open(1, 2, 0, "metres");
  Name(0, Write("m.hyx", test::Columns(0, 1, v, true)));
  EvenLocations(2);
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_LENGTHUNIT, 1.0);
  ASSERT_EQ(PressOk(), 0);
  // A global dispersion curve holding metres is added so its conversion can be checked.
  auto curve = zv::project::MakeGlobalDisp("ProjID", 1);
  curve->Vel[1] = 300.0;
  curve->WaveL[1] = 10.0;
  curve->Freq[1] = 30.0;
  zv::lists::ListInsertItem(zv::project::DataBase->GDispList, std::move(curve), zv::lists::kEndOfList);

  Open(1, 2, 0, "feet");
  Name(0, Write("f.hyx", test::Columns(0, 1, v, true)));
  EvenLocations(2);
  zv::ui::SetCtrlVal(dialog, LOADTXDATA_LENGTHUNIT, 0.3048);
  ASSERT_EQ(PressOk(), 0);

  EXPECT_EQ(zv::project::LengthUnitFactor, 0.3048);
  const zv::project::KeyRecords before = Records("metres");
  ASSERT_NE(before.meas, nullptr);
  EXPECT_EQ(before.meas->unitFactor, 0.3048);
  // The earlier measurement's receivers at 5 m and 10 m become 5/0.3048 and 10/0.3048 feet.
  EXPECT_NEAR(before.meas->recLoc[0], 5.0 / 0.3048, 1e-12);
  EXPECT_NEAR(before.meas->recLoc[1], 10.0 / 0.3048, 1e-12);
  const zv::project::GDisp* g = zv::lists::ListGetItem(zv::project::DataBase->GDispList, 1);
  // 300 m/s divided by 0.3048 gives 984.2519… ft/s; the 10 m wavelength gives 32.8083… ft.
  EXPECT_NEAR(g->Vel[1], 984.251968503937, 1e-9);
  EXPECT_NEAR(g->WaveL[1], 32.80839895013123, 1e-11);
  EXPECT_EQ(g->Freq[1], 30.0) << "frequencies stay";
  const zv::project::KeyRecords imported = Records("feet");
  ASSERT_NE(imported.meas, nullptr);
  EXPECT_EQ(imported.meas->recLoc, (std::vector<double>{5.0, 10.0})) << "typed in feet, kept as typed";
  EXPECT_EQ(imported.meas->unitFactor, 0.3048);
}

// What a project in metres holds beside its measurements: a forward model with measured curves
// and its layer table, theoretical curves, an inversion history and bounds, and a pair whose
// impulse-response window and Gabor range are times.
struct StoredValues {
  // One snapshot value per stored quantity, each read from a fixed index of its record.
  double layerH, layerVs, layerRho, velocityG, wavelengthG, frequencyG, receiver, velocityA, wavelengthA,
      xArray, theoVelocityG, rowVs, rowDepth, rowVel, rowRms, rowResolution, lbVs, ubH, ufVs, ufH, smT1, bbT4,
      gaborFinalTime, maskFreq;

  // Takes the forward-model record, the theoretical curves, the inversion record, the masking
  // list's item at index 1 and the pair's window settings, as they stand now.
  static StoredValues Now(zv::project::PMeasInfo& pair) {
    const zv::model::FModelRecord& f = *zv::model::FModelParam;
    const zv::model::InvAnalRecord& inv = *zv::model::INV;
    const zv::project::MaskingInfo* mask = zv::lists::ListGetItem(zv::project::DataBase->MaskingInfoList, 1);
    return {f.layerH[0],
            f.layerVs[1],
            f.layerRho[0],
            f.velocityG[0],
            f.wavelengthG[0],
            f.frequencyG[0],
            f.receiverLoc[1],
            f.velocityA[3],
            f.wavelengthA[3],
            f.xArray[1],
            zv::model::TheoDispInfo->velocityG[0],
            inv.rowVs[1][0],
            inv.rowDepth[1][1],
            inv.rowVel[1][2],
            inv.rowRMS[1],
            inv.rowResolution[1][0],
            inv.LB_VS,
            inv.UB_H,
            inv.UF_VS,
            inv.UF_H,
            pair.IrfParam.SmT1,
            pair.IrfParam.BBT4,
            pair.GaborConfig.FINALTIME,
            mask->FreqFinal};
  }
};

TEST_F(ImportDialog, AnImportInAnotherUnitTakesTheForwardModelAlongAndLeavesTimesAsTheyAre) {
  const std::vector<Cx> v = test::SampleValues(65);
  // Imports the same 65-value file under the given ID and unit and returns OK's result.
  const auto importIn = [&](const std::string& id, double unitFactor) {
    Open(1, 2, 0, id);
    Name(0, Write(id + ".hyx", test::Columns(0, 1, v, true)));
    EvenLocations(2);
    zv::ui::SetCtrlVal(dialog, LOADTXDATA_LENGTHUNIT, unitFactor);
    return PressOk();
  };
  ASSERT_EQ(importIn("metres", 1.0), 0);
  zv::project::PMeasInfo* pair = nullptr;
  // A pair record for channels 0 and 1 of "metres" carries the time windows and Gabor range.
  ASSERT_EQ(zv::analysis::GetOrCreatePairRecord(zv::project::ProjID, "metres", 0, 1, pair), 0);
  pair->IrfParam.SmT1 = 0.0008;
  pair->IrfParam.BBT4 = 0.02;
  pair->GaborConfig.FINALTIME = 0.25;
  zv::lists::ListInsertItem(zv::project::DataBase->MaskingInfoList,
                            std::make_unique<zv::project::MaskingInfo>(
                                zv::project::MaskingInfo{pair->Key, 0, 1, 20.0, 40.0, 1, 1, 2}),
                            zv::lists::kEndOfList);
  zv::model::FModelRecord& f = *zv::model::FModelParam;
  f.layerH[0] = 2.0;
  f.layerVs[1] = 150.0;
  f.layerRho[0] = 1800.0;
  f.velocityG[0] = 139.88;
  f.wavelengthG[0] = 0.723;
  f.frequencyG[0] = 193.5;
  f.receiverLoc[1] = 4.0;
  f.velocityA[3] = 210.0;
  f.wavelengthA[3] = 7.0;
  f.xArray[1] = 30.0;
  zv::model::TheoDispInfo->velocityG[0] = 141.0;
  zv::model::InvAnalRecord& inv = *zv::model::INV;
  inv.rowVs[1][0] = 160.0;
  inv.rowDepth[1][1] = 2.0;
  inv.rowVel[1][2] = 220.0;
  inv.rowRMS[1] = 1.25;
  inv.rowResolution[1][0] = 0.9;
  inv.UF_H = 2.0;  // absolute: 2 m; the factor of Vs (0.05) is relative
  // The snapshot in metres is the reference both later snapshots are compared to.
  const StoredValues metres = StoredValues::Now(*pair);

  ASSERT_EQ(importIn("feet", 0.3048), 0);
  const StoredValues feet = StoredValues::Now(*pair);
  // Every length and velocity once in feet; frequencies, densities, resolutions, relative
  // factors and times as they were.
  struct Field {
    // Each field is picked by a pointer to member; `length` marks values converted with lengths
    // and velocities.
    const char* name;
    double StoredValues::*value;
    bool length;
  };
  const Field fields[] = {
      {"thickness", &StoredValues::layerH, true},
      {"Vs of the layer table", &StoredValues::layerVs, true},
      {"global curve velocity", &StoredValues::velocityG, true},
      {"global curve wavelength", &StoredValues::wavelengthG, true},
      {"receiver", &StoredValues::receiver, true},
      {"array curve velocity", &StoredValues::velocityA, true},
      {"array curve wavelength", &StoredValues::wavelengthA, true},
      {"theoretical velocity", &StoredValues::theoVelocityG, true},
      {"history Vs", &StoredValues::rowVs, true},
      {"history depth", &StoredValues::rowDepth, true},
      {"history curve velocity", &StoredValues::rowVel, true},
      {"history RMS error", &StoredValues::rowRms, true},
      {"lower bound of Vs", &StoredValues::lbVs, true},
      {"upper bound of H", &StoredValues::ubH, true},
      {"density", &StoredValues::layerRho, false},
      {"global curve frequency", &StoredValues::frequencyG, false},
      {"array curve frequency", &StoredValues::xArray, false},
      {"resolution", &StoredValues::rowResolution, false},
      {"relative uncertainty factor", &StoredValues::ufVs, false},
      {"absolute uncertainty factor", &StoredValues::ufH, true},
      {"smoothed window T1", &StoredValues::smT1, false},
      {"backbone window T4", &StoredValues::bbT4, false},
      {"Gabor time range", &StoredValues::gaborFinalTime, false},
      {"mask frequency", &StoredValues::maskFreq, false},
  };
  for (const Field& f : fields) {
    // Length fields are divided by 0.3048, e.g. a layer Vs of 150 becomes 492.1259…; the others
    // must stay equal. The tolerance is relative to the expected value.
    const double expected = f.length ? metres.*f.value / 0.3048 : metres.*f.value;
    EXPECT_NEAR(feet.*f.value, expected, 1e-12 * expected) << f.name;
  }
  // The forward-model and inversion panels show the record's numbers under the new unit.
  double cell = 0.0;
  // The soil-profile table cell read here must show the converted layer Vs.
  zv::ui::GetTableCellVal(zv::project::PanelHandle(zv::project::kSlotFMODELING), FMODELING_SOILPROFILE,
                          {3, 2}, cell);
  EXPECT_EQ(cell, feet.layerVs);
  double lower = 0.0;
  zv::ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotINVERSION), INVERSION_LB_VS, lower);
  EXPECT_EQ(lower, feet.lbVs);

  // Back to metres with the next import: nothing is left in feet.
  ASSERT_EQ(importIn("metres again", 1.0), 0);
  const StoredValues back = StoredValues::Now(*pair);
  for (const Field& f : fields)
    EXPECT_NEAR(back.*f.value, metres.*f.value, 1e-12 * metres.*f.value) << f.name;
}

// A 100-sample time history starting at −0.01 s is imported, then the encoded project is written,
// opened and encoded again twice.
TEST_F(ImportDialog, AnImportedMeasurementSavesOpensAndSavesToIdenticalFiles) {
  const std::string a = Write("a.tim", TimeFile(100, -0.01, 0.001, 1));
  Open(0, 1, 0, "T1");
  Name(0, a);
  EvenLocations(1);
  ASSERT_EQ(PressOk(), 0);
  const zv::project::RawData imported = *Records("T1").raw;
  // Every open and save gives back the bytes saved.
  const ByteBuffer saved = EncodeCurrentProject();
  for (int round = 0; round < 2; ++round) {
    const std::string path = (folder / ("p" + std::to_string(round) + ".da")).string();
    // Each round writes the same saved bytes to a new file, so a difference would show on the
    // first or second opening.
    zv::test::WriteFileBytes(path, std::string(saved.begin(), saved.end()));
    ASSERT_EQ(OpenFileProc(path), 0);
    EXPECT_TRUE(EncodeCurrentProject() == saved) << round;
  }
  // After opening, the measurement's time data and the imaginary part of its cross power equal the
  // imported copy.
  EXPECT_EQ(Records("T1").raw->TimeData, imported.TimeData);
  EXPECT_EQ(Records("T1").raw->CrossPowerIm, imported.CrossPowerIm);
}

}  // namespace
}  // namespace zv::fileio
