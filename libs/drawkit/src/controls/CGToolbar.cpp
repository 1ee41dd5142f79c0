/*
 * Hosts a toolbar definition as a control: on the first resize a copy of the named definition is
 * made in a document's no-save list, then drawn into the control through its own engine. Mouse
 * events are turned into world points in the shared cursor slots and handed to the command
 * manager, with this control standing as the cursor's canvas. The static points give those slots
 * something to refer to when no canvas has placed its own. The destructor clears any shared slot
 * that still names this control, its copy or its engine.
 */
#include "controls/CGToolbar.h"

#include <algorithm>
#include <cstring>

#include "drawkit/controls/ICanvas.h"
#include "drawkit/entity/EntityServices.h"
#include "drawkit/entity/IEntity.h"

GPOINT3D CGToolbar::s_csrPt0{};
GPOINT3D CGToolbar::s_csrPt1{};
GPOINT3D CGToolbar::s_csrPt{};
GPOINT3D CGToolbar::s_csrPt2{};

namespace {

// The engine's resolution, used for the device set in OnBarResize.
constexpr int32_t kBarDpi = 96;
// The interface style's paint state of a tool window.
constexpr uint32_t kStyleState = 4;
// Top view with the box's aspect, anchored on the box.
constexpr int32_t kFittedTopView = 12;
// The colour a command's cursor is drawn in.
constexpr uint32_t kCursorColor = 0x21;
// The prompt box sits this far right of and below the mouse.
constexpr int32_t kPromptDx = 12;
constexpr int32_t kPromptDy = 23;
// The pick mode of the part under a resting mouse.
constexpr uint32_t kTooltipPickMode = 1;
// Messages whose class bits equal this are handed to the CControl base.
constexpr uint32_t kControlClass = 0x4100;
// The size of the toolbar state copied out of the loaded copy into m_barState.
constexpr uint32_t kStateBytes = 8;

GPOINT3D& SlotPoint(size_t slot)
{
    // Assumes PlaceCursorPoints has filled the slot; ConvertCursor calls it first.
    return *reinterpret_cast<GPOINT3D*>(pgp[slot]);
}

} // namespace

IMObject* MakeGToolbar(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = parentTop ? *parentTop : nullptr;
    IMObject* svc = pgp[hServices];
    // Parses, in order, an id, a side and a name; if any step fails nothing is built and the
    // caller's cursor is left where it was.
    if (!parent || !cursor || !*cursor || !svc)
        return nullptr;
    const char16_t* c = *cursor;
    int32_t id = 0;
    int32_t side = 0;
    char16_t name[kSvcMaxWord] = {};
    MSGS_SvcParseInt idMsg{&c, &id, nullptr};
    MSGS_SvcParseInt sideMsg{&c, &side, nullptr};
    MSGS_SvcParseText nameMsg{&c, name, nullptr};
    if (!MsgBool(svc->Msg(MSG_SvcParseInt, &idMsg)) || !MsgBool(svc->Msg(MSG_SvcParseSide, &sideMsg)) ||
        !MsgBool(svc->Msg(MSG_SvcParseStr, &nameMsg)))
        return nullptr;
    *cursor = c;
    return new CGToolbar(parent, static_cast<uint32_t>(id), side, name);
}

CGToolbar::CGToolbar(IMObject* parent, uint32_t id, int32_t side, const char16_t* name) : CControl(parent, id)
{
    // Until a definition is loaded the control takes kInitialSize on the parsed side.
    m_loc = CTRLLOC{side, 0, 0, 0, 0, kInitialSize};
    m_barName = MakeStr(name);
    m_engine = MakeGDraw(this);
    // Fills the cursor slots at once, so they are never empty while a toolbar exists.
    PlaceCursorPoints();
}

// The cursor slots keep the points a canvas placed there; without one they
// point at the control's own.
void CGToolbar::PlaceCursorPoints()
{
    GPOINT3D* own[] = {&s_csrPt0, &s_csrPt1, &s_csrPt, &s_csrPt2};
    const size_t slots[] = {pCsrPt0, pCsrPt1, pCsrPt, pCsrPt2};
    for (size_t i = 0; i < std::size(slots); ++i)
        if (!pgp[slots[i]])
            pgp[slots[i]] = reinterpret_cast<IMObject*>(own[i]);
}

