#pragma once
// Test helpers that read the panel runtime's state in comparable form.

#include <string>
#include <utility>
#include <vector>

namespace zv::test {

/// The items of a ring or list box as (label, value) pairs, in index order; empty when the
/// control has none or cannot be read.
using ListItemPairs = std::vector<std::pair<std::string, int>>;
ListItemPairs ListItems(int panel, int control);

/// A control's value as text, or as a whole number (-99 when it cannot be read).
std::string CtrlText(int panel, int control);
int CtrlInt(int panel, int control);

}  // namespace zv::test
