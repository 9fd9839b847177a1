#pragma once
// Blocks of the inversion's own result files: the model in input form (.fsp), the posterior
// statistics of the model parameters (.pcm), and the data and model resolution of an update
// (.n, .r). The .fsp and .pcm blocks follow every evaluated iteration from 1 on; the .n and .r
// blocks are written by the update itself. A file that cannot be appended to gets no block and
// is reported there (result_files.h: "Error in writing file <name>: <reason>").

#include <string>

#include "modeling/engine/ml_update.h"

namespace zv::model {

/// The .fsp block: per layer H, Vp (0.0 when derived), Vs, density (0.0 when estimated),
/// Poisson's ratio (0.0 when derived) and damping.
std::string SMPBlock(int iteration, double rmsVel);
/// The .pcm block: per kind with model parameters a section of postV/priV, variance, standard
/// deviation and the 95 % bounds from InvH and Cm of the last update.
std::string PostMParBlock(int iteration, double rmsVel);

/// Appends the .fsp block, then stops the run clock (FS_ReportTime(1)).
void FS_SaveSMPfile(int iteration, double rmsVel, double rmsAmp);
/// Appends the .pcm block.
void FS_SavePostMPar(int iteration, double rmsVel, double rmsAmp);

/// Resolution of the update on `data` (its Gr, nData and point numbers) with the engine's
/// Weight: DataRes = Gr Weight and ModelRes = Weight Gr; appends the .n block (each used point
/// with its number in the run, x, velocity over x and its data resolution) and the .r block
/// (per kind the sensitivities, the diagonal of the model resolution and the Backus-Gilbert and
/// Dirichlet spreads), each when its file belongs to the run, and stores the Vs diagonal as row
/// iCurIterNo of INV's rowResolution (1.0 for layers without a Vs parameter).
void FS_SaveGaussParam(const ReducedData& data, const double* compvel);

}  // namespace zv::model
