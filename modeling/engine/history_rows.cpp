/*
 * Moves an evaluation's curve and layer model between the engine's 1-based arrays, TheoDispInfo
 * and one row of a history record, and back again. HistoryRecord picks INV or SMP by the sign of
 * the index, and RowOf picks the row by its magnitude. Each refresh first grows the record through
 * GrowHistoryRecord so that the row and its columns exist, then writes into it. Each recall clamps
 * its counts to what both the row and TheoDispInfo's arrays hold. FS_RefreshDspCurve fills
 * TheoDispInfo first and then copies TheoDispInfo into the row, so the row mirrors what the run
 * just computed.
 */
#include "modeling/engine/history_rows.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "modeling/engine/engine_state.h"
#include "modeling/engine/run_settings.h"
#include "modeling/engine/sampling.h"
#include "modeling/records/fmodel_record.h"

namespace zv::model {

namespace {

std::size_t Z(long i) {
  return static_cast<std::size_t>(i);
}

// Entry of v, 0 beyond it.
double At(const std::vector<double>& v, long i) {
  // A negative or past-the-end index reads 0.0, so copying from a short vector fills the row with
  // zeros rather than reading out of range.
  return i >= 0 && Z(i) < v.size() ? v[Z(i)] : 0.0;
}

// -3 and 3 both give row 3; only HistoryRecord looks at the sign.
int RowOf(int historyIndex) {
  return std::abs(historyIndex);
}

}  // namespace

InvAnalRecord* HistoryRecord(int historyIndex) {
  return historyIndex < 0 ? SMP.get() : INV.get();
}

void GrowHistoryRecord(InvAnalRecord& r, int row, int points, int curves, int layers) {
  // Row `row` lies below capRows: the project file keeps the RMS errors of rows 0..capRows - 1.
  const long long data = static_cast<long long>(points) * std::max(curves, 1);
  const int values = static_cast<int>(std::min<long long>(data, INT_MAX));
  // The row count must be row + 1 for the 0-based row to exist; at INT_MAX the value is passed
  // unchanged instead of overflowing.
  GrowInvAnalRecord(r, row < INT_MAX ? row + 1 : row, points, values, layers);
}

void FS_RefreshDspCurve(int historyIndex, const double* compvel, double rms) {
  if (!TheoDispInfo || !FModelParam) return;
  FModelRecord& t = *TheoDispInfo;
  const RunSettingsRecord& s = RunSettings;
  // The first half fills TheoDispInfo by RunSettings.RunDispCurvType; the copy into the row below
  // goes by TheoDispInfo's own dispCurvType.
  if (s.RunDispCurvType == 1) {
    const int n = Eng.NSAMP;
    GrowPointCapacity(t, n);
    t.nDispPointsG = n;
    // With AnalType ±2 the sampling points are wavelengths and the frequency is derived as v / λ:
    // 200 m/s at 10 m gives 20 Hz. Otherwise the points are frequencies and the wavelength is v /
    // f; a zero velocity or frequency gives 0.
    const bool twoD = std::abs(s.AnalType) == 2;
    // The first used slot when at least one is used (NRECUSED ≥ 1), else 0; it is passed to
    // FS_CheckRecNo.
    const int slot = Eng.NRECUSED >= 1 ? Eng.UsedSlot[1] : 0;
    for (int i = 1; i <= n; ++i) {
      double v = 0.0, freq = 0.0, wl = 0.0;
      if (twoD) {
        v = compvel[i];
        wl = Eng.SampWaveL[i];
        freq = wl > 0.0 ? v / wl : 0.0;
      } else {
        v = FS_CheckRecNo(i, slot, compvel);
        freq = Eng.SampFreq[i];
        wl = (v != 0.0 && freq > 0.0) ? v / freq : 0.0;
      }
      t.velocityG[Z(i - 1)] = v;
      t.frequencyG[Z(i - 1)] = freq;
      t.wavelengthG[Z(i - 1)] = wl;
    }
  } else {
    const int curves = FModelParam->nDispCurves;
    // The point layout comes from the first record set-up. Without one, nData is 0 and the stored
    // curve is emptied.
    const RecSetup* rs = Eng.recSetups && Eng.recSetups->first ? Eng.recSetups->first->data.get() : nullptr;
    const int nData = rs ? rs->nData : 0;
    // Capping nPairs at curves keeps j within the curve columns written below.
    const int nPairs = rs ? std::min(rs->nPairs, curves) : 0;
    GrowPointCapacity(t, nData);
    GrowArrayDataCapacity(t, static_cast<long long>(nData) * std::max(curves, 1));
    t.nDispPoints = nData;
    t.nDispCurves = curves;
    for (int i = 1; i <= nData; ++i) {
      double x = 0.0;
      for (int j = 1; j <= nPairs; ++j) {
        // Column j - 1 of the CompPointNo block starting at RSOffset[1], RSNData[1] entries per
        // column. A positive entry numbers a computed point; x is taken from the first curve that
        // has one and stays 0 when none has.
        const int e = Eng.CompPointNo[Eng.RSOffset[1] + static_cast<long>(j - 1) * Eng.RSNData[1] + i];
        if (e > 0) {
          x = Eng.CompX[e];
          break;
        }
      }
      t.xArray[Z(i - 1)] = x;
      for (int j = 1; j <= curves; ++j) {
        const std::size_t at = Z(static_cast<long>(i - 1) * curves + (j - 1));
        const int e = j <= nPairs
                          ? Eng.CompPointNo[Eng.RSOffset[1] + static_cast<long>(j - 1) * Eng.RSNData[1] + i]
                          : 0;
        // A point number of 0 gives 0.0 for both values; the wavelength is compvel over CompX and
        // needs a positive CompX.
        t.velocityA[at] = e > 0 ? compvel[e] : 0.0;
        t.wavelengthA[at] = (e > 0 && Eng.CompX[e] > 0.0) ? compvel[e] / Eng.CompX[e] : 0.0;
      }
    }
  }

  InvAnalRecord* r = HistoryRecord(historyIndex);
  if (!r) return;
  const int row = RowOf(historyIndex);
  if (t.dispCurvType == 2) {
    GrowHistoryRecord(*r, row, t.nDispPoints, t.nDispCurves, 0);
    for (int p = 0; p < t.nDispPoints; ++p) {
      r->rowFreq[row][p] = At(t.xArray, p);
      for (int c = 0; c < t.nDispCurves; ++c) {
        // Row-major layout: point p, curve c is at p × nCurves + c; with 3 curves, point 2, curve
        // 1 is at 7.
        const long at = static_cast<long>(p) * t.nDispCurves + c;
        r->rowVel[row][at] = At(t.velocityA, at);
        r->rowWaveL[row][at] = At(t.wavelengthA, at);
      }
    }
    r->nPoints = t.nDispPoints;
    r->nCurves = t.nDispCurves;
  } else {
    GrowHistoryRecord(*r, row, t.nDispPointsG, 1, 0);
    for (int p = 0; p < t.nDispPointsG; ++p) {
      r->rowFreq[row][p] = At(t.frequencyG, p);
      r->rowVel[row][p] = At(t.velocityG, p);
      r->rowWaveL[row][p] = At(t.wavelengthG, p);
    }
    r->nPoints = t.nDispPointsG;
    r->nCurves = 1;
  }
  // The RMS error is stored even when the curve has no points.
  r->rowRMS[row] = rms;
}

void FS_RefreshModelPar(int historyIndex) {
  InvAnalRecord* r = HistoryRecord(historyIndex);
  if (!r || !TheoDispInfo) return;
  const int row = RowOf(historyIndex);
  const int n = std::min(TheoDispInfo->nLayers, Eng.NL);
  // n + 1 layer columns: column n receives the drawing depth below the last layer.
  GrowHistoryRecord(*r, row, 0, 1, n + 1);
  r->nLayers = n;
  double depth = 0.0;
  // Depth is the top of layer i, the sum of the thicknesses above it: H = 2, 3 gives tops 0 and 2.
  for (int i = 1; i <= n; ++i) {
    const long c = i - 1;
    r->rowDepth[row][c] = depth;
    r->rowH[row][c] = Eng.H[i];
    r->rowVp[row][c] = Eng.Vp[i];
    r->rowVs[row][c] = Eng.Vs[i];
    r->rowRho[row][c] = Eng.Rho[i];
    r->rowNu[row][c] = Eng.Nu[i];
    r->rowDamping[row][c] = Eng.damping[i];
    depth += Eng.H[i];
  }
  if (n >= 2) {
    const double top = r->rowDepth[row][n - 1];
    const double above = Eng.H[n - 1];
    const double own = Eng.H[n];
    // The last layer is drawn with its own thickness when that is at most twice the layer above,
    // otherwise with half the layer above: H[n-1] = 4, H[n] = 10 gives 10 > 8, so 2 is added.
    r->rowDepth[row][n] = top + (own <= 2.0 * above ? own : 0.5 * above);
  }
}

void FS_RecallDspCurve(int historyIndex) {
  InvAnalRecord* r = HistoryRecord(historyIndex);
  if (!r || !TheoDispInfo || !r->rowFreq.allocated()) return;
  FModelRecord& t = *TheoDispInfo;
  const int row = RowOf(historyIndex);
  // A row beyond the record's last row recalls nothing.
  if (row > r->rowFreq.rhi()) return;
  const long freqRoom = r->rowFreq.chi() + 1;
  const long dataRoom = r->rowVel.chi() + 1;
  if (t.dispCurvType == 2) {
    const long points =
        std::min<long>({t.nDispPoints, r->nPoints, freqRoom, static_cast<long>(t.xArray.size())});
    const int curves = t.nDispCurves;
    const int stored = std::min(curves, r->nCurves);
    for (long p = 0; p < points; ++p) {
      t.xArray[Z(p)] = r->rowFreq[row][p];
      for (int c = 0; c < stored; ++c) {
        const long at = p * curves + c;
        // The source and target indexes differ when the counts differ: with 3 curves in
        // TheoDispInfo and 2 stored, point 1, curve 0 is read from 2 and written to 3.
        const long from = p * r->nCurves + c;
        // An entry outside either array's room is skipped, not clamped.
        if (Z(at) >= t.velocityA.size() || from >= dataRoom) continue;
        t.velocityA[Z(at)] = r->rowVel[row][from];
        t.wavelengthA[Z(at)] = r->rowWaveL[row][from];
      }
    }
  } else {
    const long points = std::min<long>(
        {t.nDispPointsG, r->nPoints, freqRoom, dataRoom, static_cast<long>(t.velocityG.size())});
    for (long p = 0; p < points; ++p) {
      t.frequencyG[Z(p)] = r->rowFreq[row][p];
      t.velocityG[Z(p)] = r->rowVel[row][p];
      t.wavelengthG[Z(p)] = r->rowWaveL[row][p];
    }
  }
}

void FS_RecallModelPar(int historyIndex) {
  InvAnalRecord* r = HistoryRecord(historyIndex);
  if (!r || !TheoDispInfo || r->nLayers <= 0 || !r->rowH.allocated()) return;
  FModelRecord& t = *TheoDispInfo;
  const int row = RowOf(historyIndex);
  if (row > r->rowH.rhi()) return;
  // The count is bounded by TheoDispInfo's layers, the row's layers, the row's column room and the
  // target vector's size.
  const long n =
      std::min<long>({t.nLayers, r->nLayers, r->rowH.chi() + 1, static_cast<long>(t.layerH.size())});
  for (long i = 0; i < n; ++i) {
    t.layerH[Z(i)] = r->rowH[row][i];
    t.layerVp[Z(i)] = r->rowVp[row][i];
    t.layerVs[Z(i)] = r->rowVs[row][i];
    t.layerRho[Z(i)] = r->rowRho[row][i];
    t.layerNu[Z(i)] = r->rowNu[row][i];
    t.layerDamping[Z(i)] = r->rowDamping[row][i];
  }
}

}  // namespace zv::model
