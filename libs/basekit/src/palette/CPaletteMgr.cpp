#include "palette/CPaletteMgr.h"

#include <utility>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "basekit/core/GPTable.h"
#include "basekit/geometry/GeomBasic.h"
#include "palette/PaletteTables.h"

namespace {

// The black switches hold for every drawing in the process, so they live in a
// static rather than in one manager.
enum : uint32_t {
    kPalAllBlack = 0x1,
    kPalWhiteBlack = 0x2,
};
uint32_t s_blackSwitches = 0;

constexpr uint32_t kOpaqueBlack = 0xFF000000;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kMidGrey = 0xFF808080;
constexpr uint32_t kSharedStart = 128;         // entries of the shared pages at start
constexpr uint32_t kOutsideOffset = 0x1000;    // palette page 16 is the table's page 0
// Page entries may refer to each other; a chain longer than this is a cycle.
constexpr int kMaxRefChain = 64;

uint32_t ColorGetDef(IMObject* table, uint32_t ref)
{
    return MsgU32(table->Msg(MSG_ColorGetDef, MsgParm(ref)));
}

bool ColorHasDefs(IMObject* table)
{
    return table && MsgBool(table->Msg(MSG_ColorHasDefs, nullptr));
}

// Each byte compared with 112: {amount taken when above, amount added otherwise}.
struct ContrastStep {
    uint32_t down;
    uint32_t up;
};
constexpr ContrastStep kContrast[3] = {{32, 32}, {16, 32}, {16, 48}};   // red, green, blue
constexpr uint32_t kContrastPivot = 112;

uint32_t BlendByte(uint32_t a, uint32_t b, int32_t mode)
{
    switch (mode) {
    case 1: return ScaleV80(a, b);
    case 2: return ScaleV255(a, b);
    case 3: return ScaleV0(a, b);
    }
    return a;
}

} // namespace

CPaletteMgr::CPaletteMgr()
{
    std::memcpy(m_builtIn[0], kPalPage0, sizeof(m_builtIn[0]));
    std::memcpy(m_builtIn[1], kPalPage1, sizeof(m_builtIn[1]));
    std::memcpy(m_builtIn[2], kPalPage2, sizeof(m_builtIn[2]));
    std::fill(std::begin(m_shared), std::end(m_shared), kSharedStart);
    for (uint32_t p = 0; p < kPalPageCount; ++p)
        m_pages[p] = p < 3 ? m_builtIn[p] : m_shared;
}

IPaletteMgr* MakePaletteMgr()
{
    return new (std::nothrow) CPaletteMgr();
}

void* CPaletteMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_PalIs: return IM_RTN_TRUE;
    case MSG_PalResolve: return OnResolve(MPPTR);
    case MSG_PalSetEntry: return OnSetEntry(MPPTR);
    case MSG_PalMapColor: return MPPTR ? MsgParm(static_cast<MSGS_PalMapColor*>(MPPTR)->color) : IM_RTN_NULL;
    case MSG_PalGetPage: return OnGetPage(MPPTR);
    case MSG_PalSetPage: return OnSetPage(MPPTR);
    case MSG_PalBumpVersion: ++m_version; return IM_RTN_NOTHING;
    case MSG_PalPageTable: return PageOf(MsgU32(MPPTR));
    case MSG_PalIsRef: return MsgParmBool(PalValueIsRef(MsgU32(MPPTR)));
    case MSG_PalSetCurPage: m_curPage = MsgU32(MPPTR); return IM_RTN_NOTHING;
    case MSG_PalGetCurPage: return MsgParm(m_curPage);
    case MSG_PalCurPageTable: return PageOf(m_curPage);
    case MSG_PalSetAllBlack: return OnSetAllBlack(MPPTR);
    case MSG_PalSetWhiteBlack: return OnSetWhiteBlack(MPPTR);
    case MSG_PalContrast: return OnContrast(MPPTR);
    case MSG_PalDimOn: m_dim = 1; return IM_RTN_NOTHING;
    case MSG_PalDimOff: m_dim = 0; return IM_RTN_NOTHING;
    case MSG_PalIsDim: return MsgParmBool(m_dim != 0);
    case MSG_PalBlend: return OnBlend(MPPTR);
    case MSG_PalSetColorTable: return OnSetColorTable(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// Pages 16 and up: the drawing's table first, the UI document when the drawing
// has no definitions or gives the unresolved colour; 128 when neither answers.
uint32_t CPaletteMgr::ResolveOutside(uint32_t ref)
{
    if (!m_colorTable)
        return kPalUnresolved;
    uint32_t answer = kPalUnresolved;
    bool answered = false;
    if (ColorHasDefs(m_colorTable)) {
        answer = ColorGetDef(m_colorTable, ref - kOutsideOffset);
        answered = true;
    }
    if (!answered || answer == kPalUnresolved) {
        IMObject* uiDoc = pgp[hUIDoc];
        if (ColorHasDefs(uiDoc)) {
            answer = ColorGetDef(uiDoc, ref - kOutsideOffset);
            answered = true;
        }
    }
    return answered ? answer : kPalUnresolved;
}

uint32_t CPaletteMgr::Resolve(uint32_t value)
{
    int steps = 0;
    while (PalValueIsRef(value)) {
        if (++steps > kMaxRefChain) {
            // A cycle among the entries: end as an unresolvable reference does,
            // without following page 0 entry 128 when it too is a reference.
            value = PalValueIsRef(m_builtIn[0][kPalUnresolved]) ? kMidGrey : m_builtIn[0][kPalUnresolved];
            break;
        }
        uint32_t page = value >> 8;
        if (page < kPalFirstOutsidePage)
            value = m_pages[page][value & 0xFF];
        else
            value = ResolveOutside(value);
    }
    if (s_blackSwitches & kPalAllBlack)
        value = kOpaqueBlack;
    if ((s_blackSwitches & kPalWhiteBlack) && value == kOpaqueWhite)
        value = kOpaqueBlack;
    if (m_dim)
        value = ((value >> 1) & 0xFF000000) | (value & 0x00FFFFFF);
    return value;
}

void* CPaletteMgr::OnResolve(MSGP)
{
    return MsgParm(Resolve(MsgU32(MPPTR)));
}

void* CPaletteMgr::OnSetEntry(MSGP)
{
    MPARMPTR(MSGS_PalSetEntry*, pmsg);
    if (!pmsg || pmsg->ref >= kPalRefLimit)
        return IM_RTN_FALSE;
    uint32_t color = Resolve(pmsg->color);
    uint32_t page = pmsg->ref >> 8;
    if (page < kPalFirstOutsidePage) {
        m_pages[page][pmsg->ref & 0xFF] = color;
        return IM_RTN_FALSE;
    }
    // Without a drawing there is no table to take the colour.
    if (!m_colorTable)
        return IM_RTN_FALSE;
    MSGS_ColorSetDef def{pmsg->ref - kOutsideOffset, color};
    return MsgParmBool(MsgBool(m_colorTable->Msg(MSG_ColorSetDef, &def)));
}

void* CPaletteMgr::OnGetPage(MSGP)
{
    MPARMPTR(MSGS_PalGetPage*, pmsg);
    if (!pmsg || !pmsg->out)
        return IM_RTN_FALSE;
    std::memcpy(pmsg->out, PageOf(pmsg->page), kPalPageEntries * sizeof(uint32_t));
    return IM_RTN_TRUE;
}

void* CPaletteMgr::OnSetPage(MSGP)
{
    MPARMPTR(MSGS_PalSetPage*, pmsg);
    if (!pmsg || !pmsg->in)
        return IM_RTN_FALSE;
    std::memcpy(PageOf(pmsg->page), pmsg->in, kPalPageEntries * sizeof(uint32_t));
    return IM_RTN_TRUE;
}

void* CPaletteMgr::OnSetAllBlack(MSGP)
{
    MPARMBOOL(on);
    bool was = (s_blackSwitches & kPalAllBlack) != 0;
    s_blackSwitches = on ? (s_blackSwitches | kPalAllBlack) : (s_blackSwitches & ~kPalAllBlack);
    return MsgParmBool(was);
}

void* CPaletteMgr::OnSetWhiteBlack(MSGP)
{
    MPARMBOOL(on);
    bool was = (s_blackSwitches & kPalWhiteBlack) != 0;
    s_blackSwitches = on ? (s_blackSwitches | kPalWhiteBlack) : (s_blackSwitches & ~kPalWhiteBlack);
    return MsgParmBool(was);
}

void* CPaletteMgr::OnContrast(MSGP)
{
    uint32_t c = MsgU32(MPPTR);
    uint32_t out = c & 0xFF000000;
    for (int i = 0; i < 3; ++i) {
        uint32_t byte = (c >> (8 * i)) & 0xFF;
        byte = byte > kContrastPivot ? byte - kContrast[i].down : byte + kContrast[i].up;
        out |= byte << (8 * i);
    }
    return MsgParm(out);
}

void* CPaletteMgr::OnBlend(MSGP)
{
    MPARMPTR(MSGS_PalBlend*, pmsg);
    if (!pmsg)
        return IM_RTN_NULL;
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t a = (pmsg->c1 >> (8 * i)) & 0xFF;
        uint32_t b = (pmsg->c2 >> (8 * i)) & 0xFF;
        out |= (BlendByte(a, b, pmsg->mode) & 0xFF) << (8 * i);
    }
    return MsgParm(out);
}

// Answers the table it replaces, so that a document going away can tell
// whether the palette was left pointing at it.
void* CPaletteMgr::OnSetColorTable(MSGP)
{
    return std::exchange(m_colorTable, static_cast<IMObject*>(MPPTR));
}
