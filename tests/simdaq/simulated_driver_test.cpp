// The simulated acquisition device, loaded through the driver layer as the program loads it.

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/daq/daqmx.h"
#include "platform/daq/driver.h"
#include "tests/util/simdaq.h"
#include "tests/util/test_util.h"

namespace zv::daq {
namespace {

class SimulatedDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings variable is cleared only while SetUp runs, so loading the driver reads no
    // settings file from the environment.
    test::ScopedEnv noFile(test::kSimDaqConfigSetting, nullptr);
    ASSERT_EQ(LoadDriver(test::kSimDaqDriver), 0) << DriverLoadError();
    ASSERT_EQ(ConfigureDriver(""), 0);  // the defaults, whatever an earlier test left
  }
  // Unloading after each test lets the next SetUp load the library afresh.
  void TearDown() override { UnloadDriver(); }

  // A task of channels Sim1/ai0.. at rate and samples per channel, each of range +-range.
  TaskHandle MakeTask(int channels, double rate, int samples, double range = 10.0) {
    TaskHandle task = 0;
    EXPECT_EQ(DAQmxCreateTask("DAQTask", task), 0);
    for (int c = 0; c < channels; ++c) {
      const std::string physical = "Sim1/ai" + std::to_string(c);
      // Each channel is named after its index as text ("0", "1", ...); later calls address a
      // channel by that name, such as trigger source "2".
      EXPECT_EQ(DAQmxCreateAIVoltageChan(task, physical.c_str(), std::to_string(c).c_str(),
                                         DAQmx_Val_PseudoDiff, -range, range, DAQmx_Val_Volts, ""),
                0);
    }
    // Finite sampling of samples per channel, so one read needs a buffer of channels x samples
    // values.
    EXPECT_EQ(DAQmxCfgSampClkTiming(task, "", rate, DAQmx_Val_Rising, DAQmx_Val_FiniteSamps, samples), 0);
    return task;
  }

  // Starts the task and reads one record into record; returns the read's status.
  int Read(TaskHandle task, std::vector<double>& record) {
    const int status = DAQmxStartTask(task);
    // A failed start returns its own status, and no read is attempted.
    if (status < 0) return status;
    std::int32_t read = 0;
    // GroupByChannel lays each channel's samples out back to back, so channel c starts at c x
    // samples; the 10 s limit bounds the wait for a trigger.
    const int result = DAQmxReadAnalogF64(task, DAQmx_Val_Auto, 10.0, DAQmx_Val_GroupByChannel, record.data(),
                                          static_cast<std::uint32_t>(record.size()), read);
    // Stopping after every read lets the next Read start the same task again.
    DAQmxStopTask(task);
    return result;
  }
};

TEST_F(SimulatedDevice, TheDefaultDeviceSaysWhatItIs) {
  char text[512];
  ASSERT_EQ(DAQmxGetSysDevNames(text, sizeof text), 0);
  EXPECT_STREQ(text, "Sim1");
  std::int32_t category = 0;
  ASSERT_EQ(DAQmxGetDevProductCategory("Sim1", category), 0);
  EXPECT_EQ(category, DAQmx_Val_DynamicSignalAcquisition);
  ASSERT_EQ(DAQmxGetDeviceAttribute("Sim1", DAQmx_Dev_ProductType, text, sizeof text), 0);
  EXPECT_STREQ(text, "Simulated DSA");
  ASSERT_EQ(DAQmxGetDevAIPhysicalChans("Sim1", text, sizeof text), 0);
  EXPECT_STREQ(text, "Sim1/ai0, Sim1/ai1, Sim1/ai2, Sim1/ai3");
  double minRate = 0.0;
  double maxRate = 0.0;
  ASSERT_EQ(DAQmxGetDevAIMinRate("Sim1", minRate), 0);
  ASSERT_EQ(DAQmxGetDevAIMaxSingleChanRate("Sim1", maxRate), 0);
  EXPECT_EQ(minRate, 2000.0);
  EXPECT_EQ(maxRate, 102400.0);
  std::vector<double> ranges(256, -1.0);
  ASSERT_EQ(DAQmxGetDevAIVoltageRngs("Sim1", ranges.data(), 256), 0);
  // Ranges come as min/max pairs; the seventh value, 0.0 rather than the -1 the buffer was filled
  // with, shows the device writes a 0 after its three pairs.
  EXPECT_EQ(std::vector<double>(ranges.begin(), ranges.begin() + 7),
            (std::vector<double>{-0.1, 0.1, -1.0, 1.0, -10.0, 10.0, 0.0}));
  std::int32_t couplings = 0;
  ASSERT_EQ(DAQmxGetDevAICouplings("Sim1", couplings), 0);
  EXPECT_EQ(couplings, kCouplingBitAC | kCouplingBitDC);

  // The rate read back is the one asked for, within the limits; outside them the read-back fails.
  for (const double rate : {2000.0, 51200.0, 102400.0, 1999.0, 102401.0}) {
    SCOPED_TRACE(rate);
    const TaskHandle task = MakeTask(1, rate, 256);
    double back = -1.0;
    const bool inside = rate >= 2000.0 && rate <= 102400.0;
    // Inside 2000 to 102400 Hz the rate comes back exactly; outside, the read-back fails and
    // leaves back at -1.
    EXPECT_EQ(DAQmxGetSampClkRate(task, back) == 0, inside);
    EXPECT_EQ(back, inside ? rate : -1.0);
    EXPECT_EQ(DAQmxClearTask(task), 0);
  }
}

