#include "links/CCmdXLink.h"

#include <algorithm>
#include <new>
#include <string>

#include <basekit/protocol/ObjKinds.h>
#include <drawkit/cmd/CmdStarts.h>

#include "base/KvwCmdsText.h"
#include "links/LinkSteps.h"
#include "pattern/FileDialogSteps.h"
#include "pattern/NewEntitySteps.h"

namespace {

constexpr char16_t kXLinkFirstPath[] = u"%Documents/work.kvdwg";
constexpr double kXLinkIconPerHeight = 0.8;

// The states: 0 the dialog (no prompt), 1 the first corner, 2 the second.
constexpr uint32_t kXLinkPrompts[] = {0, 17, 18};

// The link is an undo step of its own from its first corner; its second
// corner follows the cursor through the command's own drawing.
//                              kind          points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kXLinkRow{OBJKIND_XLINK, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kXLinkPrompts};

// The file-type choice the dialog showed last, for the next run.
int32_t g_xlinkFilter = 0;

}  // namespace

IMObject* StartCmdXLink()
{
    auto* cmd = new (std::nothrow) CCmdXLink();
    if (!cmd)
        return nullptr;
    // A dialog that could not be shown ended the command at once.
    return cmd->ChooseFile() ? cmd : CmdStartStatus(CMDSTART_DONE);
}

CCmdXLink::CCmdXLink() : CDrawCmd(kXLinkRow)
{
    fCmdIdsOnly = 1;
    std::copy(std::begin(kXLinkFirstPath), std::end(kXLinkFirstPath), m_path);
}

CCmdXLink::~CCmdXLink()
{
    DetachDialog();
}

bool CCmdXLink::ChooseFile()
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
    DetachFileDialog(this, &m_dialog);
}

void* CCmdXLink::OnAbort(VOIDP)
{
    Forget();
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
    Ask(false);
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

void CCmdXLink::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case 1: OnFirstCorner(p); break;
    case 2: OnSecondCorner(p); break;
    default: Msg(MSG_CmdAbort, nullptr); break;
    }
}

void CCmdXLink::OnFirstCorner(const GPOINT2D& p)
{
    IMObject* link = MakeFirst();
    if (!link)
        return;   // the command has ended
    m_origin = p;
    SetPoint(u"origin", m_origin);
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
    Ask(false);
}

// The link is finished; its editor opens once the command has ended.
void CCmdXLink::OnSecondCorner(const GPOINT2D& p)
{
    IMObject* link = Made();
    if (!link) {
        OnAbortNewEntity(this);
        return;
    }
    SetCorner(link, p.x, p.y);
    HandOver();
    NewEntityPostEdit(link);
    Release();
}

void* CCmdXLink::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    if (state == 1 && m->engine)
        m->engine->Msg(MSG_GPXHCsr2, m->point);
    if (state == 2) {
        if (IMObject* link = Made()) {
            SetCorner(link, m->point->x, m->point->y);
            DrawCmdDrawNow(m->view, link);
        }
    }
    return IM_RTN_NOTHING;
}
