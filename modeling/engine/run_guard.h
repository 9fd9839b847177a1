#pragma once
// The process-wide "run active" guard: held only while an engine computation runs (a forward
// run, the starting-model candidates, an inversion). Commands that arrive as user events
// during that computation (from ProcessSystemEvents) and would start another computation or
// replace the records under it ask RefuseDuringRun first; only the Halt button acts. Sequences
// that call those commands themselves between computations are never refused, since no
// computation runs then.

namespace zv::model {

/// Text of a refused command (titled with the program title).
inline constexpr char kHaltFirstText[] = "Please halt the running analysis first.";

/// Holds the guard for its lifetime; guards nest.
class RunActiveGuard {
 public:
  RunActiveGuard();
  ~RunActiveGuard();
  RunActiveGuard(const RunActiveGuard&) = delete;
  RunActiveGuard& operator=(const RunActiveGuard&) = delete;
};

/// Whether an engine computation is running.
bool RunActive();

/// While a computation runs: shows kHaltFirstText and returns true (the caller does nothing
/// more). Otherwise false.
bool RefuseDuringRun();

}  // namespace zv::model
