/*
 * Implements a canvas control showing one document through one view, not holding either. The
 * constructor publishes the four shared cursor points in pgp slots and makes the canvas current.
 * Msg sends database-object messages to CDbObject, answers its own, and passes the rest of the
 * control class to CControl. A mouse event goes through ConvertCursor, which fills the global
 * cursor slots with the document, view, sheet and world points from the view's drawing engine. The
 * event then goes to the notify target or the command manager. Hit tests make the canvas current,
 * and painting clips to the rectangle before the view and the children draw.
 */
#include "controls/CCanvas.h"

#include "drawkit/entity/EntityServices.h"
#include "drawkit/entity/IEntity.h"

// These points are shared by every canvas; each constructor rewrites the same addresses into the
// slots, so the slots always point here.
GPOINT3D CCanvas::s_csrPt0{};
GPOINT3D CCanvas::s_csrPt1{};
GPOINT3D CCanvas::s_csrPt{};
GPOINT3D CCanvas::s_csrPt2{};

namespace {

// The prompt box sits this far right of and below the mouse.
constexpr int32_t kPromptDx = 12;
constexpr int32_t kPromptDy = 23;
// The pick mode of the entity under a resting mouse.
constexpr uint32_t kTooltipPickMode = 1;
// The control messages' class: those the canvas does not answer go to the control base.
constexpr uint32_t kControlClass = 0x4100;

void* Send(IMObject* o, uint32_t id, void* parm = nullptr)
{
    // A null target answers null, so callers need no checks of their own.
    return o ? o->Msg(id, parm) : nullptr;
}

} // namespace

ICanvas* MakeCanvas(IControl* parent, uint32_t id)
{
    if (!parent)
        return nullptr;
    return new CCanvas(parent, id);
}

IMObject* MakeCanvasCtl(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = parentTop ? *parentTop : nullptr;
    IMObject* svc = pgp[hServices];
    if (!parent || !cursor || !*cursor || !svc)
        return nullptr;
    const char16_t* c = *cursor;
    int32_t id = 0;
    // The id is parsed from the text cursor, and the caller's cursor moves past it only when the
    // parse succeeds.
    MSGS_SvcParseInt m{&c, &id, nullptr};
    if (!MsgBool(svc->Msg(MSG_SvcParseInt, &m)))
        return nullptr;
    *cursor = c;
    return new CCanvas(parent, static_cast<uint32_t>(id));
}

CCanvas::CCanvas(IMObject* parent, uint32_t id) : ICanvas(parent, id)
{
    // Drops on the window are enabled; they come back as MSG_WinDrop and are answered by
    // OnDropOver.
    Send(static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr)), MSG_WinEnableDrop);
    pgp[pCsrPt0] = reinterpret_cast<IMObject*>(&s_csrPt0);
    pgp[pCsrPt1] = reinterpret_cast<IMObject*>(&s_csrPt1);
    pgp[pCsrPt] = reinterpret_cast<IMObject*>(&s_csrPt);
    pgp[pCsrPt2] = reinterpret_cast<IMObject*>(&s_csrPt2);
    m_color4 = kColor4;
    SetOwnHitTest();   // a hit makes it the current canvas, so it is always asked
    MakeCurrent();
}

CCanvas::~CCanvas()
{
    // Set first so that a draw reached while the view closes paints nothing, since OnCanvasDraw
    // checks it.
    m_closingCanvas = 1;
    Send(m_view, MSG_ViewClose);
    // The slot is cleared only when it names this canvas, so another current canvas is kept.
    if (pgp[hCurCanvas] == static_cast<IMObject*>(this))
        pgp[hCurCanvas] = nullptr;
}

