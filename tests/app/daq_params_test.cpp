/*
 * Checks the acquisition-parameter helpers of zv::app against fixed cases and against a fake DAQ
 * driver. The pure helpers come first: sample-rate and span arithmetic, mapping channel numbers to
 * physical input names, and choosing an input range. The two fixtures load and configure the fake
 * driver so that CreateDAQChannels and CreateDAQ2 build real tasks, and each task's text report is
 * compared line by line. Every fixture unloads the driver when it tears down, so no test sees the
 * devices of another.
 */
#include "app/daq_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/device.h"
#include "platform/daq/daqmx.h"
#include "platform/daq/driver.h"
#include "tests/fakes/fake_daq.h"

namespace zv::app {
namespace {

// The span is capped at half the maximum rate. The oversampling factor covers a minimum rate above
// twice the span: 51200 / (2 × 1000) gives 25.6, and the case expects 26.
TEST(EffectiveDAQParam, ClampsTheSpanAndOversamplesBelowHalfTheMinimumRate) {
  struct Case {
    const char* name;
    double span;
    double minRate;
    double maxRate;
    double effectiveSpan;
    int overSampling;
  };
  for (const Case& c : {
           Case{"span 1000 on a 51200 Hz minimum", 1000.0, 51200.0, 204800.0, 1000.0, 26},
           Case{"half the minimum rate equals the span", 25600.0, 51200.0, 204800.0, 25600.0, 1},
           Case{"span above half the maximum rate", 150000.0, 1000.0, 204800.0, 102400.0, 1},
       }) {
    SCOPED_TRACE(c.name);
    EffectiveDAQParam out;
    // ASSERT stops this case at once when the call fails, so the output fields are never read
    // uninitialised.
    ASSERT_EQ(GetEffectiveDAQParam(4096, c.span, c.minRate, c.maxRate, out), 0);
    EXPECT_EQ(out.lines, 4096);
    EXPECT_EQ(out.span, c.effectiveSpan);
    EXPECT_EQ(out.overSampling, c.overSampling);
  }
}

TEST(EffectiveDAQParam, RefusesSpansThatAreNotPositiveAndFinite) {
  for (double span : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EffectiveDAQParam out;
    // A sentinel value that a refused call must leave in place; it shows that validation runs
    // before any output is written.
    out.overSampling = 7;
    EXPECT_EQ(GetEffectiveDAQParam(512, span, 1000.0, 204800.0, out), -1) << span;
    EXPECT_EQ(out.overSampling, 7) << "outputs untouched";
  }
  EffectiveDAQParam out;
  // A valid span with a maximum rate of zero is still refused.
  EXPECT_EQ(GetEffectiveDAQParam(512, 1000.0, 1000.0, 0.0, out), -1) << "a device without a rate";
}

TEST(PhysicalChannels, EAndMSeriesRewriteTheInputNumberAfterAi) {
  std::string list;
  // Builds "Dev10/ai0, Dev10/ai1, …, Dev10/ai31", a comma-and-space separated list like the one
  // the driver reports.
  for (int i = 0; i < 32; ++i) list += (i ? ", Dev10/ai" : "Dev10/ai") + std::to_string(i);
  std::vector<std::string> names;
  // For E series, channels 0 to 7 keep their number, and channel 8 onward is named eight higher,
  // so 8 becomes ai16 and 9 becomes ai17.
  for (int c = 0; c < 10; ++c) names.push_back(PhysicalChannelName(list, c, zv::daq::DAQmx_Val_ESeriesDAQ));
  EXPECT_EQ(names,
            (std::vector<std::string>{"Dev10/ai0", "Dev10/ai1", "Dev10/ai2", "Dev10/ai3", "Dev10/ai4",
                                      "Dev10/ai5", "Dev10/ai6", "Dev10/ai7", "Dev10/ai16", "Dev10/ai17"}));
  // All ten rewritten names (up to ai17) are present in the 32-entry list, so ten channels are
  // available on an M series.
  EXPECT_TRUE(PhysicalChannelsAvailable(list, 10, zv::daq::DAQmx_Val_MSeriesDAQ));

  struct Case {
    const char* list;
    int channel;
    int category;
    const char* name;
  };
  for (const Case& c : {
           // The name is rewritten even when the result is missing from the list: entry 9 becomes
           // ai17 although the list stops at ai9. Checking presence is left to
           // PhysicalChannelsAvailable.
           Case{"Board12/ai0, Board12/ai1, Board12/ai2, Board12/ai3, Board12/ai4, Board12/ai5, Board12/ai6, "
                "Board12/ai7, Board12/ai8, Board12/ai9",
                9, zv::daq::DAQmx_Val_MSeriesDAQ, "Board12/ai17"},
           Case{"Dev1/ai0, Dev1/ai1", 1, zv::daq::DAQmx_Val_DynamicSignalAcquisition, "Dev1/ai1"},
           Case{"Dev1/ai0, Dev1/ai1", 2, zv::daq::DAQmx_Val_DynamicSignalAcquisition, ""},
           Case{"Dev1/port0", 0, zv::daq::DAQmx_Val_ESeriesDAQ, ""},
           Case{"", 0, zv::daq::DAQmx_Val_DynamicSignalAcquisition, ""},
       }) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(PhysicalChannelName(c.list, c.channel, c.category), c.name);
  }
  std::string tenInputs;
  for (int i = 0; i < 10; ++i) tenInputs += (i ? ", Dev2/ai" : "Dev2/ai") + std::to_string(i);
  // Eight channels map to ai0 to ai7, which are all listed. The ninth maps to ai16, so
  // availability fails.
  EXPECT_TRUE(PhysicalChannelsAvailable(tenInputs, 8, zv::daq::DAQmx_Val_ESeriesDAQ));
  EXPECT_FALSE(PhysicalChannelsAvailable(tenInputs, 9, zv::daq::DAQmx_Val_ESeriesDAQ))
      << "channel 8 of an E series is ai16, which the list lacks";
  EXPECT_TRUE(PhysicalChannelsAvailable("Dev2/ai0, Dev2/ai1, Dev2/ai2", 3, zv::daq::kCategoryUSBDAQ))
      << "other categories take the entries as listed";
}

TEST(InputRangeChoice, TakesTheSmallestRangeNotBelowTheRequestElseTheLargest) {
  // The device ranges are laid out as min/max pairs at the start of a 256-slot array. The rest is
  // zero-filled.
  std::vector<double> ranges(256, 0.0);
  const double pairs[] = {-0.316, 0.316, -1.0, 1.0, -3.16, 3.16, -10.0, 10.0};
  std::copy(std::begin(pairs), std::end(pairs), ranges.begin());
  struct Case {
    double request;
    double range;
  };
  // Request 5.0 falls between 3.16 and 10 and takes 10. Request 0 takes the smallest range, 0.316.
  // Request 20 exceeds every range and falls back to the largest, 10.
  for (const Case& c : {Case{10.0, 10.0}, Case{5.0, 10.0}, Case{0.5, 1.0}, Case{1.0, 1.0}, Case{0.0, 0.316},
                        Case{20.0, 10.0}}) {
    EXPECT_EQ(ChooseInputRange(ranges, c.request), c.range) << c.request;
  }
  // With no nonzero range the request itself comes back unchanged.
  EXPECT_EQ(ChooseInputRange(std::vector<double>(256, 0.0), 2.0), 2.0) << "no device range: the request";
  std::vector<double> late(256, 0.0);
  late[150] = 0.1;
  late[151] = 5.0;
  // The ranges at slots 150 and 151 would match a request of 1.0, but they lie past the 100
  // entries searched. The call therefore behaves as if there were no device range.
  EXPECT_EQ(ChooseInputRange(late, 1.0), 1.0) << "only the first 100 entries are read";
}

// Channels built on tasks of the fake driver, read back through its task report.
class ChannelBuilding : public ::testing::Test {
 protected:
  // Unloading first gives each test a freshly loaded driver even if an earlier test left one
  // behind. A load or configure failure aborts the test before any task is built.
  void SetUp() override {
    zv::daq::UnloadDriver();
    ASSERT_EQ(zv::daq::LoadDriver(zv::test::kFakeDaqDriver), 0) << zv::daq::DriverLoadError();
    // Two devices are configured: Dev1 with 4 inputs, used as the dynamic-signal device, and Dev10
    // with 32 inputs, used as the E/M-series device.
    ASSERT_EQ(zv::daq::ConfigureDriver(R"(
[Dev1]
category = 14649
aiCount = 4
maxRate = 204800
minRate = 1000
voltageRanges = -1 1 -10 10
couplings = 3
[Dev10]
category = 14643
aiCount = 32
maxRate = 250000
minRate = 0.1
voltageRanges = -10 10
couplings = 2
)"),
              0);
  }
  void TearDown() override { zv::daq::UnloadDriver(); }

