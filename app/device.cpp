/*
 * Holds the process-wide description of the chosen acquisition device and fills it from the driver
 * and the DEVPANEL list. SetupDevPanel lists the system devices as "name: category" entries and
 * selects the first. SelectedDeviceName recovers the name by cutting the chosen entry at ": ".
 * ReadDeviceCapabilities then sets every device global, while RereadChosenDevice refreshes only
 * name, maximum rate, category and ranges. A failed driver query leaves its global unchanged.
 * DeviceSetupOKCallback stores the project and measurement IDs from HMSETUP, takes the chosen
 * device, runs InitHWSetup on that measurement's hardware record and hides DEVPANEL.
 */
#include "app/device.h"

#include <algorithm>
#include <vector>

#include "project/database.h"
#include "app/measurement_defaults.h"
#include "project/resource/devpanel.h"
#include "project/resource/hmsetup.h"
#include "project/shell_globals.h"
#include "platform/daq/daqmx.h"
#include "platform/ui/runtime.h"
#include "platform/ui/ui_types.h"

using zv::project::kSlotDEVPANEL;
using zv::project::measID;
using zv::project::PanelHandle;
using zv::project::ProjID;

namespace zv::app {

std::string DeviceName;
int DeviceCount = 0;
int DeviceCategory = 0;
std::string DeviceProductType;
std::string DevPhysChans;
// Four channels and 102400 Hz are the values used when no device is chosen; ReadDeviceCapabilities
// restores them in that case.
int DeviceChannelCount = 4;
double DeviceMaxRate = 102400.0;
double DeviceMinRate = 0.0;
std::array<double, kDeviceRangeCount> DeviceRanges{};
int DeviceCouplings = 0;

namespace {

constexpr std::uint32_t kNameListSize = 4096;
constexpr std::uint32_t kTextSize = 256;
constexpr std::uint32_t kPhysChansSize = 2048;

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The names of a ", "-separated list, blanks around each name dropped, empty names skipped.
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string name = Trimmed(list.substr(start, comma - start));
    if (!name.empty()) names.push_back(name);
    start = comma + 1;
  }
  return names;
}

// Empty when the query fails, so SetupDevPanel then leaves the list control as it was.
std::string SystemDeviceNames() {
  std::vector<char> buffer(kNameListSize, '\0');
  if (zv::daq::DAQmxGetSysDevNames(buffer.data(), kNameListSize) < 0) return {};
  buffer.back() = '\0';
  return std::string(buffer.data());
}

std::string DeviceText(const std::string& device, std::int32_t attribute) {
  char buffer[kTextSize] = {};
  if (zv::daq::DAQmxGetDeviceAttribute(device.c_str(), attribute, buffer, kTextSize) < 0) return {};
  buffer[kTextSize - 1] = '\0';
  return buffer;
}

void ReadRanges(const std::string& device) {
  std::array<double, kDeviceRangeCount> ranges{};
  if (zv::daq::DAQmxGetDevAIVoltageRngs(device.c_str(), ranges.data(), kDeviceRangeCount) >= 0)
    DeviceRanges = ranges;
}

void ReadCategory(const std::string& device) {
  std::int32_t category = 0;
  if (zv::daq::DAQmxGetDevProductCategory(device.c_str(), category) >= 0) DeviceCategory = category;
}

void ReadMaxRate(const std::string& device) {
  double rate = 0.0;
  if (zv::daq::DAQmxGetDevAIMaxSingleChanRate(device.c_str(), rate) >= 0) DeviceMaxRate = rate;
}

}  // namespace

// For example, "Dev1: E Series DAQ" gives "Dev1"; an entry without ": " is returned whole.
std::string DeviceNameFromEntry(const std::string& entry) {
  return entry.substr(0, entry.find(": "));
}

// Any category not matched below keeps "Unknown category".
std::string DeviceEntryText(const std::string& name, int category) {
  const char* text = "Unknown category";
  switch (category) {
    case zv::daq::DAQmx_Val_DynamicSignalAcquisition:
      text = "Dynamic Signal Acquisition";
      break;
    case zv::daq::DAQmx_Val_ESeriesDAQ:
      text = "E Series DAQ";
      break;
    case zv::daq::DAQmx_Val_MSeriesDAQ:
      text = "M Series DAQ";
      break;
    case zv::daq::kCategoryBSeriesDAQ:
      text = "B Series DAQ";
      break;
    case zv::daq::kCategorySCSeriesDAQ:
      text = "SC Series DAQ";
      break;
    case zv::daq::kCategorySSeriesDAQ:
      text = "S Series DAQ";
      break;
    case zv::daq::kCategoryUSBDAQ:
      text = "USB DAQ";
      break;
    case zv::daq::kCategoryCompactDAQChassis:
      text = "CompactDAQ chassis";
      break;
    case zv::daq::kCategorySCXIModule:
      text = "SCXI modules";
      break;
    default:
      break;
  }
  return name + ": " + text;
}

int CountListedNames(const std::string& list) {
  return static_cast<int>(SplitNames(list).size());
}

