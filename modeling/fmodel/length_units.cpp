/*
 * Converts every stored length and velocity from one unit to another through a table of rows. Each
 * row pairs a description with a function that walks one group of values in the given records and
 * passes each through ConvertLength with the old and new factors. ConvertStoredLengths applies the
 * rows in table order, and StoredLengthQuantities returns the same table, so a caller can list
 * what a change of unit touches. A record given as nullptr is skipped row by row, so the records
 * that are present still convert. No row marks that it has run, so each change of unit must be
 * applied exactly once.
 */
#include "modeling/fmodel/length_units.h"

#include <vector>

#include "analysis/rep/unit_conversion.h"

using zv::numerics::DMatrix;

namespace zv::model {

namespace {

using zv::analysis::ConvertLength;

// Every element is converted, including any beyond the record's counts.
void ConvertAll(std::vector<double>& values, double oldFactor, double newFactor) {
  for (double& v : values) v = ConvertLength(v, oldFactor, newFactor);
}

// Bounds are inclusive at both ends; an unallocated matrix is left alone.
void ConvertAll(DMatrix& m, double oldFactor, double newFactor) {
  if (!m.allocated()) return;
  for (long row = m.rlo(); row <= m.rhi(); ++row)
    for (long column = m.clo(); column <= m.chi(); ++column)
      m[row][column] = ConvertLength(m[row][column], oldFactor, newFactor);
}

// The forward model and its theoretical curves, which share one layout.
template <class Convert>
void EachModel(const StoredRecords& r, Convert convert) {
  // Only fmodel and theo are walked, whichever of them is present.
  for (FModelRecord* m : {r.fmodel, r.theo})
    if (m != nullptr) convert(*m);
}

// The candidates and the inversion history.
template <class Convert>
void EachHistory(const StoredRecords& r, Convert convert) {
  for (InvAnalRecord* h : {r.smp, r.inv})
    if (h != nullptr) convert(*h);
}

// Every array entry is converted, whatever the counts.
constexpr StoredLengthQuantity kQuantities[] = {
    {"the source and receiver locations of every measurement set-up",
     [](const StoredRecords& r, double o, double n) {
       if (r.db == nullptr) return;
       const auto* setups = r.db->MeasList.get();
       // The list is 1-based, items 1 through ListNumItems; a missing item is skipped.
       for (int p = 1; p <= zv::lists::ListNumItems(setups); ++p) {
         zv::project::MeasSetup* meas = zv::lists::ListGetItem(setups, p);
         if (meas == nullptr) continue;
         meas->sourceLoc = ConvertLength(meas->sourceLoc, o, n);
         ConvertAll(meas->recLoc, o, n);
       }
     }},
    {"the velocities and wavelengths of every pair's dispersion points",
     [](const StoredRecords& r, double o, double n) {
       if (r.db != nullptr) zv::analysis::ConvertPairLengths(r.db->PMeasInfoList.get(), o, n);
     }},
    {"the velocities, wavelengths and velocity deviations of the global curves, and their positions",
     [](const StoredRecords& r, double o, double n) {
       if (r.db != nullptr) zv::analysis::ConvertCurveLengths(r.db->GDispList.get(), o, n, true);
     }},
    {"the velocities, wavelengths and velocity deviations of the array curves",
     [](const StoredRecords& r, double o, double n) {
       if (r.db != nullptr) zv::analysis::ConvertCurveLengths(r.db->ADispList.get(), o, n, false);
     }},
    {"the layer thicknesses and P- and S-wave velocities of the forward model and of the theoretical curves",
     [](const StoredRecords& r, double o, double n) {
       EachModel(r, [o, n](FModelRecord& m) {
         for (std::vector<double>* v : {&m.layerH, &m.layerVp, &m.layerVs}) ConvertAll(*v, o, n);
       });
     }},
    {"their global curves' velocities and wavelengths",
     [](const StoredRecords& r, double o, double n) {
       EachModel(r, [o, n](FModelRecord& m) {
         ConvertAll(m.velocityG, o, n);
         ConvertAll(m.wavelengthG, o, n);
       });
     }},
    {"their global curves' two receiver distances",
     [](const StoredRecords& r, double o, double n) {
       EachModel(r, [o, n](FModelRecord& m) {
         m.GlobalRec1Loc = ConvertLength(m.GlobalRec1Loc, o, n);
         m.GlobalRec2Loc = ConvertLength(m.GlobalRec2Loc, o, n);
       });
     }},
    {"their generated x ranges of wavelengths (xDomainType not 2; a range of frequencies stays)",
     [](const StoredRecords& r, double o, double n) {
       EachModel(r, [o, n](FModelRecord& m) {
         // With xDomainType 2 the range holds frequencies, which no change of length unit affects.
         if (m.xDomainType == 2) return;
         m.xMinGlobal = ConvertLength(m.xMinGlobal, o, n);
         m.xMaxGlobal = ConvertLength(m.xMaxGlobal, o, n);
       });
     }},
    {"their receiver locations",
     [](const StoredRecords& r, double o, double n) {
       EachModel(r, [o, n](FModelRecord& m) { ConvertAll(m.receiverLoc, o, n); });
     }},
    {"their array curves' velocities and wavelengths",
     [](const StoredRecords& r, double o, double n) {
       EachModel(r, [o, n](FModelRecord& m) {
         ConvertAll(m.velocityA, o, n);
         ConvertAll(m.wavelengthA, o, n);
       });
     }},
    {"the depths, thicknesses and P- and S-wave velocities of every row of the candidates and the inversion",
     [](const StoredRecords& r, double o, double n) {
       EachHistory(r, [o, n](InvAnalRecord& h) {
         for (DMatrix* m : {&h.rowDepth, &h.rowH, &h.rowVp, &h.rowVs}) ConvertAll(*m, o, n);
       });
     }},
    {"the curve velocities and wavelengths of every row",
     [](const StoredRecords& r, double o, double n) {
       EachHistory(r, [o, n](InvAnalRecord& h) {
         ConvertAll(h.rowVel, o, n);
         ConvertAll(h.rowWaveL, o, n);
       });
     }},
    {"the RMS error of every row, a velocity (-1, the mark of a row without points, stays)",
     [](const StoredRecords& r, double o, double n) {
       EachHistory(r, [o, n](InvAnalRecord& h) {
         if (!h.rowRMS.allocated()) return;
         // Only positive values are converted: with factors 1 and 2, an RMS of 10 becomes 5, while
         // -1 (and 0) stay.
         for (long i = h.rowRMS.lo(); i <= h.rowRMS.hi(); ++i)
           if (h.rowRMS[i] > 0.0) h.rowRMS[i] = ConvertLength(h.rowRMS[i], o, n);
       });
     }},
    {"the bounds of thickness and S-wave velocity",
     [](const StoredRecords& r, double o, double n) {
       EachHistory(r, [o, n](InvAnalRecord& h) {
         // Bounds are converted whatever their value, unlike the factors below.
         for (double* bound : {&h.LB_H, &h.UB_H, &h.LB_VS, &h.UB_VS}) *bound = ConvertLength(*bound, o, n);
       });
     }},
    {"the uncertainty factors of thickness and S-wave velocity that are absolute (1 and above; a factor "
     "below 1 is a share of the value)",
     [](const StoredRecords& r, double o, double n) {
       EachHistory(r, [o, n](InvAnalRecord& h) {
         for (double* factor : {&h.UF_H, &h.UF_VS})
           if (*factor >= 1.0) *factor = ConvertLength(*factor, o, n);
       });
     }},
};

}  // namespace

std::span<const StoredLengthQuantity> StoredLengthQuantities() {
  // The span covers the static table, so it stays valid for the whole run.
  return kQuantities;
}

void ConvertStoredLengths(const StoredRecords& records, double oldFactor, double newFactor) {
  // Rows run in table order; each row skips the records it finds missing.
  for (const StoredLengthQuantity& q : kQuantities) q.convert(records, oldFactor, newFactor);
}

}  // namespace zv::model
