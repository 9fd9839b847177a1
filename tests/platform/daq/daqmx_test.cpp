/*
 * Checks the DAQmx call layer, which loads an acquisition driver library at run time and routes
 * every DAQmx call through it. Without a loaded driver, each call returns kDaqErrorDriverNotLoaded
 * and writes no output. The tests load a fake driver, configure it with device settings text, and
 * then check its device queries, a full task lifecycle (create, add channels, set timing and
 * trigger, start, read, stop, clear) and its rejection of bad settings. The fixture unloads the
 * driver after every test, so each test starts with none.
 */
#include "platform/daq/daqmx.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/daq/driver.h"
#include "tests/fakes/fake_daq.h"
#include "tests/util/test_util.h"

namespace zv::daq {
namespace {

// Settings text for the fake driver uses one section per device and key = value lines, with #
// starting a comment. Dev1 gets its channels from aiCount, Dev2 lists them explicitly, voltage
// ranges are comma-separated min/max pairs, and couplings is a bit set.
const char* const kTwoDevices = R"(
[Dev1]
category = 14649
productType = PCI-4462
aiCount = 4
maxRate = 204800
minRate = 1000
voltageRanges = -0.316 0.316, -1 1, -3.16 3.16, -10 10
couplings = 3
[Dev2]
category = 14642   # E series
productType = PCI-6251
physicalChannels = Dev2/ai0, Dev2/ai1
maxRate = 1.25e6
minRate = 0.1
voltageRanges = -10 10
couplings = 2
)";

using test::ScopedEnv;

class DaqDriver : public ::testing::Test {
 protected:
  void TearDown() override { UnloadDriver(); }

  // A failed ASSERT inside this helper only returns from the helper, so the caller's later calls
  // then see no driver.
  void LoadFake(const char* settings) {
    ASSERT_EQ(LoadDriver(test::kFakeDaqDriver), 0) << DriverLoadError();
    ASSERT_EQ(ConfigureDriver(settings), 0);
  }
};

TEST_F(DaqDriver, TheSettingNamesTheLibraryAndDefaultsToTheVendorName) {
  {
    ScopedEnv env(kDriverSetting, nullptr);
    // An unset and an empty setting both fall back to the same default library name.
    EXPECT_EQ(DriverLibraryFromSetting(), "libnidaqmx.so");
  }
  {
    ScopedEnv env(kDriverSetting, "");
    EXPECT_EQ(DriverLibraryFromSetting(), "libnidaqmx.so");
  }
  ScopedEnv env(kDriverSetting, test::kFakeDaqDriver);
  EXPECT_EQ(DriverLibraryFromSetting(), test::kFakeDaqDriver);
  ::testing::internal::CaptureStderr();
  // Loading by setting announces the chosen library on stderr, exactly once.
  ASSERT_EQ(LoadDriverFromSetting(), 0) << DriverLoadError();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            std::string("Acquisition driver: ") + test::kFakeDaqDriver + "\n");
  EXPECT_TRUE(DriverLoaded());
  EXPECT_TRUE(DriverLoadError().empty());
  EXPECT_EQ(LoadedDriverLibrary(), test::kFakeDaqDriver);
}

TEST_F(DaqDriver, ALibraryLackingANeededFunctionIsReportedOnceAndIsNoDriver) {
  ::testing::internal::CaptureStderr();
  // Resolving the entry points stops at the first missing one. Its name is printed once and kept
  // as the load error, and nothing counts as loaded.
  EXPECT_EQ(LoadDriver(test::kNotADriverLibrary), -1);
  const std::string expected = std::string(test::kNotADriverLibrary) + ": missing DAQmxGetDevProductCategory";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), expected + "\n");
  EXPECT_EQ(DriverLoadError(), expected);
  EXPECT_FALSE(DriverLoaded());
  EXPECT_EQ(LoadedDriverLibrary(), "");
  char names[16] = "untouched";
  // The status comes from the layer itself, and the buffer keeps its contents.
  EXPECT_EQ(DAQmxGetSysDevNames(names, sizeof names), kDaqErrorDriverNotLoaded);
  EXPECT_STREQ(names, "untouched");
}