CGToolbar::~CGToolbar()
{
    // The cursor slots must not name what goes away with the control.
    if (pgp[hCsrCanvas] == static_cast<IMObject*>(this))
        pgp[hCsrCanvas] = nullptr;
    if (m_bar && pgp[hCsrSheet] == m_bar)
        pgp[hCsrSheet] = nullptr;
    if (m_engine && pgp[hOverGDraw] == m_engine)
        pgp[hOverGDraw] = nullptr;
    // m_bar is released here because Load added a reference to it.
    if (m_engine)
        m_engine->Release();
    if (m_barName)
        m_barName->Release();
    if (m_bar)
        m_bar->Release();
}

void* CGToolbar::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_GTOOLBAR);
    case MSG_CtlResize: return OnBarResize(MPPTR);
    case MSG_CtlDraw: return OnBarDraw();
    case MSG_CtlMouse: return OnBarMouse(MPPTR);
    case MSG_CtlKey: return IM_RTN_NOTHING;
    case MSG_CtlTooltip: return OnBarTooltip(MPPTR);
    case MSG_CtlGetDoc: return m_doc;
    case MSG_DocDrawCursor: return OnDrawCursor(MPPTR);
    case MSG_DocEraseCursor: return OnEraseCursor(MPPTR);
    // The engine asks its owner for the image by the GP names.
    case MSG_GPSaveBits:
    // Both message names for the image reach the control's own drawing surface.
    case MSG_DrawSaveBits: return OnDrawBits(MSG_DrawSaveBits);
    case MSG_GPRestoreBits:
    case MSG_DrawRestoreBits: return OnDrawBits(MSG_DrawRestoreBits);
    case MSG_DrawPresent: return Msg(MSG_CtlRefresh, nullptr);
    }
    if ((MSGID & MSGC_MASK) == kControlClass)
        return MSGFWDBASE(CControl, MSGID);
    return IM_RTN_IGNORED;
}

void* CGToolbar::OnDrawBits(uint32_t drawMsg)
{
    MsgTo(static_cast<IMObject*>(Msg(MSG_CtlGetDraw, nullptr)), drawMsg);
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Loading and sizing.

void CGToolbar::Load()
{
    // Cleared first, so a failed load is not tried again at the next resize.
    m_needLoad = 0;
    m_barWindow = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr));
    // When the control answers itself as its window there is no window, and so no document.
    if (m_barWindow == static_cast<IMObject*>(this))
        m_barWindow = nullptr;
    m_doc = static_cast<IMObject*>(MsgTo(m_barWindow, MSG_CtlGetDoc));
    m_backFill = MsgU32(MsgTo(m_doc, MSG_EntGetBackFill));
    m_backColor = MsgU32(MsgTo(m_doc, MSG_DocGetBkColor));
    MSGS_ToolsFindDef find{m_barName ? m_barName->StrText() : nullptr, &m_def};
    // A missing name, an unknown or suppressed definition, or one with no entity leaves the
    // definition empty and nothing copied.
    if (!find.name || !MsgBool(MsgTo(pgp[hToolsMgr], MSG_ToolsFindDef, &find)) || m_def.suppressed || !m_def.def) {
        m_def = TOOLBARDEF{};
        return;
    }
    // The copy goes into the current document, or into the document that holds the definition.
    m_defDoc = m_def.inCurrentDoc ? m_doc : static_cast<IMObject*>(m_def.def->Msg(MSG_EntGetDoc, nullptr));
    // Without the no-save list the copy would land beside the definition
    // and be written with the document: nothing is copied then.
    IEntity* list = AsView<IEntity>(static_cast<IMObject*>(MsgTo(m_defDoc, MSG_DocGetNoSaveList)));
    if (!list)
        return;
    MSGS_EntDuplicate dup{0, list};
    IEntity* bar = static_cast<IEntity*>(m_def.def->Msg(MSG_EntDuplicate, &dup));
    if (!bar)
        return;
    bar->AddRef();
    m_bar = bar;
    IDbObject* end = bar->DbSLEnd();
    // Each object in the copy's sublist is moved to the merge layer.
    for (IDbObject* o = bar->DbFirstSL(); o && o != end; o = o->DbNextMain())
        o->Msg(MSG_EntToMergeLayer, nullptr);
    // Non-zero fill style and colour of the copy replace the ones taken from the document.
    if (auto* fill = static_cast<const MSGS_FStyleFillRec*>(bar->Msg(MSG_FStyleGetFillRec, nullptr))) {
        if (fill->styleId)
            m_backFill = fill->styleId;
        if (fill->color)
            m_backColor = fill->color;
    }
    if (auto* state = static_cast<const uint8_t*>(bar->Msg(MSG_DocToolbarState, nullptr)))
        std::memcpy(m_barState, state, kStateBytes);
}

