#pragma once
// The engine's state of one analysis: the dimensions of the run, its working arrays and the
// run clock, one instance per process (Eng). Every array is addressed from 1 (element 0 exists
// and is never used); a matrix of R rows is stored column by column, element (r, c) at
// (c - 1) R + r. The arrays are views into the five memory blocks (memory_blocks.h), sized and
// zero-filled by FS_AllocMemoryBlocks at the start of every run and kept, with their results,
// until the next run. A view is valid only until the next FS_AllocMemoryBlocks.
// The data covariance Cd, its inverse InvCd and the data resolution DataRes are kept as their
// diagonals (element i is the (i, i) entry): no N x N data matrix is ever formed here; the
// data-space work matrices of the update (DataWork, DataHessian, InvDataHessian) belong to the
// update that takes that form, which sizes them itself.

#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "modeling/engine/pointer_list.h"
#include "modeling/engine/receiver_setup.h"
#include "numerics/range.h"

namespace zv::model {

/// A 1-based view of elements 0..hi of a memory block.
template <class T>
class EngineArray {
 public:
  T& operator[](long i) const {
    assert(p_ != nullptr && i >= 0 && i <= hi_);
    return p_[i];
  }
  /// Pointer p with p[i] the element i, for kernels that take 1-based arrays.
  T* base() const { return p_; }
  /// Largest index the view holds.
  long hi() const { return hi_; }
  void Bind(T* p, long hi) {
    p_ = p;
    hi_ = hi;
  }

 private:
  T* p_ = nullptr;
  long hi_ = -1;
};

/// A column-major view of rows x cols elements, (r, c) at (c - 1) rows + r. Shape() re-lays
/// the view out with other row and column counts inside the room it was carved with.
template <class T>
class EngineMatrix {
 public:
  T& operator()(long r, long c) const {
    assert(p_ != nullptr && r >= 1 && r <= rows_ && c >= 1 && c <= cols_);
    return p_[(c - 1) * rows_ + r];
  }
  T* base() const { return p_; }
  long rows() const { return rows_; }
  long cols() const { return cols_; }
  /// Elements the view may address (rows x cols at most).
  long room() const { return room_; }
  void Bind(T* p, long rows, long cols) {
    p_ = p;
    rows_ = rows;
    cols_ = cols;
    room_ = rows * cols;
  }
  void Shape(long rows, long cols) {
    assert(rows >= 0 && cols >= 0 && rows * cols <= room_);
    rows_ = rows;
    cols_ = cols;
  }

 private:
  T* p_ = nullptr;
  long rows_ = 0;
  long cols_ = 0;
  long room_ = 0;
};

using EIArray = EngineArray<int>;
using EDArray = EngineArray<double>;
using EDMatrix = EngineMatrix<double>;

/// One receiver set-up of array curves: its counts, the receiver numbers of each pair (the
/// nearer receiver first) and the receiver distances. Pairs 1..nPairs, positions 1..nPositions.
struct RecSetup {
  int nData = 0;       ///< points (x values)
  int nPairs = 0;      ///< receiver pairs
  int nPositions = 0;  ///< receiver positions
  numerics::IVector firstReceiver;
  numerics::IVector secondReceiver;
  numerics::DVector positions;
};

using RecSetupList = LList<std::unique_ptr<RecSetup>>;

/// The room each array was carved with (largest index): what the run may reach.
struct EngineRoom {
  long layers = 0;     ///< NL
  long samples = 0;    ///< sampling points: the larger of nDispPointsG and nDispPoints
  long composite = 0;  ///< composite points (bound of NCOMP)
  long data = 0;       ///< observed points and data: the larger of samples and composite
  long slots = 0;      ///< pair slots: the larger of NPAIR and nDispCurves + 3
  long params = 0;     ///< model parameters (bound of NP)
  long points = 0;     ///< array-curve points (nDispPoints)
  long curves = 0;     ///< array curves (nDispCurves)
  long receivers = 0;  ///< receiver locations
};

struct EngineState {
  // Dimensions of the run.
  int NL = 0;
  int NSAMP = 0;
  int NOBS = 0;
  int ND = 0;
  int NDATA = 0;
  int NP = 0;
  int NRS = 0;
  int NPAIR = 0;
  int NCOMP = 0;
  int NRECLOC = 0;
  int NRECUSED = 0;
  double pi = 0.0;
  EngineRoom room;

  // Integer arrays.
  EIArray NuGiven;        ///< per layer: 1 Poisson's ratio given (Vp derived), 0 Vp given
  EIArray RhoEstimated;   ///< per layer: 1 density from the unit-weight correlation
  EIArray SampSlotCount;  ///< per sampling point: pair slots computed there
  EIArray SampSlot;       ///< slot of ordinal j at sampling point i at (j-1) NSAMP + i
  EIArray CompPointNo;  ///< composite number of (set-up rs, pair c, point p) at RSOffset + (c-1) RSNData + p
  EIArray RSOffset, RSNData, RSFirst, RSLast;  ///< per receiver set-up
  EIArray UsedSlot;    ///< pair slots used by any sampling point, ascending (NRECUSED)
  EIArray CalcFailed;  ///< per observed point: 1 once an evaluation of the run found no velocity
  EIArray
      ParmTable;  ///< model-parameter number of kind k (1 H, 2 Vs, 3 Vp, 4 density), layer i at (k-1) NL + i

