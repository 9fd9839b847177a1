#pragma once
// The inversion history record InvAnalRecord and its two instances: INV (the inversion's
// settings, row 0 its starting model, row k the model after iteration k) and SMP (the
// starting-model search, row k candidate k). Matrices are indexed [0..capRows][0..cap...],
// both ends inclusive, and zero-filled when created. A ModelSourceIndex names a model: 0 the
// given model of FModelParam, -k row k of SMP, +k row k of INV.
// The field order is the order of the record's image in the project file: do not reorder.

#include <memory>

#include "numerics/range.h"

namespace zv::model {

struct InvAnalRecord {
  int capLayers = 0;             ///< highest column of the seven layer matrices and of rowResolution
  int capCurves = 0;             ///< kept and saved; no allocation depends on it
  int capPoints = 0;             ///< highest column of rowFreq
  int capArrayData = 0;          ///< highest column of rowVel and rowWaveL
  int capRows = 0;               ///< highest row of every matrix and of rowRMS
  int spareCount = 0;            ///< kept and saved; read by nothing
  int nLayers = 0;               ///< layers of every stored profile; 0 = no profile stored yet
  int nCurves = 0;               ///< curves per stored row (1 for a global curve)
  int runCount = 0;              ///< INV: iterations (NITER); SMP: depth-to-wavelength ratios (ALPHA_POINT)
  int nPoints = 0;               ///< points per stored curve
  double ratioFrom = 0;          ///< first depth-to-wavelength ratio (SMP only)
  double ratioTo = 0;            ///< last depth-to-wavelength ratio (SMP only)
  numerics::DMatrix rowDepth;    ///< depth of the top of layer i at column i-1; column nLayers: drawing end
  numerics::DMatrix rowH;        ///< thickness of layer i at column i-1
  numerics::DMatrix rowVp;       ///< P-wave velocity
  numerics::DMatrix rowVs;       ///< S-wave velocity
  numerics::DMatrix rowRho;      ///< mass density
  numerics::DMatrix rowNu;       ///< Poisson's ratio
  numerics::DMatrix rowDamping;  ///< damping factor
  numerics::DMatrix rowFreq;     ///< frequency of curve point p at column p
  numerics::DMatrix rowVel;      ///< phase velocity of point p on curve c at column p * nCurves + c
  numerics::DMatrix rowWaveL;    ///< wavelength of the same entry
  numerics::DVector rowRMS;      ///< RMS error of each row's curve against the experimental curve
  numerics::DMatrix rowResolution;  ///< resolution of layer i's S-wave velocity at column i-1
  double UF_H = 0;                  ///< uncertainty factor of the thicknesses
  double UF_VS = 0;                 ///< uncertainty factor of the S-wave velocities
  double LB_H = 0;                  ///< lower bound of a thickness
  double UB_H = 0;                  ///< upper bound of a thickness
  double LB_VS = 0;                 ///< lower bound of an S-wave velocity
  double UB_VS = 0;                 ///< upper bound of an S-wave velocity
  int MODELPARM = 0;                ///< parameters solved for: 1 "Vs", 2 "H", 3 "Vs&H"
  int ModelSourceIndex = 0;         ///< model the inversion starts from (see the header comment)
};

/// The inversion record and the starting-model record; null before InitializeInvAnal.
extern std::unique_ptr<InvAnalRecord> INV;
extern std::unique_ptr<InvAnalRecord> SMP;

/// A fresh record with the defaults of INV (smp false) or SMP (smp true), matrices allocated.
InvAnalRecord MakeDefaultInvAnalRecord(bool smp);

/// (Re)creates every matrix and rowRMS of r at its capacity fields, zero-filled (rows lost).
/// Negative capacities count as 0.
void AllocateInvAnalArrays(InvAnalRecord& r);

/// Raises r's capacities to at least `capRows`, `capPoints`, `capArrayData` and `capLayers`,
/// keeping every stored entry (new entries are 0). Capacities never shrink; nothing happens
/// when none grows and the matrices exist.
void GrowInvAnalRecord(InvAnalRecord& r, int capRows, int capPoints, int capArrayData, int capLayers);

/// Creates INV and SMP with their defaults.
void InitializeInvAnal();
/// Creates INV and SMP anew, their histories empty, keeping the settings the next runs start
/// from: runCount, ratioFrom, ratioTo, the uncertainty factors, the bounds and MODELPARM (the
/// model source becomes the given model). Without the records, InitializeInvAnal.
void RenewInvAnalHistories();
/// Releases INV, then SMP, with all their matrices; both globals become null.
void FinalizeInvAnal();

/// While INV holds no profile (nLayers 0), stores the given model of FModelParam as row 0 of
/// INV: the six layer columns, the depth of each layer's top and, with two or more layers, the
/// depth at which a drawing ends (the half-space's thickness entry added below its top when it
/// is at most twice the thickness above, else that thickness). A one-layer model ends at its
/// thickness entry when that is positive. INV grows first when the model has more layers than
/// it holds. Returns 1 when row 0 was stored, 0 when INV already held a profile or there is no
/// model to store.
int StoreGivenModelAsFirstRow();

}  // namespace zv::model
