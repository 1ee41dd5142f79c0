#pragma once
// The character-box index of drawn text: text layout writes the box of every
// laid-out character into it so that drawn text can be hit-tested and
// selected. The index itself belongs to the controls.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"
#include "panekit/core/Export.h"

enum : uint32_t {
    MSG_TxIdxClear = 28250,     // number of characters to come: 0
    MSG_TxIdxAddChar = 28251,   // MSGS_TxIdxAddChar*: 0
    MSG_TxIdxData = 28254,      // the entries (TXIDXENTRY*)
};

// MSGS_TxIdxAddChar flags.
enum : uint16_t {
    TXIDX_RTL = 1,       // the character's level is right to left
    TXIDX_PARASEP = 2,   // a paragraph separator
};

// One entry of the index.
struct TXIDXENTRY {
    RECT box;
    int32_t index;       // the character's logical index
    uint16_t ch;
    uint16_t flags;
};
static_assert(sizeof(TXIDXENTRY) == 24);

struct MSGS_TxIdxAddChar {
    const RECT* box;
    int32_t index;
    uint16_t flags;      // TXIDX_*
    uint16_t ch;
};

class PANEKIT_API ITxIndex : public IMObject {
public:
    void TxIdxClear(uint32_t count) { Msg(MSG_TxIdxClear, MsgParm(count)); }
    void TxIdxAddChar(const RECT* box, int32_t index, uint16_t flags, uint16_t ch)
    {
        MSGS_TxIdxAddChar m{box, index, flags, ch};
        Msg(MSG_TxIdxAddChar, &m);
    }
    TXIDXENTRY* TxIdxData() { return static_cast<TXIDXENTRY*>(Msg(MSG_TxIdxData, nullptr)); }
};
