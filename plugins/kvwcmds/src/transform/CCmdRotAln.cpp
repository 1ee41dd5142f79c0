#include "transform/CCmdRotAln.h"

#include <new>

#include "transform/TransformSteps.h"

namespace {

constexpr uint32_t kRotAlnPrompts[] = {34, 36, 40, 41};
constexpr uint32_t kKindGuideLine = 0x60002;

}  // namespace

CCmdRotAln::CCmdRotAln() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
}

CCmdRotAln::~CCmdRotAln()
{
    DropLine();
}

void* CCmdRotAln::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdRestore: return OnRestore();
    case MSG_CmdDrawCsr: return OnDrawCsr(MPPTR);
    case MSG_CmdSelected: return OnSelected();
    case MSG_CmdGPoint2: return OnPoint(MPPTR);
    case MSG_CmdAbort: return OnAbort();
    }
    if ((MSGID & MSGC_MASK) == MSGC_CMD)
        return MSGFWDBASE(CCmd, MSGID);
    return IM_RTN_NOTHING;
}

void* CCmdRotAln::OnRestore()
{
    if (state >= 0 && state < 4)
        xform::Prompt(kRotAlnPrompts[state]);
    return IM_RTN_NOTHING;
}

// The cursor is brought onto the plan first; the guide line follows it.
void* CCmdRotAln::OnDrawCsr(MSGP)
{
    MPARMPTR(const MSGS_CmdDrawCsr*, m);
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    m->engine->Msg(MSG_GPProjectXY, m->point);
    if (state == 1) {
        m->engine->Msg(MSG_GPXHCsr2, m->point);
    } else if ((state == 2 || state == 3) && pLine) {
        MSGS_EntSetPoint2 end{1, 0, {m->point->x, m->point->y}};
        pLine->Msg(MSG_EntSetPoint2, &end);
        if (m->view) {
            MSGS_DocDrawEnt draw{pLine, 1};
            m->view->Msg(MSG_DocDrawEnt, &draw);
        }
    }
    return IM_RTN_NOTHING;
}

void* CCmdRotAln::OnSelected()
{
    if (state != 0)
        return IM_RTN_NOTHING;
    state = 1;
    CmdMgrRunCmd(u"$REQPT2");
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdRotAln::OnPoint(MSGP)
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
    DropLine();
    if (hDoc) {
        MSGS_DocMakeEnt make{kKindGuideLine, nullptr};
        pLine = static_cast<IMObject*>(hDoc->Msg(MSG_DocMakeEnt, &make));
    }
    if (pLine) {
        pLine->Msg(MSG_DbSetTemp, MsgParm(1));
        MSGS_EntSetPoint2 end{0, 0, c};
        pLine->Msg(MSG_EntSetPoint2, &end);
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
    const double a = ANorm(Angle(ptCentre.x, ptCentre.y, t.x, t.y) - Angle(ptCentre.x, ptCentre.y, ptFrom.x, ptFrom.y));
    const TMATD m = xform::TurnAbout(ptCentre.x, ptCentre.y, a);
    IMObject* doc = hDoc;
    const std::vector<IMObject*> objects = xform::SelectedObjects(doc);
    if (doc)
        doc->Msg(MSG_DocEraseCursor, MsgParm(0));
    for (IMObject* o : objects) {
        if (!xform::ReplaceByCopy(doc, o, &m))
            continue;
        if (doc) {
            MSGS_DocDrawEnt old{o, 0};
            doc->Msg(MSG_DocDrawEnt, &old);
        }
    }
    if (doc)
        doc->Msg(MSG_DocRefreshViews, nullptr);
    state = 0;
    CmdMgrRunCmd(u"$REQPICKM");
}

void* CCmdRotAln::OnAbort()
{
    xform::EndUndoing(this, hDoc);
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
    auto* cmd = new (std::nothrow) CCmdRotAln();
    if (!cmd)
        return nullptr;
    xform::MarkUndo();
    CmdMgrRunCmd(u"$REQPICKM");
    return cmd;
}
