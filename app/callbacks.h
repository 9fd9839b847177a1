#pragma once
// The one place where the program fills the callback registry at start-up: every module that
// binds callbacks by name in the resource offers a registration function (for example
// RegisterShellCallbacks) and RegisterProgramCallbacks calls them all. Explicit calls rather
// than static initialisers, which the linker may drop from a static library.

namespace zv::app {

/// Registers every callback of the program with zv::ui's registry. Returns 0, or the first
/// negative status a registration gave (a name bound twice to different functions).
int RegisterProgramCallbacks();

}  // namespace zv::app
