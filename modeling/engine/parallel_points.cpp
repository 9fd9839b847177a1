#include "modeling/engine/parallel_points.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace zv::model {

namespace {

constexpr int kMaxThreads = 1024;
// Points a loop hands out beyond the one being taken up, per worker: enough that the workers
// never wait for the calling thread (which may be busy or not scheduled for a while), few
// enough to bound the work a halt throws away.

int threadOverride = 0;
PointSolveSeam solveSeam;

int ThreadsFromEnvironment() {
  const char* text = std::getenv(kThreadsVariable);
  if (!text || !*text) return 0;
  int n = 0;
  const char* end = text + std::strlen(text);
  const auto [at, ec] = std::from_chars(text, end, n);
  if (ec != std::errc{} || at != end || n < 1 || n > kMaxThreads) return 0;
  return n;
}

// Solves point i on worker w, the seam first; the exception of a failure, else null.
std::exception_ptr SolveOne(const PointLoop& loop, const PointSolveSeam& seam, int w, int i) {
  try {
    if (seam) seam(i);
    loop.solve(w, i);
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

bool RunSerial(const PointLoop& loop) {
  for (int i = 0; i < loop.count; ++i) {
    if (std::exception_ptr failure = SolveOne(loop, solveSeam, 0, i)) std::rethrow_exception(failure);
    if (!loop.apply(i)) return false;
  }
  return true;
}

// What the workers and the calling thread share during one loop, all under the mutex: points
// are claimed in order, so every point below `next` is solved or being solved.
struct Shared {
  std::mutex mutex;
  std::condition_variable changed;
  int next = 0;
  int taken = 0;      // points taken up by the calling thread
  int window = 0;     // points handed out beyond `taken`
  bool stop = false;  // no further claims
  std::vector<char> done;
  std::vector<std::exception_ptr> failure;

  void Stop() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    changed.notify_all();
  }
};

void Work(const PointLoop& loop, const PointSolveSeam& seam, Shared& shared, int worker) {
  for (;;) {
    int i = 0;
    {
      std::unique_lock lock(shared.mutex);
      shared.changed.wait(lock, [&] { return shared.stop || shared.next < shared.taken + shared.window; });
      if (shared.stop || shared.next >= loop.count) return;
      i = shared.next++;
    }
    std::exception_ptr failure = SolveOne(loop, seam, worker, i);
    {
      std::lock_guard lock(shared.mutex);
      shared.done[static_cast<std::size_t>(i)] = 1;
      if (failure) shared.stop = true;  // no point after a failed one is needed
      shared.failure[static_cast<std::size_t>(i)] = std::move(failure);
    }
    shared.changed.notify_all();
  }
}

// Stacks of kWorkerStackBytes, the lowest page of each a guard. Those of ended workers are kept
// for the next loop's (mapping and unmapping a stack for each worker of each loop costs a loop of
// few points some per cent) until ReleaseWorkerStacks gives them back to the system. The C library
// would give a thread a stack of the process's stack limit (commonly 8 MiB) and keep up to 40 MiB
// of the stacks of ended threads, which nothing can make it give back.
struct StackPool {
  std::mutex mutex;
  std::vector<void*> free;
};

StackPool& Stacks() {
  static StackPool pool;
  return pool;
}

std::size_t GuardBytes() {
  const long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

// A kept stack, or a new one; throws std::system_error when none can be had.
void* TakeStack() {
  {
    StackPool& pool = Stacks();
    std::lock_guard lock(pool.mutex);
    if (!pool.free.empty()) {
      void* stack = pool.free.back();
      pool.free.pop_back();
      return stack;
    }
  }
  const std::size_t guard = GuardBytes();
  void* stack = mmap(nullptr, kWorkerStackBytes + guard, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (stack == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "worker stack");
  if (mprotect(stack, guard, PROT_NONE) != 0) {
    const int error = errno;
    munmap(stack, kWorkerStackBytes + guard);
    throw std::system_error(error, std::generic_category(), "worker stack");
  }
  return stack;
}

void KeepStack(void* stack) {
  StackPool& pool = Stacks();
  std::lock_guard lock(pool.mutex);
  try {
    pool.free.push_back(stack);
  } catch (const std::bad_alloc&) {
    munmap(stack, kWorkerStackBytes + GuardBytes());
  }
}

// A worker thread on a stack of the pool, joined at destruction.
class WorkerThread {
 public:
  // Throws std::system_error when the stack or the thread cannot be had.
  explicit WorkerThread(std::function<void()> body) : body_(std::move(body)), stack_(TakeStack()) {
    pthread_attr_t attributes;
    int error = pthread_attr_init(&attributes);
    if (error == 0) {
      error =
          pthread_attr_setstack(&attributes, static_cast<char*>(stack_) + GuardBytes(), kWorkerStackBytes);
      if (error == 0) error = pthread_create(&thread_, &attributes, &WorkerThread::Run, this);
      pthread_attr_destroy(&attributes);
    }
    if (error != 0) {
      KeepStack(stack_);
      throw std::system_error(error, std::generic_category(), "worker thread");
    }
  }
  ~WorkerThread() {
    pthread_join(thread_, nullptr);
    KeepStack(stack_);
  }
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

 private:
  static void* Run(void* self) {
    static_cast<WorkerThread*>(self)->body_();
    return nullptr;
  }

  std::function<void()> body_;
  void* stack_ = nullptr;
  pthread_t thread_{};
};

}  // namespace

void ReleaseWorkerStacks() {
  StackPool& pool = Stacks();
  std::lock_guard lock(pool.mutex);
  for (void* stack : pool.free) munmap(stack, kWorkerStackBytes + GuardBytes());
  pool.free.clear();
  pool.free.shrink_to_fit();
}

int PointThreads() {
  if (threadOverride > 0) return threadOverride;
  if (const int n = ThreadsFromEnvironment(); n > 0) return n;
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxThreads);
}

int SetPointThreads(int threads) {
  const int previous = threadOverride;
  threadOverride = std::clamp(threads, 0, kMaxThreads);
  return previous;
}

PointSolveSeam SetPointSolveSeam(PointSolveSeam seam) {
  std::swap(seam, solveSeam);
  return seam;
}

int LoopWorkers(int threads, int count) {
  return std::max(1, std::min(threads, count));
}

bool RunPointLoop(int threads, const PointLoop& loop) {
  const int workers = LoopWorkers(threads, loop.count);
  if (workers == 1) return RunSerial(loop);

  Shared shared;
  shared.done.assign(static_cast<std::size_t>(loop.count), 0);
  shared.failure.assign(static_cast<std::size_t>(loop.count), nullptr);
  shared.window = kPointsAheadPerWorker * workers;
  const PointSolveSeam seam = solveSeam;  // the workers' copy
  std::vector<std::unique_ptr<WorkerThread>> pool;
  // Declared after the pool, so it runs first on every way out: no new point starts, then the
  // pool's threads finish the points in flight and are joined.
  struct StopOnExit {
    Shared& shared;
    ~StopOnExit() { shared.Stop(); }
  } stopOnExit{shared};
  pool.reserve(static_cast<std::size_t>(workers));
  for (int w = 0; w < workers; ++w) {
    try {
      pool.push_back(
          std::make_unique<WorkerThread>([&loop, &seam, &shared, w] { Work(loop, seam, shared, w); }));
    } catch (const std::system_error&) {
      break;  // fewer threads than asked: the ones started do the work
    }
  }
  if (pool.empty()) return RunSerial(loop);

  using Clock = std::chrono::steady_clock;
  const auto interval = std::chrono::milliseconds(kIdleIntervalMs);
  auto lastIdle = Clock::now();
  for (int i = 0; i < loop.count; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    std::exception_ptr failure;
    bool solveHere = false;
    {
      std::unique_lock lock(shared.mutex);
      while (!shared.done[slot]) {
        if (shared.stop && shared.next <= i) {
          // Handing out stopped before this point (a halt seen while waiting that the points
          // taken up since did not end): every claimed point is done, so the workers are
          // idle and this thread goes on with worker 0's work space, one point at a time.
          shared.next = i + 1;
          solveHere = true;
          break;
        }
        if (shared.changed.wait_until(lock, lastIdle + interval, [&] { return shared.done[slot] != 0; }))
          break;
        lock.unlock();
        const bool stop = loop.idle && loop.idle();
        lastIdle = Clock::now();
        lock.lock();
        if (stop) {
          shared.stop = true;
          shared.changed.notify_all();
        }
      }
      if (!solveHere) failure = shared.failure[slot];
    }
    if (solveHere) failure = SolveOne(loop, seam, 0, i);
    if (failure) std::rethrow_exception(failure);
    if (!loop.apply(i)) return false;
    lastIdle = Clock::now();
    {
      std::lock_guard lock(shared.mutex);
      shared.taken = i + 1;
    }
    shared.changed.notify_all();
  }
  return true;
}

}  // namespace zv::model
