#include "app/resource/exdthd.h"

#include "app/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeExdthd() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc page = Panel(EXDTHD, "EXDTHD", "F. Modeling and Inversion");
  page.controls = {
      Button(EXDTHD_RUN_INVERSION, "RUN_INVERSION", "Run Inversion"),  // RunInvAnalCallback
      Button(EXDTHD_RUN_FMODEL, "RUN_FMODEL", "Run F. Modeling"),      // RunFModelCallback
      // The face of the page: 1 forward modeling, any other value inversion (ChooseAnalysisCallback).
      Ring(EXDTHD_FMDORINV, "FMDORINV", "Analysis", {{"F. Modeling", 1}, {"Inversion", 2}}).Default(1),
  };
  return page;
}

}  // namespace zv::res
