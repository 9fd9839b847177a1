/*
 * Registers the program's callback groups in a fixed order: shell, set-up, file I/O, display and
 * measurement run.
 */
#include "app/resource/callbacks.h"

#include "app/display_windows.h"
#include "app/measurement_run.h"
#include "app/setup_callbacks.h"
#include "app/startup.h"
#include "fileio/project_commands.h"

namespace zv::res {

int RegisterProgramCallbacks() {
  int status = 0;
  // Every group is still registered after an earlier one fails; status keeps only the first
  // negative code, so the result is 0 or that code.
  if (int s = zv::app::RegisterShellCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::app::RegisterSetupCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::fileio::RegisterFileioCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::app::RegisterDisplayCallbacks(); s < 0 && status == 0) status = s;
  if (int s = zv::app::RegisterMeasurementRunCallbacks(); s < 0 && status == 0) status = s;
  return status;
}

}  // namespace zv::res
