#pragma once
// The shell's work that code below it starts: redrawing the display windows of a page after
// new data, showing a measurement's set-up on the set-up pages, filling a page's list of
// measurement IDs, switching the main window to another face or page, setting the modeling
// page's face, showing the project's state on the pages after a command changed it, and saving
// the project. The
// shell installs its functions at start-up; until then each of these does nothing (saving
// then fails with -1).

#include <functional>
#include <memory>
#include <string>

namespace zv::project {

struct ShellHooks {
  std::function<void(int page)> redrawPage;
  std::function<void(const std::string& projID, const std::string& measID)> showMeasSetup;
  std::function<void(const std::string& projID, const std::string& measID)> showHWSetup;
  std::function<void(const std::string& projID, const std::string& measID)> showAnalysisWindowA;
  std::function<void(const std::string& projID, const std::string& measID)> showWaveformWindows;
  std::function<void(int panel, const std::string& projID)> fillMeasIDList;
  std::function<void()> readSiteCategory;
  std::function<void()> showModelingPage;
  std::function<void(int face)> showWindowFace;
  std::function<void(int slot)> showMainPage;
  std::function<void(int face)> setModelingFace;
  std::function<void(int views)> showProjectState;
  std::function<int()> saveProject;
  std::function<std::string(std::shared_ptr<void>* hold)> saveProjectFault;
};

/// Installs the shell's functions (start-up).
void InstallShellHooks(ShellHooks hooks);

/// Redraws the display windows of page (kMeasurementPage, kAnalysisPage or kWaveformPage).
void RedrawPage(int page);
/// Shows the measurement's set-up on the measurement set-up page, for both display windows.
void ShowMeasSetup(const std::string& projID, const std::string& measID);
/// Shows the measurement's hardware set-up.
void ShowHWSetup(const std::string& projID, const std::string& measID);
/// Sets window A of the analysis page up for the measurement.
void ShowAnalysisWindowA(const std::string& projID, const std::string& measID);
/// Sets the waveform panel's display windows up for the measurement.
void ShowWaveformWindows(const std::string& projID, const std::string& measID);
/// Fills the measurement-ID list of the page behind panel with the project's measurements.
void FillMeasIDList(int panel, const std::string& projID);
/// Takes the site category from its control into SiteCategory.
void ReadSiteCategory();
/// Shows the modeling page.
void OpenModelingPage();
/// Shows the given face of the main window.
void ShowWindowFace(int face);
/// Switches the main window to the page of `slot` (one of its four pages), keeping every tab.
void SwitchToMainPage(int slot);
/// Sets the controls of a face of the modeling page without showing it.
void SetModelingPageFace(int face);
/// The parts of the project that ShowProjectState shows, or-ed together: the measurement-ID
/// lists and display windows of the measurement and analysis pages, the dispersion-curve page,
/// the modeling page.
inline constexpr int kMeasurementsView = 1;
inline constexpr int kDispersionView = 2;
inline constexpr int kModelingView = 4;
inline constexpr int kWholeProjectView = kMeasurementsView | kDispersionView | kModelingView;
/// Shows the parts `views` of the project in use on the pages as the project now is (the
/// window only; a run without one keeps what the pages held).
void ShowProjectState(int views);
/// Saves the project under its path, as File > Save does. 0 when saved, -1 otherwise.
int SaveProject();
/// Why SaveProject could not write the project file, as far as can be told before writing (the
/// message the save would show); empty when it may. With `hold`, the save's checks of the file
/// itself are made too (another run's save of it, without a window a change by another
/// program), and *hold keeps the file held against other runs' saves until it is let go: a
/// command that saves at its end takes it before its question.
std::string ProjectSaveFault(std::shared_ptr<void>* hold = nullptr);

}  // namespace zv::project
