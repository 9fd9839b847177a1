/*
 * Defines the shared scratch arrays and acquisition state with their start-up values. The arrays
 * grow on demand: SetupAuxiallyArrays frees and reallocates every array at the new length, and
 * only when n exceeds WorkArrayLength. It then derives DefaultFreqLines from n.
 */
#include "project/work_arrays.h"

#include <cmath>

namespace zv::project {

WorkArraySet WorkArrays;
int WorkArrayLength = 1024;
int DefaultFreqLines = 512;
std::unique_ptr<AcqConfigRecord> AcqConfig;
std::vector<double> AcqBuffer;
int MeasRunning = 0;
int NumChannels = 0;
int SampsPerChan = 0;
zv::lists::ListHandle<zv::lists::IntList> LoadKeyList;

void AllocateWorkArrays() {
  // A negative length is clamped to 0 so the conversion to size_t cannot wrap.
  const std::size_t n = static_cast<std::size_t>(std::max(WorkArrayLength, 0));
  for (std::vector<double>* v : {&WorkArrays.RefSpecRe, &WorkArrays.RefSpecIm, &WorkArrays.ChanSpecRe,
                                 &WorkArrays.ChanSpecIm, &WorkArrays.PlotVecRe, &WorkArrays.PlotVecIm})
    v->assign(n, 0.0);
  for (zv::numerics::DMatrix* m : {&WorkArrays.TraceXA, &WorkArrays.TraceYA, &WorkArrays.TraceXB,
                                   &WorkArrays.TraceYB, &WorkArrays.WorkMatrix})
    *m = zv::numerics::dmatrix(0, 2, 0, static_cast<long>(n) - 1);
}

void FreeWorkArrays() {
  WorkArrays = WorkArraySet{};
}

int DefaultFreqLinesFor(int n) {
  const double lines = 0.8 * n;
  // When n is below 1.25, 0.8 n is under 1, so the count is held at 1.
  if (lines < 1.0) return 1;
  // The leading digit of 0.8 n itself, so the result is never 0.
  const double scale = std::pow(10.0, std::floor(std::log10(lines)));
  // For n = 4096: lines is 3276.8, scale is 1000, truncating 3.2768 gives 3, so the result is
  // 3000.
  return static_cast<int>(std::trunc(std::trunc(lines / scale) * scale));
}

void SetupAuxiallyArrays(int n) {
  if (n <= WorkArrayLength) return;
  FreeWorkArrays();
  WorkArrayLength = n;
  AllocateWorkArrays();
  DefaultFreqLines = DefaultFreqLinesFor(n);
}

}  // namespace zv::project
