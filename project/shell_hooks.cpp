/*
 * Forwards each shell command to the matching function in one stored ShellHooks record. A function
 * the shell has not installed makes its command do nothing. The two commands that return a value
 * give -1 or an empty string instead. InstallShellHooks replaces the whole record, so any field
 * left empty in a later install turns that command back into a no-op.
 */
#include "project/shell_hooks.h"

#include <utility>

namespace zv::project {

namespace {

// A function-local static is built on first use, so a command issued before InstallShellHooks
// finds empty functions rather than an unbuilt object.
ShellHooks& Installed() {
  static ShellHooks hooks;
  return hooks;
}

template <typename F, typename... A>
void Run(const F& hook, A&&... args) {
  // The test is needed because calling an empty std::function throws std::bad_function_call.
  if (hook) hook(std::forward<A>(args)...);
}

}  // namespace

void InstallShellHooks(ShellHooks hooks) {
  // Every field is overwritten, including those the new set leaves empty.
  Installed() = std::move(hooks);
}

void RedrawPage(int page) {
  Run(Installed().redrawPage, page);
}

void ShowMeasSetup(const std::string& projID, const std::string& measID) {
  Run(Installed().showMeasSetup, projID, measID);
}

void ShowHWSetup(const std::string& projID, const std::string& measID) {
  Run(Installed().showHWSetup, projID, measID);
}

void ShowAnalysisWindowA(const std::string& projID, const std::string& measID) {
  Run(Installed().showAnalysisWindowA, projID, measID);
}

void ShowWaveformWindows(const std::string& projID, const std::string& measID) {
  Run(Installed().showWaveformWindows, projID, measID);
}

void FillMeasIDList(int panel, const std::string& projID) {
  Run(Installed().fillMeasIDList, panel, projID);
}

void ReadSiteCategory() {
  Run(Installed().readSiteCategory);
}

void OpenModelingPage() {
  Run(Installed().showModelingPage);
}

void ShowWindowFace(int face) {
  Run(Installed().showWindowFace, face);
}

void SwitchToMainPage(int slot) {
  Run(Installed().showMainPage, slot);
}

void SetModelingPageFace(int face) {
  Run(Installed().setModelingFace, face);
}

void ShowProjectState(int views) {
  Run(Installed().showProjectState, views);
}

int SaveProject() {
  // -1 is the failure value, so a save with no installed hook reads as a failed save.
  return Installed().saveProject ? Installed().saveProject() : -1;
}

std::string ProjectSaveFault(std::shared_ptr<void>* hold) {
  // With no hook, the result is empty text and hold is left as it was.
  return Installed().saveProjectFault ? Installed().saveProjectFault(hold) : std::string();
}

}  // namespace zv::project
