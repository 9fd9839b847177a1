#pragma once
// The program's user-interface resource "Vurnpanel.uir": every panel, tab page, control and
// menu of the program, described in one file per panel (project/resource/<panel>.cpp, constants in
// project/resource/<panel>.h, all included by vurnpanel.h). RegisterResource makes it loadable by
// zv::ui::LoadPanel(parent, kResourceFile, panelId).
//
// Adding a control is one line in its panel's file plus its constant in the panel's header:
//   Ring(SASW_DISPATYPE, "DISPATYPE", "Display A",
//   kDisplayTypes).Default(0).Callback("DisplayATypeCallback"),
// A default stands on the control's line; a callback name is bound once a module registers it
// (callbacks.h).

#include "platform/ui/resource.h"

#include <string>
#include <vector>

namespace zv::res {

inline constexpr char kResourceFile[] = "Vurnpanel.uir";

/// The resource description (built on first use).
const zv::ui::ResourceFile& Resource();

/// Registers the resource with the panel runtime; kOk, or a negative status from
/// zv::ui::RegisterResourceFile when the description is inconsistent.
int RegisterResource();

/// The resource's callback names that the callback registry does not resolve, as
/// "PANEL/CONTROL: Name" (empty when every callback is registered).
std::vector<std::string> UnresolvedCallbacks();

}  // namespace zv::res
