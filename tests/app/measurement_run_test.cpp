// Measurement runs through the program's own callbacks, headless, on the simulated device: the
// set-up is made through the set-up window, SASWSTART runs the record loop, and a test front end
// posts the user's clicks at chosen points of the loop.

#include "app/measurement_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <complex>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "project/database.h"
#include "app/device.h"
#include "app/display_setup.h"
#include "app/display_windows.h"
#include "project/resource/devpanel.h"
#include "project/resource/hmsetup.h"
#include "project/resource/hwsetup.h"
#include "project/resource/mainmenu.h"
#include "project/resource/measpanel.h"
#include "project/resource/meassetup.h"
#include "project/resource/panel.h"
#include "project/shell_globals.h"
#include "app/spectral_step.h"
#include "app/startup.h"
#include "project/work_arrays.h"
#include "fileio/project_commands.h"
#include "platform/analysis/pretrigger.h"
#include "platform/daq/driver.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "sim/site_model.h"
#include "tests/util/popup_script.h"
#include "tests/util/simdaq.h"
#include "tests/util/test_util.h"

namespace zv::app {
namespace {

using namespace zv::res;

constexpr double kPi = std::numbers::pi;

// A front end without a window: before each event call of the loop it runs `deliver` (which may
// post the user's clicks), and a wait for input runs `wait` (false: nobody to wait for).
class ScriptedFrontEnd : public zv::ui::FrontEnd {
 public:
  // Runs at the loop's event calls; the default does nothing, so a test that sets no script sees
  // the run go on without any input from the user.
  std::function<void()> deliver = [] {};
  // The default answers false: nobody will give input. The pause tests swap in a script that posts
  // the release and answers true.
  std::function<bool()> wait = [] { return false; };
  void DeliverPendingInput() override { deliver(); }
  bool WaitForInput() override { return wait(); }
  // There is no window to print, so both print calls report kErrNotSupported.
  int PrintPanel(int, const std::string&, int, int, bool) override { return zv::ui::kErrNotSupported; }
  int PrintCtrl(int, int, const std::string&, int, bool) override { return zv::ui::kErrNotSupported; }
};

// The counts of the simulated device's report.
struct Counts {
  // Each count starts at -1, and it stays -1 if the report lacks that field. sscanf stops at the
  // first text that does not match, so a report whose fields come in another order leaves the
  // later counts at -1.
  int started = -1, read = -1, timedOut = -1, failed = -1;
};
Counts SimCounts() {
  Counts c;
  // The report is parsed again on every call, so a script that calls SimCounts inside deliver sees
  // the device's counts at that moment of the loop.
  std::sscanf(zv::test::SimDaqReport().c_str(), "started=%d read=%d timedout=%d failed=%d", &c.started,
              &c.read, &c.timedOut, &c.failed);
  return c;
}

// SetUp is a virtual call made after construction, so a subclass's Settings and InputRange are
// already in force when the device is configured and the set-up is typed.
class SimulatedRun : public ::testing::Test {
 protected:
  // Settings of the simulated device for the test.
  virtual std::string Settings() const { return ""; }
  // Input range of every channel, volts.
  virtual double InputRange() const { return 10.0; }

  void SetUp() override {
    // The user interface is reset and the popup script installed before StartUp, so any popup that
    // StartUp raises is answered from the script.
    zv::ui::ResetUserInterface();
    zv::ui::SetPopupHandler(&popups);
    // Unloads whatever driver an earlier test left, so each test loads and configures its own.
    zv::daq::UnloadDriver();
    {
      // The simulated driver's config setting is unset only for the load. The scope ends before
      // ConfigureDriver passes the subclass's Settings().
      zv::test::ScopedEnv noFile(zv::test::kSimDaqConfigSetting, nullptr);
      ASSERT_EQ(zv::daq::LoadDriver(zv::test::kSimDaqDriver), 0) << zv::daq::DriverLoadError();
    }
    ASSERT_EQ(zv::daq::ConfigureDriver(Settings()), 0);
    ASSERT_EQ(StartUp(), 0);
    // The front end goes in after StartUp and before the set-up clicks. From here on, every event
    // call runs the test's deliver and wait scripts.
    zv::ui::SetFrontEnd(&frontEnd);
    SetUpMeasurement();
  }

  void TearDown() override {
    // The front end is removed first, so no script that captured a finished test's locals runs
    // during the cleanup below.
    zv::ui::SetFrontEnd(nullptr);
    ClearAllMemories();
    zv::ui::ResetUserInterface();
    zv::daq::UnloadDriver();
  }

  // The measurement of the issue: 4 channels, 1024 lines, 200 Hz, trigger on channel 1 at 10 %
  // and 20 mV rising, 5 averages; source at 0 and receivers every 2 m.
  void SetUpMeasurement() {
    // Device 0 of the simulated driver, taken by the device panel's command button.
    Pick(project::kSlotDEVPANEL, DEVPANEL_DEVICEID, 0);
    Click(project::kSlotDEVPANEL, DEVPANEL_COMMANDBUTTON);
    Menu(MAINMENU_MEASUREMENT_HWSETUP);
    // Index 1 of the line list gives 1024 lines, as the first test checks. Index 0 gives 512, as
    // the later tests show.
    Pick(project::kSlotHWSETUP, HWSETUP_FREQLINES, 1);
    Type(project::kSlotHWSETUP, HWSETUP_FREQSPAN, 200.0);
    // This control is the trigger channel (the paused-run test labels it so), and 0 gives
    // trigChannel 0.
    Type(project::kSlotHWSETUP, HWSETUP_NCHANNELS5, 0);
    Type(project::kSlotHWSETUP, HWSETUP_TRIGGERDELAY, 10.0);
    // Typed as 20; the run tests look for the trace crossing 0.02 at the trigger.
    Type(project::kSlotHWSETUP, HWSETUP_TRIGGERLEVEL, 20.0);
    Type(project::kSlotHWSETUP, HWSETUP_NAVERAGE, 5);
    // OverloadedInputs returns 0.1 V here, which makes every record overload.
    Type(project::kSlotHWSETUP, HWSETUP_INPUTRANGE, InputRange());  // every channel ("All Channels")
    // The set-up is applied only by this button; it is what sets overSampling to 5 for 200 Hz.
    Click(project::kSlotHWSETUP, HWSETUP_COFIG_SETUP);
    Menu(MAINMENU_MEASUREMENT_MEASSETUP);
    Type(project::kSlotMEASSETUP, MEASSETUP_SRCLOC, 0.0);
    Type(project::kSlotMEASSETUP, MEASSETUP_EVENSPACING, 2.0);
    // Source at 0 with even spacing of 2 puts the four receivers at 2, 4, 6 and 8 m.
    Click(project::kSlotMEASSETUP, MEASSETUP_SINGLECHNLLOCUPDATE);
  }

