#pragma once
// The Export menu: Trace A and Trace B write what display window A or B of the analysis page
// shows, one text file per exported quantity with the quantity's extension, and "Exp.
// Dispersion Data" writes the experimental dispersion curves of the included pairs (*.exd).
// SaveTraceA is the batch form of Trace A: a given name, no questions. Files are replaced whole
// through a temporary file, and the files of one trace export all or none: a failed write is
// reported and leaves every file of the set as it was.

#include <optional>
#include <string>

namespace zv::fileio {

inline constexpr char kTraceSaveFailedFormat[] = "Error in saving the data into file %s.";
inline constexpr char kExdSaveFailedFormat[] = "Error in saving the exp. disp. curve into file %s.";
inline constexpr char kFileExistsOverwriteText[] = "File already exists. Do you want to overwrite it ?";
inline constexpr char kNoExdDataText[] = "No dispersion curves are available for export.";

/// Writes the files of display type `type` for window "A" or "B" of the analysis page, the
/// window's measurement and channels `ref` and `ch`. Without a file name a save dialog asks for
/// one (Cancel ends the export) and an existing chosen file is confirmed first; with a name
/// nothing is asked. Each file is the path with its extension replaced. The pair quantities of
/// types 3, 4 and 9 are written as the window draws them, from the pair's record or, for a pair
/// without one, from the record the display makes for the drawing, which is not kept; the Gabor
/// map (type 10) of a pair without a record is refused with NotAnalysedText, and that of a record
/// which holds no map with NoGaborMapText, before any dialog. Returns 0 when
/// written or cancelled; -1 when there is nothing to export (no records, a pair the data cannot
/// support, a type above 10), after that refusal, or when a file could not be written ("Error in
/// saving the data into file <path>.").
/// "channels <A> and <B> of measurement <quoted ID> have not been analysed" (1-based channels).
std::string NotAnalysedText(int channelA, int channelB, const std::string& measIDText);

/// Why the Gabor map of a pair whose record holds none (zv::analysis::HoldsGaborMap) is neither
/// drawn nor exported: "The pair of channels <A> and <B> of measurement <quoted ID> has no Gabor
/// map: press Calc on the Gabor panel (Masking > Gabor Transform) with the pair in window A."
/// (1-based channels).
std::string NoGaborMapText(int channelA, int channelB, const std::string& measIDText);

int SaveTraceData(int ref, int ch, int type, const std::string& window,
                  const std::optional<std::string>& fileName);

/// Trace A under the given name, without questions: SaveTraceData's result.
int SaveTraceA(const std::string& fileName);

/// Export > Trace A and Trace B: SaveTraceData with the window's rings and a dialog.
void Save_TraceACallback(int menuBar, int menuItem, void* callbackData, int panel);
void Save_TraceBCallback(int menuBar, int menuItem, void* callbackData, int panel);

/// Export > "Exp. Dispersion Data": asks for a "*.exd" path (confirming an existing file) and
/// writes the curves of every included pair. Without an included pair there is nothing to
/// write: "No dispersion curves are available for export." is shown, no dialog, no file.
void Export_ExdDataCallback(int menuBar, int menuItem, void* callbackData, int panel);

/// Registers the menu callbacks above and the batch command `export`. Returns 0 or the first
/// failure.
int RegisterExportCallbacks();

}  // namespace zv::fileio
