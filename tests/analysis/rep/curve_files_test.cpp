/*
 * Checks the writers of the GCD, ICD and REP text against a fixed two-pair set-up, and the
 * receiver-slot helpers. SetUp clears the three curve lists and rebuilds the pairs and curves. It
 * points RepCurveData at those lists and at a site lambda that reads the fixture's receiver and
 * hasSetup maps when it is called. A test can therefore change those maps after SetUp. Outputs are
 * compared with golden text or with fragments of it.
 */
#include "analysis/rep/curve_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "tests/util/test_util.h"

namespace zv::analysis {
namespace {

/// Two pairs of one measurement, source at 0 and receivers at 2, 4 and 8: pair (2, 4) with a
/// two-point array curve and pair (4, 8) with a one-point curve, and a two-point global curve.
class TwoPairCurves : public ::testing::Test {
 public:
  void SetUp() override {
    // Clearing first lets a test call SetUp again to start over, as the selection test does for
    // each case.
    pairs->Clear();
    global->Clear();
    arrays->Clear();
    receivers = {{0, 2.0}, {1, 4.0}, {2, 8.0}};
    hasSetup = {{0, true}, {1, true}, {2, true}};
    AddPair(1, 0, 1);
    AddPair(1, 1, 2);
    data.pairs = pairs.get();
    data.global = global.get();
    data.arrays = arrays.get();
    // The lambda captures this, so later edits to source, receivers and hasSetup reach every
    // writer. Set-up presence is looked up by ChA only.
    data.site = [this](const project::PMeasInfo& p) {
      return PairSite{hasSetup[p.ChA], source, receivers[p.ChA], receivers[p.ChB], 0.25, 512};
    };
    auto g = project::MakeGlobalDisp("site", 2);
    SetPoint(*g, 1, 50.0, 200.0, 4.0, 10.0, 0.0, 0.0);
    SetPoint(*g, 2, 25.0, 150.0, 6.0, 7.5, 0.0, 0.0);
    zv::lists::ListInsertItem(global.get(), std::move(g), zv::lists::kEndOfList);
    auto a = project::AllocateADispArray(1, 0, 1, 2);
    SetPoint(*a, 1, 25.0, 150.0, 6.0, 7.5, 0.5, 0.025);
    SetPoint(*a, 2, 50.0, 200.0, 4.0, 10.0, 0.25, 0.0125);
    zv::lists::ListInsertItem(arrays.get(), std::move(a), zv::lists::kEndOfList);
    auto b = project::AllocateADispArray(1, 1, 2, 2);
    SetPoint(*b, 1, 25.0, 160.0, 6.4, 8.0, 0.4, 0.02);
    b->NumPoints = 1;  // shorter than the reference curve
    zv::lists::ListInsertItem(arrays.get(), std::move(b), zv::lists::kEndOfList);
  }

  void AddPair(int key, int chA, int chB) {
    auto p = std::make_unique<project::PMeasInfo>();
    p->Key = key;
    p->ChA = chA;
    p->ChB = chB;
    p->Included = 1;
    p->NumDispPoints = 3;
    p->DispVel.assign(3, 100.0);
    p->DispFreq.assign(3, 10.0);
    p->DispWavelength.assign(3, 10.0);
    zv::lists::ListInsertItem(pairs.get(), std::move(p), zv::lists::kEndOfList);
  }

  static void SetPoint(project::DispCurveRecord& c, int i, double f, double v, double wl, double sd,
                       double amp, double ampSD) {
    c.Freq[i] = f;
    c.Vel[i] = v;
    c.WaveL[i] = wl;
    c.VelSD[i] = sd;
    c.Amp[i] = amp;
    c.AmpSD[i] = ampSD;
  }

  /// Every key (the global curve's 0 included) shows project "site", measurement "m1".
  static std::pair<std::string, std::string> Ids(int) { return {"site", "m1"}; }

  static std::string Golden(const std::string& name) {
    // Golden files are read as raw bytes, so the writers' output must match them byte for byte,
    // line endings included.
    return zv::test::ReadFileBytes(zv::test::DataPath("rep/" + name));
  }

  project::PMeasInfo& Pair(int position) { return *zv::lists::ListGetItem(pairs.get(), position); }