void* CGToolbar::OnBarResize(MSGP)
{
    MPARMPTR(RECT*, area);
    if (m_needLoad && !m_bar)
        Load();
    // Example: an area from 0 to 1199 gives 1200 / 6 = 200, and a definition width of 150 is kept;
    // before a load the size stays as it was.
    if (m_bar && area)
        m_loc.size = std::max(std::min(m_def.winWidth, (area->right - area->left + 1) / kWidthShare), 0);
    // The base resize sets m_rect first, and the engine's device is taken from it, inset by one
    // pixel.
    OnResize(MPPTR);
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (m_engine && draw) {
        int32_t device[4] = {m_rect.left + 1, m_rect.top + 1, m_rect.right - 1, m_rect.bottom - 1};
        m_engine->GPSetDevice(draw, device, kBarDpi, kBarDpi);
    }
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Painting and the cursor.

void* CGToolbar::OnBarDraw()
{
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!m_shown || !m_laidOut || !m_bar || !draw || !m_engine)
        return IM_RTN_NOTHING;
    draw->DrawRestoreRect(m_rect);
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    if (style) {
        style->UIStyleBeginPaint(this, UIE_TOOLBAR);
        style->UIStylePaintBack(kStyleState);
    }
    // The copy's box is found by drawing it into an extents processor; nothing is drawn when it
    // draws nothing.
    ObjRef<IGeoProc> extents(MakeGExtents());
    if (extents) {
        m_bar->Msg(MSG_EntDraw, extents.Get());
        auto* box = static_cast<const GEXT3REC*>(extents->Msg(MSG_GPGetExtents, nullptr));
        if (box && box->valid) {
            GEXT3 fit{box->lo, box->hi};
            MSGS_GPStdView view{kFittedTopView, &fit, 0};
            m_engine->Msg(MSG_GPStdView, &view);
            m_engine->Msg(MSG_CtlBeginDraw, nullptr);
            // The copy's toolbar state is set to 1 for the draw and back to 0 after it.
            m_bar->Msg(MSG_DocToolbarState, MsgParm(1));
            m_bar->Msg(MSG_EntDraw, m_engine);
            m_bar->Msg(MSG_DocToolbarState, MsgParm(0));
            m_engine->Msg(MSG_CtlEndDraw, nullptr);
        }
    }
    if (style) {
        style->UIStylePaintBorder(kStyleState);
        style->UIStylePaintGlyph(kStyleState);
    }
    Msg(MSG_CtlRefresh, nullptr);
    return IM_RTN_NOTHING;
}

void* CGToolbar::OnDrawCursor(MSGP)
{
    MPARMPTR(const MSGS_DocDrawCursor*, m);
    if (!m_bar || !m_engine)
        return IM_RTN_NOTHING;
    m_engine->Msg(MSG_CtlBeginDraw, nullptr);
    // The first cursor draw saves the image beneath; each later one restores it first, so the old
    // cursor goes before the new one is drawn.
    if (!m_cursorSaved) {
        m_engine->Msg(MSG_DrawSaveBits, nullptr);
        m_cursorSaved = 1;
    } else {
        m_engine->Msg(MSG_DrawRestoreBits, nullptr);
    }
    m_engine->GPSetLineColor(kCursorColor);
    if (m && m->command) {
        MSGS_CmdDrawCsr csr{nullptr, m_engine, m->point};
        m->command->Msg(MSG_CmdDrawCsr, &csr);
    }
    m_engine->Msg(MSG_CtlEndDraw, nullptr);
    m_engine->Msg(MSG_GPRefresh, nullptr);
    return IM_RTN_NOTHING;
}

