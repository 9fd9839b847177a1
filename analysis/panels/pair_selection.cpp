/*
 * Resolves a display window's selected pair through LookupID, which also sets the current ProjID
 * and measID, and copies the result into a PairSelection; the redraw is delegated to RedrawPage.
 */
#include "analysis/panels/pair_selection.h"

#include "analysis/panels/current_pair.h"
#include "project/shell_globals.h"
#include "project/shell_hooks.h"

namespace zv::analysis {

int LookupCurrentPair(int window, PairSelection& pair) {
  LookupID(zv::project::ProjID, zv::project::measID, window, pair.chA, pair.chB);
  if (zv::project::measID.empty()) return -1;
  pair.projID = zv::project::ProjID;
  pair.measID = zv::project::measID;
  pair.window = window;
  return 0;
}

void RedrawAnalysisPage() {
  zv::project::RedrawPage(1);
}

}  // namespace zv::analysis
