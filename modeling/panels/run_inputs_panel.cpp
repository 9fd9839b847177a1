/*
 * Collects what a run reads from the HMSETUP and INVERSION panels, plus the project folder. A
 * panel whose handle is not above 0 skips its reads, and those fields keep the values
 * RunSetupInputs starts with.
 */
#include "modeling/panels/run_inputs_panel.h"

#include "project/resource/hmsetup.h"
#include "project/resource/inversion.h"
#include "project/shell_globals.h"
#include "platform/ui/runtime.h"

namespace zv::model {

RunSetupInputs ReadRunSetupInputs() {
  RunSetupInputs in;
  const int hmsetup = zv::project::PanelHandle(zv::project::kSlotHMSETUP);
  // ProjID is overwritten only when the read reports a non-negative status.
  if (hmsetup > 0 && zv::ui::GetCtrlVal(hmsetup, zv::res::HMSETUP_PROJID, in.projectId) >= 0)
    zv::project::ProjID = in.projectId;
  const int inversion = zv::project::PanelHandle(zv::project::kSlotINVERSION);
  if (inversion > 0) {
    zv::ui::GetCtrlVal(inversion, zv::res::INVERSION_CONST_MP_VS, in.constrainedVs);
    zv::ui::GetCtrlVal(inversion, zv::res::INVERSION_CONST_MP_H, in.constrainedH);
  }
  in.resultFolder = zv::project::GetProjectDir();
  return in;
}

}  // namespace zv::model
