#pragma once
// Starting the program with its window: the Qt application, the front end and the Qt popups
// around the program's own entry. No Qt type appears here, so the program entry needs none.

namespace zv::gui {

/// Whether a window can be opened here (a display, or a Qt platform chosen explicitly).
/// Qt itself would abort without one.
bool DisplayAvailable();

/// Creates the Qt application, installs the front end and the Qt popups, runs
/// program(argc, argv) and returns its result; everything is uninstalled again before it
/// returns. Qt's own command-line options are taken out of argv first.
int RunWithWindow(int argc, char** argv, int (*program)(int, char**));

}  // namespace zv::gui
