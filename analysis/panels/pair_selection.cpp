#include "analysis/panels/pair_selection.h"

#include <utility>

namespace zv::analysis {

namespace {
PairLookup g_lookup;
std::function<void()> g_redraw;
}  // namespace

int LookupCurrentPair(int window, PairSelection& pair) {
  if (!g_lookup) return -1;
  return g_lookup(window, pair);
}

void RedrawAnalysisPage() {
  if (g_redraw) g_redraw();
}

void SetPairLookup(PairLookup lookup) {
  g_lookup = std::move(lookup);
}

void SetAnalysisRedraw(std::function<void()> redraw) {
  g_redraw = std::move(redraw);
}

}  // namespace zv::analysis
