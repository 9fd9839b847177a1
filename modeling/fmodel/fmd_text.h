#pragma once
// The forward-model parameter file (.fmd): a keyword text of the analysis settings, the layer
// table, the global curve and the array curves with their receivers and pairs, always both
// curve sections. Numbers are printed and parsed in the "C" locale. wavelengthA, the
// capacities and the plot colour and marker are not stored; the reader recomputes wavelengthA
// as velocity / x (0 for an x that is not positive).

#include <string>
#include <string_view>

#include "modeling/records/fmodel_record.h"

namespace zv::model {

/// The file's text for r. A fixed-width value that fills its whole field is preceded by a
/// blank, so that values running together on a line still read back.
std::string FmdText(const FModelRecord& r);

/// The file's text for r as a save writes it, judged as ParseFmdText judges it: true with the
/// text, or false with the reason ("as written, line 6: layer 1: Invalid value of Vp, Vs or
/// Poisson's Ratio !") when a row, as its fixed decimals write it, would be refused on reading
/// (Vp 141.4214 and Vs 100 without a Poisson's ratio are written 141.42 and 100.00, below
/// sqrt(2) Vs); such a file is not to be written.
bool WrittenFmdText(const FModelRecord& r, std::string& text, std::string& message);

/// Reads a file's text over a copy of `base`: a UTF-8 byte-order mark is skipped, the writer's
/// lines are matched in order, one by one (LF, CRLF, CR CR LF or a lone CR ends a line),
/// keywords exactly (letter case included), a blank of the writer matching any run of blanks or
/// tabs or none; each row must hold exactly the numbers the writer writes on it. Every count is
/// checked against its limit and against the bytes left before arrays grow. Every number must be
/// finite and written with a point (a decimal comma, thousands separators or semicolons are
/// refused, named), and every value the panel or a run would refuse is refused at its line: an
/// analysis other than 2, 3 or 4, no layer, a layer row the run refuses (LayerRowFault), a
/// sublayer count outside the panel's range or a 3-D mesh the engine cannot hold
/// (MeshSettingsFault), a curve type other than 1 or 2, receivers other than 3 or 4, a domain
/// other than 1 or 2, a receiver set-up the run refuses for the chosen curve type (the parts of
/// ReceiverFault, each at its line). Nothing but blank lines may follow the last pair. Returns
/// true with the record in `out`, or false (`out` untouched) at the first fault, with the line
/// and the fault in `message` ("line 2: nLayers is not followed by ...").
bool ParseFmdText(std::string_view text, const FModelRecord& base, FModelRecord& out, std::string& message);

}  // namespace zv::model
