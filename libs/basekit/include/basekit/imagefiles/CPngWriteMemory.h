#pragma once
// Memory kept between PNG writes. libpng and zlib ask for the same few blocks
// for every image they write (zlib's window and tables, about 260 KB). Given
// back to the C heap after each image, they shrink the heap and have its pages
// faulted in again for the next image, which costs more than compressing a
// small picture. A writer of many images (the object cache's pack) holds one
// of these for the run; the bytes written are the same either way.

#include <cstddef>

#include "basekit/core/Export.h"

class BASEKIT_API CPngWriteMemory {
public:
    CPngWriteMemory() = default;
    ~CPngWriteMemory();
    CPngWriteMemory(const CPngWriteMemory&) = delete;
    CPngWriteMemory& operator=(const CPngWriteMemory&) = delete;

    // A block of n bytes: a kept one of that size when one is free, else a
    // new one from the heap (kept when a place is left). Null when the heap
    // has none.
    void* Take(size_t n);
    // Gives a block back: one of the kept blocks waits for the next Take,
    // any other goes back to the heap.
    void Give(void* p);

private:
    // libpng and zlib hold seven blocks at once per image; the rest is room.
    static constexpr size_t kKept = 16;
    struct Block {
        void* p = nullptr;
        size_t size = 0;
        bool inUse = false;
    };
    Block m_blocks[kKept];
};
