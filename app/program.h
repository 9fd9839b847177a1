#pragma once
// The program itself, apart from the window: start-up, the command line, the event loop and
// shut-down. main() installs the Qt front end (or none, for unattended runs) and calls
// ProgramMain; everything here works with the headless panel runtime alone.

namespace zv::app {

/// True when the command line asks for an unattended run (the "auto" and "export" forms of the
/// command line): such a run never creates a window, and popups are answered unattended.
bool IsUnattendedRun(int argc, char** argv);

/// Runs the program with the command line; returns the process exit status (0 success).
int ProgramMain(int argc, char** argv);

}  // namespace zv::app
