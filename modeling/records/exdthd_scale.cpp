#include "modeling/records/exdthd_scale.h"

namespace zv::model {

std::unique_ptr<zv::analysis::DispAxisSettings> EXDTHDScale;

void SetupEXDTHDScale() {
  EXDTHDScale = std::make_unique<zv::analysis::DispAxisSettings>();
  zv::analysis::SetDispAxisDefaults(*EXDTHDScale);
}

void FreeEXDTHDScale() {
  EXDTHDScale.reset();
}

}  // namespace zv::model
