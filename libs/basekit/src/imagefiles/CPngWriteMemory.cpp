#include "basekit/imagefiles/CPngWriteMemory.h"

#include <cstdlib>

CPngWriteMemory::~CPngWriteMemory()
{
    for (Block& b : m_blocks) {
        // A block still in use at this point belongs to a write that did not
        // give it back; it is freed all the same, nobody else knows of it.
        std::free(b.p);
        b = Block{};
    }
}

void* CPngWriteMemory::Take(size_t n)
{
    Block* room = nullptr;
    for (Block& b : m_blocks) {
        if (b.p && !b.inUse && b.size == n) {
            b.inUse = true;
            return b.p;
        }
        if (!b.p && !room)
            room = &b;
    }
    void* p = std::malloc(n);
    if (p && room)
        *room = Block{p, n, true};
    return p;
}

void CPngWriteMemory::Give(void* p)
{
    if (!p)
        return;
    for (Block& b : m_blocks) {
        if (b.p == p) {
            b.inUse = false;
            return;
        }
    }
    std::free(p);
}