  static int Panel(int slot) { return project::PanelHandle(slot); }
  static void Run() { zv::ui::ProcessSystemEvents(); }
  // Every helper posts the input and then runs the pending events, so the callback has finished
  // before the next step. An ASSERT failing inside these helpers returns only from the helper, not
  // from the test.
  static void Click(int slot, int control) {
    ASSERT_EQ(zv::ui::PostUserClick(Panel(slot), control), zv::ui::kOk);
    Run();
  }
  static void Pick(int slot, int control, int index) {
    ASSERT_EQ(zv::ui::PostUserIndex(Panel(slot), control, index), zv::ui::kOk);
    Run();
  }
  template <class T>
  static void Type(int slot, int control, T value) {
    ASSERT_EQ(zv::ui::PostUserValue(Panel(slot), control, value), zv::ui::kOk);
    Run();
  }
  // The menu bar handle is looked up afresh on each call rather than cached.
  static void Menu(int item) {
    int bar = 0;
    ASSERT_EQ(zv::ui::GetPanelMenuBar(Panel(project::kSlotPANEL), bar), zv::ui::kOk);
    ASSERT_EQ(zv::ui::PostUserMenu(bar, item), zv::ui::kOk);
    Run();
  }
  static std::string Text(int slot, int control) {
    std::string text;
    zv::ui::GetCtrlVal(Panel(slot), control, text);
    return text;
  }
  static int Value(int slot, int control) {
    // Stays -1 if GetCtrlVal writes nothing, which no control checked here is expected to hold.
    int value = -1;
    zv::ui::GetCtrlVal(Panel(slot), control, value);
    return value;
  }
  // Looks up the records of the current ProjID and measID. The Hw and Raw helpers below
  // dereference the found pointers without a null check.
  static project::KeyRecords Records() {
    project::KeyRecords records;
    GetInfoFromKey(project::GetKeyFromID(project::ProjID, project::measID), project::ProjID, project::measID,
                   records);
    return records;
  }
  static project::HWSetup& Hw() { return *Records().hw; }
  static project::RawData& Raw() { return *Records().raw; }

  // Presses SASWSTART; the run happens inside its callback.
  static void Start() { Click(project::kSlotMEASPANEL, MEASPANEL_SASWSTART); }
  // Queues a click for the loop's next event call.
  static void PostClick(int control) { zv::ui::PostUserClick(Panel(project::kSlotMEASPANEL), control); }

  // Four signs that the loop has ended and released its task: not running, not paused, no task
  // handle, arm LED off.
  void ExpectIdleAfterRun() {
    EXPECT_EQ(project::MeasRunning, 0);
    EXPECT_EQ(MeasPaused, 0);
    EXPECT_EQ(MeasTaskHandle, 0u);
    EXPECT_EQ(Value(project::kSlotMEASPANEL, MEASPANEL_MEAS_ARM_LED), 0);
  }

  // Popups the code raises are answered from this script in the order the test queues them.
  zv::test::PopupScript popups;
  ScriptedFrontEnd frontEnd;
};

TEST_F(SimulatedRun, FiveAveragesEndTheRunByItself) {
  const project::HWSetup& hw = Hw();
  EXPECT_EQ(hw.nChannels, 4);
  EXPECT_EQ(hw.nLines, 1024);
  EXPECT_EQ(hw.overSampling, 5);  // 2 x 200 Hz is below the device's 2000 Hz: the clock runs at 2000 Hz
  EXPECT_EQ(hw.freqSpan, 200.0);
  EXPECT_EQ(hw.trigChannel, 0);
  EXPECT_EQ(hw.trigSlope, 1);
  EXPECT_EQ(Records().meas->recLoc, (std::vector<double>{2.0, 4.0, 6.0, 8.0}));

  Start();
  EXPECT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "Averages: 5");
  ExpectIdleAfterRun();
  const Counts counts = SimCounts();
  EXPECT_EQ(counts.read, 5);
  EXPECT_EQ(counts.started, 5);
  // 4 channels times 2 × 1024 × 5 = 10240 samples each, i.e. 40960 values. The records are kept at
  // the device's rate, before decimation to 2048.
  EXPECT_EQ(project::AcqBuffer.size(), 4u * 2u * 1024u * 5u);  // channels x samples per channel, undecimated
  // Twice the 1024 lines.
  EXPECT_EQ(FFTLength, 2048);
  EXPECT_EQ(Hw().freqSpan, 200.0);  // the rate read back, over the oversampling
}

// ---- the truth of a run ---------------------------------------------------------------------

double WrapDegrees(double degrees) {
  // Wraps into -180..180 degrees. For example, a step of 350 becomes -10 and one of -190 becomes
  // 170.
  return std::remainder(degrees, 360.0);
}

// The display's quantities of a pair (Part of the display engine's formulas): G the cross power
// against channel 0, A the auto power.
struct PairQuantities {
  std::vector<double> phase;      // of Q = G_ch conj(G_ref) / conj(G_0), degrees, wrapped
  std::vector<double> coherence;  // |C / A_0| |conj(C) / A_0| / (A_ch A_ref), C = G_ch conj(G_ref)
};

// Only the first n/2 lines are used, n being the record length. Channel c's value at line i is at
// c*n + i in each array.
PairQuantities Quantities(const project::RawData& raw, int n, int ref, int ch) {
  PairQuantities q;
  for (int i = 0; i < n / 2; ++i) {
    auto g = [&](int c) {
      return std::complex<double>(raw.CrossPowerRe[c * n + i], raw.CrossPowerIm[c * n + i]);
    };
    auto a = [&](int c) { return raw.AutoPower[c * n + i]; };
    const std::complex<double> c = g(ch) * std::conj(g(ref));
    const double a0 = a(0);
    // Where channel 0 has no power on a line, both quantities are set to 0 instead of dividing by
    // zero. Such a line then fails the coherence check if it lies in the band.
    q.phase.push_back(a0 == 0.0 ? 0.0 : std::arg(c / std::conj(g(0))) * 180.0 / kPi);
    q.coherence.push_back(a0 == 0.0 ? 0.0
                                    : std::abs(c / a0) * std::abs(std::conj(c) / a0) / (a(ch) * a(ref)));
  }
  return q;
}

struct Pair {
  int ref, ch;  // 0-based channels, the nearer receiver as reference
  double xNear, xFar;
};
// Channels 0 to 3 sit at 2, 4, 6 and 8 m. The pairs are 0-1 (2 m apart), 0-3 (6 m) and 1-3 (4 m),
// with the nearer receiver as reference.
constexpr Pair kPairs[] = {{0, 1, 2.0, 4.0}, {0, 3, 2.0, 8.0}, {1, 3, 4.0, 8.0}};

// Checks the spectra of a run of the reference site against its dispersion curve on every line
// from 5 to 100 Hz: coherence, the phase unwrapped upward from 5 Hz, and without noise the
// phase to 0.01 degrees and the ratio of the auto powers to 1e-6.
void ExpectTheTruth(const project::RawData& raw, int n, double df, bool noiseFree) {
  sim::Site site;
  std::string message;
  ASSERT_EQ(site.Setup(sim::SiteSettings{}, message), 0) << message;
  // With df = 200/1024 = 0.1953125 Hz, first = ceil(25.6) = 26 and last = floor(512) = 512, giving
  // 487 lines.
  const int first = static_cast<int>(std::ceil(5.0 / df));
  const int last = static_cast<int>(std::floor(100.0 / df));
  for (const Pair& pair : kPairs) {
    SCOPED_TRACE("pair " + std::to_string(pair.ref + 1) + "-" + std::to_string(pair.ch + 1));
    const PairQuantities q = Quantities(raw, n, pair.ref, pair.ch);
    const double d = pair.xFar - pair.xNear;
    // Unwrapping starts from the wrapped phase at the first line. The comparison therefore holds
    // only while the site's true phase there lies within ±180°.
    double unwrapped = q.phase[first];
    double worst = 0.0;
    double sum = 0.0;
    double worstRatio = 0.0;
    double lowestCoherence = 1.0;
    for (int i = first; i <= last; ++i) {
      // Adds the wrapped step between neighbouring lines. A true step of more than 180° between
      // two lines would be counted a whole turn off.
      if (i > first) unwrapped += WrapDegrees(q.phase[i] - q.phase[i - 1]);
      const double f = i * df;
      const double v = site.PhaseVelocity(f);
      // The phase of a wave over d metres at velocity v is -360 f d / v degrees. For example, f =
      // 50 Hz, d = 2 m and v = 200 m/s give -180°.
      const double error = std::fabs(unwrapped - (-360.0 * f * d / v));
      worst = std::max(worst, error);
      sum += error;
      lowestCoherence = std::min(lowestCoherence, q.coherence[i]);
      const double ratio = raw.AutoPower[pair.ch * n + i] / raw.AutoPower[pair.ref * n + i];
      // The ratio is xNear/xFar times an exponential decay in f d / v. For pair 0-1 the first
      // factor is 2/4 = 0.5.
      const double expected = pair.xNear / pair.xFar * std::exp(-4.0 * kPi * f * 0.02 * d / v);
      worstRatio = std::max(worstRatio, std::fabs(ratio / expected - 1.0));
    }
    EXPECT_GE(lowestCoherence, 0.98);
    if (noiseFree) {
      EXPECT_LT(worst, 0.01);
      EXPECT_LT(worstRatio, 1e-6);
    } else {
      // With noise, one line may miss by up to 6° but the mean miss must stay within 1°.
      EXPECT_LE(worst, 6.0);
      EXPECT_LE(sum / (last - first + 1), 1.0);
    }
  }
}

TEST_F(SimulatedRun, TheAveragedSpectraCarryTheSiteDispersionCurve) {
  Start();
  ASSERT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "Averages: 5");
  const project::RawData& raw = Raw();
  ExpectTheTruth(raw, 2048, Hw().deltaF, false);
  // Equal to 200/1024 = 0.1953125 Hz per line.
  EXPECT_DOUBLE_EQ(Hw().deltaF, 200.0 / 1024.0);

