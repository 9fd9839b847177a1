#pragma once
// Section 4 of the project file, the modeling section, which runs to the end of the file: A the
// image of FModelParam, B that of TheoDispInfo (41 items each), C that of SMP, D that of INV
// (25 items each, history rows 0..nHistory), E the item values of the model-source lists
// ITERNO, COPYPRF and INV_SMP, then F the wavelength filter of the dispersion points (one f64,
// written only when it is not 0 or G follows; a file that ends after E has the filter 0, the
// start-up value), then G the last row of INV's history (one int32, written only when it is not
// 0; a file that ends before G leaves the last row to the items of ITERNO, as older files do,
// and is written again without G while its items give that row and H is not written), then H the
// highlighted item of each list (three int32, written only when some list highlights another
// item than an open of a file without H gives it, OpenedHighlights; F and G are then written too).
// Arrays are stored from index 0, either to their capacity or to a count. An older, shorter file
// ends after section 3 or after image A, B or D; ReadModeling says which through its
// SectionResult.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "fileio/byte_buffer.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"

namespace zv::fileio {

/// What ReadModeling found: the whole section, or the first part an older file lacks.
enum SectionResult : int {
  kSectionComplete = 0,
  kFModelAbsent = -1,    ///< the file ends after section 3 (or stores 0 as FModelParam's capLayers)
  kTheoDispAbsent = -2,  ///< it ends after image A
  kSmpAbsent = -3,       ///< it ends after image B
  kListsAbsent = -5,     ///< it ends after image D
};

/// The index of the item each model-source list highlights, in the order ITERNO, COPYPRF,
/// INV_SMP; -1 for an empty list.
using ModelSourceHighlights = std::array<int, 3>;

/// Item values of the three model-source lists, in list order (ModelSourceIndex values: 0 the
/// given model, -k row k of SMP, +k row k of INV). invSmp[0] stands for "Given Model P.".
struct ModelSourceValues {
  std::vector<int> iterNo;   ///< ITERNO of EXDTHD
  std::vector<int> copyPrf;  ///< COPYPRF of FMODELING
  std::vector<int> invSmp;   ///< INV_SMP of INVERSION
  /// Part H: set only when the lists highlight other items than OpenedHighlights gives them.
  std::optional<ModelSourceHighlights> highlighted = std::nullopt;
};

/// What the lists highlight after the open of a file without part H: in ITERNO the item of the
/// last row of INV's history (`lastRow`) when it is listed, else its last item (the item every
/// command that fills it leaves highlighted); the first item of COPYPRF, and of INV_SMP, which is
/// stored with the given model at least.
ModelSourceHighlights OpenedHighlights(const ModelSourceValues& lists, int lastRow);

/// The records of section 4 as read; a record the file lacks stays null.
struct ModelingRecords {
  std::unique_ptr<zv::model::FModelRecord> fmodel;
  std::unique_ptr<zv::model::FModelRecord> theo;
  std::unique_ptr<zv::model::InvAnalRecord> smp;
  std::unique_ptr<zv::model::InvAnalRecord> inv;
  ModelSourceValues lists;
  double wavelengthFilter = 0.0;        ///< part F (0 when the file ends after E)
  std::optional<int> lastInvIteration;  ///< part G (none when the file ends before it)
};

/// Image A (theoretical false) or B (true): B leaves out arrayFreq, arrayVel and arrayWaveL when
/// nDispPoints x nDispCurves is 0.
void StoreFModelImage(ByteWriter& out, const zv::model::FModelRecord& r, bool theoretical);
/// Image C or D.
void StoreInvAnalImage(ByteWriter& out, const zv::model::InvAnalRecord& r);
/// Part E (part H is StoreModeling's). An INV_SMP without items is stored as the given model
/// alone (count 1, value 0).
void StoreModelSourceValues(ByteWriter& out, const ModelSourceValues& lists);
/// The whole section: A, B, C (SMP), D (INV), E, F when the wavelength filter is a number other
/// than 0 or G follows, G when the last row of INV's history (within the rows INV has) is not 0
/// or H follows, unless lastRowFromItems is set (the project was read from a file without G), the
/// items of ITERNO give that row (LastRowOfItems) and H does not follow, and H when the lists carry
/// their highlighted items. D holds the rows 0..runCount, or 0..the last row when that lies beyond
/// runCount, so that no row of the last inversion is lost; its count item then says so.
void StoreModeling(ByteWriter& out, const zv::model::FModelRecord& fmodel,
                   const zv::model::FModelRecord& theo, const zv::model::InvAnalRecord& smp,
                   const zv::model::InvAnalRecord& inv, const ModelSourceValues& lists,
                   double wavelengthFilter = 0.0, int lastInvIteration = 0, bool lastRowFromItems = false);

/// The last row of INV's history that a file without part G gives: the largest k of the "INV k"
/// items of ITERNO, within 0..rowCount (INV's count of rows after row 0).
int LastRowOfItems(const std::vector<int>& iterNo, int rowCount);

/// Reads section 4 from the reader's position to the end of the data into `out` and returns
/// the SectionResult; the records after the first missing one stay null. A cut anywhere else,
/// a part F that is not one number, a part G that is not a row D holds, a part H that names no
/// item of its list (or an item of an empty one), data after H, a zero presence word
/// that is not the last word of the data, counts beyond their capacities, capacities beyond sane bounds and
/// list values naming rows the records do not have fail the read (the reader then is not Ok and the result
/// means nothing).
SectionResult ReadModeling(ByteReader& in, ModelingRecords& out);

}  // namespace zv::fileio
