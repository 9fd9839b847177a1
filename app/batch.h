#pragma once
// The batch command processor: runs a command file line by line, or one export given on the
// command line, by replaying user actions through the callbacks. The processor keeps a table of
// commands by keyword; each module that builds what a command replays registers the command
// here (RegisterBatchCommand) from its callback registration, which start-up runs through
// RegisterProgramCallbacks. Every command writes one line to stderr with its line number,
// the command and its outcome. Runs never wait for anyone: popups go to the installed handler
// (unattended: stderr), and a file dialog or prompt that is cancelled fails its command.
// Numbers in command files are read independently of the locale.

#include "project/batch_registry.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::app {

/// Runs one command as a command file would, printing nothing: unknown numbers and commands
/// without a registered function fail ("<keyword>: not available in this build."); `export` is
/// checked first (CheckExportArguments). Popups shown during the command are passed on to the
/// installed handler; a cancelled prompt or file dialog fails the command. Every file the
/// command writes waits in a zv::files::WriteStage until it has succeeded; a command that fails
/// (or whose files cannot all be written, which fails it) leaves the project in memory, the
/// pages and every file as they were before it (ProjectImage), unless its result keeps what it
/// did (CommandResult::keep). Words after the ones the command reads (ArgumentsTaken) change
/// nothing; the outcome ends with "; ignored: " and the words quoted.
project::CommandResult RunBatchCommand(const project::BatchCall& call);

/// Runs one command of the window (an event's callback, zv::ui::SetCommandRunner): a command
/// that runs short of memory in its own work leaves the project in memory and the pages as they
/// were before it (ProjectImage) and says "Not enough memory ..." in a message; one whose image
/// cannot be taken is not run. A command run inside another one (a batch line, an event delivered
/// while a command runs) is kept by that one. A step that is no command (`isCommand` false: a click
/// or change of value before a control's commit) keeps no image; running short of memory there is
/// said too.
void RunWindowCommand(const std::function<void()>& command, bool isCommand);

/// Where the notices of repairs of interrupted saves go (zv::files::SetRepairNotice): stderr, as
/// in every run, and with a window also into a gathering that ShowRepairNotices shows.
void GatherRepairNotice(const std::string& text);
/// With a window, shows the notices gathered since the last call in one message and forgets
/// them. Every window command calls it as it ends (RunWindowCommand), and so does the start-up
/// after opening the project the command line names: the notices of an opening are said when it
/// is done, and a save says only those its project's opening did not.
void ShowRepairNotices();

/// Reads a command file (relative to the working directory unless absolute) into its lines; LF,
/// CRLF and a lone CR each end a line.
/// Returns 0, or -1 after saying on stderr that it cannot be opened (it is missing, not a regular
/// file, not readable) or read.
int ReadCommandFile(const std::string& name, std::vector<std::string>& lines);

/// Runs the lines of a command file. A line whose words blanks or tabs set apart and that holds a
/// number with a decimal comma or thousands separators fails, changing nothing, when it holds
/// more words than its command reads. Returns 0 when every command succeeded, 1 when the run went
/// to its end but a command failed or a keyword was unknown, -1 when a command stopped the run.
/// Writes one stderr line per command, and notes on lines not run.
int RunCommandLines(const std::vector<std::string>& lines);

/// Runs a command file or one export. Mode 0: `text` is the command file's name; ReadCommandFile,
/// then RunCommandLines (-1 when the file cannot be read). Mode 1: `text` holds the export's five
/// arguments separated by blanks. Returns as RunCommandLines. Releases nothing: the caller ends
/// the program.
int ProcessCommands(int mode, const std::string& text);

/// Mode 1 with the arguments already split (paths may then hold blanks). Same results.
int ProcessExportArguments(const std::vector<std::string>& args);

}  // namespace zv::app
