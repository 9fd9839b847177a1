/*
 * Copies the four records, LastInvIteration and the model-source lists into a snapshot by value,
 * and a restore writes them all back.
 */
#include "modeling/panels/modeling_snapshot.h"

#include "modeling/engine/inversion_run.h"

namespace zv::model {

ModelingSnapshot SaveModelingState() {
  return {*FModelParam, *TheoDispInfo, *INV, *SMP, LastInvIteration, SaveModelSourceLists()};
}

void RestoreModelingState(const ModelingSnapshot& saved) {
  *FModelParam = saved.fmodel;
  *TheoDispInfo = saved.theory;
  *INV = saved.inv;
  *SMP = saved.smp;
  LastInvIteration = saved.lastIteration;
  RestoreModelSourceLists(saved.lists);
}

}  // namespace zv::model
