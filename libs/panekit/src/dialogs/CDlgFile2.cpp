#include "dialogs/CDlgFile2.h"

#include <charconv>

#include "basekit/log/ILogMgr.h"
#include "basekit/queue/IMsgQueue.h"
#include "basekit/strings/NoCase.h"
#include "controls/FolderText.h"
#include "dialogs/FolderShow.h"
#include "dialogs/StdBoxParts.h"
#include "panekit/controls/IButtonCtl.h"
#include "panekit/controls/IDirListCtl.h"
#include "panekit/controls/IDirPathCtl.h"
#include "panekit/controls/IEditCtl.h"
#include "panekit/controls/ITreeCtl.h"
#include "panekit/window/IWinMgr.h"
#include "basekit/services/SvcExpandedPath.h"

namespace {

constexpr uint32_t kEditId = 1210;
constexpr uint32_t kTypeComboId = 1220;
constexpr uint32_t kPathId = 1230;
constexpr uint32_t kListId = 1240;
constexpr uint32_t kDoThisId = 1298;
constexpr uint32_t kCancelId = 1299;

// Texts of the framework resource script: the button caption is text
// 416 + type, the title text 420 + type.
constexpr uint32_t kButtonTextBase = 416;
constexpr uint32_t kTitleTextBase = 420;
constexpr uint32_t kLastType = FDLG_SWITCH;

constexpr const char16_t* kMadeLog = u"Dir dialog make: ";

// The folder part of a path: up to and with its last "/".
std::u16string FolderOf(const std::u16string& path)
{
    const size_t cut = path.rfind(u'/');
    return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
}

std::u16string NameOf(const std::u16string& path)
{
    const size_t cut = path.rfind(u'/');
    return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

bool HasWildcard(const std::u16string& text)
{
    return text.find_first_of(u"*?") != std::u16string::npos;
}

// The name part's extension, as the services find it.
bool HasExtension(const std::u16string& path)
{
    IMObject* svc = KvServices();
    if (!svc)
        return NameOf(path).find(u'.') != std::u16string::npos;
    const auto* ext = static_cast<const char16_t*>(svc->Msg(MSG_SvcFileExt, const_cast<char16_t*>(path.c_str())));
    return ext && *ext;
}

} // namespace

IDialog* MakeDlgFileName(IMObject* asker, const char16_t* filters, char16_t* path, const char16_t* defaultPath,
                         FDLGTYPE type, int32_t* filterIndex, IMObject* document)
{
    if (!path)
        return nullptr;
    ObjRef<CDlgFile2> owner(new CDlgFile2(asker, filters, path, type, filterIndex, document));
    owner->Start(defaultPath);
    if (!BuildStdBox(owner.Get(), kLayoutFile))
        return nullptr;
    return owner.Detach();
}

CDlgFile2::CDlgFile2(IMObject* asker, const char16_t* filters, char16_t* path, FDLGTYPE type,
                     int32_t* filterIndex, IMObject* document)
    : m_asker(asker), m_document(document), m_currentDoc(pgp[hCurDoc]), m_type(type), m_callerPath(path),
      m_filterIndex(filterIndex ? filterIndex : &m_ownIndex), m_filters(ParseFilters(filters))
{
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
}

CDlgFile2::~CDlgFile2()
{
    if (m_nested)
        if (IMObject* mgr = pgp[hWinMgr])
            mgr->Msg(MSG_WinMgrSysDlgNesting, MsgParmBool(false));
}

// The dialog keeps its folder itself and resolves names against it; the
// process's working folder is left alone (other threads and relative paths
// rely on it).
void CDlgFile2::Start(const char16_t* defaultPath)
{
    // A relative start path is taken inside the working folder.
    m_folder = FolderText(static_cast<const char16_t*>(
        pgp[hSystem] ? pgp[hSystem]->Msg(MSG_SysGetCurDir, nullptr) : nullptr));
    if (!m_folder.empty() && m_folder.back() != u'/')
        m_folder += u'/';
    const bool empty = !m_callerPath[0];
    const std::u16string start = Resolve(empty && defaultPath ? defaultPath : m_callerPath);
    m_folder = FolderOf(start);
    m_fileName = NameOf(start);
    char hex[2 * sizeof(uintptr_t) + 1] = {};
    std::to_chars(hex, hex + sizeof hex - 1, reinterpret_cast<uintptr_t>(this), 16);
    std::u16string text(hex, hex + std::char_traits<char>::length(hex));
    KvLogStr(kMadeLog, text.c_str());
}

void CDlgFile2::UseSystemProtocol()
{
    m_system = 1;
    if (IMObject* cmds = pgp[hCmdMgr])
        cmds->Msg(MSG_CmdMgrPromptOff, nullptr);
}

void* CDlgFile2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_DlgSetTitle: return ToDialog(MSGID, MPPTR);
    case MSG_DlgSetAsker: return OnSetAsker(MPPTR);
    case MSG_CtlReqDlgEnd: return ToDialog(MSGID, nullptr);
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_EditEnter: return OnEnter(MPPTR);
    case MSG_TreeSelChanged: return OnTypeChosen(MPPTR);
    case MSG_DirSetPath: return OnNewFolder(MPPTR);
    case MSG_DirListFileChosen: return OnFileChosen(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CDlgFile2::ToDialog(uint32_t id, void* parm)
{
    if (m_dialog)
        m_dialog->Msg(id, parm);
    return IM_RTN_NOTHING;
}

void* CDlgFile2::OnSetAsker(MSGP)
{
    IMObject* before = m_asker;
    m_asker = static_cast<IMObject*>(MPPTR);
    // The path buffer is the asker's: an asker that lets go (a command
    // ending while its dialog is open) may free it, so the dialog keeps
    // what it holds and writes to its own copy from here on.
    if (!m_asker && m_callerPath != m_ownPath) {
        std::char_traits<char16_t>::copy(m_ownPath, m_callerPath, kFileDlgPathMax);
        m_ownPath[kFileDlgPathMax - 1] = 0;
        m_callerPath = m_ownPath;
    }
    return before;
}

// ---- The filter list ---------------------------------------------------------

std::vector<CDlgFile2::Filter> CDlgFile2::ParseFilters(const char16_t* filters)
{
    std::vector<Filter> out;
    if (!filters)
        return out;
    const char16_t* p = filters;
    while (*p) {
        const std::u16string description = p;
        p += description.size() + 1;
        if (!*p)
            break;   // a description without its pattern ends the list
        const std::u16string patterns = p;
        p += patterns.size() + 1;
        Filter f;
        f.patterns = patterns;
        const bool marked = description.size() >= 2 && description[0] >= u'0' && description[0] <= u'9'
            && (description[1] == u'-' || description[1] == u'+');
        f.text = marked ? description.substr(2) : description;
        f.level = marked ? uint32_t(description[0] - u'0') : 0;
        f.expanded = marked && description[1] == u'-' ? 1 : 0;
        out.push_back(std::move(f));
    }
    return out;
}

std::u16string CDlgFile2::FirstExtension(const std::u16string& patterns)
{
    const std::u16string first = patterns.substr(0, patterns.find(u';'));
    const size_t dot = first.find(u'.');
    if (dot == std::u16string::npos)
        return {};
    const std::u16string ext = first.substr(dot);
    // "*.*" gives no ending: the name is taken as typed.
    if (ext.size() < 2 || HasWildcard(ext))
        return {};
    return ext;
}

int32_t CDlgFile2::TypeOfPath(const std::vector<Filter>& filters, const char16_t* defaultPath)
{
    if (!defaultPath)
        return 0;
    const std::u16string name = NameOf(FolderText(defaultPath));
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos)
        return 0;
    const std::u16string ext = name.substr(dot);
    int32_t found = 0;
    for (size_t i = 0; i < filters.size(); ++i) {
        const std::u16string& p = filters[i].patterns;
        if (!p.empty() && kvtext::StartsWithNoCase(std::u16string_view(p).substr(1), ext))
            found = int32_t(i);
    }
    return found;
}

// The framework's dialog stands in for the system's: the caller's path
// starts empty and the type follows the default path's extension. Callers
// may pass one buffer as both: the default path is taken before the
// caller's path is emptied, so that the dialog still starts on it.
bool MakeDlgFileNameSys(IMObject* asker, const char16_t* filters, char16_t* path, const char16_t* defaultPathIn,
                        FDLGTYPE type, int32_t* filterIndex, IMObject* document, IDialog** made)
{
    if (made)
        *made = nullptr;
    if (!path)
        return false;
    const std::u16string defaultText = defaultPathIn ? std::u16string(defaultPathIn) : std::u16string();
    const char16_t* defaultPath = defaultPathIn ? defaultText.c_str() : nullptr;
    path[0] = 0;
    if (uint32_t(type) > kLastType) {
        // No such dialog: the asker hears a cancel, as for any dialog.
        if (asker)
            if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
                mq->MQPost(asker, MSG_DlgFileCancel, 0, MsgParm(uint32_t(type)));
        return false;
    }
    auto* owner = new CDlgFile2(asker, filters, path, type, filterIndex, document);
    const int32_t preselected = CDlgFile2::TypeOfPath(CDlgFile2::ParseFilters(filters), defaultPath);
    if (filterIndex)
        *filterIndex = preselected;
    owner->SetStartType(preselected);
    owner->Start(defaultPath);
    owner->UseSystemProtocol();
    if (!BuildStdBox(owner, kLayoutFile)) {
        // Never shown: the owner goes as if its dialog had ended.
        owner->Msg(MSG_DlgEnd, nullptr);
        return false;
    }
    if (made)
        *made = owner;
    return true;
}

// ---- Start and end -------------------------------------------------------------

void* CDlgFile2::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NOTHING;
    m_edit = DlgControl(m_dialog, kEditId);
    m_combo = DlgControl(m_dialog, kTypeComboId);
    m_pathCtl = DlgControl(m_dialog, kPathId);
    m_list = DlgControl(m_dialog, kListId);
    if (m_edit)
        m_edit->Msg(MSG_EditSetText, const_cast<char16_t*>(m_fileName.c_str()));
    if (m_combo) {
        m_combo->Msg(MSG_TreeClear, nullptr);
        // The item's data is its place in the filter list: a pattern is
        // text, which a data word cannot carry.
        for (uint32_t i = 0; i < m_filters.size(); ++i) {
            const Filter& f = m_filters[i];
            MSGS_TreeItem item{f.text.c_str(), i, nullptr, f.level, f.expanded};
            m_combo->Msg(MSG_TreeAddItem, &item);
        }
        const int32_t start = *m_filterIndex;
        if (start >= 0 && size_t(start) < m_filters.size())
            m_combo->Msg(MSG_TreeSetCurSel, MsgParm(uint32_t(start)));
    }
    ApplyCurrentType();
    const uint32_t type = m_type <= kLastType ? uint32_t(m_type) : 0;
    if (IMObject* button = DlgControl(m_dialog, kDoThisId))
        if (const char16_t* caption = RscText(kButtonTextBase + type))
            button->Msg(MSG_BtnSetText, const_cast<char16_t*>(caption));
    if (const char16_t* title = RscText(kTitleTextBase + type))
        m_dialog->Msg(MSG_DlgSetTitle, const_cast<char16_t*>(title));
    if (IMObject* mgr = pgp[hWinMgr]) {
        mgr->Msg(MSG_WinMgrSysDlgNesting, MsgParmBool(true));
        m_nested = 1;
    }
    Refresh();
    return IM_RTN_NOTHING;
}