TEST_F(DaqDriver, WithoutADriverEveryOperationFailsAndWritesNothing) {
  for (const char* library :
       {"/nonexistent/libnidaqmx.so", test::kNotADriverLibrary, "/nonexistent/\x1b[2Jlib.so"}) {
    SCOPED_TRACE(library);
    EXPECT_EQ(LoadDriver(library), -1);
    EXPECT_FALSE(DriverLoaded());
    EXPECT_FALSE(DriverLoadError().empty());
    // The reason names the library as every message names a path: escaped, never raw.
    EXPECT_EQ(DriverLoadError().find('\x1b'), std::string::npos) << DriverLoadError();

    // Each output starts at a distinct sentinel, so any write by a failing call shows up below.
    char text[256];
    std::strcpy(text, "untouched");
    std::int32_t i32 = 77;
    double f64 = 7.5;
    std::vector<double> ranges(256, 3.0);
    TaskHandle task = 99;
    std::int32_t read = 5;
    // Every call is made in turn, including ConfigureDriver, and each status is kept so a failure
    // can be traced to its position.
    const std::vector<int> statuses = {
        DAQmxGetSysDevNames(text, sizeof text),
        DAQmxGetDevProductCategory("Dev1", i32),
        DAQmxGetDevAIMaxSingleChanRate("Dev1", f64),
        DAQmxGetDevAIMinRate("Dev1", f64),
        DAQmxGetDeviceAttribute("Dev1", DAQmx_Dev_ProductType, text, sizeof text),
        DAQmxGetDevAIPhysicalChans("Dev1", text, sizeof text),
        DAQmxGetDevAIVoltageRngs("Dev1", ranges.data(), 256),
        DAQmxGetDevAICouplings("Dev1", i32),
        DAQmxCreateTask("DAQTask", task),
        DAQmxCreateAIVoltageChan(1, "Dev1/ai0", "0", DAQmx_Val_Diff, -1, 1, DAQmx_Val_Volts, ""),
        DAQmxCreateAIAccelChan(1, "Dev1/ai0", "0", DAQmx_Val_PseudoDiff, -1, 1,
                               DAQmx_Val_MetersPerSecondSquared, 1000.0, DAQmx_Val_mVoltsPerG,
                               DAQmx_Val_Internal, 0.004, ""),
        DAQmxSetChanAttribute(1, "", DAQmx_AI_Lowpass_Enable, 1),
        DAQmxSetAICoupling(1, "Dev1/ai0", DAQmx_Val_AC),
        DAQmxSetTrigAttribute(1, DAQmx_RefTrig_Type, DAQmx_Val_None),
        DAQmxCfgSampClkTiming(1, "", 2048.0, DAQmx_Val_Rising, DAQmx_Val_FiniteSamps, 1024),
        DAQmxGetSampClkRate(1, f64),
        DAQmxCfgAnlgEdgeRefTrig(1, "0", DAQmx_Val_Rising, 0.01, 205),
        DAQmxGetTaskAttribute(1, DAQmx_Task_NumChans, i32),
        DAQmxStartTask(1),
        DAQmxReadAnalogF64(1, DAQmx_Val_Auto, 10.0, DAQmx_Val_GroupByChannel, ranges.data(), 256, read),
        DAQmxStopTask(1),
        DAQmxClearTask(1),
        DAQmxGetErrorString(-200284, text, sizeof text),
        ConfigureDriver("[Dev1]"),
    };
    for (std::size_t i = 0; i < statuses.size(); ++i)
      EXPECT_EQ(statuses[i], kDaqErrorDriverNotLoaded) << "op " << i;
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(i32, 77);
    EXPECT_EQ(f64, 7.5);
    EXPECT_EQ(ranges, std::vector<double>(256, 3.0));
    EXPECT_EQ(task, 99u);
    EXPECT_EQ(read, 5);

    // The layer explains its own code even without a driver.
    ASSERT_EQ(DAQmxGetErrorString(kDaqErrorDriverNotLoaded, text, sizeof text), 0);
    EXPECT_NE(std::string(text).find("not loaded"), std::string::npos);
  }
}

