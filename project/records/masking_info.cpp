/*
 * Defines PickedMask, a unique_ptr that starts null.
 */
#include "project/records/masking_info.h"

namespace zv::project {

std::unique_ptr<MaskingInfo> PickedMask;

}  // namespace zv::project
