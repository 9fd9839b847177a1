#include "app/batch.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <utility>
#include <system_error>

#include "app/project_image.h"
#include "fileio/number_text.h"
#include "project/shell_globals.h"
#include "numerics/outside_input.h"
#include "numerics/text_lines.h"
#include "fileio/project_file.h"
#include "modeling/engine/parallel_points.h"
#include "platform/files/commit_journal.h"
#include "platform/files/replace_file.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

using zv::project::BatchCall;
using zv::project::CommandKeyword;
using zv::project::CommandResult;
using zv::project::CommandStatus;
using zv::project::kBatchExport;
using zv::project::KnownBatchCommand;
using zv::project::SplitCommandTokens;

namespace zv::app {

namespace {

constexpr char kNoMemory[] = "not enough memory";
constexpr char kOutOfMemory[] = "out of memory";
constexpr char kNoMemoryForImage[] =
    "not enough memory for the copy of the project that undoes a failed line; the line was not run";
constexpr char kNoMemoryForCommand[] = "not enough memory to carry out the command";
constexpr char kNoMemoryToPutBack[] =
    "not enough memory to put the project back as it was before the line; nothing more is done with it";
constexpr char kNoMemoryForWindowImage[] =
    "Not enough memory for the copy of the project that undoes a failed command: the command was not "
    "carried out.";
constexpr char kNoMemoryForWindowCommand[] =
    "Not enough memory to carry out the command: the project is as it was before it.";
constexpr char kNoMemoryForWindowStep[] = "Not enough memory to carry out the step.";
constexpr char kNoMemoryToPutBackWindow[] =
    "Not enough memory to put the project back as it was before the command: save it under another name "
    "and check it.";

std::string NotAvailable(int command) {
  return std::string(CommandKeyword(command)) + ": not available in this build.";
}

// "<keyword> <shown arguments>" for the stderr line of a command.
std::string CommandLabel(const BatchCall& call) {
  std::string label(KnownBatchCommand(call.command) ? CommandKeyword(call.command) : std::string_view("?"));
  const int shown = project::ShownArguments(call.command);
  for (int i = 0; i < shown && i < static_cast<int>(call.args.size()); ++i)
    label += " " + zv::numerics::QuotedInput(call.args[i]);
  return label;
}

// Writes the stderr line of a command: "line 6: masking m1: 212 dispersion points".
void Report(const BatchCall& call, const CommandResult& result) {
  std::string line = call.lineNumber > 0 ? "line " + std::to_string(call.lineNumber) + ": " : "";
  const std::string notAvailable = NotAvailable(call.command);
  if (result.status != CommandStatus::Succeeded && result.text == notAvailable) {
    line += notAvailable;
  } else {
    line += CommandLabel(call) + ": ";
    if (result.status == CommandStatus::Succeeded)
      line += result.text.empty() ? "done" : result.text;
    else
      line += "failed: " + result.text;
  }
  std::cerr << line << "\n";
}

// Lines of a command file that would run a command (neither blank nor comments).
int CountCommandLines(const std::vector<std::string>& lines, std::size_t from) {
  int count = 0;
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::vector<std::string> tokens = SplitCommandTokens(lines[i]);
    if (!tokens.empty() && tokens.front().front() != '*') ++count;
  }
  return count;
}

std::string LinesNotRun(int count) {
  return std::to_string(count) + (count == 1 ? " command line" : " command lines") + " after it not run";
}

}  // namespace