  zv::lists::ListHandle<PairList> pairs = zv::lists::ListCreate<PairList>();
  zv::lists::ListHandle<CurveList> global = zv::lists::ListCreate<CurveList>();
  zv::lists::ListHandle<CurveList> arrays = zv::lists::ListCreate<CurveList>();
  double source = 0.0;
  std::map<int, double> receivers;
  std::map<int, bool> hasSetup;
  RepCurveData data;
};

TEST_F(TwoPairCurves, TheThreeFilesMatchTheirGoldenText) {
  EXPECT_EQ(SaveGCD(global.get(), &Ids), Golden("two_pair.gcd"));
  EXPECT_EQ(SaveICD(data), Golden("two_pair.icd"));
  EXPECT_EQ(RedText(data, &Ids), Golden("two_pair.red"));
}

TEST_F(TwoPairCurves, TheReceiverLinesListSharedOffsetsOnce) {
  std::string line1, line2;
  GetReceiverArrays(data, line1, line2);
  // line1 holds the count of distinct receiver offsets, then each offset. Offset 4 is shared by
  // both pairs and appears once.
  EXPECT_EQ(line1, "3\t2.000000\t4.000000\t8.000000\t");
  // line2 holds the pair count, then each pair's 1-based slots in line1: pair (2, 4) is 1 2 and
  // pair (4, 8) is 2 3.
  EXPECT_EQ(line2, "2\t1  2\t2  3\t");
}

TEST_F(TwoPairCurves, OnePairSelectionServesTheReceiverLinesAndTheColumns) {
  // An excluded pair, a pair without set-up and a pair without array curve all drop out of
  // line 2 and of the columns alike.
  const struct {
    const char* name;
    std::function<void(TwoPairCurves&)> change;
  } cases[] = {
      {"excluded", [](TwoPairCurves& t) { t.Pair(2).Included = 0; }},
      {"no set-up", [](TwoPairCurves& t) { t.hasSetup[1] = false; }},
      {"no array curve",
       [](TwoPairCurves& t) {
         // With ChB 3, no array curve matches the pair, while receivers[3] still gives it
         // geometry, so only the missing curve drops it.
         t.Pair(2).ChB = 3;
         t.receivers[3] = 16.0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp rebuilds everything, so each case starts from the untouched two-pair state.
    SetUp();
    c.change(*this);
    const std::string icd = SaveICD(data);
    // Only pair 1 remains: one pair, offsets 2 and 4, and slots 1 2.
    EXPECT_NE(icd.find("1\n2\t2.000000\t4.000000\t\n1\t1  2\t\n2\n\n"), std::string::npos) << icd;
    EXPECT_NE(icd.find("[Velocity]\n  50.0000000  200.0000000 \n"), std::string::npos) << icd;
  }
}

TEST_F(TwoPairCurves, AReceiverAtOrBehindTheSourceIsNotListedAndGetsAPositionOfZeroOrLess) {
  receivers[0] = 0.0;
  receivers[1] = -2.0;
  receivers[2] = 8.0;
  std::string line1, line2;
  GetReceiverArrays(data, line1, line2);
  // Only offsets above the source at 0 enter line1, so 0 and -2 are left out.
  EXPECT_EQ(line1, "1\t8.000000\t");
  // slots -2, 0, 0, 8: the first offset above 0 is at 3, so 0 -> -1, -2 -> -2, 8 -> 1
  EXPECT_EQ(line2, "2\t-1  -2\t-2  1\t");
}

TEST_F(TwoPairCurves, EmptyListsWriteTheirShortForms) {
  global->Clear();
  // An empty global list writes an empty GCD, not a header.
  EXPECT_EQ(SaveGCD(global.get(), &Ids), "");
  // When array curves exist but no pair is included, the counts and section headers are still
  // written, with no column under them.
  const std::string noColumn =
      "1\n\n\n0\n\n[Velocity]\n\n[StdDev of Velocity]\n\n[Amplitude]\n\n[StdDev of Amplitude]\n\n";
  for (int p = 1; p <= 2; ++p) Pair(p).Included = 0;
  EXPECT_EQ(SaveICD(data), noColumn) << "array curves, but no column";
  arrays->Clear();
  // With no array curves at all, the ICD is empty.
  EXPECT_EQ(SaveICD(data), "");
  // The REP text keeps its two section markers even when both sections are empty.
  EXPECT_EQ(RedText(data, &Ids), "*GCD\n\n\n*ICD\n");
}

TEST(ReceiverSlots, InsertionAndLookUpFollowTheirSlotRules) {
  double slots[4] = {0.0, 0.0, 0.0, 0.0};
  // The 0.0 is not added and the repeated 3 takes no second slot, so the slots fill in insertion
  // order: 3, then 1.5, then the untouched 0.
  InsertRecLocInArray(4, slots, 3.0);
  InsertRecLocInArray(4, slots, 0.0);
  InsertRecLocInArray(4, slots, 3.0);
  InsertRecLocInArray(4, slots, 1.5);
  EXPECT_EQ(slots[0], 3.0);
  EXPECT_EQ(slots[1], 1.5);
  EXPECT_EQ(slots[2], 0.0);
  int index = -5;
  // Lookup reports a zero-based slot, and 1.5 sits in slot 1.
  ChannelNOofRecLoc(4, slots, 1.5, index);
  EXPECT_EQ(index, 1);
  // index was already 1 before this call, so an absent value produces no different or negative
  // index.
  ChannelNOofRecLoc(4, slots, 9.0, index);
  EXPECT_EQ(index, 1) << "1 when no slot holds the value";
}

}  // namespace
}  // namespace zv::analysis
