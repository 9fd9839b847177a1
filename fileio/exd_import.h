#pragma once
// Import of experimental dispersion curves in the first version's text layout (*.exd), which is
// also the layout of the program's own .exd export. A file is blocks of: an ID line
// ("ID : S1_[1:2]"), a count line ("...: n"), four lines that are skipped and n rows of phase
// velocity, frequency and wavelength (blanks, commas or tabs between them; further values are
// ignored). Where an ID line may stand, a unit line ("unit = 0" feet, any other number metres)
// may stand as well. The whole file is parsed before anything changes; then every curve becomes
// a measurement "<curve ID>@<file name>" of two channels and n + 1 lines whose pair (0, 1)
// holds the curve as its dispersion points.

#include <string>
#include <string_view>
#include <vector>

namespace zv::fileio {

inline constexpr char kExdFilePattern[] = "*.exd";
inline constexpr char kNewExdMeasIdText[] = "Please enter a new measurement ID.";

/// One curve of a file: its ID, the line of its ID line (1-based) and its points.
struct ExdCurve {
  std::string id;
  int line = 0;
  std::vector<double> velocity;
  std::vector<double> frequency;
  std::vector<double> wavelength;
};

/// A parsed file: the curves in file order and the unit of its last unit line.
struct ExdFile {
  bool unitRead = false;
  double unitFactor = 1.0;  ///< 0.3048 (feet) or 1.0 (metres)
  std::vector<ExdCurve> curves;
};

/// Result of a parse: ok, or the line (1-based) and the reason of the refusal.
struct ExdParse {
  bool ok = true;
  int line = 0;
  std::string message;
};

/// The first part of `text` delimited by "[" or "]", leading delimiters skipped. Returns 0.
int ExtractMeasID(std::string_view text, std::string& id);

/// Parses a whole file (lines of any length, ending in LF, CR LF or a lone CR). `fileName` (the file's
/// name without folder and extension) forms the measurement IDs, which may hold 255 characters.
/// Refused: a count that is missing, negative or larger than the lines left, a data row with
/// fewer than three numbers, with a number that is not finite or written with a decimal comma or
/// thousands separators, a row whose fields semicolons separate, rows whose fields commas alone
/// separate written with decimal commas (at the first data row), a measurement ID too long, a
/// file without a curve that holds a point. An ID line with nothing
/// left after its cuts (at "_" and "[", then at "[" and "]"), or a line shorter than six
/// characters where an ID line may stand, ends the file.
ExdParse ParseExdText(std::string_view text, const std::string& fileName, ExdFile& out);

/// Reads the file at `path` into the project (see the file comment). The project ID is HMSETUP's
/// PROJID. A unit line sets the length unit, converting the data held in another unit first;
/// the new set-ups take that unit's factor. A registered ID asks "The same measurement ID is in
/// the list. Overwrite it ?"; No asks "Please enter a new measurement ID." (an empty answer keeps
/// the ID, Cancel skips the curve). A curve of 0 points makes no measurement. The dispersion-curve
/// window is redrawn. Returns 0, or -1 ("Error in reading the file." with the path, line and
/// reason) with the project unchanged.
int LoadExdData(const std::string& path, const std::string& fileName);

/// File > Import > "Exp. Dispersion Data [Zelvora 1.0]": the "Load EXD file from Zelvora Ver 1."
/// dialog in ProjectDir, LoadExdData, then the dispersion-curve page.
void LoadExdFileMenuCallback(int menuBar, int menuItem, void* callbackData, int panel);

}  // namespace zv::fileio
