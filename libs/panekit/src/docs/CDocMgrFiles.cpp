// The document manager's file dialogs, their filter lists and results,
// switching between documents and restoring from the ".prior" backup.

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "docs/CDocMgr.h"
#include "docs/DocFilters.h"
#include "docs/DocName.h"
#include "docs/DocPaths.h"
#include "panekit/dialogs/ColorDlgs.h"
#include "panekit/dialogs/FileDialogs.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/window/IWinMgr.h"

namespace {

// kRscAllFiles is the resource text that labels the leading all-files pair, which
// DocFilters::Build adds for every dialog kind except Save As.
constexpr uint32_t kRscAllFiles = 430;
constexpr char16_t kBackupMark[] = u".prior";

// Searches each later position for a copy of each entry, so its cost grows with the square of the
// history's length; it is reached only through the assert in OnSwitchTo.
[[maybe_unused]] bool HistoryHoldsEachOnce(const std::vector<std::u16string>& history)
{
    for (size_t i = 0; i < history.size(); ++i) {
        if (std::find(history.begin() + std::ptrdiff_t(i) + 1, history.end(), history[i]) != history.end())
            return false;
    }
    return true;
}

} // namespace

// ---- The filter list ------------------------------------------------------------

void CDocMgr::BuildFilters(uint32_t kind, const char16_t* initialPath)
{
    // Without a string list there is nothing to fill, and OnFileNameDlg then passes a null filter
    // to the dialog.
    if (!m_filters)
        return;
    m_filters->StrListClear();
    // Only Save As narrows the list to the types of the handler that HandlerFor finds for the
    // initial path; the other kinds list every type the kind allows.
    IMObject* handlerFilter = kind == FDLG_SAVEAS ? HandlerFor(initialPath) : nullptr;
    for (const std::u16string& line : DocFilters::Build(m_types, kind, handlerFilter, RscText(kRscAllFiles)))
        m_filters->StrListAdd(line.c_str());
}

// ---- The file-name request and the four dialogs ----------------------------------

void* CDocMgr::OnFileNameDlg(MSGP)
{
    MPARMPTR(const MSGS_DMgrFileNameDlg*, req);
    if (!req || !req->nameBuffer)
        return IM_RTN_NOTHING;
    // A filter the caller supplies is used as given; only a null filter makes the manager build
    // its list from the registered types.
    const char16_t* filter = req->filter;
    if (!filter) {
        BuildFilters(req->kind, req->initialPath);
        filter = m_filters ? m_filters->StrListBuffer() : nullptr;
    }
    // The type whose patterns hold the initial path's extension starts
    // selected.
    m_openFilterIndex = 0;
    // The search below always walks the manager's built list, even when the caller supplied its
    // own filter.
    const std::u16string ext = ExtensionOf(req->initialPath);
    IMObject* svc = pgp[hServices];
    if (!ext.empty() && svc && m_filters) {
        const uint32_t lines = m_filters->StrListCount();
        // List entries 2k and 2k+1 are a label and its pattern, so the pair number is the filter
        // index; with four lines, pairs 0 and 1 are tested, and the first pair whose patterns
        // contain the extension wins.
        for (uint32_t pair = 0; 2 * pair + 1 < lines; ++pair) {
            MSGS_SvcContains c{ext.c_str(), m_filters->StrListAt(2 * pair + 1), 0};
            if (svc->Msg(MSG_SvcContains, &c)) {
                m_openFilterIndex = int32_t(pair);
                break;
            }
        }
    }
    // The dialog is answered (not counted), so that an owner that may end
    // before it can detach itself.
    const SESSIONDATA* s = KvSession();
    const auto kind = static_cast<FDLGTYPE>(req->kind);
    IDialog* made = nullptr;
    // The session setting chooses between the system dialog, which hands its object back through
    // the last argument, and the library's own dialog, which returns it.
    if (s && s->sysFileDlgs)
        MakeDlgFileNameSys(req->owner, filter, req->nameBuffer, req->initialPath, kind, req->filterIndex,
                           req->document, &made);
    else
        made = MakeDlgFileName(req->owner, filter, req->nameBuffer, req->initialPath, kind, req->filterIndex,
                               req->document);
    return made;
}

