/*
 * Runs every pair-analysis registration and the masking batch command's registration in turn,
 * folding their statuses into one so start-up needs a single call.
 */
#include "analysis/panels/analysis_callbacks.h"

#include "analysis/panels/dispersion_commands.h"
#include "analysis/panels/irf_panel.h"
#include "analysis/panels/mask_callbacks.h"
#include "analysis/panels/masking_command.h"
#include "analysis/panels/phase_options.h"

namespace zv::analysis {

int RegisterPairAnalysisCallbacks() {
  int status = 0;
  // All five calls run while the list is built, before the loop starts, so a failing registration
  // never stops the ones after it.
  for (int s : {RegisterIrfPanelCallbacks(), RegisterPhaseOptionCallbacks(), RegisterDispersionCallbacks(),
                RegisterMaskCallbacks(), RegisterMaskingCommand()})
    if (s < 0 && status == 0) status = s;
  return status;
}

}  // namespace zv::analysis
