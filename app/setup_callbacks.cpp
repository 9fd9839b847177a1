/*
 * Registers the set-up window's callbacks with the user-interface registry by name. A local table
 * pairs each resource name with its function, and a loop registers each entry as a control
 * callback; three menu callbacks follow. Registration continues after a failure, and the returned
 * status is 0 or the first negative code.
 */
#include "app/setup_callbacks.h"

#include "app/hw_setup_panel.h"
#include "app/meas_id_commands.h"
#include "app/meas_setup_panel.h"
#include "platform/ui/events.h"

namespace zv::app {

int RegisterSetupCallbacks() {
  int status = 0;
  // Records only the first negative status; later failures and non-negative results leave it
  // unchanged. For example, results 0, -3, -5 leave -3.
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  // Pairs the name a control refers to, such as F1Callback on MEASPANEL's F1 button, with the
  // function to run.
  struct Control {
    const char* name;
    zv::ui::CtrlCallback callback;
  };
  // Each entry goes to RegisterCtrlCallback; menu callbacks are left out of this table because
  // they use a different registration function.
  const Control controls[] = {
      {"AddMeasIDCallback", &AddMeasIDCallback},
      {"RenameMeasIDCallback", &RenameMeasIDCallback},
      {"RemoveMeasIDCallback", &RemoveMeasIDCallback},
      {"UpdateProjIDCallback", &UpdateProjIDCallback},
      {"UpdateMeasIDListCallback", &UpdateMeasIDListCallback},
      {"F1Callback", &F1Callback},
      {"F2Callback", &F2Callback},
      {"UpdateNChannelsCallback", &UpdateNChannelsCallback},
      {"UpdateRefChannelCallback", &UpdateRefChannelCallback},
      {"UpdateFreqSpanCallback", &UpdateFreqSpanCallback},
      {"UpdateFreqLinesCallback", &UpdateFreqLinesCallback},
      {"UpdateTriggerDelayCallback", &UpdateTriggerDelayCallback},
      {"UpdateTriggerSlopeCallback", &UpdateTriggerSlopeCallback},
      {"UpdateTriggerLevelCallback", &UpdateTriggerLevelCallback},
      {"UpdateNoAverageCallback", &UpdateNoAverageCallback},
      {"UpdateAverageOnOffCallback", &UpdateAverageOnOffCallback},
      {"UpdateTriggerChannelCallback", &UpdateTriggerChannelCallback},
      {"UpdateACDCsettingCallback", &UpdateACDCsettingCallback},
      {"UpdateGFsettingCallback", &UpdateGFsettingCallback},
      {"InputChnlUpdateCallback", &InputChnlUpdateCallback},
      {"UpdateInputChnlListCallback", &UpdateInputChnlListCallback},
      {"ConfigSetupCallback", &ConfigSetupCallback},
      {"HWSetupOKCallback", &HWSetupOKCallback},
      {"UpdateLengthUnitCallback", &UpdateLengthUnitCallback},
      {"UpdateSrcLocCallback", &UpdateSrcLocCallback},
      {"UpdateChnlLocCallback", &UpdateChnlLocCallback},
      {"UpdateChnlLocInfoCallback", &UpdateChnlLocInfoCallback},
      {"UpdateSingleChanelLocCallback", &UpdateSingleChanelLocCallback},
      {"UpdateRecLocListCallback", &UpdateRecLocListCallback},
      {"RSpacingOptionCallback", &RSpacingOptionCallback},
      {"UpdateWLenFilterCallback", &UpdateWLenFilterCallback},
      // Offered by name, bound to no control of the resource.
      {"UpdateMeasIDCallback", &UpdateMeasIDCallback},
      {"UpdateRemoveMeasIDCallback", &UpdateRemoveMeasIDCallback},
      {"UpdateNewMeasIDCallback", &UpdateNewMeasIDCallback},
      {"UpdateInputChnlCallback", &UpdateInputChnlCallback},
      {"UpdateInputRangeCallback", &UpdateInputRangeCallback},
      {"UpdateVoltUnitCallback", &UpdateVoltUnitCallback},
      {"UpdateHWSetupCallback", &UpdateHWSetupCallback},
      {"UpdateEvenSpacingCallback", &UpdateEvenSpacingCallback},
      {"SetupDeltaXCallback", &SetupDeltaXCallback},
  };
  // Each entry is registered even if an earlier one failed, so one bad entry does not stop the
  // others from being registered.
  for (const Control& c : controls) keep(zv::ui::RegisterCtrlCallback(c.name, c.callback));
  // Menu items are registered through the menu registry, after all control callbacks.
  keep(zv::ui::RegisterMenuCallback("SetupHDWareCallback", &SetupHDWareCallback));
  keep(zv::ui::RegisterMenuCallback("SetupMeasSetupCallback", &SetupMeasSetupCallback));
  keep(zv::ui::RegisterMenuCallback("PerformTestCallback", &PerformTestCallback));
  // 0 when every registration returned a non-negative value, otherwise the first failure's code.
  return status;
}

}  // namespace zv::app