  // The trigger channel's trace first reaches the level at the display's pretrigger sample,
  // within one sample with oversampling 5.
  const int p = zv::dsp::PretriggerSamples(10.0, 2048);
  int reached = -1;
  // The first 2048 values of TimeData are channel 0, the trigger channel. The loop takes the first
  // sample at or above 0.02.
  for (int i = 0; i < 2048 && reached < 0; ++i) {
    if (raw.TimeData[i] >= 0.02) reached = i;
  }
  EXPECT_LE(std::abs(reached - p), 1) << reached << " vs " << p;

  // Window A of the measurement page draws the cross-power phase of a pair: the same values.
  const int meas = Panel(project::kSlotMEASPANEL);
  // Type 6 is the cross-power phase that this part of the test compares against.
  Type(project::kSlotMEASPANEL, MEASPANEL_DISPATYPE, 6);
  for (const Pair& pair : kPairs) {
    SCOPED_TRACE(pair.ch);
    // Each Type runs the events, so window A is redrawn for the new channel and then for the new
    // reference.
    Type(project::kSlotMEASPANEL, MEASPANEL_DISPACHNL, pair.ch);
    Type(project::kSlotMEASPANEL, MEASPANEL_DISPA_REFCHNL, pair.ref);
    int count = 0;
    zv::ui::GetNumGraphPlots(meas, MEASPANEL_DISPLAY_A, count);
    ASSERT_GE(count, 1);
    const PairQuantities q = Quantities(raw, 2048, pair.ref, pair.ch);
    int compared = 0;
    for (int k = 0; k < 1024; ++k) {
      const double f = project::WorkArrays.TraceXA[0][k];
      // Each plotted frequency is mapped back to its line by rounding f/df. Points outside 5 to
      // 100 Hz are skipped.
      const int line = static_cast<int>(std::lround(f / Hw().deltaF));
      if (f < 5.0 || f > 100.0) continue;
      EXPECT_NEAR(project::WorkArrays.TraceYA[0][k], q.phase[line], 1e-9) << f;
      ++compared;
    }
    EXPECT_GT(compared, 400);
  }
}

class NoiseFreeRun : public SimulatedRun {
  // Turns the simulated site's noise off, so every record of a run is the same.
  std::string Settings() const override { return "[site]\nnoise = 0\n"; }
};

TEST_F(NoiseFreeRun, WithoutNoiseThePhaseAndTheDecayAreExact) {
  Start();
  ASSERT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "Averages: 5");
  ExpectTheTruth(Raw(), 2048, Hw().deltaF, true);
}

TEST_F(SimulatedRun, TheSavedProjectReopensWithTheSameSpectraAndTheSameTruth) {
  Start();
  // A copy, taken before the project is written and read back over the records.
  const project::RawData before = Raw();
  zv::test::TempDir temp;
  const std::string path = (temp / "run.da").string();
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, path);
  // The scripted file dialog answers with the path, so Save As writes there with no window.
  zv::fileio::SaveAs_RawDataCallback(0, 0, nullptr, 0);
  ASSERT_EQ(zv::fileio::OpenFileProc(path), 0);
  const project::RawData& after = Raw();
  EXPECT_EQ(after.TimeData, before.TimeData);
  EXPECT_EQ(after.LinSpecRe, before.LinSpecRe);
  EXPECT_EQ(after.LinSpecIm, before.LinSpecIm);
  EXPECT_EQ(after.AutoPower, before.AutoPower);
  EXPECT_EQ(after.CrossPowerRe, before.CrossPowerRe);
  EXPECT_EQ(after.CrossPowerIm, before.CrossPowerIm);
  ExpectTheTruth(after, 2048, Hw().deltaF, false);
}

