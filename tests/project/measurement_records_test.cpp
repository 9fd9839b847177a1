/*
 * Tests how each key's HWSetup, MeasSetup and RawData records are initialised, sized, reused,
 * copied and released, along with the shared work arrays and the line-count and range tables. The
 * Setup* functions return a SetupOutcome. Its record points at the key's record, and its created
 * is null when an existing record was reused, so the caller appends only new ones (AppendIfNew
 * here). InitHWSetup reads the device globals DeviceCategory, DeviceMaxRate and DeviceRanges, so
 * each case sets them first. SetupAuxiallyArrays grows the work arrays and sets WorkArrayLength
 * and DefaultFreqLines.
 */
#include "app/measurement_defaults.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/device.h"
#include "platform/analysis/full_time_lines.h"
#include "app/hw_setup_panel.h"
#include "project/shell_globals.h"
#include "project/work_arrays.h"
#include "tests/app/shell_fixture.h"

namespace zv::project {
namespace {

using zv::lists::ListGetItem;
using zv::lists::ListNumItems;

class MeasurementRecords : public app::ShellDatabase {
 protected:
  HWSetup& NewHWSetup(int key, int nChannels) {
    SetupOutcome<HWSetup> hw = SetupHWSetupArrays(key, nChannels);
    // The pointer is read before AppendIfNew takes the outcome, so the returned reference points
    // at the record the list now holds.
    HWSetup* record = hw.record;
    AppendIfNew(DataBase->HWSetupList, hw);
    return *record;
  }
};

// The device category decides span, coupling, ground/float and input range; the no-device case
// uses 255 ranges of 10. All cases share 512 lines, deltaT = 0.5 / span, timeLength = 1023 ×
// deltaT and deltaF = span / 512. For span 51200 that gives deltaF = 100 and deltaT ≈ 9.77e-6.
TEST_F(MeasurementRecords, HardwareDefaultsFollowTheDeviceCategory) {
  struct Case {
    const char* name;
    int category;
    double maxRate;
    std::vector<double> ranges;  // (low, high) pairs
    int nChannels;
    double span;
    int coupling;
    int groundFloat;
    double range;
  };
  const std::vector<double> noDevice(255, 10.0);
  const Case cases[] = {
      {"no device", 0, 102400.0, noDevice, 4, 52100.0, 0, 1, 10.0},
      {"dynamic signal", 14649, 102400.0, {-1, 1, -10, 10}, 4, 51200.0, 0, 1, 10.0},
      {"E series", 14642, 200000.0, {-0.1, 0.1, -5, 5}, 8, 12500.0, 1, 0, 5.0},
      {"M series", 14643, 200000.0, {-10, 10}, 2, 50000.0, 1, 0, 10.0},
      {"USB DAQ", 14646, 48000.0, {-10, 10}, 2, 52100.0, 0, 1, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::DeviceCategory = c.category;
    app::DeviceMaxRate = c.maxRate;
    app::DeviceRanges.fill(0.0);
    std::copy(c.ranges.begin(), c.ranges.end(), app::DeviceRanges.begin());
    HWSetup hw;
    hw.nChannels = c.nChannels;
    // Sentinel 7 in every channel shows that InitHWSetup overwrites each one.
    hw.coupling.assign(c.nChannels, 7);
    hw.groundFloat.assign(c.nChannels, 7);
    hw.inputRange.assign(c.nChannels, 0.0);
    hw.overSampling = 3;
    app::InitHWSetup(hw);
    EXPECT_DOUBLE_EQ(hw.freqSpan, c.span);
    EXPECT_EQ(hw.nLines, 512);
    EXPECT_DOUBLE_EQ(hw.deltaT, 0.5 / c.span);
    EXPECT_DOUBLE_EQ(hw.timeLength, 1023 * 0.5 / c.span);
    EXPECT_DOUBLE_EQ(hw.deltaF, c.span / 512);
    EXPECT_EQ(hw.coupling, std::vector<int>(c.nChannels, c.coupling));
    EXPECT_EQ(hw.groundFloat, std::vector<int>(c.nChannels, c.groundFloat));
    EXPECT_EQ(hw.inputRange, std::vector<double>(c.nChannels, c.range));
    EXPECT_EQ(hw.trigChannel, -1);
    EXPECT_EQ(hw.trigSlope, 1);
    EXPECT_DOUBLE_EQ(hw.trigDelay, 10.0);
    EXPECT_DOUBLE_EQ(hw.trigLevel, 10.0);
    EXPECT_EQ(hw.averageOnOff, 1);
    EXPECT_EQ(hw.nAverages, 5);
    EXPECT_EQ(hw.overSampling, 3);  // kept
    // InitHWSetup also sets the global NumChannels from the record.
    EXPECT_EQ(NumChannels, c.nChannels);
  }
}

// After the work arrays grew, DefaultFreqLines is 8000. A fresh set-up still gets 512 lines and
// deltaF 52100 / 512 ≈ 101.76, so InitHWSetup does not use DefaultFreqLines.
TEST_F(MeasurementRecords, ANewSetUpAfterTheWorkArraysGrewKeepsItsOwnRecordTime) {
  SetupAuxiallyArrays(10240);
  EXPECT_EQ(DefaultFreqLines, 8000);
  HWSetup hw;
  app::InitHWSetup(hw);
  EXPECT_EQ(hw.nLines, 512);
  EXPECT_DOUBLE_EQ(hw.deltaF, 52100.0 / 512);
  EXPECT_DOUBLE_EQ(hw.timeLength, 1023 * hw.deltaT);
}

// A second set-up for the same key returns the existing record with created null. It resizes the
// per-channel arrays to the new count of 2, keeps settings such as nLines and trigLevel, and sets
// ProjID and measID from the key's identity.
TEST_F(MeasurementRecords, SetUpReusesTheKeysRecordAndMakesItsIDsCurrent) {
  const int key = InsertNewIDInfo("P", "M", 0);
  HWSetup& first = NewHWSetup(key, 4);
  first.nLines = 2048;
  first.trigLevel = 33.0;
  ProjID = "other";
  measID = "other";
  SetupOutcome<HWSetup> again = SetupHWSetupArrays(key, 2);
  EXPECT_EQ(again.record, &first);
  EXPECT_EQ(again.created, nullptr);
  EXPECT_EQ(first.nChannels, 2);
  EXPECT_EQ(first.coupling.size(), 2u);
  EXPECT_EQ(first.nLines, 2048);
  EXPECT_DOUBLE_EQ(first.trigLevel, 33.0);
  EXPECT_EQ(ListNumItems(DataBase->HWSetupList), 1);
  EXPECT_EQ(ProjID, "P");
  EXPECT_EQ(measID, "M");
}

// Each raw array holds nChannels × 2 × FullTimeLines(nLines) zeroed values. With 4 channels, 512
// and 500 lines give 4 × 2 × 512 = 4096, and 513 lines give 4 × 2 × 1024 = 8192.
TEST_F(MeasurementRecords, RawDataHoldsChannelsTimesTheFftLengthAndGrowsTheWorkArrays) {
  struct Case {
    int lines;
    std::size_t size;
  };
  for (const Case& c : {Case{512, 4096}, Case{500, 4096}, Case{513, 8192}}) {
    SCOPED_TRACE(c.lines);
    const int key = InsertNewIDInfo("P", "M" + std::to_string(c.lines), 0);
    NewHWSetup(key, 4).nLines = c.lines;
    SetupOutcome<RawData> raw = SetupRawDataArrays(key);
    ASSERT_NE(raw.created, nullptr);
    for (const std::vector<double>* v :
         {&raw.record->TimeData, &raw.record->LinSpecRe, &raw.record->AutoPower, &raw.record->CrossPowerIm}) {
      EXPECT_EQ(v->size(), c.size);
      EXPECT_EQ(std::count(v->begin(), v->end(), 0.0), static_cast<long>(c.size));
    }
  }
  EXPECT_EQ(WorkArrayLength, 8192);
}

// The arrays only grow: asking for 2048 after 4096 leaves the length, the array sizes and
// DefaultFreqLines at their 4096 values.
TEST_F(MeasurementRecords, WorkArraysGrowOnlyAndDeriveANonZeroLineCount) {
  SetupAuxiallyArrays(1024);
  EXPECT_EQ(WorkArrayLength, 1024);
  EXPECT_EQ(DefaultFreqLines, 512);
  SetupAuxiallyArrays(4096);
  EXPECT_EQ(WorkArrayLength, 4096);
  EXPECT_EQ(DefaultFreqLines, 3000);
  EXPECT_EQ(WorkArrays.RefSpecRe.size(), 4096u);
  EXPECT_EQ(WorkArrays.TraceYB.chi(), 4095);
  EXPECT_EQ(WorkArrays.TraceYB.rhi(), 2);
  SetupAuxiallyArrays(2048);
  EXPECT_EQ(WorkArrayLength, 4096);
  EXPECT_EQ(WorkArrays.PlotVecIm.size(), 4096u);
  EXPECT_EQ(DefaultFreqLines, 3000);

  struct Case {
    int n;
    int lines;
  };
  // The line counts are table values, not a fixed ratio: 2048 gives 1000 but 4096 gives 3000, and
  // even 1 sample yields one line.
  for (const Case& c : {Case{2048, 1000}, Case{3072, 2000}, Case{4096, 3000}, Case{8192, 6000},
                        Case{10240, 8000}, Case{1, 1}}) {
    EXPECT_EQ(DefaultFreqLinesFor(c.n), c.lines) << c.n;
  }
}

// Key has pairs (0,1) and (2,3), and other has one pair. The update rebuilds only key's two pairs
// for 1024 lines, clears their display points and resets Gabor settings, while Key and channels
// stay. It returns 0 and makes key's measID current; key -1 and the unknown key 9 return -1.
TEST_F(MeasurementRecords, PairRecordsOfAKeyAreRebuiltForANewLineCountKeepingTheirPair) {
  const int key = InsertNewIDInfo("P", "M", 0);
  const int other = InsertNewIDInfo("P", "N", 0);
  for (auto [k, chA, chB] : {std::tuple{key, 0, 1}, std::tuple{other, 0, 1}, std::tuple{key, 2, 3}}) {
    auto pair = std::make_unique<zv::project::PMeasInfo>();
    zv::project::SetupPairMeasArrays(*pair, 512);
    pair->Key = k;
    pair->ChA = chA;
    pair->ChB = chB;
    pair->NumDispPoints = 12;
    zv::lists::ListInsertItem(DataBase->PMeasInfoList, std::move(pair), zv::lists::kEndOfList);
  }
  EXPECT_EQ(UpdatePairMeasArrays(key, 1024), 0);
  EXPECT_EQ(measID, "M");
  const zv::project::PMeasInfo& first = *ListGetItem(DataBase->PMeasInfoList, 1);
  const zv::project::PMeasInfo& untouched = *ListGetItem(DataBase->PMeasInfoList, 2);
  const zv::project::PMeasInfo& third = *ListGetItem(DataBase->PMeasInfoList, 3);
  EXPECT_EQ(first.Key, key);
  EXPECT_EQ(first.ChB, 1);
  EXPECT_EQ(third.ChA, 2);
  EXPECT_EQ(third.ChB, 3);
  for (const zv::project::PMeasInfo* pair : {&first, &third}) {
    EXPECT_EQ(pair->PhaseEnhanced.size(), 2048u);
    EXPECT_EQ(pair->DispVel.size(), 1024u);
    EXPECT_EQ(pair->NumDispPoints, 0);
    EXPECT_EQ(pair->GaborConfig.TIMEDIV, 50);
  }
  EXPECT_EQ(untouched.NumDispPoints, 12);
  EXPECT_EQ(untouched.TransRe.size(), 1024u);
  EXPECT_EQ(UpdatePairMeasArrays(-1, 1024), -1);
  EXPECT_EQ(UpdatePairMeasArrays(9, 1024), -1);
}

// With no HWSetup for the key, both initialisers show a message and leave the record as it was, as
// the kept sourceLoc shows.
TEST_F(MeasurementRecords, SetUpsOfAKeyWithoutHardwareSetUpAreRefused) {
  const int key = InsertNewIDInfo("P", "M", 0);
  MeasSetup ms;
  ms.key = key;
  ms.sourceLoc = 4.0;
  popups.ExpectMessage("Software configuation for the hardware was not completed.");
  app::InitMeasSetup(ms);
  EXPECT_DOUBLE_EQ(ms.sourceLoc, 4.0);
  RawData rd;
  rd.key = key;
  popups.ExpectMessage("Software configuation for the hardware was not completed.");
  app::InitRawData(rd);
}

// The source gets non-default values throughout, including an imported band (negative span) with
// its start and end, so each copied field can be checked.
TEST_F(MeasurementRecords, CopiesGiveANewKeyTheWholeSetUpsAndRawDataOfAnother) {
  const int source = InsertNewIDInfo("P", "A", 0);
  app::CreateMeasurementRecords(source, 3);
  KeyRecords from;
  std::string p;
  std::string m;
  ASSERT_EQ(GetInfoFromKey(source, p, m, from), source);
  HWSetup& hw = *from.hw;
  hw.refChannel = 2;
  hw.overSampling = 4;
  hw.freqSpan = -100.0;  // imported spectra: the band fields matter
  hw.freqStart = 5.0;
  hw.freqEnd = 80.0;
  hw.bandOffset = 1;
  hw.sensorType = 1;
  hw.coupling = {1, 0, 1};
  hw.inputRange = {0.1, 1.0, 10.0};
  hw.trigChannel = 1;
  hw.trigLevel = 25.0;
  from.meas->sourceLoc = -2.0;
  from.meas->recLoc = {1.0, 2.0, 4.0};
  from.meas->unitFactor = 0.3048;
  from.meas->spareInt = 3;
  for (std::size_t i = 0; i < from.raw->TimeData.size(); ++i) {
    from.raw->TimeData[i] = static_cast<double>(i);
    from.raw->CrossPowerIm[i] = -static_cast<double>(i);
  }

  const int target = InsertNewIDInfo("P", "B", 0);
  auto newHw = std::make_unique<HWSetup>();
  CopyHWSetup(*newHw, hw, target);
  HWSetup expected = hw;
  expected.key = target;
  EXPECT_EQ(newHw->key, target);
  for (auto [copied, original] :
       {std::pair{newHw->refChannel, expected.refChannel},
        std::pair{newHw->overSampling, expected.overSampling},
        std::pair{newHw->bandOffset, expected.bandOffset}, std::pair{newHw->sensorType, expected.sensorType},
        std::pair{newHw->trigChannel, expected.trigChannel}, std::pair{newHw->nLines, expected.nLines}})
    EXPECT_EQ(copied, original);
  EXPECT_EQ(newHw->freqStart, 5.0);
  EXPECT_EQ(newHw->freqEnd, 80.0);
  EXPECT_EQ(newHw->trigLevel, 25.0);
  EXPECT_EQ(newHw->coupling, expected.coupling);
  EXPECT_EQ(newHw->inputRange, expected.inputRange);
  hw.inputRange[0] = 5.0;
  EXPECT_EQ(newHw->inputRange[0], 0.1) << "the copy has arrays of its own";
  zv::lists::ListInsertItem(DataBase->HWSetupList, std::move(newHw), zv::lists::kEndOfList);

  MeasSetup newMs;
  ASSERT_EQ(CopyMeasSetup(newMs, *from.meas, target), 0);
  EXPECT_EQ(newMs.key, target);
  EXPECT_EQ(newMs.sourceLoc, -2.0);
  EXPECT_EQ(newMs.recLoc, (std::vector<double>{1.0, 2.0, 4.0}));
  EXPECT_EQ(newMs.unitFactor, 0.3048);
  EXPECT_EQ(newMs.spareInt, 3);

  SetupOutcome<RawData> newRaw;
  // CopyRawData finds target's HWSetup, appended above, and makes target's identity current.
  ASSERT_EQ(CopyRawData(newRaw, *from.raw, target), 0);
  ASSERT_NE(newRaw.created, nullptr) << "a new record for the caller to append";
  EXPECT_EQ(newRaw.record->key, target);
  EXPECT_EQ(newRaw.record->TimeData, from.raw->TimeData);
  EXPECT_EQ(newRaw.record->CrossPowerIm, from.raw->CrossPowerIm);
  EXPECT_EQ(measID, "B") << "the set-up made the new key current";
}

// Each refused copy returns -1 and leaves its output untouched. The cases are a MeasSetup whose
// source key has no set-up, raw data for a key without set-up, and 512-line raw data for a
// 1024-line target.
TEST_F(MeasurementRecords, CopiesThatCannotBeMadeChangeNothing) {
  const int source = InsertNewIDInfo("P", "A", 0);
  app::CreateMeasurementRecords(source, 2);
  KeyRecords from;
  std::string p;
  std::string m;
  GetInfoFromKey(source, p, m, from);

  const int bare = InsertNewIDInfo("P", "no hardware", 0);
  MeasSetup orphan;
  orphan.key = bare;
  orphan.recLoc = {1.0};
  MeasSetup target;
  target.sourceLoc = 9.0;
  EXPECT_EQ(CopyMeasSetup(target, orphan, source), -1) << "the source key has no HWSetup";
  EXPECT_EQ(target.sourceLoc, 9.0);

  SetupOutcome<RawData> none;
  EXPECT_EQ(CopyRawData(none, *from.raw, bare), -1) << "the new key has no HWSetup";
  EXPECT_EQ(none.record, nullptr);

  const int longer = InsertNewIDInfo("P", "C", 0);
  app::CreateMeasurementRecords(longer, 2);
  KeyRecords other;
  GetInfoFromKey(longer, p, m, other);
  other.hw->nLines = 1024;
  // Resizing first gives longer 2 × 2 × 1024 = 4096 values, so the checks below show whether the
  // refused copy touched them.
  SetupRawDataArrays(longer);
  other.raw->TimeData[3] = 7.0;
  SetupOutcome<RawData> mismatch;
  EXPECT_EQ(CopyRawData(mismatch, *from.raw, longer), -1) << "1024 lines against 512";
  EXPECT_EQ(other.raw->TimeData.size(), 2u * 2048u);
  EXPECT_EQ(other.raw->TimeData[3], 7.0) << "the target's record is left as it was";

  // Per-channel arrays are sized by nChannels, and entries beyond a short source array are zero.
  HWSetup shortArrays;
  shortArrays.nChannels = 3;
  shortArrays.coupling = {1};
  HWSetup copy;
  CopyHWSetup(copy, shortArrays, 5);
  EXPECT_EQ(copy.coupling, (std::vector<int>{1, 0, 0})) << "zeros beyond the source's values";
  EXPECT_EQ(copy.inputRange, (std::vector<double>{0.0, 0.0, 0.0}));
}

// Freeing an already empty list is allowed and leaves it empty.
TEST_F(MeasurementRecords, ListReleasesLeaveTheListsEmpty) {
  for (const char* m : {"A", "B", "C"}) app::CreateMeasurementRecords(InsertNewIDInfo("P", m, 0), 2);
  EXPECT_EQ(ListNumItems(DataBase->HWSetupList), 3);
  FreeHWSetupList();
  FreeMeasList();
  FreeRawDataList();
  EXPECT_EQ(ListNumItems(DataBase->HWSetupList), 0);
  EXPECT_EQ(ListNumItems(DataBase->MeasList), 0);
  EXPECT_EQ(ListNumItems(DataBase->RawDataList), 0);
  FreeHWSetupList();
  EXPECT_EQ(ListNumItems(DataBase->HWSetupList), 0);
}

// FullTimeLines rounds up to a power of two and treats 0 as 1. FreqLinesID rises one per doubling
// from 512 and wraps past 524288, so 600000 gives 2.
TEST(LineCounts, PowersOfTwoAndTheFrequencyLineRing) {
  struct Case {
    int n;
    int full;
  };
  for (const Case& c :
       {Case{1, 1}, Case{0, 1}, Case{512, 512}, Case{513, 1024}, Case{1000, 1024}, Case{524288, 524288}}) {
    EXPECT_EQ(zv::dsp::FullTimeLines(c.n), c.full) << c.n;
  }
  struct Id {
    int lines;
    int index;
  };
  for (const Id& c : {Id{100, 0}, Id{512, 0}, Id{513, 1}, Id{4096, 3}, Id{524288, 10}, Id{600000, 2}}) {
    EXPECT_EQ(app::FreqLinesID(c.lines), c.index) << c.lines;
  }
}

// Ids run from 6 for ranges up to 0.01 down to 0 above 3.16. A value equal to a limit stays in
// that limit's class, so 0.0316 gives 5 and 3.16 gives 1.
TEST(InputRanges, EachRangeFallsInTheClassOfTheSmallestLimitNotBelowIt) {
  struct Case {
    double range;
    int id;
  };
  for (const Case& c : {Case{0.001, 6}, Case{0.01, 6}, Case{0.02, 5}, Case{0.0316, 5}, Case{0.05, 4},
                        Case{0.1, 4}, Case{0.2, 3}, Case{0.316, 3}, Case{0.5, 2}, Case{1.0, 2}, Case{2.0, 1},
                        Case{3.16, 1}, Case{3.2, 0}, Case{10.0, 0}}) {
    EXPECT_EQ(app::VoltRangeID(c.range), c.id) << c.range;
  }
}

}  // namespace
}  // namespace zv::project
