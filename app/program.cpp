#include "app/program.h"

#include <cstring>
#include <iostream>
#include <vector>

#include "app/resource/callbacks.h"
#include "app/resource/resource.h"
#include "app/resource/vurnpanel.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"

namespace zv::app {

bool IsUnattendedRun(int argc, char** argv) {
  if (argc < 2 || argv == nullptr || argv[1] == nullptr) return false;
  return std::strcmp(argv[1], "auto") == 0 || std::strcmp(argv[1], "export") == 0;
}

// Minimal entry until the full start-up exists: loads every panel of the resource, shows the
// main window and runs the event loop.
int ProgramMain(int /*argc*/, char** /*argv*/) {
  if (int status = zv::res::RegisterProgramCallbacks(); status < 0) {
    std::cerr << "zelvora4p1: callback registration failed: " << zv::ui::ErrorText(status) << "\n";
    return 1;
  }
  if (int status = zv::res::RegisterResource(); status < 0) {
    std::cerr << "zelvora4p1: the user-interface resource is inconsistent: " << zv::ui::ErrorText(status)
              << "\n";
    return 1;
  }
  int exitCode = 0;
  std::vector<int> handles;
  int mainPanel = -1;
  for (const zv::ui::PanelDesc& panel : zv::res::Resource().panels) {
    const int handle = zv::ui::LoadPanel(0, zv::res::kResourceFile, panel.id);
    if (handle < 0) {
      std::cerr << "zelvora4p1: cannot load panel " << panel.constant << ": " << zv::ui::ErrorText(handle)
                << "\n";
      exitCode = 1;
      continue;
    }
    if (panel.id == zv::res::PANEL) mainPanel = handle;
    handles.push_back(handle);
  }
  if (mainPanel > 0) {
    zv::ui::SetPanelAttribute(mainPanel, zv::ui::Attr::Title, "Roravav 4.1 - ProjID:measID");
    zv::ui::DisplayPanel(mainPanel);
    zv::ui::RunUserInterface();
  }
  for (int handle : handles) zv::ui::DiscardPanel(handle);
  return exitCode;
}

}  // namespace zv::app