TEST_F(SimulatedRun, TheSpectralStepFoldsKnownRecordsFromTheAcquisitionBuffer) {
  // Records of 2 x 1024 x 5 samples per channel (oversampling 5) written into AcqBuffer as the
  // read leaves them; N = 2048 after decimation.
  const int m = 10240;
  const int n = 2048;
  ASSERT_EQ(Hw().overSampling, 5);
  const struct Case {
    const char* name;
    double amplitude;  // of a cosine on `line` of the decimated record, channel 1
    int line;
    double dc;  // level of channel 2
  } cases[] = {{"line 40", 0.5, 40, 0.0}, {"line 1000", 2.0, 1000, 0.0}, {"DC", 0.0, 0, 0.3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    project::AcqBuffer.assign(4u * m, 0.0);
    for (int i = 0; i < m; ++i) {
      // After decimation, TimeData[j] = 5j/1024 shows that sample 5j was kept. For example, j =
      // 2047 shows sample 10235.
      project::AcqBuffer[i] = i / 1024.0;  // channel 0: its sample index, to see which samples are taken
      // The period is 5n/k undecimated samples, so after every fifth sample is kept it reads
      // cos(2π k j / n), a cosine on line k.
      project::AcqBuffer[m + i] = c.amplitude * std::cos(2 * kPi * c.line * i / (5.0 * n));
      project::AcqBuffer[2 * m + i] = c.dc;
    }
    // AvgCount 0, 1 and 2 fold the same record three times, so a correct mean equals the
    // one-record values.
    for (int record = 0; record < 3; ++record) {  // identical records keep the one-record values
      project::SampsPerChan = m;
      AvgCount = record;
      ASSERT_EQ(CalcSpectralFns(), 0);
    }
    const project::RawData& raw = Raw();
    for (int j : {0, 1, 2, 2047}) EXPECT_EQ(raw.TimeData[j], 5.0 * j / 1024.0);
    const int k = c.line;
    if (c.amplitude > 0.0) {
      for (int bin : {k, n - k}) {
        // A cosine of amplitude A shows A/√2 at bins k and n-k. For example, A = 0.5 gives a
        // magnitude of 0.3536 and an auto power of 0.125.
        EXPECT_NEAR(std::hypot(raw.LinSpecRe[n + bin], raw.LinSpecIm[n + bin]), c.amplitude / std::sqrt(2.0),
                    1e-9);
        EXPECT_NEAR(raw.AutoPower[n + bin], c.amplitude * c.amplitude / 2.0, 1e-9);
      }
    } else {
      // The DC level of channel 2 lands in bin 0: √2 × 0.3 = 0.4243 and an auto power of 2 × 0.09
      // = 0.18.
      EXPECT_NEAR(raw.LinSpecRe[2 * n], std::sqrt(2.0) * c.dc, 1e-12);
      EXPECT_NEAR(raw.AutoPower[2 * n], 2.0 * c.dc * c.dc, 1e-12);
    }
    // Channel 0 against itself: its cross power must equal its auto power on every bin, with no
    // imaginary part.
    for (int bin = 0; bin < n; ++bin) {
      ASSERT_EQ(raw.CrossPowerRe[bin], raw.AutoPower[bin]);
      ASSERT_EQ(raw.CrossPowerIm[bin], 0.0);
    }
  }
}

// ---- run control -------------------------------------------------------------------------------

class FreeRunningAverages : public SimulatedRun {
 protected:
  void SetUp() override {
    SimulatedRun::SetUp();
    // Switches averaging off through the set-up window, so every record replaces the spectra.
    Type(project::kSlotHWSETUP, HWSETUP_AVERAGEONOFF, 0);
    ASSERT_EQ(Hw().averageOnOff, 0);
  }
};

TEST_F(FreeRunningAverages, EveryRecordReplacesTheSpectraUntilStop) {
  bool posted = false;
  // Posts Stop once, at the first event call after the third read; the flag keeps it from being
  // posted again.
  frontEnd.deliver = [&] {
    if (!posted && SimCounts().read >= 3) {
      posted = true;
      PostClick(MEASPANEL_STOPMEAS);
    }
  };
  Start();
  EXPECT_TRUE(posted);
  EXPECT_EQ(SimCounts().read, 3);
  EXPECT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "");
  ExpectIdleAfterRun();
  // The spectra are those of the last record alone.
  project::RawData alone = Raw();
  std::vector<double> a(2048), b(2048), c(2048), d(2048);
  // The copy is refolded from the time data it holds. Its equality with the run's arrays shows the
  // run kept no mean of earlier records.
  ASSERT_EQ(FoldRecordIntoSpectra(alone, 4, 2048, 0, a.data(), b.data(), c.data(), d.data()), 0);
  EXPECT_EQ(alone.AutoPower, Raw().AutoPower);
  EXPECT_EQ(alone.CrossPowerIm, Raw().CrossPowerIm);
}

TEST_F(SimulatedRun, APauseBeforeTheThirdRecordStartsNoRecordUntilItIsReleased) {
  bool paused = false;
  int waits = 0;
  int startedWhilePaused = -1;
  // Pause is clicked at the event call after the second read, before a third record starts.
  frontEnd.deliver = [&] {
    if (!paused && SimCounts().read == 2) {
      paused = true;
      PostClick(MEASPANEL_SASWPAUSECONT);
    }
  };
  frontEnd.wait = [&] {
    ++waits;
    // The third wait records how many records had started and posts the release. Two starts show
    // that none began during the pause.
    if (waits == 3) {
      startedWhilePaused = SimCounts().started;
      PostClick(MEASPANEL_SASWPAUSECONT);  // release
    }
    return true;
  };
  Start();
  EXPECT_EQ(waits, 3);
  EXPECT_EQ(startedWhilePaused, 2);
  EXPECT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "Averages: 5");
  EXPECT_EQ(SimCounts().started, 5);
  ExpectIdleAfterRun();
}

TEST_F(SimulatedRun, AStopAfterTheSecondRecordEndsWithTwoAverages) {
  bool posted = false;
  frontEnd.deliver = [&] {
    // Stop is posted only after the second record is read and averaged, so the count shows 2 and
    // not 1.
    if (!posted && SimCounts().read == 2 && AvgCount == 2) {
      posted = true;
      PostClick(MEASPANEL_STOPMEAS);
    }
  };
  Start();
  EXPECT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "Averages: 2");
  EXPECT_EQ(SimCounts().read, 2);
  ExpectIdleAfterRun();
}

