/*
 * Renders the representative-curve files as text. DescribedPairs picks the pairs and their offsets
 * from the source. ReceiverArrayLines collects the distinct offsets in a zero-filled slot array,
 * sorts it and keeps the positive tail. SaveGCD prints each global curve point by point, SaveICD
 * prints one column per described pair against the first pair's frequencies, and RedText joins the
 * two sections.
 */
#include "analysis/rep/curve_files.h"

#include <cstdarg>

#include "analysis/lsq/index_sort.h"
#include "numerics/c_format.h"

using zv::project::DispCurveRecord;

namespace zv::analysis {

namespace {

// The printf attribute lets the compiler check each Append's arguments against its format string.
void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  out += zv::numerics::FormatCv(format, args);
  va_end(args);
}

// Out-of-range indices read 0.0, so a column with fewer points than the reference, or a short
// vector, prints zeros instead of reading past its data.
double ValueAt(const zv::numerics::DVector& v, const DispCurveRecord& curve, int i) {
  return i >= 1 && i <= curve.NumPoints && i <= v.hi() ? v[i] : 0.0;
}

}  // namespace

// Zero marks an empty slot, so value 0.0 matches the first empty slot and is never stored.
// ReceiverArrayLines gives 2m slots for at most 2m values, so a free slot is always found.
void InsertRecLocInArray(int n, double* slots, double value) {
  for (int i = 0; i < n; ++i)
    if (slots[i] == value) return;
  for (int i = 0; i < n; ++i) {
    if (slots[i] == 0.0) {
      slots[i] = value;
      return;
    }
  }
}

void ChannelNOofRecLoc(int n, const double* slots, double value, int& index) {
  index = 1;
  for (int i = 0; i < n; ++i) {
    if (slots[i] == value) {
      index = i;
      return;
    }
  }
}

void ReceiverArrayLines(const std::vector<std::pair<double, double>>& offsets, std::string& line1,
                        std::string& line2) {
  line1.clear();
  line2.clear();
  const int m = static_cast<int>(offsets.size());
  if (m == 0) return;
  std::vector<double> slots(static_cast<std::size_t>(2 * m), 0.0);
  for (const auto& [a, b] : offsets) {
    InsertRecLocInArray(2 * m, slots.data(), a);
    InsertRecLocInArray(2 * m, slots.data(), b);
  }
  sort3(2 * m, slots.data(), nullptr, nullptr, nullptr, 0);
  // Stays 2m when no offset is positive, which gives a count of 0 and no values on line1.
  int first = 2 * m;
  for (int i = 0; i < 2 * m; ++i) {
    if (slots[static_cast<std::size_t>(i)] > 0.0) {
      first = i;
      break;
    }
  }
  // Example: offsets (10,20) and (10,30) leave slots 10,20,30,0,0,0, sorted to 0,0,0,10,20,30.
  // first is then 3, so line1 is 3 followed by 10, 20 and 30, and line2 is 2 followed by 1 2 and 1
  // 3.
  Append(line1, "%d\t", 2 * m - first);
  for (int i = first; i < 2 * m; ++i) Append(line1, "%lf\t", slots[static_cast<std::size_t>(i)]);
  Append(line2, "%d\t", m);
  for (const auto& [a, b] : offsets) {
    int ia = 0, ib = 0;
    ChannelNOofRecLoc(2 * m, slots.data(), a, ia);
    ChannelNOofRecLoc(2 * m, slots.data(), b, ib);
    // Subtracting first turns a 0-based slot index into a 1-based position among the positive
    // offsets.
    Append(line2, "%d  %d\t", ia - first + 1, ib - first + 1);
  }
}

