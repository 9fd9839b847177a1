/*
 * Holds the EXD/THD graph's axis settings for the run: SetupEXDTHDScale creates and fills them,
 * and FreeEXDTHDScale releases them.
 */
#include "modeling/records/exdthd_scale.h"

namespace zv::model {

std::unique_ptr<zv::project::DispAxisSettings> EXDTHDScale;

void SetupEXDTHDScale() {
  EXDTHDScale = std::make_unique<zv::project::DispAxisSettings>();
  zv::project::SetDispAxisDefaults(*EXDTHDScale);
}

void FreeEXDTHDScale() {
  EXDTHDScale.reset();
}

}  // namespace zv::model
