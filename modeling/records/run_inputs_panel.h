#pragma once
// What an engine run takes from the windows when it starts: the project ID of HMSETUP (also
// made the current ProjID) and the constrained-layer texts of INVERSION. A panel that is not
// loaded gives empty texts.

#include "modeling/engine/layer_model.h"

namespace zv::model {

/// Reads PROJID (HMSETUP) into ProjID and the inputs, CONST_MP_VS and CONST_MP_H (INVERSION)
/// into the inputs.
RunSetupInputs ReadRunSetupInputs();

}  // namespace zv::model