void CDocMgr::StartDialog(uint32_t kind, const char16_t* name, int32_t* filterIndex)
{
    // A name that does not fit the dialog's buffer starts it empty rather
    // than cut.
    std::fill(m_nameBuffer.begin(), m_nameBuffer.end(), char16_t(0));
    if (name) {
        const std::u16string text(name);
        // The strict "less than" keeps one slot for the terminating zero, so a name exactly as
        // long as the buffer is dropped.
        if (text.size() < m_nameBuffer.size())
            std::copy(text.begin(), text.end(), m_nameBuffer.begin());
    }
    // The name buffer serves both as the buffer the dialog writes and as its initial path; the
    // filter stays null so that the list is built, and the current document travels with the
    // request.
    MSGS_DMgrFileNameDlg req{this, nullptr, m_nameBuffer.data(), m_nameBuffer.data(), kind, filterIndex,
                             pgp[hCurDoc]};
    OnFileNameDlg(&req);
}

void* CDocMgr::OnNew(MSGP)
{
    MPARMPTR(const char16_t*, initial);
    // m_newCommand records which command started the shared open dialog; Open and Switch clear it.
    m_newCommand = true;
    CancelPopups();
    IMObject* cur = pgp[hCurDoc];
    const char16_t* name = initial;
    if (!name && cur)
        name = static_cast<const char16_t*>(cur->Msg(MSG_DocGetDefaultTemplate, nullptr));
    StartDialog(FDLG_NEW, name, &m_openFilterIndex);
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnOpen(MSGP)
{
    MPARMPTR(const char16_t*, initial);
    m_newCommand = false;
    CancelPopups();
    StartDialog(FDLG_OPEN, initial ? initial : DocName(pgp[hCurDoc]), &m_openFilterIndex);
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnSwitchDoc(MSGP)
{
    MPARMPTR(const char16_t*, initial);
    // Only one switch dialog runs at a time; OnDlgFileResult clears the flag for any result type,
    // and OnDlgFileCancel clears it too.
    if (m_switchDialogOpen)
        return IM_RTN_NOTHING;
    m_switchDialogOpen = true;
    m_newCommand = false;
    CancelPopups();
    StartDialog(FDLG_SWITCH, initial ? initial : DocName(pgp[hCurDoc]), &m_openFilterIndex);
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnSaveAs(MSGP)
{
    MPARMPTR(const char16_t*, initial);
    CancelPopups();
    IMObject* cur = pgp[hCurDoc];
    if (!cur)
        return IM_RTN_NOTHING;
    // Save As keeps its own filter index, apart from the one shared by New, Open and Switch.
    StartDialog(FDLG_SAVEAS, initial ? initial : DocName(cur), &m_saveFilterIndex);
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnDlgFileResult(MSGP)
{
    MPARMPTR(const MSGS_DlgFileResult*, res);
    // The flag is cleared before the checks, so a result without a path still ends the switch
    // dialog.
    m_switchDialogOpen = false;
    if (!res || !res->path)
        return IM_RTN_NOTHING;
    // The path may be the manager's own name buffer, which a dialog started
    // by what follows would overwrite.
    const std::u16string path(res->path);
    switch (res->type) {
    case FDLG_OPEN:
    case FDLG_NEW: {
        OnSetCurDoc(nullptr);
        // The last field is 1 for Open and 0 for New; OnSwitchTo and OnRestore also pass 1.
        MSGS_DMgrLoadDoc load{path.c_str(), nullptr, uint8_t(res->type == FDLG_OPEN ? 1 : 0)};
        OnLoadDoc(&load);
        break;
    }
    case FDLG_SAVEAS:
        if (res->document)
            res->document->Msg(MSG_DocSaveAs, const_cast<char16_t*>(path.c_str()));
        break;
    case FDLG_RENAME:
        if (res->document)
            res->document->Msg(MSG_DocSetName, const_cast<char16_t*>(path.c_str()));
        break;
    case FDLG_SWITCH: {
        // No document is named, so OnSwitchTo leaves the cursor document, or else the current one.
        MSGS_DMgrSwitchTo sw{nullptr, path.c_str()};
        OnSwitchTo(&sw);
        break;
    }
    default: break;
    }
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnDlgFileCancel()
{
    m_switchDialogOpen = false;
    return IM_RTN_NOTHING;
}

// ---- Switching and restoring ----------------------------------------------------

void* CDocMgr::OnSwitchTo(MSGP)
{
    MPARMPTR(const MSGS_DMgrSwitchTo*, req);
    // A request without a path, or no request at all, goes back to the document reached before the
    // current one.
    const bool back = !req || !req->path;
    // Going back needs a document reached before the current one.
    if (back && m_switchHistory.size() < 2)
        return IM_RTN_NULL;
    IMObject* old = req ? req->document : nullptr;
    if (!old)
        old = pgp[hCsrDoc] ? pgp[hCsrDoc] : pgp[hCurDoc];
    if (old)
        old->Msg(MSG_DocSaveIfModified, nullptr);

    WINPLACE place{};
    WINPLACE* placement = nullptr;
    // The new document takes the document window's placement, else that of the old document's
    // first view canvas; with neither, the load gets a null placement.
    if (IMObject* w = pgp[hDocWindow]) {
        if (PlacementOf(w, &place))
            placement = &place;
    } else if (IMObject* canvas = FirstViewCanvas(old)) {
        if (PlacementOf(canvas, &place))
            placement = &place;
    }

    std::u16string target;
    if (!back) {
        const std::u16string path(req->path);
        // The first forward switch seeds the history with the document being left, so that going
        // back can return to it.
        if (m_switchHistory.empty() && old) {
            if (const char16_t* name = DocName(old))
                m_switchHistory.emplace_back(name);
        }
        // Paths are compared exactly: names differing in case are other files.
        auto it = std::find(m_switchHistory.rbegin(), m_switchHistory.rend(), path);
        if (it != m_switchHistory.rend())
            m_switchHistory.erase(std::next(it).base());
        m_switchHistory.push_back(path);
        target = path;
    } else {
        assert(m_switchHistory.size() >= 2);
        // Rotating the reversed history by one moves the current path from the end to the front
        // and makes the path before it the target: A,B,C becomes C,A,B and B loads; going back
        // again gives B,C,A and A loads.
        std::rotate(m_switchHistory.rbegin(), m_switchHistory.rbegin() + 1, m_switchHistory.rend());
        target = m_switchHistory.back();
    }
    // Each path stands in the history once, so that going back always
    // reaches another document.
    assert(HistoryHoldsEachOnce(m_switchHistory) && "switch history lists a path twice");

    MSGS_DMgrLoadDoc load{target.c_str(), placement, 1};
    IMObject* doc = AsObj(OnLoadDoc(&load));
    if (!doc)
        return IM_RTN_NULL;
    // The old document is closed only after the new one has loaded and become current; a failed
    // load leaves it open.
    OnSetCurDoc(doc);
    if (old)
        OnClose(old);
    MarkUndoLimit();
    return doc;
}

void* CDocMgr::OnRestore()
{
    // Restore works on the cursor document, else the current one; a document without a name has no
    // backup to look for.
    IMObject* doc = pgp[hCsrDoc] ? pgp[hCsrDoc] : pgp[hCurDoc];
    const char16_t* docName = DocName(doc);
    if (!doc || !docName || !docName[0])
        return IM_RTN_NOTHING;
    const std::u16string name(docName);
    const std::u16string ext = ExtensionOf(name.c_str());
    // The stem is the name without the tail that ExtensionOf returns, so stem plus extension
    // rebuilds the name.
    const std::u16string stem = name.substr(0, name.size() - ext.size());
    const std::u16string mark(kBackupMark);
    std::u16string backup = name;
    // A stem that already ends in the mark, in any letter case, makes the document itself the
    // backup, and it is loaded again under its own name.
    const bool isBackup =
        stem.size() >= mark.size() && DocPaths::SameNoCase(stem.c_str() + stem.size() - mark.size(), mark.c_str());
    if (!isBackup) {
        // The mark goes between stem and extension; when the system object is missing, the name
        // does not expand or no such file exists, the document's own file is reloaded instead.
        backup = stem + mark + ext;
        auto* sys = GPObj<ISystem>(hSystem);
        std::u16string expanded;
        if (!sys || !DocPaths::Expand(backup.c_str(), expanded) || !sys->SysFileExists(expanded.c_str()))
            backup = name;
    }

    WINPLACE place{};
    WINPLACE* placement = nullptr;
    // Here the placement follows the window under the mouse, else the first view canvas of the
    // document being replaced.
    if (IMObject* w = pgp[hMouseWin]) {
        if (PlacementOf(w, &place))
            placement = &place;
    } else if (IMObject* canvas = FirstViewCanvas(doc)) {
        if (PlacementOf(canvas, &place))
            placement = &place;
    }

    MSGS_DMgrLoadDoc load{backup.c_str(), placement, 1};
    IMObject* restored = AsObj(OnLoadDoc(&load));
    if (!restored)
        return IM_RTN_NOTHING;
    OnSetCurDoc(restored);
    // The restored copy takes the replaced document's name, so saving it writes to the original
    // file rather than to the backup.
    restored->Msg(MSG_DocSetName, const_cast<char16_t*>(name.c_str()));
    OnClose(doc);
    MarkUndoLimit();
    return IM_RTN_NOTHING;
}
