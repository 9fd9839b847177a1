#include "app/program.h"

#include <cstdlib>
#include <cstring>

#include "app/startup.h"
#include "platform/ui/events.h"

namespace zv::app {

bool IsUnattendedRun(int argc, char** argv) {
  const char* noWindow = std::getenv(kNoWindowVariable);
  if (noWindow != nullptr && *noWindow != '\0') return true;
  if (argc < 2 || argv == nullptr || argv[1] == nullptr) return false;
  return std::strcmp(argv[1], "auto") == 0 || std::strcmp(argv[1], "export") == 0;
}

int ProgramMain(int argc, char** argv) {
  if (StartUp() < 0) return -1;
  const CommandLineOutcome outcome = HandleCommandLine(argc, argv);
  if (outcome == CommandLineOutcome::Finished) return 0;
  zv::ui::RunUserInterface();
  // Without a window the loop ends as soon as nothing is queued; release whatever is left.
  if (ProgramStarted()) ClearAllMemories();
  return outcome == CommandLineOutcome::Failed ? 1 : 0;
}

}  // namespace zv::app
