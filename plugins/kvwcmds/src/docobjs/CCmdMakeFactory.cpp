#include "docobjs/CCmdMakeFactory.h"

#include <new>

#include <basekit/protocol/ObjKinds.h>
#include <drawkit/cmd/DrawCmdSteps.h>

#include "base/KvwCmdsText.h"
#include "pattern/NewEntitySteps.h"

namespace {

enum : int32_t {
    kPickPrototype = 0,
    kPickDisplay = 1,
    kBuilding = 2,
};

constexpr char16_t kPickRequest[] = u"$REQPICK1";

// The prototype's pick, then the figure's; none while building.
constexpr uint32_t kFactoryPrompts[] = {54, 55};
// The start function asks for the first pick itself: the step is marked
// at that pick, so the row names no start request.
//                                  texts         prompts          start    after the pick
constexpr EditCmdRow kFactoryRow{&KvwCmdsText, kFactoryPrompts, nullptr, nullptr};

void FactoryToCmdMgr(uint32_t msg)
{
    if (IMObject* mgr = pgp[hCmdMgr])
        mgr->Msg(msg, nullptr);
}

void DropHeld(IMObject** held)
{
    if (*held)
        (*held)->Release();
    *held = nullptr;
}

}  // namespace

CCmdMakeFactory::CCmdMakeFactory() : CEditCmd(kFactoryRow) {}

CCmdMakeFactory::~CCmdMakeFactory()
{
    DropHeld(&m_proto);
    DropHeld(&m_display);
    FactoryToCmdMgr(MSG_CmdMgrPromptOn);
}

void CCmdMakeFactory::AskFirst()
{
    DrawCmdRequest(kPickRequest, false);
}

void* CCmdMakeFactory::OnCmdEnt(MSGP)
{
    auto* picked = static_cast<IMObject*>(MPPTR);
    if (state != kPickPrototype && state != kPickDisplay)
        return OnAbort(nullptr);
    if (!Marked())
        MarkUndo();
    IMObject** held = state == kPickPrototype ? &m_proto : &m_display;
    GPOINT3D* origin = state == kPickPrototype ? &m_protoOrigin : &m_displayOrigin;
    if (!picked)
        return OnAbort(nullptr);
    MSGS_EntDuplicate dup{1, nullptr};
    auto* copy = static_cast<IMObject*>(picked->Msg(MSG_EntDuplicate, &dup));
    if (!copy)
        return OnAbort(nullptr);
    copy->AddRef();
    *held = copy;
    MSGS_EntGetInfo info{EGI_ORG_PT, nullptr, origin};
    if (!MsgBool(copy->Msg(MSG_EntGetInfo, &info)))
        return OnAbort(nullptr);
    if (state == kPickPrototype) {
        state = kPickDisplay;
        DrawCmdRequest(kPickRequest, false);
        return IM_RTN_NOTHING;
    }
    state = kBuilding;
    // The creation opening without its undo mark: the step marked before
    // the first copy holds the factory too, so that one UNDO takes back the
    // whole of it (a second step would leave the picked objects erased
    // after the factory went). A refusal runs the undo abort.
    if (DrawCmdRefusesKind(this, OBJKIND_FACTORY))
        return IM_RTN_NOTHING;
    if (!DrawCmdMakeTemp(OBJKIND_FACTORY)) {
        DrawCmdCannotMake(this);
        return IM_RTN_NOTHING;
    }
    Build();
    return IM_RTN_NOTHING;
}

void CCmdMakeFactory::Build()
{
    IMObject* factory = pgp[hCmdEnt];
    factory->Msg(MSG_DbAppend, m_proto);
    uint32_t id = MsgU32(m_proto->Msg(MSG_DbId, nullptr));
    DrawCmdSetField(factory, u"protoid", &id, MDT_ID);
    factory->Msg(MSG_DbAppend, m_display);
    id = MsgU32(m_display->Msg(MSG_DbId, nullptr));
    DrawCmdSetField(factory, u"displayid", &id, MDT_ID);
    m_display->Msg(MSG_DbDragFrameOn, nullptr);
    factory->Msg(MSG_EntDataChanged, nullptr);
    m_display->Msg(MSG_DbDragFrameOff, nullptr);
    m_display->Msg(MSG_EntDataChanged, nullptr);
    m_proto->Msg(MSG_EntDataChanged, nullptr);
    NewEntityAdded(EntityOf(factory), true);
    FactoryToCmdMgr(MSG_CmdMgrPromptOn);
    if (IMObject* doc = pgp[hCmdDoc])
        doc->Msg(MSG_DocRedraw, nullptr);
    DropHeld(&m_proto);
    DropHeld(&m_display);
    Release();
}

void* CCmdMakeFactory::OnCmdBreak(VOIDP)
{
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdMakeFactory::OnAbort(VOIDP)
{
    // A factory made but not handed over goes first, then the step the
    // command marked: the copies leave the drawing and the picked objects
    // stand again. Nothing marked, nothing is taken back.
    NewEntityAbort();
    DropHeld(&m_proto);
    DropHeld(&m_display);
    if (Marked())
        RollbackUndo();
    if (IMObject* docs = pgp[hDocMgr])
        docs->Msg(MSG_DMgrRedrawAll, nullptr);
    Release();
    return IM_RTN_NOTHING;
}

IMObject* StartCmdMakeFactory()
{
    auto* cmd = new (std::nothrow) CCmdMakeFactory();
    if (!cmd)
        return nullptr;
    cmd->AskFirst();
    return cmd;
}
