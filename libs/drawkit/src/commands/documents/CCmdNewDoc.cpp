/*
 * NEWDOC runs the text request twice, first for a folder, then for a name, and m_state tells which
 * answer has arrived. An empty Enter at the folder step takes the folder kept from the previous
 * NEWDOC; Enter at the name step aborts. The name answer makes the folder, joins it to the name
 * and asks the document manager for the new document, and then the command releases itself; its
 * destructor tells the script manager it is done.
 */
#include "commands/documents/CCmdNewDoc.h"

#include <new>

#include "basekit/scripts/IScriptMgr.h"
#include "basekit/system/ISystem.h"
#include "cmd/CmdSend.h"
#include "panekit/docs/IDocMgr.h"

using cmdeng::SendSlot;

namespace {
constexpr char16_t kTextRequest[] = u"$REQTEXT";
constexpr uint32_t kRscFolderPrompt = 522;
constexpr uint32_t kRscNamePrompt = 524;
}  // namespace

// Shared by every NEWDOC run in the process; empty until a folder has been given.
std::u16string CCmdNewDoc::s_priorFolder;

IMObject* StartCmdNewDoc()
{
    auto* cmd = new (std::nothrow) CCmdNewDoc();
    if (!cmd)
        return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
    cmd->Begin();
    return cmd;
}

CCmdNewDoc::CCmdNewDoc() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

CCmdNewDoc::~CCmdNewDoc()
{
    SendSlot(hScriptMgr, MSG_ScriptCmdDone);
}

void CCmdNewDoc::Begin()
{
    CmdMgrRunCmd(kTextRequest);
}

void* CCmdNewDoc::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    // The prompt follows the step, so a restored command asks again for what it is waiting on.
    CmdMgrPrompt(RscText(m_state == kAskFolder ? kRscFolderPrompt : kRscNamePrompt));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void CCmdNewDoc::AskName()
{
    m_state = kAskName;
    CmdMgrRunCmd(kTextRequest);
}

void* CCmdNewDoc::OnCmdBreak(VOIDP)
{
    // Enter at the name step goes through the command's own abort, which OnAbort turns into a
    // release.
    if (m_state != kAskFolder)
        return Msg(MSG_CmdAbort, nullptr);
    m_folder = s_priorFolder;
    AskName();
    return IM_RTN_NOTHING;
}

void* CCmdNewDoc::OnAbort(VOIDP)
{
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdNewDoc::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    const std::u16string answer = text ? text : u"";
    if (m_state == kAskFolder) {
        m_folder = answer;
        // Kept even when empty, so an empty typed folder becomes the next run's default.
        s_priorFolder = answer;
        AskName();
        return IM_RTN_NOTHING;
    }
    // Any step other than the two known ones ends the command.
    if (m_state != kAskName)
        return Msg(MSG_CmdAbort, nullptr);
    std::u16string path;
    if (!m_folder.empty()) {
        // Whether it was made or was there already, the new document is
        // asked for in it; the document manager reports a folder it cannot use.
        if (ISystem* sys = KvSystem())
            sys->SysCreateDir(m_folder.c_str());
        path = m_folder;
        // Folder "docs" and name "plan" give "docs/plan"; a folder that already ends in '/' gets
        // none added, and with no folder the name alone is used.
        if (path.back() != u'/')
            path += u'/';
    }
    path += answer;
    MSGS_DMgrNewNamed m{path.c_str(), 1};
    SendSlot(hDocMgr, MSG_DMgrNewNamed, &m);
    Release();
    return IM_RTN_NOTHING;
}
