#pragma once
// The program itself, apart from the window: start-up, the command line, the event loop and
// shut-down. main() installs the Qt front end (or none, for unattended runs) and calls
// ProgramMain; everything here works with the headless panel runtime alone.

namespace zv::app {

/// Environment variable that makes every run unattended when set to a non-empty value (tests
/// and scripts that run the program without a display).
inline constexpr char kNoWindowVariable[] = "ZELVORA_NO_WINDOW";

/// Exit status of an unattended command line that matches no form (the usage is printed).
inline constexpr int kUsageStatus = 2;

/// True when the run needs no window: the "auto" and "export" forms of the command line,
/// --help and --version, or any run while ZELVORA_NO_WINDOW is set. Such a run never creates a
/// window, never reads stdin, and popups are answered unattended.
bool IsUnattendedRun(int argc, char** argv);

/// Makes every thread allocate from the one arena of the C library (where the C library has
/// arenas): a large allocation that fails would otherwise set up another arena and hold its
/// address space (64 MiB) for the rest of the run, more than a run under an address-space limit
/// may then have to read its project back.
void KeepOneMemoryArena();

/// Runs the program with the command line; returns the process exit status: 0 success
/// (--help and --version included); 1 when the command line's work failed (a project that could
/// not be opened or saved, a command file that could not be opened, a failed command); a
/// start-up file that could not be opened gives 1 only in an unattended run; 2 when an
/// unattended command line matches no form; -1 when the program could not start.
int ProgramMain(int argc, char** argv);

}  // namespace zv::app
