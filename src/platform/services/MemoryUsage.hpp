#pragma once

#include <cstddef>

namespace platform {

// The application's memory as the debug overlay shows it: the pixel memory of the pictures the
// textures are drawn from, the heap in use, and giving unused heap back to the system (C++ has no
// collector of unreachable memory; this is the nearest thing).
class MemoryUsage {
public:
    static std::size_t textureBytes();
    static std::size_t heapBytesInUse();
    static void reclaim();
};

}  // namespace platform
