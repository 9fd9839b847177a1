#pragma once
// Turning imported files into one measurement. BuildImportedMeasurement reads and checks every
// file of an import and builds the HWSetup, MeasSetup and RawData it gives, touching nothing
// else; RegisterImportedMeasurement then puts the records into the database in one step. So a
// refused import leaves the project as it was.
//
// File rows are the ten rows of the import dialog (0 = FNAMESRC, r = FNAMECHr). What a row holds
// depends on the data type and on whether the source was recorded (s):
//   time histories      rows 0..nch-1         channel r
//   transfer functions  s 0: rows 0..nch-2    H(r+2)1 into channel r+1 (channel 0 is 1)
//                       s 1: rows 0..nch-1    H(r+1)0 into channel r, then divided by channel 0
//   cross power         s 0: rows 0..nch-1    G(r+1)1 into channel r; an empty row 0 gives 1
//                       s 1: rows 0, 1, 2     G00, G11, G10 (empty G00 or G11 give 1);
//                            rows 3..nch+1    G(r-1)0 into channel r-2, then G·G01/G00
// Spectra are stored in the cross-power rows of RawData: line j (frequency j·df) at index j and,
// for 0 < j < N/2, its conjugate at index N - j; N = 2 x lines.

#include <string>
#include <vector>

#include "project/measurement_records.h"
#include "fileio/byte_buffer.h"
#include "fileio/import_formats.h"

namespace zv::fileio {

/// One file row: the name, and the bytes once read. An empty name is a row left empty.
struct ImportRow {
  std::string name;
  bool read = false;      ///< the file was read into `bytes`
  std::string readError;  ///< why it could not be read
  ByteBuffer bytes;
};

/// Reads the file of every named row; empty names stay unread.
std::vector<ImportRow> ReadImportRows(const std::vector<std::string>& names);

/// What the dialog gives an import.
struct ImportRequest {
  ImportDataType type = ImportDataType::TransferFunctions;
  int nChannels = 2;              ///< receivers, 1..8
  int sourceFlag = 0;             ///< 1 when the source was recorded too (not for time histories)
  std::vector<double> locations;  ///< source, then one location per channel (nch + 1 values)
  double unitFactor = 1.0;        ///< metres per length unit of the locations
  std::vector<ImportRow> rows;    ///< the dialog's file rows, from row 0
};

/// Channels the import dialog allows.
inline constexpr int kMaxImportChannels = 8;

/// The records of an imported measurement (keys 0 until registered).
struct ImportedMeasurement {
  zv::project::HWSetup hw;
  zv::project::MeasSetup ms;
  zv::project::RawData raw;
  int droppedValues = 0;  ///< values per file whose line lay above N/2, not stored
};

/// Judges a request before any file is read: the channel count, the locations, and a name in
/// every row that needs a file and in at least one row (the record takes its size from a file).
/// Ok, or the refusal naming the row.
ImportStatus JudgeImportRequest(const ImportRequest& request);

/// Reads, checks and converts every file of the request (first judged by JudgeImportRequest). Ok with `out`
/// filled, or the first refusal: a row without a file where one is needed or a file that cannot be read
/// (CannotRead), a reader's refusal, a data file whose line count, first abscissa or step
/// differs from the sizing file's (relative 1e-6), or a spectrum beyond the line limit.
ImportStatus BuildImportedMeasurement(const ImportRequest& request, ImportedMeasurement& out);

/// Puts an imported measurement into the database under the IDs: a new ID gets a new key and
/// the three records are appended; a registered ID keeps its key and list positions, its records
/// are replaced (sensorType and spareFlag kept) and its pair-analysis records start again as new
/// ones from the new data (RenewPairRecords: no point, the windows of the new receivers; the
/// masks stay). The key's
/// IDs become the current ones and the work arrays grow to a whole record. Returns the key, or -1
/// (nothing changed) without a database or when an ID is too long.
int RegisterImportedMeasurement(const std::string& projID, const std::string& measIDText,
                                ImportedMeasurement&& imported);

/// The pretrigger share (%) of a time history whose first time is t0, in records of n samples:
/// 100 x (samples before time 0, rounded; negative when t0 > 0) / (n - 1), so that the display's
/// pretrigger rule gives every sample its own time.
double ImportTrigDelay(double t0, double dt, int n);

}  // namespace zv::fileio
