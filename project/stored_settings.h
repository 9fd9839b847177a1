#pragma once
// Showing a setting a record stores on the control that edits it, when the control cannot hold
// every value the record may store (a project file can hold any number): a ring without an item
// for the value gets one that says so, a numeric whose range leaves the value out has its range
// widened to it. The control then shows the stored value, never what it showed before (another
// project's setting), and reading it back gives that value, which the checks of a run judge.

namespace zv::project {

/// Label suffix of a ring item that holds a stored value which is not one of the ring's
/// choices: "4 (not a choice)".
inline constexpr char kNotAChoiceSuffix[] = " (not a choice)";

/// Sets `control` of `panel` to `value`. A ring first loses the items an earlier call added; a
/// ring without an item for the value gets one ("<value> (not a choice)") and selects it; a
/// numeric's range is widened to hold the value. Returns the runtime's status of the last call.
int ShowStoredSetting(int panel, int control, int value);
int ShowStoredSetting(int panel, int control, double value);

}  // namespace zv::project
