#include "platform/analysis/analysis.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "platform/analysis/complex.h"

namespace zv::dsp {
namespace {

struct PlanDeleter {
  void operator()(fftw_plan_s* plan) const { fftw_destroy_plan(plan); }
};
using Plan = std::unique_ptr<fftw_plan_s, PlanDeleter>;

struct BufferDeleter {
  void operator()(fftw_complex* buffer) const { fftw_free(buffer); }
};
using Buffer = std::unique_ptr<fftw_complex[], BufferDeleter>;

Buffer AllocateBuffer(int n) {
  return Buffer(fftw_alloc_complex(static_cast<std::size_t>(n)));
}

// FFTW ends the program when it cannot allocate while it plans or runs a transform: the room a
// transform of size n takes (generously) is made sure of first, and its want fails the command as
// any want of memory does.
void EnsureRoomForFftw(int n) {
  const std::size_t bytes = (static_cast<std::size_t>(std::max(n, 0)) + 1) * 64 + (std::size_t{1} << 20);
  const std::unique_ptr<char[]> room(new (std::nothrow) char[bytes]);
  if (!room) throw std::bad_alloc();
}

// One forward and one backward plan per transform size, made on first use and kept for the
// life of the process. The FFTW planner is not thread-safe, so planning runs under the mutex;
// executing a finished plan on new arrays is thread-safe. FFTW_ESTIMATE makes planning cheap
// and the chosen algorithm (hence every rounding) the same on every run.
class PlanCache {
 public:
  // Kinds of real transform beside the complex directions.
  static constexpr int kRealForward = 2;
  static constexpr int kRealInverse = 3;

  // The real-to-complex (kRealForward) or complex-to-real (kRealInverse) plan of size n, made
  // out of place on fftw_malloc buffers like every later pair of buffers.
  fftw_plan GetReal(int n, int kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = plans_.find({n, kind});
    if (found != plans_.end()) return found->second.get();
    EnsureRoomForFftw(n);
    double* real = fftw_alloc_real(static_cast<std::size_t>(n));
    fftw_complex* complex = fftw_alloc_complex(static_cast<std::size_t>(n / 2 + 1));
    Plan plan(real == nullptr || complex == nullptr ? nullptr
              : kind == kRealForward                ? fftw_plan_dft_r2c_1d(n, real, complex, FFTW_ESTIMATE)
                                                    : fftw_plan_dft_c2r_1d(n, complex, real, FFTW_ESTIMATE));
    fftw_free(real);
    fftw_free(complex);
    if (!plan) return nullptr;
    fftw_plan raw = plan.get();
    plans_.emplace(std::make_pair(n, kind), std::move(plan));
    return raw;
  }

  // The plan for size n and direction sign (FFTW_FORWARD or FFTW_BACKWARD), or null when FFTW
  // cannot plan it (out of memory).
  fftw_plan Get(int n, int sign) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = plans_.find({n, sign});
    if (found != plans_.end()) return found->second.get();
    EnsureRoomForFftw(n);
    // In-place plan on an fftw_malloc buffer: every later buffer comes from fftw_malloc too, so
    // it has the alignment the plan was made for (a condition of the new-array execute).
    Buffer scratch = AllocateBuffer(n);
    if (!scratch) return nullptr;
    Plan plan(fftw_plan_dft_1d(n, scratch.get(), scratch.get(), sign, FFTW_ESTIMATE));
    if (!plan) return nullptr;
    fftw_plan raw = plan.get();
    plans_.emplace(std::make_pair(n, sign), std::move(plan));
    return raw;
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<int, int>, Plan> plans_;
};

PlanCache& Plans() {
  static PlanCache cache;
  return cache;
}

// Runs the transform of the given direction on the split arrays through an interleaved buffer
// (FFTW's split-array execute would need the same distance between the real and imaginary
// arrays as at planning time, which callers' separate arrays do not have).
int Transform(double* re, double* im, int n, int sign) {
  if (re == nullptr || im == nullptr || n < 1) return -1;
  fftw_plan plan = Plans().Get(n, sign);
  Buffer buffer = AllocateBuffer(n);
  if (plan == nullptr || !buffer) return -1;
  for (int i = 0; i < n; ++i) {
    buffer[i][0] = re[i];
    buffer[i][1] = im[i];
  }
  EnsureRoomForFftw(n);
  fftw_execute_dft(plan, buffer.get(), buffer.get());
  const double scale = sign == FFTW_BACKWARD ? static_cast<double>(n) : 1.0;
  for (int i = 0; i < n; ++i) {
    re[i] = buffer[i][0] / scale;
    im[i] = buffer[i][1] / scale;
  }
  return 0;
}

// The buffers of the real transforms, grown when a larger size comes and then reused, so
// repeated transforms of one size allocate nothing. One set for the process, used under its
// mutex (a thread_local set would pin a shared library that links this code in memory).
class RealScratch {
 public:
  RealScratch() = default;
  RealScratch(const RealScratch&) = delete;
  RealScratch& operator=(const RealScratch&) = delete;
  ~RealScratch() { Release(); }

