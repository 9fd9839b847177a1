#pragma once
// Re-expressing in another length unit every quantity the project stores in the unit of length
// or of velocity: each value v becomes v * oldFactor / newFactor (factors in metres per unit).
// The quantities are the rows of one table; a change of unit converts them and nothing else:
// frequencies, times, amplitudes and their deviations, densities, Poisson's ratios, damping,
// resolutions, depth-to-wavelength ratios, relative uncertainty factors and the wavelength
// filter (a ratio) stay as they are.

#include <span>

#include "project/database.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"

namespace zv::model {

/// The records a project stores; a missing one (nullptr) is left out.
struct StoredRecords {
  zv::project::DataBaseRecord* db = nullptr;
  FModelRecord* fmodel = nullptr;
  FModelRecord* theo = nullptr;
  InvAnalRecord* smp = nullptr;
  InvAnalRecord* inv = nullptr;
};

/// One row of the table: what it converts, and the conversion.
struct StoredLengthQuantity {
  const char* what;
  void (*convert)(const StoredRecords& records, double oldFactor, double newFactor);
};

/// Every stored quantity of length or velocity, in the order of the project file.
std::span<const StoredLengthQuantity> StoredLengthQuantities();

/// Applies every row of the table to the records.
void ConvertStoredLengths(const StoredRecords& records, double oldFactor, double newFactor);

}  // namespace zv::model