TEST_F(SimulatedDevice, SettingsChooseTheDevicesAndABadTextIsRefusedWholeWithItsReason) {
  // devices = 2 adds Sim2, and its own section makes it an E/M-kind device with 32 channels.
  ASSERT_EQ(ConfigureDriver("[driver]\ndevices = 2\n[Sim2]\nkind = em\nchannels = 32\n"), 0);
  char text[512];
  ASSERT_EQ(DAQmxGetSysDevNames(text, sizeof text), 0);
  EXPECT_STREQ(text, "Sim1, Sim2");
  std::int32_t category = 0;
  ASSERT_EQ(DAQmxGetDevProductCategory("Sim2", category), 0);
  EXPECT_EQ(category, DAQmx_Val_MSeriesDAQ);
  ASSERT_EQ(DAQmxGetDevAIPhysicalChans("Sim2", text, sizeof text), 0);
  EXPECT_EQ(std::string(text).substr(0, 20), "Sim2/ai0, Sim2/ai1, ");
  TaskHandle task = 0;
  ASSERT_EQ(DAQmxCreateTask("DAQTask", task), 0);
  // ai16 exists only because channels = 32 raised Sim2's count.
  ASSERT_EQ(DAQmxCreateAIVoltageChan(task, "Sim2/ai16", "0", DAQmx_Val_Diff, -10, 10, DAQmx_Val_Volts, ""),
            0);
  EXPECT_LT(DAQmxSetAICoupling(task, "0", DAQmx_Val_AC), 0);  // an E/M device couples DC only
  EXPECT_EQ(DAQmxSetAICoupling(task, "0", DAQmx_Val_DC), 0);
  EXPECT_LT(DAQmxCreateAIVoltageChan(task, "Sim2/ai9", "1", DAQmx_Val_Diff, -10, 10, DAQmx_Val_Volts, ""), 0);

  const struct {
    const char* text;
    const char* reason;
  } bad[] = {
      {"[driver]\ndevices = many\n", "line 2: bad [driver] key devices = many"},
      {"[Sim3]\nkind = dsa\n", "unknown section [Sim3]"},
      {"[Sim1]\nranges = 1 -2\n", "line 2: bad [Sim1] key ranges = 1 -2"},
      {"[site]\nreceivers = 2, 0\n", "[site] a receiver distance is not positive"},
      {"[site]\ndamping 0.02\n", "line 2: expected key = value"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.text);
    const int status = ConfigureDriver(b.text);
    // Each bad text gives a negative status whose error string is a fixed prefix plus the reason;
    // the receiver reason has no line number because the whole site is checked after parsing.
    ASSERT_LT(status, 0);
    ASSERT_EQ(DAQmxGetErrorString(status, text, sizeof text), 0);
    EXPECT_EQ(std::string(text), std::string("Simulated device: settings refused: ") + b.reason);
  }
  ASSERT_EQ(DAQmxGetSysDevNames(text, sizeof text), 0);
  EXPECT_STREQ(text, "Sim1, Sim2");  // the refused texts changed nothing

  // devices = 0 is accepted and leaves no device at all.
  ASSERT_EQ(ConfigureDriver("[driver]\ndevices = 0\n"), 0);
  ASSERT_EQ(DAQmxGetSysDevNames(text, sizeof text), 0);
  EXPECT_STREQ(text, "");
}

