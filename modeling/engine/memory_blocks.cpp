/*
 * Releases the engine's five working blocks by swapping each with an empty vector, checks whether
 * any still holds storage, and pairs that release with freeing the worker stacks.
 */
#include "modeling/engine/memory_blocks.h"

#include "modeling/engine/engine_state.h"
#include "modeling/engine/parallel_points.h"

namespace zv::model {

EngineMemoryBlocks MemoryBlocks;

void FreeMemoryBlocks() {
  ClearEngineViews();
  // Swapping with a fresh vector hands the storage back; clear() would keep the capacity that
  // MemoryBlocksEmpty tests.
  std::vector<int>().swap(MemoryBlocks.intBlock);
  for (std::vector<double>& block : MemoryBlocks.doubleBlock) std::vector<double>().swap(block);
}

bool MemoryBlocksEmpty() {
  if (MemoryBlocks.intBlock.capacity() != 0) return false;
  for (const std::vector<double>& block : MemoryBlocks.doubleBlock)
    if (block.capacity() != 0) return false;
  return true;
}

void ReleaseEngineMemory() {
  FreeMemoryBlocks();
  ReleaseWorkerStacks();
}

}  // namespace zv::model
