#pragma once
// A round anti-aliased pen: the coverage of a disc of radius r in a square
// of 2r + 1 bytes a side.

#include <cstdint>

#include <basekit.h>

#include "panekit/render/IPenAA.h"

class CPenAA : public IPenAA {
public:
    // Null when memory runs out. The radius is clamped to 0..kPenMaxRadius.
    static CPenAA* Make(int32_t r);
    ~CPenAA() override;

    void* Msg(MSGDISPATCH) override;

private:
    CPenAA() = default;
    void Compute();

    int32_t m_size = 0;
    int32_t m_radius = 0;
    uint8_t* m_bits = nullptr;
};
