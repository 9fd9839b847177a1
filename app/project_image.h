#pragma once
// An image of the project in use and of everything the pages show of it, taken before a batch
// command runs and put back when the command fails, so that the commands after it find the
// project as it was: the database and its load keys, the modeling records (forward model,
// theoretical curves, candidates, inversion history) and the last inversion row, the current
// IDs, project path, length unit, wavelength filter, site category and preInversion depth
// factor, the settings the pages keep in records (representative curves, picked mask, IRF
// velocities, display windows A and B, the axes of the dispersion and modeling graphs, the
// colour the next curve of a pair gets), and every panel's controls (the lists of measurements
// and model sources, the forward-model table, the graphs), and the unsaved-changes fingerprint.
// The records (database, load keys, modeling records, last inversion row) of a batch line are
// copied only where they must be: when the project in use is what its file held when it was last
// read or saved (ProjectAsFiled), the file serves instead, and a failed line reads them back from
// it once the file is proved to hold those very bytes (their digest). The window's commands keep
// copies, so that its project never depends on what another program does to the file.

#include <memory>
#include <optional>
#include <string>

#include "project/database.h"
#include "project/display_state.h"
#include "project/records/disp_curves.h"
#include "project/records/display_settings.h"
#include "project/records/irf_velocities.h"
#include "project/records/masking_info.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "fileio/project_commands.h"
#include "fileio/unsaved_changes.h"
#include "platform/lists/lists.h"
#include "platform/ui/panels_image.h"

namespace zv::app {

struct ProjectImage {
  /// The file that holds the records; without it they are copied below.
  std::optional<zv::fileio::FiledProject> file;
  std::unique_ptr<project::DataBaseRecord> db;
  zv::lists::ListHandle<zv::lists::IntList> loadKeys;
  std::unique_ptr<zv::model::FModelRecord> fmodel;
  std::unique_ptr<zv::model::FModelRecord> theo;
  std::unique_ptr<zv::model::InvAnalRecord> smp;
  std::unique_ptr<zv::model::InvAnalRecord> inv;
  int lastInvIteration = 0;
  std::string projID;
  std::string measID;
  std::string projectPath;
  double lengthUnitFactor = 1.0;
  double wavelengthFilter = 0.0;
  int siteCategory = 0;
  double preInversionFactor = 0.5;
  int curveColorCounter = -1;
  std::unique_ptr<zv::project::CDispParameterRecord> cdisp;
  std::unique_ptr<zv::project::MaskingInfo> pickedMask;
  zv::project::IRFVelocitySet irfVelocities;
  std::unique_ptr<project::MeasDispInfo> windowA;
  std::unique_ptr<project::MeasDispInfo> windowB;
  std::unique_ptr<zv::project::DispAxisSettings> dispCurvAxes;
  std::unique_ptr<zv::project::DispAxisSettings> modelingAxes;
  zv::ui::PanelsImage panels;
  zv::fileio::RememberedProject fingerprint;
};

/// Where an image's records come from when the command fails.
enum class ImageRecords {
  /// The project's file where it serves (ProjectAsFiled), else copies: a run without a window,
  /// which stops where the file no longer holds what it read or saved.
  kFileWhereItServes,
  /// Always copies: the window, whose project stays whatever another program does to its file.
  kCopied,
};

/// An image of the project in use and of the panels. The project is then no longer taken to be
/// what its file holds (ForgetProjectAsFiled) until it is saved.
ProjectImage TakeProjectImage(ImageRecords records = ImageRecords::kFileWhereItServes);

/// Puts the image in use in place of the project in use now, and the panels as they were (the
/// image is consumed). Records the file holds are read back once the project's records are let go
/// (ReloadFiledProject). Returns 0; or -1 with a message when they cannot be: the file holds other
/// bytes than those read or saved (another program changed it), cannot be read, or even so there
/// is not memory enough; the project in use is then not the one of the image.
int RestoreProjectImage(ProjectImage&& image, std::string& message);

}  // namespace zv::app
