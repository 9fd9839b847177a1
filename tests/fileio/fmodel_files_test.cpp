// The forward-model files in the started program: the SAVE and SAVE_2 buttons of FMODELING with
// their dialogs and messages, the .red reader against the representative-curve writer, and an
// opened project showing its forward model.

#include "fileio/fmodel_files.h"

#include <filesystem>

#include "analysis/panels/rep_curve_data.h"
#include "analysis/rep/curve_files.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/dispcurv.h"
#include "project/resource/fmodeling.h"
#include "fileio/project_commands.h"
#include "modeling/engine/run_settings.h"
#include "modeling/fmodel/fmodel_checks.h"
#include "modeling/panels/fmodel_panel.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "tests/modeling/panels/fmodel_fixture.h"
#include "tests/util/test_util.h"

namespace zv::fileio {
namespace {

namespace ui = zv::ui;
using namespace zv::res;
using zv::model::FModelRecord;

// Works on the forward-model panel from FModelPanel. SetUp gives it three layers and saved pair
// ranges. Save and ReadBack each queue the file dialog's answer before committing their button,
// because the popup stub expects its prompts in order.
class FModelFiles : public zv::test::FModelPanel {
 protected:
  void SetUp() override {
    FModelPanel::SetUp();
    // No project path from an earlier test stays in effect, and the file dialogs start in this
    // test's temporary directory.
    zv::project::CurrentProjectPath.clear();
    zv::project::StartDir = dir.path().string();
    SetLayers(zv::test::ThreeLayers());
    Record().DispCurvInfo = 0;  // no experimental curve: the generated sampling is saved
    // Seven pairs, each with xMin 5 and an xMax of 50 to 56.
    for (std::size_t c = 0; c < 7; ++c) {
      Record().pairXMin[c] = 5.0;
      Record().pairXMax[c] = 50.0 + c;
    }
    // Runs after the record is edited, so the panel is set from these values.
    zv::model::SetFModelParam_R();
    zv::model::SetFModelParam_D();
  }
  // The default answer is a new file. Commit's return value is passed on.
  int Save(const std::filesystem::path& path, int result = ui::kNewFileSelected) {
    popups.ExpectFileSelect(result, path.string(), "Save the Forward Modeling Parameters.");
    return Commit(FMODELING_SAVE);
  }
  // The default answer is an existing file, with the read dialog's title.
  int ReadBack(const std::filesystem::path& path, int result = ui::kExistingFileSelected) {
    popups.ExpectFileSelect(result, path.string(), "Read the Forward Modeling Parameters.");
    return Commit(FMODELING_SAVE_2);
  }
  zv::test::TempDir dir;
};

// Checks that a file survives a round trip byte for byte, and that reading it replaces whatever
// the panel held.
TEST_F(FModelFiles, SaveReadSaveGivesTheSameFileAndThePanelShowsWhatWasRead) {
  ASSERT_EQ(Save(dir / "a.fmd"), 0);
  const std::string first = zv::test::ReadFileBytes(dir / "a.fmd");
  // A prefix check: rfind from position 0 can only match at the start.
  ASSERT_EQ(first.rfind("*analysis         : 3\n*nLayers          : 3\n", 0), 0u) << first;
  SetLayers({{9.0, 0.0, 100.0, 1.0, 0.3, 0.0}});
  ASSERT_EQ(ReadBack(dir / "a.fmd"), 0);
  EXPECT_EQ(Rows(FMODELING_SOILPROFILE), 3);
  // LayerRow counts from 1, so row 2 is the second entry of ThreeLayers.
  EXPECT_EQ(LayerRow(2), zv::test::ThreeLayers()[1]);
  ASSERT_EQ(Save(dir / "b.fmd"), 0);
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "b.fmd"), first);
}

TEST_F(FModelFiles, CancelledOrRefusedSavesWriteNothing) {
  // Cancelling the dialog returns 0 and writes nothing.
  EXPECT_EQ(Save(dir / "c.fmd", ui::kNoFileSelected), 0);
  SetLayers({{0.0, 400.0, 200.0, 1.8, 0.0, 0.0}});
  popups.ExpectFileSelect(ui::kNewFileSelected, (dir / "c.fmd").string())
      .ExpectMessage(zv::model::kInvalidThicknessText);
  // A zero thickness makes the save return -1 with the panel's own message.
  EXPECT_EQ(Commit(FMODELING_SAVE), -1);
  EXPECT_FALSE(std::filesystem::exists(dir / "c.fmd"));
}

