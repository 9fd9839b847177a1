/*
 * Holds program-wide project state as namespace globals, plus three helpers. PanelHandle reads the
 * handle table with a bounds check. GetProjectDir works out the folder for project files.
 * CheckIDLengths tests the two IDs against their limits.
 */
#include "project/shell_globals.h"

#include "platform/ui/popups.h"

#include <climits>
#include <filesystem>
#include <system_error>

namespace zv::project {

std::string ProgramTitle;
std::string ProjID;
std::string measID;
std::string CurrentProjectPath;
std::string ProjectDir;
std::string StartDir;
double LengthUnitFactor = 1.0;
std::string FaceLabel;
double WavelengthFilter = 0.0;
int SiteCategory = 0;
std::unique_ptr<PanelHandleTable> PanelHandles;

int PanelHandle(int slot) {
  // Returns 0 when the table has not been created or the slot lies outside 0 to kPanelSlotCount -
  // 1.
  if (!PanelHandles || slot < 0 || slot >= kPanelSlotCount) return 0;
  return (*PanelHandles)[static_cast<std::size_t>(slot)];
}

const std::string& GetProjectDir() {
  // The folder of the open project is tried first, then StartDir, then the working folder. A bare
  // "site.prj" has an empty parent, so it falls through to the next choice.
  if (!CurrentProjectPath.empty()) {
    ProjectDir = std::filesystem::path(CurrentProjectPath).parent_path().string();
    if (!ProjectDir.empty()) return ProjectDir;
  }
  if (!StartDir.empty()) {
    ProjectDir = StartDir;
  } else {
    std::error_code error;
    // This overload reports failure in the error code instead of throwing. A failure leaves an
    // empty string, which then passes the depth check below.
    ProjectDir = std::filesystem::current_path(error).string();
  }
  // A working folder so deep that a file name added to its full path could pass what the system
  // takes is named by ".", as the names opened in it are.
  if (ProjectDir.size() + 1 + NAME_MAX >= PATH_MAX) ProjectDir = ".";
  return ProjectDir;
}

// Returns -1 after a popup for the first ID over its limit, or 0 when both fit. The project ID is
// checked first, so when both are too long only its message appears.
int CheckIDLengths(const std::string& projID, const std::string& measIDText) {
  if (projID.size() > kMaxProjIDLength) {
    zv::ui::MessagePopup(ProgramTitle, "The project ID is too long: at most " +
                                           std::to_string(kMaxProjIDLength) + " characters are allowed.");
    return -1;
  }
  if (measIDText.size() > kMaxMeasIDLength) {
    zv::ui::MessagePopup(ProgramTitle, "The measurement ID is too long: at most " +
                                           std::to_string(kMaxMeasIDLength) + " characters are allowed.");
    return -1;
  }
  return 0;
}

}  // namespace zv::project
