/*
 * Reports live bitmap bytes and the C library's heap figures, and returns free heap memory to the
 * system.
 */
#include "platform/services/MemoryUsage.hpp"

#include <malloc.h>

#include "platform/render/Bitmap.hpp"

namespace platform {

std::size_t MemoryUsage::textureBytes() {
    return Bitmap::liveBitmapBytes();
}

std::size_t MemoryUsage::heapBytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped separately and counted apart, so the two are added.
    return info.uordblks + info.hblkhd;
}

void MemoryUsage::reclaim() {
    malloc_trim(0);
}

}  // namespace platform
