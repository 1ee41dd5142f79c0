/*
 * Shared steps for placing a box object by two corners, with 2D or 3D points. In state 0 the
 * cursor shows a cross-hair, and the first point makes the object and calls OnFirstCorner. In
 * state 1 each cursor move resets the box through SetBox and draws it, and the second point calls
 * OnSecondCorner. Any other state goes to OnLaterPoint and OnLaterCursor, which members override
 * for further steps.
 */
#include "docobjs/CDocBoxCmd.h"

#include <type_traits>

#include "pattern/NewEntitySteps.h"
#include "text/TextCmdSteps.h"

namespace {

void DocBoxToCmdMgr(uint32_t msg)
{
    if (IMObject* mgr = pgp[hCmdMgr])
        mgr->Msg(msg, nullptr);
}

template <class Pt>
Pt DocBoxPoint(const GPOINT3D& at)
{
    if constexpr (std::is_same_v<Pt, GPOINT2D>)
        return GPOINT2D{at.x, at.y};
    else
        return at;
}

}  // namespace

template <class Pt>
CDocBoxCmd<Pt>::CDocBoxCmd(const DocBoxRow& row) : CDrawCmd<Pt>(row.cmd), m_box(row)
{
}

template <class Pt>
CDocBoxCmd<Pt>::~CDocBoxCmd()
{
    if (m_box.scriptDone)
        TextCmdScriptDone(false);
}

template <class Pt>
void CDocBoxCmd<Pt>::CrossHair(const MSGS_CmdDrawCsr* m)
{
    if (m->engine)
        m->engine->Msg(MSG_GPXHCsr2, m->point);
}

template <class Pt>
void CDocBoxCmd<Pt>::SetBox(const Pt& b)
{
    IMObject* o = this->Made();
    if (!o)
        return;
    const Box box = DocBoxFrom(m_box.rule, m_first, b);
    // The size field's type follows the point type, while the origin keeps the row's point field
    // type.
    constexpr uint32_t kSize = std::is_same_v<Pt, GPOINT2D> ? MDT_SIZE2 : MDT_SIZE3;
    DrawCmdSetField(o, u"origin", &box.origin, m_box.cmd.field);
    DrawCmdSetField(o, u"size", &box.size, kSize);
    o->Msg(MSG_EntDataChanged, nullptr);
}

template <class Pt>
void* CDocBoxCmd<Pt>::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    switch (this->state) {
    case 0: CrossHair(m); break;
    case 1:
        if (!this->Made())
            break;
        // For 2D commands DocBoxPoint drops the cursor's z.
        SetBox(DocBoxPoint<Pt>(*m->point));
        DrawCmdDrawNow(m->view, this->Made());
        break;
    default: OnLaterCursor(m); break;
    }
    return IM_RTN_NOTHING;
}

template <class Pt>
void CDocBoxCmd<Pt>::OnPoint(const Pt& p)
{
    switch (this->state) {
    case 0:
        if (!this->MakeFirst())
            return;   // refused or not made: the command has ended
        OnFirstCorner(p);
        this->state = 1;
        this->Ask(false);
        return;
    case 1: OnSecondCorner(p); return;
    default: OnLaterPoint(p); return;
    }
}

template <class Pt>
void CDocBoxCmd<Pt>::OnFirstCorner(const Pt& a)
{
    m_first = a;
    IMObject* o = this->Made();
    if (m_box.originAtFirst) {
        DrawCmdSetField(o, u"origin", &a, m_box.cmd.field);
        o->Msg(MSG_EntDataChanged, nullptr);
    }
    o->Msg(MSG_DbDragFrameOn, nullptr);
}

template <class Pt>
void CDocBoxCmd<Pt>::OnSecondCorner(const Pt& b)
{
    SetBox(b);
    Finish(false);
}

template <class Pt>
void CDocBoxCmd<Pt>::OnLaterPoint(const Pt&)
{
    this->Msg(MSG_CmdAbort, nullptr);
}

template <class Pt>
void CDocBoxCmd<Pt>::OnLaterCursor(const MSGS_CmdDrawCsr* m)
{
    CrossHair(m);
}

template <class Pt>
void CDocBoxCmd<Pt>::Finish(bool redraw)
{
    // Read before HandOver, so the redraw and the text editor reach the object just handed over.
    IMObject* o = this->Made();
    this->HandOver();
    if (redraw)
        o->Msg(MSG_EntRedraw, MsgParm(1));
    if (m_box.editsText)
        NewEntityPostEdit(o);
    this->Release();
}

// The object under construction goes with the command and the drawing is
// shown without it.
template <class Pt>
void* CDocBoxCmd<Pt>::OnAbort(void*)
{
    // Forget runs before the new-entity abort, and the prompt box comes back only where the row
    // asks for it.
    this->Forget();
    NewEntityAbort();
    if (m_box.promptOnAtAbort)
        DocBoxToCmdMgr(MSG_CmdMgrPromptOn);
    this->Release();
    return IM_RTN_NOTHING;
}

// The header declares these two extern, so they are the only point types the template can be used
// with.
template class CDocBoxCmd<GPOINT2D>;
template class CDocBoxCmd<GPOINT3D>;
