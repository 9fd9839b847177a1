#pragma once
// The table of batch commands: the keywords and numbers of the commands, the function each
// module registers for the commands it builds, and the reading of a command's arguments
// (numbers independently of the locale). The processor that runs command files looks commands
// up here; the modules below the shell register into it without knowing the processor.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::project {

/// The numbers getCommandID gives (the "BatchCommand" of a keyword); -1 for any other word.
enum BatchCommand : int {
  kBatchExport = 1,        ///< "export" output, measurement ID, channel A, channel B, display index
  kBatchImport = 2,        ///< "import" file stem, measurement ID, receiver 1 and 2 locations
  kBatchMasking = 3,       ///< "masking" measurement ID, IRF mode, four times or velocities
  kBatchCalcVel = 4,       ///< "calcVel"
  kBatchPreInversion = 5,  ///< "preInversion" first thickness, depth, layering mode, factor [, n, t...]
  kBatchInversion = 6,     ///< "inversion"
  kBatchReport = 7,        ///< "report" PostScript file
};

/// The command number of a keyword, compared exactly (case matters); -1 when unknown.
int getCommandID(std::string_view keyword);

/// The keyword of a command number; empty for an unknown number.
std::string_view CommandKeyword(int command);

/// How a command ended.
enum class CommandStatus {
  Succeeded,
  Failed,   ///< the run goes on with the next line
  StopRun,  ///< failed, and the rest of the command file is not run
};

/// A command's outcome: on success what it did ("212 dispersion points"), on failure the
/// reason. A failure without a reason is reported with the last message a popup showed. What a
/// failed command changed is undone (the processor puts the project back and writes none of its
/// files), unless it is kept.
struct CommandResult {
  CommandStatus status = CommandStatus::Failed;
  std::string text;
  bool keep = false;  ///< failed, yet what the command changed and wrote stays

  static CommandResult Success(std::string text = {});
  static CommandResult Failure(std::string reason = {});
  /// A failure whose changes and files stay: a warning more than a refusal.
  static CommandResult FailureKept(std::string reason);
  static CommandResult Stop(std::string reason = {});
};

/// One command as the processor hands it to the registered function.
struct BatchCall {
  int command = -1;               ///< BatchCommand number
  std::vector<std::string> args;  ///< the tokens after the keyword
  int lineNumber = 0;             ///< 1-based line of the command file; 0 for the command line
};

using BatchCommandFunction = std::function<CommandResult(const BatchCall& call)>;

/// Registers the function that runs a command (replacing an earlier one). Returns 0, or -1 for
/// a number that getCommandID never gives or an empty function.
int RegisterBatchCommand(int command, BatchCommandFunction function);
/// Removes a command's function: the keyword then fails as "not available in this build.".
void UnregisterBatchCommand(int command);
/// True when a function is registered for the command.
bool BatchCommandRegistered(int command);

/// Reads a whole token as a decimal number ("C" locale, optional sign, no other characters).
/// Returns false for anything else, including infinities and NaN.
bool ParseDecimal(std::string_view token, double& value);
/// Reads a whole token as an integer (optional sign, digits only). False otherwise.
bool ParseInteger(std::string_view token, int& value);

/// Splits a command line into tokens at blanks, commas, tabs, CR and LF.
std::vector<std::string> SplitCommandTokens(std::string_view line);

/// Reads a command's arguments in order; every read names its argument, so a missing or
/// malformed one gives a message that names it ("missing measurement ID",
/// "channel A is not a whole number: \"x\"").
class CommandArguments {
 public:
  explicit CommandArguments(const std::vector<std::string>& args) : args_(args) {}

  /// The next token; false with Error() when none is left or it holds a NUL byte.
  bool Text(std::string_view name, std::string& value);
  /// The next token as an integer (ParseInteger); false with Error() when missing or malformed.
  bool Integer(std::string_view name, int& value);
  /// The next token as a decimal number (ParseDecimal); false with Error() otherwise.
  bool Decimal(std::string_view name, double& value);
  /// True when there is a next token.
  bool HasNext() const { return next_ < args_.size(); }
  /// The message of the last failed read.
  const std::string& Error() const { return error_; }

 private:
  bool Next(std::string_view name, std::string_view& token);

  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
  std::string error_;
};

/// A path of a command file or command, made absolute from the working directory and resolved
/// as the system resolves it: "." steps dropped, ".." taken after the symbolic links before it
/// (`link/../p.da` names the file beside the link's destination). A relative name whose full
/// path would be too long for the system is kept as given.
std::string PathInWorkingDirectory(const std::string& name);

/// The arguments of an export, checked. `output` is made absolute; `measurementPosition` is the
/// 0-based position of the measurement among the DISPAID items of the analysis page.
struct ExportRequest {
  std::string output;
  std::string measurementId;
  int channelA = 0;  ///< 1-based
  int channelB = 0;  ///< 1-based
  int displayIndex = -1;
  int measurementPosition = -1;
};

/// Checks an export's five arguments (output file, measurement ID, channel A, channel B, display
/// index) against the project in use. Returns Succeeded with the request filled, or StopRun with
/// the reason when they are rejected: output or ID missing or empty, a channel missing,
/// malformed, not above 0 or above the measurement's channel count, the display index missing,
/// malformed, negative or above 10, the measurement ID not in the list.
CommandResult CheckExportArguments(const std::vector<std::string>& args, ExportRequest& request);

/// True for a number of the command table.
bool KnownBatchCommand(int command);

/// The function registered for command, or nullptr.
const BatchCommandFunction* RegisteredBatchCommand(int command);

/// How many of a command's arguments its stderr line shows after the keyword (0 when unknown).
int ShownArguments(int command);

/// How many of the words after a command's keyword the command reads: export 5, import 4,
/// masking 6, calcVel and inversion none, report 1, preInversion 4 in layering mode 1 and
/// otherwise 5 plus its layer count (fewer when the line has fewer words). -1 for an unknown
/// command, or when the layering mode or the layer count is malformed (the line fails on it).
int ArgumentsTaken(int command, const std::vector<std::string>& args);

/// The words of a line that its command does not read, joined by blanks and quoted
/// (zv::numerics::QuotedArgument); empty when there are none.
std::string IgnoredWords(int command, const std::vector<std::string>& args);

}  // namespace zv::project
