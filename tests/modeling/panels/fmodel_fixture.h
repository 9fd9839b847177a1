#pragma once
// The program started headless with helpers for the forward-modeling panel: its handle, its
// layer table read and written row by row, and controls read back. Every popup must be
// scripted through `popups`.

#include <array>
#include <string>
#include <vector>

#include "project/resource/fmodeling.h"
#include "project/shell_globals.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/records/fmodel_record.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"
#include "tests/analysis/panels/dispersion_fixture.h"

namespace zv::test {

using Layer = std::array<double, 6>;  ///< H, Vp, Vs, density, Poisson's ratio, damping

class FModelPanel : public DispersionProject {
 protected:
  static int Fm() { return zv::project::PanelHandle(zv::project::kSlotFMODELING); }
  static int Commit(int control, int panel = 0) {
    return zv::ui::CallCtrlCallback(panel == 0 ? Fm() : panel, control, zv::ui::kEventCommit);
  }
  static int Int(int control, int panel = 0) {
    int v = -99;
    zv::ui::GetCtrlVal(panel == 0 ? Fm() : panel, control, v);
    return v;
  }
  static double Double(int control, int panel = 0) {
    double v = -99.0;
    zv::ui::GetCtrlVal(panel == 0 ? Fm() : panel, control, v);
    return v;
  }
  static std::string Text(int control, int panel = 0) {
    std::string v;
    zv::ui::GetCtrlVal(panel == 0 ? Fm() : panel, control, v);
    return v;
  }
  static bool Visible(int control) {
    int v = -1;
    zv::ui::GetCtrlAttribute(Fm(), control, zv::ui::Attr::Visible, v);
    return v == 1;
  }
  static int Rows(int table) {
    int rows = -1;
    zv::ui::GetNumTableRows(Fm(), table, rows);
    return rows;
  }
  static std::string RowLabel(int table, int row) {
    std::string label;
    zv::ui::GetTableRowAttribute(Fm(), table, row, zv::ui::RowAttr::LabelText, label);
    return label;
  }
  static double CellOf(int table, int column, int row) {
    double v = -99.0;
    zv::ui::GetTableCellVal(Fm(), table, {column, row}, v);
    return v;
  }
  /// The layer table becomes `layers`, row by row.
  static void SetLayers(const std::vector<Layer>& layers) {
    zv::model::AdjustTableSize(Fm(), zv::res::FMODELING_SOILPROFILE, static_cast<int>(layers.size()), "L");
    for (std::size_t i = 0; i < layers.size(); ++i)
      for (int c = 0; c < 6; ++c)
        zv::ui::SetTableCellVal(Fm(), zv::res::FMODELING_SOILPROFILE, {c + 1, static_cast<int>(i) + 1},
                                layers[i][static_cast<std::size_t>(c)]);
  }
  static Layer LayerRow(int row) {
    Layer layer{};
    for (int c = 0; c < 6; ++c)
      layer[static_cast<std::size_t>(c)] = CellOf(zv::res::FMODELING_SOILPROFILE, c + 1, row);
    return layer;
  }
  static zv::model::FModelRecord& Record() { return *zv::model::FModelParam; }
};

/// A usable three-layer model: thicknesses 2 and 4 over a half-space, Vs 200 to 400.
inline std::vector<Layer> ThreeLayers() {
  return {Layer{2.0, 400.0, 200.0, 1.8, 0.0, 0.02}, Layer{4.0, 0.0, 300.0, 1.9, 0.3, 0.02},
          Layer{1.0, 800.0, 400.0, 2.0, 0.25, 0.02}};
}

}  // namespace zv::test
