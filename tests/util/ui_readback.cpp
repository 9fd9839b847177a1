/*
 * Reads list items, text and integers from panel controls through the runtime into plain values
 * that tests compare.
 */
#include "tests/util/ui_readback.h"

#include "platform/ui/runtime.h"

namespace zv::test {

ListItemPairs ListItems(int panel, int control) {
  int count = 0;
  // If this call fails and leaves count at 0, no items are read.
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

std::string CtrlText(int panel, int control) {
  std::string text;
  zv::ui::GetCtrlVal(panel, control, text);
  return text;
}

int CtrlInt(int panel, int control) {
  // Starts at -99, which is returned when GetCtrlVal does not write a value.
  int value = -99;
  zv::ui::GetCtrlVal(panel, control, value);
  return value;
}

}  // namespace zv::test
