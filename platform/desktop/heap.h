#pragma once

#include <cstddef>

namespace tamboril {

// Has the heap give large blocks (a decoded picture, a package's bytes, a renderer's texture) back to
// the system as soon as they are freed. Left to itself, the allocator raises that limit each time such a
// block is freed, so that the next ones come from the heap, whose free space it then keeps: after every
// room and level the process would hold the largest pictures it ever decoded. Call it first thing, before
// the window opens; it is the same for every thread.
void returnLargeBlocksWhenFreed();

// The bytes the heap has taken from the system and holds free, in all its arenas.
std::size_t heapHeldFree();

struct HeapFigures {
    std::size_t inUse = 0;     // given out, in the arenas and as large blocks
    std::size_t heldFree = 0;  // as heapHeldFree
    std::size_t mapped = 0;    // the large blocks, mapped one by one
};
HeapFigures heapFigures();

}  // namespace tamboril
