/*
 * Runs six commands that switch or open drawings, run a script or load macro definitions. The
 * start function makes the command and calls Begin. SWITCHPRIOR and RETURN act at once and release
 * themselves. SWITCH, OPENM, SCRIPT and LOADMAC hand kTextRequest to the command manager and wait
 * for a name in OnCmdText, which acts by mode and then releases the command. A break opens a file
 * dialog that starts on the current document's name, and its answer is fed back through Msg as if
 * it had been typed. m_dialog is the state the handlers share, and DetachDialog cuts it loose
 * before the object can go.
 */
#include "script/CCmdSwitch.h"

#include <string>
#include <string_view>

#include "basekit/protocol/DocMgrMsgs.h"
#include "basekit/protocol/DocMsgs.h"
#include "basekit/queue/IMsgQueue.h"
#include "basekit/services/Services.h"
#include "basekit/strings/NoCase.h"
#include "basekit/tree/IDbMasterList.h"
#include "cmd/CmdSend.h"
#include "panekit/docs/IDocMgr.h"
#include "panekit/window/IWinMgr.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

// Begin passes this to CmdMgrRunCmd for the modes that need a typed name.
constexpr char16_t kTextRequest[] = u"$REQTEXT";
// These are resource text ids read through RscText: the two prompts in OnCmdRestore and the alert
// in FindOldDoc.
constexpr uint32_t kRscFileNamePrompt = 456;
constexpr uint32_t kRscNoOldDoc = 457;
constexpr uint32_t kRscScriptNamePrompt = 458;
constexpr char16_t kScriptNotFound[] = u"Script Not Found";
constexpr char16_t kMacrosNotFound[] = u"Macro Definitions Not Found";
// BackupSwitch puts this between a name's stem and its extension; a stem that already ends with
// it, in any case, has no backup.
constexpr char16_t kPriorStem[] = u".prior";
// The file dialog's type lists: a description (level digit, '-' expanded)
// and its patterns, ended by an empty entry.
constexpr char16_t kScriptFilter[] = u"0-Scripts\0*.scr\0\0";
constexpr char16_t kMacroFilter[] = u"0-Macro definitions\0*.mac\0\0";
constexpr char16_t kAnyFilter[] = u"0-All files\0*\0\0";

// A null or empty path, or no system service, counts as missing, so RunScript alerts on an empty
// name instead of asking the system.
bool FileExists(const char16_t* path)
{
    ISystem* sys = KvSystem();
    return sys && path && *path && sys->SysFileExists(path);
}

// There is one instance per mode, so each registry row points to its own start function bound to
// its mode.
template <CCmdSwitch::Mode mode>
IMObject* StartSwitchCmd()
{
    auto* cmd = new CCmdSwitch(mode);
    if (mode == CCmdSwitch::kReturn)
        CCmdSwitch::s_returnPending = true;
    cmd->Begin();
    // SWITCHPRIOR and RETURN are done (and gone) once they began.
    if (mode == CCmdSwitch::kSwitchPrior || mode == CCmdSwitch::kReturn)
        return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
    // The waiting modes stay alive and are handed to the command manager.
    return cmd;
}

} // namespace

bool CCmdSwitch::s_returnPending = false;

void RegisterSwitchCmds(IMObject* cmdMgr)
{
    static constexpr CmdRow kRows[] = {
        {1, u"SWITCH", &StartSwitchCmd<CCmdSwitch::kSwitch>, false},
        {2, u"OPENM", &StartSwitchCmd<CCmdSwitch::kOpenM>, false},
        {3, u"SWITCHPRIOR", &StartSwitchCmd<CCmdSwitch::kSwitchPrior>, false},
        {4, u"RETURN", &StartSwitchCmd<CCmdSwitch::kReturn>, false},
        {5, u"SCRIPT", &StartSwitchCmd<CCmdSwitch::kScript>, false},
        {6, u"LOADMAC", &StartSwitchCmd<CCmdSwitch::kLoadMac>, false},
    };
    // This is checked at compile time, so a new row has to keep the numbering in order.
    static_assert(CmdRowsInOrder(kRows));
    RegisterCmdRows(cmdMgr, kRows);
}

CCmdSwitch::CCmdSwitch(Mode mode) : CCmd(CMDTYPE_NORMAL), m_mode(mode)
{
    fRepeatable = 0;
    fCmdIdsOnly = 1;
    // The undo mark is set when the command is made, before any document is left or opened.
    SendSlot(hDbMasterList, MSG_DbMLMarkUndo);
}

CCmdSwitch::~CCmdSwitch()
{
    // Detaching first means neither a live dialog nor a queued answer can reach this object once
    // it is freed.
    DetachDialog();
    if (m_name)
        m_name->Release();
}

