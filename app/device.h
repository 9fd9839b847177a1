#pragma once
// What is known of the chosen acquisition device, and the device-choice panel DEVPANEL. A device
// is named by its whole driver name ("Dev1", "Dev10"); a DEVICEID entry reads "<name>: <category
// text>". Rates in Hz, ranges in volts as (low, high) pairs. Without a driver or device the
// globals keep their no-device values: no name, 4 channels, 102400 Hz, every range 10 V.

#include <array>
#include <string>

namespace zv::app {

inline constexpr int kDeviceRangeCount = 256;

extern std::string DeviceName;         ///< the chosen device; empty: no device
extern int DeviceCount;                ///< number of devices listed at start-up
extern int DeviceCategory;             ///< product category of the device (0 without one)
extern std::string DeviceProductType;  ///< product type text ("USB-4432", ...)
extern std::string DevPhysChans;       ///< analog-input physical channels, ", "-separated
extern int DeviceChannelCount;         ///< channels offered to the user
extern double DeviceMaxRate;           ///< largest single-channel rate
extern double DeviceMinRate;           ///< smallest rate (0 without a device)
extern std::array<double, kDeviceRangeCount> DeviceRanges;  ///< (low, high) pairs, then zeros
extern int DeviceCouplings;  ///< couplings the device supports (driver bit set; 0 none)

/// The device name of a DEVICEID entry: the whole text before the first ": " (the whole entry
/// when it has none).
std::string DeviceNameFromEntry(const std::string& entry);

/// The DEVICEID entry of a device: "<name>: Dynamic Signal Acquisition", "<name>: E Series DAQ",
/// ... "<name>: Unknown category" for a category the table does not know.
std::string DeviceEntryText(const std::string& name, int category);

/// Number of names in a ", "-separated device list (0 for an empty text).
int CountListedNames(const std::string& list);

/// Fills DEVICEID with one entry per device the driver lists (label and value alike) and
/// selects the first; the list is left as it was when the driver lists none.
void SetupDevPanel();

/// The device name of the selected DEVICEID entry; empty when the list holds none.
std::string SelectedDeviceName();

/// The device capabilities at start-up: with a device name its category, physical channels,
/// channel count (halved for E and M series, 4 for a "USB-4432"), rates, ranges and couplings;
/// without one the no-device values (no category, product type or channels, minimum rate 0).
void ReadDeviceCapabilities();

/// Reads the rate, category and ranges of the device chosen in DEVICEID again (the defaults of a
/// new hardware set-up); nothing when DEVICEID is empty.
void RereadChosenDevice();

/// The product type text of a device ("USB-4432", ...); empty when the driver cannot tell.
std::string ReadProductType(const std::string& device);

/// True for the E and M series, whose channels are used differentially in pairs.
bool IsEMSeries(int category);

/// DEVPANEL's OK: sets the chosen device; when the PROJID and MEASID boxes of HMSETUP name a
/// measurement with a hardware set-up, gives that set-up the new device's defaults; hides the
/// panel. Acts on the commit event; returns 0.
int DeviceSetupOKCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);

}  // namespace zv::app
