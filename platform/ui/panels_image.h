#pragma once
// A copy of what every panel holds (its controls' values, list items, tables, graphs and
// attributes, its own visibility and title) and of the active panel, taken to be put back
// later: a command that failed part way leaves the panels as they were before it. Panels
// loaded or discarded in between are left as they are.

#include <map>

#include "platform/ui/model.h"

namespace zv::ui {

struct PanelsImage {
  std::map<int, PanelModel> panels;  ///< by handle
  int activePanel = 0;
};

/// The panels as they are now.
PanelsImage TakePanelsImage();

/// Puts back the state of every panel of the image that still exists, recording a change of
/// each of its controls (value, items, table or graph) and of its visibility for the front end.
void RestorePanelsImage(const PanelsImage& image);
/// The same, moving what the image holds into the panels instead of copying it.
void RestorePanelsImage(PanelsImage&& image);

}  // namespace zv::ui
