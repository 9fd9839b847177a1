/*
 * Keeps TheoDispInfo in step with FModelParam before a theoretical run and refreshes the EXDTHD
 * page from it. ResetTheoDispInfo picks the curve type, sets the point and curve counts and grows
 * TheoDispInfo's arrays. It then copies the run settings and the layer profile through
 * UpdateTheoDispInfo, and ShowTheoDispInfo rebuilds the curve lists and the color and marker
 * selections. The copies stop at the target arrays' sizes, so growth has to come first or trailing
 * entries are dropped. Functions working on the globals return early when a record they need is
 * missing.
 */
#include "modeling/records/theo_disp_reset.h"

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <vector>

#include "project/resource/exdthd.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "modeling/records/array_growth.h"
#include "modeling/records/fmodel_record.h"
#include "platform/ui/runtime.h"

namespace zv::model {

namespace {

// Copies the first `count` entries (never beyond either array).
template <class T>
void CopyFirst(std::vector<T>& to, const std::vector<T>& from, int count) {
  // A negative count copies nothing.
  const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)), to.size(), from.size()});
  std::copy(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(n), to.begin());
}

// EXDTYPE indexes selected for each curve type.
constexpr int kExdArrayCurves = 5;
constexpr int kExdCompositeArray = 3;

// The item values are -2 for Not Displayed, -1 for All, and the 0-based pair index for each
// theoretical or array curve.
void RefillCurveLists(const FModelRecord& t) {
  using namespace zv::res;
  const int exdthd = zv::project::PanelHandle(zv::project::kSlotEXDTHD);
  zv::ui::ClearListCtrl(exdthd, EXDTHD_THDTYPE);
  zv::ui::InsertListItem(exdthd, EXDTHD_THDTYPE, -1, "Not Displayed", -2);
  zv::ui::InsertListItem(exdthd, EXDTHD_THDTYPE, -1, "All", -1);
  zv::ui::ClearListCtrl(exdthd, EXDTHD_ARRAYDISPID);
  zv::ui::InsertListItem(exdthd, EXDTHD_ARRAYDISPID, -1, "All", -1);
  const bool arrayCurves = t.dispCurvType == 2;
  if (arrayCurves) {
    // The pair count is limited by the pair arrays' sizes. Each label shows the pair's two 1-based
    // receiver numbers, for example Theoretical [1:2].
    const int pairs =
        std::min({t.nDispCurves, static_cast<int>(t.pairRec1.size()), static_cast<int>(t.pairRec2.size())});
    for (int k = 0; k < pairs; ++k) {
      const int r1 = t.pairRec1[static_cast<std::size_t>(k)];
      const int r2 = t.pairRec2[static_cast<std::size_t>(k)];
      zv::ui::InsertListItem(exdthd, EXDTHD_THDTYPE, -1, zv::project::Printf("Theoretical [%d:%d]", r1, r2),
                             k);
      zv::ui::InsertListItem(exdthd, EXDTHD_ARRAYDISPID, -1, zv::project::Printf("Array R. [%d:%d]", r1, r2),
                             k);
    }
  }
  // Index 1 selects the All item inserted second in the theoretical list, and index 0 the All item
  // of the array list; for a global curve, these fixed items are the only ones.
  zv::ui::SetCtrlIndex(exdthd, EXDTHD_THDTYPE, 1);
  zv::ui::SetCtrlIndex(exdthd, EXDTHD_ARRAYDISPID, 0);
  zv::ui::SetCtrlIndex(exdthd, EXDTHD_EXDTYPE, arrayCurves ? kExdArrayCurves : kExdCompositeArray);
}

}  // namespace

int RunCurveType(const FModelRecord& f) {
  // A 2D analysis (analysis 2 or -2) with experimental data always runs a global curve. For
  // example, analysis 2, DispCurvInfo 1 and dispCurvType 2 give 1, while analysis 3 keeps
  // dispCurvType.
  return (std::abs(f.analysis) == 2 && f.DispCurvInfo != 0) ? 1 : f.dispCurvType;
}