TEST_F(SimulatedDevice, TheSettingsFileIsReadWhenTheLibraryLoads) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "good.ini", "[driver]\ndevices = 3\n");
  test::WriteFileBytes(dir / "bad.ini", "[driver]\ndevices = 3\n[site]\nnoise = loud\n");
  char text[256];
  {
    test::ScopedEnv env(test::kSimDaqConfigSetting, (dir / "good.ini").c_str());
    // The file is read while the library loads, so the variable's scope can end right after
    // LoadDriver.
    ASSERT_EQ(LoadDriver(test::kSimDaqDriver), 0);
  }
  ASSERT_EQ(DAQmxGetSysDevNames(text, sizeof text), 0);
  EXPECT_STREQ(text, "Sim1, Sim2, Sim3");
  {
    test::ScopedEnv env(test::kSimDaqConfigSetting, (dir / "bad.ini").c_str());
    ::testing::internal::CaptureStderr();
    // A refused file does not stop the library from loading: LoadDriver still returns 0, and the
    // reason goes to stderr with the file name and line.
    ASSERT_EQ(LoadDriver(test::kSimDaqDriver), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("bad.ini: line 4: [site] noise: not a number: loud"), std::string::npos) << err;
  }
  ASSERT_EQ(DAQmxGetSysDevNames(text, sizeof text), 0);
  EXPECT_STREQ(text, "");  // a refused file simulates nothing
}

// Index of the first sample of y at which it has crossed level with the slope; -1 for none.
int FirstCrossing(const double* y, int n, double level, bool rising) {
  // Starts at 1 so that y[i - 1] exists; the previous sample must be strictly on the far side of
  // the level, so a record that starts past it does not count as crossing at sample 0.
  for (int i = 1; i < n; ++i) {
    if (rising ? (y[i - 1] < level && y[i] >= level) : (y[i - 1] > level && y[i] <= level)) return i;
  }
  return -1;
}

TEST_F(SimulatedDevice, TheTriggerPlacesTheCrossingAtThePretriggerSampleOrTimesOut) {
  const int n = 2048;
  const struct {
    const char* source;
    std::int32_t slope;
    double level;
    std::uint32_t pretrigger;
  } cases[] = {{"0", DAQmx_Val_Rising, 0.02, 205},
               {"2", DAQmx_Val_Rising, 0.01, 0},
               {"1", kFalling, 0.02, 1000},
               {"3", kFalling, -0.01, 1500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + std::to_string(c.pretrigger));
    const TaskHandle task = MakeTask(4, 2000.0, n);
    ASSERT_EQ(DAQmxCfgAnlgEdgeRefTrig(task, c.source, c.slope, c.level, c.pretrigger), 0);
    std::vector<double> record(4 * n);
    ASSERT_EQ(Read(task, record), 0);
    // The source channel's samples start at source x n in the grouped buffer.
    const double* y = record.data() + std::stoi(c.source) * n;
    // With pretrigger p, the first crossing must be sample p, for example 205 samples of lead-in
    // before the trigger.
    if (c.pretrigger > 0) {
      EXPECT_EQ(FirstCrossing(y, n, c.level, c.slope == DAQmx_Val_Rising), static_cast<int>(c.pretrigger));
    } else {
      // With no pretrigger the record begins at the trigger, so its first sample is already at or
      // above the level.
      EXPECT_GE(y[0], c.level);
    }
    DAQmxClearTask(task);
  }
  // A level the pulse never reaches: the read times out (negative status), every time.
  ASSERT_EQ(ConfigureDriver(""), 0);
  const TaskHandle task = MakeTask(2, 2000.0, n);
  ASSERT_EQ(DAQmxCfgAnlgEdgeRefTrig(task, "1", DAQmx_Val_Rising, 5.0, 100), 0);
  std::vector<double> record(2 * n, 0.0);
  EXPECT_EQ(Read(task, record), -200284);
  EXPECT_EQ(Read(task, record), -200284);
  // The report counts only since the reconfiguration above: two starts, both timed out, none read.
  EXPECT_EQ(test::SimDaqReport(), "started=2 read=0 timedout=2 failed=0");
}

