#pragma once
// Internal to platform/ui: checking and storing control values, shared by SetCtrlVal and the
// queued user input.

#include "platform/ui/model.h"

namespace zv::ui::detail {

/// Numerics: the value coerced into the control's range; other kinds unchanged.
Value CoerceIntoRange(const ControlModel& control, const Value& value);

/// Checks `given` for the control and turns it into what StoreValue stores: the converted and
/// coerced value, or for rings and list boxes the index of the first item holding it.
/// Negative status (kErrWrongKind, kErrWrongType, kErrValueNotFound) when it cannot be stored.
int PrepareValue(const ControlModel& control, const Value& given, Value& prepared);

/// Stores a prepared value (text boxes append it) and records the change when there is one.
void StoreValue(int panel, ControlModel& control, const Value& prepared);

}  // namespace zv::ui::detail
