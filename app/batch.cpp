#include "app/batch.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <system_error>

#include "app/database.h"
#include "app/resource/sasw.h"
#include "app/shell_globals.h"
#include "modeling/toolkit/outside_input.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

namespace zv::app {

namespace {

struct CommandEntry {
  std::string_view keyword;
  int command;
  int shownArgs;  ///< arguments shown after the keyword in the command's stderr line
};

constexpr CommandEntry kCommands[] = {
    {"export", kBatchExport, 2},
    {"import", kBatchImport, 2},
    {"masking", kBatchMasking, 1},
    {"calcVel", kBatchCalcVel, 0},
    {"preInversion", kBatchPreInversion, 0},
    {"inversion", kBatchInversion, 0},
    {"report", kBatchReport, 1},
};

constexpr std::string_view kDelimiters = " ,\t\r\n";
constexpr int kLargestDisplayIndex = 10;

const CommandEntry* FindCommand(int command) {
  for (const CommandEntry& entry : kCommands)
    if (entry.command == command) return &entry;
  return nullptr;
}

std::map<int, BatchCommandFunction>& Registry() {
  static std::map<int, BatchCommandFunction> registry;
  return registry;
}

// A token as a message quotes it: in double quotes, cut after 80 bytes.
std::string Quoted(std::string_view token) {
  return "\"" + zv::model::QuotedInput(token) + "\"";
}

// Passes every popup of one command on to the handler in force and remembers what the command
// would need to report: the last message, and a prompt or file dialog that was cancelled.
class CommandPopups : public zv::ui::PopupHandler {
 public:
  CommandPopups() : next_(zv::ui::SetPopupHandler(this)) {}
  ~CommandPopups() override { zv::ui::SetPopupHandler(next_); }
  CommandPopups(const CommandPopups&) = delete;
  CommandPopups& operator=(const CommandPopups&) = delete;

  int Message(const std::string& title, const std::string& message) override {
    lastMessage = message;
    return Next().Message(title, message);
  }
  int Confirm(const std::string& title, const std::string& message) override {
    return Next().Confirm(title, message);
  }
  int Prompt(const std::string& title, const std::string& message, int maxLength,
             std::string& answer) override {
    const int result = Next().Prompt(title, message, maxLength, answer);
    if (result != 0 && cancelled.empty()) cancelled = "a prompt was cancelled: " + message;
    return result;
  }
  int FileSelect(const zv::ui::FileSelectRequest& request, std::string& path) override {
    const int result = Next().FileSelect(request, path);
    if (result == zv::ui::kNoFileSelected && cancelled.empty())
      cancelled = "a file dialog was cancelled: " + request.title;
    return result;
  }

  std::string lastMessage;
  std::string cancelled;

 private:
  zv::ui::PopupHandler& Next() {
    if (next_ != nullptr) return *next_;
    static zv::ui::UnattendedPopups unattended;
    return unattended;
  }

