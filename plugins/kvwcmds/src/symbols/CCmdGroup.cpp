#include "symbols/CCmdGroup.h"

#include <new>

#include <drawkit/cmd/CmdStarts.h>
#include "base/KvwCmdsText.h"
#include "basekit/protocol/DlgMsgs.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr char16_t kGrpPickRequest[] = u"$REQPICKM";
constexpr char16_t kGrpTextRequest[] = u"$REQTEXT";
constexpr char16_t kGrpPointRequest[] = u"$REQPT3";
constexpr uint32_t kGrpTextName = 49;
constexpr uint32_t kGrpTextBase = 50;
constexpr char16_t kGrpTakenTitle[] = u"Symbol Name Already Defined";
constexpr char16_t kGrpTakenQuestion[] = u"Please enter another name:";
// The question dialog reports once, at its end.
constexpr CRelay::Route kGrpAskRoutes[] = {{MSG_DlgAskResult, MSG_DlgAskResult, CRelay::Take::kLast}};

IMObject* StartGroupCmd(uint32_t kind)
{
    auto* cmd = new (std::nothrow) CCmdGroup(kind);
    if (!cmd)
        return CmdStartStatus(CMDSTART_DONE);
    cmd->Begin();
    return cmd;
}

} // namespace

IMObject* StartCmdGroup()
{
    return StartGroupCmd(OBJKIND_GROUP);
}

IMObject* StartCmdMPoly()
{
    return StartGroupCmd(OBJKIND_MPOLY2);
}

IMObject* StartCmdSymDef()
{
    return StartGroupCmd(OBJKIND_SYMDEF);
}

CCmdGroup::CCmdGroup(uint32_t kind) : CCmd(CMDTYPE_NORMAL), m_kind(kind)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
    m_canvas = static_cast<IMObject*>(MsgTo(pgp[hDocMgr], MSG_DMgrGetCurCanvas));
    m_doc = static_cast<IMObject*>(MsgTo(m_canvas, MSG_CtlGetDoc));
}

CCmdGroup::~CCmdGroup()
{
    if (m_name)
        m_name->Release();
}

void CCmdGroup::Begin()
{
    DrawCmdMarkUndo();
    if (m_kind == OBJKIND_SYMDEF) {
        m_state = 0;
        DrawCmdRequest(kGrpTextRequest, false);
    } else {
        m_state = 2;
        DrawCmdRequest(kGrpPickRequest, false);
    }
}

void* CCmdGroup::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgAskResult: return OnAskResult(MPPTR);
    }
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdGroup::OnCmdRestore(VOIDP)
{
    if (m_state == 0)
        DrawCmdPrompt(KvwCmdsText(kGrpTextName));
    else if (m_state == 1)
        DrawCmdPrompt(KvwCmdsText(kGrpTextBase));
    else
        DrawCmdPrompt(nullptr);
    return IM_RTN_NOTHING;
}

void* CCmdGroup::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (m_state == 1 && m && m->engine && m->point)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    return IM_RTN_NOTHING;
}

// A name that a definition of the drawing bears already, in any letter
// case, is asked again.
void* CCmdGroup::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (!m_name)
        m_name = MakeStr(text ? text : u"");
    else
        m_name->StrSet(text ? text : u"");
    if (!m_name)
        return IM_RTN_NOTHING;
    IMObject* csrDoc = pgp[hCsrDoc];
    if (csrDoc && csrDoc->Msg(MSG_DocFindSymDef, m_name)) {
        // The dialog keeps its asker without a reference and may outlive
        // the command: it asks through a relay it holds until it answers.
        IDialog* dialog = nullptr;
        m_question.Reset(CRelay::ToAsker(this, kGrpAskRoutes));
        if (m_question) {
            m_question->Join();
            dialog = MakeDlgAsk(m_question.Get(), nullptr, kGrpTakenTitle, kGrpTakenQuestion);
            if (!dialog) {
                m_question->Release();
                m_question.Reset();
            }
        }
        if (dialog) {
            dialog->DlgAskSetup(DLGASKITEM_EDIT, u"");
            dialog->DlgAskSetup(DLGASKITEM_BUTTON120, u"Cancel");
            dialog->DlgAskSetup(DLGASKITEM_BUTTON130, u"Ok");
            dialog->Msg(MSG_DlgRedraw, nullptr);
        }
        MsgTo(pgp[hCmdMgr], MSG_CmdMgrPromptOff);
        return IM_RTN_NOTHING;
    }
    if (m_state != 1) {
        m_state = 1;
        MsgTo(pgp[hCmdMgr], MSG_CmdMgrPromptOn);
        DrawCmdRequest(kGrpPointRequest, false);
    }
    return IM_RTN_NOTHING;
}

