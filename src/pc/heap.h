// The heap: blocks of up to 64000 bytes taken and given back by their owners.
#pragma once
#include <cstdint>

namespace platform {

// A new block of size bytes, content undefined. A request that cannot be met
// (size 0 or above 65535, or the heap's limit reached) ends the program with
// run-time error 203.
void* HeapGet(uint32_t size);
// Gives a block back. A pointer that is not a live block of exactly this
// size ends the program with run-time error 204; a null pointer with size 0
// does nothing.
void HeapFree(void* block, uint32_t size);

// Blocks and bytes held now, and the limit (bytes) of the whole heap.
uint32_t HeapBlocksHeld();
uint32_t HeapBytesHeld();
void SetHeapLimit(uint32_t bytes);
// Gives every block back (a new run of the program on the same machine).
void HeapReset();

}  // namespace platform
