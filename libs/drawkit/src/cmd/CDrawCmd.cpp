/*
 * A point-driven drawing command for flat or 3D points, steered by a row that names its request,
 * prompt texts, object kind, point field and when the undo step is marked. Begin asks for a point,
 * and the answer arrives through the point message that matches the command's type and goes on to
 * OnPoint. MakeFirst checks the kind and makes a temporary object, which Work reads until HandOver
 * clears it and adds it as a new entity. While an object is held, cursor moves set its moving
 * point and redraw it.
 */
#include "drawkit/cmd/CDrawCmd.h"

#include <cassert>

#include <panekit/controls/IControl.h>

namespace {

// The cursor as the command's point: a flat command takes its x and y.
template <class Pt>
Pt PointAt(const GPOINT3D& at)
{
    // A flat command drops z: a cursor at (4, 5, 6) gives the point (4, 5).
    if constexpr (std::is_same_v<Pt, GPOINT2D>)
        return GPOINT2D{at.x, at.y};
    else
        return at;
}

}  // namespace

template <class Pt>
CDrawCmd<Pt>::CDrawCmd(const DrawCmdRow& row, const DrawCmdMoving* moving)
    : CCmd(CMDTYPE_NORMAL), m_row(row), m_moving(moving)
{
    assert(row.field == kPointField && "the row's point fields are of the command's point type");
    assert(row.request && row.text && "the row names its request and texts");
    assert((!moving || moving->key) && "a moving point names its field");
    fRepeatable = 1;
}

template <class Pt>
void* CDrawCmd<Pt>::OnCmdGPoint2(MSGP)
{
    // Only the point message that matches the command's type goes to OnResult; the other gets the
    // base handling.
    return kResultMsg == MSG_CmdGPoint2 ? OnResult(MPPTR) : CCmd::OnCmdGPoint2(MPPTR);
}

template <class Pt>
void* CDrawCmd<Pt>::OnCmdGPoint3(MSGP)
{
    return kResultMsg == MSG_CmdGPoint3 ? OnResult(MPPTR) : CCmd::OnCmdGPoint3(MPPTR);
}

template <class Pt>
void CDrawCmd<Pt>::Begin()
{
    // Marked before the first request: a document that then refuses the
    // kind leaves the step empty, and an empty step changes nothing when
    // undone.
    if (m_row.undo == DrawCmdUndo::AtStart)
        DrawCmdMarkUndo();
    Ask(false);
}

template <class Pt>
void* CDrawCmd<Pt>::OnCmdRestore(VOIDP)
{
    // state indexes the row's prompts; a state outside them, or a prompt id of 0, shows no text.
    const bool hasText = state >= 0 && size_t(state) < m_row.prompts.size() && m_row.prompts[size_t(state)] != 0;
    DrawCmdPrompt(hasText ? m_row.text(m_row.prompts[size_t(state)]) : nullptr);
    return IM_RTN_NOTHING;
}

template <class Pt>
void* CDrawCmd<Pt>::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    if (m->engine)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    // The crosshair goes out first; the object follows the cursor only once it is made and only
    // when the row has a moving point.
    if (!m_made || !m_moving)
        return IM_RTN_NOTHING;
    SetPoint(m_moving->key, PointAt<Pt>(*m->point));
    DrawCmdDrawNow(m->view, Work());
    return IM_RTN_NOTHING;
}

template <class Pt>
void* CDrawCmd<Pt>::OnResult(MSGP)
{
    MPARMPTR(const Pt*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const Pt p = *given;
    OnPoint(p);
    return IM_RTN_NOTHING;
}

template <class Pt>
IMObject* CDrawCmd<Pt>::MakeFirst()
{
    // A refused kind makes nothing, and then no undo step is marked at the first object either.
    if (DrawCmdRefusesKind(this, m_row.kind))
        return nullptr;
    if (m_row.undo == DrawCmdUndo::AtFirstObject)
        DrawCmdMarkUndo();
    return MakeNext();
}

template <class Pt>
IMObject* CDrawCmd<Pt>::MakeNext()
{
    assert(!m_made && "the object before was handed over first");
    IMObject* made = DrawCmdMakeTemp(m_row.kind);
    if (!made) {
        DrawCmdCannotMake(this);
        return nullptr;
    }
    m_made = made;
    return made;
}

template <class Pt>
void CDrawCmd<Pt>::SetPoint(const char16_t* key, const Pt& p)
{
    DrawCmdSetField(Work(), key, &p, m_row.field);
}

template <class Pt>
void CDrawCmd<Pt>::SetMovingPoint(const Pt& p)
{
    assert(m_moving && "only a command with a moving point sets it");
    // A point that ends by its setter is set by its index, any other by its field name.
    if (m_moving->end == DrawCmdEnd::BySetter)
        DrawCmdSetPoint(Work(), m_moving->index, p);
    else
        SetPoint(m_moving->key, p);
}

template <class Pt>
void CDrawCmd<Pt>::HandOver()
{
    IMObject* made = Work();
    // Cleared before the entity is added, so the check in MakeNext finds no object held and the
    // next one can be made.
    m_made = nullptr;
    NewEntityAdded(EntityOf(made), true);
}

template <class Pt>
void CDrawCmd<Pt>::Ask(bool fromBasePoint)
{
    DrawCmdRequest(m_row.request, fromBasePoint);
}

template <class Pt>
IMObject* CDrawCmd<Pt>::Work() const
{
    assert(m_made && pgp[hCmdEnt] == m_made && "slot 103 holds the object the command made");
    return m_made;
}

template class CDrawCmd<GPOINT2D>;
template class CDrawCmd<GPOINT3D>;
