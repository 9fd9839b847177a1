#include "app/resource/callbacks.h"

#include "app/startup.h"

namespace zv::res {

int RegisterProgramCallbacks() {
  int status = 0;
  if (int s = zv::app::RegisterShellCallbacks(); s < 0 && status == 0) status = s;
  return status;
}

}  // namespace zv::res
