#include "analysis/panels/pair_selection.h"

#include "analysis/panels/current_pair.h"
#include "project/shell_globals.h"
#include "project/shell_hooks.h"

namespace zv::analysis {

int LookupCurrentPair(int window, PairSelection& pair) {
  LookupID(zv::app::ProjID, zv::app::measID, window, pair.chA, pair.chB);
  if (zv::app::measID.empty()) return -1;
  pair.projID = zv::app::ProjID;
  pair.measID = zv::app::measID;
  pair.window = window;
  return 0;
}

void RedrawAnalysisPage() {
  zv::app::RedrawPage(1);
}

}  // namespace zv::analysis