void CCmdSwitch::Begin()
{
    switch (m_mode) {
    case kSwitchPrior:
        SendSlot(hCmdMgr, MSG_CmdClearCanvasRefs);
        BackupSwitch();
        return;
    case kReturn:
        SendSlot(hCmdMgr, MSG_CmdClearCanvasRefs);
        ReturnSwitch();
        return;
    case kSwitch:
        // The switch history of the document manager is what RETURN goes
        // back through; nothing more is kept here.
        s_returnPending = false;
        break;
    default: break;
    }
    // Only SWITCH, OPENM, SCRIPT and LOADMAC get here.
    CmdMgrRunCmd(kTextRequest);
}

void* CCmdSwitch::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgFileResult: return OnFileResult(MPPTR);
    case MSG_DlgFileCancel: return OnFileCancel();
    }
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdSwitch::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    // SCRIPT gets the script-name prompt; every other waiting mode, LOADMAC included, gets the
    // file-name prompt.
    CmdMgrPrompt(RscText(m_mode == kScript ? kRscScriptNamePrompt : kRscFileNamePrompt));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

// ---- The name step ----------------------------------------------------------------

void* CCmdSwitch::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    // A null text is read as an empty name. LOADMAC uses it directly, while the other modes keep
    // their own copy in m_name until the destructor.
    const char16_t* name = text ? text : u"";
    if (m_mode == kLoadMac) {
        LoadMacros(name);
        Release();
        return IM_RTN_NOTHING;
    }
    // An earlier name is released so that a second text does not leak it.
    if (m_name)
        m_name->Release();
    m_name = MakeStr(name);
    if (!m_name) {
        Release();
        return IM_RTN_NOTHING;
    }
    switch (m_mode) {
    case kScript: RunScript(m_name->StrText()); break;
    case kSwitch: SwitchTo(m_name->StrText()); break;
    case kOpenM: OpenFurther(m_name->StrText()); break;
    default: break;
    }
    // The command ends after one name, whether or not the action succeeded.
    Release();
    return IM_RTN_NOTHING;
}

void CCmdSwitch::LoadMacros(const char16_t* name)
{
    // A false answer from the macro manager shows the alert with the name that failed.
    if (!MsgBool(SendSlot(hMacroMgr, MSG_MacroLoadFile, const_cast<char16_t*>(name))))
        MakeDlgAlert(kMacrosNotFound, name, nullptr);
}

void CCmdSwitch::RunScript(const char16_t* name)
{
    if (FileExists(name))
        SendSlot(hScriptMgr, MSG_ScriptRunFile, const_cast<char16_t*>(name));
    else
        MakeDlgAlert(kScriptNotFound, name, nullptr);
}

void CCmdSwitch::SwitchTo(const char16_t* name)
{
    SendSlot(hCmdMgr, MSG_CmdClearCanvasRefs);
    IMObject* old = FindOldDoc();
    // FindOldDoc has already shown its alert, so there is nothing left to do.
    if (!old)
        return;
    SendSlot(hCmdMgr, MSG_CmdMgrHidePrompt);
    MSGS_DMgrSwitchTo m{old, name};
    SendSlot(hDocMgr, MSG_DMgrSwitchTo, &m);
}

// As if the document manager's own Open dialog had answered the name.
void CCmdSwitch::OpenFurther(const char16_t* name)
{
    SendSlot(hCmdMgr, MSG_CmdClearCanvasRefs);
    SendSlot(hCmdMgr, MSG_CmdMgrHidePrompt);
    // OPENM builds the same result the Open dialog would send, with FDLG_OPEN and the current
    // document.
    MSGS_DlgFileResult m{FDLG_OPEN, const_cast<char16_t*>(name),
                         static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetCurDoc))};
    SendSlot(hDocMgr, MSG_DlgFileResult, &m);
}

// ---- Switching without a name -------------------------------------------------------

IMObject* CCmdSwitch::FindOldDoc()
{
    // The search goes in this order: the document under the cursor, then the current one, then the
    // last loaded.
    IMObject* doc = pgp[hCsrDoc];
    if (!doc)
        doc = static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetCurDoc));
    if (!doc)
        doc = static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetLastLoaded));
    if (!doc) {
        // A copy: the alert box fills resource blocks, which may move the
        // resource manager's texts.
        const std::u16string text(RscText(kRscNoOldDoc) ? RscText(kRscNoOldDoc) : u"");
        MSGS_CmdMgrAlert m{text.c_str()};
        SendSlot(hCmdMgr, MSG_CmdMgrAlert, &m);
        return nullptr;
    }
    // The document is saved if it was modified before it is left, and it is recorded in m_oldDoc.
    doc->Msg(MSG_DocSaveIfModified, nullptr);
    m_oldDoc = doc;
    return doc;
}

