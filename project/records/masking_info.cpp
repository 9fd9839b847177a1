#include "project/records/masking_info.h"

namespace zv::analysis {

std::unique_ptr<MaskingInfo> PickedMask;

}  // namespace zv::analysis