namespace {

// Words the command does not read are said, so that "inversion 5" is not taken for 5 iterations.
CommandResult WithIgnoredWords(const BatchCall& call, CommandResult result) {
  if (result.text == NotAvailable(call.command)) return result;
  if (const std::string ignored = project::IgnoredWords(call.command, call.args); !ignored.empty())
    result.text = (result.text.empty() ? std::string("done") : result.text) + "; ignored: " + ignored;
  return result;
}

// A comma inside a number, on a line whose words blanks or tabs set apart ("2,5" in "import a m 2,5
// 5"), splits that number into two words: the line fails, with the readers' reason, when the
// line then holds more words than its command reads. Commas that separate words pass. An `export`
// line refused so stops the run, as an `export` whose arguments its check refuses does.
CommandResult CommaInNumber(const BatchCall& call, std::string_view line) {
  const std::string_view field = zv::fileio::CommaNumberField(line);
  if (field.empty()) return CommandResult::Success();
  const int taken = project::ArgumentsTaken(call.command, call.args);
  if (taken < 0 || static_cast<std::size_t>(taken) >= call.args.size()) return CommandResult::Success();
  const std::string reason = zv::fileio::CommaNumberText(field);
  return call.command == kBatchExport ? CommandResult::Stop(reason) : CommandResult::Failure(reason);
}

// A step of the line that refused for want of memory (a save: "<path>: not enough memory to write
// the project"; the engine: "MallocOrDie: out of memory") is said by the line that fails after it
// ("the project was not saved"): "; " and that reason, unless the line's reason says it already;
// empty otherwise.
std::string ShortOfMemory(const std::string& reason, const std::vector<std::string>& messages) {
  if (reason.find(kNoMemory) != std::string::npos) return {};
  bool outOfMemory = reason.find(kOutOfMemory) != std::string::npos;
  for (const std::string& message : messages) {
    zv::numerics::LineCursor cursor(message);
    for (std::string_view line; cursor.Next(line);) {
      if (line.find(kNoMemory) != std::string_view::npos) return "; " + std::string(line);
      outOfMemory = outOfMemory || line.find(kOutOfMemory) != std::string_view::npos;
    }
  }
  return outOfMemory ? std::string("; ") + kNoMemoryForCommand : std::string();
}

CommandResult RunRegisteredCommand(const BatchCall& call) {
  if (call.command == kBatchExport) {
    project::ExportRequest request;
    CommandResult checked = project::CheckExportArguments(call.args, request);
    if (checked.status != CommandStatus::Succeeded) return checked;
  }
  const project::BatchCommandFunction* found = project::RegisteredBatchCommand(call.command);
  if (found == nullptr) return CommandResult::Failure(NotAvailable(call.command));

  // Without a window the line says its reason on stderr: a message it repeats is said once, by
  // the line.
  zv::ui::MessageRecorder popups(!zv::ui::HasFrontEnd());
  CommandResult result = (*found)(call);
  if (result.status == CommandStatus::Succeeded && !popups.Cancelled().empty())
    result = CommandResult::Failure(popups.Cancelled());
  if (result.status != CommandStatus::Succeeded && result.text.empty())
    result.text = !popups.Cancelled().empty() ? popups.Cancelled()
                  : popups.Messages().empty() ? std::string()
                                              : zv::ui::OneLine(popups.Messages().back());
  if (result.status != CommandStatus::Succeeded && result.text.empty()) result.text = "no reason given";
  if (result.status != CommandStatus::Succeeded) {
    const std::string shortOfMemory = ShortOfMemory(result.text, popups.Messages());
    result.text += shortOfMemory;
    popups.DropHeldMessageRepeatedBy(result.text);
    // The reason a save short of memory gave ("<path>: not enough memory to write the project")
    // is now the line's: the message that gave it is not shown as well.
    if (!shortOfMemory.empty() && !popups.Messages().empty() &&
        popups.Messages().back().find(shortOfMemory.substr(2)) != std::string::npos)
      popups.DropHeldMessageRepeatedBy(popups.Messages().back());
  }
  return result;
}

}  // namespace

namespace {

// Commands running now (batch lines and window commands, one inside another): only the outermost
// keeps an image of the project.
int runningCommands = 0;

class RunningCommand {
 public:
  RunningCommand() { ++runningCommands; }
  ~RunningCommand() { --runningCommands; }
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;
};

}  // namespace

namespace {

// The notices of repairs of interrupted saves said since the window last showed them.
std::vector<std::string>& GatheredNotices() {
  static std::vector<std::string> notices;
  return notices;
}

// What the user is told of a window command's want of memory: said once, in one message, however
// many of its steps (each save it tries) say it. Such messages wait until the command ends, or
// until it asks something, and are then shown together, each text once; the rest pass on as
// they come.
class MemoryMessages : public zv::ui::PopupHandler {
 public:
  MemoryMessages() : next_(zv::ui::SetPopupHandler(this)) {}
  ~MemoryMessages() override { zv::ui::SetPopupHandler(next_); }
  MemoryMessages(const MemoryMessages&) = delete;
  MemoryMessages& operator=(const MemoryMessages&) = delete;

  /// Shows what waits, with `last` (the command's own word on its want of memory) at its end.
  void Show(const std::string& last = {}) {
    if (!last.empty()) Hold(last);
    if (held_.empty()) return;
    std::string text;
    for (const std::string& message : held_) text += (text.empty() ? "" : "\n\n") + message;
    held_.clear();
    Next().Message(project::ProgramTitle, text);
  }

