// The drawing document's files: how it becomes a new drawing, reads a file
// or a template, takes its name, writes itself (plain, quiet and read-only
// cases), asks about unsaved changes when its last view closes, and the
// desktop shortcut and work path.

#include <string>
#include <utility>

#include <basekit/strings/NoCase.h>
#include <drawkit/cmd/ExitQuery.h>
#include <drawkit/cmd/ICmdMgr.h>
#include <hostkit/Files.h>
#include <hostkit/Utf.h>

#include "document/CKvwFile.h"
#include "document/FileAlert.h"
#include "document/KvwDbLib.h"
#include "document/KvwDocSend.h"
#include "document/KvwExtensions.h"

using kvtext::EndsWithNoCase;
using kvtext::EqualNoCase;
using kvwdoc::Send;

namespace {

// The view kinds of a new drawing and of one read from a file.
constexpr uintptr_t kNewDrawingView = 1;
constexpr uintptr_t kOpenedView = 9;

constexpr char16_t kWorkStem[] = u"work";
// What File > Desktop Shortcut tells the user.
constexpr char16_t kShortcutMade[] = u"Shortcut made on the desktop: ";
constexpr char16_t kNoShortcutUnsaved[] = u"No shortcut: save the drawing first";
// The stem of a backup copy that a quiet save never overwrites.
constexpr char16_t kPriorMark[] = u".prior";

// Templates and the drawing extension a template turns into.
struct TemplateExt {
    const char16_t* templ;
    const char16_t* drawing;
};
constexpr TemplateExt kTemplateExts[] = {{u".kvtpl", u".kvdwg"}, {u".kt7", u".kv7"}};

// Versions of 26 and above are written as the newest format.
constexpr uint32_t kOldestOwnVersion = 25;
constexpr uint32_t kNewestVersion = 49;

constexpr char16_t kAskTitle[] = u"The document has unsaved changes...";
constexpr char16_t kAskQuestion[] = u"Do you want to save changes to:\n\n";
constexpr char16_t kAskDiscard[] = u"Discard Changes";
constexpr char16_t kAskSave[] = u"Save";
constexpr char16_t kExitScript[] = u"EXIT;";
constexpr char16_t kQuitScript[] = u"QUIT;";
constexpr char16_t kBadTemplateText[] = u"The template could not be read; no drawing was made from it:\n";

const char16_t* ExtOf(const char16_t* name)
{
    IMObject* svc = pgp[hServices];
    const auto* ext = svc && name ? static_cast<const char16_t*>(svc->Msg(MSG_SvcFileExt, const_cast<char16_t*>(name)))
                                  : nullptr;
    return ext ? ext : u"";
}

// The file-name part of a path: after the last "/".
size_t NameStart(const std::u16string& path)
{
    const size_t slash = path.find_last_of(u'/');
    return slash == std::u16string::npos ? 0 : slash + 1;
}

} // namespace

// ---- The name --------------------------------------------------------------

// Every view window shows the document's name as its title.
void* CKvwFile::OnSetName(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (!m_name)
        return IM_RTN_NOTHING;
    m_name->StrSet(name ? name : u"");
    for (IMObject* view : Views()) {
        auto* canvas = static_cast<IMObject*>(view->Msg(MSG_ViewGetCanvas, nullptr));
        auto* window = static_cast<IMObject*>(Send(canvas, MSG_CtlWindow));
        Send(window, MSG_WinSetTitle, const_cast<char16_t*>(m_name->StrText()));
    }
    return IM_RTN_NOTHING;
}

void CKvwFile::SetFileVersion(uint32_t version)
{
    m_fileHeader[4] = static_cast<uint8_t>(version & 0xFF);
    m_fileHeader[5] = static_cast<uint8_t>(version >> 8);
}

// ---- New drawings ----------------------------------------------------------

// The name, the version it stands for, the default tables and the common
// sheet, which is current, so that new objects go onto it as they do in a
// drawing read from a file; false when no common sheet could be made.
bool CKvwFile::StartNew(const char16_t* name)
{
    OnSetName(const_cast<char16_t*>(name));
    SetFileVersion(KvwVersionOfPath(DocGetName()));
    const KvwDocParts& parts = KvwLib().parts;
    if (parts.defaultTables)
        parts.defaultTables(this);
    IMObject* sheet = parts.commonSheet ? parts.commonSheet(this) : nullptr;
    if (!sheet)
        return false;
    m_commonSheet = sheet;
    if (MsgU32(sheet->Msg(MSG_DbId, nullptr)) == 0)
        Msg(MSG_DocAssignId, sheet);
    OnGetCurSheet();
    return true;
}

