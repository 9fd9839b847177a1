/*
 * Tests the default state of standalone project records: pair-measurement records with their
 * arrays and Gabor settings, global and pair dispersion curves, the curve parameter global, axis
 * and colour settings, and bounded text fields. The functions act on records the test owns, except
 * SetupCDispParameter, which fills the global CDispParameter that the test then resets.
 */
#include <gtest/gtest.h>

#include <string>

#include "project/records/disp_curves.h"
#include "project/records/display_settings.h"
#include "project/records/pmeas_info.h"
#include "project/records/text_field.h"

namespace zv::project {
namespace {

// Spectrum arrays hold 2 × n values and the per-line arrays n, where n is the line count rounded
// up to a power of two: 500 gives 512 and 1 gives 1.
TEST(PairRecord, ArraysFollowThePowerOfTwoOfTheLineCount) {
  struct Case {
    int lines;
    std::size_t n;
  };
  for (const Case& c : {Case{512, 512}, Case{500, 512}, Case{1024, 1024}, Case{1, 1}}) {
    SCOPED_TRACE(c.lines);
    PMeasInfo record;
    SetupPairMeasArrays(record, c.lines);
    for (const std::vector<double>* array : PairSpectrumArrays(record)) {
      EXPECT_EQ(array->size(), 2 * c.n);
      EXPECT_EQ(std::count(array->begin(), array->end(), 0.0), static_cast<long>(2 * c.n));
    }
    EXPECT_EQ(record.MaskFlag.size(), c.n);
    EXPECT_EQ(record.DispVel.size(), c.n);
    EXPECT_EQ(record.DispFreq.size(), c.n);
    EXPECT_EQ(record.DispWavelength.size(), c.n);
  }
}

// Rebuilding a set-up record reallocates every array at the new size, zeroed, clears NumDispPoints
// and restores Gabor defaults. Key, channels, IRF parameters, phase option, display choices,
// polynomial order and GaborMap stay.
TEST(PairRecord, RebuildingRenewsArraysAndGaborSettingsButKeepsThePairsSettings) {
  PMeasInfo record;
  SetupPairMeasArrays(record, 512);
  record.Key = 3;
  record.ChA = 1;
  record.ChB = 2;
  record.NumDispPoints = 40;
  record.GaborMap[1][4][7] = 9.0;
  record.IrfParam = {1, 0.5, 0.25, 0.01, 0.02, 0.3, 0.4, 0.001, 0.002, 0.45, 0.48};
  record.PhaseOption = 2;
  record.Included = 0;
  record.Marker = 7;
  record.Color = 4;
  record.PolyOrder = 3;
  record.GaborConfig.BETA = 9.0;
  record.GaborConfig.FINALTIME = 0.2;
  record.TransRe[5] = 1.0;
  SetupPairMeasArrays(record, 1024);
  EXPECT_EQ(record.Key, 3);
  EXPECT_EQ(record.ChA, 1);
  EXPECT_EQ(record.ChB, 2);
  EXPECT_EQ(record.NumDispPoints, 0);  // the points went with the old arrays
  EXPECT_EQ(record.IrfParam.IRFMODE, 1);
  EXPECT_DOUBLE_EQ(record.IrfParam.SmT4, 0.48);
  EXPECT_DOUBLE_EQ(record.IrfParam.BBT1, 0.01);
  EXPECT_EQ(record.PhaseOption, 2);
  EXPECT_EQ(record.Included, 0);
  EXPECT_EQ(record.Marker, 7);
  EXPECT_EQ(record.Color, 4);
  EXPECT_EQ(record.PolyOrder, 3);
  EXPECT_EQ(record.GaborMap[1][4][7], 9.0);
  EXPECT_EQ(record.TransRe.size(), 2048u);
  EXPECT_EQ(record.TransRe[5], 0.0);
  const GaborConfigSet& g = record.GaborConfig;
  EXPECT_EQ(g.TIMEDIV, 50);
  EXPECT_EQ(g.FREQDIV, 50);
  EXPECT_EQ(g.NCONTLEVEL, 10);
  EXPECT_DOUBLE_EQ(g.CNTTHRESHOLD, 75.0);
  EXPECT_DOUBLE_EQ(g.BETA, 3.0);
  EXPECT_DOUBLE_EQ(g.BAND, 0.5);
  EXPECT_DOUBLE_EQ(g.FINALTIME, 0.0);

  // No lines: the record stays as it is.
  record.Key = 8;
  // A line count of 0 returns without touching anything, the arrays included.
  SetupPairMeasArrays(record, 0);
  EXPECT_EQ(record.Key, 8);
  EXPECT_EQ(record.TransRe.size(), 2048u);
}

// SetNewPairDefaults takes the phase option and contour threshold from its arguments and fixes the
// rest. FreePairMeasSetupArrays takes an owning pointer and also accepts null.
TEST(PairRecord, ANewPairTakesItsCreationDefaults) {
  PMeasInfo record;
  SetupPairMeasArrays(record, 512);
  SetNewPairDefaults(record, 2, 70.0);
  EXPECT_EQ(record.PhaseOption, 2);
  EXPECT_EQ(record.Included, 1);
  EXPECT_EQ(record.Marker, 12);
  EXPECT_EQ(record.Color, -1);
  EXPECT_DOUBLE_EQ(record.Spare2, 0.25);
  EXPECT_DOUBLE_EQ(record.IrfParam.IrfValue1, 1.0 / 64.0);
  EXPECT_DOUBLE_EQ(record.IrfParam.IrfValue2, 1.0 / 16.0);
  EXPECT_DOUBLE_EQ(record.GaborConfig.CNTTHRESHOLD, 70.0);
  FreePairMeasSetupArrays(std::make_unique<PMeasInfo>(record));
  FreePairMeasSetupArrays(nullptr);
}

TEST(RepresentativeCurves, RecordsAndSettingsStartWithTheirDefaults) {
  // A global curve has key 0, both channels 1 and TomoFlag 1, and keeps its name. Its arrays run
  // from 1 to NumPoints, so AmpSD[50] is the last element.
  std::unique_ptr<GDisp> global = MakeGlobalDisp("Site 7", 50);
  EXPECT_EQ(global->Key, 0);
  EXPECT_EQ(global->Chan1, 1);
  EXPECT_EQ(global->Chan2, 1);
  EXPECT_EQ(global->TomoFlag, 1);
  EXPECT_EQ(FieldText(global->Name), "Site 7");
  EXPECT_EQ(global->NumPoints, 50);
  EXPECT_EQ(global->Vel.lo(), 1);
  EXPECT_EQ(global->Vel.hi(), 50);
  EXPECT_EQ(global->AmpSD[50], 0.0);
  FreeDispArrays(*global);
  EXPECT_FALSE(global->Freq.allocated());

  // A pair curve carries its key and channels, an empty name and TomoFlag 0.
  std::unique_ptr<ADisp> pair = AllocateADispArray(4, 1, 3, 30);
  EXPECT_EQ(pair->Key, 4);
  EXPECT_EQ(pair->Chan2, 3);
  EXPECT_EQ(pair->TomoFlag, 0);
  EXPECT_EQ(FieldText(pair->Name), "");
  EXPECT_EQ(pair->WaveL.hi(), 30);

  // SetupCDispParameter allocates the global record; the reset at the end keeps it from reaching
  // later tests.
  SetupCDispParameter();
  ASSERT_NE(CDispParameter, nullptr);
  const CDispParameterRecord& p = *CDispParameter;
  EXPECT_EQ(p.nG, 50);
  EXPECT_EQ(p.nA, 30);
  EXPECT_EQ(p.nSpanG, 40);
  EXPECT_EQ(p.nSpanA, 40);
  EXPECT_EQ(p.domain, 1);
  EXPECT_DOUBLE_EQ(p.ratioG, 1.07);
  EXPECT_DOUBLE_EQ(p.ratioA, 1.13);
  EXPECT_EQ(p.polyG, 4);
  EXPECT_EQ(p.pairPolyOrder, 5);
  EXPECT_EQ(p.pairPolyAux, 0);
  CDispParameter.reset();
}

TEST(ViewSettings, AxisAndColourDefaults) {
  DispAxisSettings axes;
  axes.XMax[2] = 40.0;
  SetDispAxisDefaults(axes);
  EXPECT_EQ(axes.XType, kAxisWavelength);
  EXPECT_EQ(axes.YType, kAxisPhaseVelocity);
  EXPECT_EQ(axes.XLinLog, 1);
  EXPECT_EQ(axes.YLinLog, 0);
  EXPECT_EQ(axes.XAutoScale, 1);
  EXPECT_EQ(axes.YAutoScale, 1);
  EXPECT_EQ(axes.XMax[2], 0.0);

  GaborColorScaleSet scale;
  SetGaborColorDefaults(scale);
  EXPECT_EQ(scale.LOCOLOR, 0x000000);
  EXPECT_EQ(scale.INTCOLOR1, 0x0000FF);
  EXPECT_EQ(scale.INTCOLOR2, 0xFF0000);
  EXPECT_EQ(scale.HICOLOR, 0xFFFF00);
  EXPECT_DOUBLE_EQ(scale.defaultThreshold, 75.0);
  TMGConfigSet tomography;
  SetTMGDefaultColors(tomography);
  EXPECT_EQ(tomography.INT2COLOR, 0xFF0000);
  EXPECT_EQ(tomography.TMGImagePlot, 0);
}

// Texts of up to 255 characters fit, followed by a terminator. A copy zero-fills the field after
// the text. A longer text, over 255 by default or over the given third argument (247 here),
// returns -1 and leaves the field as it was.
TEST(TextFields, CopiesAreBoundedAndRefuseLongerTexts) {
  TextField field{};
  EXPECT_EQ(CopyTextField(field, std::string(255, 'x')), 0);
  EXPECT_EQ(FieldText(field).size(), 255u);
  EXPECT_EQ(field[255], '\0');
  EXPECT_EQ(CopyTextField(field, "short"), 0);
  EXPECT_EQ(FieldText(field), "short");
  EXPECT_EQ(field[6], '\0');  // the rest is zeroed
  EXPECT_EQ(CopyTextField(field, std::string(256, 'y')), -1);
  EXPECT_EQ(CopyTextField(field, std::string(248, 'y'), 247), -1);
  EXPECT_EQ(FieldText(field), "short");
  field.fill('z');  // no terminator at all: the text stops at the field's end
  EXPECT_EQ(FieldText(field).size(), 255u);
}

}  // namespace
}  // namespace zv::project
