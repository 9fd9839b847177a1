#include "app/data_model.h"

#include "project/records/disp_curves.h"
#include "project/records/display_settings.h"
#include "project/records/masking_info.h"
#include "project/database.h"
#include "app/display_setup.h"
#include "project/work_arrays.h"
#include "modeling/records/exdthd_scale.h"

namespace zv::app {

void SetupGlobalArrays() {
  AllocateWorkArrays();
  CreateDataBase();
  MeasDispInfoA = std::make_unique<MeasDispInfo>();
  MeasDispInfoB = std::make_unique<MeasDispInfo>();
}

void FreeGlobalArrays() {
  std::vector<double>().swap(AcqBuffer);
  FreeWorkArrays();
  EmptyDataBase();
  MeasInfo_ListDispose();
  MeasDispInfoA.reset();
  MeasDispInfoB.reset();
  zv::lists::ListClear(LoadKeyList);
  zv::lists::ListDispose(LoadKeyList);
  AcqConfig.reset();
  zv::analysis::PickedMask.reset();
  zv::analysis::DispCurvDisplay.reset();
  zv::analysis::CDispParameter.reset();
  zv::model::FreeEXDTHDScale();
}

}  // namespace zv::app