  zv::ui::PopupHandler* next_;
};

// The first line of a popup message, as a failure reason.
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

std::string NotAvailable(int command) {
  return std::string(CommandKeyword(command)) + ": not available in this build.";
}

// "<keyword> <shown arguments>" for the stderr line of a command.
std::string CommandLabel(const BatchCall& call) {
  const CommandEntry* entry = FindCommand(call.command);
  std::string label(entry != nullptr ? entry->keyword : std::string_view("?"));
  const int shown = entry != nullptr ? entry->shownArgs : 0;
  for (int i = 0; i < shown && i < static_cast<int>(call.args.size()); ++i)
    label += " " + zv::model::QuotedInput(call.args[i]);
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

// Which measurement's HWSetup stands behind a DISPAID item (its value is the measurement's
// 0-based position in MeasList); the channel count, or -1 when the records are missing.
int ChannelCountAt(int measurementPosition) {
  if (!DataBase) return -1;
  const MeasSetup* ms = zv::lists::ListGetItem(DataBase->MeasList, measurementPosition + 1);
  if (ms == nullptr) return -1;
  HWSetup* hw = nullptr;
  if (FindFirstByKey(DataBase->HWSetupList.get(), ms->key, hw) < 0 || hw == nullptr) return -1;
  return hw->nChannels;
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

// Drops one leading '+', which from_chars does not take; false when a sign follows it.
bool DropPlus(std::string_view& token) {
  if (token.empty() || token.front() != '+') return true;
  token.remove_prefix(1);
  return token.empty() || (token.front() != '+' && token.front() != '-');
}

}  // namespace

CommandResult CommandResult::Success(std::string text) {
  return {CommandStatus::Succeeded, std::move(text)};
}
CommandResult CommandResult::Failure(std::string reason) {
  return {CommandStatus::Failed, std::move(reason)};
}
CommandResult CommandResult::Stop(std::string reason) {
  return {CommandStatus::StopRun, std::move(reason)};
}

int getCommandID(std::string_view keyword) {
  for (const CommandEntry& entry : kCommands)
    if (entry.keyword == keyword) return entry.command;
  return -1;
}

std::string_view CommandKeyword(int command) {
  const CommandEntry* entry = FindCommand(command);
  return entry != nullptr ? entry->keyword : std::string_view();
}

int RegisterBatchCommand(int command, BatchCommandFunction function) {
  if (FindCommand(command) == nullptr || !function) return -1;
  Registry()[command] = std::move(function);
  return 0;
}

void UnregisterBatchCommand(int command) {
  Registry().erase(command);
}

bool BatchCommandRegistered(int command) {
  return Registry().count(command) > 0;
}

bool ParseDecimal(std::string_view token, double& value) {
  if (!DropPlus(token) || token.empty()) return false;
  double parsed = 0.0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), parsed);
  if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseInteger(std::string_view token, int& value) {
  if (!DropPlus(token) || token.empty()) return false;
  int parsed = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), parsed);
  if (error != std::errc() || end != token.data() + token.size()) return false;
  value = parsed;
  return true;
}

std::vector<std::string> SplitCommandTokens(std::string_view line) {
  std::vector<std::string> tokens;
  std::size_t position = 0;
  while (position < line.size()) {
    const std::size_t start = line.find_first_not_of(kDelimiters, position);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(kDelimiters, start), line.size());
    tokens.emplace_back(line.substr(start, end - start));
    position = end;
  }
  return tokens;
}

bool CommandArguments::Next(std::string_view name, std::string_view& token) {
  if (next_ >= args_.size()) {
    error_ = "missing " + std::string(name);
    return false;
  }
  token = args_[next_++];
  return true;
}

bool CommandArguments::Text(std::string_view name, std::string& value) {
  std::string_view token;
  if (!Next(name, token)) return false;
  value = std::string(token);
  return true;
}

bool CommandArguments::Integer(std::string_view name, int& value) {
  std::string_view token;
  if (!Next(name, token)) return false;
  if (ParseInteger(token, value)) return true;
  error_ = std::string(name) + " is not a whole number: " + Quoted(token);
  return false;
}

bool CommandArguments::Decimal(std::string_view name, double& value) {
  std::string_view token;
  if (!Next(name, token)) return false;
  if (ParseDecimal(token, value)) return true;
  error_ = std::string(name) + " is not a number: " + Quoted(token);
  return false;
}

std::string PathInWorkingDirectory(const std::string& name) {
  const std::filesystem::path path(name);
  if (path.is_absolute()) return path.lexically_normal().string();
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return (folder / path).lexically_normal().string();
}

