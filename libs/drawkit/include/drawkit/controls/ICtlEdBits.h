#pragma once
// The bit-pattern editor: a dialog control that shows a small bit pattern as
// a grid of coloured cells, one per bit, and flips a bit when its cell is
// pressed. The pattern's bytes belong to the caller and are edited in place;
// the owner (the control's notify target) hears of every left press.
//
// Bit addressing: the bit of column c in row r is in byte
// r * bytesPerRow + c / 8 (or bytesPerRow - 1 - c / 8 when the rows are
// reversed), and within that byte the first column is the most significant
// bit. A lock mask, when given, uses the same layout.

#include <cstdint>

#include <panekit.h>

#include "drawkit/core/Export.h"

// The change notice to the owner is the one the thumbnail strip passes on,
// and its header names it.
#include "drawkit/controls/IGThumbnails.h"

enum : uint32_t {
    MSG_GCtlSetBits = 21298,       // MSGS_GCtlSetBits*
    MSG_GCtlBitsReversed = 21299,  // bytes of a row in reverse order from now on
    MSG_GCtlBitsMask = 21300,      // uint8_t* lock mask or null
};

constexpr uint32_t DBOTYPE_EDITBITS = 0x30027;

struct MSGS_GCtlSetBits {
    uint8_t* bits;        // the caller's pattern, edited in place
    uint32_t columns;     // bits per row
    uint32_t rows;
    uint32_t clearColor;  // cells whose bit is 0
    uint32_t setColor;    // cells whose bit is 1
};

class DRAWKIT_API ICtlEdBits : public CControl {
public:
    using CControl::CControl;

    void GCtlSetBits(uint8_t* bits, uint32_t columns, uint32_t rows, uint32_t clearColor, uint32_t setColor)
    {
        MSGS_GCtlSetBits m{bits, columns, rows, clearColor, setColor};
        Msg(MSG_GCtlSetBits, &m);
    }
    void GCtlBitsReversed() { Msg(MSG_GCtlBitsReversed, nullptr); }
    void GCtlBitsMask(uint8_t* mask) { Msg(MSG_GCtlBitsMask, mask); }
};

// The "EDITBITS" keyword's maker: reads the control id and the location
// from the line and makes the control under the parent; a line that does
// not parse makes nothing and answers null.
DRAWKIT_API IMObject* MakeCtlEdBits(const char16_t** cursor, IMObject** parentTop);
