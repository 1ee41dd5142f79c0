#include "arc/CCmdArcB.h"

#include <panekit/window/IWinMgr.h>

#include "base/KvwCmdsText.h"
#include "shapes/ShapeSteps.h"

namespace {

// The prompts depend on the order and are the command's own.
constexpr uint32_t kArcBPrompts[] = {21};

//                             kind       points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kArcBRow{OBJKIND_ARC2, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kArcBPrompts};

IMObject* ArcBTracker(IMObject* tracker)
{
    IMObject* wm = pgp[hWinMgr];
    return wm ? static_cast<IMObject*>(wm->Msg(MSG_WinMgrSetTracker, tracker)) : nullptr;
}

}  // namespace

CCmdArcB::CCmdArcB(bool endsFirst) : CDrawCmd(kArcBRow), fEndsFirst(endsFirst)
{
    hPrevTracker = ArcBTracker(this);
}

// Whatever ends the command (Esc, another command, shutdown), the tracker
// before it comes back.
CCmdArcB::~CCmdArcB()
{
    ArcBTracker(hPrevTracker);
}

void* CCmdArcB::OnCmdRestore(VOIDP)
{
    uint32_t n = 21;   // the first point
    if (state == 1)
        n = fEndsFirst ? 23 : 22;   // the end point, or a point on the arc
    else if (state == 2)
        n = fEndsFirst ? 24 : 23;   // the point passed through, or the end point
    DrawCmdPrompt(KvwCmdsText(n));
    return IM_RTN_NOTHING;
}

bool CCmdArcB::SetArc(const GPOINT2D& v)
{
    const GPOINT2D& mid = fEndsFirst ? v : ptSecond;
    const GPOINT2D& end = fEndsFirst ? ptSecond : v;
    GARC2D arc{};
    if (!Calc3PtArc2(&ptFirst, &mid, &end, &arc))
        return false;
    IMObject* o = Made();
    DrawCmdSetField(o, u"center", &arc.center, MDT_PT2);
    DrawCmdSetField(o, u"radius", &arc.radius, MDT_LENGTH);
    DrawCmdSetField(o, u"starting_angle", &arc.start, MDT_ANGLE);
    DrawCmdSetField(o, u"arc_width", &arc.sweep, MDT_ANGLE2);
    return true;
}

void* CCmdArcB::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    GPOINT2D v{};
    if (!shapes::FlatCursor(m, &v))
        return IM_RTN_NOTHING;
    if (state == 0 || (state == 2 && !Made())) {
        if (m->engine)
            m->engine->Msg(MSG_GPXHCsr2, m->point);
        return IM_RTN_NOTHING;
    }
    if (state == 2 && (SetArc(v) || fHasArc)) {
        fHasArc = true;
        DrawCmdDrawNow(m->view, Made());
        return IM_RTN_NOTHING;
    }
    // Before the second point, and while the points have made no arc yet,
    // the rubber line from the first point.
    MSGS_GPLineCsr line{&ptFirst3, m->point};
    if (m->engine)
        m->engine->Msg(MSG_GPLineCsr, &line);
    return IM_RTN_NOTHING;
}

// The step is marked before the container check as well as after it: a
// refusal leaves an empty step, which UNDO passes over.
void CCmdArcB::OnSecondPoint(const GPOINT2D& p)
{
    DrawCmdMarkUndo();
    if (DrawCmdRefusesKind(this, OBJKIND_ARC2))
        return;   // the command has ended
    DrawCmdMarkUndo();
    ptSecond = p;
    if (!MakeNext())
        return;   // the command has ended
    state = 2;
    Ask(false);
}

void CCmdArcB::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case 0:
        ptFirst = p;
        ptFirst3 = {p.x, p.y, 0.0};
        state = 1;
        Ask(false);
        return;
    case 1: OnSecondPoint(p); return;
    case 2:
        if (!SetArc(p)) {
            Ask(false);   // no arc through these: the third point again
            return;
        }
        HandOver();
        Release();
        return;
    }
}

// An arc under construction is released and its undo step taken back.
void* CCmdArcB::OnAbort(void*)
{
    if (IMObject* arc = Made()) {
        Forget();
        pgp[hCmdEnt] = nullptr;
        arc->Release();
        if (IMObject* ml = pgp[hDbMasterList])
            ml->Msg(MSG_DbMLRollbackUndo, nullptr);
    }
    Release();
    return IM_RTN_NOTHING;
}

// Insert swaps the orders: the cursor and the prompt take the new meaning
// of the points at once.
void* CCmdArcB::OnCtlKey(MSGP)
{
    const auto key = uint32_t(reinterpret_cast<uintptr_t>(MPPTR) & 0xFFFFu);
    if (key != KEY_INSERT)
        return IM_RTN_FALSE;
    fEndsFirst = !fEndsFirst;
    Msg(MSG_CmdRestoreCsr, nullptr);
    Msg(MSG_CmdRestore, nullptr);
    return IM_RTN_TRUE;
}

IMObject* StartCmdArc3()
{
    return StartDrawCmd<CCmdArcB>(false);
}

IMObject* StartCmdArcB()
{
    return StartDrawCmd<CCmdArcB>(true);
}
