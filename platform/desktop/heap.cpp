#include "platform/desktop/heap.h"

#include <malloc.h>

namespace tamboril {

namespace {

// Blocks from this size on are mapped one by one, and unmapped when freed. Below it, a frame's texts,
// clips and lists stay in the heap, where they are quickest.
constexpr int largeBlock = 1 << 20;

}  // namespace

void returnLargeBlocksWhenFreed() {
    // Setting the limit by hand also stops the allocator from moving it, and with it the trim limit.
    mallopt(M_MMAP_THRESHOLD, largeBlock);
}

std::size_t heapHeldFree() {
    return mallinfo2().fordblks;
}

HeapFigures heapFigures() {
    const struct mallinfo2 info = mallinfo2();
    return {info.uordblks + info.hblkhd, info.fordblks, info.hblkhd};
}

}  // namespace tamboril