// Other plug-ins prepare the drawing that was made or read.
void CKvwFile::TellPlugins()
{
    MSGS_DbSendAll all{MSG_DocPostLoad, this};
    Send(pgp[hXPList], MSG_DbSendAll, &all);
}

// A drawing made here runs its own events; one read from a file does not
// until the user allows it.
void* CKvwFile::OnInitNew(MSGP)
{
    MPARMPTR(const MSGS_DMgrTypeNew*, m);
    m_eventsAllowed = 1;
    StartNew(m ? m->path : nullptr);
    MSGS_DocShowView show{m ? m->placement : nullptr, kNewDrawingView, nullptr};
    OnShowView(&show);
    TellPlugins();
    m_modified = 0;
    return IM_RTN_NOTHING;
}

void* CKvwFile::OnInitNewHidden(MSGP)
{
    MPARMPTR(const char16_t*, name);
    StartNew(name);
    TellPlugins();
    m_modified = 0;
    return IM_RTN_NOTHING;
}

// ---- Reading ---------------------------------------------------------------

// Reads the file of the document's name; the temporary files that saves of
// it cut short left beside it go. A drawing read from a file the
// user may not write is kept read-only: the quiet save passes it by and an
// explicit save says why.
bool CKvwFile::ReadNamedFile()
{
    const KvwDocParts& parts = KvwLib().parts;
    if (!parts.readFile || !parts.readFile(this))
        return false;
    m_onDisk = 1;
    RemoveSaveLeftovers();
    auto* sys = GPObj<ISystem>(hSystem);
    if (sys && sys->SysIsReadOnly(DocGetName())) {
        m_readOnly = 1;
        m_fileReadOnly = sys->SysFileExists(DocGetName()) ? 1 : 0;
    }
    return true;
}

// The view opens only once the file was read: a document that could not be
// read is released by its maker and must leave no window behind.
void* CKvwFile::OnOpen(MSGP)
{
    MPARMPTR(const MSGS_DMgrTypeOpen*, m);
    if (!m || !m->path)
        return IM_RTN_FALSE;
    const std::u16string path(m->path);
    std::u16string finalName = path;
    OnSetName(const_cast<char16_t*>(path.c_str()));
    const bool read = ReadNamedFile();
    m_modified = 0;
    if (!read)
        return IM_RTN_FALSE;
    MSGS_DocShowView show{m->placement, kOpenedView, nullptr};
    OnShowView(&show);
    const std::u16string ext(ExtOf(path.c_str()));
    for (const TemplateExt& t : kTemplateExts) {
        if (!EqualNoCase(ext, t.templ))
            continue;
        Send(pgp[hDocMgr], MSG_DMgrSetCurDoc, this);
        const std::u16string drawing = path.substr(0, path.size() - ext.size()) + t.drawing;
        if (m->newCommand)
            finalName = drawing;
        else
            Send(pgp[hDocMgr], MSG_DMgrSaveAs, const_cast<char16_t*>(drawing.c_str()));
    }
    OnSetName(const_cast<char16_t*>(finalName.c_str()));
    return IM_RTN_TRUE;
}

// A template that cannot be read makes no drawing: nothing is saved under
// the new name and the maker releases the document.
void* CKvwFile::OnNewFromTemplate(MSGP)
{
    MPARMPTR(const MSGS_DocNewFromTemplate*, m);
    if (!m || !m->templatePath || !m->name)
        return IM_RTN_FALSE;
    const std::u16string templ(m->templatePath);
    const std::u16string name(m->name);
    OnSetName(const_cast<char16_t*>(templ.c_str()));
    const bool read = ReadNamedFile();
    m_modified = 0;
    if (!read) {
        KvwOpenFileAlert(kBadTemplateText, templ.c_str());
        return IM_RTN_FALSE;
    }
    // The template's own file is not the drawing's: the drawing is new, and
    // its first save may write where the template could not be written.
    m_readOnly = m_fileReadOnly = 0;
    OnSetName(const_cast<char16_t*>(name.c_str()));
    MSGS_DocShowView show{m->placement, kOpenedView, nullptr};
    OnShowView(&show);
    Send(pgp[hDocMgr], MSG_DMgrSetCurDoc, this);
    SaveUnder(name.c_str());
    return IM_RTN_TRUE;
}