TEST_F(SimulatedDevice, RecordsRepeatWithTheSettingsAndEachReadDrawsNewNoise) {
  const int n = 1024;
  // Each call makes a fresh task and reads twice from it.
  auto twoRecords = [&](std::vector<double>& first, std::vector<double>& second) {
    const TaskHandle task = MakeTask(2, 2048.0, n);
    first.assign(2 * n, 0.0);
    second.assign(2 * n, 0.0);
    ASSERT_EQ(Read(task, first), 0);
    ASSERT_EQ(Read(task, second), 0);
    DAQmxClearTask(task);
  };
  std::vector<double> a1, a2, b1, b2;
  twoRecords(a1, a2);
  twoRecords(b1, b2);
  // Two tasks under the same settings give identical first and identical second records, while the
  // two reads within a task differ.
  EXPECT_EQ(a1, b1);
  EXPECT_EQ(a2, b2);
  EXPECT_NE(a1, a2);
  // Free run: the source fires at 10 % of the record (sample 102), and the pulse reaches the
  // first receiver (2 m, below 300 m/s) within 7 to 15 ms.
  int peak = 0;
  for (int i = 1; i < n; ++i) {
    // Finds the largest absolute sample in the first receiver's channel.
    if (std::fabs(a1[i]) > std::fabs(a1[peak])) peak = i;
  }
  // At 2048 Hz, 7 to 15 ms is 14.3 to 30.7 samples after the source at sample 102, so 13 and 31
  // bracket it.
  EXPECT_GE(peak, 102 + 13);
  EXPECT_LE(peak, 102 + 31);

  ASSERT_EQ(ConfigureDriver("[site]\nnoise = 0\n"), 0);
  twoRecords(a1, a2);
  // With noise 0 the two reads of a task match, so noise alone made them differ.
  EXPECT_EQ(a1, a2);
}

TEST_F(SimulatedDevice, SamplesBeyondTheRangeAreClippedAsAConverterDoes) {
  const int n = 1024;
  // A range of +-0.1 V is small enough that the simulated signal goes beyond it.
  const TaskHandle task = MakeTask(1, 2048.0, n, 0.1);
  std::vector<double> record(n, 0.0);
  ASSERT_EQ(Read(task, record), 0);
  int atLimit = 0;
  for (double v : record) {
    ASSERT_LE(std::fabs(v), 0.1);
    // Clipped samples sit exactly at +-0.1 and are counted by exact equality.
    atLimit += std::fabs(v) == 0.1;
  }
  EXPECT_GT(atLimit, 0);
  // A range the device does not have is refused when the channel is made.
  TaskHandle other = 0;
  ASSERT_EQ(DAQmxCreateTask("DAQTask", other), 0);
  // +-20 V is not among the device's ranges.
  EXPECT_LT(
      DAQmxCreateAIVoltageChan(other, "Sim1/ai0", "0", DAQmx_Val_PseudoDiff, -20, 20, DAQmx_Val_Volts, ""),
      0);
}

TEST_F(SimulatedDevice, ProvokedTimeOutsAndStatusesComeBeforeRecordsAndAreCounted) {
  ASSERT_EQ(ConfigureDriver("[driver]\ntimeouts = 3\n"), 0);
  const TaskHandle task = MakeTask(2, 2048.0, 512);
  std::vector<double> record(1024, 0.0);
  std::vector<int> statuses;
  for (int i = 0; i < 5; ++i) statuses.push_back(Read(task, record));
  // The three timeouts come first, then records; the report counts 5 starts, 2 reads and 3
  // timeouts.
  EXPECT_EQ(statuses, (std::vector<int>{-200284, -200284, -200284, 0, 0}));
  EXPECT_EQ(test::SimDaqReport(), "started=5 read=2 timedout=3 failed=0");
  std::vector<double> tooSmall(1023, 0.0);
  EXPECT_LT(Read(task, tooSmall), 0);  // the buffer must hold every channel's record

  ASSERT_EQ(ConfigureDriver("[driver]\nreadStatus = 200010\n"), 0);  // a warning
  const TaskHandle warned = MakeTask(1, 2048.0, 512);
  // A positive readStatus is returned from the read unchanged and counted as failed, not as read.
  EXPECT_EQ(Read(warned, record), 200010);
  EXPECT_EQ(test::SimDaqReport(), "started=1 read=0 timedout=0 failed=1");
}

TEST_F(SimulatedDevice, WithPacingAReadLastsTheRecord) {
  ASSERT_EQ(ConfigureDriver("[driver]\npacing = 1\n"), 0);
  const TaskHandle task = MakeTask(1, 2000.0, 200);  // 0.1 s
  std::vector<double> record(200, 0.0);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Read(task, record), 0);
  // With pacing the read lasts at least the record's length: 200 samples / 2000 Hz = 0.1 s.
  EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.1);
}

}  // namespace
}  // namespace zv::daq
