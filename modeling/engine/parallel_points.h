#pragma once
// The points of one evaluation solved on worker threads. The points are independent: each is
// solved whole on one worker and writes only its own slots; the calling thread takes them up in
// point order as they are done (records, progress lines, events and the halt test stay on it),
// so the result is the serial run's bit for bit, whatever the number of threads. Points are
// handed out in order, at most kPointsAheadPerWorker per worker beyond the one being taken up;
// once a loop stops no point starts, the points in flight (one per worker) finish, and none
// beyond the stopping point is taken up.

#include <cstddef>
#include <functional>

namespace zv::model {

/// Environment variable with the number of threads that solve the points of one evaluation.
inline constexpr char kThreadsVariable[] = "ZELVORA_THREADS";
/// Longest wait of the calling thread between two calls of a loop's idle function.
inline constexpr int kIdleIntervalMs = 50;
/// Points handed out beyond the one being taken up, per worker.
inline constexpr int kPointsAheadPerWorker = 16;
/// Stack of each worker thread. A point's solve takes some 36 KiB of it at most (the 2-D and 3-D
/// kernels, the inversion's points).
inline constexpr std::size_t kWorkerStackBytes = std::size_t{1} << 20;

/// Threads for the points of an evaluation: the test override when set, else ZELVORA_THREADS
/// when it holds a whole number 1..1024, else the hardware's count (at least 1). With 1 the
/// points are solved on the calling thread, one after another.
int PointThreads();

/// Sets the count PointThreads gives (0: back to the environment and the hardware); returns the
/// previous override. For tests and benchmarks.
int SetPointThreads(int threads);

/// Test seam: called just before each point of a loop is solved, on the thread that solves it,
/// with the point's index in the loop. Whatever it throws is the point's failure. Empty: none.
using PointSolveSeam = std::function<void(int index)>;
/// Installs the seam (empty removes it) and returns the previous one. Not while a loop runs.
PointSolveSeam SetPointSolveSeam(PointSolveSeam seam);

/// One loop over `count` points.
struct PointLoop {
  int count = 0;
  /// Solves point `index` on worker `worker` (0 .. workers - 1, its own work space); writes
  /// only the point's own slots and reads nothing the calling thread changes during the loop.
  std::function<void(int worker, int index)> solve;
  /// Takes point `index` up on the calling thread, in point order (records, progress line,
  /// events and the halt test). False stops the loop: no further point starts.
  std::function<bool(int index)> apply;
  /// Called on the calling thread while it waits for the next point, at most kIdleIntervalMs
  /// apart (events); true stops the handing out of points (a halt seen), the points already
  /// solved are still taken up. May be empty.
  std::function<bool()> idle;
};

/// Gives the stacks of the loops' ended workers, kept for later loops, back to the system: after
/// it, no address space is held for threads that have ended (a command that failed lets it go
/// before it reads its project back).
void ReleaseWorkerStacks();

/// Number of workers a loop of `count` points uses with `threads` threads: min(threads, count),
/// at least 1.
int LoopWorkers(int threads, int count);

/// Runs the loop on LoopWorkers(threads, loop.count) workers (1: on the calling thread, without
/// idle calls). Returns true when every point was taken up, false when apply stopped the loop.
/// A point whose solve throws is taken up as the failure: the loop stops, the workers finish
/// the points in flight and the exception is thrown again on the calling thread, after the
/// points before it were taken up, as a serial loop would. No exception leaves a worker.
bool RunPointLoop(int threads, const PointLoop& loop);

}  // namespace zv::model
