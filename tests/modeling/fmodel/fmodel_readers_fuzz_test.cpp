#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/modeling/fmodel/fmodel_readers_fuzz.h"
#include "tests/util/fuzz_corpus.h"

namespace zv::model {
namespace {

// Every fixture of the two readers, whole, cut at every byte, and with each byte flipped in
// turn to a digit, a blank and a letter.
TEST(ForwardModelReaders, TheFuzzBodyHoldsOverTheFixturesAndTheirMutations) {
  for (const char* name : {"fmodel/three_layers.fmd", "fmodel/three_layers_spread.fmd", "rep/two_pair.red"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(ZV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    ASSERT_TRUE(in.good());
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    auto run = [](const std::string& bytes) {
      return zv::test::FuzzForwardModelReaders(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                               bytes.size());
    };
    EXPECT_TRUE(run(text));
    for (std::size_t cut = 0; cut < text.size(); ++cut)
      EXPECT_TRUE(run(text.substr(0, cut))) << "cut " << cut;
    for (std::size_t at = 0; at < text.size(); ++at) {
      for (char ch : {'9', ' ', 'x'}) {
        std::string mutated = text;
        mutated[at] = ch;
        EXPECT_TRUE(run(mutated)) << "byte " << at << " -> " << ch;
      }
    }
  }
}

// The committed corpus of the fuzz target, with the inputs that once crashed it (receiver
// numbers of 2.2e48 and 1.1e85 converted to int).
TEST(ForwardModelReaders, TheFuzzBodyHoldsOverTheCommittedInputs) {
  zv::test::RunFuzzCorpus("fmodel_readers", [](std::span<const unsigned char> bytes) {
    EXPECT_TRUE(zv::test::FuzzForwardModelReaders(bytes.data(), bytes.size()));
  });
}

}  // namespace
}  // namespace zv::model
