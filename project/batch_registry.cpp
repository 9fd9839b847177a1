#include "project/batch_registry.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

#include "project/database.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "numerics/outside_input.h"
#include "platform/files/followed_links.h"
#include "platform/ui/runtime.h"

namespace zv::project {

namespace {

// The absolute `path` without its "." steps and with each ".." taken where the system takes it:
// to the folder above the one reached so far, which after a symbolic link is the folder above
// the link's destination, not the folder holding the link. A ".." after a step that is no
// folder (or cannot be examined) leaves the path as it is, for the system to refuse when it is
// opened.
std::filesystem::path StepsTakenAsTheSystemTakesThem(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  fs::path reached = path.root_path();
  for (const fs::path& step : path.relative_path()) {
    if (step == ".") continue;
    if (step != "..") {
      reached /= step;
      continue;
    }
    std::error_code error;
    const fs::file_status status = fs::symlink_status(reached, error);
    if (fs::is_symlink(status)) {
      // Another user's link in a shared folder is not followed: the writer refuses the name.
      if (!zv::files::RefusedLinkOnTheWay(reached.string()).empty()) return path;
      reached = fs::canonical(reached, error);
      if (error) return path;
    } else if (error || !fs::is_directory(status)) {
      return path;
    }
    reached = reached.parent_path();
  }
  return reached;
}

struct CommandEntry {
  std::string_view keyword;
  int command;
  int shownArgs;  ///< arguments shown after the keyword in the command's stderr line
  int takenArgs;  ///< the words the command reads (preInversion: at most, in layering mode 1)
};

constexpr CommandEntry kCommands[] = {
    {"export", kBatchExport, 2, 5},
    {"import", kBatchImport, 2, 4},
    {"masking", kBatchMasking, 1, 6},
    {"calcVel", kBatchCalcVel, 0, 0},
    {"preInversion", kBatchPreInversion, 0, 4},
    {"inversion", kBatchInversion, 0, 0},
    {"report", kBatchReport, 1, 1},
};

// Words of a preInversion line before its layer count: first thickness, maximum depth, layering
// mode, depth factor. In another layering mode than 1 the count and its thicknesses follow.
constexpr std::size_t kPreInversionFixedWords = 4;
constexpr std::size_t kPreInversionModeWord = 2;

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

// Drops one leading '+', which from_chars does not take; false when a sign follows it.
bool DropPlus(std::string_view& token) {
  if (token.empty() || token.front() != '+') return true;
  token.remove_prefix(1);
  return token.empty() || (token.front() != '+' && token.front() != '-');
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

}  // namespace

CommandResult CommandResult::Success(std::string text) {
  return {CommandStatus::Succeeded, std::move(text)};
}
CommandResult CommandResult::Failure(std::string reason) {
  return {CommandStatus::Failed, std::move(reason)};
}
CommandResult CommandResult::FailureKept(std::string reason) {
  return {CommandStatus::Failed, std::move(reason), true};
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
  // A file name or ID would end at the NUL where the system and the controls read it.
  if (token.find('\0') != std::string_view::npos) {
    error_ = std::string(name) + " holds a NUL byte: " + zv::numerics::QuotedArgument(token);
    return false;
  }
  value = std::string(token);
  return true;
}

bool CommandArguments::Integer(std::string_view name, int& value) {
  std::string_view token;
  if (!Next(name, token)) return false;
  if (ParseInteger(token, value)) return true;
  error_ = std::string(name) + " is not a whole number: " + zv::numerics::QuotedArgument(token);
  return false;
}

bool CommandArguments::Decimal(std::string_view name, double& value) {
  std::string_view token;
  if (!Next(name, token)) return false;
  if (ParseDecimal(token, value)) return true;
  error_ = std::string(name) + " is not a number: " + zv::numerics::QuotedArgument(token);
  return false;
}

std::string PathInWorkingDirectory(const std::string& name) {
  const std::filesystem::path path(name);
  std::error_code error;
  const std::filesystem::path full = path.is_absolute() ? path : std::filesystem::current_path(error) / path;
  if (error) return name;
  const std::string resolved = StepsTakenAsTheSystemTakesThem(full).string();
  // The system refuses a path as long as PATH_MAX, which a deep working directory can give a
  // short relative name: that name is opened as given.
  if (!path.is_absolute() && resolved.size() >= PATH_MAX) return name;
  return resolved;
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
    return CommandResult::Stop("display index " + std::to_string(r.displayIndex) + " is above " +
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
    return CommandResult::Stop("measurement " + zv::numerics::QuotedArgument(r.measurementId) +
                               " is not in the list");
  const int channels = ChannelCountAt(r.measurementPosition);
  if (channels < 0)
    return CommandResult::Stop("measurement " + zv::numerics::QuotedArgument(r.measurementId) +
                               " has no set-up");
  for (const int channel : {r.channelA, r.channelB})
    if (channel > channels)
      return CommandResult::Stop("channel " + std::to_string(channel) + " is above the " +
                                 std::to_string(channels) + " channels of measurement " +
                                 zv::numerics::QuotedArgument(r.measurementId));
  r.output = PathInWorkingDirectory(r.output);
  request = r;
  return CommandResult::Success();
}

bool KnownBatchCommand(int command) {
  return FindCommand(command) != nullptr;
}

const BatchCommandFunction* RegisteredBatchCommand(int command) {
  const auto found = Registry().find(command);
  return found != Registry().end() ? &found->second : nullptr;
}

int ShownArguments(int command) {
  const CommandEntry* entry = FindCommand(command);
  return entry != nullptr ? entry->shownArgs : 0;
}

int ArgumentsTaken(int command, const std::vector<std::string>& args) {
  const CommandEntry* entry = FindCommand(command);
  if (entry == nullptr) return -1;
  std::size_t taken = static_cast<std::size_t>(entry->takenArgs);
  if (command == kBatchPreInversion && args.size() > kPreInversionModeWord) {
    int mode = 0;
    if (!ParseInteger(args[kPreInversionModeWord], mode)) return -1;
    if (mode != 1 && args.size() > kPreInversionFixedWords) {
      int count = 0;
      if (!ParseInteger(args[kPreInversionFixedWords], count) || count < 0) return -1;
      taken = kPreInversionFixedWords + 1 + static_cast<std::size_t>(count);
    }
  }
  return static_cast<int>(std::min(taken, args.size()));
}

std::string IgnoredWords(int command, const std::vector<std::string>& args) {
  const int taken = ArgumentsTaken(command, args);
  if (taken < 0 || static_cast<std::size_t>(taken) >= args.size()) return {};
  std::string words;
  for (std::size_t i = static_cast<std::size_t>(taken); i < args.size(); ++i) {
    if (!words.empty()) words += ' ';
    words += args[i];
  }
  return zv::numerics::QuotedArgument(words);
}

}  // namespace zv::project
