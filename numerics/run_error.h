#pragma once
// Numerical run-time messages of the toolkit. nrerror reports a numerical problem to the user
// through one replaceable message sink and returns: the computation goes on and its results may
// not be finite. The application installs a sink that shows a popup titled with the program
// title; until then (tests, command-line runs) messages go to stderr.

#include <functional>
#include <string>
#include <string_view>

namespace zv::numerics {

/// Receives the text of a numerical run-time message.
using NumericalMessageSink = std::function<void(const std::string& text)>;

/// Installs the sink for nrerror; an empty function restores the default (stderr).
/// Returns the sink that was installed before, so that callers can put it back.
NumericalMessageSink SetNumericalMessageSink(NumericalMessageSink sink);

/// The fixed text shown for every numerical run-time error.
inline constexpr const char* kNumericalRunTimeErrorText = "Numerical run-time error...\n";

/// Reports a numerical run-time error: the sink receives kNumericalRunTimeErrorText (errorText
/// names the cause for the developer and is not shown). Returns normally; never ends the program.
void nrerror(const char* errorText);

/// Writes a text of the engine's standard output window (numerical warnings, the lines of a
/// trapped inversion, the .r writer's echo) to standard error, where every message of a run
/// without a window goes; the program has no window of its own for them. Flushed at once.
void WriteEngineOutput(std::string_view text);

}  // namespace zv::numerics