  // The report of a task with the channels a request builds; the status through `status`.
  std::string Build(int channels, const ChannelRequest& request, int& status) {
    zv::daq::TaskHandle task = 0;
    EXPECT_EQ(zv::daq::DAQmxCreateTask("DAQTask", task), 0);
    status = CreateDAQChannels(task, channels, request);
    // The report is read while the task still exists, just before DAQmxClearTask releases it. The
    // status is passed back separately so that failing builds can also be inspected.
    const std::string report = zv::test::FakeDaqTaskReport(task);
    zv::daq::DAQmxClearTask(task);
    return report;
  }

  // Produces the same comma-and-space list format as the driver, for `count` inputs of `device`.
  static std::string Physical(const char* device, int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += std::string(i ? ", " : "") + device + "/ai" + std::to_string(i);
    return list;
  }
};

TEST_F(ChannelBuilding, EAndMSeriesChannelsAreDifferentialWithLowPassAndDC) {
  const std::vector<double> ranges(10, 10.0);
  const std::vector<int> couplings(10, 0);
  // Sensor type 1 is requested, yet the expectations below show E/M channels are always built as
  // voltage channels.
  ChannelRequest request{zv::daq::DAQmx_Val_MSeriesDAQ, Physical("Dev10", 32), 1, ranges, couplings, false};
  int status = -1;
  const std::string report = Build(10, request, status);
  ASSERT_EQ(status, 0) << report;
  // Channel lines are keyed by channel index here; channels 8 and 9 land on ai16 and ai17 through
  // the E/M renaming.
  EXPECT_NE(report.find("channel 7 Dev10/ai7 voltage term=10106 min=-10 max=10 units=10348\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("channel 8 Dev10/ai16 voltage"), std::string::npos) << report;
  EXPECT_NE(report.find("channel 9 Dev10/ai17 voltage"), std::string::npos) << report;
  EXPECT_NE(report.find("chanattr 9 0x1802=1\nchanattr 9 0x0064=10050\n"), std::string::npos)
      << "low-pass on, then DC whatever the record says\n"
      << report;
  EXPECT_EQ(report.find("accel"), std::string::npos)
      << "E/M devices take voltage channels for any sensor type";
}

TEST_F(ChannelBuilding, DSAChannelsArePseudoDifferentialVoltageOrAccelerometerInputs) {
  const std::vector<double> ranges = {1.0, 10.0};
  const std::vector<int> couplings = {0, 1};
  struct Case {
    int sensorType;
    bool trial;
    const char* channel0;
    const char* channel1;
  };
  // Trial mode narrows voltage channels to ±0.1 whatever range was requested. Accelerometer
  // channels keep their requested ranges. Sensor types 1 and 2 give different excitation currents.
  for (const Case& c : {
           Case{0, false, "channel 0 Dev1/ai0 voltage term=12529 min=-1 max=1 units=10348\n",
                "channel 1 Dev1/ai1 voltage term=12529 min=-10 max=10 units=10348\n"},
           Case{0, true, "channel 0 Dev1/ai0 voltage term=12529 min=-0.1 max=0.1 units=10348\n",
                "channel 1 Dev1/ai1 voltage term=12529 min=-0.1 max=0.1 units=10348\n"},
           Case{1, true, "channel 0 Dev1/ai0 accel term=12529 min=-1 max=1 units=12470 exc=0.004000\n",
                "channel 1 Dev1/ai1 accel term=12529 min=-10 max=10 units=12470 exc=0.004000\n"},
           Case{2, false, "channel 0 Dev1/ai0 accel term=12529 min=-1 max=1 units=12470 exc=0.002100\n",
                "channel 1 Dev1/ai1 accel term=12529 min=-10 max=10 units=12470 exc=0.002100\n"},
       }) {
    SCOPED_TRACE(c.channel0);
    ChannelRequest request{zv::daq::DAQmx_Val_DynamicSignalAcquisition,
                           Physical("Dev1", 4),
                           c.sensorType,
                           ranges,
                           couplings,
                           c.trial};
    int status = -1;
    const std::string report = Build(2, request, status);
    ASSERT_EQ(status, 0) << report;
    EXPECT_NE(report.find(c.channel0), std::string::npos) << report;
    EXPECT_NE(report.find(c.channel1), std::string::npos) << report;
    EXPECT_NE(report.find("chanattr 0 0x0064=10045\n"), std::string::npos) << "coupling 0 is AC\n" << report;
    EXPECT_NE(report.find("chanattr 1 0x0064=10050\n"), std::string::npos) << "coupling 1 is DC\n" << report;
  }
  // Sensor type 0 (voltage) has no excitation current.
  EXPECT_EQ(ExcitationCurrent(0), 0.0);
}

TEST_F(ChannelBuilding, StopsAtTheFirstFailedStep) {
  const std::vector<double> ranges(4, 1.0);
  const std::vector<int> couplings(4, 0);
  int status = 0;
  ChannelRequest missing{
      zv::daq::DAQmx_Val_DynamicSignalAcquisition, Physical("Dev1", 2), 0, ranges, couplings, false};
  // Three channels on a two-entry list fail with the bad-argument status, and no third channel
  // appears in the task.
  std::string report = Build(3, missing, status);
  EXPECT_EQ(status, zv::daq::kDaqErrorBadArgument);
  EXPECT_EQ(report.find("channel 2"), std::string::npos) << report;

  ChannelRequest unknown{
      zv::daq::DAQmx_Val_DynamicSignalAcquisition, "Dev9/ai0", 0, ranges, couplings, false};
  // The name exists in the list, but the driver has no Dev9, so the driver's own negative status
  // comes back.
  report = Build(1, unknown, status);
  EXPECT_LT(status, 0) << "the driver refuses a physical channel it does not have";

  // A ranges array of two entries for three channels is rejected before any channel is created,
  // even though the couplings array is long enough.
  ChannelRequest shortArrays{zv::daq::DAQmx_Val_DynamicSignalAcquisition, Physical("Dev1", 4), 0,
                             std::span<const double>(ranges).first(2),    couplings,           false};
  report = Build(3, shortArrays, status);
  EXPECT_EQ(status, zv::daq::kDaqErrorBadArgument);
  EXPECT_EQ(report.find("channel"), std::string::npos) << "nothing built from short arrays\n" << report;
}

// The fixed test task on a device Dev1 of five inputs; the report of the task it stored.
class TestTask : public ::testing::Test {
 protected:
  void TearDown() override { zv::daq::UnloadDriver(); }

  // Reloads the driver with a single five-input device, whose name and coupling bits each test
  // chooses. This lets a test remove either the AC coupling or the Dev1 device that CreateDAQ2
  // needs.
  void LoadDevice(const std::string& name, int couplings) {
    zv::daq::UnloadDriver();
    ASSERT_EQ(zv::daq::LoadDriver(zv::test::kFakeDaqDriver), 0) << zv::daq::DriverLoadError();
    ASSERT_EQ(zv::daq::ConfigureDriver("[" + name +
                                       "]\ncategory = 14649\naiCount = 5\nmaxRate = 204800\nminRate = 1000\n"
                                       "voltageRanges = -10 10\ncouplings = " +
                                       std::to_string(couplings) + "\n"),
              0);
  }
};

// CreateDAQ2 takes no request: the device, per-input limits, AC coupling and timing are all fixed
// inside it.
TEST_F(TestTask, FiveACCoupledInputsOfDev1AreClockedAt20kHz) {
  LoadDevice("Dev1", zv::daq::kCouplingBitAC | zv::daq::kCouplingBitDC);
  zv::daq::TaskHandle task = 0;
  ASSERT_EQ(CreateDAQ2(&task), 0);
  ASSERT_NE(task, 0u);
  const std::string report = zv::test::FakeDaqTaskReport(task);
  zv::daq::DAQmxClearTask(task);
  // rfind from position 0 only matches at the start, so the report must begin with the task name
  // DAQ2.
  EXPECT_EQ(report.rfind("task DAQ2\n", 0), 0u) << report;
  const struct {
    const char* channel;
    const char* limits;
  } inputs[] = {{"Dev1/ai0", "min=-1 max=1"},
                {"Dev1/ai1", "min=-0.1 max=0.1"},
                {"Dev1/ai2", "min=-3 max=3"},
                {"Dev1/ai3", "min=-1 max=1"},
                {"Dev1/ai4", "min=-10 max=10"}};
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.channel);
    const std::string name = input.channel;
    // Unlike CreateDAQChannels, this task names each channel after its physical input, so the name
    // appears twice on the line.
    EXPECT_NE(report.find("channel " + name + " " + name + " voltage term=12529 " + input.limits +
                          " units=10348\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("chanattr " + name + " 0x0064=10045\n"), std::string::npos) << "AC\n" << report;
  }
  // A rate of 20000 with 2000 samples per channel, as the task report shows it.
  EXPECT_NE(report.find("timing rate=20000 edge=10280 mode=10178 samples=2000\n"), std::string::npos)
      << report;
}

TEST_F(TestTask, AFailedStepLeavesTheHandleAsItWasAndGivesTheDriversStatus) {
  for (const auto& [device, couplings] : {std::pair{"Dev1", zv::daq::kCouplingBitDC},     // no AC coupling
                                          std::pair{"Dev2", zv::daq::kCouplingBitAC}}) {  // no Dev1
    SCOPED_TRACE(device);
    LoadDevice(device, couplings);
    // The handle starts as a sentinel. A failed build must return a negative status and leave the
    // caller's handle untouched.
    zv::daq::TaskHandle task = 77;
    EXPECT_LT(CreateDAQ2(&task), 0);
    EXPECT_EQ(task, 77u);
  }
  zv::daq::UnloadDriver();
  zv::daq::TaskHandle task = 77;
  // With no driver loaded, the dedicated not-loaded status comes back rather than a device error.
  EXPECT_EQ(CreateDAQ2(&task), zv::daq::kDaqErrorDriverNotLoaded) << "no driver at all";
  EXPECT_EQ(task, 77u);
}

}  // namespace
}  // namespace zv::app
