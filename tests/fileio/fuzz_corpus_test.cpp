// The committed inputs of the file readers' fuzz targets (each target's minimised seed corpus
// and the inputs that once crashed it) through the same fuzz bodies the targets run, so that
// the normal and the sanitizer builds check them at every test run.

#include <gtest/gtest.h>

#include <span>

#include "tests/fileio/array_text_fuzz.h"
#include "tests/fileio/companion_fuzz.h"
#include "tests/fileio/import_fuzz.h"
#include "tests/fileio/project_file_fuzz.h"
#include "tests/util/fuzz_corpus.h"

namespace zv::fileio {
namespace {

TEST(FuzzCorpus, EveryCommittedInputKeepsTheReadersPromises) {
  const struct {
    const char* name;  ///< the corpus folder, the target's name without "zv_" and "_fuzz"
    void (*body)(std::span<const unsigned char>);
  } targets[] = {
      {"project_file", fuzz::FuzzProjectFile},  {"import_text", fuzz::FuzzTextReaders},
      {"import_uff58", fuzz::FuzzUff58Reader},  {"companion_sms", fuzz::FuzzSetupFile},
      {"companion_srd", fuzz::FuzzRawDataFile}, {"companion_ia", fuzz::FuzzAnalysisFile},
      {"companion_exd", fuzz::FuzzExdFile},     {"array_text", fuzz::FuzzArrayText},
  };
  for (const auto& target : targets) {
    SCOPED_TRACE(target.name);
    zv::test::RunFuzzCorpus(target.name, target.body);
  }
}

}  // namespace
}  // namespace zv::fileio
