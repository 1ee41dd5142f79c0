/*
 * Asks for one drawing object, taken either by a left click in the cursor's document or by typed
 * x,y coordinates that land on an object. Starting creates the request, restores it and registers
 * it in slot 94, and the destructor clears that slot only while it still names this request. Mouse
 * moves turn device coordinates into world ones, hit-test through the parent and draw the pick
 * cursor. Typed text goes to FindAt, which walks the shown sheet or the document for the first
 * object hit, and the request ends with MSG_CmdEnt or a break.
 */
#include "requests/CCmdReqPick1.h"

#include "cmd/CmdSend.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr int32_t kScanNumbers = 1;
constexpr uint32_t kPickAreas = 1;

// The point a typed pick found its object at, read by the parent as the
// cursor point (slot 209) while it handles the result.
GPOINT3D g_typedPickPt;

}  // namespace

CCmdReqPick1::CCmdReqPick1() = default;

CCmdReqPick1::~CCmdReqPick1()
{
    // The slot is cleared only while it still names this request, so a request registered there
    // later is left alone.
    if (pgp[hCmdEngine94] == this)
        pgp[hCmdEngine94] = nullptr;
}

IMObject* StartCmdReqPick1()
{
    auto* req = new CCmdReqPick1();
    req->Msg(MSG_CmdRestore, nullptr);
    pgp[hCmdEngine94] = req;
    return req;
}

// The read-only entry starts exactly the same request as StartCmdReqPick1.
IMObject* StartCmdReqPick1RO()
{
    return StartCmdReqPick1();
}

void* CCmdReqPick1::OnCmdMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, pkt);
    if (!pkt || MBDynPan(pkt))
        return IM_RTN_NOTHING;
    IMObject* view = static_cast<IMObject*>(Send(pkt->control, MSG_CanvasGetView));
    auto* engine = static_cast<IGeoProc*>(Send(view, MSG_ViewGetGDraw));
    if (!view || !engine)
        return IM_RTN_NOTHING;
    // Leaving the canvas erases the cursor from m_csrDoc, the document set on an earlier event
    // further down.
    if (pkt->code == MC_LEAVE) {
        cmdeng::Send(m_csrDoc, MSG_DocEraseCursor, MsgParm(1));
        return IM_RTN_NOTHING;
    }
    // A right press breaks the request with no object.
    if (pkt->code == MC_RDOWN) {
        cmdeng::Send(m_csrDoc, MSG_DocEraseCursor, MsgParm(1));
        return End(MSG_CmdBreak);
    }
    const int32_t dev[2] = {pkt->x, pkt->y};
    engine->GPDevToWorld3(dev, &m_csrPt);
    // When the shared cursor-point slot holds a point, it gets the world point for the parent to
    // read.
    if (auto* slotPt = reinterpret_cast<GPOINT3D*>(pgp[pCsrPt2]))
        *slotPt = m_csrPt;
    // The parent's area hit test gives the object under the cursor, which is stored in hHitEnt on
    // every move and click.
    MSGS_CmdEntOpHitTest q{pgp[hCmdEnt], kPickAreas};
    auto* hit = static_cast<IMObject*>(Msg(MSG_CmdEntOpHitTest, &q));
    pgp[hHitEnt] = hit;
    m_csrDoc = static_cast<IMObject*>(Send(pkt->control, MSG_CtlGetDoc));
    // When a command document is set and the cursor is over another document, moves draw no cursor
    // and a left press breaks instead of picking.
    const bool otherDoc = pgp[hCmdDoc] && pgp[hCmdDoc] != pgp[hCsrDoc];
    if (pkt->code == MC_MOVE) {
        if (!otherDoc) {
            MSGS_DocDrawCursor d{this, &m_csrPt};
            Send(m_csrDoc, MSG_DocDrawCursor, &d);
        }
    } else if (pkt->code == MC_LDOWN) {
        if (otherDoc)
            return End(MSG_CmdBreak);
        // The result is the object hit, which is null when the press found nothing.
        return End(MSG_CmdEnt, hit);
    }
    return IM_RTN_NOTHING;
}

