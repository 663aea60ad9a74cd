#include "pc/heap.h"

#include <cstdlib>
#include <unordered_map>

#include "pc/process.h"

namespace platform {

namespace {
// The PC's conventional memory: the game's pictures, sprites and pages fit
// in it with room to spare.
constexpr uint32_t DefaultLimit = 655360;
// Never destroyed: blocks still held when the process ends stay reachable
// through it, so leak checkers do not report them.
std::unordered_map<void*, uint32_t>& Blocks = *new std::unordered_map<void*, uint32_t>;
uint32_t Held = 0;
uint32_t Limit = DefaultLimit;
}  // namespace

void* HeapGet(uint32_t size) {
  if (size == 0 || size > 65535 || Held + size > Limit) RunError(203, "heap overflow");
  void* block = std::malloc(size);
  if (block == nullptr) RunError(203, "heap overflow");
  Blocks[block] = size;
  Held += size;
  return block;
}

void HeapFree(void* block, uint32_t size) {
  if (block == nullptr && size == 0) return;
  auto it = Blocks.find(block);
  if (it == Blocks.end() || it->second != size) RunError(204, "invalid pointer operation");
  Held -= size;
  Blocks.erase(it);
  std::free(block);
}

uint32_t HeapBlocksHeld() { return static_cast<uint32_t>(Blocks.size()); }
uint32_t HeapBytesHeld() { return Held; }
void SetHeapLimit(uint32_t bytes) { Limit = bytes; }

void HeapReset() {
  for (auto& [block, size] : Blocks) std::free(block);
  Blocks.clear();
  Held = 0;
  Limit = DefaultLimit;
}

}  // namespace platform
