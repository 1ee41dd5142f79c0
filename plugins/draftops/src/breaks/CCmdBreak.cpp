#include "breaks/CCmdBreak.h"

#include <algorithm>

#include "edit/EditSteps.h"
#include "edit/EditTexts.h"

namespace {

constexpr uint32_t kGuideLineColor = 0xFFEE0000;
constexpr uint32_t kGuideFillColor = 0x80EE673B;

// The two pieces of a split, either of which may be missing; none when the
// object gives no pair there.
struct Halves {
    IMObject* first = nullptr;
    IMObject* second = nullptr;
    bool split = false;
};

Halves SplitAt(IMObject* object, double t)
{
    Halves h;
    auto* pair = object ? static_cast<IMObject**>(object->Msg(MSG_EntSplitAt, &t)) : nullptr;
    if (pair) {
        h.first = pair[0];
        h.second = pair[1];
        h.split = true;
    }
    return h;
}

// A copy of the whole object, standing in its list.
IMObject* WholeCopy(IMObject* object, bool insert)
{
    MSGS_EntDuplicate dup{static_cast<uint8_t>(insert ? 1 : 0), nullptr};
    return static_cast<IMObject*>(object->Msg(MSG_EntDuplicate, &dup));
}

// States: 0 the object, 1 the first point, 2 the second.
constexpr uint32_t kBreakPrompts[] = {edit::kTextEntityToBreak, edit::kTextBreakFrom, edit::kTextBreakTo};
const EditCmdRow kBreakRow{RscText, kBreakPrompts, u"$REQPICK1", nullptr};

}  // namespace

IMObject* StartCmdBreak()
{
    return StartEditCmd<CCmdBreak>();
}

CCmdBreak::CCmdBreak() : CEditCmd(kBreakRow) {}

// Whichever way the command ends (a commit, an abort, another command, the
// program's end), the tracker it replaced comes back.
CCmdBreak::~CCmdBreak()
{
    if (m_set)
        m_set->Release();
    if (m_tracking)
        if (IMObject* wm = pgp[hWinMgr])
            wm->Msg(MSG_WinMgrSetTracker, m_prevTracker);
}

void CCmdBreak::OnBegin()
{
    IMObject* wm = pgp[hWinMgr];
    if (!wm)
        return;
    m_prevTracker = static_cast<IMObject*>(wm->Msg(MSG_WinMgrSetTracker, this));
    m_tracking = true;
}

// The hidden object comes back and the previewed pieces go with the step the
// start marked.
void* CCmdBreak::OnAbort(VOIDP)
{
    if (m_set)
        m_set->SSAbort();
    if (m_object && state == 2)
        m_object->Msg(MSG_DbSetErased, MsgParm(0));
    RollbackUndo();
    edit::Redraw(hDoc);
    Release();
    return IM_RTN_NOTHING;
}

// An empty Enter at the first point breaks from the pick point; anywhere
// else it ends the command as an abort does. Esc at a point request comes
// as a break too, and ends the command wherever it is pressed.
void* CCmdBreak::OnCmdBreak(VOIDP)
{
    if (state != 1 || !edit::LineEntered())
        return OnAbort(nullptr);
    GPOINT3D at = m_pick;
    return Msg(MSG_CmdGPoint3, &at);
}

void* CCmdBreak::OnCtlKey(MSGP)
{
    if (MsgU32(MPPTR) != KEY_INSERT)
        return IM_RTN_FALSE;
    fOtherPart = fOtherPart ? 0 : 1;
    Msg(MSG_CmdRestoreCsr, nullptr);
    return IM_RTN_TRUE;
}

void* CCmdBreak::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    m->engine->Msg(MSG_GPXHCsr2, m->point);
    if (state == 2)
        DrawPreview(*m);
    return IM_RTN_NOTHING;
}

void CCmdBreak::DrawPreview(const MSGS_CmdDrawCsr& m)
{
    if (!ParamNear(*m.point, &m_t2) || !m_set)
        return;
    m_preview = true;
    m_previewIds.clear();
    m_set->SSRestoreKept(this, m.view);
    m_preview = false;
    // The set has let the preview's pieces go; their id slots are emptied.
    if (auto* doc = static_cast<IMObject*>(m_object->Msg(MSG_EntGetDoc, nullptr))) {
        for (uint32_t id : m_previewIds) {
            MSGS_IndexSet slot{id, nullptr};
            doc->Msg(MSG_IndexSet, &slot);
        }
    }
    m_previewIds.clear();
    // The guide to the second point only while its request is current.
    IMObject* cur = pgp[hCurCmd];
    if (!cur || cur->Msg(MSG_CmdGetParent, nullptr) != this)
        return;
    GPOINT3D p{};
    if (!edit::PointAt(m_object, m_t2, &p))
        return;
    IGeoProc* gp = m.engine;
    gp->Msg(MSG_DrawSetDashed, MsgParmBool(true));
    GLINE3D guide{*m.point, p};
    gp->Msg(MSG_GPLine3Pts, &guide);
    gp->Msg(MSG_DrawSetDashed, MsgParmBool(false));
    gp->Msg(MSG_GPSetLineColor, MsgParm(kGuideLineColor));
    gp->Msg(MSG_GPSetFillColor, MsgParm(kGuideFillColor));
    GPOINT2D handle{p.x, p.y};
    gp->Msg(MSG_GPDrawHandle, &handle);
}

