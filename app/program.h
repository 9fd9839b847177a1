#pragma once
// The program itself, apart from the window: start-up, the command line, the event loop and
// shut-down. main() installs the Qt front end (or none, for unattended runs) and calls
// ProgramMain; everything here works with the headless panel runtime alone.

namespace zv::app {

/// Environment variable that makes every run unattended when set to a non-empty value (tests
/// and scripts that run the program without a display).
inline constexpr char kNoWindowVariable[] = "ZELVORA_NO_WINDOW";

/// True when the command line asks for an unattended run (the "auto" and "export" forms of the
/// command line), or when ZELVORA_NO_WINDOW is set: such a run never creates a window, and
/// popups are answered unattended.
bool IsUnattendedRun(int argc, char** argv);

/// Runs the program with the command line; returns the process exit status: 0 success, 1 when
/// the command line's work failed (a project file that could not be opened), -1 when the
/// program could not start.
int ProgramMain(int argc, char** argv);

}  // namespace zv::app
