#pragma once
// The started program (headless, no acquisition driver) with the import dialog at hand: files
// written into a temporary folder, the dialog's fields filled as the user or the batch fills
// them, and OK pressed through its callback. Every popup must be scripted through `popups`.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/database.h"
#include "project/resource/hmsetup.h"
#include "project/resource/loadtxdata.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "fileio/import_dialog.h"
#include "platform/daq/driver.h"
#include "platform/ui/runtime.h"
#include "tests/util/popup_script.h"
#include "tests/util/started_program.h"
#include "tests/util/test_util.h"

namespace zv::fileio::test {

class ImportDialogTest : public zv::test::StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    if (HasFatalFailure()) return;
    dialog = zv::project::PanelHandle(zv::project::kSlotLOADTXDATA);
  }

  std::string Write(const std::string& name, const std::string& text) const {
    zv::test::WriteFileBytes(folder / name, text);
    return (folder / name).string();
  }

  /// Opens the dialog for the measurement ID laid out for the type, channels and source flag.
  void Open(int type, int nch, int source, const std::string& id) {
    zv::ui::SetCtrlVal(dialog, zv::res::LOADTXDATA_MEASID, id);
    zv::ui::SetCtrlVal(dialog, zv::res::LOADTXDATA_DATATYPE, type);
    zv::ui::SetCtrlVal(dialog, zv::res::LOADTXDATA_NCHANS, nch);
    zv::ui::SetCtrlVal(dialog, zv::res::LOADTXDATA_SRCINSTRUMENT, source);
    Load_TwoChnlDataCallback(0, 0, nullptr, 0);
  }
  void Name(int row, const std::string& path) {
    zv::ui::SetCtrlVal(dialog, zv::res::LOADTXDATA_FNAMESRC + row, path);
  }
  /// Source, then receivers; boxes not given stay as they are.
  void Locations(const std::vector<double>& boxes) {
    for (std::size_t k = 0; k < boxes.size(); ++k)
      zv::ui::SetCtrlVal(dialog, zv::res::LOADTXDATA_LOC_SRC + static_cast<int>(k), boxes[k]);
  }
  /// Even locations 0, 5, 10, ... for nch receivers.
  void EvenLocations(int nch) {
    std::vector<double> boxes;
    for (int k = 0; k <= nch; ++k) boxes.push_back(5.0 * k);
    Locations(boxes);
  }
  int PressOk() {
    return LoadTextDataCallback(dialog, zv::res::LOADTXDATA_LOADTXDATA_OK, zv::ui::kEventCommit, nullptr, 0,
                                0);
  }
  std::string Text(int panel, int control) const {
    std::string v;
    zv::ui::GetCtrlVal(panel, control, v);
    return v;
  }
  bool Visible(int control) const {
    int v = 0;
    zv::ui::GetCtrlAttribute(dialog, control, zv::ui::Attr::Visible, v);
    return v != 0;
  }
  /// The records of a measurement of the project "ProjID"; null when it is not registered.
  zv::project::KeyRecords Records(const std::string& id) const {
    zv::project::KeyRecords r;
    std::string p, m;
    const int key = zv::project::GetKeyFromID(zv::project::ProjID, id);
    if (key > 0) zv::project::GetInfoFromKey(key, p, m, r);
    return r;
  }
  /// The measurement ID window A of the analysis page shows.
  std::string WindowAMeasID() const {
    const int sasw = zv::project::PanelHandle(zv::project::kSlotSASW);
    int index = -1;
    zv::ui::GetCtrlIndex(sasw, zv::res::SASW_DISPAID, index);
    std::string label;
    if (index >= 0) zv::ui::GetLabelFromIndex(sasw, zv::res::SASW_DISPAID, index, label);
    return label;
  }

  zv::test::TempDir folder;
  int dialog = 0;
};

}  // namespace zv::fileio::test
