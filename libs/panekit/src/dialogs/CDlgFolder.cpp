/*
 * Runs a folder picker as a blocking call: the dialog is non-modal, and Run steps the host loop
 * itself until the dialog ends. The path line and the folder list both set m_folder. Choose copies
 * that folder into m_chosen and Cancel leaves it empty. OnEnd sets m_done, which ends the loop.
 * The result is copied into the caller's buffer only when it fits.
 */
#include "dialogs/CDlgFolder.h"

#include "controls/FolderText.h"
#include "dialogs/FolderShow.h"
#include "hostkit/Display.h"
#include "hostkit/Threads.h"
#include "panekit/controls/IButtonCtl.h"
#include "panekit/controls/IDirListCtl.h"
#include "panekit/controls/IDirPathCtl.h"
#include "panekit/window/WinApp.h"

namespace {

constexpr uint32_t kFolderPathId = 1230;
constexpr uint32_t kFolderListId = 1240;
constexpr uint32_t kChooseId = 1298;
constexpr uint32_t kFolderCancelId = 1299;
// Each pass waits at most this many milliseconds for a host message before it checks the quit
// request again.
constexpr uint32_t kStepMs = 50;

// The picker's layout: the file dialog's folder controls and its buttons.
constexpr const char16_t* kLayout = u"DIALOG2,1201,460,360,\"Select Folder\",NONMODAL\n"
                                    u"{\n"
                                    u"DIRPATH,1230,PARENT,10,35,-10,24,0\n"
                                    u"DIRLIST,1240,PARENT,10,70,-10,-44,0\n"
                                    u"PUSHBUTTON,1298,PARENT,-210,-34,-110,24,0,\"Choose\",NONE\n"
                                    u"PUSHBUTTON,1299,PARENT,-100,-34,-10,24,0,\"Cancel\",NONE\n"
                                    u"}\n"
                                    u"END\n";

IMObject* Control(IMObject* dialog, uint32_t id)
{
    return dialog ? static_cast<IMObject*>(dialog->Msg(MSG_DbFindChildId, MsgParm(id))) : nullptr;
}

} // namespace

bool MakeDlgFolderPathSys(const char16_t* title, char16_t* result)
{
    if (!result)
        return false;
    // The buffer is emptied first, so every false return leaves an empty string.
    result[0] = 0;
    const auto* cur = pgp[hSystem] ? static_cast<const char16_t*>(pgp[hSystem]->Msg(MSG_SysGetCurDir, nullptr))
                                   : nullptr;
    auto* picker = new CDlgFolder();
    const std::u16string chosen = picker->Run(title, FolderText(cur));
    // The caller releases the picker after Run returns, because OnEnd does not release it.
    picker->Release();
    // A folder the caller's buffer cannot hold is not handed back cut.
    if (chosen.empty() || chosen.size() >= kFileDlgPathMax)
        return false;
    // The size check above keeps the copy within bounds: a folder of kFileDlgPathMax - 1 units
    // plus its terminator fills the buffer exactly.
    std::char_traits<char16_t>::copy(result, chosen.c_str(), chosen.size() + 1);
    return true;
}

void* CDlgFolder::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_DirSetPath: return OnNewFolder(MPPTR);
    case MSG_DirListFileChosen: return OnFolderChosen(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// The call must answer when the picker closes: it steps the loop itself
// meanwhile. A quit request ends the picker and is handed back to the
// main loop; so is a failing display.
std::u16string CDlgFolder::Run(const char16_t* title, const std::u16string& start)
{
    m_title = title ? title : u"";
    m_folder = start;
    // With a trailing "/", "/home" becomes "/home/", so a list name "docs" appends to give
    // "/home/docs".
    if (!m_folder.empty() && m_folder.back() != u'/')
        m_folder += u'/';
    if (!MakeDlgCtl2(this, kLayout, nullptr, false))
        return {};
    while (!m_done) {
        if (hk::TakeQuit()) {
            // The quit is taken from the queue to stop the picker, then posted again so that the
            // main loop still sees it.
            hk::PostQuit();
            break;
        }
        hk::HostMsg m{};
        const int got = hk::DisplayWait(&m, kStepMs);
        if (got < 0)
            break;
        // A zero result means the wait timed out, and the library is stepped without a message.
        RunWinLib(got > 0 ? &m : nullptr);
    }
    // When the loop stops without an end, nothing chosen is returned and the dialog is ended here.
    if (!m_done && m_dialog) {
        m_chosen.clear();
        m_dialog->Msg(MSG_DlgEnd, nullptr);
    }
    return m_chosen;
}

void* CDlgFolder::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    m_pathCtl = Control(m_dialog, kFolderPathId);
    m_list = Control(m_dialog, kFolderListId);
    if (m_dialog && !m_title.empty())
        m_dialog->Msg(MSG_DlgSetTitle, const_cast<char16_t*>(m_title.c_str()));
    // An empty pattern draws the folders only.
    if (m_list)
        m_list->Msg(MSG_DirListSetPattern, const_cast<char16_t*>(u""));
    Show(m_folder);
    return IM_RTN_NOTHING;
}

void* CDlgFolder::OnEnd()
{
    m_done = 1;
    // This owner is detached as the notify target, and the pointers are cleared so that Run sends
    // no second end.
    if (m_dialog)
        m_dialog->Msg(MSG_CtlSetNotify, nullptr);
    m_dialog = nullptr;
    m_pathCtl = nullptr;
    m_list = nullptr;
    return IM_RTN_NOTHING;
}

void CDlgFolder::Show(const std::u16string& folder)
{
    m_folder = folder;
    ShowFolderIn(m_folder, m_pathCtl, m_list);
}

void* CDlgFolder::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    // Only the release of a button acts; the press is ignored.
    if (!n || n->down || !m_dialog)
        return IM_RTN_NOTHING;
    // Choose takes the folder shown, which the path line and the list keep current.
    if (n->id == kChooseId)
        m_chosen = m_folder;
    else if (n->id != kFolderCancelId)
        return IM_RTN_NOTHING;
    m_dialog->Msg(MSG_CtlReqDlgEnd, nullptr);
    return IM_RTN_NOTHING;
}

void* CDlgFolder::OnNewFolder(MSGP)
{
    MPARMPTR(const char16_t*, path);
    Show(FolderText(path));
    return IM_RTN_NOTHING;
}

// A place is a full path; anything else is a folder inside the one shown.
void* CDlgFolder::OnFolderChosen(MSGP)
{
    MPARMPTR(const MSGS_DirListFileChosen*, m);
    if (!m || !m->name || !m->isDir)
        return IM_RTN_NOTHING;
    const std::u16string name = FolderText(m->name);
    // With "/home/" shown, the name "docs" gives "/home/docs", while "/mnt" replaces the folder
    // shown.
    Show(!name.empty() && name[0] == u'/' ? name : m_folder + name);
    return IM_RTN_NOTHING;
}
