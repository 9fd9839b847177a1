#include "app/resource/callbacks.h"

namespace zv::res {

int RegisterProgramCallbacks() {
  int status = 0;
  // Each module adds its registration here, e.g.:
  //   if (int s = zv::app::RegisterShellCallbacks(); s < 0 && status == 0) status = s;
  return status;
}

}  // namespace zv::res