// A row the panel takes but the file's fixed decimals would turn into one the reader refuses is
// refused at Save, named, and nothing is written.
TEST_F(FModelFiles, ASaveRefusesARowThatWouldNotReadBackAsWritten) {
  const struct {
    zv::test::Layer layer;
    std::string reason;
  } cases[] = {
      {{2.0, 141.4214, 100.0, 1.8, 0.0, 0.02},
       "as written, line 6: layer 1: Invalid value of Vp, Vs or Poisson's Ratio !"},
      {{0.00004, 400.0, 200.0, 1.8, 0.0, 0.02}, "as written, line 6: layer 1: Invalid value of thickness !"},
      {{2.0, 0.0, 200.0, 1.8, 0.49999996, 0.02},
       "as written, line 6: layer 1: Invalid value of Vp, Vs or Poisson's Ratio !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    SetLayers({c.layer});
    // The panel accepts each row as typed. The refusal comes only from the written decimals. For
    // example, the thickness has four decimals, so 0.00004 would be written as 0.0000.
    ASSERT_EQ(zv::model::GetFModelParam_AS(), 0) << "the panel takes the row as typed";
    popups.ExpectFileSelect(ui::kNewFileSelected, (dir / "edge.fmd").string())
        .ExpectMessage("Error in writing the forward modeling param. into file " +
                       (dir / "edge.fmd").string() + ".\n" + c.reason);
    // This refusal still returns 0, unlike the -1 for a row the panel itself rejects.
    EXPECT_EQ(Commit(FMODELING_SAVE), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "edge.fmd"));
  }
}

TEST_F(FModelFiles, AFailedWriteKeepsWhatWasThereAndLeavesNoTemporaryFile) {
  const auto taken = dir / "taken.fmd";
  // A directory standing at the target name makes the write fail.
  std::filesystem::create_directory(taken);
  zv::test::WriteFileBytes(taken / "inside", "kept");
  popups.ExpectFileSelect(ui::kExistingFileSelected, taken.string())
      .ExpectMessage("Error in writing the forward modeling param. into file " + taken.string() + ".");
  EXPECT_EQ(Commit(FMODELING_SAVE), 0);
  EXPECT_EQ(zv::test::ReadFileBytes(taken / "inside"), "kept");
  // Only the directory is left, so no temporary file remains next to it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(FModelFiles, ANewNameOrABadFileInTheReadDialogLeavesTheRecord) {
  const FModelRecord before = Record();
  popups.ExpectFileSelect(ui::kNewFileSelected, (dir / "none.fmd").string())
      .ExpectMessage("File does not exist.");
  EXPECT_EQ(Commit(FMODELING_SAVE_2), 0);
  popups.ExpectFileSelect(ui::kNoFileSelected, "");
  EXPECT_EQ(Commit(FMODELING_SAVE_2), 0);
  // Keys are matched by case, so "*Analysis" is refused.
  zv::test::WriteFileBytes(dir / "bad.fmd", "*Analysis         : 3\n");
  popups.ExpectFileSelect(ui::kExistingFileSelected, (dir / "bad.fmd").string())
      .ExpectMessage("Error in reading the forward modeling param. into file " + (dir / "bad.fmd").string() +
                     ".");
  EXPECT_EQ(Commit(FMODELING_SAVE_2), 0);
  // None of the three failed reads changes the record.
  EXPECT_EQ(Record().nLayers, before.nLayers);
  EXPECT_EQ(Record().receiverLoc, before.receiverLoc);
  EXPECT_EQ(Record().analysis, before.analysis);
}

