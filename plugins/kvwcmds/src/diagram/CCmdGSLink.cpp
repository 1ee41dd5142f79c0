#include "diagram/CCmdGSLink.h"

#include <new>
#include <string>

#include <drawkit/cmd/DrawCmdSteps.h>

#include "base/KvwCmdsText.h"
#include "pattern/NewEntitySteps.h"
#include "text/TextCmdSteps.h"

namespace {

enum : int32_t {
    kGSLinkFirst = 0,
    kGSLinkSecond = 1,
};

constexpr uint32_t kGSLinkStartUse = 1;
constexpr uint32_t kGSLinkEndUse = 2;
constexpr uint32_t kGSLinkFirstPrompt = 60;
constexpr uint32_t kGSLinkSecondPrompt = 61;
// "Unable to link objects in different documents".
constexpr uint32_t kRscLinkOtherDocument = 2005;

constexpr const char16_t* kGSLinkRequest = u"$REQLINKPT";

}  // namespace

CCmdGSLink::CCmdGSLink() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

CCmdGSLink::~CCmdGSLink()
{
    // A link still in slot 103 is taken back by the command base as the
    // command ends.
    TextCmdScriptDone(false);
}

void CCmdGSLink::Start()
{
    DrawCmdRequest(kGSLinkRequest, false);
}

void* CCmdGSLink::OnCmdRestore(VOIDP)
{
    DrawCmdPrompt(KvwCmdsText(state == kGSLinkFirst ? kGSLinkFirstPrompt : kGSLinkSecondPrompt));
    return IM_RTN_NOTHING;
}

void* CCmdGSLink::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    IMObject* link = pgp[hCmdEnt];
    if (state != kGSLinkSecond || !link || !m_endRef) {
        if (m->engine)
            m->engine->Msg(MSG_GPXHCsr2, m->point);
        return IM_RTN_NOTHING;
    }
    // The loose end is the end reference's point: it follows the cursor.
    link->Msg(MSG_EntDataChanged, nullptr);
    if (auto* end = static_cast<GPOINT3D*>(m_endRef->Msg(MSG_AtrEventType, MsgParm(kGSLinkEndUse))))
        *end = *m->point;
    if (m->engine)
        link->Msg(MSG_EntDraw, m->engine);
    return IM_RTN_NOTHING;
}

IMObject* CCmdGSLink::Find(uint32_t id) const
{
    IMObject* doc = pgp[hCmdDoc];
    return doc && id ? static_cast<IMObject*>(doc->Msg(MSG_IndexGet, MsgParm(id))) : nullptr;
}

void* CCmdGSLink::OnAbort(VOIDP)
{
    return OnAbortNewEntity(this);
}

void* CCmdGSLink::OnCmdLinkId(MSGP)
{
    return OnLinkId(static_cast<const LINKID*>(MPPTR));
}

void* CCmdGSLink::OnLinkId(const LINKID* link)
{
    if (!link)
        return IM_RTN_NOTHING;
    // Copied: the request's record is shared by every link-point request.
    const LINKID given = *link;
    switch (state) {
    case kGSLinkFirst: FirstPick(given); break;
    case kGSLinkSecond: SecondPick(given); break;
    default: Msg(MSG_CmdBreak, nullptr); break;
    }
    return IM_RTN_NOTHING;
}

void CCmdGSLink::FirstPick(const LINKID& given)
{
    m_firstDoc = pgp[hCsrDoc];
    IMObject* made = NewEntityOpen(this, OBJKIND_GSLINK);
    if (!made)
        return;   // the command has ended
    IEntity* link = EntityOf(made);
    m_first = Find(given.refid);
    m_second = nullptr;
    m_startRef = MakeAtrLinkRef(link, &given, kGSLinkStartUse);
    // The end starts at the first pick's point, on no object.
    LINKID loose = given;
    loose.refid = 0;
    m_endRef = MakeAtrLinkRef(link, &loose, kGSLinkEndUse);
    made->Msg(MSG_EntDataChanged, nullptr);
    state = kGSLinkSecond;
    DrawCmdRequest(kGSLinkRequest, false);
}

void CCmdGSLink::SecondPick(const LINKID& given)
{
    IMObject* made = pgp[hCmdEnt];
    if (!made || !m_endRef) {
        Msg(MSG_CmdBreak, nullptr);
        return;
    }
    // Objects of two documents cannot be joined: the index of one does not
    // number the other's objects. Nothing is made.
    IMObject* doc = pgp[hCsrDoc];
    if (doc && m_firstDoc && doc != m_firstDoc) {
        // Copied: the alert writes its own texts into the resource manager.
        std::u16string refusal = RscText(kRscLinkOtherDocument);
        Msg(MSG_CmdError, refusal.data());
        return;   // the command has ended
    }
    MSGS_AtrLinkSet end{&given, kGSLinkEndUse};
    m_endRef->Msg(MSG_AtrSetData, &end);
    made->Msg(MSG_EntDataChanged, nullptr);
    m_second = Find(given.refid);
    NewEntityFinish(this, made, false);
    // The link joins the list that holds the object it ends on.
    if (m_second)
        if (auto* parent = static_cast<IMObject*>(m_second->Msg(MSG_DbParent, nullptr)))
            parent->Msg(MSG_DbAppend, made);
    // Each end asks the object it names to tell the link of its changes.
    m_startRef->Msg(MSG_AtrPerform, nullptr);
    m_endRef->Msg(MSG_AtrPerform, nullptr);
    m_startRef = nullptr;
    m_endRef = nullptr;
    m_first = nullptr;
    m_second = nullptr;
    m_firstDoc = nullptr;
    state = kGSLinkFirst;
    pgp[hCmdDoc] = nullptr;
    DrawCmdRequest(kGSLinkRequest, false);
}

IMObject* StartCmdGSLink()
{
    auto* cmd = new (std::nothrow) CCmdGSLink();
    if (!cmd)
        return nullptr;
    cmd->Start();
    return cmd;
}
