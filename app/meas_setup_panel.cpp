#include "app/meas_setup_panel.h"

#include "analysis/records/irf_velocities.h"
#include "app/display_setup.h"
#include "app/meas_id_list.h"
#include "app/resource/hmsetup.h"
#include "app/resource/irfsetpnl.h"
#include "app/resource/meassetup.h"
#include "app/shell_globals.h"
#include "platform/ui/runtime.h"

namespace zv::app {

double WavelengthFilter = 0.0;
int SiteCategory = 0;

void FillLengthUnitRing() {
  const int panel = PanelHandle(kSlotMEASSETUP);
  zv::ui::ClearListCtrl(panel, zv::res::MEASSETUP_LENGTHUNIT);
  for (const LengthUnitEntry& unit : LengthUnit)
    zv::ui::InsertListItem(panel, zv::res::MEASSETUP_LENGTHUNIT, -1, unit.label, unit.factor);
}

void UpdateMeasSetup(std::string projID, std::string measIDText, int which) {
  const int hmsetup = PanelHandle(kSlotHMSETUP);
  zv::ui::SetCtrlVal(hmsetup, zv::res::HMSETUP_PROJID, projID);
  zv::ui::SetCtrlVal(hmsetup, zv::res::HMSETUP_MEASID, measIDText);
  FillMeasIDListBox(PanelHandle(kSlotSASW), projID);
  FillMeasIDListBox(PanelHandle(kSlotMEASPANEL), projID);
  if (which != kWindowB) {
    UpdateSASWwinASetup(projID, measIDText);
    UpdateMEASwinASetup(projID, measIDText);
  }
  if (which != kWindowA) {
    UpdateSASWwinBSetup(projID, measIDText);
    UpdateMEASwinBSetup(projID, measIDText);
  }
}

void SetupSiteCategory() {
  zv::ui::GetCtrlVal(PanelHandle(kSlotIRFSETPNL), zv::res::IRFSETPNL_SITECAT, SiteCategory);
  zv::analysis::SiteCategoryPreset(SiteCategory, zv::analysis::IRFVelocities);
}

}  // namespace zv::app