// The outcome goes out once: an end after a posted result posts nothing,
// and an asker cleared with MSG_DlgSetAsker hears nothing.
void* CDlgFile2::OnEnd()
{
    if (m_ended)
        return IM_RTN_NOTHING;
    m_ended = 1;
    if (!m_posted)
        PostOutcome(MSG_DlgFileCancel, 0, MsgParm(uint32_t(m_type)));
    m_posted = 1;
    if (m_system) {
        if (IMObject* cmds = pgp[hCmdMgr])
            cmds->Msg(MSG_CmdMgrPromptOn, nullptr);
        if (IMObject* mgr = pgp[hWinMgr])
            mgr->Msg(MSG_WinMgrSwallowMouse, nullptr);
    }
    if (m_dialog)
        m_dialog->Msg(MSG_CtlSetNotify, nullptr);
    m_dialog = nullptr;
    Release();
    return IM_RTN_NOTHING;
}

void CDlgFile2::PostOutcome(uint32_t msg, uint32_t size, const void* data)
{
    if (!m_asker)
        return;
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
        mq->MQPost(m_asker, msg, size, data);
}

// ---- Types, folders and names ------------------------------------------------------

// The current item's pattern filters the list; the caller's index follows.
void CDlgFile2::ApplyCurrentType()
{
    int32_t current = m_combo ? MsgI32(m_combo->Msg(MSG_TreeGetCurSel, nullptr)) : -1;
    if (current < 0)
        current = 0;
    uint32_t index = uint32_t(current);
    if (m_combo)
        index = MsgU32(m_combo->Msg(MSG_TreeGetItemData, MsgParm(uint32_t(current))));
    m_pattern = index < m_filters.size() ? m_filters[index].patterns : std::u16string();
    if (m_list)
        m_list->Msg(MSG_DirListSetPattern, const_cast<char16_t*>(m_pattern.c_str()));
    *m_filterIndex = current;
}

