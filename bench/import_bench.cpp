// Speed of the imports. Targets: finding and reading the last of 16 datasets 58 of 65,536
// complex double values (about 42 MB) within 1 s; building a measurement from 8 such
// single-dataset files (read from disk) within 2 s; building one from a 1,048,576-line time history within 1
// s. The files are made by the builders the tests use.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "fileio/measurement_import.h"
#include "fileio/uff58.h"
#include "tests/fileio/import_files.h"
#include "tests/util/test_util.h"

namespace {

using namespace zv::fileio;
using zv::fileio::test::Cx;

constexpr int kValues = 65536;
constexpr int kDatasets = 16;

std::vector<Cx> Values(int count, double scale) {
  std::vector<Cx> v;
  v.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) v.emplace_back(scale * std::cos(0.001 * k), -scale * std::sin(0.002 * k));
  return v;
}

// 16 channels in one file: 15 transfer functions, then the cross spectrum the reader looks for.
const ByteBuffer& SixteenChannelFile() {
  static const ByteBuffer bytes = [] {
    std::string text;
    for (int c = 0; c < kDatasets; ++c) {
      test::Uff58Layout l;
      l.functionType = c + 1 < kDatasets ? 4 : 3;
      l.df = 0.125;
      text += test::Uff58Dataset(l, Values(kValues, 1.0 + c));
    }
    return ByteBuffer(text.begin(), text.end());
  }();
  return bytes;
}

void BM_Uff58LastOf16Datasets(benchmark::State& state) {
  const ByteBuffer& bytes = SixteenChannelFile();
  for (auto _ : state) {
    SpectrumFile s;
    const ImportStatus status = ReadUff58Spectrum(bytes, "bench.unv", kCrossSpectrumTypes, s);
    if (!status.Ok() || s.Count() != kValues) state.SkipWithError("the last dataset was not read");
    benchmark::DoNotOptimize(s.re.data());
  }
  state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_Uff58LastOf16Datasets)->Unit(benchmark::kMillisecond);

// The files are read from disk in the loop, as the dialog's reader reads them.
void BM_ImportEightDataset58Files(benchmark::State& state) {
  const zv::test::TempDir folder;
  ImportRequest q;
  q.type = ImportDataType::TransferFunctions58;
  q.nChannels = 8;
  q.sourceFlag = 1;
  q.locations.assign(9, 0.0);
  std::vector<std::string> names;
  for (int c = 0; c < 8; ++c) {
    test::Uff58Layout l;
    names.push_back((folder / ("h" + std::to_string(c + 1) + "0.unv")).string());
    zv::test::WriteFileBytes(names.back(), test::Uff58Dataset(l, Values(kValues, 1.0 + c)));
  }
  for (auto _ : state) {
    q.rows = ReadImportRows(names);
    ImportedMeasurement m;
    if (!BuildImportedMeasurement(q, m).Ok()) state.SkipWithError("the import was refused");
    benchmark::DoNotOptimize(m.raw.CrossPowerRe.data());
  }
}
BENCHMARK(BM_ImportEightDataset58Files)->Unit(benchmark::kMillisecond);

void BM_ImportMillionSampleTimeHistory(benchmark::State& state) {
  std::vector<Cx> samples;
  for (int i = 0; i < (1 << 20); ++i) samples.emplace_back(std::sin(0.01 * i), 0.0);
  const std::string text = test::Columns(0.0, 1e-4, samples, false);
  ImportRequest q;
  q.type = ImportDataType::TimeHistories;
  q.nChannels = 1;
  q.locations = {0.0, 1.0};
  ImportRow row;
  row.name = "long.tim";
  row.read = true;
  row.bytes.assign(text.begin(), text.end());
  q.rows.push_back(std::move(row));
  for (auto _ : state) {
    ImportedMeasurement m;
    if (!BuildImportedMeasurement(q, m).Ok()) state.SkipWithError("the import was refused");
    benchmark::DoNotOptimize(m.raw.LinSpecRe.data());
  }
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ImportMillionSampleTimeHistory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
