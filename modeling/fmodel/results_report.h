#pragma once
// The inversion results report: fixed-width text of one history row (INV row h for h >= 0, SMP
// row -h for h < 0) in four sections: 0 "Layer Properties", 1 "Shear-Wave Velocity Profile",
// 2 "Dispersion Curve", 3 "Resolution Vector". Also the two-standard-deviation band of a row's
// S-wave velocities, which the profile plot shares. Depths and velocities are in the project's
// length unit; the "obs" columns always come from the experimental curve of the forward-model
// record, the "cal" columns from the reported row.

#include <string>

#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"

namespace zv::model {

/// Standard deviation of the S-wave velocity of layer i (1-based) in row r of `record`. Only
/// inversion rows r >= 1 have one (`inversionRow` true): s = UF_VS when UF_VS > 1, else UF_VS x
/// the layer's velocity in row r - 1; sigma = sqrt(s^2 x max(0, 1 - resolution)). Otherwise 0,
/// and 0 for anything that is not finite or lies outside the record.
double VsSigma(const InvAnalRecord& record, int r, int i, bool inversionRow);

/// The text of `section` (0..3) for history index h of `record` (SMP when h < 0), laid out by
/// the last run's record `theo` (dispCurvType 1 global, else array curves; |analysis| 2 the 2-D
/// global layout) with the obs columns from `experimental`. A section outside 0..3, or a row
/// outside the record, gives the empty text.
std::string ResultSectionText(int section, int h, const InvAnalRecord& record,
                              const FModelRecord& experimental, const FModelRecord& theo);

/// How the RMS error of an inversion whose last completed row is `last` (rows 0..last of `inv`)
/// ended. A run keeps its last row as the result, even when an earlier row fitted better.
struct RmsOutcome {
  bool rose = false;         ///< the last row's RMS is above the lowest of the run
  bool notImproved = false;  ///< the last row's RMS is above the starting model's (row 0)
  std::string note;          ///< the words for both (empty when the RMS did not rise)
};
/// When the last row's RMS b is above the lowest of rows 0..last (c, first reached in row k):
/// note "RMS a to b; it rose from c, the lowest, in iteration k", a being the starting model's
/// RMS (row 0), and "; the inversion did not improve the fit" added when b is above a. It begins
/// as the words of a run whose RMS did not rise ("RMS a to b"). Numbers "%.4g". Nothing for
/// last <= 0 or a row outside the record.
RmsOutcome InversionRmsOutcome(const InvAnalRecord& inv, int last);

/// The whole report: the four sections, each followed by "\n\n\n".
std::string ResultReportText(int h, const InvAnalRecord& record, const FModelRecord& experimental,
                             const FModelRecord& theo);

}  // namespace zv::model
