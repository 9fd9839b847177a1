#pragma once
// The files a measurement is imported from, listed in one place: time histories (*.tim),
// transfer functions (*.Hyx) and cross power spectra (*.Gyx) as text columns, and transfer
// functions and cross power spectra as universal-file-format dataset 58. The readers parse a
// byte buffer into the plain records below and report a refusal as a status with the message
// the user sees: the first line says what kind of fault it is, the second names the file, the
// line (1-based) and the fault. Frequencies in Hz, times in seconds.

#include <string>
#include <string_view>
#include <vector>

namespace zv::fileio {

/// The DATATYPE values of the import dialog.
enum class ImportDataType {
  TimeHistories = 0,
  TransferFunctions = 1,
  CrossPower = 2,
  TransferFunctions58 = 3,
  CrossPower58 = 4,
};

/// One entry of the format table.
struct ImportFormat {
  ImportDataType type;
  const char* label;        ///< LBLDATATYPE1 text
  const char* fileSpec;     ///< file-dialog pattern
  const char* dialogTitle;  ///< file-dialog title
};

/// The five formats, indexed by DATATYPE.
inline constexpr ImportFormat kImportFormats[] = {
    {ImportDataType::TimeHistories, "  Time Histories", "*.tim", "Load a time history data."},
    {ImportDataType::TransferFunctions, "  Transfer Functions", "*.Hyx", "Load a transfer function."},
    {ImportDataType::CrossPower, "  Cross Power Spectra", "*.Gyx", "Load a cross power spectrum."},
    {ImportDataType::TransferFunctions58, "  Transfer Functions(58 Format)", "*.*",
     "Load a transfer function (58 format)."},
    {ImportDataType::CrossPower58, "  Cross Power Spectra(58 Format)", "*.*",
     "Load a cross power spectrum (58 format)."},
};

/// The entry of a DATATYPE value; the last entry for values above 4, the first below 0.
const ImportFormat& ImportFormatOf(int dataType);

/// Largest time history (samples) and spectrum (frequency lines, the largest line count of the
/// hardware set-up) that an import takes; larger files are refused before anything is allocated.
inline constexpr int kMaxImportSamples = 1 << 20;
inline constexpr int kMaxImportLines = 1 << 19;

// First lines of the refusal messages.
inline constexpr char kErrorReadingFileText[] = "Error in reading the file.";
inline constexpr char kNotUff58Text[] = "Error: The file is not in 58 format.";
inline constexpr char kTypeNotMatchedText[] = "Error: The data type is not matched.";
inline constexpr char kUnevenAbscissaFormat[] = "Error: The abscissa is not evenly spaced in %s.";
inline constexpr char kBinaryUffText[] =
    "Error: Binary universal files (58b) cannot be read; save the file in ASCII format.";

/// Why a file was refused.
enum class ImportFault {
  None,
  CannotRead,      ///< missing or unreadable file
  BadData,         ///< a line or value that the format does not allow, too few or too many values
  NotUff58,        ///< not a universal file, or no dataset 58 in it
  TypeNotMatched,  ///< no dataset 58 of an accepted function type, or an unknown ordinate type
  Uneven,          ///< uneven abscissa of a dataset 58
  Binary58,        ///< a binary dataset 58
};

/// Result of a reader or of the import frame: Ok, or the fault with its message.
struct ImportStatus {
  ImportFault fault = ImportFault::None;
  std::string message;
  bool Ok() const { return fault == ImportFault::None; }
};

/// A refusal: the first line of its kind, then "<file>, line <n>: <detail>" (line 0 leaves the
/// line out, an empty file name the file). The uneven-abscissa message names the file in its first
/// line, so its second gives the line alone.
ImportStatus Refuse(ImportFault fault, std::string_view fileName, int line, std::string_view detail);

/// The fewest frequency lines a spectrum whose first line lies at `f0` can be imported from:
/// three from 0 Hz (a record leaves out the last line of such a file, the one at half the
/// sampling rate), two from above 0 Hz.
int MinimumSpectrumLines(double f0);

/// The refusal detail of a file with too few lines: "2 frequency lines; at least 3 are needed"
/// ("time samples" for a time history).
std::string TooFewLinesText(long long count, long long minimum, bool spectrum);

/// The refusal detail of a spectrum whose first frequency lies below 0 Hz.
std::string NegativeStartText(double f0);

/// What keeps an abscissa (at least two values) from rising in even steps: the first value not
/// above the one before it (Falls), a span too wide for a number (Unbounded, at the last value),
/// or a value more than `tolerance` x the step off the grid x[0] + j·step (Uneven). The value
/// named for Uneven is the first off the grid that the median step lays from x[0] (a missing or
/// extra line is the one step that differs, and the median is the step of the others), else the
/// first off the grid of the mean step. `step` is the mean step, (x.back() - x[0]) / (n - 1).
struct AbscissaFault {
  enum class Kind { None, Falls, Unbounded, Uneven };
  Kind kind = Kind::None;
  std::size_t index = 0;  ///< the value at fault
  double step = 0.0;
};
AbscissaFault CheckAbscissa(const std::vector<double>& x, double tolerance);

/// A time history as read: the first time, the step, and the samples.
struct TimeHistoryFile {
  double t0 = 0.0;
  double dt = 0.0;
  std::vector<double> samples;
};

/// A spectrum as read: the first frequency as the file gives it and the frequency used for it
/// (the same: the readers refuse a spectrum that starts below 0 Hz), the step, and the values
/// (imaginary parts 0 for real data).
struct SpectrumFile {
  double firstAbscissa = 0.0;
  double f0 = 0.0;
  double df = 0.0;
  std::vector<double> re;
  std::vector<double> im;
  int Count() const { return static_cast<int>(re.size()); }
};

/// Kind of a text-column spectrum file.
enum class SpectrumKind {
  TransferFunction,  ///< frequency, real part, imaginary part
  CrossPower,        ///< the same; the line at 0 Hz may omit its imaginary part (taken as 0)
};

/// How sure a reader is that a buffer holds its format.
enum class DetectResult {
  Mine,         ///< the format's signature is there
  NeedMore,     ///< the buffer ends before the signature can be judged
  Unsupported,  ///< the format, in a variant that cannot be read
  NotMine,      ///< another format
};

}  // namespace zv::fileio