TEST_F(DaqDriver, TheFakeDriverListsItsDevicesAndTheirCapabilities) {
  LoadFake(kTwoDevices);
  char text[2048];
  // Device names are joined with ", " in settings order.
  ASSERT_EQ(DAQmxGetSysDevNames(text, 256), 0);
  EXPECT_STREQ(text, "Dev1, Dev2");

  std::int32_t category = 0;
  ASSERT_EQ(DAQmxGetDevProductCategory("Dev1", category), 0);
  EXPECT_EQ(category, DAQmx_Val_DynamicSignalAcquisition);
  // The generic attribute getter reaches the same category as the dedicated getter, through an
  // integer output.
  ASSERT_EQ(DAQmxGetDeviceAttribute("Dev2", DAQmx_Dev_ProductCategory, category), 0);
  EXPECT_EQ(category, DAQmx_Val_ESeriesDAQ);
  ASSERT_EQ(DAQmxGetDeviceAttribute("Dev1", DAQmx_Dev_ProductType, text, 256), 0);
  EXPECT_STREQ(text, "PCI-4462");
  ASSERT_EQ(DAQmxGetDevAIPhysicalChans("Dev1", text, sizeof text), 0);
  // aiCount = 4 expands into the four names ai0 to ai3 under the device prefix.
  EXPECT_STREQ(text, "Dev1/ai0, Dev1/ai1, Dev1/ai2, Dev1/ai3");
  ASSERT_EQ(DAQmxGetDevAIPhysicalChans("Dev2", text, sizeof text), 0);
  EXPECT_STREQ(text, "Dev2/ai0, Dev2/ai1");

  double maxRate = 0.0;
  double minRate = 0.0;
  ASSERT_EQ(DAQmxGetDevAIMaxSingleChanRate("Dev2", maxRate), 0);
  ASSERT_EQ(DAQmxGetDeviceAttribute("Dev2", DAQmx_Dev_AI_MinRate, minRate), 0);
  EXPECT_EQ(maxRate, 1.25e6);
  EXPECT_EQ(minRate, 0.1);

  std::vector<double> ranges(256, -1.0);
  ASSERT_EQ(DAQmxGetDevAIVoltageRngs("Dev1", ranges.data(), 256), 0);
  // The four pairs fill the first eight slots and the rest of the 256-value buffer comes back
  // zeroed, so a caller can find the end of the list.
  std::vector<double> expected(256, 0.0);
  const double pairs[] = {-0.316, 0.316, -1, 1, -3.16, 3.16, -10, 10};
  std::copy(std::begin(pairs), std::end(pairs), expected.begin());
  EXPECT_EQ(ranges, expected);

  std::int32_t couplings = 0;
  ASSERT_EQ(DAQmxGetDevAICouplings("Dev1", couplings), 0);
  // The setting couplings = 3 reads back as the AC and DC bits together.
  EXPECT_EQ(couplings, kCouplingBitAC | kCouplingBitDC);

  // An unknown device, a wrongly typed attribute and a short buffer fail and leave outputs alone.
  category = 5;
  EXPECT_LT(DAQmxGetDevProductCategory("Dev9", category), 0);
  // ProductType is text, so asking for it through an integer output fails.
  EXPECT_LT(DAQmxGetDeviceAttribute("Dev1", DAQmx_Dev_ProductType, category), 0);
  EXPECT_EQ(category, 5);
  std::strcpy(text, "untouched");
  // The four-name list needs more than 10 bytes, so the call fails instead of truncating.
  EXPECT_LT(DAQmxGetDevAIPhysicalChans("Dev1", text, 10), 0);
  EXPECT_STREQ(text, "untouched");
  const int status = DAQmxGetDevAIMinRate("Dev9", minRate);
  EXPECT_LT(status, 0);
  ASSERT_EQ(DAQmxGetErrorString(status, text, sizeof text), 0);
  EXPECT_STREQ(text, "Fake driver: no such device.");
}

