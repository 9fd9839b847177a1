#include "modeling/fmodel/length_units.h"

#include <vector>

#include "analysis/rep/unit_conversion.h"

using zv::numerics::DMatrix;

namespace zv::model {

namespace {

using zv::analysis::ConvertLength;

void ConvertAll(std::vector<double>& values, double oldFactor, double newFactor) {
  for (double& v : values) v = ConvertLength(v, oldFactor, newFactor);
}

void ConvertAll(DMatrix& m, double oldFactor, double newFactor) {
  if (!m.allocated()) return;
  for (long row = m.rlo(); row <= m.rhi(); ++row)
    for (long column = m.clo(); column <= m.chi(); ++column)
      m[row][column] = ConvertLength(m[row][column], oldFactor, newFactor);
}

}  // namespace

void ConvertModelLengths(FModelRecord& r, double oldFactor, double newFactor) {
  for (std::vector<double>* values : {&r.layerH, &r.layerVp, &r.layerVs, &r.velocityG, &r.wavelengthG,
                                      &r.receiverLoc, &r.velocityA, &r.wavelengthA})
    ConvertAll(*values, oldFactor, newFactor);
  r.GlobalRec1Loc = ConvertLength(r.GlobalRec1Loc, oldFactor, newFactor);
  r.GlobalRec2Loc = ConvertLength(r.GlobalRec2Loc, oldFactor, newFactor);
  if (r.xDomainType != 2) {
    r.xMinGlobal = ConvertLength(r.xMinGlobal, oldFactor, newFactor);
    r.xMaxGlobal = ConvertLength(r.xMaxGlobal, oldFactor, newFactor);
  }
}

void ConvertHistoryLengths(InvAnalRecord& r, double oldFactor, double newFactor) {
  for (DMatrix* m : {&r.rowDepth, &r.rowH, &r.rowVp, &r.rowVs, &r.rowVel, &r.rowWaveL})
    ConvertAll(*m, oldFactor, newFactor);
  if (r.rowRMS.allocated())
    for (long i = r.rowRMS.lo(); i <= r.rowRMS.hi(); ++i)
      if (r.rowRMS[i] > 0.0) r.rowRMS[i] = ConvertLength(r.rowRMS[i], oldFactor, newFactor);
  for (double* bound : {&r.LB_H, &r.UB_H, &r.LB_VS, &r.UB_VS})
    *bound = ConvertLength(*bound, oldFactor, newFactor);
}

}  // namespace zv::model
