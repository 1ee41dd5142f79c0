/*
 * Runs the document manager: its message switch, its lookups over the global document, control and
 * view lists, and the load road on which a path's extension picks a registered type handler that
 * opens an existing file or makes a new document. The current document and canvas live in global
 * pgp slots that many handlers read and reset. A count of documents made through the manager falls
 * as they close, and the system is told to quit when it reaches zero outside shutdown. Auto-save
 * is armed from the session's minutes, and a document set is written as LOADDOC lines that
 * OnIniLoadDoc reads back to load each file and restore its views.
 */
#include "docs/CDocMgr.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

#include "docs/DocName.h"
#include "docs/DocPaths.h"
#include "panekit/controls/IControl.h"
#include "panekit/dialogs/ColorDlgs.h"
#include "panekit/dialogs/FileDialogs.h"
#include "panekit/dialogs/StdBoxes.h"
#include "panekit/docs/OpenErrorTitle.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/WinIds.h"

namespace {

// The mask sent with the object type in OnFindCanvas's parent and child searches, with every bit
// set.
constexpr uint32_t kAnyMask = 0xFFFFFFFFu;
// Turns the session's minutes into timer milliseconds, e.g. 5 minutes gives 300000.
constexpr double kMsPerMinute = 60000.0;
// The keyword OnIniLoadDoc scans for; OnWriteDocSet writes the same word at the head of each
// document's line.
constexpr char16_t kDocSetKeyword[] = u"LOADDOC\0";
// Templates are read even when the caller asks for a new document.
constexpr const char16_t* kTemplateExts[] = {u".kvtpl", u".kt7"};
// What the user is told when a file asked for cannot be opened, and when a
// name asked for names no file yet.
constexpr char16_t kIsFolderText[] = u"This is a folder, not a drawing file:\n";
constexpr char16_t kEmptyFileText[] = u"The file is empty:\n";
constexpr char16_t kUnreadableText[] =
    u"The file cannot be read (you may not read it, or another program is writing it):\n";
// Appended to the expanded path, so "/d/a.kv" is shown as "/d/a.kv (new drawing)".
constexpr char16_t kNewDrawingTitle[] = u" (new drawing)";

} // namespace

// The constructor registers the new manager in the hDocMgr slot straight away.
IDocMgr* MakeDocMgr()
{
    return new CDocMgr();
}

// The name buffer is zero-filled at the size the file dialogs write into.
CDocMgr::CDocMgr() : m_nameBuffer(kFileDlgPathMax, 0)
{
    pgp[hDocMgr] = this;
    // No current canvas or document until one is set.
    pgp[hCurCanvas] = nullptr;
    pgp[hCurDoc] = nullptr;
    m_filters = MakeStrList();
    // Arms the auto-save timer from the session at once.
    OnSetAutoSave();
}

CDocMgr::~CDocMgr()
{
    // The timer manager would otherwise tick an object that is gone.
    if (auto* timers = GPObj<ITimeMgr>(hTimeMgr))
        timers->TimeRemove(kDMgrAutoSaveTimer);
    // Drops the filter list built for the file dialogs.
    if (m_filters)
        m_filters->Release();
    // The document held in hUIDoc is released here, so any other code that releases it must clear
    // the slot first, as OnShutdown and OnWriteDocSet do.
    if (IMObject* ui = pgp[hUIDoc])
        ui->Release();
    pgp[hUIDoc] = nullptr;
    // The slot is cleared only while it still holds this manager, so a later manager's
    // registration survives.
    if (pgp[hDocMgr] == this)
        pgp[hDocMgr] = nullptr;
}