  bool Reserve(int n) {
    if (n <= capacity_) return true;
    Release();
    real_ = fftw_alloc_real(static_cast<std::size_t>(n));
    complex_ = fftw_alloc_complex(static_cast<std::size_t>(n / 2 + 1));
    if (real_ == nullptr || complex_ == nullptr) {
      Release();
      return false;
    }
    capacity_ = n;
    return true;
  }
  double* real() { return real_; }
  fftw_complex* complex() { return complex_; }

 private:
  void Release() {
    fftw_free(real_);
    fftw_free(complex_);
    real_ = nullptr;
    complex_ = nullptr;
    capacity_ = 0;
  }
  double* real_ = nullptr;
  fftw_complex* complex_ = nullptr;
  int capacity_ = 0;
};

RealScratch& SharedScratch() {
  static RealScratch scratch;
  return scratch;
}

std::mutex& ScratchMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

int RealFFT(const double* x, int n, double* re, double* im) {
  if (x == nullptr || re == nullptr || im == nullptr || n < 1) return -1;
  fftw_plan plan = Plans().GetReal(n, PlanCache::kRealForward);
  std::lock_guard<std::mutex> lock(ScratchMutex());
  RealScratch& scratch = SharedScratch();
  if (plan == nullptr || !scratch.Reserve(n)) return -1;
  std::memcpy(scratch.real(), x, static_cast<std::size_t>(n) * sizeof(double));
  EnsureRoomForFftw(n);
  fftw_execute_dft_r2c(plan, scratch.real(), scratch.complex());
  const fftw_complex* half = scratch.complex();
  for (int k = 0; k <= n / 2; ++k) {
    re[k] = half[k][0];
    im[k] = half[k][1];
  }
  for (int k = n / 2 + 1; k < n; ++k) {  // the mirror: X[n - k] = conj(X[k])
    re[k] = half[n - k][0];
    im[k] = -half[n - k][1];
  }
  return 0;
}

int RealInvFFT(const double* re, const double* im, int n, double* x) {
  if (x == nullptr || re == nullptr || im == nullptr || n < 1) return -1;
  fftw_plan plan = Plans().GetReal(n, PlanCache::kRealInverse);
  std::lock_guard<std::mutex> lock(ScratchMutex());
  RealScratch& scratch = SharedScratch();
  if (plan == nullptr || !scratch.Reserve(n)) return -1;
  fftw_complex* half = scratch.complex();
  for (int k = 0; k <= n / 2; ++k) {
    half[k][0] = re[k];
    half[k][1] = im[k];
  }
  EnsureRoomForFftw(n);
  fftw_execute_dft_c2r(plan, half, scratch.real());
  const double scale = 1.0 / static_cast<double>(n);
  for (int i = 0; i < n; ++i) x[i] = scratch.real()[i] * scale;
  return 0;
}

int FFT(double* re, double* im, int n) {
  return Transform(re, im, n, FFTW_FORWARD);
}

int InvFFT(double* re, double* im, int n) {
  return Transform(re, im, n, FFTW_BACKWARD);
}

void CxMul(double xr, double xi, double yr, double yi, double& zr, double& zi) {
  const DComplex z = Cmul({xr, xi}, {yr, yi});
  zr = z.re;
  zi = z.im;
}

int CxDiv(double xr, double xi, double yr, double yi, double& zr, double& zi) {
  if (yr == 0.0 && yi == 0.0) {
    zr = std::numeric_limits<double>::quiet_NaN();
    zi = zr;
    return -1;
  }
  const DComplex z = Cdiv({xr, xi}, {yr, yi});
  zr = z.re;
  zi = z.im;
  return 0;
}

int Copy1D(const double* source, int n, double* destination) {
  if (source == nullptr || destination == nullptr || n < 1) return -1;
  std::memmove(destination, source, static_cast<std::size_t>(n) * sizeof(double));
  return 0;
}

int Set1D(double* array, int n, double value) {
  if (array == nullptr || n < 1) return -1;
  std::fill(array, array + n, value);
  return 0;
}

int MaxMin1D(const double* array, int n, double& max, int& maxIndex, double& min, int& minIndex) {
  if (array == nullptr || n < 1) return -1;
  double hi = std::numeric_limits<double>::quiet_NaN();
  double lo = hi;
  int hiIndex = -1;
  int loIndex = -1;
  for (int i = 0; i < n; ++i) {
    const double v = array[i];
    if (std::isnan(v)) continue;
    if (hiIndex < 0 || v > hi) {
      hi = v;
      hiIndex = i;
    }
    if (loIndex < 0 || v < lo) {
      lo = v;
      loIndex = i;
    }
  }
  max = hi;
  maxIndex = hiIndex;
  min = lo;
  minIndex = loIndex;
  return 0;
}

static_assert(sizeof(long) == 8, "RoundRealToNearestInteger clamps to the 64-bit range");

long RoundRealToNearestInteger(double x) {
  if (std::isnan(x)) return 0;
  // std::round rounds halves away from zero; the clamp keeps the conversion defined.
  const double r = std::round(x);
  constexpr double kLongLimit = 9223372036854775808.0;  // 2^63, exactly representable
  if (r >= kLongLimit) return std::numeric_limits<long>::max();
  if (r < -kLongLimit) return std::numeric_limits<long>::min();
  return static_cast<long>(r);
}

bool IsNotANumber(double x) {
  return std::isnan(x);
}

}  // namespace zv::dsp
