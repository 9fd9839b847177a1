/*
 * Creates the process-wide work arrays, database and two display-settings records at start-up, and
 * releases them at shut-down together with the acquisition buffer, the file readers' key list and
 * the analysis and modeling start-up records.
 */
#include "app/data_model.h"

#include "project/records/disp_curves.h"
#include "project/records/display_settings.h"
#include "project/records/masking_info.h"
#include "project/database.h"
#include "app/display_setup.h"
#include "project/work_arrays.h"
#include "modeling/records/exdthd_scale.h"

using zv::project::LoadKeyList;
using zv::project::MeasDispInfo;
using zv::project::MeasDispInfoA;
using zv::project::MeasDispInfoB;

namespace zv::app {

void SetupGlobalArrays() {
  project::AllocateWorkArrays();
  project::CreateDataBase();
  MeasDispInfoA = std::make_unique<MeasDispInfo>();
  MeasDispInfoB = std::make_unique<MeasDispInfo>();
}

void FreeGlobalArrays() {
  // Swapping with an empty vector releases the buffer's storage, which clear() alone would keep.
  std::vector<double>().swap(project::AcqBuffer);
  project::FreeWorkArrays();
  project::EmptyDataBase();
  project::MeasInfo_ListDispose();
  MeasDispInfoA.reset();
  MeasDispInfoB.reset();
  // The list is emptied before it is disposed.
  zv::lists::ListClear(LoadKeyList);
  zv::lists::ListDispose(LoadKeyList);
  project::AcqConfig.reset();
  zv::project::PickedMask.reset();
  zv::project::DispCurvDisplay.reset();
  zv::project::CDispParameter.reset();
  zv::model::FreeEXDTHDScale();
}

}  // namespace zv::app
