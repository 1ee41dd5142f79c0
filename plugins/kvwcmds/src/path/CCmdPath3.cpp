#include "path/CCmdPath3.h"

#include <drawkit/cmd/CmdStarts.h>

#include "base/KvwCmdsText.h"

namespace {

constexpr uint32_t kSpacePathPrompts[] = {
    1,   // the first point
    2,   // a next point
};


constexpr DrawCmdRow SpacePathRow(uint32_t kind)
{
    return {kind, MDT_PT3, u"$REQPT3", DrawCmdUndo::AtStart, &KvwCmdsText,
        kSpacePathPrompts};
}

//                               row                arrows  closed  spline mode
constexpr PathMember kPath3{    SpacePathRow(OBJKIND_PATH3),   0, 0,   false,  1};
constexpr PathMember kPoly3{    SpacePathRow(OBJKIND_POLY3),   0, 0,   true,   1};
constexpr PathMember kSpline3{  SpacePathRow(OBJKIND_SPLINE3), 0, 0,   false,  1};
constexpr PathMember kPSpline3{ SpacePathRow(OBJKIND_SPLINE3), 0, 0,   false,  2};
constexpr PathMember kSPoly3{   SpacePathRow(OBJKIND_SPOLY3),  0, 0,   true,   1};
constexpr PathMember kPSPoly3{  SpacePathRow(OBJKIND_SPOLY3),  0, 0,   true,   2};

// The drawing of the current canvas must make the kind: otherwise no
// command is made and no undo step is marked.
IMObject* StartInSpace(const PathMember* member)
{
    IMObject* doc = CanvasDocument();
    if (!doc || !MsgBool(doc->Msg(MSG_DocHasEntKind, MsgParm(member->row.kind))))
        return CmdStartStatus(CMDSTART_INVALIDDOC);
    return StartDrawCmd<CCmdPath3>(member, doc);
}

}  // namespace

CCmdPath3::CCmdPath3(const PathMember* member, IMObject* doc) : CPathCmd(*member), m_doc(doc) {}

void CCmdPath3::SetMemberFields(IMObject*)
{
    if (m_doc)
        m_doc->Msg(MSG_DocEraseCursor, MsgParm(1));
}

// Only before the first point: once the object grows, its moving node
// shows where the cursor is.
void CCmdPath3::CrossHair(const MSGS_CmdDrawCsr* m)
{
    if (state == 0 && m->engine)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
}

IMObject* StartCmdPath3() { return StartInSpace(&kPath3); }
IMObject* StartCmdPoly3() { return StartInSpace(&kPoly3); }
IMObject* StartCmdSpline3() { return StartInSpace(&kSpline3); }
IMObject* StartCmdSPoly3() { return StartInSpace(&kSPoly3); }
IMObject* StartCmdPSpline3() { return StartInSpace(&kPSpline3); }
IMObject* StartCmdPSPoly3() { return StartInSpace(&kPSPoly3); }
