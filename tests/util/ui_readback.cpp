#include "tests/util/ui_readback.h"

#include "platform/ui/runtime.h"

namespace zv::test {

ListItemPairs ListItems(int panel, int control) {
  int count = 0;
  zv::ui::GetNumListItems(panel, control, count);
  ListItemPairs items;
  for (int i = 0; i < count; ++i) {
    std::string label;
    int value = 0;
    zv::ui::GetLabelFromIndex(panel, control, i, label);
    zv::ui::GetValueFromIndex(panel, control, i, value);
    items.emplace_back(label, value);
  }
  return items;
}

}  // namespace zv::test
