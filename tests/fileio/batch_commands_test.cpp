// The batch commands import and export in the started program, run from command files: the
// import takes the dialog's defaults (transfer functions, two channels, metres), and the
// export writes window A's quantity for the measurement and channels it names.

#include "app/batch.h"
#include "fileio/batch_commands.h"
#include "fileio/import_formats.h"
#include "fileio/project_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <filesystem>

#include "app/display_setup.h"
#include "project/resource/sasw.h"
#include "tests/fileio/import_dialog_fixture.h"
#include "tests/fileio/import_files.h"

namespace zv::fileio {
namespace {

using test::Cx;

class BatchCommands : public test::ImportDialogTest {
 protected:
  // Runs `text` as a command file; the stderr lines come back in `errors`.
  int Run(const std::string& text) {
    const std::string file = Write("run.cmd", text);
    testing::internal::CaptureStderr();
    const int status = zv::app::ProcessCommands(0, file);
    errors = testing::internal::GetCapturedStderr();
    return status;
  }
  std::string Stem(const std::string& name) const { return (folder / name).string(); }

  std::string errors;
};

std::vector<Cx> Values(int count, double scale) {
  std::vector<Cx> v;
  for (int k = 0; k < count; ++k)
    v.emplace_back(scale * (k * 0.25 - 1.0), scale * (0.5 - k * 0.125) + 0.01 * k);
  return v;
}

TEST_F(BatchCommands, ImportLinesMakeMeasurementsWithTheFilesValuesAndAMissingFileFailsItsLineOnly) {
  const std::vector<Cx> near = Values(17, 1.0);
  const std::vector<Cx> far = Values(17, -2.0);
  Write("near.hyx", test::Columns(0.0, 1.0, near, true));
  Write("far.Hyx", test::Columns(0.0, 0.5, far, true, ",", "\r\n"));  // as the import dialog names it
  const int status = Run("import " + Stem("near") + " p1 2 4\nimport " + Stem("gone") + " p2 4 8\nimport " +
                         Stem("far") + " p3 8 16\n");
  EXPECT_EQ(status, 1);
  EXPECT_NE(errors.find("line 1: import " + Stem("near") + " p1: 16 lines, 16 rows with data\n"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("line 2: import " + Stem("gone") + " p2: failed: no file gone.hyx (or .Hyx) in " +
                        folder.path().string() + "\n"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("line 3: import " + Stem("far") + " p3: 16 lines, 16 rows with data\n"),
            std::string::npos)
      << errors;
  EXPECT_EQ(Records("p2").hw, nullptr) << "nothing is left of the failed import";

  struct Expected {
    const char* id;
    const std::vector<Cx>* values;
    double df;
    double x1;
    double x2;
  };
  for (const Expected& e : {Expected{"p1", &near, 1.0, 2.0, 4.0}, Expected{"p3", &far, 0.5, 8.0, 16.0}}) {
    SCOPED_TRACE(e.id);
    const zv::project::KeyRecords r = Records(e.id);
    ASSERT_NE(r.hw, nullptr);
    ASSERT_NE(r.raw, nullptr);
    ASSERT_NE(r.meas, nullptr);
    EXPECT_EQ(r.hw->nChannels, 2);
    EXPECT_EQ(r.hw->nLines, 16);
    EXPECT_DOUBLE_EQ(r.hw->deltaF, e.df);
    EXPECT_LT(r.hw->freqSpan, 0.0) << "imported spectra";
    EXPECT_EQ(r.meas->sourceLoc, 0.0);
    EXPECT_EQ(r.meas->recLoc[0], e.x1);
    EXPECT_EQ(r.meas->recLoc[1], e.x2);
    EXPECT_EQ(r.meas->unitFactor, 1.0);
    // The transfer function of the pair sits in the second channel's cross-power row.
    const std::size_t n = r.raw->CrossPowerRe.size() / 2;
    for (std::size_t j = 0; j < 16; ++j) {
      EXPECT_EQ(r.raw->CrossPowerRe[n + j], (*e.values)[j].real()) << j;
      EXPECT_EQ(r.raw->CrossPowerIm[n + j], (*e.values)[j].imag()) << j;
    }
  }
}

TEST_F(BatchCommands, ImportRefusesAStemWhoseExtensionComesInTwoCases) {
  Write("twin.hyx", test::Columns(0.0, 1.0, Values(9, 1.0), true));
  Write("twin.HYX", test::Columns(0.0, 1.0, Values(9, 2.0), true));
  Write("twin.hyx.txt", "");
  EXPECT_EQ(Run("import " + Stem("twin") + " t1 2 4\n"), 1);
  EXPECT_NE(errors.find("line 1: import " + Stem("twin") +
                        " t1: failed: files that differ only in the case "
                        "of the extension: " +
                        Stem("twin") + ".HYX and " + Stem("twin") + ".hyx\n"),
            std::string::npos)
      << errors;
  EXPECT_EQ(Records("t1").hw, nullptr);
}

TEST_F(BatchCommands, ImportArgumentsAreNamedWhenMissingOrMalformed) {
  Write("near.hyx", test::Columns(0.0, 1.0, Values(9, 1.0), true));
  Write("zero.hyx", test::Columns(0.0, 1.0, std::vector<Cx>(9), true));
  EXPECT_EQ(Run("import " + Stem("zero") + " z1 2 4\n"), 1);
  EXPECT_NE(
      errors.find("line 1: import " + Stem("zero") + " z1: failed: the imported measurement holds no data\n"),
      std::string::npos)
      << errors;
  EXPECT_EQ(Run("import\nimport " + Stem("near") + "\nimport " + Stem("near") + " p1 2\nimport " +
                Stem("near") + " p1 2 x\nimport " + Stem("near") + " p1 2 4\n"),
            1);
  for (const std::string& line :
       {std::string("line 1: import: failed: missing file stem\n"),
        "line 2: import " + Stem("near") + ": failed: missing measurement ID\n",
        "line 3: import " + Stem("near") + " p1: failed: missing receiver 2 location\n",
        "line 4: import " + Stem("near") + " p1: failed: receiver 2 location is not a number: \"x\"\n",
        "line 5: import " + Stem("near") + " p1: 8 lines, 8 rows with data\n"})
    EXPECT_NE(errors.find(line), std::string::npos) << line << "\n" << errors;
}

// A file that lacks one row (frequency 203 Hz, after file line 203) is refused naming the line
// after the gap, not the first one that drifts from the mean step; its path, longer than any
// excerpt, is shown whole.
TEST_F(BatchCommands, AnImportLackingARowIsRefusedAtTheLineAfterTheGapWithItsWholePath) {
  std::vector<Cx> values = Values(401, 1.0);
  std::string text = test::Columns(0.0, 1.0, values, true);
  const std::size_t row203 = text.find("\n203\t") + 1;
  text.erase(row203, text.find('\n', row203) + 1 - row203);
  const std::string stem = "site-07-embankment-crest-" + std::string(100, 'p');
  Write(stem + ".hyx", text);
  // The reason is said once, by the line, with the whole path.
  EXPECT_EQ(Run("import " + Stem(stem) + " gap 2 4\n"), 1);
  EXPECT_NE(errors.find("line 1: import " + Stem(stem) + " gap: failed: " + kErrorReadingFileText + " " +
                        Stem(stem) + ".hyx, line 204: the frequencies are not evenly spaced\n"),
            std::string::npos)
      << errors;
  EXPECT_EQ(errors.find(".hyx, line 204"), errors.rfind(".hyx, line 204")) << errors;
  EXPECT_EQ(Records("gap").hw, nullptr);
}

// Transfer functions written with decimal commas (at 1 Hz and 0.5 Hz steps) and a spectrum from
// -10 Hz are refused at their first line with the reason; nothing of them is stored.
TEST_F(BatchCommands, ImportRefusesDecimalCommasAndASpectrumBelowZeroHertzAtTheirLine) {
  auto commas = [](double df) {
    std::string text = test::Columns(0.0, df, Values(201, 0.5), true, " ");
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
  };
  Write("comma1.hyx", commas(1.0));
  Write("comma05.hyx", commas(0.5));
  Write("below.hyx", test::Columns(-10.0, 1.0, Values(201, 1.0), true));
  // One line with decimal commas inside an ordinary file.
  std::string mixed = test::Columns(0.0, 1.0, Values(9, 1.0), true);
  mixed.replace(mixed.find("\n5\t") + 1, mixed.find('\n', mixed.find("\n5\t") + 1) - mixed.find("\n5\t"),
                "5\t0,25\t-0,125\n");
  Write("mixed.hyx", mixed);
  const std::string decimalComma = "the file uses decimal commas (\"";
  const zv::fileio::ByteBuffer before = EncodeCurrentProject();
  EXPECT_EQ(Run("import " + Stem("comma1") + " c1 2 4\nimport " + Stem("comma05") + " c2 2 4\nimport " +
                Stem("below") + " b1 2 4\nimport " + Stem("mixed") + " m1 2 4\n"),
            1);
  for (const char* id : {"c1", "c2", "b1", "m1"}) EXPECT_EQ(Records(id).hw, nullptr) << id;
  EXPECT_TRUE(EncodeCurrentProject() == before);
  // Each reason is said once, by its line.
  const std::string failed = ": failed: " + std::string(kErrorReadingFileText) + " ";
  for (const std::string& line :
       {"line 1: import " + Stem("comma1") + " c1" + failed + Stem("comma1") +
            ".hyx, line 1: " + decimalComma + "-0,5\"): numbers must be written with a point\n",
        "line 2: import " + Stem("comma05") + " c2" + failed + Stem("comma05") +
            ".hyx, line 1: " + decimalComma + "-0,5\")",
        "line 3: import " + Stem("below") + " b1" + failed + Stem("below") +
            ".hyx, line 1: the frequencies start at -10 Hz: a spectrum starts at 0 Hz or above\n",
        "line 4: import " + Stem("mixed") + " m1" + failed + Stem("mixed") + ".hyx, line 6: " + decimalComma +
            "0,25\")"})
    EXPECT_NE(errors.find(line), std::string::npos) << line << "\n" << errors;
  EXPECT_TRUE(popups.Shown().empty()) << "no reason said twice";
  EXPECT_NE(errors.find("zelvora4p1: 4 commands run, 4 failed"), std::string::npos) << errors;
}

// Window A shows a two-channel measurement; the export of channels 3 and 4 of a four-channel
// one selects that measurement and its channels before writing.
TEST_F(BatchCommands, ExportSelectsTheNamedMeasurementsChannelsAndDisplayTypeInWindowA) {
  Write("near.hyx", test::Columns(0.0, 1.0, Values(9, 1.0), true));
  ASSERT_EQ(Run("import " + Stem("near") + " p1 2 4\n"), 0) << errors;
  const int sasw = zv::project::PanelHandle(zv::project::kSlotSASW);
  ASSERT_EQ(WindowAMeasID(), "p1");

  EXPECT_EQ(Run("export " + Stem("out.txt") + " measID 3 4 5\n"), 0) << errors;
  EXPECT_NE(errors.find("measID: Power Spectrum written"), std::string::npos) << errors;
  EXPECT_TRUE(std::filesystem::exists(folder / "out.Gxx"));
  EXPECT_EQ(WindowAMeasID(), "measID");
  int ref = -1, ch = -1, type = -1;
  zv::ui::GetCtrlVal(sasw, zv::res::SASW_DISPA_REFCHNL, ref);
  zv::ui::GetCtrlVal(sasw, zv::res::SASW_DISPACHNL, ch);
  zv::ui::GetCtrlVal(sasw, zv::res::SASW_DISPATYPE, type);
  EXPECT_EQ(ref, 2);
  EXPECT_EQ(ch, 3);
  EXPECT_EQ(type, zv::project::kPowerSpectrum);

  // The frequency response of a pair not analysed yet is written as window A draws it, without
  // making its record; its Gabor map, which only the analysis computes, is refused, said once by
  // the line.
  EXPECT_EQ(Run("export " + Stem("tf.txt") + " p1 1 2 3\n"), 0) << errors;
  EXPECT_TRUE(std::filesystem::exists(folder / "tf.TFp"));
  EXPECT_EQ(zv::lists::ListNumItems(zv::project::DataBase->PMeasInfoList), 0);
  EXPECT_EQ(Run("export " + Stem("gab.txt") + " p1 1 2 10\n"), 1);
  EXPECT_NE(errors.find("failed: channels 1 and 2 of measurement \"p1\" have not been analysed"),
            std::string::npos)
      << errors;
  EXPECT_FALSE(std::filesystem::exists(folder / "gab.gab"));
}

}  // namespace
}  // namespace zv::fileio