void* CCmdReqPick1::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (!text)
        return End(MSG_CmdBreak);
    const char16_t* scan = text;
    char16_t stop = 0;
    double values[3] = {0.0, 0.0, 0.0};
    MSGS_CmdMgrScan m{&scan, kScanNumbers, values, 3, &stop};
    // The text must scan to exactly two numbers: "12,5" looks at (12,5,0), while "12" breaks.
    if (MsgU32(SendSlot(hCmdMgr, MSG_CmdMgrScan, &m)) != 2)
        return End(MSG_CmdBreak);
    const GPOINT3D pt{values[0], values[1], 0.0};
    IMObject* found = FindAt(pt);
    if (!found)
        return End(MSG_CmdBreak);
    // The parent reads the pick point where the canvas puts the cursor's.
    g_typedPickPt = pt;
    // A point already in the slot is overwritten; an empty slot is pointed at g_typedPickPt, which
    // outlives this request.
    if (auto* slotPt = reinterpret_cast<GPOINT3D*>(pgp[pCsrPt2]))
        *slotPt = pt;
    else
        pgp[pCsrPt2] = reinterpret_cast<IMObject*>(&g_typedPickPt);
    return End(MSG_CmdEnt, found);
}

IMObject* CCmdReqPick1::FindAt(const GPOINT3D& pt)
{
    IMObject* doc = pgp[hCurDoc];
    // The cursor is erased before the search, even when the search then finds no overlay engine.
    Send(doc, MSG_DocEraseCursor, MsgParm(1));
    auto* over = static_cast<IGeoProc*>(pgp[hOverGDraw]);
    if (!over || !doc)
        return nullptr;
    ObjRef<IDbEnumObj> walk;
    // A view that shows a sheet limits the search to that sheet's objects; with no sheet id the
    // document's entities are searched.
    if (const uint32_t sheetId = MsgU32(over->Msg(MSG_ViewGetSheet, nullptr))) {
        auto* sheet = static_cast<IMObject*>(doc->Msg(MSG_IndexGet, MsgParm(sheetId)));
        walk.Reset(static_cast<IDbEnumObj*>(Send(sheet, MSG_DbGetEnum)));
    } else {
        walk.Reset(static_cast<IDbEnumObj*>(doc->Msg(MSG_DocGetEntEnum, nullptr)));
    }
    if (!walk)
        return nullptr;
    // The pick engine is built over the overlay engine at pt in area mode, and each pickable
    // object is drawn into it to learn whether it is hit.
    ObjRef<IGeoProc> pick(MakeGPick(over, &pt));
    if (!pick)
        return nullptr;
    pick->Msg(MSG_GPSetPickMode, MsgParm(kPickAreas));
    // The first object hit is taken, not the one drawn on top.
    for (IDbObject* o = walk->DbEnumNext(); o; o = walk->DbEnumNext()) {
        if (!MsgBool(o->Msg(MSG_EntIsPickable, nullptr)))
            continue;
        o->Msg(MSG_EntDraw, pick.Get());
        if (!MsgBool(pick->Msg(MSG_GPGetPickHit, nullptr)))
            continue;
        // The member hit when the object named one, else the object.
        auto* member = static_cast<IMObject*>(pick->Msg(MSG_GPGetPickEnt, nullptr));
        return member ? member : static_cast<IMObject*>(o);
    }
    return nullptr;
}

void* CCmdReqPick1::OnCmdDrawCsr(const MSGS_CmdDrawCsr* d)
{
    if (!d)
        return IM_RTN_NOTHING;
    // The pick cursor is drawn at the point, then the parent gets a copy of the draw message.
    if (d->engine && d->point)
        d->engine->Msg(MSG_GPPickCsr, d->point);
    MSGS_CmdDrawCsr copy = *d;
    return AskParent(MSG_CmdDrawCsr, &copy);
}
