/*
 * Writes and reads a project's analysis section: masks, then pair records, then the global and the
 * pair dispersion curves, in that fixed order. Store and read functions mirror each other field
 * for field. A pair record's arrays are sized by the line count of its measurement's HWSetup, so
 * db's ID and HWSetup lists must be filled before ReadAnalysis runs. AnalysisLayout adjusts the
 * keys: pairKeyOffset is added to pair keys on store and subtracted on read, and mapKey rewrites
 * the keys of masks, pair records and pair curves but not of global curves. On read, each count is
 * checked against the remaining bytes through Need before anything is allocated.
 */
#include "fileio/analysis_section.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>

#include "numerics/outside_input.h"
#include "project/records/pmeas_info.h"
#include "project/text_format.h"

namespace zv::fileio {

using zv::lists::ListGetItem;
using zv::lists::ListNumItems;
using zv::project::ADisp;
using zv::project::DataBaseRecord;
using zv::project::DispCurveRecord;
using zv::project::GDisp;
using zv::project::kGaborDivisionsMax;
using zv::project::kGaborMapCount;
using zv::project::MaskingInfo;
using zv::project::PMeasInfo;

namespace {

// Byte images: a mask; the part of a pair record that does not depend on its lines (key and
// channels; IRFMODE, two kept doubles, eight corner times; TIMEDIV, time range, FREQDIV,
// frequency range, BETA, BAND, threshold; phase option, spare, point count, included, marker,
// colour; spare double; two polynomial orders) and the part per line (21 arrays of two values,
// a mask flag, three point values); the fixed part of a curve.
constexpr std::size_t kMaskBytes = 3 * kInt32Size + 2 * kDoubleSize + 3 * kInt32Size;
// 14 int32 values and 18 doubles; the Gabor cells are left out because their number depends on the
// divisions, and ReadGabor checks them on its own.
constexpr std::size_t kPairFixedBytes = 3 * kInt32Size + (kInt32Size + 10 * kDoubleSize) +
                                        (2 * kInt32Size + 7 * kDoubleSize) + 6 * kInt32Size + kDoubleSize +
                                        2 * kInt32Size;
// Each of the 21 spectrum arrays holds two values per line; the three point arrays hold one.
constexpr std::size_t kPairBytesPerLine = 21 * 2 * kDoubleSize + kInt32Size + 3 * kDoubleSize;
constexpr std::size_t kCurveFixedBytes = 5 * kInt32Size + kTextSize + kDoubleSize;
constexpr std::size_t kCurveBytesPerPoint = 6 * kDoubleSize;
// One double per map for each cell, since the maps are written side by side.
constexpr std::size_t kGaborCellBytes = kGaborMapCount * kDoubleSize;
// Pair records a project can hold: each carries its three Gabor maps (60 kB) in memory.
constexpr int kMaxPairRecords = 20000;

// Negative counts become 0, so they write and read nothing.
std::size_t Count(long long n) {
  return static_cast<std::size_t>(std::max(n, 0LL));
}

// Frequency lines of the key's measurement; 0 when it cannot size a pair record.
int LinesOfKey(const DataBaseRecord& db, int key) {
  // A key needs both an IDInfo and a HWSetup; StoreAnalysis skips pair records whose key gives 0
  // here, and ReadPair rejects them.
  if (key <= 0) return 0;
  zv::project::IDInfo* id = nullptr;
  zv::project::HWSetup* hw = nullptr;
  if (zv::project::FindFirstByKey(db.IDList.get(), key, id) < 0) return 0;
  if (zv::project::FindFirstByKey(db.HWSetupList.get(), key, hw) < 0) return 0;
  return std::max(hw->nLines, 0);
}

// Channel count of the key's measurement (0 without a HWSetup).
int ChannelsOfKey(const DataBaseRecord& db, int key) {
  zv::project::HWSetup* hw = nullptr;
  if (zv::project::FindFirstByKey(db.HWSetupList.get(), key, hw) < 0) return 0;
  return std::max(hw->nChannels, 0);
}

std::array<const std::vector<double>*, 3> PointArrays(const PMeasInfo& r) {
  return {&r.DispVel, &r.DispFreq, &r.DispWavelength};
}

// Both StorePair and ReadPair walk the backbone corners first and then the smoothing corners,
// which fixes their order in the file.
std::array<double*, 4> Corners(zv::project::IrfParamSet& p, bool backbone) {
  if (backbone) return {&p.BBT1, &p.BBT2, &p.BBT3, &p.BBT4};
  return {&p.SmT1, &p.SmT2, &p.SmT3, &p.SmT4};
}

void StoreMask(ByteWriter& out, const MaskingInfo& m) {
  out.Int32(m.Key);
  out.Int32(m.ChA);
  out.Int32(m.ChB);
  out.Double(m.FreqInit);
  out.Double(m.FreqFinal);
  out.Int32(m.JumpNo);
  out.Int32(m.LineInit);
  out.Int32(m.LineFinal);
}

void StorePair(ByteWriter& out, const PMeasInfo& r, int lines, int keyOffset) {
  const std::size_t m = Count(lines);
  out.Int32(r.Key + keyOffset);
  out.Int32(r.ChA);
  out.Int32(r.ChB);
  for (const std::vector<double>* array : zv::project::PairSpectrumArrays(r)) out.Doubles(*array, 2 * m);
  out.Int32s(r.MaskFlag, m);
  for (const std::vector<double>* array : PointArrays(r)) out.Doubles(*array, m);
  // A copy, because Corners hands out non-const pointers and r is const.
  zv::project::IrfParamSet irf = r.IrfParam;
  out.Int32(irf.IRFMODE);
  out.Double(irf.IrfValue1);
  out.Double(irf.IrfValue2);
  for (bool backbone : {true, false})
    for (double* t : Corners(irf, backbone)) out.Double(*t);
  const zv::project::GaborConfigSet& g = r.GaborConfig;
  // The maps hold 50 x 50 cells; divisions outside that range are stored as their nearest bound.
  const int timeDiv = std::clamp(g.TIMEDIV, 0, kGaborDivisionsMax);
  // Out-of-range divisions are written clamped, so the record reads back within the bounds
  // ReadGabor enforces.
  const int freqDiv = std::clamp(g.FREQDIV, 0, kGaborDivisionsMax);
  out.Int32(timeDiv);
  out.Double(g.INITTIME);
  out.Double(g.FINALTIME);
  out.Int32(freqDiv);
  out.Double(g.INITFREQ);
  out.Double(g.FINALFREQ);
  out.Double(g.BETA);
  out.Double(g.BAND);
  out.Double(g.CNTTHRESHOLD);
  // Cell by cell, the maps' values of a cell side by side: gathered a row of cells at a time.
  std::vector<double> row(static_cast<std::size_t>(timeDiv) * kGaborMapCount);
  for (int i = 0; i < freqDiv; ++i) {
    // With timeDiv = 3 a row reads cell 0 of every map, then cell 1 of every map, then cell 2, the
    // same i, j, map order in which ReadGabor reads.
    std::size_t k = 0;
    for (int j = 0; j < timeDiv; ++j)
      for (const auto& map : r.GaborMap)
        row[k++] = map[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    out.Doubles(row, row.size());
  }
  out.Int32(r.PhaseOption);
  out.Int32(r.Spare);
  out.Int32(r.NumDispPoints);
  out.Int32(r.Included);
  out.Int32(r.Marker);
  out.Int32(r.Color);
  out.Double(r.Spare2);
  out.Int32(r.PolyOrder);
  out.Int32(r.PolyAux);
}

void StoreCurve(ByteWriter& out, const DispCurveRecord& c) {
  // A negative NumPoints is written as 0, so the stored count matches the number of values that
  // follow it.
  const int np = std::max(c.NumPoints, 0);
  out.Int32(c.Key);
  out.Int32(np);
  out.Int32(c.Chan1);
  out.Int32(c.Chan2);
  out.Int32(c.TomoFlag);
  out.Text(c.Name);
  out.Double(c.Position);
  for (const zv::numerics::DVector* v : {&c.Freq, &c.Vel, &c.WaveL, &c.Amp, &c.VelSD, &c.AmpSD}) {
    // Elements 1..np of the 1-based array.
    const std::span<const double> values =
        v->size() > 0 ? std::span<const double>(v->base() + 1, static_cast<std::size_t>(v->size()))
                      : std::span<const double>();
    out.Doubles(values, Count(np));
  }
}

template <class T>
void StoreCurves(ByteWriter& out, const zv::project::OwningList<T>& list) {
  // List items are numbered from 1.
  const int g = ListNumItems(list);
  out.Int32(g);
  for (int i = 1; i <= g; ++i) StoreCurve(out, *ListGetItem(list, i));
}

int MapKey(const AnalysisLayout& layout, int key) {
  return layout.mapKey ? layout.mapKey(key) : key;
}

bool ReadMask(ByteReader& in, MaskingInfo& m, const AnalysisLayout& layout) {
  // The key is mapped only when it was read; only the final read's result is returned.
  if (in.Int32(m.Key, "the mask's key")) m.Key = MapKey(layout, m.Key);
  in.Int32(m.ChA, "the mask's channel A");
  in.Int32(m.ChB, "the mask's channel B");
  in.Double(m.FreqInit, "the mask's initial frequency");
  in.Double(m.FreqFinal, "the mask's final frequency");
  in.Int32(m.JumpNo, "the mask's jumps");
  in.Int32(m.LineInit, "the mask's initial line");
  return in.Int32(m.LineFinal, "the mask's final line");
}

// Whether mask `index` can be one of `db`: its key names a measurement with a hardware set-up,
// its channels are channels of it and its frequencies are finite numbers. Fails the read when not.
bool CheckMask(ByteReader& in, const DataBaseRecord& db, const MaskingInfo& m, int index) {
  const std::string which = "mask " + std::to_string(index);
  zv::project::IDInfo* id = nullptr;
  // The key must name an IDInfo and a HWSetup with more than 0 lines, the same test that sizes
  // pair records.
  if (zv::project::FindFirstByKey(db.IDList.get(), m.Key, id) < 0 || LinesOfKey(db, m.Key) <= 0)
    return in.Fail(ReadStatus::Damaged, which + " names measurement key " + std::to_string(m.Key) +
                                            ", which the project does not hold");
  const int channels = ChannelsOfKey(db, m.Key);
  // Channels are 0-based; a measurement with 0 channels gives the range 0 to -1, which rejects
  // every channel.
  if (!in.InRange(m.ChA, 0, channels - 1, which + ": channel A") ||
      !in.InRange(m.ChB, 0, channels - 1, which + ": channel B"))
    return false;
  // Rejects NaN and infinities; finite masks that end below their start pass this check, and
  // ReadAnalysis drops them.
  if (!std::isfinite(m.FreqInit) || !std::isfinite(m.FreqFinal))
    return in.Fail(ReadStatus::Damaged, which + ": its frequencies are not finite numbers");
  return true;
}

// The message on a mask whose final frequency lies below its initial one (it masks no line).
std::string InvertedMaskNote(const DataBaseRecord& db, const MaskingInfo& m) {
  zv::project::IDInfo* id = nullptr;
  const std::string measurement =
      zv::project::FindFirstByKey(db.IDList.get(), m.Key, id) >= 0
          ? "measurement " + zv::numerics::QuotedArgument(zv::project::FieldString(id->measID))
          : "the measurement of key " + std::to_string(m.Key);
  // Channels are shown 1-based and widened first, so adding 1 cannot overflow.
  return zv::project::Printf(
      "The mask %g to %g Hz of %s, channels %lld and %lld, ends below its start and was left out.",
      m.FreqInit, m.FreqFinal, measurement.c_str(), static_cast<long long>(m.ChA) + 1,
      static_cast<long long>(m.ChB) + 1);
}

bool ReadGabor(ByteReader& in, PMeasInfo& r) {
  zv::project::GaborConfigSet& g = r.GaborConfig;
  in.Int32(g.TIMEDIV, "TIMEDIV");
  // Each division count is checked before it becomes a loop bound and a factor in the Need check
  // below.
  if (!in.InRange(g.TIMEDIV, 0, kGaborDivisionsMax, "Gabor time divisions")) return false;
  in.Double(g.INITTIME, "INITTIME");
  in.Double(g.FINALTIME, "FINALTIME");
  in.Int32(g.FREQDIV, "FREQDIV");
  if (!in.InRange(g.FREQDIV, 0, kGaborDivisionsMax, "Gabor frequency divisions")) return false;
  in.Double(g.INITFREQ, "INITFREQ");
  in.Double(g.FINALFREQ, "FINALFREQ");
  in.Double(g.BETA, "BETA");
  in.Double(g.BAND, "BAND");
  in.Double(g.CNTTHRESHOLD, "CNTTHRESHOLD");
  // The product is taken in long long; for example 3 x 4 divisions need 12 cells of
  // kGaborCellBytes each before any cell is read.
  if (!in.Need(static_cast<long long>(g.FREQDIV) * g.TIMEDIV, kGaborCellBytes, "Gabor cells")) return false;
  for (int i = 0; i < g.FREQDIV; ++i)
    for (int j = 0; j < g.TIMEDIV; ++j)
      for (auto& map : r.GaborMap)
        in.Double(map[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)], "a Gabor cell");
  return in.Ok();
}

std::unique_ptr<PMeasInfo> ReadPair(ByteReader& in, const DataBaseRecord& db, const AnalysisLayout& layout) {
  int stored = 0;
  if (!in.Int32(stored, "the pair record's key")) return nullptr;
  // Computed in long long so subtracting the offset cannot overflow; with offset 1000, a stored
  // 1005 gives 5, and a stored 999 gives -1, which is rejected.
  const long long unshifted = static_cast<long long>(stored) - layout.pairKeyOffset;
  if (layout.pairKeyOffset != 0 && !in.InRange(unshifted, 0, INT_MAX, "key of a pair record")) return nullptr;
  const int key = MapKey(layout, static_cast<int>(unshifted));
  // The key is mapped before it is looked up, so the line count comes from the mapped measurement.
  const int lines = LinesOfKey(db, key);
  if (lines <= 0) {
    in.Fail(ReadStatus::Damaged,
            "a pair record of key " + std::to_string(key) + " has no measurement to size it");
    return nullptr;
  }
  // Checking the bytes first keeps a damaged line count from sizing large arrays.
  if (!in.Need(lines, kPairBytesPerLine, "lines of a pair record")) return nullptr;
  auto r = std::make_unique<PMeasInfo>();
  zv::project::SetupPairMeasArrays(*r, lines);
  r->Key = key;
  const std::size_t m = Count(lines);
  in.Int32(r->ChA, "channel A");
  in.Int32(r->ChB, "channel B");
  // The channels index raw-data rows and receiver locations of the measurement.
  const int channels = ChannelsOfKey(db, key);
  if (!in.InRange(r->ChA, 0, channels - 1, "channel A of a pair record") ||
      !in.InRange(r->ChB, 0, channels - 1, "channel B of a pair record"))
    return nullptr;
  for (std::vector<double>* array : zv::project::PairSpectrumArrays(*r))
    in.Doubles(*array, 2 * m, "a pair spectrum");
  in.Int32s(r->MaskFlag, m, "the mask flags");
  for (std::vector<double>* array : {&r->DispVel, &r->DispFreq, &r->DispWavelength})
    in.Doubles(*array, m, "the dispersion points");
  zv::project::IrfParamSet& irf = r->IrfParam;
  in.Int32(irf.IRFMODE, "IRFMODE");
  in.Double(irf.IrfValue1, "the window settings");
  in.Double(irf.IrfValue2, "the window settings");
  for (bool backbone : {true, false})
    for (double* t : Corners(irf, backbone)) in.Double(*t, "a window corner time");
  if (!ReadGabor(in, *r)) return nullptr;
  in.Int32(r->PhaseOption, "the phase option");
  if (!in.InRange(r->PhaseOption, 0, 2, "phase option")) return nullptr;
  in.Int32(r->Spare, "the spare integer");
  in.Int32(r->NumDispPoints, "the point count");
  // There is one point slot per line, so the count cannot exceed lines.
  if (!in.InRange(r->NumDispPoints, 0, lines, "dispersion point count")) return nullptr;
  in.Int32(r->Included, "the include flag");
  in.Int32(r->Marker, "the marker");
  in.Int32(r->Color, "the colour");
  in.Double(r->Spare2, "the spare double");
  in.Int32(r->PolyOrder, "the polynomial order");
  // Only the last field's read is checked here.
  if (!in.Int32(r->PolyAux, "the second polynomial setting")) return nullptr;
  return r;
}

std::unique_ptr<DispCurveRecord> ReadCurve(ByteReader& in, const AnalysisLayout* mapped) {
  auto c = std::make_unique<DispCurveRecord>();
  int np = 0;
  // Global curves are read with mapped null, so their keys stay as stored.
  if (in.Int32(c->Key, "the curve's key") && mapped != nullptr) c->Key = MapKey(*mapped, c->Key);
  in.Int32(np, "the curve's point count");
  in.Int32(c->Chan1, "the curve's first integer");
  in.Int32(c->Chan2, "the curve's second integer");
  in.Int32(c->TomoFlag, "the curve's third integer");
  in.Text(c->Name, "the curve's name");
  in.Double(c->Position, "the curve's position");
  if (!in.Need(np, kCurveBytesPerPoint, "curve points")) return nullptr;
  zv::project::AllocateDispArrays(*c, np);
  for (zv::numerics::DVector* v : {&c->Freq, &c->Vel, &c->WaveL, &c->Amp, &c->VelSD, &c->AmpSD})
    in.Doubles(std::span<double>(v->base() + 1, Count(np)), Count(np), "curve points");
  if (!in.Ok()) return nullptr;
  return c;
}

// `mapped`: the layout whose key map the curves' keys go through; null keeps them.
bool ReadCurves(ByteReader& in, zv::project::OwningList<DispCurveRecord>& list, const char* name,
                const AnalysisLayout* mapped) {
  // The old curves are freed first, so a read that fails partway leaves only the curves read so
  // far.
  zv::project::FreeDispList(list.get());
  int g = 0;
  // Need checks that g fixed curve parts fit before the loop starts.
  if (!in.Int32(g, "the number of curves") || !in.Need(g, kCurveFixedBytes, "curves")) return false;
  for (int i = 1; i <= g; ++i) {
    std::unique_ptr<DispCurveRecord> curve = ReadCurve(in, mapped);
    if (!curve) {
      // For example "in pair curve 3".
      in.AddContext(std::string("in ") + name + " curve " + std::to_string(i));
      return false;
    }
    zv::lists::ListInsertItem(list, std::move(curve), zv::lists::kEndOfList);
  }
  return true;
}

}  // namespace

void StoreAnalysis(ByteWriter& out, const DataBaseRecord& db, const AnalysisLayout& layout) {
  // Every mask is written, with no check against the measurements.
  const int p = ListNumItems(db.MaskingInfoList);
  out.Int32(p);
  for (int i = 1; i <= p; ++i) StoreMask(out, *ListGetItem(db.MaskingInfoList, i));

  const int pairs = ListNumItems(db.PMeasInfoList);
  int q = 0;
  // The count comes first in the file, so it is taken in a separate pass that applies the same
  // line test as the writing loop.
  for (int i = 1; i <= pairs; ++i)
    if (LinesOfKey(db, ListGetItem(db.PMeasInfoList, i)->Key) > 0) ++q;
  out.Int32(q);
  for (int i = 1; i <= pairs; ++i) {
    const PMeasInfo& r = *ListGetItem(db.PMeasInfoList, i);
    const int lines = LinesOfKey(db, r.Key);
    // The offset is added here and subtracted by ReadPair.
    if (lines > 0) StorePair(out, r, lines, layout.pairKeyOffset);
  }
  StoreCurves(out, db.GDispList);
  StoreCurves(out, db.ADispList);
}

int ReadAnalysis(ByteReader& in, DataBaseRecord& db, const AnalysisLayout& layout,
                 std::vector<std::string>* notes) {
  int p = 0;
  // Masks are appended to whatever MaskingInfoList already holds; pair records and curves are
  // cleared first.
  if (!in.Int32(p, "the number of masks") || !in.Need(p, kMaskBytes, "masks")) return -1;
  for (int i = 1; i <= p; ++i) {
    auto mask = std::make_unique<MaskingInfo>();
    if (!ReadMask(in, *mask, layout)) return -1;
    if (layout.checkMasks && !CheckMask(in, db, *mask, i)) return -1;
    // The negated test also drops masks with NaN frequencies when checkMasks is off; a mask from
    // 10 to 5 Hz is left out with a note, and notes may be null.
    if (!(mask->FreqFinal >= mask->FreqInit)) {
      if (notes != nullptr) notes->push_back(InvertedMaskNote(db, *mask));
      continue;
    }
    zv::lists::ListInsertItem(db.MaskingInfoList, std::move(mask), zv::lists::kEndOfList);
  }

  zv::lists::ListClear(db.PMeasInfoList);
  int q = 0;
  // The record count is capped, then each record must have room for its fixed part and at least
  // one line.
  if (!in.Int32(q, "the number of pair records") ||
      !in.InRange(q, 0, kMaxPairRecords, "number of pair records") ||
      !in.Need(q, kPairFixedBytes + kPairBytesPerLine, "pair records"))
    return -1;
  for (int i = 1; i <= q; ++i) {
    std::unique_ptr<PMeasInfo> pair = ReadPair(in, db, layout);
    if (!pair) {
      in.AddContext("in pair record " + std::to_string(i));
      return -1;
    }
    zv::lists::ListInsertItem(db.PMeasInfoList, std::move(pair), zv::lists::kEndOfList);
  }
  // On any failure the function returns -1 with db partly filled; the reader holds the message and
  // its context.
  if (!ReadCurves(in, db.GDispList, "global", nullptr) || !ReadCurves(in, db.ADispList, "pair", &layout))
    return -1;
  return 0;
}

}  // namespace zv::fileio