bool IsEMSeries(int category) {
  return category == zv::daq::DAQmx_Val_ESeriesDAQ || category == zv::daq::DAQmx_Val_MSeriesDAQ;
}

// A failed category query leaves 0, listed as "Unknown category". The control is cleared only when
// at least one device was found, and the first item is selected whenever the list is not empty.
void SetupDevPanel() {
  const int panel = PanelHandle(kSlotDEVPANEL);
  const std::vector<std::string> names = SplitNames(SystemDeviceNames());
  if (!names.empty()) {
    zv::ui::ClearListCtrl(panel, zv::res::DEVPANEL_DEVICEID);
    for (const std::string& name : names) {
      std::int32_t category = 0;
      zv::daq::DAQmxGetDevProductCategory(name.c_str(), category);
      const std::string entry = DeviceEntryText(name, category);
      zv::ui::InsertListItem(panel, zv::res::DEVPANEL_DEVICEID, -1, entry, entry);
    }
  }
  int count = 0;
  zv::ui::GetNumListItems(panel, zv::res::DEVPANEL_DEVICEID, count);
  if (count > 0) zv::ui::SetCtrlIndex(panel, zv::res::DEVPANEL_DEVICEID, 0);
}

std::string SelectedDeviceName() {
  const int panel = PanelHandle(kSlotDEVPANEL);
  int index = -1;
  // No selection (index -1) or a failed read gives an empty name.
  if (zv::ui::GetCtrlIndex(panel, zv::res::DEVPANEL_DEVICEID, index) != zv::ui::kOk || index < 0) return {};
  std::string entry;
  if (zv::ui::GetValueFromIndex(panel, zv::res::DEVPANEL_DEVICEID, index, entry) != zv::ui::kOk) return {};
  return DeviceNameFromEntry(entry);
}

void ReadDeviceCapabilities() {
  DeviceName = SelectedDeviceName();
  if (DeviceName.empty()) {
    DeviceCategory = 0;
    DeviceProductType.clear();
    DevPhysChans.clear();
    DeviceMinRate = 0.0;
    DeviceChannelCount = 4;
    DeviceMaxRate = 102400.0;
    DeviceCouplings = 0;
    // Every range entry except the last becomes 10 V.
    std::fill(DeviceRanges.begin(), DeviceRanges.end() - 1, 10.0);
    return;
  }
  ReadCategory(DeviceName);
  {
    std::vector<char> buffer(kPhysChansSize, '\0');
    if (zv::daq::DAQmxGetDevAIPhysicalChans(DeviceName.c_str(), buffer.data(), kPhysChansSize) >= 0) {
      buffer.back() = '\0';
      DevPhysChans = buffer.data();
    }
  }
  // Counts entries as commas + 1, so a 16-entry list gives 16, halved to 8 on E/M series, which
  // pair ai0..ai7 with ai8..ai15. An empty list counts as 1.
  DeviceChannelCount = static_cast<int>(std::count(DevPhysChans.begin(), DevPhysChans.end(), ',')) + 1;
  if (IsEMSeries(DeviceCategory)) DeviceChannelCount /= 2;
  if (DeviceProductType.compare(0, kTextSize, "USB-4432") == 0) DeviceChannelCount = 4;
  ReadMaxRate(DeviceName);
  double rate = 0.0;
  if (zv::daq::DAQmxGetDevAIMinRate(DeviceName.c_str(), rate) >= 0) DeviceMinRate = rate;
  ReadRanges(DeviceName);
  std::int32_t couplings = 0;
  if (zv::daq::DAQmxGetDevAICouplings(DeviceName.c_str(), couplings) >= 0) DeviceCouplings = couplings;
}

// An empty choice changes nothing.
void RereadChosenDevice() {
  const std::string name = SelectedDeviceName();
  if (name.empty()) return;
  DeviceName = name;
  ReadMaxRate(DeviceName);
  ReadCategory(DeviceName);
  ReadRanges(DeviceName);
}

std::string ReadProductType(const std::string& device) {
  return DeviceText(device, zv::daq::DAQmx_Dev_ProductType);
}

int DeviceSetupOKCallback(int /*panel*/, int /*control*/, int event, void* /*callbackData*/,
                          int /*eventData1*/, int /*eventData2*/) {
  // Only commit events act; the return is 0 in every case.
  if (event != zv::ui::kEventCommit) return 0;
  const int hmsetup = PanelHandle(project::kSlotHMSETUP);
  zv::ui::GetCtrlVal(hmsetup, zv::res::HMSETUP_PROJID, ProjID);
  zv::ui::GetCtrlVal(hmsetup, zv::res::HMSETUP_MEASID, measID);
  const std::string chosen = SelectedDeviceName();
  if (!chosen.empty()) DeviceName = chosen;
  project::KeyRecords records;
  const int key = project::GetKeyFromID(ProjID, measID);
  // The hardware setup runs only when the key resolves to records and a hardware record is
  // present.
  if (project::GetInfoFromKey(key, ProjID, measID, records) > 0 && records.hw != nullptr)
    InitHWSetup(*records.hw);
  zv::ui::HidePanel(PanelHandle(kSlotDEVPANEL));
  return 0;
}

}  // namespace zv::app
