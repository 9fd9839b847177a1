/*
 * Builds and releases the dispersion-curve records and creates the averaging settings.
 * AllocateDispArrays does the array work for both record kinds. MakeGlobalDisp and
 * AllocateADispArray set the header fields first and then call it, so NumPoints always matches the
 * capacity they were given.
 */
#include "project/records/disp_curves.h"

#include <algorithm>

namespace zv::project {

std::unique_ptr<CDispParameterRecord> CDispParameter;

void AllocateDispArrays(DispCurveRecord& record, int capacity) {
  // A negative capacity is clamped, so -5 gives six empty arrays [1..0] and NumPoints 0.
  const long n = std::max(capacity, 0);
  for (zv::numerics::DVector* v :
       {&record.Freq, &record.Vel, &record.WaveL, &record.Amp, &record.VelSD, &record.AmpSD})
    *v = zv::numerics::dvector(1, n);
  record.NumPoints = static_cast<int>(n);
}

void FreeDispArrays(DispCurveRecord& record) {
  // These are the same six arrays as AllocateDispArrays, and lower bound 1 matches their 1-based
  // allocation.
  for (zv::numerics::DVector* v :
       {&record.Freq, &record.Vel, &record.WaveL, &record.Amp, &record.VelSD, &record.AmpSD})
    zv::numerics::free_dvector(*v, 1);
}

std::unique_ptr<GDisp> MakeGlobalDisp(std::string_view projectID, int capacity) {
  auto record = std::make_unique<GDisp>();
  record->Key = 0;
  record->Chan1 = 1;
  record->Chan2 = 1;
  record->TomoFlag = 1;
  // The substr cuts a longer project ID to 255 characters; CopyTextField alone would refuse it and
  // leave the name empty.
  CopyTextField(record->Name, projectID.substr(0, kTextFieldSize - 1));
  AllocateDispArrays(*record, capacity);
  return record;
}

std::unique_ptr<ADisp> AllocateADispArray(int key, int chA, int chB, int capacity) {
  auto record = std::make_unique<ADisp>();
  record->Key = key;
  record->Chan1 = chA;
  record->Chan2 = chB;
  AllocateDispArrays(*record, capacity);
  return record;
}

void SetupCDispParameter() {
  auto p = std::make_unique<CDispParameterRecord>();
  p->nG = 50;
  p->nA = 30;
  p->nSpanG = 40;
  p->nSpanA = 40;
  p->domain = 1;
  p->ratioG = 1.07;
  p->ratioA = 1.13;
  p->polyG = 4;
  p->pairPolyOrder = 5;
  p->pairPolyAux = 0;
  // The record is fully set before it is published, so CDispParameter never points at a half-set
  // record; any earlier record is released here.
  CDispParameter = std::move(p);
}

}  // namespace zv::project
