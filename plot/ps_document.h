#pragma once
// ZIRE_ZO PostScript writer, core: one document at a time (process-wide state) with header,
// prolog, pages and trailer; centimetre and user coordinates; the pen-move encoder; fonts and
// text placement. Page unit the point (1 cm = 72 / 2.54 points), coordinates written with one
// decimal. No nan or inf is ever written: a drawing call with a coordinate that is not finite is
// dropped. Messages go to stderr; nothing is written while no document is open.

#include <string>
#include <string_view>

namespace zv::plot {

/// Points per centimetre.
inline constexpr double kPointsPerCm = 28.3464566929134;

/// Version text written in the header.
inline constexpr const char* kZireZoVersion = "6.4";

// ---- Document -------------------------------------------------------------------------------

/// Opens the document file name (written to a temporary file beside it and renamed over it when
/// closed) and writes the header, prolog, flag page (banner on) and the first page's origin.
/// width (cm) has no effect. Returns 0, or -1 when the file cannot be created or a document is
/// already open (message on the standard error stream; the drawing calls then write nothing).
int ps_iniplot(const std::string& name, float width);

/// Why the last ps_iniplot refused its file or the last ps_endplot could not write it, as the safe
/// writer gave it ("<path>: the file is read-only", "<path>: cannot be written (No space left on
/// device)", ...); empty when neither failed, or the failure had no reason.
const std::string& PsFileFailureReason();

/// As ps_iniplot, but the document stays in memory (PsDocumentText); name goes into the header.
/// Returns 0, or -1 when a document is already open.
int PsIniplotInMemory(const std::string& name);

/// Ends the current page ("showpage") and starts the next one.
void ps_newpage();

/// Closes the document with its trailer; name goes into the end line. mode 'f' keeps the file;
/// 'd' prints it and deletes it when the print command succeeded; any other mode prints and
/// keeps it. Printing and deleting always concern the document just written. An empty name is
/// replaced by the document's name after the end line is written. Returns 0, or -1 when no
/// document was open, closing failed or printing failed.
int ps_endplot(std::string& name, char mode);

/// Closes the current document without completing it: its file is not written (an existing
/// file of that name stays as it was). Does nothing when no document is open.
void PsDiscardDocument();

/// Flag page at the start of every page on / off.
void ps_banner();
void ps_no_banner();

/// Replaces the print-queue name (reset by ps_iniplot from "PRINT_ZIRE_ZO", default "postscript").
void ps_queue_name(const std::string& name);

/// True while a document is open.
bool PsIsOpen();

/// Text of the document being written, or of the last one written (file or memory).
const std::string& PsDocumentText();

/// Program started for printing (default "lpr"), with the arguments -P, queue, file.
void PsSetPrintProgram(const std::string& program);

// ---- Coordinate systems --------------------------------------------------------------------

/// Moves the page origin to (x, y) cm of the present page coordinates (a move, then a
/// translate) and sets the pen position to (xa, ya).
void ps_origin(float x, float y, float xa, float ya);

/// User window: scales in cm per user unit, offsets in cm, rotation cosine and sine. Returns 1
/// and selects user mode when both scales are non-zero; else 0 and centimetre mode. Values that
/// are not finite leave the window unchanged and return 0 (centimetre mode).
int ps_echel(float scaleX, float scaleY, float offsetX, float offsetY, float cosine, float sine);

void ps_cms();
void ps_benson();
void ps_user();
/// 1 in centimetre mode, 0 in user mode.
int ps_is_cms();

// ---- Pen operations (return 1) ---------------------------------------------------------------

int ps_movea(float x, float y);
int ps_drawa(float x, float y);
int ps_mover(float dx, float dy);
int ps_drawr(float dx, float dy);
int ps_home();
int pmovba(float x, float y);
int plinba(float x, float y);
int pmovbr(float dx, float dy);
int plinbr(float dx, float dy);
int pmovsa(float x, float y);
int plinsa(float x, float y);
int pmovsr(float dx, float dy);
int plinsr(float dx, float dy);

/// Pen position: cm in centimetre mode, user units in user mode. Returns 1 (cm) or 0 (user).
int ps_where(float& x, float& y);

// ---- Internal operations on which the library is built ---------------------------------------

/// Pen operation in centimetres (traa) or user units (tras); code 0 move, 1 line, 2 relative
/// move, 3 relative line. Returns 1, or 0 when the code is invalid (message) or the call was
/// dropped (coordinates not finite).
int traa(float x, float y, int code);
int tras(float u, float v, int code);

/// Move encoder on page points. Returns 1, or 0 without writing for a code other than 0 to 3
/// or a point that is not finite.
int p_depl(float x, float y, int code);

/// Writes one text at the current point ("(text) S"). Returns 1, or 0 when the text has 200
/// characters or more (warning, nothing written).
int p_puts(std::string_view text);

/// Opens / closes the output file. Return 0, or -1 on failure (message).
int plopen(const std::string& name);
int plclose(const std::string& name);

// ---- Fonts and text placement ------------------------------------------------------------------

/// Selects the font (a PostScript name) at size cm (0: the current size). A name that is not a
/// valid PostScript name is refused with a warning.
void ps_font(const std::string& name, float size);

/// Current font at size cm. Sizes below 1/37.5 cm are written as 1.
void ps_size(float size);

/// Text at a pen operation (centimetres, ps_chara; user units, ps_chars) of the given code, in
/// size cm, turned by angle degrees.
void ps_chara(float x, float y, int code, std::string_view text, float size, int angle);
void ps_chars(float x, float y, int code, std::string_view text, float size, int angle);

}  // namespace zv::plot
