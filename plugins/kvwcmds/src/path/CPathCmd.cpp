#include "path/CPathCmd.h"

#include <type_traits>

#include "basekit/protocol/ObjKinds.h"

// Named: the plug-in's sources compile eight to a unit.
namespace pathcmd {

template <class Pt>
constexpr bool kFlat = std::is_same_v<Pt, GPOINT2D>;

template <class Pt>
constexpr const char16_t* kListKey = kFlat<Pt> ? u"nodelist2" : u"nodelist3";

template <class Pt>
constexpr uint32_t kListType = kFlat<Pt> ? MDT_PTS2 : MDT_PTS3;

template <class Pt>
constexpr uint32_t kPointMsg = kFlat<Pt> ? MSG_CmdGPoint2 : MSG_CmdGPoint3;

// The redo list starts with room for this many nodes.
constexpr uint32_t kRedoRoom = 16;

template <class Pt>
GPOINT3D Spatial(const Pt& p)
{
    if constexpr (kFlat<Pt>)
        return GPOINT3D{p.x, p.y, 0.0};
    else
        return p;
}

template <class Pt>
Pt FromCursor(const GPOINT3D& at)
{
    if constexpr (kFlat<Pt>)
        return GPOINT2D{at.x, at.y};
    else
        return at;
}

// An empty Enter the user typed (or a line a script or a menu entered,
// which also ends the command to start another) finishes the object; the
// same message without an entered line is Esc, which drops it.
bool LineEntered()
{
    return MsgU32(MsgTo(pgp[hCmdMgr], MSG_CmdMgrLineSource)) != 0;
}

void SetLastPoint(const GPOINT3D& p)
{
    GPOINT3D last = p;
    MsgTo(pgp[hCmdMgr], MSG_CmdMgrSetLastPt, &last);
}

}  // namespace pathcmd

template <class Pt>
CPathCmd<Pt>::CPathCmd(const PathMember& member) : CDrawCmd<Pt>(member.row), m_member(member)
{
}

// The redo list is the command's; an object never finished goes with the
// command's slot 103.
template <class Pt>
CPathCmd<Pt>::~CPathCmd() = default;

template <class Pt>
bool CPathCmd<Pt>::KeepsClosingNode() const
{
    // Of the closed kinds only the polygon in space repeats its first node;
    // the spline polygons close by their parameter range.
    return m_member.closed && m_member.row.kind == OBJKIND_POLY3;
}

template <class Pt>
Pt* CPathCmd<Pt>::Node(int32_t index) const
{
    if (!m_nodes || index < 0)
        return nullptr;
    return static_cast<Pt*>(m_nodes->ArrayAt(uint32_t(index)));
}

template <class Pt>
void CPathCmd<Pt>::OnPoint(const Pt& p)
{
    switch (this->state) {
    case 0: OnFirstPoint(p); break;
    case 1: OnNextPoint(p); break;
    }
}

template <class Pt>
void CPathCmd<Pt>::OnFirstPoint(const Pt& p)
{
    IMObject* object = this->MakeFirst();
    if (!object)
        return;   // the command has ended
    IArray* list = nullptr;
    auto* mdm = GPObj<IMetadata>(hMetadata);
    if (!mdm || !mdm->MDMObjGetData(object, pathcmd::kListKey<Pt>, &list, pathcmd::kListType<Pt>) || !list ||
        list->ArrayElemSize() != sizeof(Pt)) {
        // An object without a node list of the command's nodes cannot be
        // built: it goes with the command.
        this->Forget();
        DrawCmdCannotMake(this);
        return;
    }
    m_nodes = list;
    SetMemberFields(object);
    DrawCmdSetField(object, u"smtype", &m_member.splineMode, MDT_UINT32);
    m_nodes->ArrayClear();
    m_nodes->ArrayAppend(&p, 1);
    m_nodes->ArrayAppend(&p, 1);   // the moving node
    if (KeepsClosingNode())
        m_nodes->ArrayAppend(&p, 1);
    m_moving = 1;
    object->Msg(MSG_EntDataChanged, nullptr);
    this->state = 1;
    this->Ask(true);
}

