#pragma once
// The text-data import dialog LOADTXDATA: File > Import > "ASCII Format Data" shows it, its
// controls lay out the file rows and location boxes for the data type, channel count and source
// flag, and OK checks the fields and imports the measurement through the reader of the data
// type. The batch processor fills the controls and calls the same callbacks. A refused import
// leaves the project as it was. Control callbacks act on the commit event; menu callbacks take
// (menu bar, item, callback data, panel).

#include <string>
#include <vector>

namespace zv::fileio {

// Messages of the dialog.
inline constexpr char kEmptyIdText[] = "Empty ID String !";
inline constexpr char kEmptyFileNameText[] = "Empty file name !";
inline constexpr char kInvalidLocationText[] = "Invalid source or receiver location !";
inline constexpr char kInvalidWavelengthFilterText[] =
    "Invalid wavelength filter criteria ! Set to the default value.";
inline constexpr char kChannelCountText[] = "The number of channels must be 1 to 8.";
inline constexpr char kFileDoesNotExistImportText[] = "File does not exist.";
/// The wavelength filter that replaces a negative one.
inline constexpr double kDefaultWavelengthFilter = 0.25;

/// File > Import > "ASCII Format Data": shows LOADTXDATA laid out for the channel count of the
/// measurement MEASID names (NCHANS for a new one); the IDs become the current ones.
void Load_TwoChnlDataCallback(int menuBar, int menuItem, void* callbackData, int panel);

/// Lays the dialog out for nch channels (1..8): the data-type label, the used file rows with
/// their labels ("- H21: ", "- G00: ", ...) and emptied names, the location boxes 0..nch set to 0.
void UpdateLoadTextData(int nch);

/// DATATYPE, NCHANS and SRCINSTRUMENT: UpdateLoadTextData with NCHANS.
int DataTypeCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int NoChannelsCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int SRCINSTRUMENTED(int panel, int control, int event, void* data, int eventData1, int eventData2);

/// The file dialog of one row: an existing file's path goes into that row's name box; a new name
/// gives "File does not exist."; a cancelled dialog does nothing.
int FileOpenCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);

/// OK: checks the fields (channel count 1..8, ID, file names, locations within -1e9..1e9 and in
/// one direction from the source; a negative wavelength
/// filter is replaced by 0.25 with a message), sets the site category and imports; an import
/// that succeeds makes the dialog's wavelength filter the project's (WavelengthFilter and
/// HYX_WLENFILTER). Returns 0 when imported; -1 after a refused check or import (with its
/// message).
int LoadTextDataCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);

/// Cancel: hides the dialog.
int LoadTxDataCancelCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);

/// The readers of the five data types, with the dialog's arguments: the measurement-ID buffer
/// receives MEASID, the file names come from the dialog's rows. Each reads and checks every file
/// first; then, after the overwrite question for a registered ID (not asked by LoadHyxData for
/// the default ID "measID"), the measurement is registered, the length unit applied, the set-up
/// panels refreshed and the analysis page redrawn. Return 0, or -1 (with the message shown and
/// nothing changed) when refused or not confirmed.
int LoadTimeData(std::string& measIDBuffer, int nch, double wavelengthFilter, double unitFactor,
                 const std::vector<double>& locations);
int LoadHyxData(std::string& measIDBuffer, int nch, int sourceFlag, double wavelengthFilter,
                double unitFactor, const std::vector<double>& locations);
int LoadGyxData(std::string& measIDBuffer, int nch, int sourceFlag, double wavelengthFilter,
                double unitFactor, const std::vector<double>& locations);
int LoadHyx58Data(std::string& measIDBuffer, int nch, int sourceFlag, double wavelengthFilter,
                  double unitFactor, const std::vector<double>& locations, int functionType);
int LoadGyx58Data(std::string& measIDBuffer, int nch, int sourceFlag, double wavelengthFilter,
                  double unitFactor, const std::vector<double>& locations, int functionType);

/// Removes a measurement with all its records (RemoveMeasurement), refills the measurement-ID
/// lists of both pages and reselects HMSETUP's list. Nothing for an unregistered pair.
void TrimDataBase(const std::string& projectID, const std::string& measurementID);

/// Registers the callbacks above by their resource names, and the batch command `import`.
/// Returns 0 or the first failure.
int RegisterImportCallbacks();

}  // namespace zv::fileio
