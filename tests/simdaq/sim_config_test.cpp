// The simulated device's settings reader on its own: integer keys holding numbers beyond the
// integers, quotes of long input, and the committed inputs of its fuzz target.

#include "simdaq/sim_config.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/simdaq/sim_config_fuzz.h"
#include "tests/util/fuzz_corpus.h"

namespace zv::simdaq {
namespace {

// The reason ParseConfig gives for text; the configuration must stay as it was.
std::string Refusal(const std::string& text) {
  DriverConfig config = DefaultConfig();
  config.timeouts = 99;
  std::string message;
  EXPECT_NE(ParseConfig(text, config, message), 0) << text.substr(0, 100);
  EXPECT_EQ(config.timeouts, 99);
  return message;
}

TEST(SimSettings, AnIntegerKeyBeyondTheIntegersIsRefusedWithItsLine) {
  for (const std::string number : {"1e300", "-1e300", "2.5"}) {
    SCOPED_TRACE(number);
    const struct {
      std::string text;
      std::string reason;
    } cases[] = {
        {"[driver]\ndevices = " + number + "\n", "line 2: bad [driver] key devices = " + number},
        {"# header\n[driver]\ntimeouts = " + number + "\n", "line 3: bad [driver] key timeouts = " + number},
        {"[driver]\nreadStatus = " + number + "\n", "line 2: bad [driver] key readStatus = " + number},
        {"[driver]\npacing = " + number + "\n", "line 2: bad [driver] key pacing = " + number},
        {"[Sim1]\nchannels = " + number + "\n", "line 2: bad [Sim1] key channels = " + number},
        {"[site]\n\nseed = " + number + "\n", "line 3: [site] seed: expected a whole number from 0 to 9e15"},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.text), c.reason);
  }
}

TEST(SimSettings, AReasonQuotesAHugeKeyOrValueByItsStartAndEnd) {
  const std::string word = std::string(50'000, 'w') + std::string(50'000, 'v');
  const std::string quoted = std::string(148, 'w') + "..." + std::string(148, 'v');
  EXPECT_EQ(Refusal("[driver]\ndevices = " + word + "\n"), "line 2: bad [driver] key devices = " + quoted);
  EXPECT_EQ(Refusal("[driver]\n" + word + " = 1\n"), "line 2: bad [driver] key " + quoted + " = 1");
  EXPECT_EQ(Refusal("[site]\nnoise = " + word + "\n"), "line 2: [site] noise: not a number: " + quoted);
  EXPECT_EQ(Refusal("[site]\n" + word + " = 1\n"), "line 2: [site] unknown key " + quoted);
  EXPECT_EQ(Refusal("[" + word + "]\n"), "unknown section [" + quoted + "]");
}

TEST(SimSettings, TheFuzzBodyHoldsOverTheCommittedInputs) {
  zv::test::RunFuzzCorpus("simdaq_config", fuzz::FuzzSimSettings);
}

}  // namespace
}  // namespace zv::simdaq
