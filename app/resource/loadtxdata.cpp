#include "app/resource/loadtxdata.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeLoadTxData() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc panel = Panel(LOADTXDATA, "LOADTXDATA", "Import Text Data");
  panel.controls = {
      // The wavelength filter factor of the dispersion points (also set on MEASSETUP).
      NumericDouble(LOADTXDATA_WLENGTHFILTER, "WLENGTHFILTER", "Wavelength Filter", 0.25),
  };
  return panel;
}

}  // namespace zv::res