void* CCmdBreak::OnCmdEnt(MSGP)
{
    auto* object = static_cast<IMObject*>(MPPTR);
    if (!object || state != 0)
        return OnAbort(nullptr);
    m_object = object;
    if (!m_set)
        m_set = MakeSelSetEx(hDoc, nullptr);
    if (m_set)
        m_set->SSAdd(m_object);
    m_pick = edit::PickPoint();
    state = 1;
    DrawCmdRequest(u"$REQPT3", false);
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdBreak::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT3D at = *given;
    if (state == 1)
        OnFirstPoint(at);
    else if (state == 2)
        OnSecondPoint(at);
    return IM_RTN_NOTHING;
}

bool CCmdBreak::ParamNear(const GPOINT3D& at, double* t) const
{
    return edit::ParamOf(m_object, edit::NearestOr(m_object, at), t);
}

void CCmdBreak::OnFirstPoint(const GPOINT3D& at)
{
    if (!ParamNear(at, &m_t1)) {
        OnAbort(nullptr);
        return;
    }
    if (m_set)
        m_set->SSEraseAll();
    state = 2;
    DrawCmdRequest(u"$REQPT3", false);
}

void CCmdBreak::OnSecondPoint(const GPOINT3D& at)
{
    if (!ParamNear(at, &m_t2)) {
        OnAbort(nullptr);
        return;
    }
    if (m_set)
        m_set->SSEraseKeep(this, true);
    edit::Redraw(hDoc);
    Release();
}

void* CCmdBreak::OnOther(MSGDISPATCH)
{
    if (MSGID == MSG_SSCollectKept)
        return OnCollectKept(MPPTR);
    return CEditCmd::OnOther(MSGID, MPPTR);
}

void* CCmdBreak::OnCollectKept(MSGP)
{
    MPARMPTR(const MSGS_SSCollectKept*, m);
    if (m && m->member && m->kept)
        Collect(m->member, m->kept);
    return IM_RTN_NULL;
}

// A piece that remains: in the preview its id is noted, so that the slot
// can be emptied once the set lets it go; at the commit it stands right
// before the object it was cut from, wherever its maker put it. A piece of
// no length (a cut at the very end of a line) is no piece: it would stand
// in the drawing as an object nobody can see.
void CCmdBreak::Keep(IMObject* piece, ISelSet* kept)
{
    if (!piece)
        return;
    double length = 0.0;
    if (edit::Ask(piece, EGI_LENGTH, nullptr, &length) && !(length > 0.0)) {
        edit::Discard(piece);
        return;
    }
    if (m_preview) {
        if (const uint32_t id = MsgU32(piece->Msg(MSG_DbId, nullptr)))
            m_previewIds.push_back(id);
    } else if (m_object) {
        piece->Msg(MSG_DbInsBefore, m_object);
    }
    kept->SSAdd(piece);
}

void CCmdBreak::Collect(IMObject* e, ISelSet* kept)
{
    const double lo = std::min(m_t1, m_t2);
    const double hi = std::max(m_t1, m_t2);
    const bool other = fOtherPart != 0;
    Halves atLo = SplitAt(e, lo);
    IMObject* a = atLo.first;
    IMObject* b = atLo.second;
    if (!atLo.split) {
        a = WholeCopy(e, false);
        b = nullptr;
    }
    GPOINT3D q{};
    IMObject* d = b ? b : a;
    double u = 0.0;
    if (!edit::PointAt(e, hi, &q) || !edit::ParamOf(d, q, &u)) {
        edit::Discard(a);
        edit::Discard(b);
        Keep(WholeCopy(e, !m_preview), kept);
        return;
    }
    Halves atHi = SplitAt(d, u);
    IMObject* c = atHi.first;
    IMObject* f = atHi.second;
    if (b && atHi.split) {
        // Open: the stretch between the points goes, or alone stays.
        edit::Discard(b);
        if (other) {
            edit::Discard(a);
            edit::Discard(f);
            Keep(c, kept);
        } else {
            edit::Discard(c);
            Keep(a, kept);
            Keep(f, kept);
        }
        return;
    }
    if (atHi.split) {
        // Closed: the piece that holds the pick stays, or the other one.
        edit::Discard(a);
        double v = 0.0;
        const bool onC = c && edit::ParamOf(c, edit::NearestOr(c, m_pick), &v) && v >= 0.0 && v <= 1.0;
        IMObject* take = onC != other ? c : f;
        IMObject* drop = take == c ? f : c;
        edit::Discard(drop);
        Keep(take, kept);
        return;
    }
    if (!b) {
        edit::Discard(a);
        Keep(WholeCopy(e, !m_preview), kept);
        return;
    }
    if (other) {
        edit::Discard(a);
        Keep(b, kept);
    } else {
        edit::Discard(b);
        Keep(a, kept);
    }
}