  int Message(const std::string& title, const std::string& message) override {
    const bool shortOfMemory = message.find(kNoMemory) != std::string::npos ||
                               message.find("Not enough memory") != std::string::npos;
    if (!shortOfMemory) return Next().Message(title, message);
    Hold(message);
    return 0;
  }
  int Confirm(const std::string& title, const std::string& message) override {
    Show();
    return Next().Confirm(title, message);
  }
  int YesNoCancel(const std::string& title, const std::string& message) override {
    Show();
    return Next().YesNoCancel(title, message);
  }
  int Prompt(const std::string& title, const std::string& message, int maxLength,
             std::string& answer) override {
    Show();
    return Next().Prompt(title, message, maxLength, answer);
  }
  int FileSelect(const zv::ui::FileSelectRequest& request, std::string& path) override {
    Show();
    return Next().FileSelect(request, path);
  }

 private:
  zv::ui::PopupHandler& Next() { return next_ != nullptr ? *next_ : unattended_; }
  void Hold(const std::string& message) {
    if (said_.insert(message).second) held_.push_back(message);
  }

  zv::ui::PopupHandler* next_;
  zv::ui::UnattendedPopups unattended_;  // as the built-in handler says them
  std::vector<std::string> held_;
  std::set<std::string> said_;
};

// Ends a window command: the notices of repairs it met are shown in one message.
class NoticesShownAtEnd {
 public:
  NoticesShownAtEnd() = default;
  ~NoticesShownAtEnd() { ShowRepairNotices(); }
  NoticesShownAtEnd(const NoticesShownAtEnd&) = delete;
  NoticesShownAtEnd& operator=(const NoticesShownAtEnd&) = delete;
};

}  // namespace

void GatherRepairNotice(const std::string& text) {
  std::cerr << "zelvora4p1: " << text << "\n";
  if (zv::ui::HasFrontEnd()) GatheredNotices().push_back(text);
}

void ShowRepairNotices() {
  std::vector<std::string> notices = std::exchange(GatheredNotices(), {});
  if (notices.empty() || !zv::ui::HasFrontEnd()) return;
  std::string text;
  for (const std::string& notice : notices) text += (text.empty() ? "" : "\n") + notice;
  zv::ui::MessagePopup(project::ProgramTitle, text);
}

void RunWindowCommand(const std::function<void()>& command, bool isCommand) {
  if (runningCommands > 0) {
    command();
    return;
  }
  const NoticesShownAtEnd notices;
  if (!isCommand) {
    // What leads up to a command keeps no image; it changes no record.
    try {
      command();
    } catch (const std::bad_alloc&) {
      zv::ui::MessagePopup(project::ProgramTitle, kNoMemoryForWindowStep);
    }
    return;
  }
  const RunningCommand running;
  MemoryMessages memory;
  // The records are copied: the put-back does not read the file, which another program may have
  // changed meanwhile.
  std::optional<ProjectImage> before;
  try {
    before.emplace(TakeProjectImage(ImageRecords::kCopied));
  } catch (const std::bad_alloc&) {
    memory.Show(kNoMemoryForWindowImage);
    return;
  }
  try {
    command();
    memory.Show();
    return;
  } catch (const std::bad_alloc&) {
  }
  // What the failed command held goes before the put-back (the spare buffer of its saves, the
  // stacks its engine's workers ran on), so that the project is put back, and afterwards known as
  // saved or not, within the memory it had before the command.
  zv::fileio::ReleaseSpareProjectBytes();
  zv::model::ReleaseWorkerStacks();
  try {
    if (std::string message; RestoreProjectImage(std::move(*before), message) < 0) {
      memory.Show(std::string(kNoMemoryToPutBackWindow) + "\n" + message);
      return;
    }
  } catch (const std::bad_alloc&) {
    memory.Show(kNoMemoryToPutBackWindow);
    return;
  }
  memory.Show(kNoMemoryForWindowCommand);
}

