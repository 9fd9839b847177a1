#pragma once
// The engine's allocation entry points and the growth of the history and theoretical records
// before a run. Most entry points do nothing: the engine carves its working arrays from its
// memory blocks; they exist so that every call site of a run has its counterpart. The growth
// operations only ever raise capacities; whatever a re-created array held is dropped and every
// re-created array is zero-filled.

namespace zv::model {

/// Layer count of the inversion's per-kind layer tables: the entry of parameter kind k (1-based)
/// and layer i lies at (k - 1) * NLM + i.
extern int NLM;

/// kind 1: NLM := count. Any other kind changes nothing.
void FS_AllocateModelInfo(int kind, int count);

// Entry points that allocate or release nothing (the engine's memory blocks stay allocated).
void FS_AllocateObsData(int count);
void FS_AllocatePropLayer(int count);
void FS_DeAllocatePropLayer();
void FS_DeAllocateRecSetup();
void FS_DeAllocateObsData();
void DeAllocatePropLayer();
void DeAllocateModelInfo();
void DeAllocateObsData();
void DeAllocateRecSetup();

/// Brings the capacities of INV up to its counts: runCount above capRows gives capRows :=
/// runCount + 1; nPoints * nCurves above capArrayData gives that product + 1; nLayers above
/// capLayers gives nLayers + 1; nPoints above capPoints gives nPoints + 1. When any capacity
/// grew, every matrix and rowRMS are created anew, zero-filled (the stored rows are lost).
/// Does nothing while INV does not exist.
void FS_UpdateINVarray();
/// The same for SMP.
void FS_UpdateSMParray();

/// Makes the curve arrays of TheoDispInfo hold its counts, then zeroes the entries in use:
/// array curves (dispCurvType 2): velocityA/wavelengthA grow to nDispPoints * nDispCurves + 1
/// when that product exceeds capArrayData, and capPoints doubles until it holds nDispPoints;
/// the global curve (dispCurvType 1): capPoints := nDispPointsG + 1 when that count exceeds it.
/// A grown points capacity re-creates the three global-curve arrays and xArray. Then nLayers
/// := FModelParam's nLayers and, when above capLayers, capLayers := nLayers + 1 with the six
/// layer arrays re-created. Receiver and pair arrays are not touched. Does nothing while
/// TheoDispInfo does not exist; without FModelParam the layer count stays.
void UpdateTheoDispArray();

}  // namespace zv::model