void* CKvwFile::OnLoad(MSGP)
{
    MPARMPTR(const char16_t*, name);
    OnSetName(const_cast<char16_t*>(name));
    return ReadNamedFile() ? IM_RTN_TRUE : IM_RTN_FALSE;
}

// ---- Writing ---------------------------------------------------------------

// Writes the drawing under the name. Only a write that put the new file in
// place takes the name and counts the drawing saved; a failed one keeps the
// name, the file and the modified flag (the writer has said why). A file
// saved under a new name keeps its own prior copy at its next save; saving
// again under the same name keeps the copy made of the file as it was.
bool CKvwFile::SaveUnder(const char16_t* name)
{
    const KvwDocParts& parts = KvwLib().parts;
    if (!name || !parts.writeFile)
        return false;
    const std::u16string target(name);
    const uint32_t version = KvwVersionOfPath(target.c_str());
    if (!parts.writeFile(this, target.c_str(), version))
        return false;
    const bool renamed = target != DocGetName();
    SetFileVersion(version);
    OnSetName(const_cast<char16_t*>(target.c_str()));
    if (renamed)
        m_backupPending = 1;
    m_modified = 0;
    m_onDisk = 1;
    return true;
}

// A drawing that was never written asks for its name first.
void* CKvwFile::OnSave()
{
    if (!m_onDisk && !m_readOnly) {
        Send(pgp[hDocMgr], MSG_DMgrSetCurDoc, this);
        Send(pgp[hDocMgr], MSG_DMgrSaveAs, const_cast<char16_t*>(DocGetName()));
        return IM_RTN_NOTHING;
    }
    // The answer says whether the file on disk now holds the drawing: a
    // caller that goes on to use the file (to mail it) must know.
    return SaveUnder(DocGetName()) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

// A drawing kept read-only only because its file may not be written is
// saved under another name as any drawing is; under its own name the writer
// still refuses it and says why.
void* CKvwFile::OnSaveAs(MSGP)
{
    MPARMPTR(const char16_t*, name);
    const bool elsewhere = m_fileReadOnly && name && std::u16string_view(name) != DocGetName();
    if (elsewhere)
        m_readOnly = m_fileReadOnly = 0;
    if (!SaveUnder(name) && elsewhere)
        m_readOnly = m_fileReadOnly = 1;
    return IM_RTN_NOTHING;
}

// The automatic save: quiet, never over a backup copy, and the drawing stays
// modified so that closing it still offers to save.
void* CKvwFile::OnSaveIfModified()
{
    const KvwDocParts& parts = KvwLib().parts;
    if (!m_modified || !parts.writeFile)
        return IM_RTN_NOTHING;
    const std::u16string name(DocGetName());
    uint32_t version = KvwVersionOfPath(name.c_str());
    if (version > kOldestOwnVersion)
        version = kNewestVersion;
    const std::u16string ext(ExtOf(name.c_str()));
    if (EndsWithNoCase(std::u16string_view(name).substr(0, name.size() - ext.size()), kPriorMark))
        return IM_RTN_NOTHING;
    m_quietSave = 1;
    parts.writeFile(this, name.c_str(), version);
    m_quietSave = 0;
    return IM_RTN_NOTHING;
}

// ---- Closing ---------------------------------------------------------------

// Closing the last view of a changed drawing asks first. The question has
// no edit field, so that Enter cannot discard the work. When the program
// ends (EXIT, after its quiet save) a drawing still changed asks whatever
// its views: the quiet save could not keep its work.
void* CKvwFile::OnQueryClose(MSGP)
{
    const bool exiting = MsgU32(MPPTR) == DOCQUERY_EXIT;
    if (!m_modified || (!exiting && m_viewCount != 1))
        return IM_RTN_FALSE;
    m_askedForExit = exiting ? 1 : 0;
    std::u16string question(kAskQuestion);
    question += DocGetName();
    question += u"?";
    IDialog* ask = MakeDlgAsk(this, nullptr, kAskTitle, question.c_str());
    if (ask) {
        ask->DlgAskSetup(DLGASKITEM_EDIT, nullptr);
        ask->DlgAskSetup(DLGASKITEM_BUTTON120, kAskDiscard);
        ask->DlgAskSetup(DLGASKITEM_BUTTON130, kAskSave);
        ask->Msg(MSG_DlgRedraw, nullptr);
    } else {
        KvLogStr(u"Cannot ask about the unsaved changes of ", DocGetName());
    }
    // Without an answer the drawing stays open: nothing is lost unasked.
    return IM_RTN_TRUE;
}

// "Save" closes only after the drawing was written; "Discard Changes"
// closes without writing; a question closed any other way keeps the
// drawing open and modified. Asked by EXIT, either answer that settles the
// drawing runs EXIT again, which goes on with the other drawings.
void* CKvwFile::OnAskResult(MSGP)
{
    MPARMPTR(const MSGS_DlgAskResult*, r);
    const int32_t viewed = MsgI32(Send(pgp[hDocMgr], MSG_DMgrCountViewedDocs));
    const uint32_t code = r ? r->code : DLGASK_CLOSED;
    const bool exiting = std::exchange(m_askedForExit, uint8_t{0}) != 0;
    bool saved = false;
    switch (code) {
    case DLGASK_BUTTON130:
        if (!m_onDisk && !m_readOnly) {
            OnSave();
            return IM_RTN_NOTHING;
        }
        // A file the user may not write cannot take the changes: Save offers
        // another name, and the drawing stays open until it is saved there.
        if (m_fileReadOnly) {
            Send(pgp[hDocMgr], MSG_DMgrSetCurDoc, this);
            Send(pgp[hDocMgr], MSG_DMgrSaveAs, const_cast<char16_t*>(DocGetName()));
            return IM_RTN_NOTHING;
        }
        if (!SaveUnder(DocGetName()))
            return IM_RTN_NOTHING;
        saved = true;
        break;
    case DLGASK_BUTTON120: m_modified = 0; break;
    default: return IM_RTN_NOTHING;
    }
    if (exiting) {
        Send(pgp[hScriptMgr], MSG_ScriptRunText, const_cast<char16_t*>(kExitScript));
        return IM_RTN_NOTHING;
    }
    if (viewed > 1) {
        Send(pgp[hDocMgr], MSG_DMgrClose, this);
        return IM_RTN_NOTHING;
    }
    Send(pgp[hScriptMgr], MSG_ScriptRunText, const_cast<char16_t*>(saved ? kExitScript : kQuitScript));
    return IM_RTN_NOTHING;
}

void* CKvwFile::OnCloseViaMgr()
{
    Send(pgp[hDocMgr], MSG_DMgrClose, this);
    return IM_RTN_NOTHING;
}

// ---- Shortcut and work path ------------------------------------------------

void* CKvwFile::OnDesktopShortcut()
{
    const std::u16string name(DocGetName());
    // A shortcut to a drawing never saved would open nothing: the user is
    // told to save first, and told where a shortcut went.
    if (!hk::PathExists(hk::Utf16ToUtf8(name))) {
        CmdMgrShowMsg(kNoShortcutUnsaved);
        return IM_RTN_NOTHING;
    }
    const std::u16string ext(ExtOf(name.c_str()));
    const size_t start = NameStart(name);
    const std::u16string stem = name.substr(start, name.size() - start - ext.size());
    MSGS_WinMgrNamedShortcut m{stem.c_str(), name.c_str()};
    Send(pgp[hWinMgr], MSG_WinMgrDesktopShortcut, &m);
    CmdMgrShowMsg((kShortcutMade + stem).c_str());
    return IM_RTN_NOTHING;
}

// The name with its file-name part replaced by "work" and its extension
// kept: /a/plan.kvdwg gives /a/work.kvdwg.
void* CKvwFile::OnGetWorkPath()
{
    const std::u16string name(DocGetName());
    m_workPath = name.substr(0, NameStart(name)) + kWorkStem + ExtOf(name.c_str());
    return const_cast<char16_t*>(m_workPath.c_str());
}
