/*
 * ROTALN is a state machine: 0 picks the objects, 1 takes the centre, 2 the from-point and 3 the
 * to-point. At the centre a temporary LINE2 is made from the document with both ends on the
 * centre, and the cursor then drags its end 1. At the to-point the line is dropped, every selected
 * object is replaced by a turned copy, and the command goes back to picking for the next round.
 * pLine is released on each new centre, at the to-point and when the command is destroyed.
 */
#include "transform/CCmdRotAln.h"

#include <vector>
#include <basekit/protocol/ObjKinds.h>

#include "base/KvwCmdsText.h"
#include "transform/TransformSteps.h"

namespace {

// States: 0 picking, 1 centre, 2 from-point, 3 to-point.
constexpr uint32_t kRotAlnPrompts[] = {34, 36, 40, 41};
const EditCmdRow kRotAlnRow{KvwCmdsText, kRotAlnPrompts, u"$REQPICKM", u"$REQPT2"};

}  // namespace

CCmdRotAln::CCmdRotAln() : CEditCmd(kRotAlnRow) {}

CCmdRotAln::~CCmdRotAln()
{
    DropLine();
}

// The cursor is brought onto the plan first; the guide line follows it.
void* CCmdRotAln::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    // The projection changes the point in place, so the cross-hair and the line's end use the
    // point on the plan.
    m->engine->Msg(MSG_GPProjectXY, m->point);
    if (state == 1) {
        m->engine->Msg(MSG_GPXHCsr2, m->point);
    } else if ((state == 2 || state == 3) && pLine) {
        // Only end 1 moves; end 0 stays on the centre.
        MSGS_EntSetPoint2 end{1, 0, {m->point->x, m->point->y}};
        pLine->Msg(MSG_EntSetPoint2, &end);
        if (m->view) {
            MSGS_DocDrawEnt draw{pLine, 1};
            m->view->Msg(MSG_DocDrawEnt, &draw);
        }
    }
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdRotAln::OnCmdGPoint2(MSGP)
{
    MPARMPTR(const GPOINT2D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT2D p = *given;
    switch (state) {
    case 1: OnCentre(p); break;
    case 2:
        ptFrom = p;
        state = 3;
        CmdMgrRunCmd(u"$REQPT2");
        break;
    case 3: OnTo(p); break;
    }
    return IM_RTN_NOTHING;
}

void CCmdRotAln::OnCentre(const GPOINT2D& c)
{
    ptCentre = c;
    // A line left from an earlier centre is released before a new one is made.
    DropLine();
    if (hDoc) {
        MSGS_DocMakeEnt make{OBJKIND_LINE2, nullptr};
        pLine = static_cast<IMObject*>(hDoc->Msg(MSG_DocMakeEnt, &make));
    }
    if (pLine) {
        pLine->Msg(MSG_DbSetTemp, MsgParm(1));
        MSGS_EntSetPoint2 end{0, 0, c};
        pLine->Msg(MSG_EntSetPoint2, &end);
        // The same message is sent again for end 1, so the line starts with zero length on the
        // centre.
        end.index = 1;
        pLine->Msg(MSG_EntSetPoint2, &end);
    }
    state = 2;
    CmdMgrRunCmd(u"$REQPT2");
}

// The from-direction lands on the to-direction.
void CCmdRotAln::OnTo(const GPOINT2D& t)
{
    DropLine();
    // The turn is the to-direction minus the from-direction: with centre (0,0), from (1,0) at
    // angle 0 and to (0,1) at a quarter turn, the objects turn a quarter turn about the centre.
    const double a = ANorm(Angle(ptCentre.x, ptCentre.y, t.x, t.y) - Angle(ptCentre.x, ptCentre.y, ptFrom.x, ptFrom.y));
    const TMATD m = xform::TurnAbout(ptCentre.x, ptCentre.y, a);
    IMObject* doc = hDoc;
    const std::vector<IMObject*> objects = SelectedObjects();
    if (doc)
        doc->Msg(MSG_DocEraseCursor, MsgParm(0));
    for (IMObject* o : objects) {
        // An object whose copy could not be made is skipped and not redrawn.
        if (!ReplaceByCopy(o, &m, true))
            continue;
        if (doc) {
            MSGS_DocDrawEnt old{o, 0};
            doc->Msg(MSG_DocDrawEnt, &old);
        }
    }
    if (doc)
        doc->Msg(MSG_DocRefreshViews, nullptr);
    // The command asks for new objects, so a run can turn several groups, each about its own
    // centre.
    state = 0;
    CmdMgrRunCmd(u"$REQPICKM");
}

void* CCmdRotAln::OnAbort(VOIDP)
{
    // Aborting ends the undo step, which takes back every turn made in the run.
    EndUndoing();
    return IM_RTN_NOTHING;
}

void CCmdRotAln::DropLine()
{
    if (pLine)
        pLine->Release();
    pLine = nullptr;
}

IMObject* StartCmdRotAln()
{
    return StartEditCmd<CCmdRotAln>();
}
