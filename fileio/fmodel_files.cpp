/*
 * Reads and writes the forward-model files for FModelParam. Saving turns the record into .fmd text
 * with WrittenFmdText and replaces the file with ReplaceFile. Reading loads the whole file, parses
 * it into a separate record, and moves that record into FModelParam only when the parse succeeds.
 * The SAVE and SAVE_2 callbacks and their menu forms all go through ChooseFmd, so they share the
 * same dialog and pattern.
 */
#include "fileio/fmodel_files.h"

#include <span>
#include <string_view>

#include "numerics/outside_input.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "fileio/file_store.h"
#include "platform/files/replace_file.h"
#include "modeling/engine/run_settings.h"
#include "modeling/fmodel/fmd_text.h"
#include "modeling/fmodel/red_text.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/records/fmodel_record.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "modeling/engine/run_guard.h"

namespace zv::fileio {

namespace {

constexpr char kFmdPattern[] = "*.fmd";

void Message(const std::string& text) {
  zv::ui::MessagePopup(zv::project::ProgramTitle, text);
}

// A view into `bytes`, valid only while the buffer lives.
std::string_view AsText(const ByteBuffer& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

int ChooseFmd(const char* title, zv::ui::FileButton button, std::string& path) {
  return zv::ui::FileSelectPopup(zv::project::GetProjectDir(), kFmdPattern, kFmdPattern, title, button, false,
                                 false, true, false, path);
}

// The save dialog; false when it was cancelled.
bool ChooseFmdToSave(std::string& path) {
  const int chosen = ChooseFmd("Save the Forward Modeling Parameters.", zv::ui::FileButton::Save, path);
  // A cancel or an empty path ends the save with no message.
  return chosen != zv::ui::kNoFileSelected && !path.empty();
}

// The read dialog, then an existing file read and the record shown on the panel (also when the
// file was refused), or "File does not exist." for a new name.
void ChooseAndReadFmd() {
  std::string path;
  const int chosen = ChooseFmd("Read the Forward Modeling Parameters.", zv::ui::FileButton::Load, path);
  if (chosen == zv::ui::kExistingFileSelected) {
    // SetFModelParam runs even after a refused read, so the panel then shows the record unchanged.
    ReadFModelParam(path);
    zv::model::SetFModelParam();
  } else if (chosen == zv::ui::kNewFileSelected) {
    Message("File does not exist.");
  }
}

}  // namespace

int SaveFModelParam(const std::string& path) {
  std::string message;
  // Status stays -1 when FModelParam is null or WrittenFmdText refuses; in the null case the
  // message is empty and no reason line is added.
  int status = -1;
  // A row that its fixed decimals would turn into one the reader refuses is not written.
  std::string text;
  if (zv::model::FModelParam && zv::model::WrittenFmdText(*zv::model::FModelParam, text, message)) {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    status = zv::files::ReplaceFile(path, std::span<const unsigned char>(data, text.size()), false, message);
  }
  if (status == 0) return 0;
  Message(zv::project::Printf("Error in writing the forward modeling param. into file %s.",
                              zv::numerics::QuotedInput(path).c_str()) +
          (message.empty() ? "" : "\n" + zv::numerics::ReasonWithoutPath(message, path)));
  return -1;
}

int ReadFModelParam(const std::string& path) {
  ByteBuffer bytes;
  std::string unread;
  // Only a parse refusal is shown under the heading; when the file cannot be read, the heading
  // appears alone.
  std::string refused;  // what is wrong in a file that was read
  if (zv::model::FModelParam && ReadWholeFile(path, bytes, unread) == 0) {
    // Parsing into `read` means a refusal halfway through never touches FModelParam, which the
    // parser also receives.
    zv::model::FModelRecord read;
    if (zv::model::ParseFmdText(AsText(bytes), *zv::model::FModelParam, read, refused)) {
      *zv::model::FModelParam = std::move(read);
      return 0;
    }
  }
  std::string text = zv::project::Printf("Error in reading the forward modeling param. into file %s.",
                                         zv::numerics::QuotedInput(path).c_str());
  if (!refused.empty()) text += "\n" + refused;
  Message(text);
  return -1;
}

int SaveFModelParamCallback(int, int, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  std::string path;
  // The dialog comes first; the panel is taken into the record only after a path is chosen.
  if (!ChooseFmdToSave(path)) return 0;
  // If either part of the panel is refused, nothing is written and -1 is returned.
  if (zv::model::GetFModelParam_AS() == -1 || zv::model::GetFModelParam_RD() == -1) return -1;
  SaveFModelParam(path);
  return 0;
}

int ReadFModelParamCallback(int, int, int event, void*, int, int) {
  // During a run, the read is silently refused.
  if (event != zv::ui::kEventCommit || zv::model::RefuseDuringRun()) return 0;
  ChooseAndReadFmd();
  return 0;
}

void SaveFModelParamMenuCallback(int, int, void*, int) {
  std::string path;
  if (ChooseFmdToSave(path)) SaveFModelParam(path);
}

void ReadFModelParamMenuCallback(int, int, void*, int) {
  if (!zv::model::RefuseDuringRun()) ChooseAndReadFmd();
}

int RetrieveDispCurvInfoFromFile(const std::string& name) {
  // An empty path from RedPathFor skips the read and shows the error with an empty name.
  const std::string path = zv::model::RedPathFor(name);
  ByteBuffer bytes;
  std::string unread;
  std::string refused;  // what is wrong in a file that was read
  if (zv::model::FModelParam && !path.empty() && ReadWholeFile(path, bytes, unread) == 0) {
    zv::model::FModelRecord read;
    if (zv::model::ParseRedText(AsText(bytes), *zv::model::FModelParam, read, refused)) {
      *zv::model::FModelParam = std::move(read);
      // ObsDataGiven is set only after the record has been replaced.
      zv::model::RunSettings.ObsDataGiven = 1;
      return 0;
    }
  }
  std::string text = zv::project::Printf("Error in reading the array rep. disp. curve into file %s.",
                                         zv::numerics::QuotedInput(path).c_str());
  if (!refused.empty()) text += "\n" + refused;
  Message(text);
  return -1;
}

int RegisterForwardModelCallbacks() {
  int status = zv::model::RegisterFModelPanelCallbacks();
  // Both control callbacks are registered even after a failure; the panel's result comes first in
  // the result.
  for (int s : {zv::ui::RegisterCtrlCallback("SaveFModelParamCallback", &SaveFModelParamCallback),
                zv::ui::RegisterCtrlCallback("ReadFModelParamCallback", &ReadFModelParamCallback)})
    if (s < 0 && status == 0) status = s;
  return status;
}

}  // namespace zv::fileio
