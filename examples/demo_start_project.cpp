/*
 * Produces the start project by running the program itself without a window. A scratch folder is
 * made under the temporary folder, and the program is started with its user interface reset and
 * its driver unloaded. The forward model's analysis type is set to 2 and applied, and the raw data
 * is saved to a file in the scratch folder. The program is released at the end of an inner block,
 * before that file is read back into bytes. The folder and everything in it are removed when the
 * function returns, on success and on failure.
 */
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "project/shell_globals.h"
#include "app/startup.h"
#include "examples/demo_data.h"
#include "fileio/project_commands.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/records/fmodel_record.h"
#include "numerics/outside_input.h"
#include "platform/daq/driver.h"
#include "platform/ui/runtime.h"

namespace zv::demo {

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device seed;
    // A random number in the name keeps separate runs from sharing a folder; create_directories
    // throws if the folder cannot be made.
    path_ = fs::temp_directory_path() / ("zv-demo-start-" + std::to_string(seed()));
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The program started without a window and without a device; released on leaving.
class HeadlessProgram {
 public:
  HeadlessProgram() {
    // The destructor runs the same resets even when StartUp failed, so whatever start-up left
    // behind is released in either case.
    zv::ui::ResetUserInterface();
    zv::daq::UnloadDriver();
    started_ = zv::app::StartUp() == 0;
  }
  ~HeadlessProgram() {
    zv::app::ClearAllMemories();
    zv::ui::ResetUserInterface();
    zv::daq::UnloadDriver();
  }
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

}  // namespace

int MakeDemoStartProject(std::string& bytes, std::string& message) {
  ScratchFolder folder;
  const fs::path file = folder.path() / kDemoStartProject;
  {
    HeadlessProgram program;
    if (!program.started()) {
      message = "the program did not start";
      return -1;
    }
    if (!zv::model::FModelParam) {
      message = "the program has no forward model";
      return -1;
    }
    zv::model::FModelParam->analysis = 2;
    zv::model::SetFModelParam();
    // Points the project path at the scratch file that is read back below.
    zv::project::CurrentProjectPath = file.string();
    if (zv::fileio::SaveRawData() != 0) {
      message = "the start project was not saved";
      return -1;
    }
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // The stream is in a failed state when the file could not be opened.
  if (!in) {
    message = "cannot read " + zv::numerics::QuotedInput(file.string());
    return -1;
  }
  bytes = text.str();
  return 0;
}

}  // namespace zv::demo
