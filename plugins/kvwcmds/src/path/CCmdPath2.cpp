/*
 * Defines one constant PathMember for each flat path command and starts each one through
 * StartDrawCmd, whose CPathCmd base copies the entry and builds the object node by node. This
 * class adds only the arrow and spline-drawing fields and the flat crosshair.
 */
#include "path/CCmdPath2.h"

#include "base/KvwCmdsText.h"

namespace {

// Indexed by state: 0 before the first point, 1 for every point after it.
constexpr uint32_t kFlatPathPrompts[] = {
    1,   // the first point
    2,   // a next point
};


constexpr DrawCmdRow FlatPathRow(uint32_t kind)
{
    // Flat points are answered by $REQPT2, and the undo step waits for the first object
    // (AtFirstObject).
    return {kind, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText,
        kFlatPathPrompts};
}

//                               row                 start arrow  spline arrow  closed  spline mode
constexpr PathMember kArrow{    FlatPathRow(OBJKIND_ARROW),    0,           0,            false,  1};
constexpr PathMember kDArrow{   FlatPathRow(OBJKIND_ARROW),    1,           0,            false,  1};
constexpr PathMember kSArrow{   FlatPathRow(OBJKIND_ARROW),    0,           1,            false,  1};
constexpr PathMember kSDArrow{  FlatPathRow(OBJKIND_ARROW),    1,           1,            false,  1};
constexpr PathMember kSpline2{  FlatPathRow(OBJKIND_SPLINE2),  0,           0,            false,  1};
// Each P variant differs from its plain twin only in spline mode, 2 instead of 1.
constexpr PathMember kPSpline{  FlatPathRow(OBJKIND_SPLINE2),  0,           0,            false,  2};
constexpr PathMember kSPoly2{   FlatPathRow(OBJKIND_SPOLY2),   0,           0,            true,   1};
constexpr PathMember kPSPoly{   FlatPathRow(OBJKIND_SPOLY2),   0,           0,            true,   2};

}  // namespace

CCmdPath2::CCmdPath2(const PathMember* member) : CPathCmd(*member) {}

// Every key goes to every kind: one without the field keeps its data.
void CCmdPath2::SetMemberFields(IMObject* object)
{
    DrawCmdSetField(object, u"hasStartArrow", &m_member.startArrow, MDT_BOOL);
    DrawCmdSetField(object, u"DrawAsSpline", &m_member.splineArrow, MDT_BOOL);
}

void CCmdPath2::CrossHair(const MSGS_CmdDrawCsr* m)
{
    // Shown in every state, unlike the space commands, which stop once the first node exists.
    if (m->engine)
        m->engine->Msg(MSG_GPXHCsr2, m->point);
}

// CPathCmd copies the entry into m_member, so the command's own fields never write to these shared
// constants.
IMObject* StartCmdArrow() { return StartDrawCmd<CCmdPath2>(&kArrow); }
IMObject* StartCmdDArrow() { return StartDrawCmd<CCmdPath2>(&kDArrow); }
IMObject* StartCmdSArrow() { return StartDrawCmd<CCmdPath2>(&kSArrow); }
IMObject* StartCmdSDArrow() { return StartDrawCmd<CCmdPath2>(&kSDArrow); }
IMObject* StartCmdSpline2() { return StartDrawCmd<CCmdPath2>(&kSpline2); }
IMObject* StartCmdPSpline() { return StartDrawCmd<CCmdPath2>(&kPSpline); }
IMObject* StartCmdSPoly2() { return StartDrawCmd<CCmdPath2>(&kSPoly2); }
IMObject* StartCmdPSPoly() { return StartDrawCmd<CCmdPath2>(&kPSPoly); }