TEST_F(SimulatedRun, ARecordRejectedInThePreviewLeavesTheSpectraAndTheDisplaySettings) {
  Click(project::kSlotHWSETUP, HWSETUP_PREVIEW_ONOFF);
  ASSERT_EQ(project::AcqConfig->preview, 1);
  // Display settings that the preview changes and must give back.
  Type(project::kSlotMEASPANEL, MEASPANEL_DISPATYPE, 2);
  Type(project::kSlotMEASPANEL, MEASPANEL_DISPBTYPE, 8);
  Type(project::kSlotMEASPANEL, MEASPANEL_DISPBCHNL, 3);
  Type(project::kSlotMEASPANEL, MEASPANEL_DISPB_REFCHNL, 2);
  const std::vector<int> controls = {MEASPANEL_DISPA_REFCHNL, MEASPANEL_DISPB_REFCHNL, MEASPANEL_DISPACHNL,
                                     MEASPANEL_DISPBCHNL,     MEASPANEL_DISPATYPE,     MEASPANEL_DISPBTYPE};
  std::vector<int> settings;
  for (int control : controls) settings.push_back(Value(project::kSlotMEASPANEL, control));
  // Accept, reject, then four accepts: 1 + 1 + 4 = 6 reads for 5 averages. The bare confirms match
  // any text.
  popups.ExpectConfirm(1, "Accept the current measurements ?")
      .ExpectConfirm(0, "Accept the current measurements ?")
      .ExpectConfirm(1)
      .ExpectConfirm(1)
      .ExpectConfirm(1)
      .ExpectConfirm(1);
  std::vector<double> afterFirst;
  bool rejectedSeen = false;
  frontEnd.deliver = [&] {
    const int read = SimCounts().read;
    // The means after the first accepted record, compared with those at the read of the rejected
    // one.
    if (read == 1 && AvgCount == 1) afterFirst = Raw().AutoPower;
    if (read == 2 && !rejectedSeen) {
      rejectedSeen = true;
      // The rejected record must leave both the count and the means as the first record left them.
      EXPECT_EQ(AvgCount, 1);
      EXPECT_EQ(Raw().AutoPower, afterFirst) << "a rejected record leaves the means";
    }
  };
  Start();
  EXPECT_TRUE(rejectedSeen);
  EXPECT_EQ(SimCounts().read, 6);
  EXPECT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "Averages: 5");
  for (std::size_t i = 0; i < controls.size(); ++i)
    EXPECT_EQ(Value(project::kSlotMEASPANEL, controls[i]), settings[i]) << i;
}

class TimingOutDevice : public SimulatedRun {
  // The simulated driver times out three times: 5 reads plus 3 retried starts make the 8 starts
  // checked below.
  std::string Settings() const override { return "[driver]\ntimeouts = 3\n"; }
};

TEST_F(TimingOutDevice, TriggerTimeOutsAreRetriedAndTheRunCompletes) {
  Start();
  EXPECT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "Averages: 5");
  const Counts counts = SimCounts();
  EXPECT_EQ(counts.timedOut, 3);
  EXPECT_EQ(counts.read, 5);
  EXPECT_EQ(counts.started, 8);
  ExpectIdleAfterRun();
}

class NeverTriggeredDevice : public SimulatedRun {
  // So many timeouts that no record ever triggers during the test.
  std::string Settings() const override { return "[driver]\ntimeouts = 1000000\n"; }
};

TEST_F(NeverTriggeredDevice, AStopDuringTimeOutsEndsTheRun) {
  bool posted = false;
  frontEnd.deliver = [&] {
    // Stop is posted during the fourth timeout, showing that the retry loop still runs the event
    // calls.
    if (!posted && SimCounts().timedOut >= 4) {
      posted = true;
      PostClick(MEASPANEL_STOPMEAS);
    }
  };
  Start();
  EXPECT_TRUE(posted);
  EXPECT_EQ(SimCounts().read, 0);
  EXPECT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "");
  ExpectIdleAfterRun();
}

TEST_F(SimulatedRun, TheFallingSlopePlacesTheFallingCrossingAtThePretriggerSample) {
  Type(project::kSlotHWSETUP, HWSETUP_TRIGGERSLOPE, 0);
  ASSERT_EQ(Hw().trigSlope, 0);
  Start();
  const std::vector<double>& t = Raw().TimeData;
  int falling = -1;
  // Finds the first sample that falls from above 0.02 to at or below it.
  for (int i = 1; i < 2048 && falling < 0; ++i) {
    if (t[i - 1] > 0.02 && t[i] <= 0.02) falling = i;
  }
  EXPECT_LE(std::abs(falling - zv::dsp::PretriggerSamples(10.0, 2048)), 1) << falling;
}

class OverloadedInputs : public SimulatedRun {
  // A 0.1 V range on every channel, below the simulated signal, so each record overloads.
  double InputRange() const override { return 0.1; }
};

TEST_F(OverloadedInputs, OverloadedRecordsAreNotUsedAndTheRunEndsOnStop) {
  std::string message;
  int countAtStop = -1;
  bool posted = false;
  frontEnd.deliver = [&] {
    if (!posted && SimCounts().read >= 3) {
      posted = true;
      message = Text(project::kSlotMEASPANEL, MEASPANEL_MSGBOX);
      countAtStop = AvgCount;
      PostClick(MEASPANEL_STOPMEAS);
    }
  };
  // Taken before the run, so unchanged means show that no overloaded record was folded.
  const std::vector<double> before = Raw().AutoPower;
  Start();
  EXPECT_EQ(message, "Overload on channel 1: the record is not used.");
  EXPECT_EQ(countAtStop, 0);
  EXPECT_EQ(Raw().AutoPower, before);
  EXPECT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "");
  ExpectIdleAfterRun();
}

TEST_F(SimulatedRun, StartDuringARunSaysSoAndLeavesTheRunAlone) {
  bool posted = false;
  frontEnd.deliver = [&] {
    if (!posted && SimCounts().read == 2) {
      // A second Start, posted while the run is reading; it must raise the message and leave the
      // run to complete its 5 averages.
      posted = true;
      PostClick(MEASPANEL_SASWSTART);
    }
  };
  popups.ExpectMessage("Measurement is running...");
  Start();
  EXPECT_TRUE(posted);
  EXPECT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "Averages: 5");
  EXPECT_EQ(SimCounts().read, 5);
  ExpectIdleAfterRun();
}

// ---- one set-up into one measurement from Start to Stop ---------------------------------------

// The HWSetup fields a run depends on.
void ExpectSameSetUp(const project::HWSetup& a, const project::HWSetup& b) {
  EXPECT_EQ(a.nChannels, b.nChannels);
  EXPECT_EQ(a.refChannel, b.refChannel);
  EXPECT_EQ(a.nLines, b.nLines);
  EXPECT_EQ(a.freqSpan, b.freqSpan);
  EXPECT_EQ(a.deltaF, b.deltaF);
  EXPECT_EQ(a.timeLength, b.timeLength);
  EXPECT_EQ(a.overSampling, b.overSampling);
  EXPECT_EQ(a.coupling, b.coupling);
  EXPECT_EQ(a.groundFloat, b.groundFloat);
  EXPECT_EQ(a.inputRange, b.inputRange);
  EXPECT_EQ(a.trigChannel, b.trigChannel);
  EXPECT_EQ(a.trigSlope, b.trigSlope);
  EXPECT_EQ(a.trigLevel, b.trigLevel);
  EXPECT_EQ(a.trigDelay, b.trigDelay);
  EXPECT_EQ(a.averageOnOff, b.averageOnOff);
  EXPECT_EQ(a.nAverages, b.nAverages);
}

// Without noise every record of the site is the same, so the mean of a run's records equals that
// of any other run: a record folded with another weight or into other arrays shows here.
void ExpectSameMeans(const project::RawData& raw, const std::vector<double>& autoPower) {
  ASSERT_EQ(raw.AutoPower.size(), autoPower.size());
  for (std::size_t i = 0; i < autoPower.size(); ++i)
    ASSERT_NEAR(raw.AutoPower[i], autoPower[i], 1e-12 * (1.0 + autoPower[i])) << i;
}

