#include "change/CCmdReSnap.h"

#include <new>

#include <drawkit/cmd/CmdStarts.h>
#include "plugin/KvwCmdsLib.h"

namespace {

constexpr char16_t kSnapPickSetRequest[] = u"$REQPICKSS";
constexpr uint32_t kSnapTextPickObjects = 66;
// Every defining point, and the lengths.
constexpr uint32_t kSnapSnapFlags = 3;

} // namespace

IMObject* StartCmdReSnap()
{
    IMObject* doc = CanvasDocument();
    if (!doc)
        return CmdStartStatus(CMDSTART_INVALIDDOC);
    auto* cmd = new (std::nothrow) CCmdReSnap(doc);
    if (!cmd)
        return CmdStartStatus(CMDSTART_DONE);
    cmd->Begin();
    return cmd;
}

CCmdReSnap::CCmdReSnap(IMObject* document) : CCmd(CMDTYPE_NORMAL), m_doc(document)
{
    fRepeatable = 1;
}

CCmdReSnap::~CCmdReSnap()
{
    if (m_selection)
        m_selection->Release();
}

void CCmdReSnap::Begin()
{
    DrawCmdRequest(kSnapPickSetRequest, false);
}

void* CCmdReSnap::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdRestore: return OnRestore();
    case MSG_CmdDrawCsr: return IM_RTN_NOTHING;
    case MSG_CmdSelSet: return OnSelSet(MPPTR);
    case MSG_SSEachMember: return OnEachMember(MPPTR);
    }
    if ((MSGID & MSGC_MASK) == MSGC_CMD)
        return MSGFWDBASE(CCmd, MSGID);
    return IM_RTN_IGNORED;
}

void* CCmdReSnap::OnRestore()
{
    DrawCmdPrompt(KvwCmdsText(kSnapTextPickObjects));
    return IM_RTN_NOTHING;
}

void* CCmdReSnap::OnSelSet(MSGP)
{
    MPARMPTR(ISelSet*, set);
    if (m_selection)
        m_selection->Release();
    m_selection = set;
    IMObject* doc = m_doc;
    MsgTo(doc, MSG_DocEraseCursor, MsgParm(0));
    m_grid = static_cast<IMObject*>(MsgTo(doc, MSG_GridGetCur));
    DrawCmdMarkUndo();
    if (m_selection) {
        MSGS_SSForEach each{this, MSG_SSEachMember};
        m_selection->Msg(MSG_SSForEach, &each);
    }
    MsgTo(doc, MSG_DocRedraw);
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdReSnap::OnEachMember(MSGP)
{
    auto* object = static_cast<IMObject*>(MPPTR);
    if (!object)
        return IM_RTN_NOTHING;
    static_cast<IDbObject*>(object)->DbSetSelected(false);
    MSGS_EntDuplicate replace{1, nullptr};
    auto* copy = static_cast<IMObject*>(object->Msg(MSG_EntDuplicate, &replace));
    MSGS_DocDrawEnt erase{object, 0};
    MsgTo(m_doc, MSG_DocDrawEnt, &erase);
    if (!copy)
        return IM_RTN_NOTHING;
    MSGS_EntSnapPoints snap{m_grid, kSnapSnapFlags};
    copy->Msg(MSG_EntSnapPoints, &snap);
    MSGS_DocDrawEnt draw{copy, 0};
    MsgTo(m_doc, MSG_DocDrawEnt, &draw);
    return IM_RTN_NOTHING;
}