template <class Pt>
void CPathCmd<Pt>::OnNextPoint(const Pt& q)
{
    if (Pt* moving = Node(m_moving))
        *moving = q;
    ++m_moving;
    // The value is taken before the list grows: the insert may move it.
    const Pt copy = q;
    m_nodes->ArrayInsert(&copy, 1, uint32_t(m_moving));
    Changed();
    this->Msg(MSG_CmdRestoreCsr, nullptr);
    if (m_redo && m_redo->ArrayCount() > 0)
        m_redo->ArrayDelete(1, m_redo->ArrayCount() - 1);
    this->Ask(true);
}

template <class Pt>
void CPathCmd<Pt>::SetEndParm()
{
    const double end = double(m_moving) + (m_member.closed ? 1.0 : 0.0);
    DrawCmdSetField(this->Made(), u"endparm", &end, MDT_DOUBLE);
}

template <class Pt>
void CPathCmd<Pt>::Changed()
{
    SetEndParm();
    this->Made()->Msg(MSG_EntDataChanged, nullptr);
}

// The moving node follows the cursor in place; the object is drawn at once.
template <class Pt>
void* CPathCmd<Pt>::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    CrossHair(m);
    if (this->state != 1 || !this->Made())
        return IM_RTN_NOTHING;
    if (Pt* moving = Node(m_moving))
        *moving = pathcmd::FromCursor<Pt>(*m->point);
    DrawCmdDrawNow(m->view, this->Made());
    return IM_RTN_NOTHING;
}

template <class Pt>
void* CPathCmd<Pt>::OnCmdBreak(void*)
{
    if (!pathcmd::LineEntered())
        return this->OnAbort(nullptr);
    const int32_t needed = m_member.closed ? 3 : 2;
    if (this->state == 1 && this->Made() && m_moving >= needed) {
        m_nodes->ArrayDelete(1, uint32_t(m_moving));
        --m_moving;
        Changed();
        m_nodes = nullptr;
        this->HandOver();
    }
    this->Release();
    return IM_RTN_NOTHING;
}

template <class Pt>
void CPathCmd<Pt>::PushRedo(const Pt& p)
{
    if (!m_redo) {
        m_redo.Reset(MakeArray(sizeof(Pt), pathcmd::kRedoRoom, alignof(Pt)));
        if (m_redo)
            m_redo->ArrayReserve(int32_t(pathcmd::kRedoRoom));
    }
    if (m_redo)
        m_redo->ArrayAppend(&p, 1);
}

template <class Pt>
void CPathCmd<Pt>::AskAgain()
{
    this->Msg(MSG_CmdRestoreCsr, nullptr);
    this->Ask(true);
}

template <class Pt>
void* CPathCmd<Pt>::OnCmdUndo(void*)
{
    if (this->state != 1 || !this->Made())
        return CDrawCmd<Pt>::OnCmdUndo(nullptr);   // the command ends; the drawing's steps stay
    if (m_moving > 1) {
        m_nodes->ArrayDelete(1, uint32_t(m_moving));
        --m_moving;
        // Fetched again: the list may have moved when it shrank.
        PushRedo(*Node(m_moving));
        pathcmd::SetLastPoint(pathcmd::Spatial(*Node(m_moving - 1)));
        Changed();
    } else {
        if (m_nodes->ArrayCount() > 0)
            PushRedo(*Node(0));
        IMObject* object = this->Made();
        this->Forget();
        pgp[hCmdEnt] = nullptr;
        m_nodes = nullptr;
        object->Release();
        this->state = 0;
        m_moving = 0;
    }
    AskAgain();
    return IM_RTN_NOTHING;
}

template <class Pt>
void* CPathCmd<Pt>::OnCmdRedo(void*)
{
    const uint32_t count = m_redo ? m_redo->ArrayCount() : 0;
    if (count == 0) {
        AskAgain();
        return IM_RTN_NOTHING;
    }
    m_redoPoint = *static_cast<const Pt*>(m_redo->ArrayAt(count - 1));
    pathcmd::SetLastPoint(pathcmd::Spatial(m_redoPoint));
    this->Msg(pathcmd::kPointMsg<Pt>, &m_redoPoint);
    return IM_RTN_NOTHING;
}

template class CPathCmd<GPOINT2D>;
template class CPathCmd<GPOINT3D>;