TEST_F(FModelFiles, TheReadButtonReadsWhatTheProgramWritesAndRefusesWhatThePanelOrARunWouldRefuse) {
  ASSERT_EQ(Save(dir / "a.fmd"), 0);
  const std::string written = zv::test::ReadFileBytes(dir / "a.fmd");
  // As some editors save it: a UTF-8 byte-order mark first.
  SetLayers({{9.0, 0.0, 100.0, 1.0, 0.3, 0.0}});
  // The three bytes are the UTF-8 byte-order mark, placed before the written text.
  zv::test::WriteFileBytes(dir / "bom.fmd", "\xEF\xBB\xBF" + written);
  ASSERT_EQ(ReadBack(dir / "bom.fmd"), 0);
  EXPECT_EQ(Rows(FMODELING_SOILPROFILE), 3);
  EXPECT_EQ(LayerRow(2), zv::test::ThreeLayers()[1]);

  // Replaces only the first match. A pattern that is absent fails the test and leaves the text as
  // written.
  auto replaced = [&written](const std::string& from, const std::string& to) {
    std::string text = written;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  // The first value of the first global point (its field and the blank before it), whatever it is.
  std::string nanPoint = written;
  // 20 is the length of the header line, so the 13 characters replaced are the first ones of the
  // line after it.
  nanPoint.replace(nanPoint.find(" - dispersion data:\n") + 20, 13, "          nan");
  // The first four fields of the first layer line: thickness with four decimals, Vp and Vs with
  // two, and density with four.
  const std::string firstLayer = "      2.0000\t      400.00\t      200.00\t      1.8000\t";
  struct Case {
    std::string text;
    std::string reason;
  } cases[] = {
      {written + "*analysis         : 2\n", "line 136: the file goes on after its last section"},
      {replaced("      2.0000\t", "         nan\t"), "line 6: \"nan\" is not a finite number"},
      {replaced("      2.0000\t", "         inf\t"), "line 6: \"inf\" is not a finite number"},
      {replaced("      2.0000\t", "     -2.0000\t"), "line 6: layer 1: Invalid value of thickness !"},
      {replaced(firstLayer, "      2.0000\t      400.00\t         nan\t      1.8000\t"),
       "line 6: \"nan\" is not a finite number"},
      {replaced(firstLayer, "      2.0000\t      400.00\t        0.00\t      1.8000\t"),
       "line 6: layer 1: Invalid value of Vp, Vs or Poisson's Ratio !"},
      {replaced(firstLayer, "      2.0000\t      400.00\t      200.00\t      0.0000\t"),
       "line 6: layer 1: Invalid value of mass density !"},
      {replaced("*analysis         : 3", "*analysis         : 99"),
       "line 1: analysis is 99, not 2 or 3 or 4"},
      {replaced("*nLayers          : 3", "*nLayers          : 0"),
       "line 2: The number of layers must lie in 1..10000."},
      {replaced("*nSubLayers       : 16", "*nSubLayers       : -5"),
       "line 3: No. of Sublayers must be 0 (for 16) or lie in 1..2047."},
      {replaced("*nSubLayers       : 16", "*nSubLayers       : 2147483647"),
       "line 3: No. of Sublayers must be 0 (for 16) or lie in 1..2047."},
      {replaced("*fDispBulb        : 1.750000", "*fDispBulb        : nan"),
       "line 4: \"nan\" is not a finite number"},
      {replaced("*fDispBulb        : 1.750000", "*fDispBulb        : -1"), "line 4: F. of Displ. Bulb must"},
      {replaced("*incRatio         : 1.070000", "*incRatio         : NaN"),
       "line 10: \"NaN\" is not a finite number"},
      {replaced("*dispCurvType     : 2", "*dispCurvType     : 3"), "line 11: dispCurvType is 3, not 1 or 2"},
      {replaced(" - xDomainType    : 1", " - xDomainType    : 0"), "line 17: xDomainType is 0, not 1 or 2"},
      {nanPoint, "line 21: \"nan\" is not a finite number"},
  };
  // What was read stays in the record and on the panel, whatever a refused file held.
  SetLayers({{9.0, 0.0, 100.0, 1.0, 0.3, 0.0}});
  // The one-layer panel is taken into the record first. After every refused read, both the record
  // and the panel still show that one layer.
  ASSERT_EQ(zv::model::GetFModelParam_AS(), 0);
  const FModelRecord before = Record();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    zv::test::WriteFileBytes(dir / "bad.fmd", c.text);
    popups.ExpectFileSelect(ui::kExistingFileSelected, (dir / "bad.fmd").string())
        .ExpectMessage("Error in reading the forward modeling param. into file " +
                       (dir / "bad.fmd").string() + ".\n" + c.reason);
    EXPECT_EQ(Commit(FMODELING_SAVE_2), 0);
    EXPECT_EQ(Record().nLayers, 1);
    EXPECT_EQ(Record().analysis, before.analysis);
    EXPECT_EQ(Record().nSubLayers, before.nSubLayers);
    EXPECT_EQ(Record().fDispBulb, before.fDispBulb);
    EXPECT_EQ(Record().incRatio, before.incRatio);
    EXPECT_EQ(Rows(FMODELING_SOILPROFILE), 1);
  }
}