void* CGToolbar::OnEraseCursor(MSGP)
{
    MPARMBOOL(refresh);
    // The image is restored only when one was saved; clearing the flag makes the next cursor draw
    // save it again.
    if (m_cursorSaved) {
        OnDrawBits(MSG_DrawRestoreBits);
        if (refresh)
            Msg(MSG_CtlRefresh, nullptr);
    }
    m_cursorSaved = 0;
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// The mouse road and tooltips.

void* CGToolbar::OnBarMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, in);
    if (!in || !m_bar)
        return IM_RTN_NOTHING;
    // A hold: a command the event reaches may close the tool window.
    AddRef();
    ObjRef<IMObject> hold(this);
    MOUSEPKT pkt = *in;
    // This control is named as the cursor's canvas for every event, even those returned early
    // below.
    pgp[hCsrCanvas] = this;
    if (pkt.code == MC_LEAVE) {
        MsgTo(m_doc, MSG_DocEraseCursor, IM_RTN_TRUE);
        return IM_RTN_NOTHING;
    }
    if (pkt.code == MC_WHEEL)
        return IM_RTN_NOTHING;
    // Fills the cursor slots before the command is asked about the right click, and before the
    // mouse reaches the command manager.
    ConvertCursor(pkt.x, pkt.y);
    IMObject* cmdMgr = pgp[hCmdMgr];
    // A right press that the current command does not take hides the prompt and opens the context
    // menu at the device point.
    if (pkt.code == MC_RDOWN && !MsgBool(MsgTo(pgp[hCurCmd], MSG_CmdAllowRClick))) {
        MsgTo(cmdMgr, MSG_CmdMgrHidePrompt);
        MSGS_WinMgrContextMenu menu{this, pkt.x, pkt.y, 0, 0};
        MsgTo(pgp[hWinMgr], MSG_WinMgrContextMenu, &menu);
        return IM_RTN_NOTHING;
    }
    if (pkt.code == MC_LUP || pkt.code == MC_RUP)
        MsgTo(m_doc, MSG_DocEraseCursor, IM_RTN_TRUE);
    // The prompt follows the mouse in device pixels; ConvertCursor does not change pkt.
    MSGS_CmdMgrPromptAt at{this, pkt.x + kPromptDx, pkt.y + kPromptDy};
    MsgTo(cmdMgr, MSG_CmdMgrPromptAt, &at);
    MsgTo(cmdMgr, MSG_CtlMouse, &pkt);
    return IM_RTN_NOTHING;
}

void CGToolbar::ConvertCursor(int32_t x, int32_t y)
{
    pgp[hCsrDoc] = m_doc;
    pgp[hCsrView] = nullptr;
    pgp[hCsrSheet] = m_bar;
    pgp[hOverGDraw] = m_engine;
    PlaceCursorPoints();
    GPOINT3D& p = SlotPoint(pCsrPt);
    const int32_t dev[2] = {x, y};
    m_engine->GPDevToWorld3(dev, &p);
    // A depth that is near zero is snapped to exactly zero.
    if (DNZero(p.z))
        p.z = 0.0;
    // The first and third points keep the unprojected world point; only the current point is
    // projected onto XY, and the second takes the first's value.
    SlotPoint(pCsrPt0) = p;
    SlotPoint(pCsrPt2) = p;
    m_engine->Msg(MSG_GPProjectXY, &p);
    SlotPoint(pCsrPt1) = SlotPoint(pCsrPt0);
}

void* CGToolbar::OnBarTooltip(MSGP)
{
    IMObject* cmd = pgp[hCurCmd];
    if (!m_bar || !cmd)
        return IM_RTN_FALSE;
    // The current command finds the part under a resting mouse, and that part answers the tooltip
    // with the same packet.
    MSGS_CmdEntOpHitTest m{nullptr, kTooltipPickMode};
    auto* entity = static_cast<IMObject*>(cmd->Msg(MSG_CmdEntOpHitTest, &m));
    return entity ? entity->Msg(MSG_CtlTooltip, MPPTR) : IM_RTN_FALSE;
}
