#pragma once
// The palette manager (slot 4) turns colour references into plain colours.
//
// A colour value with a non-zero high byte is a plain colour 0xAABBGGRR (red in
// the lowest byte). A non-zero value below 0x1000000 is a reference: byte 1
// names a page, byte 0 an entry. Pages 0 to 15 are the manager's own tables;
// pages 16 and up come from the current drawing's colour-definition table.

#include <cstdint>

#include "basekit/core/IMObject.h"

constexpr uint32_t MSGC_PALETTE = 0x6000;

enum : uint32_t {
    MSG_PalIs = 0x6000,
    MSG_PalResolve = 0x6001,
    MSG_PalSetEntry = 0x6002,
    MSG_PalMapColor = 0x6003,
    MSG_PalGetPage = 0x6004,
    MSG_PalSetPage = 0x6005,
    MSG_PalBumpVersion = 0x6006,
    MSG_PalPageTable = 0x6007,
    MSG_PalIsRef = 0x6008,
    MSG_PalSetCurPage = 0x6009,
    MSG_PalGetCurPage = 0x600A,
    MSG_PalCurPageTable = 0x600B,
    MSG_PalSetAllBlack = 0x600C,
    MSG_PalSetWhiteBlack = 0x600D,
    MSG_PalContrast = 0x600E,
    MSG_PalDimOn = 0x600F,
    MSG_PalDimOff = 0x6010,
    MSG_PalIsDim = 0x6011,
    MSG_PalBlend = 0x6012,
    MSG_PalSetColorTable = 0x6013,   // document or 0 -> the one it replaces
};

// Colour definitions of a drawing, asked by the palette manager for pages 16
// and up. The drawing document answers them (class 0x3900).
enum : uint32_t {
    MSG_ColorHasDefs = 0x3900,
    MSG_ColorGetDef = 0x3901,
    MSG_ColorSetDef = 0x3902,
};

constexpr uint32_t kPalPageEntries = 256;
constexpr uint32_t kPalPageCount = 256;
constexpr uint32_t kPalFirstOutsidePage = 16;
constexpr uint32_t kPalRefLimit = 0x1000000;   // values below it (and not 0) are references
constexpr uint32_t kPalUnresolved = 128;       // page 0 entry 128: mid-grey

struct MSGS_PalSetEntry {   // 0x6002
    uint32_t ref;
    uint32_t color;
};
using MSGS_PalMapColor = MSGS_PalSetEntry;   // 0x6003

struct MSGS_PalGetPage {    // 0x6004
    uint32_t page;          // the page in byte 1
    uint32_t* out;          // 256 entries
};

struct MSGS_PalSetPage {    // 0x6005
    uint32_t page;
    const uint32_t* in;
};

struct MSGS_PalBlend {      // 0x6012
    uint32_t c1;
    uint32_t c2;
    int32_t mode;           // 1 scale about 128, 2 screen, 3 multiply
};

struct MSGS_ColorSetDef {   // 0x3902
    uint32_t ref;           // byte 1 a page of the table (0 = palette page 16), byte 0 an entry
    uint32_t color;
};

// Whether a colour value is a reference rather than a plain colour.
inline bool PalValueIsRef(uint32_t v) { return v != 0 && v < kPalRefLimit; }

// A view of the palette manager: every method sends one fixed id.
class KV_EXPORT IPaletteMgr : public IMObject {
public:
    uint32_t PalResolve(uint32_t c) { return MsgU32(Msg(MSG_PalResolve, MsgParm(c))); }
    bool PalSetEntry(uint32_t ref, uint32_t color)
    {
        MSGS_PalSetEntry m{ref, color};
        return MsgBool(Msg(MSG_PalSetEntry, &m));
    }
    uint32_t PalMapColor(uint32_t ref, uint32_t color)
    {
        MSGS_PalMapColor m{ref, color};
        return MsgU32(Msg(MSG_PalMapColor, &m));
    }
    void PalGetPage(uint32_t page, uint32_t* out)
    {
        MSGS_PalGetPage m{page, out};
        Msg(MSG_PalGetPage, &m);
    }
    void PalSetPage(uint32_t page, const uint32_t* in)
    {
        MSGS_PalSetPage m{page, in};
        Msg(MSG_PalSetPage, &m);
    }
    void PalBumpVersion() { Msg(MSG_PalBumpVersion, nullptr); }
    uint32_t* PalPageTable(uint32_t ref) { return static_cast<uint32_t*>(Msg(MSG_PalPageTable, MsgParm(ref))); }
    bool PalIsRef(uint32_t v) { return MsgBool(Msg(MSG_PalIsRef, MsgParm(v))); }
    void PalSetCurPage(uint32_t page) { Msg(MSG_PalSetCurPage, MsgParm(page)); }
    uint32_t PalGetCurPage() { return MsgU32(Msg(MSG_PalGetCurPage, nullptr)); }
    uint32_t* PalCurPageTable() { return static_cast<uint32_t*>(Msg(MSG_PalCurPageTable, nullptr)); }
    bool PalSetAllBlack(bool on) { return MsgBool(Msg(MSG_PalSetAllBlack, MsgParmBool(on))); }
    bool PalSetWhiteBlack(bool on) { return MsgBool(Msg(MSG_PalSetWhiteBlack, MsgParmBool(on))); }
    uint32_t PalContrast(uint32_t c) { return MsgU32(Msg(MSG_PalContrast, MsgParm(c))); }
    void PalDimOn() { Msg(MSG_PalDimOn, nullptr); }
    void PalDimOff() { Msg(MSG_PalDimOff, nullptr); }
    bool PalIsDim() { return MsgBool(Msg(MSG_PalIsDim, nullptr)); }
    uint32_t PalBlend(uint32_t c1, uint32_t c2, int32_t mode)
    {
        MSGS_PalBlend m{c1, c2, mode};
        return MsgU32(Msg(MSG_PalBlend, &m));
    }
    void PalSetColorTable(IMObject* table) { Msg(MSG_PalSetColorTable, table); }
};

// A new palette manager with one reference, or null. The system object makes
// the one that lives in slot 4.
BASEKIT_API IPaletteMgr* MakePaletteMgr();