// "plan.kvdwg" has the backup "plan.prior.kvdwg". A document that is a
// backup itself has none: switching to its own name would only reopen it.
void CCmdSwitch::BackupSwitch()
{
    IMObject* old = FindOldDoc();
    if (old) {
        SendSlot(hCmdMgr, MSG_CmdMgrHidePrompt);
        const auto* name = static_cast<const char16_t*>(old->Msg(MSG_DocGetName, nullptr));
        const std::u16string full = name ? name : u"";
        const size_t slash = full.find_last_of(u"/\\");
        const size_t dot = full.rfind(u'.');
        // In "C:\a.b\plan" the last dot comes before the last slash, so there is no extension and
        // the backup would be "C:\a.b\plan.prior".
        const bool hasExt = dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
        const std::u16string stem = hasExt ? full.substr(0, dot) : full;
        const std::u16string ext = hasExt ? full.substr(dot) : std::u16string();
        if (!stem.empty() && !kvtext::EndsWithNoCase(stem, kPriorStem)) {
            const std::u16string backup = stem + kPriorStem + ext;
            // When the backup file is missing, nothing happens and no alert is shown.
            if (FileExists(backup.c_str())) {
                MSGS_DMgrSwitchTo m{old, backup.c_str()};
                SendSlot(hDocMgr, MSG_DMgrSwitchTo, &m);
            }
        }
    }
    // Release runs on every path, because the start function has already told the manager this
    // command is done.
    Release();
}

void CCmdSwitch::ReturnSwitch()
{
    IMObject* old = FindOldDoc();
    if (old) {
        SendSlot(hCmdMgr, MSG_CmdMgrHidePrompt);
        // The tooltip belongs to its window: it is closed, not released.
        SendSlot(hCurTooltip, MSG_CtlHideTooltip);
        // With a null name, the document manager picks the target from its own switch history.
        MSGS_DMgrSwitchTo m{old, nullptr};
        SendSlot(hDocMgr, MSG_DMgrSwitchTo, &m);
    }
    Release();
}

// ---- The file dialog ------------------------------------------------------------------

void* CCmdSwitch::OnCmdBreak(VOIDP)
{
    // Open popups are closed before the dialog is made.
    SendSlot(hWinMgr, MSG_WinMgrCancelPopups);
    IMObject* old = FindOldDoc();
    if (!old) {
        Release();
        return IM_RTN_NOTHING;
    }
    m_path[0] = 0;
    const auto* name = static_cast<const char16_t*>(old->Msg(MSG_DocGetName, nullptr));
    const std::u16string_view start = name ? name : u"";
    // A name the buffer cannot hold starts the dialog at its default place.
    if (start.size() < kFileDlgPathMax) {
        // The size test above leaves room for the terminator written next.
        start.copy(m_path, start.size());
        m_path[start.size()] = 0;
    }
    const char16_t* ext = m_mode == kScript ? u".scr" : m_mode == kLoadMac ? u".mac" : nullptr;
    // The extension is set only for SCRIPT and LOADMAC, and only when there is a start name;
    // MSG_SvcSetExt edits m_path in place.
    if (ext && m_path[0]) {
        MSGS_SvcSetExt m{m_path, ext};
        SendSlot(hServices, MSG_SvcSetExt, &m);
    }
    const char16_t* filter = m_mode == kScript ? kScriptFilter : m_mode == kLoadMac ? kMacroFilter : kAnyFilter;
    // Any earlier dialog is detached so that only the new one can answer.
    DetachDialog();
    m_dialog = MakeDlgFileName(this, filter, m_path, nullptr, FDLG_OPEN, nullptr,
                               static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetCurDoc)));
    if (!m_dialog) {
        Release();
        return IM_RTN_NOTHING;
    }
    // The command holds its own reference, which is dropped on a result, on a cancel or in
    // DetachDialog.
    m_dialog->AddRef();
    return IM_RTN_NOTHING;
}

void* CCmdSwitch::OnFileResult(MSGP)
{
    MPARMPTR(const MSGS_DlgFileResult*, m);
    if (m_dialog) {
        m_dialog->Release();
        m_dialog = nullptr;
    }
    // An answer without a path falls back to m_path, the name the dialog started with.
    const char16_t* path = m && m->path ? m->path : m_path;
    // The answer is used as a typed name; the command ends with it.
    return Msg(MSG_CmdText, const_cast<char16_t*>(path));
}

void* CCmdSwitch::OnFileCancel()
{
    // A cancel ends the command without running any action.
    if (m_dialog) {
        m_dialog->Release();
        m_dialog = nullptr;
    }
    Release();
    return IM_RTN_NOTHING;
}

// The dialog may outlive the command: it is told to answer nobody, and an
// answer already waiting in the queue (which points into m_path) is dropped.
void CCmdSwitch::DetachDialog()
{
    if (m_dialog) {
        m_dialog->Msg(MSG_DlgSetAsker, nullptr);
        m_dialog->Release();
        m_dialog = nullptr;
    }
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue)) {
        // Both kinds of answer queued for this object are removed, so neither arrives after the
        // object is freed.
        mq->MQCancel(this, MSG_DlgFileResult);
        mq->MQCancel(this, MSG_DlgFileCancel);
    }
}
