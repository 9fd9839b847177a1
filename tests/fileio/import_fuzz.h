#pragma once
// Fuzz bodies of the import readers, shared by the libFuzzer entry points and the regression
// test that runs them over the committed import fixtures. Each reads any bytes; what a reader
// accepts must hold its promises (at least two values, a positive finite step, as many
// imaginary parts as real ones) and must build a measurement whose line count is a power of two.

#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "fileio/column_text.h"
#include "fileio/measurement_import.h"
#include "fileio/uff58.h"
#include "platform/analysis/full_time_lines.h"

namespace zv::fileio::fuzz {

inline void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    __builtin_trap();
  }
}

inline void CheckSpectrum(const SpectrumFile& s) {
  Check(s.Count() >= 2 && s.im.size() == s.re.size(), "two values or more, parts paired");
  Check(s.df > 0.0 && std::isfinite(s.df) && s.f0 >= 0.0 && std::isfinite(s.f0), "positive finite step");
}

// Builds a one-file import of `type` from the bytes and checks the record it makes.
inline void CheckBuild(ImportDataType type, std::span<const unsigned char> bytes) {
  ImportRequest q;
  q.type = type;
  q.nChannels = type == ImportDataType::TimeHistories ? 1 : 2;
  q.locations = {0.0, 1.0, 2.0};
  q.rows.resize(3);
  const int row = type == ImportDataType::CrossPower58 ? 1 : 0;
  q.rows[static_cast<std::size_t>(row)].name = "fuzz";
  q.rows[static_cast<std::size_t>(row)].read = true;
  q.rows[static_cast<std::size_t>(row)].bytes.assign(bytes.begin(), bytes.end());
  ImportedMeasurement m;
  if (!BuildImportedMeasurement(q, m).Ok()) return;
  Check(m.hw.nLines >= 1 && zv::dsp::FullTimeLines(m.hw.nLines) == m.hw.nLines, "power-of-two lines");
  Check(m.raw.CrossPowerRe.size() == static_cast<std::size_t>(q.nChannels) * 2 * m.hw.nLines, "record size");
}

inline void FuzzTextReaders(std::span<const unsigned char> bytes) {
  TimeHistoryFile t;
  if (ReadTimeHistoryText(bytes, "fuzz", t).Ok())
    Check(t.samples.size() >= 2 && t.dt > 0.0 && std::isfinite(t.dt), "time history");
  for (const SpectrumKind kind : {SpectrumKind::TransferFunction, SpectrumKind::CrossPower}) {
    SpectrumFile s;
    if (ReadSpectrumText(bytes, "fuzz", kind, s).Ok()) CheckSpectrum(s);
  }
  CheckBuild(ImportDataType::TimeHistories, bytes);
  CheckBuild(ImportDataType::TransferFunctions, bytes);
  CheckBuild(ImportDataType::CrossPower, bytes);
}

inline void FuzzUff58Reader(std::span<const unsigned char> bytes) {
  DetectUff58(bytes);
  for (const std::span<const int> types :
       {std::span<const int>(kTransferFunctionTypes), std::span<const int>(kCrossSpectrumTypes)}) {
    SpectrumFile s;
    const ImportStatus status = ReadUff58Spectrum(bytes, "fuzz", types, s);
    if (status.Ok()) CheckSpectrum(s);
    Check(!status.message.empty() || status.Ok(), "a refusal has a message");
  }
  CheckBuild(ImportDataType::TransferFunctions58, bytes);
  CheckBuild(ImportDataType::CrossPower58, bytes);
}

}  // namespace zv::fileio::fuzz