  // First double block: layers, sampling points, composite points.
  EDArray H, Vs, Vp, ShearMod, YoungMod, Rho, Nu, damping, UncH, UncVs;
  EDArray SampVel, SampFreq, SampWaveL, SampStd;
  EDArray CompVel, CompX, CompStd;

  // Second double block: data, calculated values, receiver geometry.
  EDArray obsvel, ObsFreq, ObsWaveL, CalcWaveL;
  EDArray VelPlus, AmpPlus, VelMinus, AmpMinus;
  EDArray Cd;      ///< diagonal of the data covariance
  EDArray R1, R2;  ///< receiver distances of the explicit pair slots 4..NPAIR
  EDArray RecLoc;
  EDArray compvel, compamp;

  // Third double block: model parameters and the NP-row matrices of the update.
  EDArray UFModel, rModel, PriorModel;
  EDMatrix Cm, InvH;
  EDMatrix G;  ///< NDATA x NP
  EDArray DeltaVel;

  // Fourth double block: work of the maximum-likelihood update.
  EDMatrix Weight;  ///< NP x NDATA
  EDArray DataRes;  ///< diagonal of the data resolution
  EDMatrix ModelRes;
  EDArray DeltaModel;
  EDArray InvCd;  ///< diagonal of the inverse data covariance
  EDMatrix InvCm;
  EDMatrix Gt_Cdi;  ///< NP x NDATA
  EDMatrix Hessian;

  // Outside the blocks.
  CurrentReceivers
      current;  ///< the current receiver set-up (CurSlotCount, CurSlot, R1Cur, R2Cur, NPTCUR, NPAIRCUR)
  std::unique_ptr<RecSetupList> recSetups;                  ///< the run's receiver set-ups (array curves)
  double LB_H = 0.0, UB_H = 0.0, LB_VS = 0.0, UB_VS = 0.0;  ///< bounds of the update, from INV
};

/// The engine state of the process.
extern EngineState Eng;

// Process-wide settings, written by the inversion window and the starting-model search.
extern int HaltProcessFlag;           ///< 1 asks the running analysis to stop
extern int LastRunHalted;             ///< 1 when a halt ended the last run (cleared as a run is set up)
extern int DataCovOption;             ///< data covariance: 1 factor x velocity, -1 unit, else given
extern double DataUncertaintyFactor;  ///< relative uncertainty of an observed velocity
extern double DepthToWaveLRatio;      ///< depth-to-wavelength ratio of the analytical first guess

/// Total size above which a run's working memory is refused (2 GiB).
inline constexpr std::size_t kEngineMemoryLimit = std::size_t{2} << 30;
/// Message and title of a refused allocation.
inline constexpr char kOutOfMemoryText[] = "MallocOrDie: out of memory";
inline constexpr char kOutOfMemoryTitle[] = "Zuzurur 2.0";

/// Replaces the memory limit (tests force a refusal through it); returns the previous one.
std::size_t SetEngineMemoryLimit(std::size_t bytes);

/// Allocation dimensions of the next run, from FModelParam and the MODELPARM of INV.
void FS_InitVars(EngineRoom* room, int* nl, int* npair);

/// Sizes the working memory for the run described by FModelParam (and INV's MODELPARM), zero
/// fills it, points every array at its room and sets NL, NSAMP, NCOMP, NPAIR and NP to their
/// bounds (the run set-up sets the exact counts), NRS to 1 and pi; the other dimensions become
/// 0, the receiver set-ups are dropped. Returns 0. A total over the memory limit or a failed
/// allocation shows kOutOfMemoryText titled kOutOfMemoryTitle and returns -1, leaving the state
/// of the previous run as it was.
int FS_AllocMemoryBlocks();

/// Drops every view, the receiver set-ups and the current receivers (the blocks are freed by
/// FreeMemoryBlocks, which calls this).
void ClearEngineViews();

/// Lays out the matrices that have NP or NDATA rows or columns (Cm, InvH, ModelRes, InvCm,
/// Hessian: NP x NP; G: NDATA x NP; Weight, Gt_Cdi: NP x NDATA) for the current NP and NDATA.
void ShapeUpdateMatrices();

// ---- run clock -----------------------------------------------------------------------------

/// Seconds since midnight; replaceable for tests.
using EngineClock = std::function<int()>;
/// Installs a clock (empty: the system's local time); returns the previous one.
EngineClock SetEngineClock(EngineClock clock);

/// Elapsed-time text of the last run ("" after its start).
extern std::string TimeText;

/// 0 records the start time and empties TimeText; 1 records the end time and sets TimeText to
/// "[%dhr %dmin %dsec]" of the time elapsed (a run over midnight adds a day).
void FS_ReportTime(int when);

}  // namespace zv::model