CommandResult RunBatchCommand(const BatchCall& call) {
  if (!KnownBatchCommand(call.command)) return CommandResult::Failure("unknown command");
  const RunningCommand running;
  // A command that fails leaves everything as it was: the project in memory and the pages go back
  // to their image, and the files it wrote wait in the stage, which only a success puts in place.
  // Running short of memory in the command's own work is such a failure; a line whose image cannot
  // be taken is not run.
  std::optional<ProjectImage> before;
  try {
    before.emplace(TakeProjectImage());
  } catch (const std::bad_alloc&) {
    return CommandResult::Failure(kNoMemoryForImage);
  }
  zv::files::WriteStage writes;
  CommandResult result;
  try {
    result = RunRegisteredCommand(call);
    if (result.status == CommandStatus::Succeeded || result.keep) {
      std::string message;
      if (writes.Commit(message) == 0) return WithIgnoredWords(call, std::move(result));
      result = result.status == CommandStatus::Succeeded
                   ? CommandResult::Failure(message)
                   : CommandResult::Failure(result.text + "; " + message);
    }
  } catch (const std::bad_alloc&) {
    result = CommandResult::Failure(kNoMemoryForCommand);
  }
  writes.Discard();
  try {
    if (std::string message; RestoreProjectImage(std::move(*before), message) < 0)
      return CommandResult::Stop(result.text +
                                 "; the project could not be put back as it was before the line: " + message);
  } catch (const std::bad_alloc&) {
    // Half put back, the project is neither the one before the line nor the line's: nothing more
    // may be done with it.
    return CommandResult::Stop(kNoMemoryToPutBack);
  }
  return WithIgnoredWords(call, std::move(result));
}

int ProcessExportArguments(const std::vector<std::string>& args) {
  const BatchCall call{kBatchExport, args, 0};
  const CommandResult result = RunBatchCommand(call);
  Report(call, result);
  return result.status == CommandStatus::Succeeded ? 0 : -1;
}

int ReadCommandFile(const std::string& name, std::vector<std::string>& lines) {
  const std::string path = project::PathInWorkingDirectory(name);
  std::error_code error;
  std::ifstream file;
  // A folder would open and read as an empty file: only regular files are command files.
  if (std::filesystem::is_regular_file(path, error)) file.open(path, std::ios::binary);
  if (!file.is_open()) {
    std::cerr << "zelvora4p1: the command file cannot be opened: " << zv::numerics::QuotedInput(path) << "\n";
    return -1;
  }
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) {
    std::cerr << "zelvora4p1: the command file cannot be read: " << zv::numerics::QuotedInput(path) << "\n";
    return -1;
  }
  // LF, CRLF or a lone CR ends a line, and a UTF-8 byte-order mark, which some editors write
  // first, is no part of the first command.
  lines.clear();
  zv::numerics::LineCursor cursor(text);
  for (std::string_view line; cursor.Next(line);) lines.emplace_back(line);
  return 0;
}

int ProcessCommands(int mode, const std::string& text) {
  if (mode == 1) return ProcessExportArguments(SplitCommandTokens(text));
  std::vector<std::string> lines;
  if (ReadCommandFile(text, lines) < 0) return -1;
  return RunCommandLines(lines);
}

int RunCommandLines(const std::vector<std::string>& lines) {
  int run = 0;
  int failed = 0;
  int unknown = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int lineNumber = static_cast<int>(i) + 1;
    std::vector<std::string> tokens = SplitCommandTokens(lines[i]);
    if (tokens.empty()) {
      std::cerr << "line " << lineNumber << ": blank line: the run ends here, "
                << LinesNotRun(CountCommandLines(lines, i + 1)) << "\n";
      break;
    }
    if (tokens.front().front() == '*') continue;
    const int command = project::getCommandID(tokens.front());
    if (command < 0) {
      std::cerr << "line " << lineNumber << ": " << zv::numerics::QuotedInput(tokens.front())
                << ": unknown command, line skipped\n";
      ++unknown;
      continue;
    }
    BatchCall call{command, std::vector<std::string>(tokens.begin() + 1, tokens.end()), lineNumber};
    CommandResult result = CommaInNumber(call, lines[i]);
    if (result.status == CommandStatus::Succeeded) result = RunBatchCommand(call);
    Report(call, result);
    ++run;
    if (result.status == CommandStatus::Succeeded) continue;
    ++failed;
    if (result.status == CommandStatus::StopRun) {
      std::cerr << "line " << lineNumber << ": the run stops here, "
                << LinesNotRun(CountCommandLines(lines, i + 1)) << "\n";
      return -1;
    }
  }
  std::cerr << "zelvora4p1: " << run << (run == 1 ? " command" : " commands") << " run, " << failed
            << " failed";
  if (unknown > 0) std::cerr << ", " << unknown << (unknown == 1 ? " unknown command" : " unknown commands");
  std::cerr << "\n";
  return failed == 0 && unknown == 0 ? 0 : 1;
}

}  // namespace zv::app
