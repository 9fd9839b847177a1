/*
 * Saves the state of every panel and puts it back later. TakePanelsImage copies the runtime's
 * panels along with the active panel handle. Restore writes the saved controls, title, visibility
 * and dimming into each panel that is still live. It then records a change for each of them, so
 * the front end redraws what was put back. One template serves both the copying and the moving
 * restore.
 */
#include "platform/ui/panels_image.h"

#include "platform/ui/runtime_state.h"

#include <type_traits>
#include <utility>

namespace zv::ui {

PanelsImage TakePanelsImage() {
  const detail::Runtime& rt = detail::State();
  return {rt.panels, rt.activePanel};
}

namespace {

template <class Image>
void Restore(Image&& image) {
  detail::Runtime& rt = detail::State();
  for (auto& [handle, saved] : image.panels) {
    PanelModel* panel = detail::FindPanel(handle);
    // Handles that are no longer found, and panels being discarded, are skipped. Only controls,
    // title, visibility and dimming are put back: position, size, callbacks, menu bar and children
    // keep their current values.
    if (panel == nullptr || panel->discarding) continue;
    // A const image is copied from, so it can be restored again. An rvalue image has its controls
    // and title moved out instead.
    if constexpr (std::is_const_v<std::remove_reference_t<Image>>) {
      panel->controls = saved.controls;
      panel->title = saved.title;
    } else {
      panel->controls = std::move(saved.controls);
      panel->title = std::move(saved.title);
    }
    panel->visible = saved.visible;
    panel->dimmed = saved.dimmed;
    detail::Record(ChangeKind::PanelAttribute, handle, 0, static_cast<int>(Attr::Visible));
    detail::Record(ChangeKind::PanelAttribute, handle, 0, static_cast<int>(Attr::Title));
    for (const ControlModel& control : panel->controls) {
      detail::Record(ChangeKind::CtrlValue, handle, control.id);
      if (detail::IsListKind(control.kind)) detail::Record(ChangeKind::ListItems, handle, control.id);
      if (control.kind == CtrlKind::Table) detail::Record(ChangeKind::TableContent, handle, control.id);
      if (control.kind == CtrlKind::Graph) detail::Record(ChangeKind::GraphContent, handle, control.id);
      if (control.kind == CtrlKind::TabControl) detail::Record(ChangeKind::ActiveTabPage, handle, control.id);
    }
  }
  // The active panel is set only when the saved handle still exists and differs from the current
  // one, so an unchanged active panel records nothing.
  if (detail::FindPanel(image.activePanel) != nullptr && rt.activePanel != image.activePanel) {
    rt.activePanel = image.activePanel;
    detail::Record(ChangeKind::ActivePanel, image.activePanel);
  }
}

}  // namespace

void RestorePanelsImage(const PanelsImage& image) {
  Restore(image);
}

void RestorePanelsImage(PanelsImage&& image) {
  Restore(std::move(image));
}

}  // namespace zv::ui