// Each known message goes to one handler; any other message answers IM_RTN_IGNORED so the sender
// can tell it was not handled.
void* CDocMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_SysShutdown: return OnShutdown();
    case MSG_StrGetDocFolder: return OnGetDocFolder();
    case MSG_DMgrRegisterDocType: return OnRegisterDocType(MPPTR);
    case MSG_DMgrIniLoadDoc: return OnIniLoadDoc(MPPTR);
    case MSG_DMgrWriteDocSet: return OnWriteDocSet(MPPTR);
    case MSG_DMgrNewNamed: return OnNewNamed(MPPTR);
    case MSG_DMgrMakeHiddenDoc: return OnMakeHiddenDoc(MPPTR);
    case MSG_DMgrLoadDoc: return OnLoadDoc(MPPTR);
    case MSG_DMgrLoadNamedDoc: return OnLoadNamedDoc(MPPTR);
    case MSG_DMgrLoadDataDoc: return OnLoadDataDoc(MPPTR);
    case MSG_DMgrLoadDocCopy: return OnLoadDocCopy(MPPTR);
    case MSG_DMgrSave: return OnSave();
    case MSG_DMgrPrint: return OnPrint();
    case MSG_DMgrPrintWith: return OnPrintWith(MPPTR);
    case MSG_DMgrClose: return OnClose(MPPTR);
    case MSG_DMgrDocClosed: return OnDocClosed(MPPTR);
    case MSG_DMgrShowView: return OnShowView(MPPTR);
    case MSG_DMgrCountViewedDocs: return OnCountViewedDocs();
    case MSG_DMgrFindDoc: return OnFindDoc(MPPTR);
    case MSG_DMgrGetActiveDoc: return OnGetActiveDoc();
    case MSG_DMgrGetLastLoaded: return OnGetLastLoaded();
    case MSG_DMgrSetCurDoc: return OnSetCurDoc(MPPTR);
    case MSG_DMgrGetCurDoc: return OnGetCurDoc();
    case MSG_DMgrSetCurCanvas: return OnSetCurCanvas(MPPTR);
    case MSG_DMgrGetCurCanvas: return OnGetCurCanvas();
    case MSG_DMgrFindCanvas: return OnFindCanvas(MPPTR);
    case MSG_DMgrWindowActive: return OnWindowActive(MPPTR);
    case MSG_DMgrRedrawAll: return OnRedrawAll();
    case MSG_DMgrEraseCursors: return OnEraseCursors(MPPTR);
    case MSG_DMgrSetAutoSave: return OnSetAutoSave();
    case MSG_DMgrAutoSaveTick: return OnAutoSaveTick();
    case MSG_DMgrBackupAll: return OnBackupAll();
    case MSG_DocRedraw: return OnDocRedraw();
    case MSG_DlgFileResult: return OnDlgFileResult(MPPTR);
    case MSG_DlgFileCancel: return OnDlgFileCancel();
    case MSG_DMgrNew: return OnNew(MPPTR);
    case MSG_DMgrOpen: return OnOpen(MPPTR);
    case MSG_DMgrSwitchDoc: return OnSwitchDoc(MPPTR);
    case MSG_DMgrSwitchTo: return OnSwitchTo(MPPTR);
    case MSG_DMgrRestore: return OnRestore();
    case MSG_DMgrSaveAs: return OnSaveAs(MPPTR);
    case MSG_DMgrFileNameDlg: return OnFileNameDlg(MPPTR);
    case MSG_DMgrDefaultWinRect: return OnDefaultWinRect(MPPTR);
    case MSG_DMgrFitWinRect: return OnFitWinRect(MPPTR);
    case MSG_DMgrGetWinRect: return OnGetWinRect(MPPTR);
    case MSG_DMgrMakeDocWindow: return OnMakeDocWindow(MPPTR);
    case MSG_DMgrStdViews: return OnStdViews(MPPTR);
    case MSG_DMgrMakeWindowAtMouse: return OnMakeWindowAtMouse(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// ---- Helpers ------------------------------------------------------------------

std::u16string CDocMgr::ExtensionOf(const char16_t* path)
{
    // The services object works out the extension; a null path or no services gives an empty
    // string.
    IMObject* svc = pgp[hServices];
    if (!path || !svc)
        return {};
    const auto* ext = static_cast<const char16_t*>(svc->Msg(MSG_SvcFileExt, const_cast<char16_t*>(path)));
    return ext ? std::u16string(ext) : std::u16string();
}

// A case-insensitive match in registration order, so the first type registered for ".kv" wins over
// later ones, and ".KV" matches it too.
IMObject* CDocMgr::HandlerFor(const char16_t* path) const
{
    const std::u16string ext = ExtensionOf(path);
    if (ext.empty())
        return nullptr;
    for (const MSGS_DMgrRegisterDocType& t : m_types) {
        // Registration refuses a type without a handler or an extension.
        assert(t.handler && t.extension && "document type registered incomplete");
        if (t.extension && DocPaths::SameNoCase(t.extension, ext.c_str()))
            return t.handler;
    }
    return nullptr;
}

// The walk stops at a null link or at the list's end marker. Collecting into a vector first lets
// callers message or release each document without walking links those messages may change.
std::vector<IMObject*> CDocMgr::OpenDocuments()
{
    std::vector<IMObject*> docs;
    auto* list = GPObj<IDbObject>(hDocList);
    if (!list)
        return docs;
    for (IDbObject* n = list->DbFirstSL(); n && n != list->DbSLEnd(); n = n->DbNextMain()) {
        // A document met twice means the list's links loop back.
        assert(std::find(docs.begin(), docs.end(), n) == docs.end() && "document list links loop");
        docs.push_back(n);
    }
    return docs;
}

// Views with no canvas, or whose canvas has no window, are passed over, so there may be fewer
// windows than views.
std::vector<IMObject*> CDocMgr::ViewWindows(IMObject* doc)
{
    std::vector<IMObject*> windows;
    auto* views = doc ? AsObj(doc->Msg(MSG_DocGetViewList, nullptr)) : nullptr;
    if (!views)
        return windows;
    auto* list = static_cast<IDbObject*>(views);
    for (IDbObject* v = list->DbFirstSL(); v && v != list->DbSLEnd(); v = v->DbNextMain()) {
        IMObject* canvas = AsObj(v->Msg(MSG_ViewGetCanvas, nullptr));
        IMObject* window = canvas ? AsObj(canvas->Msg(MSG_CtlWindow, nullptr)) : nullptr;
        if (window)
            windows.push_back(window);
    }
    return windows;
}

IMObject* CDocMgr::FirstViewCanvas(IMObject* doc)
{
    auto* views = doc ? static_cast<IDbObject*>(AsObj(doc->Msg(MSG_DocGetViewList, nullptr))) : nullptr;
    if (!views)
        return nullptr;
    // An empty view list, where the first entry is the end marker, gives null.
    IDbObject* first = views->DbFirstSL();
    if (!first || first == views->DbSLEnd())
        return nullptr;
    return AsObj(first->Msg(MSG_ViewGetCanvas, nullptr));
}

void CDocMgr::CancelPopups()
{
    if (IMObject* wm = pgp[hWinMgr])
        wm->Msg(MSG_WinMgrCancelPopups, nullptr);
}

void CDocMgr::MarkUndoLimit()
{
    if (IMObject* ml = pgp[hDbMasterList])
        ml->Msg(MSG_DbMLMarkLimit, nullptr);
}

// ---- Types and the load road ----------------------------------------------------

void* CDocMgr::OnRegisterDocType(MSGP)
{
    MPARMPTR(const MSGS_DMgrRegisterDocType*, reg);
    // Incomplete registrations are dropped without a word. The struct is stored by value, so the
    // extension text it points to must outlive the manager.
    if (!reg || !reg->handler || !reg->extension)
        return IM_RTN_NOTHING;
    m_types.push_back(*reg);
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnLoadDoc(MSGP)
{
    MPARMPTR(const MSGS_DMgrLoadDoc*, req);
    // A null request, null path or empty path is logged and refused.
    if (!req || !req->path || !req->path[0]) {
        KvLogStr(u"Asked to load doc file with NULL name. ", nullptr);
        return IM_RTN_NULL;
    }
    std::u16string path;
    // Expand fails on a path too long to hold.
    if (!DocPaths::Expand(req->path, path)) {
        KvLogStr(u"Doc file path too long: ", req->path);
        return IM_RTN_NULL;
    }
    KvLogStr(u"Loading doc file: ", path.c_str());
    // Only the first path of the run is kept.
    if (m_firstPath.empty())
        m_firstPath = path;
    const std::u16string ext = ExtensionOf(path.c_str());
    IMObject* handler = HandlerFor(path.c_str());
    if (ext.empty() || !handler)
        return IM_RTN_NULL;

    // A template extension forces an open even when the caller asked for a new document, e.g.
    // "plan.kt7" sent with open 0 is still read.
    bool open = req->open != 0;
    for (const char16_t* t : kTemplateExts) {
        if (DocPaths::SameNoCase(ext.c_str(), t))
            open = true;
    }
    auto* sys = GPObj<ISystem>(hSystem);
    const bool exists = sys && sys->SysFileExists(path.c_str());
    // The checks run only for a file that exists and is to be opened; a missing name goes on to
    // make a new document.
    if (exists && open && RefusedToOpen(sys, path))
        return IM_RTN_NULL;
    // Counted before the handler runs and taken back at once if no document comes.
    ++m_openCount;
    IMObject* doc = nullptr;
    if (exists && open) {
        // The third field tells the handler whether a new-document command is under way.
        MSGS_DMgrTypeOpen m{path.c_str(), req->placement, uint8_t(m_newCommand ? 1 : 0)};
        doc = AsObj(handler->Msg(MSG_DMgrTypeOpen, &m));
    } else {
        MSGS_DMgrTypeNew m{path.c_str(), req->placement};
        doc = AsObj(handler->Msg(MSG_DMgrTypeNew, &m));
    }
    if (!doc) {
        --m_openCount;
        return IM_RTN_NULL;
    }
    MarkUndoLimit();
    m_lastLoaded = doc;
    // A name asked to be opened that names no file makes a new drawing: its
    // windows say so, so that a mistyped name is not taken for a file that
    // opened empty. The title is the name again once the drawing is saved.
    if (req->open && !exists) {
        const std::u16string title = path + kNewDrawingTitle;
        for (IMObject* window : DocWindows(doc))
            window->Msg(MSG_WinSetTitle, const_cast<char16_t*>(title.c_str()));
    }
    return doc;
}

// Unlike ViewWindows, walks the global control list and keeps every window-type object whose
// document is doc.
std::vector<IMObject*> CDocMgr::DocWindows(IMObject* doc)
{
    std::vector<IMObject*> windows;
    auto* list = GPObj<IDbObject>(hCtlList);
    if (!list)
        return windows;
    for (IDbObject* w = list->DbFirstSL(); w && w != list->DbSLEnd(); w = w->DbNextMain()) {
        if (MsgU32(w->Msg(MSG_DbOType, nullptr)) == DBOTYPE_WINDOW && AsObj(w->Msg(MSG_CtlGetDoc, nullptr)) == doc)
            windows.push_back(w);
    }
    return windows;
}

// A folder, an empty file and a file that cannot be read would each come
// back from the type's reader as no document and no word: they are refused
// here with an alert that names the file and the reason. What the reader
// finds wrong inside a file it says itself.
bool CDocMgr::RefusedToOpen(ISystem* sys, const std::u16string& path)
{
    const char16_t* reason = nullptr;
    // Tested in this order: folder, zero size, then a trial open whose handle is closed at once,
    // since only readability is in question.
    if (sys->SysIsFolder(path.c_str())) {
        reason = kIsFolderText;
    } else if (sys->SysFileSize(path.c_str()) == 0) {
        reason = kEmptyFileText;
    } else {
        const SysHandle file = sys->SysOpenRead(path.c_str());
        if (file == kSysInvalidHandle)
            reason = kUnreadableText;
        else
            sys->SysCloseFile(file);
    }
    if (!reason)
        return false;
    KvLogStr(u"Cannot open doc file: ", path.c_str());
    const std::u16string text = reason + path;
    MakeDlgAlert(kDocOpenErrorTitle, text.c_str(), nullptr);
    return true;
}

void* CDocMgr::OnLoadDocCopy(MSGP)
{
    MPARMPTR(const MSGS_DMgrLoadDoc*, req);
    // A null request still goes through OnLoadDoc, which logs it and answers null.
    if (!req)
        return OnLoadDoc(nullptr);
    // The request's three fields are copied onto a local before the load.
    MSGS_DMgrLoadDoc copy{req->path, req->placement, req->open};
    return OnLoadDoc(&copy);
}

void* CDocMgr::OnLoadNamedDoc(MSGP)
{
    MPARMPTR(const MSGS_DMgrLoadNamedDoc*, req);
    // The template path must be non-empty and a name given; only the template path is expanded,
    // the name is used as given.
    if (!req || !req->templatePath || !req->templatePath[0] || !req->name)
        return IM_RTN_NULL;
    std::u16string tpl;
    if (!DocPaths::Expand(req->templatePath, tpl))
        return IM_RTN_NULL;
    KvLogStr(u"Loading named doc file: ", tpl.c_str());
    if (m_firstPath.empty())
        m_firstPath = tpl;
    IMObject* handler = HandlerFor(tpl.c_str());
    if (!handler)
        return IM_RTN_NULL;
    auto* sys = GPObj<ISystem>(hSystem);
    IMObject* doc = nullptr;
    // An existing file of that name is opened only when asked; otherwise a new document is made
    // from the template under the name.
    if (req->open && sys && sys->SysFileExists(req->name)) {
        MSGS_DMgrTypeOpen m{req->name, req->placement, 0};
        doc = AsObj(handler->Msg(MSG_DMgrTypeOpen, &m));
    } else {
        MSGS_DocNewFromTemplate m{tpl.c_str(), req->name, req->placement};
        doc = AsObj(handler->Msg(MSG_DocNewFromTemplate, &m));
    }
    MarkUndoLimit();
    // Unlike OnLoadDoc, the count rises only after a document has come.
    if (doc) {
        ++m_openCount;
        m_lastLoaded = doc;
    }
    return doc;
}

void* CDocMgr::OnLoadDataDoc(MSGP)
{
    MPARMPTR(const char16_t*, spec);
    if (!spec || !spec[0])
        return IM_RTN_NULL;
    std::u16string path;
    if (!DocPaths::Expand(spec, path))
        return IM_RTN_NULL;
    KvLogStr(u"Loading data doc file: ", path.c_str());
    IMObject* handler = HandlerFor(path.c_str());
    // The handler's answer is passed back as is; such documents are neither counted nor kept as
    // last loaded.
    return handler ? handler->Msg(MSG_DMgrLoadDataDoc, const_cast<char16_t*>(path.c_str())) : IM_RTN_NULL;
}

void* CDocMgr::OnMakeHiddenDoc(MSGP)
{
    MPARMPTR(const char16_t*, path);
    // The path is not expanded here; a null path finds no handler and gives null.
    IMObject* handler = HandlerFor(path);
    return handler ? handler->Msg(MSG_DMgrMakeHiddenDoc, const_cast<char16_t*>(path)) : IM_RTN_NULL;
}

void* CDocMgr::OnNewNamed(MSGP)
{
    MPARMPTR(const MSGS_DMgrNewNamed*, req);
    // Popups are cancelled even when the request turns out to be unusable.
    CancelPopups();
    if (!req || !req->name)
        return IM_RTN_NOTHING;
    std::u16string name;
    if (!DocPaths::Expand(req->name, name))
        return IM_RTN_NOTHING;
    // The default template comes from the current document, so without one nothing is made.
    IMObject* cur = pgp[hCurDoc];
    if (!cur)
        return IM_RTN_NOTHING;
    const auto* tpl = static_cast<const char16_t*>(cur->Msg(MSG_DocGetDefaultTemplate, nullptr));
    // The template text belongs to the current document, which may stop
    // being current below.
    const std::u16string tplCopy = tpl ? tpl : u"";
    // Clearing the current document makes OnSetCurDoc pick another (the current canvas's document
    // or the first not closing) unless the system is shutting down. The load result is not
    // returned.
    OnSetCurDoc(nullptr);
    MSGS_DMgrLoadNamedDoc load{tplCopy.c_str(), name.c_str(), nullptr, req->open};
    OnLoadNamedDoc(&load);
    return IM_RTN_NOTHING;
}

// ---- Open documents -------------------------------------------------------------

void* CDocMgr::OnShutdown()
{
    for (IMObject* doc : OpenDocuments()) {
        // The slot is cleared before the release, so the destructor does not release the same
        // document a second time.
        if (pgp[hUIDoc] == doc)
            pgp[hUIDoc] = nullptr;
        doc->Release();
    }
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnGetDocFolder()
{
    const char16_t* name = DocName(pgp[hCurDoc]);
    if (!name)
        return IM_RTN_NULL;
    // The current document's name is turned into its folder; no name gives null.
    IStr* folder = MakeStr(name);
    if (folder)
        folder->StrToFolder();
    return folder;
}

void* CDocMgr::OnSave()
{
    CancelPopups();
    if (IMObject* cur = pgp[hCurDoc])
        cur->Msg(MSG_DocSave, nullptr);
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnPrint()
{
    CancelPopups();
    if (IMObject* cur = pgp[hCurDoc])
        cur->Msg(MSG_DocPrint, nullptr);
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnPrintWith(MSGP)
{
    CancelPopups();
    MSGS_DocPrintWith m{reinterpret_cast<uintptr_t>(MPPTR), reinterpret_cast<uintptr_t>(MPPTR)};
    if (IMObject* cur = pgp[hCurDoc])
        cur->Msg(MSG_DocPrintWith, &m);
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnShowView(MSGP)
{
    CancelPopups();
    MPARMPTR(const MSGS_DocShowView*, req);
    IMObject* cur = pgp[hCurDoc];
    if (!cur || !req)
        return IM_RTN_NOTHING;
    MSGS_DocShowView copy = *req;
    cur->Msg(MSG_DocShowView, &copy);
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnClose(MSGP)
{
    CancelPopups();
    // Closes the document passed, or the current one when none is passed.
    IMObject* target = AsObj(MPPTR) ? AsObj(MPPTR) : pgp[hCurDoc];
    if (!target)
        return IM_RTN_NOTHING;
    // The document goes away with its last window; it is held until every
    // window has been asked.
    target->AddRef();
    ObjRef<IMObject> doc(target);
    // A non-null answer to the query leaves the document open and no window is closed.
    if (doc->Msg(MSG_DocQueryClose, nullptr))
        return IM_RTN_NOTHING;
    for (IMObject* w : ViewWindows(doc.Get()))
        w->Msg(MSG_WinClose, nullptr);
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnDocClosed(MSGP)
{
    IMObject* doc = AsObj(MPPTR);
    if (!doc)
        return IM_RTN_NOTHING;
    // Every place that may still point at the closed document is cleared before it is released.
    if (m_lastLoaded == doc)
        m_lastLoaded = nullptr;
    if (pgp[hCurDoc] == doc)
        pgp[hCurDoc] = nullptr;
    // The running command is told, so it can drop its own hold on the document.
    if (IMObject* cmd = pgp[hCurCmd])
        cmd->Msg(MSG_DMgrDocClosed, doc);
    for (GPSlot s : {hCsrDoc, hLastDoc, hCmdDoc}) {
        if (pgp[s] == doc)
            pgp[s] = nullptr;
    }
    // Kept at zero or above, so documents not made through the manager cannot drive the count
    // negative.
    if (m_openCount > 0)
        --m_openCount;
    if (m_openCount == 0) {
        if (IMObject* wm = pgp[hWinMgr])
            wm->Msg(MSG_CtlLastDocClosed, nullptr);
    }
    // The release is posted to the message queue, so it happens after this handler has returned.
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
        mq->MQPost(doc, MSG_DocRelease);
    auto* sys = GPObj<ISystem>(hSystem);
    // During shutdown the count reaching zero does not quit again.
    if (m_openCount == 0 && sys && !sys->SysIsShuttingDown())
        sys->SysQuit();
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnCountViewedDocs()
{
    int32_t n = 0;
    for (IMObject* doc : OpenDocuments()) {
        // A document counts when its view-count answer is non-null.
        if (doc->Msg(MSG_DocGetViewCount, nullptr))
            ++n;
    }
    return MRTNVAL(n);
}

void* CDocMgr::OnFindDoc(MSGP)
{
    MPARMPTR(const char16_t*, spec);
    std::u16string want;
    // Both sides are expanded the same way and then compared exactly, so an unnamed document never
    // matches.
    if (!spec || !spec[0] || !DocPaths::Expand(spec, want))
        return IM_RTN_NULL;
    // Two names that differ only in case are two files here.
    for (IMObject* doc : OpenDocuments()) {
        std::u16string have;
        const char16_t* name = DocName(doc);
        if (name && name[0] && DocPaths::Expand(name, have) && have == want)
            return doc;
    }
    return IM_RTN_NULL;
}

void* CDocMgr::OnGetActiveDoc()
{
    // The hLastDoc slot is preferred; the current document is the fallback.
    return pgp[hLastDoc] ? pgp[hLastDoc] : pgp[hCurDoc];
}

void* CDocMgr::OnGetLastLoaded()
{
    return m_lastLoaded;
}

void* CDocMgr::OnSetCurDoc(MSGP)
{
    IMObject* doc = AsObj(MPPTR);
    pgp[hCurDoc] = doc;
    auto* sys = GPObj<ISystem>(hSystem);
    // A document given, or a shutdown under way, ends the search; during shutdown a null stays
    // null.
    if (doc || (sys && sys->SysIsShuttingDown()))
        return IM_RTN_NOTHING;
    if (IMObject* canvas = pgp[hCurCanvas]) {
        pgp[hCurDoc] = AsObj(canvas->Msg(MSG_CtlGetDoc, nullptr));
        return IM_RTN_NOTHING;
    }
    // The first open document not closing becomes current; with none, the slot stays null.
    for (IMObject* d : OpenDocuments()) {
        if (!d->Msg(MSG_DocIsClosing, nullptr)) {
            pgp[hCurDoc] = d;
            break;
        }
    }
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnGetCurDoc()
{
    return pgp[hCurDoc];
}

void* CDocMgr::OnSetCurCanvas(MSGP)
{
    pgp[hCurCanvas] = AsObj(MPPTR);
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnGetCurCanvas()
{
    return pgp[hCurCanvas];
}

void* CDocMgr::OnFindCanvas(MSGP)
{
    IMObject* control = AsObj(MPPTR);
    if (!control)
        return IM_RTN_NOTHING;
    // Climbs from the control to its window, then searches down for a canvas; the current canvas
    // is left as it was when either step finds nothing.
    MSGS_DbFindParent up{DBOTYPE_WINDOW, kAnyMask};
    IMObject* window = AsObj(control->Msg(MSG_DbFindParent, &up));
    if (!window)
        return IM_RTN_NOTHING;
    MSGS_DbFindChild down{DBOTYPE_CANVAS, kAnyMask};
    if (IMObject* canvas = AsObj(window->Msg(MSG_DbFindChild, &down)))
        pgp[hCurCanvas] = canvas;
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnWindowActive(MSGP)
{
    IMObject* control = AsObj(MPPTR);
    IMObject* window = control ? AsObj(control->Msg(MSG_CtlWindow, nullptr)) : nullptr;
    // The same window as last time, a null one included, changes nothing.
    if (window == m_lastActiveWindow)
        return IM_RTN_NOTHING;
    m_lastActiveWindow = window;
    if (!window)
        return IM_RTN_NOTHING;
    // The first canvas met among the window's objects becomes current.
    ObjRef<IDbEnumObj> e(static_cast<IDbObject*>(window)->DbGetEnum());
    if (!e)
        return IM_RTN_NOTHING;
    while (IDbObject* o = e->DbEnumNext()) {
        if (MsgU32(o->Msg(MSG_DbOType, nullptr)) == DBOTYPE_CANVAS) {
            OnSetCurCanvas(o);
            break;
        }
    }
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnRedrawAll()
{
    for (IMObject* doc : OpenDocuments())
        doc->Msg(MSG_DocRedraw, nullptr);
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnEraseCursors(MSGP)
{
    MPARMBOOL(refresh);
    for (IMObject* doc : OpenDocuments())
        doc->Msg(MSG_DocEraseCursor, MsgParmBool(refresh));
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnDocRedraw()
{
    if (IMObject* cur = pgp[hCurDoc])
        cur->Msg(MSG_DocRedraw, nullptr);
    return IM_RTN_NOTHING;
}

// ---- Auto-save ------------------------------------------------------------------

void* CDocMgr::OnSetAutoSave()
{
    const SESSIONDATA* s = KvSession();
    // The session's minutes as milliseconds; no session means zero, which leaves auto-save off.
    const double ms = s ? s->aSaveMin * kMsPerMinute : 0.0;
    // A negative, endless or absurd setting turns auto-save off rather than
    // wrapping into some other interval.
    uint32_t interval = 0;
    // Checked in doubles before the cast: 0.00001 minutes gives 0.6 ms, under 1, so auto-save is
    // off; 40000 minutes gives 2.4e9 ms, over 2147483647, so it is off too.
    if (std::isfinite(ms) && ms >= 1.0 && ms <= double(std::numeric_limits<int32_t>::max()))
        interval = static_cast<uint32_t>(ms);
    auto* timers = GPObj<ITimeMgr>(hTimeMgr);
    if (!timers)
        return IM_RTN_NOTHING;
    // Removed first, so calling this again replaces the timer instead of adding a second one.
    timers->TimeRemove(kDMgrAutoSaveTimer);
    if (interval)
        timers->TimeAdd(this, MSG_DMgrAutoSaveTick, interval, kDMgrAutoSaveTimer);
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnAutoSaveTick()
{
    // The command manager gets the tick when there is one; without it every open document is
    // backed up directly.
    if (IMObject* cmds = pgp[hCmdMgr])
        cmds->Msg(MSG_DMgrAutoSaveTick, nullptr);
    else
        OnBackupAll();
    return IM_RTN_TRUE;
}

void* CDocMgr::OnBackupAll()
{
    // Each open document saves itself only if it has changed.
    for (IMObject* doc : OpenDocuments())
        doc->Msg(MSG_DocSaveIfModified, nullptr);
    return IM_RTN_TRUE;
}

// ---- Document sets --------------------------------------------------------------

void* CDocMgr::OnWriteDocSet(MSGP)
{
    MPARMPTR(IStr*, out);
    // The held UI document is released even when no output string is given.
    if (IMObject* ui = pgp[hUIDoc])
        ui->Release();
    pgp[hUIDoc] = nullptr;
    if (!out)
        return IM_RTN_NOTHING;
    for (IMObject* doc : OpenDocuments()) {
        const char16_t* name = DocName(doc);
        // Unnamed documents cannot be reloaded and are left out.
        if (!name || !name[0])
            continue;
        // Writes e.g. LOADDOC "short/path" on its own line, followed by whatever the document
        // writes about its views.
        out->StrAppend(u"LOADDOC \"");
        out->StrAppend(DocPaths::Shorten(name).c_str());
        out->StrAppend(u"\"");
        out->StrAppendLF();
        doc->Msg(MSG_DocSaveViews, out);
    }
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnIniLoadDoc(MSGP)
{
    MPARMPTR(IStr*, text);
    if (!text)
        return IM_RTN_FALSE;
    // Reads from the start; each keyword found yields one path and one load.
    text->StrRewind();
    while (text->StrScanKeyword(kDocSetKeyword)) {
        ObjRef<IStr> path(MakeStr(u""));
        IStr* into = path.Get();
        // A path that is missing, fails to scan or comes out empty stops the whole set with false.
        if (!path || !text->StrScanPath(&into) || !path->StrText()[0])
            return IM_RTN_FALSE;
        text->StrNextLine();
        // The flag is raised only around the load, so it is never left set after it.
        m_suppressWindows = true;
        // Loaded as an open with no placement; the views follow from the text.
        MSGS_DMgrLoadDoc load{path->StrText(), nullptr, 1};
        IMObject* doc = AsObj(OnLoadDoc(&load));
        m_suppressWindows = false;
        // A document that fails to restore its views stops the set with false; a path that loads
        // no document is skipped.
        if (doc && !doc->Msg(MSG_DocRestoreView, text))
            return IM_RTN_FALSE;
    }
    return IM_RTN_TRUE;
}