// A run paused after its second record: `whilePaused` runs at the first wait of the pause (the
// user's input then runs in the loop's event calls), `beforeRelease` at the second, after which
// the pause is released. A run still going after 20 reads is stopped.
void RunPausedAfterTwo(ScriptedFrontEnd& frontEnd, const std::function<void()>& whilePaused,
                       const std::function<void()>& beforeRelease) {
  bool paused = false;
  int waits = 0;
  // An offset, so a run made earlier in the same test does not count toward this one's reads.
  const int before = SimCounts().read;  // the device counts the reads of every run
  frontEnd.deliver = [&] {
    const int read = SimCounts().read - before;
    if (!paused && read == 2) {
      paused = true;
      zv::ui::PostUserClick(project::PanelHandle(project::kSlotMEASPANEL), MEASPANEL_SASWPAUSECONT);
    }
    // A guard: once a run passes 20 reads, Stop is posted on every event call until the loop ends.
    if (read > 20) zv::ui::PostUserClick(project::PanelHandle(project::kSlotMEASPANEL), MEASPANEL_STOPMEAS);
  };
  frontEnd.wait = [&] {
    ++waits;
    if (waits == 1) whilePaused();
    if (waits == 2) {
      beforeRelease();
      zv::ui::PostUserClick(project::PanelHandle(project::kSlotMEASPANEL), MEASPANEL_SASWPAUSECONT);
    }
    return true;
  };
  // Start is posted directly because this free function has no fixture helpers.
  zv::ui::PostUserClick(project::PanelHandle(project::kSlotMEASPANEL), MEASPANEL_SASWSTART);
  zv::ui::ProcessSystemEvents();
  // Two waits exactly: the release posted at the second wait ended the pause.
  EXPECT_EQ(waits, 2);
  // The scripts above see this function's locals: later event calls run without them.
  frontEnd.deliver = [] {};
  frontEnd.wait = [] { return false; };
}

TEST_F(NoiseFreeRun, APausedRunRefusesEveryChangeOfItsSetUpAndAveragesItsOwnRecords) {
  Start();
  ASSERT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "Averages: 5");
  const project::HWSetup setUp = Hw();
  const std::vector<double> means = Raw().AutoPower;

  const int hw = Panel(project::kSlotHWSETUP);
  const struct {
    const char* name;
    std::function<int()> post;
  } inputs[] = {
      {"No. of Freq. Lines", [&] { return zv::ui::PostUserIndex(hw, HWSETUP_FREQLINES, 2); }},
      {"Freq. Span", [&] { return zv::ui::PostUserValue(hw, HWSETUP_FREQSPAN, 100.0); }},
      {"No. of Channels", [&] { return zv::ui::PostUserIndex(hw, HWSETUP_NCHANNELS1, 1); }},
      {"Ref. Channel", [&] { return zv::ui::PostUserIndex(hw, HWSETUP_NCHANNELS2, 1); }},
      {"Coupling", [&] { return zv::ui::PostUserClick(hw, HWSETUP_ACDC); }},
      {"Terminal", [&] { return zv::ui::PostUserClick(hw, HWSETUP_GROUNDFLOAT); }},
      {"Input Range", [&] { return zv::ui::PostUserClick(hw, HWSETUP_INPUTCHNLUPD); }},
      {"Trigger Channel", [&] { return zv::ui::PostUserIndex(hw, HWSETUP_NCHANNELS5, 0); }},
      {"Slope", [&] { return zv::ui::PostUserClick(hw, HWSETUP_TRIGGERSLOPE); }},
      {"Trigger Level", [&] { return zv::ui::PostUserValue(hw, HWSETUP_TRIGGERLEVEL, 30.0); }},
      {"Trigger Delay", [&] { return zv::ui::PostUserValue(hw, HWSETUP_TRIGGERDELAY, 20.0); }},
      {"Average", [&] { return zv::ui::PostUserClick(hw, HWSETUP_AVERAGEONOFF); }},
      {"No. of Averages", [&] { return zv::ui::PostUserValue(hw, HWSETUP_NAVERAGE, 8); }},
      {"Setup Hardware", [&] { return zv::ui::PostUserClick(hw, HWSETUP_COFIG_SETUP); }},
  };
  RunPausedAfterTwo(
      frontEnd,
      [&] {
        // Changes the typed range that the Input Range button applies, without expecting a message
        // for the typing itself.
        zv::ui::PostUserValue(hw, HWSETUP_INPUTRANGE, 1.0);  // read by Update
        for (const auto& input : inputs) {
          EXPECT_EQ(input.post(), zv::ui::kOk) << input.name;
          // Posts are only queued and run in the loop's next event call, so each refusal's message
          // can be scripted after its post.
          popups.ExpectMessage("Measurement is running...");
        }
      },
      [&] {
        // At the second wait, every refused input has run: the set-up is unchanged and the page
        // shows the running values.
        ExpectSameSetUp(Hw(), setUp);
        // The page shows the running set-up again.
        EXPECT_EQ(Value(project::kSlotHWSETUP, HWSETUP_FREQLINES), 1);
        EXPECT_EQ(Value(project::kSlotHWSETUP, HWSETUP_NCHANNELS1), 4);
        EXPECT_EQ(Value(project::kSlotHWSETUP, HWSETUP_NCHANNELS2), 0);
        EXPECT_EQ(Value(project::kSlotHWSETUP, HWSETUP_NCHANNELS5), 0);
        EXPECT_EQ(Value(project::kSlotHWSETUP, HWSETUP_NAVERAGE), 5);
        EXPECT_EQ(Value(project::kSlotHWSETUP, HWSETUP_AVERAGEONOFF), 1);
        double span = 0.0;
        double range = 0.0;
        zv::ui::GetCtrlVal(hw, HWSETUP_FREQSPAN, span);
        zv::ui::GetCtrlVal(hw, HWSETUP_INPUTRANGE, range);
        EXPECT_EQ(span, 200.0);
        EXPECT_EQ(range, 10.0);
      });
  EXPECT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "Averages: 5");
  ExpectIdleAfterRun();
  ExpectSameSetUp(Hw(), setUp);
  ExpectSameMeans(Raw(), means);

  // Stop frees the set-up again.
  popups.ExpectConfirm(1, "will be cleared");
  Pick(project::kSlotHWSETUP, HWSETUP_FREQLINES, 0);
  EXPECT_EQ(Hw().nLines, 512);
}