TEST_F(FModelFiles, TheMenuFormsWriteTheRecordAsItStandsAndReadLikeTheButton) {
  // The button writes the panel's table, the menu form the record, which still holds its own.
  ASSERT_EQ(Save(dir / "panel.fmd"), 0);
  const FModelRecord saved = Record();
  SetLayers({{9.0, 0.0, 100.0, 1.0, 0.3, 0.0}});
  popups.ExpectFileSelect(ui::kNewFileSelected, (dir / "menu.fmd").string(),
                          "Save the Forward Modeling Parameters.");
  // The menu form writes the record, which still holds three layers while the panel shows one, so
  // its bytes equal panel.fmd.
  SaveFModelParamMenuCallback(0, 0, nullptr, 0);
  EXPECT_EQ(zv::test::ReadFileBytes(dir / "menu.fmd"), zv::test::ReadFileBytes(dir / "panel.fmd"));
  EXPECT_EQ(Rows(FMODELING_SOILPROFILE), 1) << "the panel is not read";
  popups.ExpectFileSelect(ui::kNoFileSelected, "");
  SaveFModelParamMenuCallback(0, 0, nullptr, 0);
  // The cancelled menu save added nothing: only panel.fmd and menu.fmd exist.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

  // Only the record is cut to one layer, so the read must restore nLayers and redraw the panel
  // from it.
  Record().nLayers = 1;
  popups.ExpectFileSelect(ui::kExistingFileSelected, (dir / "menu.fmd").string(),
                          "Read the Forward Modeling Parameters.");
  ReadFModelParamMenuCallback(0, 0, nullptr, 0);
  EXPECT_EQ(Record().nLayers, saved.nLayers);
  EXPECT_EQ(Rows(FMODELING_SOILPROFILE), 3) << "the record is shown";
  EXPECT_EQ(LayerRow(2), zv::test::ThreeLayers()[1]);
  popups.ExpectFileSelect(ui::kNewFileSelected, (dir / "none.fmd").string())
      .ExpectMessage("File does not exist.");
  ReadFModelParamMenuCallback(0, 0, nullptr, 0);
  EXPECT_EQ(Record().nLayers, saved.nLayers);
}

TEST_F(FModelFiles, TheRepresentativeCurveFileReadsBackIntoTheCurvesItWasWrittenFrom) {
  const int key = AddMeasurement("mA", {2.0, 4.0, 8.0, 16.0});
  AddPair(key, 0, 1, 5.0, 50.0);
  AddPair(key, 1, 2, 10.0, 100.0);
  AddPair(key, 2, 3, 21.0, 200.0);
  const int cdisp = zv::project::PanelHandle(zv::project::kSlotCDISPPNL);
  // Builds the representative curves, updates the curve panel, and saves the .red file inside
  // proj.old.
  ui::CallCtrlCallback(zv::project::PanelHandle(zv::project::kSlotDISPCURV), DISPCURV_REPDISPCURV,
                       ui::kEventCommit);
  ui::CallCtrlCallback(cdisp, CDISPPNL_CDISP_CALCUPD, ui::kEventCommit);
  const auto red = dir / "proj.old" / "site.red";
  std::filesystem::create_directory(dir / "proj.old");
  popups.ExpectFileSelect(ui::kNewFileSelected, red.string());
  ASSERT_EQ(ui::CallCtrlCallback(cdisp, CDISPPNL_SAVERED, ui::kEventCommit), 0);

  // Cleared first, so the 1 seen afterwards comes from the read.
  zv::model::RunSettings.ObsDataGiven = 0;
  // Given the .da path, the reader opens the .red file beside it with the same stem. That is why
  // other.da below names other.red in its error.
  ASSERT_EQ(RetrieveDispCurvInfoFromFile((dir / "proj.old" / "site.da").string()), 0);
  EXPECT_EQ(zv::model::RunSettings.ObsDataGiven, 1);
  const auto& g = *zv::lists::ListGetItem(Db().GDispList.get(), 1);
  ASSERT_EQ(Record().nDispPointsG, g.NumPoints);
  // The record is 0-based and the curve 1-based. The 5e-8 tolerance leaves room for the written
  // decimals.
  for (int i = 1; i <= g.NumPoints; ++i) EXPECT_NEAR(Record().velocityG[std::size_t(i - 1)], g.Vel[i], 5e-8);
  ASSERT_EQ(Record().nDispCurves, 3);
  for (int c = 1; c <= 3; ++c) {
    const auto& a = *zv::lists::ListGetItem(Db().ADispList.get(), c);
    ASSERT_EQ(Record().nDispPoints, a.NumPoints);
    // The file lists the points from the highest frequency down.
    for (int i = 1; i <= a.NumPoints; ++i) {
      // With 4 points, curve point 1 lands in row 3. velocityA has 3 curves per row, so pair c
      // sits at row * 3 + c - 1.
      const std::size_t row = std::size_t(a.NumPoints - i);
      EXPECT_NEAR(Record().xArray[row], a.Freq[i], 5e-8);
      EXPECT_NEAR(Record().velocityA[row * 3 + std::size_t(c - 1)], a.Vel[i], 5e-8);
    }
  }
  EXPECT_EQ(Record().receiverLoc[3], 16.0);
  EXPECT_EQ(Record().DispCurvInfo, 1);

  const FModelRecord before = Record();
  popups.ExpectMessage("Error in reading the array rep. disp. curve into file " +
                       (dir / "other.red").string());
  // The missing file is refused with -1 and leaves the curves in the record as they were.
  EXPECT_EQ(RetrieveDispCurvInfoFromFile((dir / "other.da").string()), -1);
  EXPECT_EQ(Record().velocityA, before.velocityA);
}

