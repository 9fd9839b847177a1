// Raw data the project file cannot hold for a line count that is not a power of two: the save
// raises such a measurement to its full line count; a record whose extra values are all zero, as
// every record read from a file is, is written unchanged.

#include <gtest/gtest.h>

#include "project/database.h"
#include "app/startup.h"
#include "fileio/project_commands.h"
#include "fileio/project_file.h"
#include "fileio/setup_section.h"
#include "platform/daq/driver.h"
#include "platform/ui/runtime.h"
#include "tests/fileio/fixture_project.h"
#include "tests/util/popup_script.h"

namespace zv::fileio {
namespace {

using zv::lists::ListGetItem;

constexpr int kOddLines = 500;
constexpr int kFullLines = 512;

// Gives the second fixture measurement 500 lines and arrays of their full length, 2 x 2 x 512;
// `tail` fills the values beyond the first 2 x 500 x 2 too.
void MakeOddRecord(zv::project::DataBaseRecord& db, bool tail) {
  zv::project::HWSetup* hw = ListGetItem(db.HWSetupList, 2);
  zv::project::RawData* rd = ListGetItem(db.RawDataList, 2);
  hw->nLines = kOddLines;
  const std::size_t stored = 2 * kOddLines * 2;
  int array = 0;
  for (std::vector<double>* v : {&rd->TimeData, &rd->LinSpecRe, &rd->LinSpecIm, &rd->AutoPower,
                                 &rd->CrossPowerRe, &rd->CrossPowerIm}) {
    v->assign(2 * 2 * kFullLines, 0.0);
    for (std::size_t i = 0; i < v->size(); ++i)
      if (tail || i < stored) (*v)[i] = array * 10000.0 + static_cast<double>(i) + 0.25;
    ++array;
  }
}

TEST(RawDataMend, ARecordWithDataInItsTailSavesWithItsFullLineCount) {
  test::FixtureProject p = test::MakeFixtureProject();
  MakeOddRecord(*p.db, true);
  EXPECT_EQ(MendRawDataLineCounts(*p.db), 1);
  const ProjectDecode back = DecodeProject(EncodeProject(p.Source()));
  ASSERT_EQ(back.status, ReadStatus::Ok) << back.message;
  const zv::project::HWSetup* hw = ListGetItem(back.data.db->HWSetupList, 2);
  const zv::project::RawData* rd = ListGetItem(back.data.db->RawDataList, 2);
  const zv::project::RawData* original = ListGetItem(p.db->RawDataList, 2);
  EXPECT_EQ(hw->nLines, kFullLines);
  const zv::project::HWSetup* before = ListGetItem(p.db->HWSetupList, 2);
  EXPECT_EQ(hw->deltaF, before->deltaF) << "step, interval, span and band are unchanged";
  EXPECT_EQ(hw->freqSpan, before->freqSpan);
  EXPECT_EQ(hw->freqStart, before->freqStart);
  EXPECT_EQ(rd->TimeData, original->TimeData);
  EXPECT_EQ(rd->CrossPowerIm, original->CrossPowerIm);
}

TEST(RawDataMend, ARecordWithAZeroTailIsWrittenUnchanged) {
  test::FixtureProject p = test::MakeFixtureProject();
  MakeOddRecord(*p.db, false);
  const ByteBuffer unmended = EncodeProject(p.Source());
  EXPECT_EQ(MendRawDataLineCounts(*p.db), 0);
  EXPECT_EQ(ListGetItem(p.db->HWSetupList, 2)->nLines, kOddLines);
  EXPECT_EQ(EncodeProject(p.Source()), unmended);
  // It reads back as 500 lines and saves to the same bytes again.
  const ProjectDecode back = DecodeProject(unmended);
  ASSERT_EQ(back.status, ReadStatus::Ok);
  EXPECT_EQ(MendRawDataLineCounts(*back.data.db), 0);
  const ModelingRecords& m = back.data.model;
  EXPECT_EQ(EncodeProject({*back.data.db, *m.fmodel, *m.theo, *m.smp, *m.inv, m.lists}), unmended);
}

TEST(RawDataMend, TheProgramsSavePathRaisesTheRecordBeforeWriting) {
  zv::ui::ResetUserInterface();
  zv::test::PopupScript popups;
  zv::daq::UnloadDriver();
  ASSERT_EQ(zv::app::StartUp(), 0);
  test::FixtureProject p = test::MakeFixtureProject();
  MakeOddRecord(*p.db, true);
  zv::project::DataBase = std::move(p.db);
  const ProjectDecode back = DecodeProject(EncodeCurrentProject());
  ASSERT_EQ(back.status, ReadStatus::Ok) << back.message;
  EXPECT_EQ(ListGetItem(back.data.db->HWSetupList, 2)->nLines, kFullLines);
  EXPECT_EQ(ListGetItem(back.data.db->RawDataList, 2)->AutoPower,
            ListGetItem(zv::project::DataBase->RawDataList, 2)->AutoPower);
  zv::app::ClearAllMemories();
  zv::ui::ResetUserInterface();
}

}  // namespace
}  // namespace zv::fileio