TEST_F(NoiseFreeRun, APausedRunKeepsRecordingIntoItsOwnMeasurement) {
  // A second measurement, never set up; the first is current again.
  popups.ExpectPrompt("other", "new measurement ID");
  Click(project::kSlotHMSETUP, HMSETUP_MEASADD);
  // Selects the first measurement again, so the run records into measID.
  Pick(project::kSlotHMSETUP, HMSETUP_MEASIDLISTBOX, 0);
  ASSERT_EQ(Text(project::kSlotHMSETUP, HMSETUP_MEASID), "measID");
  Start();
  ASSERT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "Averages: 5");
  const std::vector<double> means = Raw().AutoPower;

  const int hm = Panel(project::kSlotHMSETUP);
  const int meas = Panel(project::kSlotMEASPANEL);
  int bar = 0;
  ASSERT_EQ(zv::ui::GetPanelMenuBar(Panel(project::kSlotPANEL), bar), zv::ui::kOk);
  const struct {
    const char* name;
    std::function<int()> post;
  } inputs[] = {
      {"the set-up window's list", [&] { return zv::ui::PostUserIndex(hm, HMSETUP_MEASIDLISTBOX, 1); }},
      {"window A's measurement", [&] { return zv::ui::PostUserIndex(meas, MEASPANEL_DISPAID, 1); }},
      {"window B's measurement", [&] { return zv::ui::PostUserIndex(meas, MEASPANEL_DISPBID, 1); }},
      {"Add", [&] { return zv::ui::PostUserClick(hm, HMSETUP_MEASADD); }},
      {"F1: New Meas.", [&] { return zv::ui::PostUserClick(meas, MEASPANEL_F1); }},
      {"Remove", [&] { return zv::ui::PostUserClick(hm, HMSETUP_MEASREMOVE_4); }},
      {"File > New", [&] { return zv::ui::PostUserMenu(bar, MAINMENU_FILE_NEW); }},
      {"File > Open", [&] { return zv::ui::PostUserMenu(bar, MAINMENU_FILE_OPEN); }},
      {"Recall", [&] { return zv::ui::PostUserClick(meas, MEASPANEL_RECALL); }},
      {"File > Import > ASCII", [&] { return zv::ui::PostUserMenu(bar, MAINMENU_FILE_IMPORT_ASCII); }},
      {"File > Import > Quorvet",
       [&] { return zv::ui::PostUserMenu(bar, MAINMENU_FILE_IMPORT_PREVRAWDATA); }},
      {"File > Import > EXD", [&] { return zv::ui::PostUserMenu(bar, MAINMENU_FILE_IMPORT_EXDFILE); }},
  };
  RunPausedAfterTwo(
      frontEnd,
      [&] {
        for (const auto& input : inputs) {
          EXPECT_EQ(input.post(), zv::ui::kOk) << input.name;
          popups.ExpectMessage("Measurement is running...");
        }
        // A name typed into the set-up window's box does not move the run either.
        zv::ui::PostUserValue(hm, HMSETUP_MEASID, std::string("other"));
      },
      [&] {
        // None of the three list selections moved to the second measurement.
        int index = -1;
        zv::ui::GetCtrlIndex(hm, HMSETUP_MEASIDLISTBOX, index);
        EXPECT_EQ(index, 0);
        zv::ui::GetCtrlIndex(meas, MEASPANEL_DISPAID, index);
        EXPECT_EQ(index, 0);
        zv::ui::GetCtrlIndex(meas, MEASPANEL_DISPBID, index);
        EXPECT_EQ(index, 0);
      });
  EXPECT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "Averages: 5");
  ExpectIdleAfterRun();
  project::KeyRecords running;
  project::KeyRecords other;
  std::string p, m;
  ASSERT_GT(project::GetInfoFromKey(project::GetKeyFromID("ProjID", "measID"), p, m, running), 0);
  // The other measurement exists but holds all-zero powers: no record of the run went into it.
  ASSERT_GT(project::GetInfoFromKey(project::GetKeyFromID("ProjID", "other"), p, m, other), 0);
  ExpectSameMeans(*running.raw, means);
  EXPECT_TRUE(std::all_of(other.raw->AutoPower.begin(), other.raw->AutoPower.end(),
                          [](double v) { return v == 0.0; }));
  // Still two IDs: Add, clicked during the pause, created none.
  EXPECT_EQ(zv::lists::ListNumItems(project::DataBase->IDList), 2);
}

TEST_F(SimulatedRun, ALineCountPickedWithoutSetupHardwareKeepsTheStepsSoTheRunDrawsTrueFrequencies) {
  Start();  // 1024 lines, configured
  popups.ExpectConfirm(1, "will be cleared");
  Pick(project::kSlotHWSETUP, HWSETUP_FREQLINES, 0);
  ASSERT_EQ(Hw().nLines, 512);
  // 200/512 = 0.390625 Hz; the record lasts 512/200 = 2.56 s, and 2.56/1024 = 0.0025 s per sample.
  EXPECT_DOUBLE_EQ(Hw().deltaF, 200.0 / 512.0);
  EXPECT_DOUBLE_EQ(Hw().timeLength, 2.56);
  EXPECT_DOUBLE_EQ(Hw().deltaT, 0.0025);
  EXPECT_EQ(Text(project::kSlotHWSETUP, HWSETUP_DELTA_F), "0.390625");
  EXPECT_EQ(Text(project::kSlotHWSETUP, HWSETUP_TIMELENGTH), "2560 msec");

  Start();
  ASSERT_EQ(Text(project::kSlotMEASPANEL, MEASPANEL_DISPA_AVGCOUNT), "Averages: 5");
  // Twice the 512 lines.
  EXPECT_EQ(FFTLength, 1024);
  ExpectTheTruth(Raw(), 1024, Hw().deltaF, false);
  // Window A draws the record's spectrum up to the span.
  Type(project::kSlotMEASPANEL, MEASPANEL_DISPATYPE, 2);
  int count = 0;
  zv::ui::GetNumGraphPlots(Panel(project::kSlotMEASPANEL), MEASPANEL_DISPLAY_A, count);
  ASSERT_GE(count, 1);
  // The last of the 512 points lies at 511 × 0.390625 = 199.609375 Hz.
  EXPECT_NEAR(project::WorkArrays.TraceXA[0][511], 511 * 200.0 / 512.0, 1e-9);
}

// ---- leaving the program during a run -----------------------------------------------------------

TEST_F(FreeRunningAverages, ExitDuringARunIsRefusedByTheMenuTheButtonAndTheCloseBox) {
  int bar = 0;
  ASSERT_EQ(zv::ui::GetPanelMenuBar(Panel(project::kSlotPANEL), bar), zv::ui::kOk);
  const int main = Panel(project::kSlotPANEL);
  bool posted = false;
  bool stopped = false;
  frontEnd.deliver = [&] {
    const int read = SimCounts().read;
    if (!posted && read >= 2) {
      posted = true;
      // The menu, the button and the close box are all posted at the same event call; each must be
      // answered with its own message.
      EXPECT_EQ(zv::ui::PostUserMenu(bar, MAINMENU_FILE_EXIT), zv::ui::kOk);
      EXPECT_EQ(zv::ui::PostUserClick(main, PANEL_COMMANDBUTTON), zv::ui::kOk);
      EXPECT_EQ(zv::ui::PostPanelEvent(main, zv::ui::kEventClose), zv::ui::kOk);
    }
    if (!stopped && read >= 4) {
      stopped = true;
      PostClick(MEASPANEL_STOPMEAS);
    }
  };
  popups.ExpectMessage("Measurement is running...")
      .ExpectMessage("Measurement is running...")
      .ExpectMessage("Measurement is running...");
  Start();
  EXPECT_TRUE(stopped);
  // None of the three refusals left a quit pending or the program shut down.
  EXPECT_FALSE(zv::ui::QuitRequested());
  EXPECT_TRUE(ProgramStarted());
  ExpectIdleAfterRun();
}