CommandResult CheckExportArguments(const std::vector<std::string>& args, ExportRequest& request) {
  CommandArguments read(args);
  ExportRequest r;
  if (!read.Text("output file", r.output) || !read.Text("measurement ID", r.measurementId) ||
      !read.Integer("channel A", r.channelA) || !read.Integer("channel B", r.channelB))
    return CommandResult::Stop(read.Error());
  // On the command line an argument can be given empty.
  if (r.output.empty()) return CommandResult::Stop("the output file name is empty");
  if (r.measurementId.empty()) return CommandResult::Stop("the measurement ID is empty");
  if (r.channelA <= 0 || r.channelB <= 0)
    return CommandResult::Stop("channels are numbered from 1 (channel A " + std::to_string(r.channelA) +
                               ", channel B " + std::to_string(r.channelB) + ")");
  if (!read.Integer("display index", r.displayIndex)) return CommandResult::Stop(read.Error());
  if (r.displayIndex < 0)
    return CommandResult::Stop("display index " + std::to_string(r.displayIndex) + " is negative");
  if (r.displayIndex > kLargestDisplayIndex)
    return CommandResult::Failure("display index " + std::to_string(r.displayIndex) + " is above " +
                                  std::to_string(kLargestDisplayIndex));

  const int sasw = PanelHandle(kSlotSASW);
  int count = 0;
  zv::ui::GetNumListItems(sasw, zv::res::SASW_DISPAID, count);
  for (int index = 0; index < count && r.measurementPosition < 0; ++index) {
    std::string label;
    int value = -1;
    if (zv::ui::GetLabelFromIndex(sasw, zv::res::SASW_DISPAID, index, label) == zv::ui::kOk &&
        label == r.measurementId &&
        zv::ui::GetValueFromIndex(sasw, zv::res::SASW_DISPAID, index, value) == zv::ui::kOk)
      r.measurementPosition = value;
  }
  if (r.measurementPosition < 0)
    return CommandResult::Failure("measurement " + Quoted(r.measurementId) + " is not in the list");
  const int channels = ChannelCountAt(r.measurementPosition);
  if (channels < 0)
    return CommandResult::Failure("measurement " + Quoted(r.measurementId) + " has no set-up");
  for (const int channel : {r.channelA, r.channelB})
    if (channel > channels)
      return CommandResult::Failure("channel " + std::to_string(channel) + " is above the " +
                                    std::to_string(channels) + " channels of measurement " +
                                    Quoted(r.measurementId));
  r.output = PathInWorkingDirectory(r.output);
  request = r;
  return CommandResult::Success();
}

CommandResult RunBatchCommand(const BatchCall& call) {
  if (FindCommand(call.command) == nullptr) return CommandResult::Failure("unknown command");
  if (call.command == kBatchExport) {
    ExportRequest request;
    CommandResult checked = CheckExportArguments(call.args, request);
    if (checked.status != CommandStatus::Succeeded) return checked;
  }
  const auto found = Registry().find(call.command);
  if (found == Registry().end()) return CommandResult::Failure(NotAvailable(call.command));

  CommandPopups popups;
  CommandResult result = found->second(call);
  if (result.status == CommandStatus::Succeeded && !popups.cancelled.empty())
    result = CommandResult::Failure(popups.cancelled);
  if (result.status != CommandStatus::Succeeded && result.text.empty())
    result.text = popups.cancelled.empty() ? FirstLine(popups.lastMessage) : popups.cancelled;
  if (result.status != CommandStatus::Succeeded && result.text.empty()) result.text = "no reason given";
  return result;
}

int ProcessExportArguments(const std::vector<std::string>& args) {
  const BatchCall call{kBatchExport, args, 0};
  const CommandResult result = RunBatchCommand(call);
  Report(call, result);
  return result.status == CommandStatus::Succeeded ? 0 : -1;
}

int ProcessCommands(int mode, const std::string& text) {
  if (mode == 1) return ProcessExportArguments(SplitCommandTokens(text));

  const std::string path = PathInWorkingDirectory(text);
  std::error_code error;
  std::ifstream file;
  // A folder would open and read as an empty file: only regular files are command files.
  if (std::filesystem::is_regular_file(path, error)) file.open(path, std::ios::binary);
  if (!file.is_open()) {
    std::cerr << "zelvora4p1: the command file cannot be opened: " << zv::model::QuotedInput(path) << "\n";
    return -1;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(std::move(line));
  if (file.bad()) {
    std::cerr << "zelvora4p1: the command file cannot be read: " << zv::model::QuotedInput(path) << "\n";
    return -1;
  }
  file.close();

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
    const int command = getCommandID(tokens.front());
    if (command < 0) {
      std::cerr << "line " << lineNumber << ": " << zv::model::QuotedInput(tokens.front())
                << ": unknown command, line skipped\n";
      ++unknown;
      continue;
    }
    BatchCall call{command, std::vector<std::string>(tokens.begin() + 1, tokens.end()), lineNumber};
    const CommandResult result = RunBatchCommand(call);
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
