#include "links/CCmdXLink.h"

#include <algorithm>
#include <new>
#include <string>

#include <drawkit/cmd/CmdStarts.h>

#include "base/KvwCmdsText.h"
#include "links/LinkSteps.h"
#include "pattern/NewEntitySteps.h"

namespace {

constexpr char16_t kXLinkPointRequest[] = u"$REQPT2";
constexpr char16_t kXLinkFirstPath[] = u"%Documents/work.kvdwg";
constexpr uint32_t kXLinkFirstCorner = 17;
constexpr uint32_t kXLinkSecondCorner = 18;
constexpr double kXLinkIconPerHeight = 0.8;

// The file-type choice the dialog showed last, for the next run.
int32_t g_xlinkFilter = 0;

}  // namespace

IMObject* StartCmdXLink()
{
    auto* cmd = new (std::nothrow) CCmdXLink();
    if (!cmd)
        return nullptr;
    // A dialog that could not be shown ended the command at once.
    return cmd->Begin() ? cmd : CmdStartStatus(CMDSTART_DONE);
}

CCmdXLink::CCmdXLink() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
    std::copy(std::begin(kXLinkFirstPath), std::end(kXLinkFirstPath), m_path);
}

CCmdXLink::~CCmdXLink()
{
    DetachDialog();
}

bool CCmdXLink::Begin()
{
    MSGS_DMgrFileNameDlg dlg{this, nullptr, m_path, m_path, FDLG_OPEN, &g_xlinkFilter, nullptr};
    m_dialog = static_cast<IMObject*>(MsgTo(pgp[hDocMgr], MSG_DMgrFileNameDlg, &dlg));
    if (m_dialog) {
        m_dialog->AddRef();
        return true;
    }
    Release();
    return false;
}

void CCmdXLink::DetachDialog()
{
    if (m_dialog) {
        m_dialog->Msg(MSG_DlgSetAsker, nullptr);
        m_dialog->Release();
        m_dialog = nullptr;
    }
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue)) {
        mq->MQCancel(this, MSG_DlgFileResult);
        mq->MQCancel(this, MSG_DlgFileCancel);
    }
}

void* CCmdXLink::OnAbort(VOIDP)
{
    return OnAbortNewEntity(this);
}

void* CCmdXLink::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgFileCancel:
        DetachDialog();
        return OnAbortNewEntity(this);
    case MSG_DlgFileResult: return OnFileChosen(MPPTR);
    }
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdXLink::OnCmdRestore(VOIDP)
{
    switch (state) {
    case 1: DrawCmdPrompt(KvwCmdsText(kXLinkFirstCorner)); break;
    case 2: DrawCmdPrompt(KvwCmdsText(kXLinkSecondCorner)); break;
    default: DrawCmdPrompt(nullptr); break;
    }
    return IM_RTN_NOTHING;
}

// Only a file is taken: a chosen name that is a folder, or none, ends the
// command without a link.
void* CCmdXLink::OnFileChosen(MSGP)
{
    MPARMPTR(const MSGS_DlgFileResult*, r);
    DetachDialog();
    const char16_t* chosen = r && r->path ? r->path : nullptr;
    auto* system = GPObj<ISystem>(hSystem);
    if (state != 0 || !chosen || !*chosen || (system && system->SysIsFolder(chosen)))
        return OnAbortNewEntity(this);
    if (chosen != m_path) {
        std::u16string copy(chosen);
        if (copy.size() >= kFileDlgPathMax)
            return OnAbortNewEntity(this);
        std::copy(copy.begin(), copy.end(), m_path);
        m_path[copy.size()] = 0;
    }
    state = 1;
    DrawCmdRequest(kXLinkPointRequest, false);
    return IM_RTN_NOTHING;
}

void CCmdXLink::SetCorner(IMObject* link, double x, double y)
{
    m_size = {x - m_origin.x, m_origin.y - y};
    DrawCmdSetField(link, u"origin", &m_origin, MDT_PT2);
    DrawCmdSetField(link, u"size", &m_size, MDT_SIZE2);
    const double iconHeight = kXLinkIconPerHeight * m_size.cy;
    DrawCmdSetField(link, u"image_height", &iconHeight, MDT_LENGTH);
    link->Msg(MSG_EntDataChanged, nullptr);
}

void* CCmdXLink::OnCmdGPoint2(MSGP)
{
    MPARMPTR(const GPOINT2D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT2D p = *given;
    if (state == 1) {
        IMObject* link = NewEntityOpen(this, OBJKIND_XLINK);
        if (!link)
            return IM_RTN_NOTHING;
        m_origin = p;
        DrawCmdSetField(link, u"origin", &m_origin, MDT_PT2);
        const auto* name = static_cast<const char16_t*>(MsgTo(KvServices(), MSG_SvcFileName, m_path));
        links::SetText(link, u"text", name ? name : m_path);
        link->Msg(MSG_EntDataChanged, nullptr);
        link->Msg(MSG_DbDragFrameOn, nullptr);
        auto* entity = EntityOf(link);
        MakeAtrEvent(entity, static_cast<EVENTTYPE>(EVT_DBLCLICK), ACT_OPENDOC, m_path, m_path);
        MakeAtrTooltip(entity, m_path);
        link->Msg(MSG_EntDataChanged, nullptr);
        state = 2;
        MsgTo(hDoc, MSG_DocAssignId, link);
        DrawCmdRequest(kXLinkPointRequest, false);
        return IM_RTN_NOTHING;
    }
    if (state == 2) {
        IMObject* link = pgp[hCmdEnt];
        if (!link)
            return OnAbortNewEntity(this);
        SetCorner(link, p.x, p.y);
        NewEntityFinishEdit(this, link);
        return IM_RTN_NOTHING;
    }
    return Msg(MSG_CmdAbort, nullptr);
}

void* CCmdXLink::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    if (state == 1 && m->engine)
        m->engine->Msg(MSG_GPXHCsr2, m->point);
    if (state == 2) {
        if (IMObject* link = pgp[hCmdEnt]) {
            SetCorner(link, m->point->x, m->point->y);
            DrawCmdDrawNow(m->view, link);
        }
    }
    return IM_RTN_NOTHING;
}
