/*
 * Runs one update. FS_MaxLiklihood first checks that some point is usable, then SelectUsedData
 * packs the usable points into compact arrays and FS_Setup_Cm rebuilds Cm. NOBS and NDATA are
 * lowered to that count while MaxLikelihoodChange works. MaxLikelihoodChange does its algebra on
 * local Flat matrices and copies the results into the engine's EDMatrix members. Everything shares
 * the global Eng, so FS_Setup_Cm must run before MaxLikelihoodChange reads Eng.Cm.
 */
#include "modeling/engine/ml_update.h"

#include <cmath>
#include <string>

#include "modeling/engine/engine_progress.h"
#include "modeling/engine/engine_messages.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/forward_curve.h"
#include "modeling/engine/inversion_writers.h"
#include "modeling/engine/layer_model.h"
#include "modeling/engine/model_bounds.h"
#include "numerics/linalg.h"
#include "numerics/run_error.h"

using zv::numerics::kNumericalRunTimeErrorText;

namespace zv::model {

namespace {

// A flat 1-based column-major matrix of r rows and c columns.
struct Flat {
  // Storage is rows*cols+1 doubles with index 0 unused, and (i, j) sits at (j-1)*r + i; in a 3x2
  // matrix, (2, 2) is a[5].
  int r = 0, c = 0;
  std::vector<double> a;
  Flat(int rows, int cols) : r(rows), c(cols), a(static_cast<std::size_t>(rows) * cols + 1, 0.0) {}
  double& operator()(int i, int j) { return a[static_cast<std::size_t>(j - 1) * r + i]; }
  double* base() { return a.data(); }
};

// Starts at 1 because slot 0 is never part of the matrix.
bool AllFinite(const Flat& m) {
  for (std::size_t i = 1; i < m.a.size(); ++i)
    if (!std::isfinite(m.a[i])) return false;
  return true;
}

// y := inverse of the n x n matrix m (m is consumed); false when singular or not finite.
bool Invert(Flat& m, Flat& y) {
  // Any non-zero return of FS_InvMatrix counts as singular; a finite-looking result is still
  // checked element by element.
  if (numerics::FS_InvMatrix(m.base(), m.r, y.base()) != 0) return false;
  return AllFinite(y);
}

void StoreEngine(EDMatrix& target, Flat& m) {
  target.Shape(m.r, m.c);
  for (int j = 1; j <= m.c; ++j)
    for (int i = 1; i <= m.r; ++i) target(i, j) = m(i, j);
}

}  // namespace

// Equal counts take the model-space form; 10 data with 4 parameters give model space, 3 data with
// 4 parameters give data space.
UpdateForm FormFor(int nData, int np) {
  return np > nData ? UpdateForm::kDataSpace : UpdateForm::kModelSpace;
}

// Two passes: the first counts the usable points so each buffer is sized exactly, and the second
// fills them and flags every skipped point with CalcFailed 1 for the code that follows.
ReducedData SelectUsedData(const double* compvel) {
  ReducedData d;
  for (int i = 1; i <= Eng.NOBS; ++i)
    if (Eng.CalcFailed[i] == 0 && Eng.Cd[i] > 0.0) ++d.nData;
  const int np = Eng.NP;
  d.G.assign(static_cast<std::size_t>(d.nData) * np + 1, 0.0);
  d.cd.assign(static_cast<std::size_t>(d.nData) + 1, 0.0);
  d.deltaVel.assign(static_cast<std::size_t>(d.nData) + 1, 0.0);
  d.point.assign(static_cast<std::size_t>(d.nData) + 1, 0);
  int m = 0;
  for (int i = 1; i <= Eng.NOBS; ++i) {
    if (Eng.CalcFailed[i] != 0 || Eng.Cd[i] <= 0.0) {
      Eng.CalcFailed[i] = 1;
      continue;
    }
    ++m;
    d.point[static_cast<std::size_t>(m)] = i;
    d.cd[static_cast<std::size_t>(m)] = Eng.Cd[i];
    d.deltaVel[static_cast<std::size_t>(m)] = compvel[i] - Eng.obsvel[i];
    // Row m of the compact G is row i of Eng.G; with nData 5, element (2, 3) goes to index 2*5+2 =
    // 12.
    for (int p = 1; p <= np; ++p) d.G[static_cast<std::size_t>(p - 1) * d.nData + m] = Eng.G(i, p);
  }
  return d;
}

int MaxLikelihoodChange(UpdateForm form, const ReducedData& data) {
  const int np = Eng.NP;
  const int nd = data.nData;
  Flat G(nd, np);
  G.a = data.G;
  Flat Cm(np, np);
  for (int j = 1; j <= np; ++j)
    for (int i = 1; i <= np; ++i) Cm(i, j) = Eng.Cm(i, j);
  // cd is above 0 for every kept point, so the division is defined.
  for (int m = 1; m <= nd; ++m) Eng.InvCd[m] = 1.0 / data.cd[static_cast<std::size_t>(m)];
  Flat weight(np, nd);
  Flat delta(np, 1);

  if (form == UpdateForm::kModelSpace) {
    EngineSink().Process("Calculating Hessian matrix...");
    EngineSink().ProcessEvents();
    EngineSink().ProcessEvents();
    Flat gtCdi(np, nd);
    for (int m = 1; m <= nd; ++m)
      for (int p = 1; p <= np; ++p) gtCdi(p, m) = G(m, p) * Eng.InvCd[m];
    Flat hessian(np, np);
    for (int j = 1; j <= np; ++j)
      for (int i = 1; i <= np; ++i) {
        double s = 0.0;
        for (int m = 1; m <= nd; ++m) s += gtCdi(i, m) * G(m, j);
        hessian(i, j) = s;
      }
    Flat invCm(np, np);
    // Without a prior, Cm is all zero and has no inverse, so invCm stays zero and the Hessian gets
    // no prior term. The copy is passed because Invert consumes its input.
    if (Eng.UFModel[1] >= 0.0) {
      Flat cmCopy = Cm;
      if (!Invert(cmCopy, invCm)) return -1;
    }
    for (int j = 1; j <= np; ++j)
      for (int i = 1; i <= np; ++i) hessian(i, j) += invCm(i, j);
    // The Hessian is stored before Invert consumes it below, so Eng.Hessian holds G' Cd^-1 G +
    // Cm^-1 and not its inverse.
    StoreEngine(Eng.InvCm, invCm);
    StoreEngine(Eng.Hessian, hessian);
    StoreEngine(Eng.Gt_Cdi, gtCdi);
    EngineSink().Process("Calculating Weight matrix...");
    EngineSink().ProcessEvents();
    Flat invH(np, np);
    if (!Invert(hessian, invH)) return -1;
    EngineSink().ProcessEvents();
    for (int m = 1; m <= nd; ++m)
      for (int p = 1; p <= np; ++p) {
        double s = 0.0;
        for (int q = 1; q <= np; ++q) s += invH(p, q) * G(m, q);
        weight(p, m) = s * Eng.InvCd[m];
      }
    // delta = invH (G' Cd^-1 deltaVel); the inner sum over data gives component q of G' Cd^-1
    // deltaVel.
    for (int p = 1; p <= np; ++p) {
      double s = 0.0;
      for (int q = 1; q <= np; ++q) {
        double t = 0.0;
        for (int m = 1; m <= nd; ++m) t += gtCdi(q, m) * data.deltaVel[static_cast<std::size_t>(m)];
        s += invH(p, q) * t;
      }
      delta(p, 1) = s;
    }
    StoreEngine(Eng.InvH, invH);
  } else {
    Flat cmGt(np, nd);
    for (int m = 1; m <= nd; ++m)
      for (int p = 1; p <= np; ++p) {
        double s = 0.0;
        for (int q = 1; q <= np; ++q) s += Cm(p, q) * G(m, q);
        cmGt(p, m) = s;
      }
    Flat dataHessian(nd, nd);
    for (int j = 1; j <= nd; ++j)
      for (int i = 1; i <= nd; ++i) {
        double s = 0.0;
        for (int p = 1; p <= np; ++p) s += G(i, p) * cmGt(p, j);
        // G Cm G' plus the variances on the diagonal only, since Cd is diagonal.
        dataHessian(i, j) = s + (i == j ? data.cd[static_cast<std::size_t>(i)] : 0.0);
      }
    Flat invDataHessian(nd, nd);
    if (!Invert(dataHessian, invDataHessian)) return -1;
    EngineSink().Process("Calculating Weight matrix...");
    EngineSink().ProcessEvents();
    for (int j = 1; j <= nd; ++j)
      for (int p = 1; p <= np; ++p) {
        double s = 0.0;
        for (int m = 1; m <= nd; ++m) s += cmGt(p, m) * invDataHessian(m, j);
        weight(p, j) = s;
      }
    std::vector<double> misfit(static_cast<std::size_t>(nd) + 1, 0.0);
    for (int m = 1; m <= nd; ++m) {
      double x = 0.0;
      // The misfit subtracts G (rModel - PriorModel), which is what pulls the data-space update
      // towards the prior model.
      for (int p = 1; p <= np; ++p) x += G(m, p) * (Eng.rModel[p] - Eng.PriorModel[p]);
      misfit[static_cast<std::size_t>(m)] = data.deltaVel[static_cast<std::size_t>(m)] - x;
    }
    for (int p = 1; p <= np; ++p) {
      double s = 0.0;
      for (int m = 1; m <= nd; ++m) s += weight(p, m) * misfit[static_cast<std::size_t>(m)];
      delta(p, 1) = s;
    }
    // Posterior covariance Cm - Weight G Cm.
    Flat post(np, np);
    for (int j = 1; j <= np; ++j)
      for (int i = 1; i <= np; ++i) {
        double s = 0.0;
        // cmGt(j, m) serves as (G Cm)(m, j), which holds because Cm is symmetric.
        for (int m = 1; m <= nd; ++m) s += weight(i, m) * cmGt(j, m);
        post(i, j) = Cm(i, j) - s;
      }
    // In this form InvH holds the posterior covariance, not an inverse Hessian.
    StoreEngine(Eng.InvH, post);
  }
  // The check comes before Weight and DeltaModel are written, so on failure those two keep their
  // previous contents; the other matrices may already be overwritten.
  if (!AllFinite(weight) || !AllFinite(delta)) return -1;
  StoreEngine(Eng.Weight, weight);
  for (int p = 1; p <= np; ++p) Eng.DeltaModel[p] = delta(p, 1);
  return 0;
}

int FS_MaxLiklihood(const double* compvel, const double* /*compamp*/) {
  int used = 0;
  for (int i = 1; i <= Eng.NOBS; ++i)
    if (Eng.CalcFailed[i] == 0 && Eng.Cd[i] > 0.0) ++used;
  // Counting first lets this return happen before SelectUsedData sets any CalcFailed flag.
  if (used == 0) {
    ShowEngineMessage(kNoVelocitiesTitle, kNoVelocitiesText);
    return -1;
  }
  const ReducedData data = SelectUsedData(compvel);
  FS_Setup_Cm();
  for (int m = 1; m <= data.nData; ++m) Eng.DeltaVel[m] = data.deltaVel[static_cast<std::size_t>(m)];
  const int nobs = Eng.NOBS;
  const int ndata = Eng.NDATA;
  // The Restore destructor puts the counts back on every return, including the error returns.
  // Because it runs only after the final return expression, FS_SaveGaussParam and
  // FS_ApplyModelChange also see the reduced counts.
  Eng.NOBS = Eng.NDATA = data.nData;
  struct Restore {
    int nobs, ndata;
    ~Restore() {
      Eng.NOBS = nobs;
      Eng.NDATA = ndata;
    }
  } restore{nobs, ndata};
  if (MaxLikelihoodChange(FormFor(data.nData, Eng.NP), data) != 0) {
    ShowEngineMessage(kUpdateFailureTitle, kNumericalRunTimeErrorText);
    return -1;
  }
  // Each trial value rModel - DeltaModel must be finite before anything is saved or applied.
  for (int p = 1; p <= Eng.NP; ++p)
    if (!std::isfinite(Eng.rModel[p] - Eng.DeltaModel[p])) {
      ShowEngineMessage(kUpdateFailureTitle, kNumericalRunTimeErrorText);
      return -1;
    }
  FS_SaveGaussParam(data, compvel);
  return FS_ApplyModelChange();
}

}  // namespace zv::model
