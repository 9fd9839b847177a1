/*
 * Turns the program's arguments into one CommandLineForm and carries it out: ClassifyCommandLine
 * picks the form from the word count and the first words, and HandleCommandLine opens the project,
 * then runs the command file or the export. Each branch that runs commands or gives up calls
 * QuitApp before returning Finished or FinishedWithFailure; the window, project, help and version
 * forms return without calling it. ReadCommandFile and OpenFileProc print their own messages;
 * Abandon adds what was left undone.
 */
#include "app/command_line.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "app/batch.h"
#include "app/program.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "platform/files/replace_file.h"
#include "fileio/project_commands.h"
#include "numerics/outside_input.h"

using zv::project::PathInWorkingDirectory;

namespace zv::app {

namespace {

constexpr char kForms[] =
    "Usage:\n"
    "  zelvora4p1                                 open the main window\n"
    "  zelvora4p1 <project.da>                    open the main window with a project\n"
    "  zelvora4p1 auto old <project.da> <file>    run a command file on a project\n"
    "  zelvora4p1 auto new <name> <file>          save the start-up project as <name>.da, then run\n"
    "                                             the command file on it\n"
    "  zelvora4p1 auto <word> <name> <file>       run the command file on the start-up project\n"
    "  zelvora4p1 export <project.da> <output> <measurement ID> <channel A> <channel B> <display>\n"
    "                                             write one trace of window A as text\n"
    "  zelvora4p1 --help | --version\n";

constexpr char kDetails[] =
    "\n"
    "\"auto\" and \"export\" open no window and never wait for input: messages go to stderr,\n"
    "questions are answered Yes, prompts and file dialogs are cancelled (their command fails).\n"
    "Paths are relative to the working directory unless absolute. Channels are numbered from 1;\n"
    "the display index is 0 (Time Trace) to 10 (Gabor Spectrum).\n"
    "\n"
    "Command files: one command a line, its words separated by blanks, commas or tabs; a word\n"
    "starting with \"*\" starts a comment line; a blank line ends the run. Commands: export, import,\n"
    "masking, calcVel, preInversion, inversion, report. Each command writes one line to stderr.\n"
    "\n"
    "Exit status: 0 every command succeeded; 1 the project could not be opened or saved, the\n"
    "command file could not be opened, or a command failed or was unknown; 2 the command line\n"
    "matches none of the forms above; 128 + n stopped by signal n (SIGHUP 1, SIGINT 2, SIGTERM 15:\n"
    "the run says \"stopped\", removes its temporary files and leaves every file as its last\n"
    "completed step left it).\n"
    "\n"
    "Settings:\n"
    "  ZELVORA_DAQ_DRIVER   the acquisition driver library loaded at run time (default\n"
    "                       libnidaqmx.so); without it there is no device and everything but\n"
    "                       acquisition works\n"
    "  ZELVORA_NO_WINDOW    when not empty, every run is without a window, as \"auto\" and \"export\"\n"
    "                       are; \"zelvora4p1 project.da\" then opens the project and ends (status 1\n"
    "                       when it cannot be opened)\n";

// Runs the lines of a command file and releases everything.
CommandLineOutcome RunLines(const std::vector<std::string>& lines) {
  // Any non-zero status, 1 for a failed or unknown command or -1 for a stopped run, maps to
  // FinishedWithFailure.
  const int status = RunCommandLines(lines);
  QuitApp();
  return status == 0 ? CommandLineOutcome::Finished : CommandLineOutcome::FinishedWithFailure;
}

CommandLineOutcome Abandon(const std::string& why) {
  // Every message is prefixed with the program name and the run is ended with QuitApp, so callers
  // only return the outcome.
  std::cerr << "zelvora4p1: " << why << "\n";
  QuitApp();
  return CommandLineOutcome::FinishedWithFailure;
}

// Reads the command file and runs it; a file that cannot be read ends the run (its message).
CommandLineOutcome RunCommandFile(const std::string& commandFile) {
  std::vector<std::string> lines;
  // ReadCommandFile has already said on stderr why the file could not be used, so nothing is added
  // here.
  if (ReadCommandFile(commandFile, lines) < 0) {
    QuitApp();
    return CommandLineOutcome::FinishedWithFailure;
  }
  return RunLines(lines);
}

// "auto new <name>": the start-up project becomes <name>.da at once. The command file and the
// name are checked first, so that a run that cannot go on replaces nothing.
CommandLineOutcome RunOnNewProject(const std::string& name, const std::string& commandFile) {
  std::vector<std::string> lines;
  // The command file is read before anything is saved, so a missing file leaves any existing
  // <name>.da untouched.
  if (ReadCommandFile(commandFile, lines) < 0)
    return Abandon("nothing was saved; the command file was not run");
  const std::string path = PathInWorkingDirectory(name + ".da");
  std::string target;
  std::string reason;
  // ReplaceTarget yields the file actually written, which can differ from path when path leads
  // through a link, and otherwise the reason it cannot be replaced.
  if (zv::files::ReplaceTarget(path, target, reason) < 0)
    return Abandon(reason + "; the new project was not saved; the command file was not run");
  std::error_code error;
  // Checked before saving, since after the save the file exists whether or not it was replaced;
  // the error_code overload gives false on a failure instead of throwing, so no replacement is
  // then reported.
  const bool replaces = std::filesystem::exists(target, error);
  project::CurrentProjectPath = path;
  if (zv::fileio::SaveRawData() != 0)
    return Abandon("the new project was not saved; the command file was not run");
  // Said once the file is replaced; the backup lies beside the file written (where a link led).
  // It stays the file replaced: the project just written is not backed up by the first line
  // that saves it.
  if (replaces) {
    zv::files::BackupScope::KeepBackupForNextCommand(path);
    const std::string backup = target + zv::files::kBackupSuffix;
    std::cerr << "zelvora4p1: " << zv::numerics::QuotedInput(path)
              << " was replaced; the previous file is kept "
              << (target == path ? "beside it as " + zv::numerics::QuotedInput(
                                                         std::filesystem::path(backup).filename().string())
                                 : "as " + zv::numerics::QuotedInput(backup))
              << "\n";
  }
  return RunLines(lines);
}

}  // namespace

CommandLine ClassifyCommandLine(int argc, char** argv) {
  CommandLine line;
  // argv[0] is skipped, and collection stops at the first null entry.
  for (int i = 1; i < argc && argv != nullptr && argv[i] != nullptr; ++i) line.args.emplace_back(argv[i]);
  const std::size_t count = line.args.size();
  const std::string first = count > 0 ? line.args[0] : std::string();
  if (count == 0) {
    line.form = CommandLineForm::Window;
  } else if (first == "auto") {
    // The auto forms need exactly four words: auto, the mode word, the name and the file. A lone
    // "auto", or one with five words, matches no form rather than being taken as a project.
    if (count != 4)
      line.form = CommandLineForm::NoForm;
    else if (line.args[1] == "old")
      line.form = CommandLineForm::AutoOld;
    else if (line.args[1] == "new")
      line.form = CommandLineForm::AutoNew;
    else
      line.form = CommandLineForm::AutoOther;
  } else if (first == "export") {
    // Seven words: export, the project and the five export arguments.
    line.form = count == 7 ? CommandLineForm::Export : CommandLineForm::NoForm;
  } else if (count == 1) {
    // Only a single word that is neither auto nor export can be a project path, help or version;
    // two unrelated words match no form.
    line.form = first == "--help"      ? CommandLineForm::Help
                : first == "--version" ? CommandLineForm::Version
                                       : CommandLineForm::Project;
  } else {
    line.form = CommandLineForm::NoForm;
  }
  return line;
}

std::string UsageText() {
  return kForms;
}

std::string HelpText() {
  return std::string(kForms) + kDetails;
}

CommandLineOutcome HandleCommandLine(int argc, char** argv) {
  const CommandLine line = ClassifyCommandLine(argc, argv);
  const std::vector<std::string>& args = line.args;
  switch (line.form) {
    case CommandLineForm::Window:
      return CommandLineOutcome::GoOn;
    case CommandLineForm::Project:
      // The project form opens without QuitApp; a failed open gives Failed, leaving the response
      // to the caller.
      return zv::fileio::OpenFileProc(PathInWorkingDirectory(args[0])) == 0 ? CommandLineOutcome::GoOn
                                                                            : CommandLineOutcome::Failed;
    case CommandLineForm::AutoOld:
      if (zv::fileio::OpenFileProc(PathInWorkingDirectory(args[2])) != 0)
        return Abandon("the project was not opened; the command file was not run");
      return RunCommandFile(args[3]);
    case CommandLineForm::AutoNew:
      return RunOnNewProject(args[2], args[3]);
    case CommandLineForm::AutoOther:
      // Runs the file on whatever project start-up has loaded; the word and the name are not
      // opened here.
      return RunCommandFile(args[3]);
    case CommandLineForm::Export: {
      if (zv::fileio::OpenFileProc(PathInWorkingDirectory(args[1])) != 0)
        return Abandon("the project was not opened; nothing was exported");
      // Words 2 to 6 are passed already split, so an output path containing blanks stays one
      // argument.
      const int status = ProcessExportArguments(std::vector<std::string>(args.begin() + 2, args.end()));
      QuitApp();
      return status == 0 ? CommandLineOutcome::Finished : CommandLineOutcome::FinishedWithFailure;
    }
    case CommandLineForm::Help:
      std::cout << HelpText();
      return CommandLineOutcome::GoOn;
    case CommandLineForm::Version:
      std::cout << project::ProgramTitle << "\n";
      return CommandLineOutcome::GoOn;
    case CommandLineForm::NoForm:
      break;
  }
  std::string text;
  // Each word is quoted with QuotedInput and joined by single blanks, so the echoed line shows
  // where each word begins and ends.
  for (const std::string& arg : args) text += (text.empty() ? "" : " ") + zv::numerics::QuotedInput(arg);
  std::cerr << "zelvora4p1: this command line matches no form and is not handled: " << text << "\n";
  return CommandLineOutcome::GoOn;
}

}  // namespace zv::app
