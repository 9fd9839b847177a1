// The committed import fixtures, files written as other programs write them: each imports
// through its reader, and the fuzz bodies of the readers run over every fixture and every cut
// of it (the regression form of the fuzz targets, which are built only with clang).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fileio/column_text.h"
#include "fileio/file_store.h"
#include "fileio/uff58.h"
#include "tests/fileio/import_fuzz.h"
#include "tests/util/test_util.h"

namespace zv::fileio {
namespace {

ByteBuffer Fixture(const std::string& name) {
  ByteBuffer bytes;
  std::string message;
  EXPECT_EQ(ReadWholeFile(zv::test::DataPath("fileio/import/" + name).string(), bytes, message), 0)
      << message;
  return bytes;
}

TEST(ImportFixtures, FilesOfOtherProgramsImport) {
  struct Case {
    const char* file;
    int count;
    double f0;
    double df;
    double re4;  // value of the fifth line as the file writes it (E20.12 rounds the first)
    double im4;
  } cases[] = {
      {"frf_h21.unv", 17, 0.0, 2.0, std::cos(1.2) / 1.4, -std::sin(1.2) / 1.4},
      {"cross_g10.unv", 9, 1.0, 0.5, -1.54972e-3, -1.37091e-3},
      {"spreadsheet.hyx", 9, 0.0, 1.25, 0.258827, -0.665742},
      {"analyzer.gyx", 9, 0.0, 0.5, 0.2, -0.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ByteBuffer bytes = Fixture(c.file);
    const std::string name = c.file;
    SpectrumFile s;
    ImportStatus status;
    if (name.ends_with(".unv"))
      status = ReadUff58Spectrum(bytes, name, kTransferFunctionTypes, s);
    else
      status = ReadSpectrumText(
          bytes, name, name.ends_with(".gyx") ? SpectrumKind::CrossPower : SpectrumKind::TransferFunction, s);
    ASSERT_TRUE(status.Ok()) << status.message;
    EXPECT_EQ(s.Count(), c.count);
    EXPECT_EQ(s.f0, c.f0);
    EXPECT_DOUBLE_EQ(s.df, c.df);
    EXPECT_NEAR(s.re[4], c.re4, 1e-12);
    EXPECT_NEAR(s.im[4], c.im4, 1e-12);
  }
  TimeHistoryFile t;
  const ImportStatus status = ReadTimeHistoryText(Fixture("logger.tim"), "logger.tim", t);
  ASSERT_TRUE(status.Ok()) << status.message;
  EXPECT_EQ(t.samples.size(), 64u);
  EXPECT_EQ(t.t0, -0.008);
  EXPECT_NEAR(t.dt, 0.0005, 1e-12);
  EXPECT_EQ(t.samples[5], 0.909297);
}

// Every fixture with its lines ended in CR CR LF (a CRLF file passed once more through a text-mode
// writer) reads as with LF: the same values, or the same refusal at the same line.
TEST(ImportFixtures, EveryFixtureWithCrCrLfLineEndsReadsAsWithLf) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(zv::test::DataPath("fileio/import"))) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const std::string text = zv::test::ReadFileBytes(entry.path());
    SpectrumFile read[2];
    std::string outcome[2];
    const std::string ends[2] = {"\n", "\r\r\n"};
    for (int e = 0; e < 2; ++e) {
      const std::string converted = zv::test::WithLineEnds(text, ends[e]);
      const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(converted.data()),
                                                 converted.size());
      ImportStatus status;
      if (name.ends_with(".unv")) {
        status = ReadUff58Spectrum(bytes, name, kTransferFunctionTypes, read[e]);
      } else if (name.ends_with(".tim")) {
        TimeHistoryFile t;
        status = ReadTimeHistoryText(bytes, name, t);
        read[e].re = t.samples;
        read[e].f0 = t.t0;
        read[e].df = t.dt;
      } else {
        status = ReadSpectrumText(
            bytes, name, name.ends_with(".gyx") ? SpectrumKind::CrossPower : SpectrumKind::TransferFunction,
            read[e]);
      }
      outcome[e] = status.Ok() ? "read" : status.message;
    }
    EXPECT_EQ(outcome[0], "read");
    EXPECT_EQ(outcome[1], outcome[0]);
    EXPECT_EQ(read[1].f0, read[0].f0);
    EXPECT_EQ(read[1].df, read[0].df);
    EXPECT_EQ(read[1].re, read[0].re);
    EXPECT_EQ(read[1].im, read[0].im);
    ++files;
  }
  EXPECT_GE(files, 5);
}

TEST(ImportFixtures, TheFuzzBodiesRunOverEveryFixtureAndEveryCutOfIt) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(zv::test::DataPath("fileio/import"))) {
    const std::string bytes = zv::test::ReadFileBytes(entry.path());
    const std::span<const unsigned char> all(reinterpret_cast<const unsigned char*>(bytes.data()),
                                             bytes.size());
    for (std::size_t cut = 0; cut <= all.size(); ++cut) {
      fuzz::FuzzTextReaders(all.first(cut));
      fuzz::FuzzUff58Reader(all.first(cut));
    }
    ++files;
  }
  EXPECT_GE(files, 5);
}

}  // namespace
}  // namespace zv::fileio