TEST_F(FreeRunningAverages, TheRunLoopEndsAndClearsItsTaskWhenTheUserInterfaceGoesAway) {
  const struct {
    const char* name;
    std::function<void()> goAway;
  } cases[] = {
      {"the event loop quits", [] { zv::ui::QuitUserInterface(0); }},
      {"everything is released (the end of the program)", [] { QuitApp(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zv::daq::TaskHandle task = 0;
    int deliveriesAfter = -1;
    bool rescued = false;
    const int before = SimCounts().read;
    frontEnd.deliver = [&] {
      // At the event call after the second read, the test keeps the task handle and removes the
      // user interface in one of the two ways.
      if (deliveriesAfter < 0 && SimCounts().read - before >= 2) {
        task = MeasTaskHandle;
        deliveriesAfter = 0;
        c.goAway();
      } else if (deliveriesAfter >= 0 && ++deliveriesAfter > 100 && !rescued) {
        rescued = true;  // the loop would spin for ever
        project::MeasRunning = 0;
      }
    };
    Start();
    EXPECT_FALSE(rescued);
    EXPECT_NE(task, 0u);
    EXPECT_EQ(MeasTaskHandle, 0u);
    EXPECT_EQ(project::MeasRunning, 0);
    // Clearing the stale handle must fail, showing that the loop had already cleared the task.
    EXPECT_LT(zv::daq::DAQmxClearTask(task), 0) << "the task was cleared already";
    // Takes the quit left pending by the case, so the next case starts with a running interface.
    zv::ui::RunUserInterface();  // takes the quit
  }
  // After the second case, QuitApp has released the program.
  EXPECT_FALSE(ProgramStarted());
}

// ---- refusals ------------------------------------------------------------------------------------

// Every byte of the six arrays of a RawData record.
std::vector<std::vector<double>> Bytes(const project::RawData& raw) {
  // Copies the six arrays so a whole record compares with ==.
  return {raw.TimeData, raw.LinSpecRe, raw.LinSpecIm, raw.AutoPower, raw.CrossPowerRe, raw.CrossPowerIm};
}

TEST_F(SimulatedRun, SetUpsThatCannotRunAreRefusedBeforeAnyTask) {
  const struct {
    const char* name;
    std::function<void(project::HWSetup&)> spoil;
  } cases[] = {
      {"never configured", [](project::HWSetup& hw) { hw.overSampling = 0; }},
      {"500 lines from an older file", [](project::HWSetup& hw) { hw.nLines = 500; }},
      {"imported spectra", [](project::HWSetup& hw) { hw.freqSpan = -200.0; }},
      {"no channel", [](project::HWSetup& hw) { hw.nChannels = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const project::HWSetup good = Hw();
    c.spoil(Hw());
    const auto before = Bytes(Raw());
    popups.ExpectMessage("Software configuation for the hardware was not completed.");
    Start();
    EXPECT_EQ(Bytes(Raw()), before);
    // The count stays 0 across all four cases, so none of them started a record.
    EXPECT_EQ(SimCounts().started, 0);
    ExpectIdleAfterRun();
    // Restores the set-up, so each case spoils only one field.
    Hw() = good;
  }
}

TEST_F(SimulatedRun, ATaskStepThatFailsClearsTheTaskAndEndsTheRunIdle) {
  // The device now lacks the 10 V range the channels ask for: building the channels fails.
  ASSERT_EQ(zv::daq::ConfigureDriver("[Sim1]\nranges = 0.1 1\n"), 0);
  const project::HWSetup before = Hw();
  const auto bytes = Bytes(Raw());
  popups.ExpectMessage("Something wrong with the DSA card...");
  Start();
  EXPECT_EQ(SimCounts().started, 0);
  EXPECT_EQ(Bytes(Raw()), bytes);
  // The failed start leaves the set-up as it was.
  EXPECT_EQ(Hw().nChannels, before.nChannels);
  EXPECT_EQ(Hw().freqSpan, before.freqSpan);
  ExpectIdleAfterRun();
}

// The program without a device: no driver at all, or a simulated driver without devices.
class RunWithoutDevice : public ::testing::TestWithParam<bool> {
 protected:
  // No front end is installed; the start is expected to fail before any loop runs.
  void SetUp() override {
    zv::ui::ResetUserInterface();
    zv::ui::SetPopupHandler(&popups);
    zv::daq::UnloadDriver();
    // true loads the simulated driver with no devices, false loads no driver at all.
    if (GetParam()) {
      ASSERT_EQ(zv::daq::LoadDriver(zv::test::kSimDaqDriver), 0);
      ASSERT_EQ(zv::daq::ConfigureDriver("[driver]\ndevices = 0\n"), 0);
    }
    ASSERT_EQ(StartUp(), 0);
  }
  void TearDown() override {
    ClearAllMemories();
    zv::ui::ResetUserInterface();
    zv::daq::UnloadDriver();
  }
  zv::test::PopupScript popups;
};

TEST_P(RunWithoutDevice, OpensOnTheAnalysisPageAndAStartReportsTheCard) {
  int page = -1;
  // The main tab control opens on page 1, the analysis page.
  zv::ui::GetActiveTabPage(project::PanelHandle(project::kSlotPANEL), PANEL_KiroqPANEL, page);
  EXPECT_EQ(page, 1);
  // A set-up that could run (as read from a project file).
  project::KeyRecords records;
  ASSERT_GT(project::GetInfoFromKey(project::GetKeyFromID(project::ProjID, project::measID), project::ProjID,
                                    project::measID, records),
            -1);
  // Fills in a set-up that passes the configuration check, so the refusal comes from the missing
  // card and not from the set-up.
  records.hw->overSampling = 1;
  records.hw->nLines = 512;
  records.hw->freqSpan = 1000.0;
  const auto before = Bytes(*records.raw);
  popups.ExpectMessage("Something wrong with the DSA card...");
  ASSERT_EQ(zv::ui::PostUserClick(project::PanelHandle(project::kSlotMEASPANEL), MEASPANEL_SASWSTART),
            zv::ui::kOk);
  zv::ui::ProcessSystemEvents();
  EXPECT_EQ(Bytes(*records.raw), before);
  EXPECT_EQ(project::MeasRunning, 0);
  EXPECT_EQ(MeasTaskHandle, 0u);
  int led = -1;
  zv::ui::GetCtrlVal(project::PanelHandle(project::kSlotMEASPANEL), MEASPANEL_MEAS_ARM_LED, led);
  EXPECT_EQ(led, 0);
}

// Names the two cases by their driver setting instead of by the parameter's index.
INSTANTIATE_TEST_SUITE_P(Drivers, RunWithoutDevice, ::testing::Bool(), [](const auto& info) {
  return info.param ? "SimulatedWithoutDevices" : "NoDriver";
});

}  // namespace
}  // namespace zv::app
