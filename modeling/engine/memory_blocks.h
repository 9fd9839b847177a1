#pragma once
// The engine's working memory: one block of ints and four blocks of doubles, sized and carved
// into the engine's arrays at the start of every run and kept, with the last run's contents,
// until the next run, shut-down or ReleaseEngineMemory. Empty (no storage) at program start.

#include <array>
#include <vector>

namespace zv::model {

struct EngineMemoryBlocks {
  std::vector<int> intBlock;                       ///< the integer block
  std::array<std::vector<double>, 4> doubleBlock;  ///< the four double blocks, in order
};

extern EngineMemoryBlocks MemoryBlocks;

/// Releases the five blocks; afterwards every block is empty, as at program start.
void FreeMemoryBlocks();

/// True when no block holds storage.
bool MemoryBlocksEmpty();

/// Gives back what the engine keeps from its last run for the next: the five blocks
/// (FreeMemoryBlocks) and the stacks of the point loops' ended workers (ReleaseWorkerStacks). A
/// command that failed lets them go before it reads its project back.
void ReleaseEngineMemory();

}  // namespace zv::model
