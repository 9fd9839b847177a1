#pragma once
// Section 3 of the project file, the results of the phase analysis: the masks, the analysis
// record of every receiver pair, then the global and the per-pair representative curves, each
// list an int32 count and that many records. Keys are stored and kept as they are. A pair
// record's length follows from the frequency lines M of its measurement's HWSetup: 21 arrays of
// 2M doubles, M mask flags and 3 x M point values, then its settings and its Gabor maps
// (FREQDIV x TIMEDIV cells of three doubles).

#include <functional>
#include <string>
#include <vector>

#include "project/database.h"
#include "fileio/byte_buffer.h"

namespace zv::fileio {

/// How keys are stored. The project file holds them as they are. The companion program's
/// analysis file (*.ia) stores a pair record's key plus one (`pairKeyOffset` 1), and its keys are
/// that program's: `mapKey` turns the key of a mask, a pair record or an array curve into the
/// project's (identity when empty). The key of a global curve is kept.
struct AnalysisLayout {
  int pairKeyOffset = 0;
  std::function<int(int)> mapKey;
  /// A mask must name a measurement of the database, channels that measurement has and finite
  /// frequencies, or the read is refused (Damaged). Off for the project file, which keeps the
  /// masks an earlier build stored as they are.
  bool checkMasks = false;
};

/// Writes section 3 (pair keys stored as `layout` says; its key map is not used). Pair records
/// whose key is not positive, names no registered measurement, or whose measurement has no HWSetup
/// with at least one line cannot be sized and are left out (the count holds only the records
/// written).
void StoreAnalysis(ByteWriter& out, const zv::project::DataBaseRecord& db, const AnalysisLayout& layout = {});

/// Reads section 3 into `db`, whose measurements (sections 1 and 2) size the pair records: masks
/// are appended, pair records and curves replace those held. A mask whose final frequency is not
/// at or above its initial one masks nothing: it is left out, and a message naming the
/// measurement and the mask is added to `notes` (when given); with `layout.checkMasks` a mask
/// that cannot be one of `db` is Damaged. Returns 0, or -1 with the reader's
/// status: a pair record that cannot be sized, Gabor divisions outside 0..50, a point count
/// beyond the lines or a phase option outside 0..2 are Damaged.
int ReadAnalysis(ByteReader& in, zv::project::DataBaseRecord& db, const AnalysisLayout& layout = {},
                 std::vector<std::string>* notes = nullptr);

}  // namespace zv::fileio
