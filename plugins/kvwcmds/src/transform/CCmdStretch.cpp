#include "transform/CCmdStretch.h"

#include "base/KvwCmdsText.h"
#include "transform/TransformSteps.h"

namespace {

constexpr uint32_t kRscWindowCorner = 407;     // framework text
constexpr uint32_t kRscOppositeCorner = 408;   // framework text
constexpr uint32_t kPromptDestination = 76;    // plug-in text
// Deeper nesting than this is not searched: a damaged tree cannot run the
// search out of stack.
constexpr int kStretchMaxDepth = 64;
// Snap the defining points, and pass them to the collector.
constexpr uint32_t kStretchSnapFlags = 3;

// States: 0 first corner, 1 second corner, 2 destination. The corners'
// prompts are framework texts: OnCmdRestore says them.
const EditCmdRow kStretchRow{KvwCmdsText, {}, u"$REQPT3", nullptr};

}  // namespace

CCmdStretch::CCmdStretch() : CEditCmd(kStretchRow), pDoc(hDoc) {}

CCmdStretch::~CCmdStretch()
{
    if (pSetEx)
        pSetEx->Release();
}

void* CCmdStretch::OnCmdRestore(VOIDP)
{
    switch (state) {
    case 0: DrawCmdPrompt(RscText(kRscWindowCorner)); break;
    case 1: DrawCmdPrompt(RscText(kRscOppositeCorner)); break;
    default: Prompt(kPromptDestination); break;
    }
    return IM_RTN_NOTHING;
}

void* CCmdStretch::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    pCsrView = pgp[hOverGDraw];
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    if (state == 0) {
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    } else if (state == 1) {
        MSGS_GPWinCsr win{m->point, &ptWinMin, pgp[hOverGDraw] ? pgp[hOverGDraw] : m->engine};
        m->engine->Msg(MSG_GPWinCsr, &win);
    } else if (state == 2 && pSetEx) {
        ptTo = *m->point;
        vDelta = {ptTo.x - ptBase.x, ptTo.y - ptBase.y, ptTo.z - ptBase.z};
        m_preview = true;
        m_previewIds.clear();
        pSetEx->SSRestoreKept(this, m->view);
        m_preview = false;
        // The set has let the copies go; their id slots are emptied.
        if (pDoc) {
            for (uint32_t id : m_previewIds) {
                MSGS_IndexSet slot{id, nullptr};
                pDoc->Msg(MSG_IndexSet, &slot);
            }
        }
        m_previewIds.clear();
    }
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdStretch::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT3D p = *given;
    switch (state) {
    case 0:
        ptWinMin = p;
        state = 1;
        CmdMgrRunCmd(u"$REQPT3");
        break;
    case 1: OnSecondCorner(p); break;
    case 2: OnDestination(p); break;
    }
    return IM_RTN_NOTHING;
}

void CCmdStretch::OnSecondCorner(const GPOINT3D& p)
{
    ptWinMax = p;
    ptBase = p;
    if (pDoc)
        pDoc->Msg(MSG_DocEraseCursor, MsgParm(1));
    OrderExt3(&ptWinMin, &ptWinMax);

    // The view under the mouse, or the one last seen there, which stands
    // in for it during the pick only.
    IMObject* const savedOver = pgp[hOverGDraw];
    IMObject* view = savedOver ? savedOver : pCsrView;
    if (!savedOver)
        pgp[hOverGDraw] = view;
    IMObject* doc = pgp[hCurDoc] ? pgp[hCurDoc] : pDoc;
    ObjRef<IDbEnumObj> walk;
    const uint32_t sheetId = view ? MsgU32(view->Msg(MSG_ViewGetSheet, nullptr)) : 0;
    if (sheetId != 0) {
        auto* sheet = doc ? static_cast<IMObject*>(doc->Msg(MSG_IndexGet, MsgParm(sheetId))) : nullptr;
        if (sheet)
            walk.Reset(static_cast<IDbEnumObj*>(sheet->Msg(MSG_DbGetEnum, nullptr)));
    } else if (doc) {
        walk.Reset(static_cast<IDbEnumObj*>(doc->Msg(MSG_DocGetEntEnum, nullptr)));
    }
    if (!walk) {
        pgp[hOverGDraw] = savedOver;
        Release();   // nothing to search: the command ends without a change
        return;
    }
    pSetEx = MakeSelSetEx(pDoc, nullptr);
    if (pSetEx && view) {
        ObjRef<IGeoProc> pick(MakeGPick(static_cast<IGeoProc*>(view), &ptWinMax, &ptWinMin));
        if (pick)
            PickIn(walk.Get(), pick.Get(), 0);
    }
    walk.Reset();
    pgp[hOverGDraw] = savedOver;
    if (pSetEx)
        pSetEx->SSEraseAll();
    state = 2;
    Msg(MSG_CmdRestoreCsr, nullptr);
    CmdMgrRunCmd(u"$REQPT3");
}

