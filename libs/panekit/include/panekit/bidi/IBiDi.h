#pragma once
// The bidirectional algorithm of text layout: embedding levels and display
// order of mixed left-to-right and right-to-left text. It works in place on
// the layout's character records (TEXTCHAR) and its visual-order array of
// u32 character numbers, and keeps only the state of the last paragraph.
// Its two ids are the internal-font manager's 28360 and 28361 as well: the
// layout-font manager keeps this object and only text layouts talk to it.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "panekit/core/Export.h"
#include "panekit/text/TextChar.h"

class IArray;

enum : uint32_t {
    MSG_BiDiResolve = 28360,   // MSGS_BiDiResolve*: 1 when the paragraph level is odd
    MSG_BiDiReorder = 28361,   // MSGS_BiDiReorder*: 0
};

// The class codes of the class table, one byte per UTF-16 code unit.
enum BiDiClass : uint8_t {
    BIDI_NONE = 0,   // unassigned outside the right-to-left blocks, surrogates
    BIDI_L = 1,
    BIDI_R = 2,
    BIDI_EN = 3,
    BIDI_ES = 4,
    BIDI_ET = 5,
    BIDI_AN = 6,
    BIDI_CS = 7,
    BIDI_B = 8,
    BIDI_S = 9,
    BIDI_WS = 10,
    BIDI_ON = 11,
    BIDI_BN = 12,
    BIDI_NSM = 13,
    BIDI_AL = 14,
    BIDI_LRO = 15,
    BIDI_RLO = 16,
    BIDI_LRE = 17,
    BIDI_RLE = 18,
    BIDI_PDF = 19,
};

// Direction asked of a paragraph.
enum : uint32_t {
    BIDI_DIR_AUTO = 0,
    BIDI_DIR_LTR = 1,
    BIDI_DIR_RTL = 2,
};

// The class table's resource number and size.
constexpr uint32_t kBiDiClassRsc = 90;
constexpr uint32_t kBiDiClassBytes = 65536;
// The deepest embedding level.
constexpr uint8_t kBiDiMaxLevel = 61;

struct MSGS_BiDiResolve {
    IArray* chars;        // TEXTCHAR
    IArray* order;        // u32 character numbers
    uint32_t first;       // the paragraph: positions [first, first + count) of order
    uint32_t count;
    uint32_t direction;   // BIDI_DIR_*; any other value is automatic
    int32_t* change;      // out: 0, or minus the explicit codes taken out of order
    uint8_t* reorder;     // out: 1 when the paragraph holds right-to-left letters
};

struct MSGS_BiDiReorder {
    IArray* chars;
    IArray* order;
    uint32_t first;       // the line: positions [first, first + count) of order
    uint32_t count;
};

class PANEKIT_API IBiDi : public IMObject {
public:
    bool BiDiResolve(IArray* chars, IArray* order, uint32_t first, uint32_t count, uint32_t direction,
                     int32_t* change, uint8_t* reorder)
    {
        MSGS_BiDiResolve m{chars, order, first, count, direction, change, reorder};
        return MsgBool(Msg(MSG_BiDiResolve, &m));
    }
    void BiDiReorder(IArray* chars, IArray* order, uint32_t first, uint32_t count)
    {
        MSGS_BiDiReorder m{chars, order, first, count};
        Msg(MSG_BiDiReorder, &m);
    }
};

// A new bidirectional-algorithm object with one reference. It reads the class
// table from the resource manager (slot 5), data resource 90, at every resolve.
PANEKIT_API IBiDi* MakeBiDi();
