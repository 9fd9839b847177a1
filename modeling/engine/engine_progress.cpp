/*
 * Keeps the single installed progress sink; EngineSink falls back to a do-nothing instance while
 * none is installed.
 */
#include "modeling/engine/engine_progress.h"

namespace zv::model {

namespace {

EngineProgress silent;
EngineProgress* installed = nullptr;

}  // namespace

void SetEngineProgress(EngineProgress* sink) {
  installed = sink;
}

EngineProgress& EngineSink() {
  return installed != nullptr ? *installed : silent;
}

}  // namespace zv::model