std::vector<DescribedPair> DescribedPairs(const RepCurveData& data) {
  std::vector<DescribedPair> out;
  const int count = zv::lists::ListNumItems(data.pairs);
  for (int position = 1; position <= count; ++position) {
    const project::PMeasInfo* pair = zv::lists::ListGetItem(data.pairs, position);
    if (pair == nullptr || pair->Included != 1 || UsablePointCount(*pair) <= 0) continue;
    // Without a site lookup the default PairSite has no set-up, so no pair is described.
    const PairSite site = data.site ? data.site(*pair) : PairSite{};
    if (!site.hasSetup) continue;
    DispCurveRecord* curve = nullptr;
    if (GetADispFromKey(data.arrays, pair->Key, pair->ChA, pair->ChB, curve) < 0) continue;
    out.push_back(DescribedPair{pair, curve, site.locA - site.source, site.locB - site.source});
  }
  return out;
}

namespace {

void ReceiverLinesOf(const std::vector<DescribedPair>& pairs, std::string& line1, std::string& line2) {
  std::vector<std::pair<double, double>> offsets;
  for (const DescribedPair& d : pairs) offsets.emplace_back(d.offsetA, d.offsetB);
  ReceiverArrayLines(offsets, line1, line2);
}

}  // namespace

void GetReceiverArrays(const RepCurveData& data, std::string& line1, std::string& line2) {
  ReceiverLinesOf(DescribedPairs(data), line1, line2);
}

std::string SaveGCD(const CurveList* global, const CurveIDs& ids) {
  std::string out;
  const int count = zv::lists::ListNumItems(global);
  for (int position = 1; position <= count; ++position) {
    const DispCurveRecord* curve = zv::lists::ListGetItem(global, position);
    if (curve == nullptr) continue;
    const auto [proj, meas] = ids ? ids(curve->Key) : std::pair<std::string, std::string>{};
    Append(out, "ProjID:%s, MeasID: %s\n", proj.c_str(), meas.c_str());
    // A negative NumPoints prints a count of 0 and no rows.
    const int n = std::max(0, curve->NumPoints);
    Append(out, "%d\n", n);
    for (int i = 1; i <= n; ++i)
      Append(out, "%12.7lf %12.7lf %12.7lf %12.7lf 1 3 \n", ValueAt(curve->Vel, *curve, i),
             ValueAt(curve->Freq, *curve, i), ValueAt(curve->WaveL, *curve, i),
             ValueAt(curve->VelSD, *curve, i));
  }
  return out;
}

std::string SaveICD(const RepCurveData& data) {
  std::string out;
  // An empty array list yields no text at all, not even the leading 1.
  if (zv::lists::ListNumItems(data.arrays) == 0) return out;
  const std::vector<DescribedPair> columns = DescribedPairs(data);
  std::string line1, line2;
  ReceiverLinesOf(columns, line1, line2);
  out += "1\n" + line1 + "\n" + line2 + "\n";
  // With no described pair n is 0, so the row loops never dereference the null reference.
  const DispCurveRecord* reference = columns.empty() ? nullptr : columns.front().curve;
  const int n = reference != nullptr ? std::max(0, reference->NumPoints) : 0;
  Append(out, "%d\n\n", n);
  using Field = zv::numerics::DVector DispCurveRecord::*;
  const std::pair<const char*, Field> blocks[] = {
      {"[Velocity]", &DispCurveRecord::Vel},
      {"[StdDev of Velocity]", &DispCurveRecord::VelSD},
      {"[Amplitude]", &DispCurveRecord::Amp},
      {"[StdDev of Amplitude]", &DispCurveRecord::AmpSD},
  };
  for (const auto& [header, field] : blocks) {
    out += header;
    out += "\n";
    for (int i = n; i >= 1; --i) {
      Append(out, "%12.7lf ", ValueAt(reference->Freq, *reference, i));
      for (const DescribedPair& column : columns)
        Append(out, "%12.7lf ", ValueAt(column.curve->*field, *column.curve, i));
      out += "\n";
    }
    out += "\n";
  }
  return out;
}

std::string RedText(const RepCurveData& data, const CurveIDs& ids) {
  return "*GCD\n" + SaveGCD(data.global, ids) + "\n\n*ICD\n" + SaveICD(data);
}

}  // namespace zv::analysis
