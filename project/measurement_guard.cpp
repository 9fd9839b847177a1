/*
 * Refuses a command only when MeasRunning is exactly 1, showing the running text first.
 */
#include "project/measurement_guard.h"

#include "platform/ui/popups.h"
#include "project/shell_globals.h"
#include "project/work_arrays.h"

namespace zv::project {

bool RefuseDuringMeasurement() {
  if (MeasRunning != 1) return false;
  zv::ui::MessagePopup(ProgramTitle, kMeasurementRunningText);
  return true;
}

}  // namespace zv::project
