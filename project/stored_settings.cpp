/*
 * Shows a stored value on a ring or numeric control even when the control cannot hold it. Show
 * first reads the control's kind. For a ring, it deletes the items earlier calls marked with
 * kNotAChoiceSuffix, then selects the value, and inserts a marked item only when the runtime
 * reports the value missing. For a numeric, it widens the minimum or maximum to take the value.
 * The int and double overloads differ only in the label text, "%d" or "%g".
 */
#include "project/stored_settings.h"

#include <string>

#include "project/text_format.h"
#include "platform/ui/runtime.h"

namespace zv::project {

namespace {

bool IsNotAChoice(const std::string& label) {
  const std::string suffix = kNotAChoiceSuffix;
  // True only for labels ending in the suffix, such as "4 (not a choice)"; labels shorter than the
  // suffix fail the size test first.
  return label.size() >= suffix.size() &&
         label.compare(label.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Removes the items earlier calls added to a ring.
void DropAddedItems(int panel, int ring) {
  int count = 0;
  zv::ui::GetNumListItems(panel, ring, count);
  // Walking from the last index down means deleting item i does not shift the indices still to be
  // visited.
  for (int i = count - 1; i >= 0; --i) {
    std::string label;
    if (zv::ui::GetLabelFromIndex(panel, ring, i, label) == zv::ui::kOk && IsNotAChoice(label))
      zv::ui::DeleteListItem(panel, ring, i, 1);
  }
}

template <class T>
int Show(int panel, int control, T value, const std::string& valueText) {
  int kind = -1;
  zv::ui::GetCtrlAttribute(panel, control, zv::ui::Attr::Kind, kind);
  if (kind == static_cast<int>(zv::ui::CtrlKind::Ring)) {
    DropAddedItems(panel, control);
    const int status = zv::ui::SetCtrlVal(panel, control, value);
    // Success and every other error are returned as they are; only a missing value leads to an
    // inserted item.
    if (status != zv::ui::kErrValueNotFound) return status;
    // The new item carries the value itself, so the second SetCtrlVal can find it.
    zv::ui::InsertListItem(panel, control, -1, valueText + kNotAChoiceSuffix, value);
    return zv::ui::SetCtrlVal(panel, control, value);
  }
  if (kind == static_cast<int>(zv::ui::CtrlKind::Numeric)) {
    double low = 0.0, high = 0.0;
    // The limit is widened only when reading it succeeds; if the read fails, the range is left
    // alone.
    if (zv::ui::GetCtrlAttribute(panel, control, zv::ui::Attr::MinValue, low) == zv::ui::kOk &&
        static_cast<double>(value) < low)
      zv::ui::SetCtrlAttribute(panel, control, zv::ui::Attr::MinValue, value);
    if (zv::ui::GetCtrlAttribute(panel, control, zv::ui::Attr::MaxValue, high) == zv::ui::kOk &&
        static_cast<double>(value) > high)
      zv::ui::SetCtrlAttribute(panel, control, zv::ui::Attr::MaxValue, value);
  }
  return zv::ui::SetCtrlVal(panel, control, value);
}

}  // namespace

int ShowStoredSetting(int panel, int control, int value) {
  return Show(panel, control, value, Printf("%d", value));
}

int ShowStoredSetting(int panel, int control, double value) {
  return Show(panel, control, value, Printf("%g", value));
}

}  // namespace zv::project
