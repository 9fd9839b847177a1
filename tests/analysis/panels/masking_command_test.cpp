// The batch command "masking" on a pure delay: the pair's points, saved with the project.

#include "app/batch.h"
#include "analysis/panels/masking_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/panels/pair_analysis.h"
#include "project/resource/meassetup.h"
#include "fileio/project_commands.h"
#include "tests/analysis/panels/pair_fixture.h"
#include "tests/util/test_util.h"

namespace zv::analysis {
namespace {

class MaskingCommand : public PairAnalysisProgram {
 protected:
  void SetUp() override {
    PairAnalysisProgram::SetUp();
    key = AddMeasurement({"pure", 2, 256, 1.0 / 1024.0, {8.0, 13.0}, 0.0});
    SetPureDelay(key, 0, 1, 20);
    ShowPairInWindowA("pure", 0, 1);
    zv::project::CurrentProjectPath = (temp / "pure.da").string();
  }

  zv::project::CommandResult Run(std::vector<std::string> args) {
    return zv::app::RunBatchCommand({zv::project::kBatchMasking, std::move(args), 1});
  }

  zv::test::TempDir temp;
  int key = 0;
};

TEST_F(MaskingCommand, VelocitiesOrTimesSetTheWindowAndThePointsAreSaved) {
  // Smoothed velocities (first value above 10) through OK.
  zv::project::CommandResult r = Run({"pure", "0", "1000", "950", "110", "100"});
  ASSERT_EQ(r.status, zv::project::CommandStatus::Succeeded) << r.text;
  EXPECT_EQ(r.text, "255 dispersion points");
  const project::PMeasInfo* record = FindPairRecord(key, 0, 1);
  ASSERT_NE(record, nullptr);
  EXPECT_DOUBLE_EQ(record->IrfParam.SmT1, 5.0 / 1000.0);
  const double tau = 20.0 / 1024.0;
  for (int p = 0; p < record->NumDispPoints; ++p)
    ASSERT_NEAR(record->DispVel[static_cast<std::size_t>(p)], 5.0 / tau, 1e-9 * 5.0 / tau) << p;
  const std::vector<double> saved(record->DispVel.begin(), record->DispVel.begin() + 255);

  // The saved project holds the same points.
  ASSERT_EQ(zv::fileio::OpenFileProc((temp / "pure.da").string()), 0);
  const int reopened = zv::project::GetKeyFromID("ProjID", "pure");
  const project::PMeasInfo* again = FindPairRecord(reopened, 0, 1);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->NumDispPoints, 255);
  EXPECT_EQ(std::vector<double>(again->DispVel.begin(), again->DispVel.begin() + 255), saved);

