// Program entry of zelvora4p1. For now it fills the callback registry, loads every panel of the
// user-interface resource with its tab pages and menu bar, discards them again and ends: 0 when
// everything loaded, 1 (with a message on stderr) when the resource could not be loaded.

#include "app/resource/callbacks.h"
#include "app/resource/resource.h"
#include "platform/ui/runtime.h"

#include <iostream>
#include <vector>

int main(int /*argc*/, char** /*argv*/) {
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
  for (const zv::ui::PanelDesc& panel : zv::res::Resource().panels) {
    const int handle = zv::ui::LoadPanel(0, zv::res::kResourceFile, panel.id);
    if (handle < 0) {
      std::cerr << "zelvora4p1: cannot load panel " << panel.constant << ": " << zv::ui::ErrorText(handle)
                << "\n";
      exitCode = 1;
      continue;
    }
    handles.push_back(handle);
  }
  for (int handle : handles) zv::ui::DiscardPanel(handle);
  return exitCode;
}
