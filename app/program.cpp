#include "app/program.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/batch.h"
#include "app/command_line.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "fileio/unsaved_changes.h"
#include "platform/files/own_temporaries.h"
#include "platform/ui/events.h"

namespace zv::app {

bool IsUnattendedRun(int argc, char** argv) {
  const char* noWindow = std::getenv(kNoWindowVariable);
  if (noWindow != nullptr && *noWindow != '\0') return true;
  if (argc < 2 || argv == nullptr || argv[1] == nullptr) return false;
  for (const char* word : {"auto", "export", "--help", "--version"})
    if (std::strcmp(argv[1], word) == 0) return true;
  return false;
}

void KeepOneMemoryArena() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

namespace {

int RunProgram(int argc, char** argv) {
  const CommandLineForm form = ClassifyCommandLine(argc, argv).form;
  if (form == CommandLineForm::Help) {
    std::cout << HelpText();
    return 0;
  }
  if (form == CommandLineForm::Version) {
    std::cout << project::kProgramTitleText << "\n";
    return 0;
  }
  const bool unattended = IsUnattendedRun(argc, argv);
  if (form == CommandLineForm::NoForm && unattended) {
    std::cerr << "zelvora4p1: the command line matches none of its forms\n" << UsageText();
    return kUsageStatus;
  }

  KeepOneMemoryArena();
  // A file-size limit makes a write fail (EFBIG) instead of ending the program, so that the
  // write is reported and the file it would have replaced stays as it was.
  std::signal(SIGXFSZ, SIG_IGN);
  // SIGTERM, SIGINT and SIGHUP remove the temporaries of the run and end it, every file as the
  // last completed step left it.
  zv::files::StopOnSignals("zelvora4p1: stopped");
  // Without a window nothing asks whether the project has unsaved changes.
  struct Watching {
    explicit Watching(bool watched) { zv::fileio::WatchUnsavedChanges(watched); }
    ~Watching() { zv::fileio::WatchUnsavedChanges(true); }
  } watching(!unattended);
  if (StartUp() < 0) return -1;
  const CommandLineOutcome outcome = HandleCommandLine(argc, argv);
  ShowRepairNotices();  // of the project the command line opened
  if (outcome == CommandLineOutcome::Finished) return 0;
  if (outcome == CommandLineOutcome::FinishedWithFailure) return 1;
  zv::ui::RunUserInterface();
  // Without a window the loop ends as soon as nothing is queued; release whatever is left.
  if (ProgramStarted()) ClearAllMemories();
  // A failed start-up file ends an unattended run with a failure; in the window the user has
  // seen the message and ended the program.
  return outcome == CommandLineOutcome::Failed && unattended ? 1 : 0;
}

}  // namespace

int ProgramMain(int argc, char** argv) {
  // The commands keep what they change and fail cleanly when memory runs short (RunBatchCommand,
  // RunWindowCommand); what runs outside them (the start-up, the project named on the command
  // line) ends the run with a failure instead.
  try {
    return RunProgram(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << "zelvora4p1: not enough memory to go on; the run ends here\n";
    return 1;
  }
}

}  // namespace zv::app