  // Smoothed times (first value at most 10) through APPLY; a first value of 0 stands for 1e-6 s.
  r = Run({"pure", "0", "0", "0.01", "0.1", "0.2"});
  ASSERT_EQ(r.status, zv::project::CommandStatus::Succeeded) << r.text;
  EXPECT_DOUBLE_EQ(FindPairRecord(reopened, 0, 1)->IrfParam.SmT1, 0.000001);
  EXPECT_DOUBLE_EQ(FindPairRecord(reopened, 0, 1)->IrfParam.SmT4, 0.2);
}

TEST_F(MaskingCommand, ALineWithoutPointsSaysWhy) {
  // The delay gives wavelengths from 128 m (2 Hz) down to 0.5 m (510 Hz); receiver A lies 8 m
  // from the source. A failed line puts the project back as it was, records and all, so the
  // measurement's set-up is looked up anew each time.
  const auto hw = [this] {
    zv::project::HWSetup* found = nullptr;
    zv::project::FindFirstByKey(zv::project::DataBase->HWSetupList.get(), key, found);
    return found;
  };
  const int meassetup = zv::project::PanelHandle(zv::project::kSlotMEASSETUP);
  struct Case {
    const char* name;
    std::function<void()> set, reset;
    std::string reason;
  };
  const Case cases[] = {
      {"a mask over the whole band",
       [this] {
         zv::lists::ListInsertItem(
             zv::project::DataBase->MaskingInfoList,
             std::make_unique<project::MaskingInfo>(project::MaskingInfo{key, 0, 1, 1.0, 600.0, 0, 0, 0}),
             zv::lists::kEndOfList);
       },
       [] { zv::lists::ListClear(zv::project::DataBase->MaskingInfoList); },
       "every line from 2 to 510 Hz lies inside a mask"},
      {"a wavelength filter that drops every wavelength",
       [&] { zv::ui::SetCtrlVal(meassetup, zv::res::MEASSETUP_HYX_WLENFILTER, 100.0); },
       [&] { zv::ui::SetCtrlVal(meassetup, zv::res::MEASSETUP_HYX_WLENFILTER, 0.0); },
       "no line from 2 to 510 Hz passes the wavelength filter 100 (a wavelength times "
       "100 must not exceed the source distance 8)"},
      {"a mask over lines 1..100 and the strict filter",
       [&, this] {
         zv::lists::ListInsertItem(
             zv::project::DataBase->MaskingInfoList,
             std::make_unique<project::MaskingInfo>(project::MaskingInfo{key, 0, 1, 1.0, 200.0, 0, 0, 0}),
             zv::lists::kEndOfList);
         zv::ui::SetCtrlVal(meassetup, zv::res::MEASSETUP_HYX_WLENFILTER, 100.0);
       },
       [&] {
         zv::lists::ListClear(zv::project::DataBase->MaskingInfoList);
         zv::ui::SetCtrlVal(meassetup, zv::res::MEASSETUP_HYX_WLENFILTER, 0.0);
       },
       // The mask's 0 jumps leave the phase just above it below 0.
       "of the 255 lines from 2 to 510 Hz, 100 lie inside masks, 2 have no positive "
       "unwrapped phase and 153 do not pass the wavelength filter 100 (a wavelength times 100 must not "
       "exceed "
       "the source distance 8)"},
      {"imported spectra whose band ends below the first line",
       [&] {
         hw()->freqSpan = -510.0;
         hw()->freqEnd = 0.5;
       },
       [&] { hw()->freqEnd = 510.0; },
       "no frequency line lies inside the analysis band, which ends at 0.5 Hz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    // The button's one message names the pair and the reason; the line gives it as its own, and
    // it is said once, by the line.
    const std::string message = "No dispersion point for pure[1:2]: " + c.reason + ".";
    const zv::project::CommandResult r = Run({"pure", "0", "1000", "950", "110", "100"});
    EXPECT_EQ(r.status, zv::project::CommandStatus::Failed);
    EXPECT_EQ(r.text, message);
    c.reset();
  }
  EXPECT_EQ(Run({"pure", "0", "1000", "950", "110", "100"}).status, zv::project::CommandStatus::Succeeded);
}

TEST_F(MaskingCommand, BadArgumentsRefusalsAndAnEmptyListFailOrStop) {
  struct Case {
    std::vector<std::string> args;
    zv::project::CommandStatus status;
    const char* text;
  };
  const Case cases[] = {
      {{}, zv::project::CommandStatus::Failed, "missing measurement ID"},
      {{"pure", "0", "1000", "950", "x", "100"}, zv::project::CommandStatus::Failed, "value 3"},
      {{"nosuch", "0", "1000", "950", "110", "100"}, zv::project::CommandStatus::Failed, "not in the list"},
  };
  for (const Case& c : cases) {
    const zv::project::CommandResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.text.find(c.text), std::string::npos) << r.text;
  }
  // The IRF panel refuses velocities out of order: the command fails, with the panel's message as
  // its reason, and makes no point.
  zv::project::CommandResult r = Run({"pure", "0", "100", "950", "110", "100"});
  EXPECT_EQ(r.status, zv::project::CommandStatus::Failed);
  EXPECT_EQ(r.text, "Need to be SmV4 < SmV3 < SmV2 < SmV1 !!!");
  // Receiver A on the source: the dispersion button refuses.
  zv::project::MeasSetup* ms = nullptr;
  zv::project::FindFirstByKey(zv::project::DataBase->MeasList.get(), key, ms);
  ms->sourceLoc = 8.0;
  r = Run({"pure", "0", "1000", "950", "110", "100"});
  EXPECT_EQ(r.status, zv::project::CommandStatus::Failed);
  EXPECT_EQ(r.text, "Source and/or Receiver locations are not specified.");
  const project::PMeasInfo* pair = FindPairRecord(key, 0, 1);
  EXPECT_TRUE(pair == nullptr || pair->NumDispPoints == 0);

  zv::project::EmptyDataBase();
  zv::app::UpdateMeasSetup("ProjID", "", zv::app::kBothWindows);
  EXPECT_EQ(Run({"pure", "0", "1000", "950", "110", "100"}).status, zv::project::CommandStatus::StopRun);
}

}  // namespace
}  // namespace zv::analysis