void* CCanvas::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_CANVAS);
    case MSG_AppStartupDone: return ToDoc(MSGID, nullptr);
    case MSG_WinDrop: return OnDropOver(MPPTR);
    case MSG_GPSaveBits: return OnDrawBits(MSG_DrawSaveBits);
    case MSG_GPRestoreBits: return OnDrawBits(MSG_DrawRestoreBits);
    case MSG_CtlResize: return OnCanvasResize(MPPTR);
    case MSG_CtlFindXY: return OnCanvasFindXY(MPPTR);
    case MSG_CtlMouse: return OnCanvasMouse(MPPTR);
    // Keys are taken and go nowhere.
    case MSG_CtlKey: return IM_RTN_NOTHING;
    case MSG_CtlDraw: return OnCanvasDraw();
    case MSG_CtlTooltip: return OnCanvasTooltip(MPPTR);
    case MSG_CtlSetDoc: return OnSetDoc(MPPTR);
    case MSG_CtlGetDoc: return m_doc;
    case MSG_CanvasSetView: m_view = static_cast<IMObject*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_CanvasGetView: return m_view;
    case MSG_CanvasCloseWindow: return OnCloseWindow();
    case MSG_CanvasGetGDraw: return OnGetGDraw();
    case MSG_DocViewClosed: m_view = nullptr; return IM_RTN_NOTHING;
    case MSG_DocGetPopupMenu:
    case MSG_DocGetCircMenu:
    case MSG_DocPopupMenuQuery2: return ToDoc(MSGID, MPPTR);
    case MSG_ViewGetSheet:
    case MSG_ViewGetClearMode: return ToView(MSGID, MPPTR);
    }
    // Unanswered messages of the control class go to the control base; every other message is
    // ignored.
    if ((MSGID & MSGC_MASK) == kControlClass)
        return MSGFWDBASE(CControl, MSGID);
    return IM_RTN_IGNORED;
}

void* CCanvas::ToView(uint32_t id, void* parm)
{
    return Send(m_view, id, parm);
}

void* CCanvas::ToDoc(uint32_t id, void* parm)
{
    return Send(m_doc, id, parm);
}

void CCanvas::MakeCurrent()
{
    Send(pgp[hDocMgr], MSG_DMgrSetCurCanvas, static_cast<IMObject*>(this));
}

void* CCanvas::OnGetGDraw()
{
    return ToView(MSG_ViewGetGDraw, nullptr);
}

void* CCanvas::OnSetDoc(MSGP)
{
    m_doc = static_cast<IMObject*>(MPPTR);
    IMObject* window = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr));
    // A canvas with no window, or one that is its own window, passes the document no further.
    if (!window || window == static_cast<IMObject*>(this))
        return IM_RTN_NOTHING;
    window->Msg(MSG_CtlSetDoc, m_doc);
    if (auto* name = static_cast<char16_t*>(ToDoc(MSG_DocGetName, nullptr)))
        window->Msg(MSG_WinSetTitle, name);
    return IM_RTN_NOTHING;
}

void* CCanvas::OnCloseWindow()
{
    if (auto* window = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr)))
        window->Release();
    return IM_RTN_NOTHING;
}

void* CCanvas::OnDrawBits(uint32_t drawMsg)
{
    Send(static_cast<IMObject*>(Msg(MSG_CtlGetDraw, nullptr)), drawMsg);
    return IM_RTN_NOTHING;
}

void* CCanvas::OnDropOver(MSGP)
{
    MPARMPTR(const MSGS_WinDrop*, d);
    if (!d)
        return MRTNVAL(0);
    // The cursor slots are filled before the document sees the drop, so they hold the drop's world
    // point.
    ConvertCursor(d->x, d->y);
    MSGS_WinDrop copy = *d;
    return MRTNVAL(MsgBool(ToDoc(MSG_WinDrop, &copy)) ? 1 : 0);
}

// ---------------------------------------------------------------------------
// The mouse road.

