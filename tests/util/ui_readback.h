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

}  // namespace zv::test
