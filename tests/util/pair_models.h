#pragma once
// Measurements for the pair analysis, built straight into the project database (DataBase must
// exist): a hardware set-up with L lines at sample interval dt (line step 1 / (2 L dt), span
// L df), receivers and source where the test puts them, and cross power spectra of a pure delay.
// Shared by the pair-analysis tests and benchmarks.

#include <string>
#include <vector>

namespace zv::test {

struct PairMeasurementSpec {
  std::string measID = "pure";
  int channels = 2;
  int lines = 256;
  double dt = 1.0 / 1024.0;       ///< s
  std::vector<double> receivers;  ///< one per channel (missing ones at 0)
  double source = 0.0;
};

/// Appends the identity (project "ProjID"), HWSetup, MeasSetup and zero RawData of a new
/// measurement; returns its key.
int AddPairMeasurement(const PairMeasurementSpec& spec);

/// Cross powers of a pure delay of m samples from channel a to channel b of the key's
/// measurement: G_a = 1 and G_b(i) = exp(-j 2 pi i m / N) on all N = 2L bins.
void SetPureDelay(int key, int a, int b, int m);

}  // namespace zv::test
