/*
 * Keeps one process-wide PsState and builds the whole PostScript document as text in it, writing
 * the file only when the document closes. Drawing calls go through PenCm or PenUser, which check
 * the code and finiteness, convert to page points and pass the point to Depl. Depl writes the move
 * and line operators and keeps pageX/pageY and the bounding box. KeepPen separately tracks the pen
 * position in the caller's units. The order is ps_iniplot or PsIniplotInMemory, then drawing and
 * ps_newpage, then ps_endplot or PsDiscardDocument; while no document is open, Emit and EmitF drop
 * all text.
 */
#include "plot/ps_document.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "numerics/outside_input.h"
#include "platform/ui/events.h"
#include "platform/files/replace_file.h"
#include "plot/ps_format.h"
#include "plot/ps_state.h"
#include "plot/run_program.h"

namespace zv::plot {

namespace detail {

namespace {

// Bounding box at the start of a document: the box written when nothing was drawn.
constexpr float kBoxXmin = 576.0f;
// The minima start above the maxima, so Depl's min/max updates can only lower xmin below 576 and
// raise xmax above 15; a single point at x = 100 makes both 100.
constexpr float kBoxYmin = 756.0f;
constexpr float kBoxXmax = 15.0f;
constexpr float kBoxYmax = 72.0f;

// Page coordinates beyond this (points) are outside what printers address; used for the origin
// warnings (in centimetres) and as the range in which arcs are drawn.
constexpr double kPageLimitPoints = 32767.0;

// True when v is finite and representable as a finite float.
bool FitsFloat(double v) {
  // Checked before any cast to float, so a finite double beyond FLT_MAX never becomes inf in the
  // state or the text.
  return std::isfinite(v) && std::fabs(v) <= static_cast<double>(FLT_MAX);
}

}  // namespace

// Function-local static: created on the first call and shared by every function of the writer for
// the life of the process.
PsState& State() {
  static PsState state;
  return state;
}

void Emit(std::string_view text) {
  PsState& s = State();
  if (s.open) s.text.append(text);
}

void EmitF(const char* format, ...) {
  if (!State().open) return;
  va_list args;
  va_start(args, format);
  State().text += FormatCv(format, args);
  va_end(args);
}

// The bell character is prefixed only when bell is set and a front end exists; the line goes out
// in one write and is flushed at once.
void Message(std::string_view text, bool bell) {
  std::string line;
  if (bell && zv::ui::HasFrontEnd()) line.push_back('\a');
  line.append(text);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// PostScript has no current point at the start or after showpage, but show and the relative
// operators need one, so an absolute move to the tracked page position is written once and the
// flag remembers it.
void EnsureCurrentPoint() {
  PsState& s = State();
  if (s.hasCurrentPoint) return;
  EmitF("%.1f %.1f M\n", s.pageX, s.pageY);
  s.hasCurrentPoint = true;
}

// GSG strokes inside gsave/grestore, so the path survives in the graphics state; clearing pathOpen
// makes the next line begin with newpath.
void StrokeOpenPath() {
  PsState& s = State();
  if (!s.pathOpen) return;
  Emit("GSG\n");
  s.pathOpen = false;
}

// Example: 0.4 cm gives trunc(15.0) = 15; anything below 1, nan included since it fails the
// comparison, gives 1, and values from INT_MAX up are clamped before the cast.
int ScalefontSize(float size) {
  const double scaled = std::trunc(static_cast<double>(size) * 37.5);
  if (!(scaled >= 1.0)) return 1;
  if (scaled >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(scaled);
}

// Adds the accumulated translation to reach untranslated page points and widens by the radius, so
// the whole circle must lie within ±32767 points; x 100, translateX 28.3 and r 50 give 178.3.
bool ArcFits(double x, double y, double r) {
  const double ax = std::fabs(x + State().translateX) + std::fabs(r);
  const double ay = std::fabs(y + State().translateY) + std::fabs(r);
  return std::isfinite(ax) && std::isfinite(ay) && ax <= kPageLimitPoints && ay <= kPageLimitPoints;
}

namespace {

// Move encoder; the point is checked before anything is written.
int Depl(double x, double y, int code) {
  PsState& s = State();
  if (code < 0 || code > 3) return 0;
  // Codes 0 and 1 are absolute page points, 2 and 3 displacements from pageX/pageY: pageX 100 with
  // code 3 and x 10 gives nx 110. All four values are checked before anything is written, so a
  // refused point changes neither the text nor the state.
  const bool relative = code >= 2;
  const double nx = relative ? s.pageX + x : x;
  const double ny = relative ? s.pageY + y : y;
  if (!FitsFloat(x) || !FitsFloat(y) || !FitsFloat(nx) || !FitsFloat(ny)) return 0;
  // Adding 0 turns a negative zero into 0, so that "-0.0" is never written for an exact zero.
  const float fx = static_cast<float>(x + 0.0);
  const float fy = static_cast<float>(y + 0.0);

  switch (code) {
    case 0:
      // A move ends the current drawing: any open path is stroked before the moveto.
      StrokeOpenPath();
      EmitF("%.1f %.1f M\n", fx, fy);
      break;
    case 1:
      // A line with no open path starts a new one at the last page position, so the segment joins
      // where the previous operation left off.
      if (!s.pathOpen) {
        EmitF("newpath\n%.1f %.1f M\n", s.pageX, s.pageY);
        s.pathOpen = true;
      } else {
        EnsureCurrentPoint();
      }
      EmitF("%.1f %.1f L\n", fx, fy);
      break;
    case 2:
      EnsureCurrentPoint();
      EmitF("%.1f %.1f rM\n", fx, fy);
      // The relative move is written before the stroke, so it joins the path without adding a
      // visible segment.
      StrokeOpenPath();
      break;
    default:
      if (!s.pathOpen) {
        EmitF("newpath\n%.1f %.1f M\n", s.pageX, s.pageY);
        s.pathOpen = true;
      } else {
        EnsureCurrentPoint();
      }
      EmitF("%.1f %.1f rL\n", fx, fy);
      break;
  }
  // The bounding box follows every accepted point, moves included.
  s.hasCurrentPoint = true;
  s.pageX = static_cast<float>(nx);
  s.pageY = static_cast<float>(ny);
  s.xmin = std::min(s.xmin, s.pageX);
  s.xmax = std::max(s.xmax, s.pageX);
  s.ymin = std::min(s.ymin, s.pageY);
  s.ymax = std::max(s.ymax, s.pageY);
  return 1;
}

// Keeps the pen position of an accepted pen operation.
void KeepPen(float x, float y, int code) {
  // penX/penY are in the caller's units (cm or user units), unlike pageX/pageY in points; codes 0
  // and 1 replace them, 2 and 3 add to them.
  PsState& s = State();
  if (code < 2) {
    s.penX = x;
    s.penY = y;
  } else {
    s.penX += x;
    s.penY += y;
  }
}

// User point or displacement to page points (offsets only for absolute codes).
void UserToPage(float u, float v, bool absolute, double& x, double& y) {
  const PsState& s = State();
  // Rotates by the stored cosine and sine, then scales to points: with cosine 0 and sine 1, (u, v)
  // = (1, 0) gives a = 0, b = 1, so x = offsetX and y = scaleY. Displacements skip the offsets.
  const double a = static_cast<double>(u) * s.cosine - static_cast<double>(v) * s.sine;
  const double b = static_cast<double>(u) * s.sine + static_cast<double>(v) * s.cosine;
  x = a * s.scaleX + (absolute ? s.offsetX : 0.0);
  y = b * s.scaleY + (absolute ? s.offsetY : 0.0);
}

}  // namespace

PenResult PenCm(float x, float y, int code) {
  // An invalid code is reported and gives kBadCode; non-finite input or a point Depl refuses gives
  // kDropped silently. The pen position changes only on kDone.
  if (code < 0 || code > 3) {
    Message(FormatC("Illegal code %d dans TRAA\n", code));
    return PenResult::kBadCode;
  }
  if (!AllFinite({x, y})) return PenResult::kDropped;
  if (!Depl(x * kPointsPerCm, y * kPointsPerCm, code)) return PenResult::kDropped;
  KeepPen(x, y, code);
  return PenResult::kDone;
}

PenResult PenUser(float u, float v, int code) {
  if (code < 0 || code > 3) {
    Message(FormatC("Illegal code %d in TRAS\n", code));
    return PenResult::kBadCode;
  }
  if (!AllFinite({u, v})) return PenResult::kDropped;
  double x = 0.0, y = 0.0;
  UserToPage(u, v, code < 2, x, y);
  if (!Depl(x, y, code)) return PenResult::kDropped;
  KeepPen(u, v, code);
  return PenResult::kDone;
}

PenResult PenCurrent(float x, float y, int code) {
  // The mode alone decides whether x and y are centimetres or user units.
  return State().cmsMode ? PenCm(x, y, code) : PenUser(x, y, code);
}

// Converts an absolute point of the current mode to page points without writing or moving; false
// when the input or result is not finite or beyond float range.
bool CurrentToPage(float x, float y, float& pageX, float& pageY) {
  if (!AllFinite({x, y})) return false;
  double px = 0.0, py = 0.0;
  if (State().cmsMode) {
    px = x * kPointsPerCm;
    py = y * kPointsPerCm;
  } else {
    UserToPage(x, y, true, px, py);
  }
  if (!FitsFloat(px) || !FitsFloat(py)) return false;
  pageX = static_cast<float>(px);
  pageY = static_cast<float>(py);
  return true;
}

}  // namespace detail

using detail::Emit;
using detail::EmitF;
using detail::Message;
using detail::PsState;
using detail::State;

namespace {

constexpr float kOriginLimitCm = 1155.946944f;  // 32767 points

void WriteHeader(const std::string& name) {
  Emit("%!PS-Adobe-2.0 EPSF-1.2\n");
  // EmitF formats printf-style, so each literal percent sign is doubled: "%%%%Creator" comes out
  // as "%%Creator", while Emit writes its text as given.
  EmitF("%%ZIRE_ZO V%s\n%%%%Creator: %s\n", kZireZoVersion, "MS/DOS");
  EmitF("%%%%Title: %s\n", CommentSafe(name).c_str());
  EmitF("%%%%CreationDate: %s\n", "now...");
  // The box is announced nowhere here: Ghostscript 10.0 takes "%%BoundingBox: (atend)" in the
  // comments of an EPS file for a malformed box and stops with an error, so the trailer alone
  // carries it.
  Emit("%%Pages: (atend)\n");
  Emit("%%EndComments\n");
}

void WriteProlog() {
  // This save pairs with the restore plclose writes; M, rM, L, rL, S and GSG are the names Depl,
  // p_puts and StrokeOpenPath write.
  Emit("save\n");
  Emit("/M { moveto } bind def\n");
  Emit("/rM { rmoveto } bind def\n");
  Emit("/L { lineto } bind def\n");
  Emit("/rL { rlineto } bind def\n");
  Emit("/S { show } bind def\n");
  Emit("/GSG { gsave stroke grestore } bind def\n");
}

// Flag page: a framed strip along the bottom of the page with date, name, system and page.
void WriteFlagPage() {
  // Drawn with traa in centimetres from the page origin: a 19.5 by 1 cm frame at (0.8, 0.8), a
  // divider 18.5 cm along, then date, name, system and page texts, ending with a move to (0, 0).
  PsState& s = State();
  Emit("%%Beginning of the flag page\n");
  traa(0.8f, 0.8f, 0);
  traa(19.5f, 0.0f, 3);
  traa(0.0f, 1.0f, 3);
  traa(-19.5f, 0.0f, 3);
  traa(0.0f, -1.0f, 3);
  traa(18.5f, 0.0f, 2);
  traa(0.0f, 1.0f, 3);
  traa(1.0f, 1.15f, 0);
  ps_font("Times-Roman", 0.4f);
  ps_chara(0.0f, 0.0f, 2, "now...", 0.4f, 0);
  traa(8.0f, 1.1f, 0);
  ps_font("NewCenturySchlbk-BoldItalic", 0.5f);
  ps_chara(0.0f, 0.0f, 2, s.name, 0.5f, 0);
  traa(16.0f, 1.15f, 0);
  ps_font("Times-Roman", 0.4f);
  ps_chara(0.0f, 0.0f, 2, "MS/DOS", 0.4f, 0);
  traa(19.5f, 1.15f, 0);
  ps_chara(0.0f, 0.0f, 2, FormatC("%2d", s.pageCount), 0.4f, 0);
  traa(0.0f, 0.0f, 0);
  Emit("%%End of the flag page\n");
}

// Everything ps_iniplot does once the output is open.
void StartDocument(const std::string& name) {
  PsState& s = State();
  s.name = name;
  s.text.clear();
  s.pageCount = 1;
  // Every document starts in centimetre mode with a points-per-cm scale and no rotation, whatever
  // window a previous document set.
  s.cmsMode = true;
  s.scaleX = static_cast<float>(kPointsPerCm);
  s.scaleY = static_cast<float>(kPointsPerCm);
  s.cosine = 1.0f;
  s.sine = 0.0f;
  const char* queue = std::getenv("PRINT_ZIRE_ZO");
  s.queueName = queue ? queue : "postscript";
  s.hasCurrentPoint = false;
  s.translateX = 0.0;
  s.translateY = 0.0;

  WriteHeader(name);
  WriteProlog();
  if (s.banner) WriteFlagPage();
  // The origin is moved to (1, 2) cm before the bounding box is reset, so neither the flag page
  // nor this move enters the box.
  ps_origin(1.0f, 2.0f, 0.0f, 0.0f);
  s.xmin = detail::kBoxXmin;
  s.ymin = detail::kBoxYmin;
  s.xmax = detail::kBoxXmax;
  s.ymax = detail::kBoxYmax;
}

// Hands the document file to the print command; 0 when the command succeeded.
int PrintFile(const std::string& path) {
  const PsState& s = State();
  // A file name that starts with '-' would be read as an option.
  const std::string file = (!path.empty() && path[0] == '-') ? "./" + path : path;
  std::string error;
  const int status = RunProgram({s.printProgram, "-P", s.queueName, file}, error);
  // A negative status is reported with RunProgram's error text, a positive one as the print
  // command's status.
  if (status == 0) return 0;
  if (status < 0) {
    Message(FormatC("ZIRE_ZO error: Cannot print the PostScript file %s: %s\n",
                    zv::numerics::QuotedInput(path).c_str(), error.c_str()));
  } else {
    Message(FormatC("ZIRE_ZO error: Printing the PostScript file %s failed (status %d)\n",
                    zv::numerics::QuotedInput(path).c_str(), status));
  }
  return -1;
}

}  // namespace

// ---- Document -------------------------------------------------------------------------------

int plopen(const std::string& name) {
  PsState& s = State();
  // Reports, stores the reason for PsFileFailureReason and yields -1.
  const auto fail = [&name, &s](const std::string& reason) {
    Message(FormatC("ZIRE_ZO error: Impossible to open the PostScript file %s \n",
                    zv::numerics::QuotedInput(name).c_str()) +
            (reason.empty() ? "" : reason + "\n"));
    s.fileFailure = reason;
    return -1;
  };
  s.fileFailure.clear();
  // An already open document or an empty name is refused with an empty reason.
  if (s.open || name.empty()) return fail("");
  // The file is written whole when the document closes; what would refuse it refuses it now.
  std::string target;
  std::string reason;
  if (zv::files::ReplaceTarget(name, target, reason) < 0) return fail(reason);
  // Nothing reaches the disk here; the text builds in memory until plclose.
  s.toFile = true;
  s.open = true;
  return 0;
}

int plclose(const std::string& name) {
  PsState& s = State();
  if (!s.open) return -1;
  // A path still open is stroked before showpage so its last segments appear.
  if (s.pathOpen) Emit("stroke\n");
  Emit("showpage\nrestore\n");
  // The box holds every point Depl accepted, or the starting values when nothing was drawn.
  EmitF("%%%%BoundingBox: %.1f %.1f %.1f %.1f\n", s.xmin, s.ymin, s.xmax, s.ymax);
  EmitF("%%%%Pages: %d\n", s.pageCount);
  EmitF("%%%%End of File %s\n", CommentSafe(name).c_str());
  s.open = false;
  s.hasCurrentPoint = false;
  // An in-memory document ends here, its text left in the state for PsDocumentText.
  if (!s.toFile) return 0;
  std::string& reason = s.fileFailure;
  reason.clear();
  // The file is written under the name the document was opened with; the name argument only
  // reaches the end line.
  if (zv::files::ReplaceFile(s.name, s.text, false, reason) != 0) {
    Message(FormatC("ZIRE_ZO error: Problem when closing the %s PostScript file\n",
                    zv::numerics::QuotedInput(name).c_str()) +
            reason + "\n");
    return -1;
  }
  return 0;
}

int ps_iniplot(const std::string& name, float /*width*/) {
  State().fileFailure.clear();
  // Checked here to give a message of its own before plopen would refuse; width is never read.
  if (State().open) {
    Message(FormatC("ZIRE_ZO error: a PostScript document is already open; %s not opened\n",
                    zv::numerics::QuotedInput(name).c_str()));
    return -1;
  }
  if (plopen(name) != 0) return -1;
  StartDocument(name);
  return 0;
}

const std::string& PsFileFailureReason() {
  return State().fileFailure;
}

int PsIniplotInMemory(const std::string& name) {
  PsState& s = State();
  if (s.open) {
    Message(FormatC("ZIRE_ZO error: a PostScript document is already open; %s not opened\n",
                    zv::numerics::QuotedInput(name).c_str()));
    return -1;
  }
  // No plopen: toFile false makes plclose stop before writing any file.
  s.open = true;
  s.toFile = false;
  StartDocument(name);
  return 0;
}

void ps_newpage() {
  PsState& s = State();
  if (!s.open) return;
  Emit("showpage\n");
  s.pageCount++;
  // showpage resets the graphics state: no current point, no translation.
  s.hasCurrentPoint = false;
  s.translateX = 0.0;
  s.translateY = 0.0;
  // Flag page and origin are redone, but the bounding box is not reset, so it covers all pages.
  if (s.banner) WriteFlagPage();
  ps_origin(1.0f, 2.0f, 0.0f, 0.0f);
}

int ps_endplot(std::string& name, char mode) {
  PsState& s = State();
  if (!s.open) return -1;
  Emit("GSG\n");
  const bool toFile = s.toFile;
  const int closed = plclose(name);
  // The name is filled in only after plclose wrote the end line, so an empty name leaves that line
  // empty but comes back filled.
  if (name.empty()) name = s.name;
  if (closed != 0) return -1;
  // Mode 'f' and in-memory documents stop here and are never printed.
  if (mode == 'f' || !toFile) return 0;
  if (PrintFile(s.name) != 0) return -1;
  // The file is deleted only in mode 'd' and only after printing succeeded.
  if (mode == 'd' && std::remove(s.name.c_str()) != 0) {
    Message(FormatC("ZIRE_ZO error: Cannot delete the PostScript file %s\n",
                    zv::numerics::QuotedInput(s.name).c_str()));
    return -1;
  }
  return 0;
}

void PsDiscardDocument() {
  // Only marks the document closed: no trailer, no file written, and the unfinished text stays in
  // the state.
  PsState& s = State();
  if (!s.open) return;
  s.open = false;
  s.hasCurrentPoint = false;
}

void ps_banner() {
  State().banner = true;
}
void ps_no_banner() {
  State().banner = false;
}
void ps_queue_name(const std::string& name) {
  State().queueName = name;
}
bool PsIsOpen() {
  return State().open;
}
const std::string& PsDocumentText() {
  return State().text;
}
void PsSetPrintProgram(const std::string& program) {
  State().printProgram = program;
}

// ---- Coordinate systems --------------------------------------------------------------------

void ps_origin(float x, float y, float xa, float ya) {
  PsState& s = State();
  if (!AllFinite({x, y, xa, ya})) return;
  // The move goes through PenCm, so x and y are centimetres in either mode, in the present
  // translation; a dropped move leaves the origin as it was.
  if (detail::PenCm(x, y, 0) != detail::PenResult::kDone) return;
  // Set after the move, so the new origin reads as (xa, ya) to ps_where and the relative pen
  // operations.
  s.penX = xa;
  s.penY = ya;
  // Only the first value out of range is reported, and the origin is set anyway.
  if (xa < -kOriginLimitCm || xa > kOriginLimitCm) {
    Message("ZIRE_ZO: ps_origin warning: XA exceeding limits\n", false);
  } else if (ya < -kOriginLimitCm || ya > kOriginLimitCm) {
    Message("ZIRE_ZO: ps_origin warning: YA exceeding limits\n", false);
  }
  EmitF("%.1f %.1f translate\n", s.pageX, s.pageY);
  // Translations compose in PostScript, so the totals are summed for ArcFits; origin (1, 2) cm
  // translates by 28.3 and 56.7 points.
  s.translateX += s.pageX;
  s.translateY += s.pageY;
}

int ps_echel(float scaleX, float scaleY, float offsetX, float offsetY, float cosine, float sine) {
  PsState& s = State();
  if (!AllFinite({scaleX, scaleY, offsetX, offsetY, cosine, sine})) {
    s.cmsMode = true;
    return 0;
  }
  // Stored as points per user unit: 2 cm per unit gives about 56.69.
  s.scaleX = static_cast<float>(scaleX * kPointsPerCm);
  s.scaleY = static_cast<float>(scaleY * kPointsPerCm);
  s.offsetX = static_cast<float>(offsetX * kPointsPerCm);
  s.offsetY = static_cast<float>(offsetY * kPointsPerCm);
  s.cosine = cosine;
  s.sine = sine;
  // A zero scale selects centimetre mode although the other window values are stored.
  s.cmsMode = !(scaleX != 0.0f && scaleY != 0.0f);
  return s.cmsMode ? 0 : 1;
}

void ps_cms() {
  State().cmsMode = true;
}
void ps_benson() {
  State().cmsMode = true;
}
void ps_user() {
  State().cmsMode = false;
}
int ps_is_cms() {
  return State().cmsMode ? 1 : 0;
}

// ---- Pen operations ------------------------------------------------------------------------

int ps_movea(float x, float y) {
  // Pen operations return 1 whatever PenCurrent reports, so an invalid or dropped call is
  // invisible to the caller.
  detail::PenCurrent(x, y, 0);
  return 1;
}
int ps_drawa(float x, float y) {
  detail::PenCurrent(x, y, 1);
  return 1;
}
int ps_mover(float dx, float dy) {
  detail::PenCurrent(dx, dy, 2);
  return 1;
}
int ps_drawr(float dx, float dy) {
  detail::PenCurrent(dx, dy, 3);
  return 1;
}
int ps_home() {
  detail::PenCurrent(0.0f, 0.0f, 0);
  return 1;
}
// The pmovb/plinb family always works in centimetres and the pmovs/plins family in user units,
// whatever the current mode.
int pmovba(float x, float y) {
  detail::PenCm(x, y, 0);
  return 1;
}
int plinba(float x, float y) {
  detail::PenCm(x, y, 1);
  return 1;
}
int pmovbr(float dx, float dy) {
  detail::PenCm(dx, dy, 2);
  return 1;
}
int plinbr(float dx, float dy) {
  detail::PenCm(dx, dy, 3);
  return 1;
}
int pmovsa(float x, float y) {
  detail::PenUser(x, y, 0);
  return 1;
}
int plinsa(float x, float y) {
  detail::PenUser(x, y, 1);
  return 1;
}
int pmovsr(float dx, float dy) {
  detail::PenUser(dx, dy, 2);
  return 1;
}
int plinsr(float dx, float dy) {
  detail::PenUser(dx, dy, 3);
  return 1;
}

// The pen position comes back unconverted; the return value says which units it is in.
int ps_where(float& x, float& y) {
  const PsState& s = State();
  x = s.penX;
  y = s.penY;
  return s.cmsMode ? 1 : 0;
}

int traa(float x, float y, int code) {
  return detail::PenCm(x, y, code) == detail::PenResult::kDone ? 1 : 0;
}
int tras(float u, float v, int code) {
  return detail::PenUser(u, v, code) == detail::PenResult::kDone ? 1 : 0;
}
// Goes straight to Depl in page points: no mode, no scaling and no KeepPen, so the pen position
// stays put.
int p_depl(float x, float y, int code) {
  return detail::Depl(x, y, code);
}

int p_puts(std::string_view text) {
  if (text.size() >= 200) {
    Message(FormatC("ZIRE_ZO warning: String too long:\n %s\nIgnored\n",
                    zv::numerics::QuotedInput(text).c_str()));
    return 0;
  }
  // show needs a current point, which may be lacking after showpage.
  detail::EnsureCurrentPoint();
  Emit("(");
  Emit(EscapePsString(text));
  Emit(") S\n");
  return 1;
}

// ---- Fonts and text placement ----------------------------------------------------------------

void ps_font(const std::string& name, float size) {
  PsState& s = State();
  if (!IsPsName(name)) {
    Message(FormatC("ZIRE_ZO warning: invalid font name %s ignored\n",
                    zv::numerics::QuotedArgument(name).c_str()));
    return;
  }
  // A non-finite size is ignored without a warning.
  if (!std::isfinite(size)) return;
  if (size == 0.0f) size = s.charSize;
  s.fontName = name;
  // The size becomes an integer scalefont value: 0.5 cm gives 18.
  EmitF("/%s findfont %d scalefont setfont\n", name.c_str(), detail::ScalefontSize(size));
  s.charSize = size;
}

void ps_size(float size) {
  PsState& s = State();
  if (!std::isfinite(size)) return;
  // A size asked for before any font was chosen uses Courier rather than an empty name.
  const std::string& font = s.fontName.empty() ? std::string("Courier") : s.fontName;
  EmitF("/%s findfont %d scalefont setfont\n", font.c_str(), detail::ScalefontSize(size));
  // The fallback name is not stored, so later calls keep using Courier until ps_font sets a name.
  s.charSize = size;
}

namespace {

void Chara(detail::PenResult moved, std::string_view text, float size, int angle) {
  // Only kDropped suppresses the text; after kBadCode the text is still written at the unchanged
  // current point.
  if (moved == detail::PenResult::kDropped) return;
  if (size != State().charSize) ps_size(size);
  // The rotation lives inside gsave/grestore, so it ends with this text.
  if (angle != 0) EmitF("gsave\n %d rotate\n", angle);
  p_puts(text);
  if (angle != 0) Emit("grestore\n");
}

}  // namespace

void ps_chara(float x, float y, int code, std::string_view text, float size, int angle) {
  Chara(detail::PenCm(x, y, code), text, size, angle);
}

void ps_chars(float x, float y, int code, std::string_view text, float size, int angle) {
  Chara(detail::PenUser(x, y, code), text, size, angle);
}

}  // namespace zv::plot
