/*
 * Saves and restores the project image. TakeProjectImage either notes the filed project or
 * deep-copies the database, load keys and modeling records, then always copies the IDs, settings,
 * display records, panels and fingerprint. RestoreProjectImage takes an image from
 * TakeProjectImage and moves each part back into its global, emptying the image. If reading the
 * file back fails, it returns before any global is changed.
 */
#include "app/project_image.h"

#include <utility>

#include "project/curve_colors.h"
#include "project/shell_globals.h"
#include "project/work_arrays.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/panels/inversion_batch.h"
#include "modeling/records/exdthd_scale.h"

using zv::project::CurrentProjectPath;
using zv::project::DataBase;
using zv::project::DataBaseRecord;
using zv::project::LengthUnitFactor;
using zv::project::LoadKeyList;
using zv::project::MeasDispInfoA;
using zv::project::MeasDispInfoB;
using zv::project::measID;
using zv::project::ProjID;
using zv::project::SiteCategory;
using zv::project::WavelengthFilter;

namespace zv::app {

namespace {

// A deep copy through T's copy constructor; a null record stays null.
template <class T>
std::unique_ptr<T> Copy(const std::unique_ptr<T>& record) {
  return record ? std::make_unique<T>(*record) : nullptr;
}

// A null database gives null; otherwise each of the eight lists is copied with ListCopy into a new
// record.
std::unique_ptr<DataBaseRecord> CopyDataBase(const DataBaseRecord* db) {
  if (db == nullptr) return nullptr;
  auto copy = std::make_unique<DataBaseRecord>();
  copy->IDList = zv::lists::ListCopy(db->IDList.get());
  copy->MeasList = zv::lists::ListCopy(db->MeasList.get());
  copy->HWSetupList = zv::lists::ListCopy(db->HWSetupList.get());
  copy->RawDataList = zv::lists::ListCopy(db->RawDataList.get());
  copy->MaskingInfoList = zv::lists::ListCopy(db->MaskingInfoList.get());
  copy->PMeasInfoList = zv::lists::ListCopy(db->PMeasInfoList.get());
  copy->GDispList = zv::lists::ListCopy(db->GDispList.get());
  copy->ADispList = zv::lists::ListCopy(db->ADispList.get());
  return copy;
}

}  // namespace

ProjectImage TakeProjectImage(ImageRecords records) {
  ProjectImage image;
  if (records == ImageRecords::kFileWhereItServes) image.file = zv::fileio::ProjectAsFiled();
  // The records are copied unless kFileWhereItServes was asked for and ProjectAsFiled gave a file.
  if (!image.file) {
    image.db = CopyDataBase(DataBase.get());
    image.loadKeys = Copy(LoadKeyList);
    image.fmodel = Copy(zv::model::FModelParam);
    image.theo = Copy(zv::model::TheoDispInfo);
    image.smp = Copy(zv::model::SMP);
    image.inv = Copy(zv::model::INV);
    image.lastInvIteration = zv::model::LastInvIteration;
  }
  // These are captured whichever way the records were kept.
  image.projID = ProjID;
  image.measID = measID;
  image.projectPath = CurrentProjectPath;
  image.lengthUnitFactor = LengthUnitFactor;
  image.wavelengthFilter = WavelengthFilter;
  image.siteCategory = SiteCategory;
  image.preInversionFactor = zv::model::PreInversionFactor();
  image.curveColorCounter = zv::project::CurveColorCounter;
  image.cdisp = Copy(zv::project::CDispParameter);
  image.pickedMask = Copy(zv::project::PickedMask);
  image.irfVelocities = zv::project::IRFVelocities;
  image.windowA = Copy(MeasDispInfoA);
  image.windowB = Copy(MeasDispInfoB);
  image.dispCurvAxes = Copy(zv::project::DispCurvDisplay);
  image.modelingAxes = Copy(zv::model::EXDTHDScale);
  image.panels = zv::ui::TakePanelsImage();
  image.fingerprint = zv::fileio::RememberedFingerprint();
  // Taken last, so that a copy that cannot be made leaves this as it was.
  zv::fileio::ForgetProjectAsFiled();
  return image;
}

int RestoreProjectImage(ProjectImage&& image, std::string& message) {
  if (image.file) {
    // On a failed reload the function returns at once, so the IDs, settings and panels stay as
    // they are now.
    if (zv::fileio::ReloadFiledProject(*image.file, message) < 0) return -1;
  } else {
    // Each move leaves the image's pointer empty.
    DataBase = std::move(image.db);
    LoadKeyList = std::move(image.loadKeys);
    zv::model::FModelParam = std::move(image.fmodel);
    zv::model::TheoDispInfo = std::move(image.theo);
    zv::model::SMP = std::move(image.smp);
    zv::model::INV = std::move(image.inv);
    zv::model::LastInvIteration = image.lastInvIteration;
    // A save the command made is not what the file holds now.
    zv::fileio::ForgetProjectAsFiled();
  }
  // Moved from the image, which must not be used after the call.
  ProjID = std::move(image.projID);
  measID = std::move(image.measID);
  CurrentProjectPath = std::move(image.projectPath);
  LengthUnitFactor = image.lengthUnitFactor;
  WavelengthFilter = image.wavelengthFilter;
  SiteCategory = image.siteCategory;
  zv::model::SetPreInversionFactor(image.preInversionFactor);
  zv::project::CurveColorCounter = image.curveColorCounter;
  zv::project::CDispParameter = std::move(image.cdisp);
  zv::project::PickedMask = std::move(image.pickedMask);
  zv::project::IRFVelocities = std::move(image.irfVelocities);
  MeasDispInfoA = std::move(image.windowA);
  MeasDispInfoB = std::move(image.windowB);
  zv::project::DispCurvDisplay = std::move(image.dispCurvAxes);
  zv::model::EXDTHDScale = std::move(image.modelingAxes);
  zv::ui::RestorePanelsImage(std::move(image.panels));
  zv::fileio::RestoreRememberedFingerprint(image.fingerprint);
  return 0;
}

}  // namespace zv::app