TEST_F(FModelFiles, ARefusedFileNamesItsLineUnderTheMessage) {
  const FModelRecord before = Record();
  const std::string red = zv::test::ReadFileBytes(zv::test::DataPath("rep/two_pair.red"));
  for (const std::string number : {"1e300", "-1e300"}) {
    std::string text = red;
    text.replace(text.find("2\t1  2\t"), 7, "2\t1  " + number + "\t");
    zv::test::WriteFileBytes(dir / "site.red", text);
    popups.ExpectMessage("Error in reading the array rep. disp. curve into file " +
                         (dir / "site.red").string() + ".\nline 11: the receiver number \"" + number +
                         "\" of pair 1 is out of range");
    EXPECT_EQ(RetrieveDispCurvInfoFromFile((dir / "site.da").string()), -1);
  }
  // A whole number is required here, so a value of 1e300 is refused before any range check.
  zv::test::WriteFileBytes(dir / "bad.fmd", "*analysis         : 1e300\n");
  popups.ExpectFileSelect(ui::kExistingFileSelected, (dir / "bad.fmd").string())
      .ExpectMessage("Error in reading the forward modeling param. into file " + (dir / "bad.fmd").string() +
                     ".\nline 1: analysis is not followed by a whole number");
  EXPECT_EQ(Commit(FMODELING_SAVE_2), 0);
  EXPECT_EQ(Record().velocityA, before.velocityA);
  EXPECT_EQ(Record().analysis, before.analysis);
}

TEST_F(FModelFiles, AnOpenedProjectShowsItsForwardModelOnThePanel) {
  // Saves a project whose record differs from the fixture, changes the record and panel, then
  // opens the project. The panel must show what was saved.
  const auto project = dir / "p.da";
  Record().analysis = 2;
  Record().nLayers = 2;
  Record().layerVs[1] = 456.0;
  Record().dispCurvType = 1;
  Record().xDomainType = 2;
  popups.ExpectFileSelect(ui::kNewFileSelected, project.string());
  ASSERT_EQ(SaveRawData(), 0);

  Record().nLayers = 7;
  Record().dispCurvType = 2;
  Record().analysis = 3;
  zv::model::SetFModelParam();
  const int opened = OpenFileProc(project.string());
  ASSERT_EQ(opened, 0);
  EXPECT_EQ(Rows(FMODELING_SOILPROFILE), 2);
  // Column 3 of row 2 is layer 2's Vs, the 456 that was saved.
  EXPECT_EQ(CellOf(FMODELING_SOILPROFILE, 3, 2), 456.0);
  EXPECT_EQ(Int(FMODELING_ANALYSISTYPE), 2);
  EXPECT_EQ(Int(FMODELING_GLOBAL_ARRAY), 1);
  EXPECT_TRUE(Visible(FMODELING_XMIN));
  // The saved xDomainType 2 shows up as the frequency label of the X minimum.
  EXPECT_EQ(Text(FMODELING_XMIN_TXT), "Min. Freq. : ");
}

}  // namespace
}  // namespace zv::fileio