void* CDlgFile2::OnTypeChosen(MSGP)
{
    MPARMPTR(const MSGS_CtlNotify*, n);
    if (n)
        *m_filterIndex = int32_t(n->value);
    ApplyCurrentType();
    if (m_list)
        m_list->Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}

void CDlgFile2::Refresh()
{
    ShowFolderIn(m_folder, m_pathCtl, m_list);
}

std::u16string CDlgFile2::Resolve(const char16_t* text) const
{
    std::u16string path = FolderText(text);
    if (path.empty())
        return m_folder;   // an empty name stays in the folder shown
    if (!path.empty() && path[0] == u'%' && KvServices())
        path = FolderText(SvcExpandedPath(path.c_str()).c_str());
    if (!path.empty() && path[0] != u'/')
        path = m_folder + path;
    return path;
}

// A name with wildcards filters the list, a folder opens, an empty name
// only refreshes; anything else is the chosen file.
void CDlgFile2::TakeName(const char16_t* text)
{
    if (m_posted)
        return;   // the outcome is on its way; the dialog is closing
    std::u16string path = Resolve(text);
    const std::u16string name = NameOf(path);
    auto* sys = GPObj<ISystem>(hSystem);
    if (HasWildcard(name)) {
        m_folder = FolderOf(path);
        m_pattern = name;
        m_fileName.clear();
        if (m_list)
            m_list->Msg(MSG_DirListSetPattern, const_cast<char16_t*>(m_pattern.c_str()));
        Refresh();
        return;
    }
    if (!path.empty() && sys && sys->SysIsFolder(path.c_str())) {
        m_folder = path;
        Refresh();
        return;
    }
    m_folder = FolderOf(path);
    m_fileName = name;
    if (m_fileName.empty()) {
        Refresh();
        return;
    }
    CompleteExtension(path);
    m_fileName = NameOf(path);
    Refresh();
    Finish(path);
}

