/*
 * A single file-local counter counts the living guards, so nested guards keep RunActive true until
 * the last one ends.
 */
#include "modeling/engine/run_guard.h"

#include "modeling/engine/engine_messages.h"

namespace zv::model {

namespace {
int activeRuns = 0;
}  // namespace

RunActiveGuard::RunActiveGuard() {
  ++activeRuns;
}

RunActiveGuard::~RunActiveGuard() {
  --activeRuns;
}

bool RunActive() {
  return activeRuns > 0;
}

bool RefuseDuringRun() {
  if (!RunActive()) return false;
  ShowEngineMessage(kHaltFirstText);
  return true;
}

}  // namespace zv::model
