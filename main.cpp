// Program entry of zelvora4p1: the window for an ordinary start, none for an unattended run.

#include "app/program.h"
#include "gui/application.h"

#include <iostream>

int main(int argc, char** argv) {
  if (zv::app::IsUnattendedRun(argc, argv)) return zv::app::ProgramMain(argc, argv);
  if (!zv::gui::DisplayAvailable()) {
    std::cerr << "zelvora4p1: no display to open the window on (DISPLAY is not set); start it on a "
                 "desktop or under Xvfb, or use the unattended command line (auto, export)\n";
    return 1;
  }
  return zv::gui::RunWithWindow(argc, argv, zv::app::ProgramMain);
}