std::u16string CDlgFile2::DocumentExtension() const
{
    if (!m_document)
        return {};
    const auto* ext = static_cast<const char16_t*>(m_document->Msg(MSG_DocGetDefaultExt, nullptr));
    return ext ? std::u16string(ext) : std::u16string();
}

void CDlgFile2::CompleteExtension(std::u16string& path) const
{
    if (HasExtension(path))
        return;
    path += m_document ? DocumentExtension() : FirstExtension(m_pattern);
}

// The chosen path goes to the caller's buffer only when it fits whole; a
// path that does not fit keeps the dialog open.
void CDlgFile2::Finish(const std::u16string& path)
{
    if (path.empty()) {
        ToDialog(MSG_CtlReqDlgEnd, nullptr);
        return;
    }
    std::u16string chosen = path;
    if (!HasExtension(chosen))
        chosen += DocumentExtension();
    if (chosen.size() >= kFileDlgPathMax)
        return;
    std::char_traits<char16_t>::copy(m_callerPath, chosen.c_str(), chosen.size() + 1);
    m_posted = 1;
    const MSGS_DlgFileResult result{uint32_t(m_type), m_callerPath, m_currentDoc};
    PostOutcome(MSG_DlgFileResult, uint32_t(sizeof result), &result);
    // The end is posted, so that the control that reported the name
    // finishes its handling before the dialog goes.
    ToDialog(MSG_CtlReqDlgEnd, nullptr);
}

void* CDlgFile2::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (!n || n->down)
        return IM_RTN_NOTHING;
    if (n->id == kDoThisId) {
        const auto* typed = m_edit ? static_cast<const char16_t*>(m_edit->Msg(MSG_EditGetText, nullptr)) : nullptr;
        // A copy: the text is the field's own buffer.
        const std::u16string text = typed ? typed : u"";
        TakeName(text.c_str());
    } else if (n->id == kCancelId) {
        ToDialog(MSG_CtlReqDlgEnd, nullptr);
    }
    return IM_RTN_NOTHING;
}

void* CDlgFile2::OnEnter(MSGP)
{
    MPARMPTR(const MSGS_EditText*, m);
    const std::u16string text = m && m->text ? m->text : u"";
    TakeName(text.c_str());
    return IM_RTN_NOTHING;
}

void* CDlgFile2::OnFileChosen(MSGP)
{
    MPARMPTR(const MSGS_DirListFileChosen*, m);
    if (!m || !m->name)
        return IM_RTN_NOTHING;
    const std::u16string name = m->name;
    TakeName(name.c_str());
    return IM_RTN_NOTHING;
}

// The path line went one folder up: an empty path shows the places and
// forgets the name.
void* CDlgFile2::OnNewFolder(MSGP)
{
    MPARMPTR(const char16_t*, path);
    m_folder = FolderText(path);
    if (m_folder.empty()) {
        m_fileName.clear();
        m_callerPath[0] = 0;
    }
    Refresh();
    return IM_RTN_NOTHING;
}