void* CCanvas::OnCanvasMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, in);
    if (!in)
        return IM_RTN_NOTHING;
    // A hold: a command the event reaches may close the window.
    AddRef();
    ObjRef<IMObject> hold(this);
    MOUSEPKT pkt = *in;
    // A packet naming no control is stamped with this canvas before it goes on.
    if (!pkt.control)
        pkt.control = this;
    Send(pgp[hWinMgr], MSG_WinMgrSetCursor, MsgParm(kCanvasCursor));
    pgp[hCsrCanvas] = nullptr;
    IMObject* cmdMgr = pgp[hCmdMgr];
    // Leaving erases the document's cursor and hides the prompt; nothing is converted or passed
    // on.
    if (pkt.code == MC_LEAVE) {
        ToDoc(MSG_DocEraseCursor, IM_RTN_TRUE);
        Send(cmdMgr, MSG_CmdMgrHidePrompt);
        return IM_RTN_NOTHING;
    }
    // With a notify target, a wheel event skips the prompt and goes straight to that target.
    // Without one, it moves the prompt using unconverted coordinates.
    if (pkt.code == MC_WHEEL && m_notify) {
        m_notify->Msg(MSG_CtlMouse, &pkt);
        return IM_RTN_NOTHING;
    }
    if (pkt.code != MC_WHEEL) {
        ConvertCursor(pkt.x, pkt.y);
        // A right press the current command does not accept opens the window manager's context
        // menu at the press and goes no further.
        if (pkt.code == MC_RDOWN && !MsgBool(Send(pgp[hCurCmd], MSG_CmdAllowRClick))) {
            Send(cmdMgr, MSG_CmdMgrHidePrompt);
            MSGS_WinMgrContextMenu m{this, pkt.x, pkt.y, 0, 0};
            Send(pgp[hWinMgr], MSG_WinMgrContextMenu, &m);
            return IM_RTN_NOTHING;
        }
    }
    // ConvertCursor takes x and y by value, so pkt still holds device coordinates: a press at
    // (100, 50) puts the prompt at (112, 73).
    MSGS_CmdMgrPromptAt at{this, pkt.x + kPromptDx, pkt.y + kPromptDy};
    Send(cmdMgr, MSG_CmdMgrPromptAt, &at);
    if (m_notify)
        m_notify->Msg(MSG_CtlMouse, &pkt);
    else
        Send(cmdMgr, MSG_CtlMouse, &pkt);
    return IM_RTN_NOTHING;
}

void CCanvas::ConvertCursor(int32_t x, int32_t y)
{
    pgp[hCsrDocCtl] = static_cast<IMObject*>(Msg(MSG_CtlGetDoc, nullptr));
    pgp[hCsrDoc] = m_doc;
    pgp[hCsrView] = m_view;
    pgp[hCsrWindow] = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr));
    // The last document is only recorded while the view's clear mode is 0.
    if (m_doc && m_view && MsgU32(m_view->Msg(MSG_ViewGetClearMode, nullptr)) == 0)
        pgp[hLastDoc] = m_doc;
    const uint32_t sheetId = MsgU32(ToView(MSG_ViewGetSheet, nullptr));
    // The sheet slots are cleared first, so a view without a sheet leaves none from an earlier
    // event.
    pgp[hCsrSheet] = nullptr;
    pgp[hCsrSheetView] = nullptr;
    if (sheetId) {
        pgp[hCsrSheetView] = m_view;
        pgp[hCsrSheet] = static_cast<IMObject*>(ToDoc(MSG_IndexGet, MsgParm(sheetId)));
    }
    auto* engine = static_cast<IGeoProc*>(ToView(MSG_ViewGetGDraw, nullptr));
    pgp[hOverGDraw] = engine;
    // Without an engine, the overlay slot and the four points keep their earlier values.
    if (!engine)
        return;
    IMObject* overlay = static_cast<IMObject*>(ToView(MSG_ViewGetOverlay, nullptr));
    pgp[hCsrOverlay] = overlay;
    GPOINT3D& p = s_csrPt;
    const int32_t dev[2] = {x, y};
    engine->GPDevToWorld3(dev, &p);
    IMObject* tracker = pgp[hCsrTracker];
    // A tracker may adjust the point, and its presence also turns grid snapping off below.
    if (tracker)
        tracker->Msg(MSG_CmdAdjustCsrPt, &p);
    // A z that DNZero accepts is made exactly 0.0.
    if (DNZero(p.z))
        p.z = 0.0;
    // s_csrPt0 and s_csrPt2 keep the unprojected point, and s_csrPt is then projected. s_csrPt1
    // copies s_csrPt0 before any snap, so it stays the unsnapped world point.
    s_csrPt0 = p;
    s_csrPt2 = p;
    engine->Msg(MSG_GPProjectXY, &p);
    s_csrPt1 = s_csrPt0;
    if (overlay && !tracker) {
        // The 2-D snap works on the first two doubles of the point.
        GPOINT2D flat{s_csrPt0.x, s_csrPt0.y};
        overlay->Msg(MSG_GridSnap2, &flat);
        s_csrPt0.x = flat.x;
        s_csrPt0.y = flat.y;
        // The 3-D snap works on the projected point, and the 2-D snap only on s_csrPt0.
        overlay->Msg(MSG_GridSnap3, &s_csrPt);
    }
}