// Objects selected before the command are left out.
void CCmdStretch::PickIn(IDbEnumObj* walk, IGeoProc* pick, int depth)
{
    for (IDbObject* o = walk->DbEnumNext(); o; o = walk->DbEnumNext()) {
        if (!MsgBool(o->Msg(MSG_EntIsPickable, nullptr)))
            continue;
        o->Msg(MSG_EntDraw, pick);
        if (MsgBool(pick->Msg(MSG_GPGetPickHit, nullptr))) {
            if (!MsgBool(o->Msg(MSG_DbIsSelected, nullptr)))
                pSetEx->SSAdd(o);
            pick->Msg(MSG_GPResetPick, nullptr);
        } else if (depth < kStretchMaxDepth && MsgBool(o->Msg(MSG_DbHasSL, nullptr))) {
            ObjRef<IDbEnumObj> children(static_cast<IDbEnumObj*>(o->Msg(MSG_DbGetEnum, nullptr)));
            if (children)
                PickIn(children.Get(), pick, depth + 1);
        }
    }
}

void CCmdStretch::OnDestination(const GPOINT3D& p)
{
    ptTo = p;
    if (pDoc)
        pDoc->Msg(MSG_DocEraseCursor, MsgParm(0));
    vDelta = {ptTo.x - ptBase.x, ptTo.y - ptBase.y, ptTo.z - ptBase.z};
    if (pSetEx)
        pSetEx->SSEraseKeep(this, false);
    if (pDoc)
        pDoc->Msg(MSG_DocRedraw, nullptr);
    Release();   // the command has ended
}

void* CCmdStretch::OnAbort(VOIDP)
{
    IMObject* doc = pDoc;
    if (pSetEx) {
        pSetEx->SSAbort();
        // The found objects were hidden outside the undo history: the
        // rollback alone would leave them hidden.
        pSetEx->SSUnerase();
    }
    RollbackUndo();
    if (doc)
        doc->Msg(MSG_DocRedraw, nullptr);
    Release();
    return IM_RTN_NOTHING;
}

// A stretched copy of the member. The copy that stays takes the member's
// place and id (the member stays for undo); a cursor move's copy is a free
// one beside it, which the set lets go once it is drawn.
void* CCmdStretch::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_SSCollectKept: return OnCollectKept(MPPTR);
    case MSG_GridSnap2: return OnPoint2(MPPTR);
    case MSG_GridSnap3: return OnPoint3(MPPTR);
    case MSG_GridSnapLength: return IM_RTN_NULL;
    }
    return CEditCmd::OnOther(MSGID, MPPTR);
}

void* CCmdStretch::OnCollectKept(MSGP)
{
    MPARMPTR(const MSGS_SSCollectKept*, m);
    if (!m || !m->member || !m->kept)
        return IM_RTN_NULL;
    auto* parent = static_cast<IEntity*>(m->member->Msg(MSG_DbParent, nullptr));
    MSGS_EntDuplicate dup{static_cast<uint8_t>(m_preview ? 0 : 1), parent};
    auto* copy = static_cast<IMObject*>(m->member->Msg(MSG_EntDuplicate, &dup));
    if (!copy)
        return IM_RTN_NULL;
    if (m_preview) {
        if (const uint32_t id = MsgU32(copy->Msg(MSG_DbId, nullptr)))
            m_previewIds.push_back(id);
    }
    MSGS_EntSnapPoints snap{this, kStretchSnapFlags};
    copy->Msg(MSG_EntSnapPoints, &snap);
    m->kept->SSAdd(copy);
    return IM_RTN_NULL;
}

void* CCmdStretch::OnPoint2(MSGP)
{
    MPARMPTR(GPOINT2D*, p);
    if (!p || !Inside(p->x, p->y))
        return IM_RTN_FALSE;
    p->x += vDelta.x;
    p->y += vDelta.y;
    return IM_RTN_TRUE;
}

// z is not tested: a point above or below the window still moves.
void* CCmdStretch::OnPoint3(MSGP)
{
    MPARMPTR(GPOINT3D*, p);
    if (!p || !Inside(p->x, p->y))
        return IM_RTN_FALSE;
    p->x += vDelta.x;
    p->y += vDelta.y;
    p->z += vDelta.z;
    return IM_RTN_TRUE;
}

bool CCmdStretch::Inside(double x, double y) const
{
    return ptWinMin.x <= x && x <= ptWinMax.x && ptWinMin.y <= y && y <= ptWinMax.y;
}

IMObject* StartCmdStretch()
{
    return StartEditCmd<CCmdStretch>();
}

IMObject* StartCmdQStretch()
{
    return StartEditCmd<CCmdStretch>();
}
