#pragma once
// The modeling state a command may replace on its way (FModelParam, TheoDispInfo, INV and SMP
// with their rows, the last inversion row and the three model-source lists), kept whole so that
// a command refused half-way can put everything back as it was.

#include "modeling/panels/inv_panel.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"

namespace zv::model {

struct ModelingSnapshot {
  FModelRecord fmodel;
  FModelRecord theory;
  InvAnalRecord inv;
  InvAnalRecord smp;
  int lastIteration = 0;
  ModelSourceListsState lists;
};

/// The current state; the records must exist.
ModelingSnapshot SaveModelingState();

/// Puts the records, the last row and the lists back (the panels' other controls are the
/// caller's). The records must exist.
void RestoreModelingState(const ModelingSnapshot& saved);

}  // namespace zv::model
