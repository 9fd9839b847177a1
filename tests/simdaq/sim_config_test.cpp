// The simulated device's settings reader on its own: integer keys holding numbers beyond the
// integers, quotes of long input, and the committed inputs of its fuzz target.

#include "simdaq/sim_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simdaq/sim_config_fuzz.h"
#include "tests/util/fuzz_corpus.h"

namespace zv::simdaq {
namespace {

// The reason ParseConfig gives for text; the configuration must stay as it was.
std::string Refusal(const std::string& text) {
  DriverConfig config = DefaultConfig();
  // 99 marks the configuration; after a refusal it must still be there, showing that the refused
  // text changed nothing.
  config.timeouts = 99;
  std::string message;
  // On failure only the first 100 characters of the text are printed, because some texts here run
  // to 100,000 bytes.
  EXPECT_NE(ParseConfig(text, config, message), 0) << text.substr(0, 100);
  EXPECT_EQ(config.timeouts, 99);
  return message;
}

TEST(SimSettings, AnIntegerKeyBeyondTheIntegersIsRefusedWithItsLine) {
  // Each number is refused for an integer key: 1e300 and -1e300 are beyond any integer range, and
  // 2.5 is not whole.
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

// A decimal comma, thousands separators or semicolons are refused at their line, named, wherever
// they stand; a comma alone between the numbers of a list separates them, as a blank does.
TEST(SimSettings, DecimalCommasThousandsSeparatorsAndSemicolonsAreRefusedAtTheirLine) {
  const struct {
    std::string text;
    std::string reason;
  } cases[] = {
      {"[site]\nlayers = 2,5 150, 4,5 220\n",
       "line 2: [site] layers: the file uses decimal commas (\"2,5\"): numbers must be written with a point"},
      {"[site]\n# distances\nreceivers = 2,5 5 7,5 10\n",
       "line 3: [site] receivers: the file uses decimal commas (\"2,5\")"},
      {"[site]\nreceivers = 2;4;6\n", "line 2: [site] receivers: the fields are separated by semicolons"},
      {"[site]\npoisson = 0,33\n", "line 2: [site] poisson: the file uses decimal commas (\"0,33\")"},
      {"[site]\nnoise = 0,0002\n", "line 2: [site] noise: the file uses decimal commas (\"0,0002\")"},
      {"[Sim1]\nmaxRate = 102,400.0\n",
       "line 2: [Sim1] maxRate: the file uses thousands separators (\"102,400.0\"): numbers must be written "
       "without them"},
      {"[Sim1]\nranges = 0,1 1 10\n", "line 2: [Sim1] ranges: the file uses decimal commas (\"0,1\")"},
      {"[driver]\ntimeouts = 1.000,5\n", "line 2: [driver] timeouts: the file uses decimal commas"},
      {"[site]\r\r\n\r\r\npoisson = 0,33\r\r\n", "line 3: [site] poisson: the file uses decimal commas"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string reason = Refusal(c.text);
    EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason) << reason;
  }
  DriverConfig config;
  std::string message;
  // Commas alone between list numbers act as separators, like blanks and tabs, so the receivers
  // 2,4,6,8 read as four values and the second layer's thickness is 4.
  ASSERT_EQ(ParseConfig("[site]\nlayers = 2 150,\t4 220, 0 450\nreceivers = 2,4,6,8\n", config, message), 0)
      << message;
  EXPECT_EQ(config.site.receivers, (std::vector<double>{2, 4, 6, 8}));
  ASSERT_EQ(config.site.layers.size(), 3U);
  EXPECT_EQ(config.site.layers[1].thickness, 4.0);
}

TEST(SimSettings, AReasonQuotesAHugeKeyOrValueByItsStartAndEnd) {
  // 100,000 bytes; the reason must keep the first 148 and the last 148 characters joined by "...",
  // 299 characters in all.
  const std::string word = std::string(50'000, 'w') + std::string(50'000, 'v');
  const std::string quoted = std::string(148, 'w') + "..." + std::string(148, 'v');
  EXPECT_EQ(Refusal("[driver]\ndevices = " + word + "\n"), "line 2: bad [driver] key devices = " + quoted);
  // The same shortening applies to a key, a value, an unknown key and a section name, so no
  // message grows with its input.
  EXPECT_EQ(Refusal("[driver]\n" + word + " = 1\n"), "line 2: bad [driver] key " + quoted + " = 1");
  EXPECT_EQ(Refusal("[site]\nnoise = " + word + "\n"), "line 2: [site] noise: not a number: " + quoted);
  EXPECT_EQ(Refusal("[site]\n" + word + " = 1\n"), "line 2: [site] unknown key " + quoted);
  EXPECT_EQ(Refusal("[" + word + "]\n"), "unknown section [" + quoted + "]");
}

TEST(SimSettings, TheFuzzBodyHoldsOverTheCommittedInputs) {
  // Each committed input of the simdaq_config target goes through the fuzz body; a broken
  // invariant traps, which ends the whole test run.
  zv::test::RunFuzzCorpus("simdaq_config", fuzz::FuzzSimSettings);
}

}  // namespace
}  // namespace zv::simdaq
