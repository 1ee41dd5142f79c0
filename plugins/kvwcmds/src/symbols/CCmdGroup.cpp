#include "symbols/CCmdGroup.h"

#include <new>

#include <drawkit/cmd/CmdStarts.h>
#include "base/KvwCmdsText.h"
#include "basekit/protocol/DlgMsgs.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr char16_t kGrpPickRequest[] = u"$REQPICKM";
constexpr char16_t kGrpPointRequest[] = u"$REQPT3";
constexpr char16_t kGrpTakenTitle[] = u"Symbol Name Already Defined";
constexpr char16_t kGrpTakenQuestion[] = u"Please enter another name:";
// The question dialog reports once, at its end.
constexpr CRelay::Route kGrpAskRoutes[] = {{MSG_DlgAskResult, MSG_DlgAskResult, CRelay::Take::kLast}};

// The states: 0 the name, 1 the base point, 2 the objects (no prompt).
enum : int32_t {
    kGrpName = 0,
    kGrpBase = 1,
    kGrpPick = 2,
};
constexpr uint32_t kGrpPrompts[] = {49, 50};

// A symbol definition starts with its name; a group or a multi-polygon
// with the pick. Either gathers what was picked once the pick is done.
//                                 texts         prompts      start           after the pick
constexpr EditCmdRow kSymDefRow{&KvwCmdsText, kGrpPrompts, u"$REQTEXT", nullptr};
constexpr EditCmdRow kGatherRow{&KvwCmdsText, kGrpPrompts, kGrpPickRequest, nullptr};

IMObject* StartGroupCmd(uint32_t kind)
{
    IMObject* cmd = StartEditCmd<CCmdGroup>(kind);
    return cmd ? cmd : CmdStartStatus(CMDSTART_DONE);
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

CCmdGroup::CCmdGroup(uint32_t kind) : CEditCmd(kind == OBJKIND_SYMDEF ? kSymDefRow : kGatherRow), m_kind(kind)
{
    state = kind == OBJKIND_SYMDEF ? kGrpName : kGrpPick;
}

CCmdGroup::~CCmdGroup()
{
    if (m_name)
        m_name->Release();
}

void* CCmdGroup::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgAskResult: return OnAskResult(MPPTR);
    }
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdGroup::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (state == kGrpBase && m && m->engine && m->point)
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
    if (state != kGrpBase) {
        state = kGrpBase;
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
    state = kGrpPick;
    DrawCmdRequest(kGrpPickRequest, false);
    return IM_RTN_NOTHING;
}

void* CCmdGroup::OnCmdSelected(VOIDP)
{
    if (DrawCmdRefusesKind(this, m_kind))
        return IM_RTN_NOTHING;
    IMObject* container = pgp[hCmdDoc] ? pgp[hCmdDoc] : hDoc;
    MarkUndo();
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
        if (IMObject* copy = ReplaceByCopy(o, nullptr, false))
            into->Msg(MSG_DbAppend, copy);
        MSGS_DocDrawEnt draw{o, 0};
        container->Msg(MSG_DocDrawEnt, &draw);
    }
}

// The step opened at the start is taken back.
void* CCmdGroup::OnAbort(VOIDP)
{
    EndUndoing();
    return IM_RTN_NOTHING;
}
