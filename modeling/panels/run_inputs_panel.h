#pragma once
// What an engine run takes from the windows when it starts: the project ID of HMSETUP (also
// made the current ProjID), the constrained-layer texts of INVERSION and the folder of the
// current project file for the result files. A panel that is not loaded gives empty texts.

#include "modeling/engine/layer_model.h"

namespace zv::model {

/// Reads PROJID (HMSETUP) into ProjID and the inputs, CONST_MP_VS and CONST_MP_H (INVERSION)
/// into the inputs; the result folder is GetProjectDir(): the project file's folder, or the
/// folder the program started in while the project has no path.
RunSetupInputs ReadRunSetupInputs();

}  // namespace zv::model