TEST_F(DaqDriver, ATaskKeepsItsSetUpAndReadsADeterministicRecord) {
  LoadFake(kTwoDevices);
  TaskHandle task = 0;
  ASSERT_EQ(DAQmxCreateTask("DAQTask", task), 0);
  // A successful create never returns the zero handle.
  ASSERT_NE(task, 0u);
  ASSERT_EQ(
      DAQmxCreateAIVoltageChan(task, "Dev1/ai0", "0", DAQmx_Val_PseudoDiff, -10, 10, DAQmx_Val_Volts, ""), 0);
  ASSERT_EQ(DAQmxCreateAIAccelChan(task, "Dev1/ai1", "1", DAQmx_Val_PseudoDiff, -1, 1,
                                   DAQmx_Val_MetersPerSecondSquared, 1000.0, DAQmx_Val_mVoltsPerG,
                                   DAQmx_Val_Internal, 0.004, ""),
            0);
  // Dev1 has only ai0 to ai3, so ai7 is refused and the task keeps two channels.
  EXPECT_LT(DAQmxCreateAIVoltageChan(task, "Dev1/ai7", "2", DAQmx_Val_Diff, -1, 1, DAQmx_Val_Volts, ""), 0);
  ASSERT_EQ(DAQmxSetAICoupling(task, "Dev1/ai0", DAQmx_Val_AC), 0);
  // The channel is addressed by the name "1" given when it was created, not by its physical name.
  ASSERT_EQ(DAQmxSetAICoupling(task, "1", DAQmx_Val_DC), 0);
  ASSERT_EQ(DAQmxSetChanAttribute(task, "0", kAILowpassCutoffFreq, 2500.5), 0);  // a double through "..."
  EXPECT_LT(DAQmxSetAICoupling(task, "", kCouplingGround), 0);                   // Dev1 offers AC and DC only
  ASSERT_EQ(DAQmxCfgSampClkTiming(task, "", 2048.0, DAQmx_Val_Rising, DAQmx_Val_FiniteSamps, 8), 0);
  double rate = 0.0;
  ASSERT_EQ(DAQmxGetSampClkRate(task, rate), 0);
  EXPECT_EQ(rate, 2048.0);
  ASSERT_EQ(DAQmxCfgAnlgEdgeRefTrig(task, "1", DAQmx_Val_Rising, 0.01, 2), 0);
  std::int32_t channels = 0;
  ASSERT_EQ(DAQmxGetTaskAttribute(task, DAQmx_Task_NumChans, channels), 0);
  EXPECT_EQ(channels, 2);

  // The report lists the task, each channel, and the attributes set on it in call order. The
  // refused ai7 channel and the refused ground coupling on all channels left no trace.
  EXPECT_EQ(test::FakeDaqTaskReport(task),
            "task DAQTask\n"
            "channel 0 Dev1/ai0 voltage term=12529 min=-10 max=10 units=10348\n"
            "chanattr 0 0x0064=10045\n"
            "chanattr 0 0x1803=2500.5\n"
            "channel 1 Dev1/ai1 accel term=12529 min=-1 max=1 units=12470 exc=0.004000\n"
            "chanattr 1 0x0064=10050\n"
            "timing rate=2048 edge=10280 mode=10178 samples=8\n"
            "reftrig source=1 slope=10280 level=0.01 pretrigger=2\n");

  // Two channels of 8 samples each need 16 values.
  std::vector<double> record(16, -1.0);
  std::int32_t read = 0;
  // Reading before the task starts fails.
  EXPECT_LT(DAQmxReadAnalogF64(task, DAQmx_Val_Auto, 1.0, DAQmx_Val_GroupByChannel, record.data(), 16, read),
            0);
  ASSERT_EQ(DAQmxStartTask(task), 0);
  // A 15-value buffer is one short of the 16 the task produces, so the read is refused.
  EXPECT_LT(DAQmxReadAnalogF64(task, DAQmx_Val_Auto, 1.0, DAQmx_Val_GroupByChannel, record.data(), 15, read),
            0);
  ASSERT_EQ(DAQmxReadAnalogF64(task, DAQmx_Val_Auto, 1.0, DAQmx_Val_GroupByChannel, record.data(), 16, read),
            0);
  // The count is samples per channel, not values written.
  EXPECT_EQ(read, 8);
  for (int c = 0; c < 2; ++c) {
    // Grouped by channel, channel c fills indices c * 8 to c * 8 + 7 with c + 1 + i / 1000, so
    // channel 1's third sample is 2.002.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(record[c * 8 + i], c + 1 + i / 1000.0) << c << "," << i;
  }
  ASSERT_EQ(DAQmxStopTask(task), 0);
  ASSERT_EQ(DAQmxClearTask(task), 0);
  EXPECT_LT(DAQmxStartTask(task), 0);  // the handle is gone
}

