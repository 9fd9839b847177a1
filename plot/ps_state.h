#pragma once
// Library-internal: the one process-wide state of the PostScript writer and the small helpers
// that the drawing modules share (writing a line, messages, coordinate conversion). Page
// coordinates are PostScript points relative to the latest translated origin. Not for callers
// outside plot/: they use the ps_* operations.

#include <string>
#include <string_view>

namespace zv::plot::detail {

/// Result of a pen operation.
enum class PenResult { kDone, kBadCode, kDropped };

struct PsState {
  // Document.
  bool open = false;    // a document is being written
  bool toFile = false;  // the document goes to a file (else it stays in memory)
  std::string name;     // document name as given to ps_iniplot
  std::string text;     // the document written so far (kept after closing)
  int pageCount = 0;
  std::string fileFailure;  // why the last plopen or plclose failed to write its file ("" when neither did)

  // Coordinates.
  bool cmsMode = true;  // centimetre mode (else user mode)
  float scaleX = 0.0f;  // user window: points per user unit
  float scaleY = 0.0f;
  float offsetX = 0.0f;  // user window offsets, points
  float offsetY = 0.0f;
  float cosine = 1.0f;
  float sine = 0.0f;
  float pageX = 0.0f;  // page point, points
  float pageY = 0.0f;
  float penX = 0.0f;  // pen position in the units of the call that set it
  float penY = 0.0f;
  bool pathOpen = false;         // lines added to a path not yet stroked
  bool hasCurrentPoint = false;  // the interpreter is known to hold a current point
  double translateX = 0.0;       // sum of the translations of the current page, points
  double translateY = 0.0;

  // Bounding box, points.
  float xmin = 0.0f, ymin = 0.0f, xmax = 0.0f, ymax = 0.0f;

  // Text and settings kept across documents.
  std::string fontName;
  float charSize = 0.0f;
  bool banner = false;
  std::string queueName = "postscript";
  std::string printProgram = "lpr";
  int pen = 0;
};

/// The process-wide state.
PsState& State();

/// Appends text to the document; nothing happens while no document is open.
void Emit(std::string_view text);

/// printf-style line (C locale) appended to the document.
void EmitF(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Writes a message to the standard error stream, with a leading BEL when bell is true and the
/// program shows a window (a run without one writes no control character to its log).
void Message(std::string_view text, bool bell = true);

/// Pen operation in centimetres (traa) or user units (tras): converts, keeps the pen position
/// and runs the move encoder. kBadCode for codes outside 0..3, kDropped when a value or the
/// resulting page point is not a finite single-precision number.
PenResult PenCm(float x, float y, int code);
PenResult PenUser(float u, float v, int code);

/// Pen operation in the current coordinate mode.
PenResult PenCurrent(float x, float y, int code);

/// Converts a point (absolute) of the current mode to page points without drawing; false when
/// the result is not finite.
bool CurrentToPage(float x, float y, float& pageX, float& pageY);

/// True when a circle of radius r (points) around the page point (x, y) stays inside the range
/// that interpreters accept for arcs, counting the translations of the page.
bool ArcFits(double x, double y, double r);

/// Writes "X Y M" at the page point when the interpreter holds no current point, so that a
/// relative operator or show never meets an empty current point.
void EnsureCurrentPoint();

/// Writes "GSG" and clears the open-path flag when a path is open.
void StrokeOpenPath();

/// The scalefont size of a text size in centimetres: trunc(size x 37.5), at least 1.
int ScalefontSize(float size);

}  // namespace zv::plot::detail
