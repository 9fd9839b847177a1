#pragma once
// The program's command line: which form it takes (window, project file, "auto old|new|other",
// "export", --help, --version), what each form does once the program has started
// (HandleCommandLine, declared in app/startup.h), and the texts of --help and of the usage
// printed when an unattended command line matches no form. Arguments are counted with the
// program name; words are compared exactly.

#include <string>
#include <vector>

namespace zv::app {

enum class CommandLineForm {
  Window,     ///< no arguments
  Project,    ///< a project file to open
  AutoOld,    ///< "auto" "old" project command-file
  AutoNew,    ///< "auto" "new" name command-file: the start-up project saved as <name>.da
  AutoOther,  ///< "auto" any-other-word project command-file: the start-up project, no file
  Export,     ///< "export" project output measurement-ID channel-A channel-B display-index
  Help,       ///< "--help"
  Version,    ///< "--version"
  NoForm,     ///< anything else
};

struct CommandLine {
  CommandLineForm form = CommandLineForm::Window;
  std::vector<std::string> args;  ///< the arguments after the program name
};

/// The form of a command line.
CommandLine ClassifyCommandLine(int argc, char** argv);

/// The forms, one a line, as printed on status 2.
std::string UsageText();
/// --help: the forms, exit statuses, command-file rules and the settings.
std::string HelpText();

}  // namespace zv::app