void SetEXDTHDmarkercolor() {
  const int exdthd = zv::project::PanelHandle(zv::project::kSlotEXDTHD);
  // Only the value 1 selects FModelParam; any other value, including this starting 2, selects
  // TheoDispInfo.
  int which = 2;
  zv::ui::GetCtrlVal(exdthd, zv::res::EXDTHD_SELDISPCURV, which);
  const FModelRecord* r = which == 1 ? FModelParam.get() : TheoDispInfo.get();
  if (!r) return;
  zv::ui::SetCtrlIndex(exdthd, zv::res::EXDTHD_COLOR, r->plotColor);
  zv::ui::SetCtrlIndex(exdthd, zv::res::EXDTHD_MARKER, r->plotMarker);
}

// Only the first nReceivers and nDispCurves entries are copied, limited by the target sizes; later
// entries keep their values. The curve type, the point counts and the curve data are not copied.
void CopyRunSettings(FModelRecord& t, const FModelRecord& f) {
  t.analysis = f.analysis;
  t.nSubLayers = f.nSubLayers;
  t.fDispBulb = f.fDispBulb;
  t.DispCurvInfo = f.DispCurvInfo;
  t.incRatio = f.incRatio;
  t.GlobalRecType = f.GlobalRecType;
  t.GlobalRec1Loc = f.GlobalRec1Loc;
  t.GlobalRec2Loc = f.GlobalRec2Loc;
  t.xDomainType = f.xDomainType;
  t.xMinGlobal = f.xMinGlobal;
  t.xMaxGlobal = f.xMaxGlobal;
  t.nReceivers = f.nReceivers;
  CopyFirst(t.receiverLoc, f.receiverLoc, f.nReceivers);
  t.nDispCurves = f.nDispCurves;
  CopyFirst(t.pairRec1, f.pairRec1, f.nDispCurves);
  CopyFirst(t.pairRec2, f.pairRec2, f.nDispCurves);
  CopyFirst(t.pairXMin, f.pairXMin, f.nDispCurves);
  CopyFirst(t.pairXMax, f.pairXMax, f.nDispCurves);
}

void CopyLayerProfile(FModelRecord& t, const FModelRecord& f) {
  // The layer count is taken as it is; the copied entries stop at the shorter of the two arrays.
  t.nLayers = f.nLayers;
  for (auto [to, from] : {std::pair{&t.layerH, &f.layerH}, std::pair{&t.layerVp, &f.layerVp},
                          std::pair{&t.layerVs, &f.layerVs}, std::pair{&t.layerRho, &f.layerRho},
                          std::pair{&t.layerNu, &f.layerNu}, std::pair{&t.layerDamping, &f.layerDamping}})
    CopyFirst(*to, *from, f.nLayers);
}

void UpdateTheoDispInfo() {
  if (!FModelParam || !TheoDispInfo) return;
  const FModelRecord& f = *FModelParam;
  FModelRecord& t = *TheoDispInfo;
  CopyRunSettings(t, f);
  // The type comes from RunCurveType, so a 2D run with experimental data becomes a global curve
  // whatever FModelParam's dispCurvType holds.
  t.dispCurvType = RunCurveType(f);
  CopyLayerProfile(t, f);
}

void ResetTheoDispInfo() {
  if (!FModelParam || !TheoDispInfo) return;
  const FModelRecord& f = *FModelParam;
  FModelRecord& t = *TheoDispInfo;
  t.dispCurvType = RunCurveType(f);
  // UpdateTheoDispArray reads these counts from TheoDispInfo to size its curve arrays; any other
  // curve type keeps the previous counts.
  if (t.dispCurvType == 2) {
    t.nDispPointsG = 0;
    t.nDispPoints = f.nDispPoints;
    t.nDispCurves = f.nDispCurves;
  } else if (t.dispCurvType == 1) {
    t.nDispPointsG = f.nDispPointsG;
    t.nDispPoints = 0;
    t.nDispCurves = 1;
  }
  // Growth must come before UpdateTheoDispInfo, whose copies stop at the current sizes.
  // UpdateTheoDispArray also grows the layer arrays to FModelParam's layer count, but it leaves
  // receivers and pairs alone, hence the two calls below.
  UpdateTheoDispArray();
  GrowReceiverCapacity(t, f.nReceivers);
  GrowCurveCapacity(t, f.nDispCurves);
  UpdateTheoDispInfo();
  ShowTheoDispInfo();
}

void ShowTheoDispInfo() {
  if (!TheoDispInfo) return;
  RefillCurveLists(*TheoDispInfo);
  SetEXDTHDmarkercolor();
}

}  // namespace zv::model