void* CCmdGroup::OnAskResult(MSGP)
{
    MPARMPTR(const MSGS_DlgAskResult*, r);
    m_question.Reset();
    if (r && (r->code == DLGASK_BUTTON130 || r->code == DLGASK_ENTER))
        return Msg(MSG_CmdText, const_cast<char16_t*>(r->answer ? r->answer : u""));
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdGroup::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, p);
    if (p)
        m_base = *p;
    m_state = 2;
    DrawCmdRequest(kGrpPickRequest, false);
    return IM_RTN_NOTHING;
}

void* CCmdGroup::OnCmdSelected(VOIDP)
{
    if (DrawCmdRefusesKind(this, m_kind))
        return IM_RTN_NOTHING;
    IMObject* container = pgp[hCmdDoc];
    if (!container)
        container = m_doc;
    DrawCmdMarkUndo();
    MSGS_DocMakeEnt make{m_kind, nullptr};
    auto* made = static_cast<IMObject*>(MsgTo(container, MSG_DocMakeEnt, &make));
    if (!made) {
        DrawCmdCannotMake(this);
        return IM_RTN_NOTHING;
    }
    static_cast<IDbObject*>(made)->DbSetTemp(false);
    container->Msg(MSG_DocAssignId, made);
    made->Msg(MSG_EntSetProps, nullptr);
    Gather(container, made);
    if (m_kind == OBJKIND_SYMDEF) {
        DrawCmdSetField(made, u"origin", &m_base, MDT_PT3);
        DrawCmdSetField(made, u"symname", &m_name, MDT_STR);
    }
    const SESSIONDATA* session = KvSession();
    if (m_kind == OBJKIND_SYMDEF || (session && session->editRedraw))
        container->Msg(MSG_DocRedraw, nullptr);
    else
        container->Msg(MSG_DocRefreshViews, nullptr);
    Release();
    return IM_RTN_NOTHING;
}

// Objects on visible sheets, in list order; members of other objects and
// objects of the drawing's other lists stay where they are.
void CCmdGroup::Gather(IMObject* container, IMObject* into)
{
    ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(container->Msg(MSG_DocGetEntEnum, nullptr)));
    if (!walk)
        return;
    walk->DbEnumSelected();
    while (IDbObject* o = walk->DbEnumNext()) {
        if (static_cast<IMObject*>(o) == into)
            continue;
        o->DbSetSelected(false);
        MSGS_EntDuplicate replace{1, nullptr};
        if (auto* copy = static_cast<IMObject*>(o->Msg(MSG_EntDuplicate, &replace)))
            into->Msg(MSG_DbAppend, copy);
        MSGS_DocDrawEnt draw{o, 0};
        container->Msg(MSG_DocDrawEnt, &draw);
    }
}

// The step opened at the start is taken back; what is needed after the
// command ends is taken first.
void* CCmdGroup::OnAbort(VOIDP)
{
    IMObject* doc = m_doc;
    Release();
    if (IMObject* ml = pgp[hDbMasterList])
        ml->Msg(MSG_DbMLUndo, nullptr);
    MsgTo(doc, MSG_DocRedraw);
    return IM_RTN_NOTHING;
}
