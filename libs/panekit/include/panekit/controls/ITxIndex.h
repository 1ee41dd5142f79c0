#pragma once
// The character-box index of drawn text: text layout writes the box of every
// laid-out character into it so that drawn text can be hit-tested and
// selected. The index itself belongs to the controls: it answers which
// character lies under a point and moves a caret or extends a selection by
// mouse and keys through laid-out, possibly bidirectional, text. The
// selection lives in a TXSELSPEC that belongs to the caller.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"
#include "panekit/core/Export.h"

enum : uint32_t {
    MSG_TxIdxClear = 28250,     // number of characters to come: 0
    MSG_TxIdxAddChar = 28251,   // MSGS_TxIdxAddChar*: 0
    MSG_TxIdxMouse = 28252,     // MSGS_TxIdxMouse*: 0
    MSG_TxIdxKey = 28253,       // key code: 1 when the key was used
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

struct MSGS_TxIdxMouse {
    int32_t code;        // MOUSECODE
    int32_t x, y;
};

// The caller's selection: character indices, start <= end, start = end a caret.
struct TXSELSPEC {
    int32_t start;
    int32_t end;
    int32_t anchor;
};

class PANEKIT_API ITxIndex : public IMObject {
public:
    void TxIdxClear(uint32_t count) { Msg(MSG_TxIdxClear, MsgParm(count)); }
    void TxIdxAddChar(const RECT* box, int32_t index, uint16_t flags, uint16_t ch)
    {
        MSGS_TxIdxAddChar m{box, index, flags, ch};
        Msg(MSG_TxIdxAddChar, &m);
    }
    void TxIdxMouse(int32_t code, int32_t x, int32_t y)
    {
        MSGS_TxIdxMouse m{code, x, y};
        Msg(MSG_TxIdxMouse, &m);
    }
    bool TxIdxKey(uint32_t key) { return MsgBool(Msg(MSG_TxIdxKey, MsgParm(key))); }
    TXIDXENTRY* TxIdxData() { return static_cast<TXIDXENTRY*>(Msg(MSG_TxIdxData, nullptr)); }
};

// A new empty index on the caller's selection, which is zeroed, with one
// reference; null for a null selection record or when memory runs out. The
// selection record must outlive the index.
PANEKIT_API ITxIndex* MakeTxIndex(TXSELSPEC* spec);