// ---------------------------------------------------------------------------
// Hit test, resize, drawing and tooltips.

void* CCanvas::OnCanvasFindXY(MSGP)
{
    MPARMPTR(MSGS_CtlFindXY*, pt);
    if (!pt || !m_shown)
        return IM_RTN_NULL;
    // The rectangle is half-open: with left 0 and right 100, x = 100 misses.
    if (!(m_rect.left <= pt->x && pt->x < m_rect.right && m_rect.top <= pt->y && pt->y < m_rect.bottom))
        return IM_RTN_NULL;
    // The canvas under the mouse is always the current one, also when one
    // of its children takes the point.
    MakeCurrent();
    // Children are asked from the last to the first, and the first hit wins.
    for (IMObject* child = static_cast<IMObject*>(Msg(MSG_DbLastMainSL, nullptr)); child;
         child = static_cast<IMObject*>(child->Msg(MSG_DbPriorMain, nullptr))) {
        if (void* hit = child->Msg(MSG_CtlFindXY, pt))
            return hit;
    }
    // With no child hit, the canvas answers as itself.
    return static_cast<IControl*>(this);
}

void* CCanvas::OnCanvasResize(MSGP)
{
    // The view resizes first. OnResize then sets m_rect, and m_inner must be copied after it for
    // the device change to carry the new size.
    ToView(MSG_CtlResize, MPPTR);
    OnResize(MPPTR);
    m_inner = m_rect;
    MSGS_CanvasDeviceChanged m{static_cast<IDraw*>(m_draw), &m_inner};
    ToView(MSG_CanvasDeviceChanged, &m);
    return IM_RTN_NOTHING;
}

void* CCanvas::OnCanvasDraw()
{
    IMObject* draw = static_cast<IMObject*>(Msg(MSG_CtlGetDraw, nullptr));
    if (m_shown && m_laidOut && !m_closingCanvas && m_view && draw) {
        draw->Msg(MSG_DrawClipPush, nullptr);
        draw->Msg(MSG_DrawClipRect, &m_rect);
        m_view->Msg(MSG_ViewRedraw, nullptr);
        // Checked again because the view's redraw may have started closing the canvas.
        if (!m_closingCanvas)
            SendChildren(MSG_CtlDraw, nullptr);
        draw->Msg(MSG_DrawClipPop, nullptr);
        Msg(MSG_CtlRefresh, nullptr);
    }
    // An in-place text editor stays on top of the drawing.
    Send(pgp[hActiveTextEdit], MSG_CtlDraw);
    return IM_RTN_NOTHING;
}

void* CCanvas::OnCanvasTooltip(MSGP)
{
    IMObject* cmd = pgp[hCurCmd];
    // A command that refuses tooltips gets 0.
    if (!MsgBool(Send(cmd, MSG_CmdAllowTooltip)))
        return MRTNVAL(0);
    // The command hit-tests in pick mode 1, and the entity found answers the tooltip itself.
    MSGS_CmdEntOpHitTest m{nullptr, kTooltipPickMode};
    auto* entity = static_cast<IMObject*>(cmd->Msg(MSG_CmdEntOpHitTest, &m));
    return entity ? entity->Msg(MSG_CtlTooltip, MPPTR) : MRTNVAL(0);
}
