#pragma once
// Start-up and shut-down of the program: the panel table, the device choice, every start-up
// default (the first measurement "ProjID"/"measID" with its records, the display, analysis and
// modeling records), the command line, and the release of everything at exit. All of it works
// with the headless panel runtime alone: no window and no display are needed.

namespace zv::app {

/// Archimedes' constant, 4 atan2(1, 1); set at start-up.
extern double PI;

/// What the command line left to do.
enum class CommandLineOutcome {
  GoOn,                 ///< run the event loop
  Failed,               ///< run the event loop; an unattended run then ends with status 1
  Finished,             ///< a batch run or export succeeded and everything is released: status 0
  FinishedWithFailure,  ///< a batch run or export ended with a failure, everything released: status 1
};

/// Registers the program's callbacks and its user-interface resource ("starts the run-time").
/// Returns 0, or -1 after a message on stderr when the resource is inconsistent.
int StartRunTime();

/// Loads every panel the program uses into a new zero-filled PanelHandles table and takes the
/// handles of the six tab pages. Returns 0, or -1 when a panel fails to load (its slot holds the
/// runtime's negative status).
int LoadAllPanels();

/// Every start-up default, in order; called once by StartUp.
void InitVariables();

/// Steps of start-up after the run-time: panels, device list and choice, defaults and start
/// page. Returns 0, or -1 when the run-time or a panel cannot be loaded.
int StartUp();

/// Does what the command line asks (app/command_line.h): opens a project file (Failed when it
/// cannot be opened); runs a command file ("auto") or one export ("export") and then releases
/// everything (QuitApp): Finished when every step succeeded, FinishedWithFailure when the
/// project could not be opened or saved, the command file not opened, or a command failed. A
/// command line of no form is noted on stderr and the program goes on.
CommandLineOutcome HandleCommandLine(int argc, char** argv);

/// Releases everything in order: a measurement run still going is stopped (its task cleared),
/// then the global arrays and database, the modeling records, the engine's memory blocks, the
/// panels and the panel table. Safe to call when nothing is left. Returns 0.
int ClearAllMemories();

/// Discards every loaded panel (tab pages go with their parents).
void DiscardAllPanels();

/// ClearAllMemories, then ends the event loop with 0, without asking (end of a batch run).
void QuitApp();

/// True between StartUp and ClearAllMemories.
bool ProgramStarted();

/// Registers the shell's callbacks with the callback registry. Returns 0 or the first failure.
int RegisterShellCallbacks();

}  // namespace zv::app
