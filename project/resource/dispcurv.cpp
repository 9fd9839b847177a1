/*
 * Builds the description of the dispersion-curve tab page. It holds a curve-type ring, a marker
 * ring and a color ring, two integer list boxes with Exclude and Include buttons between them, a
 * redraw button, a cursor readout and a one-cursor graph. Each control names its handler by a
 * callback string. The two item helpers are also used by the modeling page for its color and
 * marker rings, so both pages share one value scheme.
 */
#include "project/resource/dispcurv.h"

#include "project/curve_colors.h"
#include "project/resource/panels.h"

namespace zv::res {

// Each item's value is its index into kCurveColorNames, so a stored color value indexes that table
// directly. A count of zero yields an empty list.
std::vector<zv::ui::ItemDesc> CurveColorItems() {
  std::vector<zv::ui::ItemDesc> items;
  for (int i = 0; i < zv::project::kCurveColorCount; ++i)
    items.push_back({zv::project::kCurveColorNames[i], i});
  return items;
}

// Markers use the same scheme, so Default(kSolidCircleMarker) below selects an entry only when
// that constant is an index below kCurveMarkerCount.
std::vector<zv::ui::ItemDesc> CurveMarkerItems() {
  std::vector<zv::ui::ItemDesc> items;
  for (int i = 0; i < zv::project::kCurveMarkerCount; ++i)
    items.push_back({zv::project::kCurveMarkerNames[i], i});
  return items;
}

zv::ui::PanelDesc DescribeDispCurv() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc page = Panel(DISPCURV, "DISPCURV", "Dispersion Curve");
  // Both list boxes start with no entries and hold Int values.
  page.controls = {
      Ring(DISPCURV_DISPCURVTYPE, "DISPCURVTYPE", "Curves",
           {{"Composite", 0},
            {"Global R.", 1},
            {"Array R.", 2},
            {"Composite+Global R.", 3},
            {"Composite+Array R.", 4}})
          .Callback("SetDispCurveTypeCallback"),
      Ring(DISPCURV_MARKER, "MARKER", "Marker", CurveMarkerItems())
          .Default(zv::project::kSolidCircleMarker)
          .Callback("DispCurveMarkerCallback"),
      Ring(DISPCURV_COLOR, "COLOR", "Color", CurveColorItems()).Callback("DispCurveColorCallback"),
      Button(DISPCURV_EXCLUDE_BUTTON, "EXCLUDE_BUTTON", "Exclude >>").Callback("ExludeDispCurveCallback"),
      Button(DISPCURV_INCLUDE_BUTTON, "INCLUDE_BUTTON", "<< Include").Callback("IncludeDispCurveCallback"),
      ListBox(DISPCURV_LIST_EXCLUDED, "LIST_EXCLUDED", "Excluded", {}, zv::ui::DataType::Int)
          .Callback("ExcludedDispCurveListCallback"),
      ListBox(DISPCURV_LIST_INCLUDED, "LIST_INCLUDED", "Included", {}, zv::ui::DataType::Int)
          .Callback("IncludedDispCurveListCallback"),
      Button(DISPCURV_REDRAW_DISPCURV, "REDRAW_DISPCURV", "Redraw").Callback("RedrawDispCurvCallback"),
      String(DISPCURV_COORD, "COORD", "Cursor").Indicator(),
      Button(DISPCURV_REPDISPCURV, "REPDISPCURV", "Rep. Disp. Curve").Callback("SetupCompDispCurveCallback"),
      Graph(DISPCURV_GRAPH, "GRAPH", "Dispersion Curves").Cursors(1).Callback("SetupDispCurveCallback"),
  };
  return page;
}

}  // namespace zv::res
