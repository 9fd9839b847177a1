#pragma once
// The forward-model parameter record FModelParam and the theoretical-dispersion record
// TheoDispInfo: one layout (FModelRecord), one process-wide instance each behind a global.
// Arrays are 0-based std::vectors whose size always equals their capacity field; entries beyond
// a count are zero until written. Lengths in the current length unit, velocities per second,
// frequencies in Hz, densities as entered: the records convert nothing.
// The field order is the order of the record's image in the project file: do not reorder.

#include <memory>
#include <vector>

namespace zv::model {

struct FModelRecord {
  int capLayers = 0;             ///< length of the six layer arrays
  int capCurves = 0;             ///< length of the four receiver-pair arrays
  int capReceivers = 0;          ///< length of receiverLoc
  int capPoints = 0;             ///< length of the three global-curve arrays and of xArray
  int capArrayData = 0;          ///< length of velocityA and wavelengthA
  int analysis = 0;              ///< AnalysisType: 2 "2D", 3 "3D", 4 "Enhanced 3D"
  int nSubLayers = 0;            ///< thin sublayers per quarter reference length (0: the engine uses 16)
  double fDispBulb = 0;          ///< mesh depth in quarters of the reference length (0: the engine uses 4)
  int nLayers = 0;               ///< number of layers, the last one the half-space
  std::vector<double> layerH;    ///< thickness per layer
  std::vector<double> layerVp;   ///< P-wave velocity per layer
  std::vector<double> layerVs;   ///< S-wave velocity per layer
  std::vector<double> layerRho;  ///< mass density per layer
  std::vector<double> layerNu;   ///< Poisson's ratio per layer
  std::vector<double> layerDamping;  ///< damping factor per layer
  int dispCurvType = 0;              ///< 1 global representative curve, 2 array curves
  int DispCurvInfo = 0;              ///< 1 experimental data present, 0 none (generated points)
  double incRatio = 0;               ///< generated spacing: 1 linear, -1 logarithmic, else a ratio
  int nDispPointsG = 0;              ///< points of the global curve
  std::vector<double> velocityG;     ///< global curve: phase velocity per point
  std::vector<double> frequencyG;    ///< global curve: frequency per point
  std::vector<double> wavelengthG;   ///< global curve: wavelength per point
  int GlobalRecType = 0;             ///< 3 the engine's standard pairs, 4 the two distances below
  double GlobalRec1Loc = 0;          ///< first receiver distance (GlobalRecType 4)
  double GlobalRec2Loc = 0;          ///< second receiver distance (GlobalRecType 4)
  int xDomainType = 0;               ///< generated x range: 2 frequency, otherwise wavelength
  double xMinGlobal = 0;             ///< lower end of the generated x range
  double xMaxGlobal = 0;             ///< upper end of the generated x range
  int nReceivers = 0;                ///< receivers of the array
  std::vector<double> receiverLoc;   ///< distance of each receiver from the source, ascending
  int nDispPoints = 0;               ///< points (x values) of the array curves
  int nDispCurves = 0;               ///< receiver pairs (array curves)
  std::vector<double> xArray;        ///< x value (frequency) of each array-curve point
  std::vector<double> velocityA;     ///< velocity of point p on pair c at p * nDispCurves + c; 0 none
  std::vector<double> wavelengthA;   ///< wavelength of the same entry
  std::vector<int> pairRec1;         ///< 1-based receiver number (in receiverLoc) of each pair's first
  std::vector<int> pairRec2;         ///< ... and second receiver
  std::vector<double> pairXMin;      ///< lower x limit of each pair's curve
  std::vector<double> pairXMax;      ///< upper x limit of each pair's curve
  int plotColor = 0;                 ///< index in the COLOR ring of the EXDTHD page
  int plotMarker = 0;                ///< index in the MARKER ring of the EXDTHD page
};

/// The forward-model parameter record; null before InitializeFModel and after FinalizeFModel.
extern std::unique_ptr<FModelRecord> FModelParam;
/// The theoretical-dispersion record; null before InitializeTheoDispInfo.
extern std::unique_ptr<FModelRecord> TheoDispInfo;

/// A parameter record with every default of a fresh FModelParam, arrays at default capacity.
FModelRecord MakeDefaultFModelRecord();

/// A theoretical-dispersion record: capacities, analysis, nLayers, nSubLayers and fDispBulb
/// from model, every other field at its TheoDispInfo default.
FModelRecord MakeTheoDispRecord(const FModelRecord& model);

/// (Re)allocates all seventeen arrays of r at its capacity fields, zero-filled (contents lost).
/// Negative capacities count as 0.
void AllocateFModelArrays(FModelRecord& r);

/// Creates FModelParam with its defaults, then runs the model-source-list reset installed with
/// SetModelSourceListsReset (the panel layer empties ITERNO, INV_SMP and COPYPRF there).
void InitializeFModel();
/// Creates TheoDispInfo from the current FModelParam (a default one when there is none).
void InitializeTheoDispInfo();
/// Release the record and its arrays; the global becomes null.
void FinalizeFModel();
void FinalizeTheoDispInfo();

/// Installs the function InitializeFModel calls after creating the record; empty: none.
void SetModelSourceListsReset(void (*reset)());

/// The capacity that doubling `capacity` (from at least 1) gives until it holds `count`
/// entries; `capacity` itself when it already does. Throws NumericalFailure when the capacity
/// would exceed the int range.
int DoubledCapacity(int capacity, long long count);

// Capacity growth before storing more entries than a capacity allows: the capacity doubles
// until the count fits and every array it bounds is lengthened, keeping its entries (new ones
// zero). Capacities never shrink. Each returns 1 when the capacity grew, else 0.
int GrowLayerCapacity(FModelRecord& r, int count);            ///< the six layer arrays
int GrowCurveCapacity(FModelRecord& r, int count);            ///< the four receiver-pair arrays
int GrowReceiverCapacity(FModelRecord& r, int count);         ///< receiverLoc
int GrowPointCapacity(FModelRecord& r, int count);            ///< the global-curve arrays and xArray
int GrowArrayDataCapacity(FModelRecord& r, long long count);  ///< velocityA and wavelengthA

}  // namespace zv::model