// Dev1's maxRate is 204800, so 409600 is accepted when set but fails when the rate is read back,
// and the output keeps -1.
TEST_F(DaqDriver, ARateBeyondTheDeviceIsRejectedAtTheReadBack) {
  LoadFake(kTwoDevices);
  TaskHandle task = 0;
  ASSERT_EQ(DAQmxCreateTask("DAQTask", task), 0);
  ASSERT_EQ(
      DAQmxCreateAIVoltageChan(task, "Dev1/ai0", "0", DAQmx_Val_PseudoDiff, -0.1, 0.1, DAQmx_Val_Volts, ""),
      0);
  ASSERT_EQ(DAQmxCfgSampClkTiming(task, "", 409600.0, DAQmx_Val_Rising, DAQmx_Val_FiniteSamps, 1024), 0);
  double rate = -1.0;
  EXPECT_LT(DAQmxGetSampClkRate(task, rate), 0);
  EXPECT_EQ(rate, -1.0);
  ASSERT_EQ(DAQmxClearTask(task), 0);
}

TEST_F(DaqDriver, TheFakeReadsItsSettingsFileAtLoadAndRejectsBadSettings) {
  test::TempDir dir;
  test::WriteFileBytes(
      dir / "fake.ini",
      "[DevA]\ncategory = 14658\naiCount = 1\nmaxRate = 1e5\n[driver]\nreadStatus = -200284\n");
  {
    // The settings file is named through the environment only while loading, so the fake reads it
    // at load time.
    ScopedEnv env(test::kFakeDaqConfigSetting, (dir / "fake.ini").c_str());
    ASSERT_EQ(LoadDriver(test::kFakeDaqDriver), 0) << DriverLoadError();
  }
  char names[256];
  ASSERT_EQ(DAQmxGetSysDevNames(names, sizeof names), 0);
  EXPECT_STREQ(names, "DevA");
  // The configured read status stands for a trigger that never comes.
  TaskHandle task = 0;
  ASSERT_EQ(DAQmxCreateTask("DAQTask", task), 0);
  ASSERT_EQ(DAQmxCreateAIVoltageChan(task, "DevA/ai0", "0", DAQmx_Val_Diff, -1, 1, DAQmx_Val_Volts, ""), 0);
  ASSERT_EQ(DAQmxCfgSampClkTiming(task, "", 1000.0, DAQmx_Val_Rising, DAQmx_Val_FiniteSamps, 4), 0);
  ASSERT_EQ(DAQmxStartTask(task), 0);
  double record[4] = {};
  std::int32_t read = -1;
  // The [driver] readStatus value becomes the status of every read, and the read count stays
  // untouched.
  EXPECT_EQ(DAQmxReadAnalogF64(task, DAQmx_Val_Auto, 1.0, DAQmx_Val_GroupByChannel, record, 4, read),
            -200284);
  EXPECT_EQ(read, -1);

  // Covers an unknown key, a key before any section, a non-numeric rate, and an odd number of
  // range values.
  for (const char* bad : {"[Dev1]\ncolour = red\n", "category = 1\n", "[Dev1]\nmaxRate = fast\n",
                          "[Dev1]\nvoltageRanges = -1 1 -2\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_LT(ConfigureDriver(bad), 0);
  }
  // A rejected configuration leaves the previous device list in place.
  ASSERT_EQ(DAQmxGetSysDevNames(names, sizeof names), 0);
  EXPECT_STREQ(names, "DevA");

  // Empty settings are valid and remove every device.
  ASSERT_EQ(ConfigureDriver(""), 0);  // no devices: empty list
  ASSERT_EQ(DAQmxGetSysDevNames(names, sizeof names), 0);
  EXPECT_STREQ(names, "");
}

}  // namespace
}  // namespace zv::daq
