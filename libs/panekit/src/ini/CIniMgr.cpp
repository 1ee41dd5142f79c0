#include "ini/CIniMgr.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "basekit/log/ILogMgr.h"
#include "basekit/plugins/IXPMgr.h"
#include "basekit/relay/CRelay.h"
#include "basekit/rsc/IRscMgr.h"
#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "basekit/system/ISystem.h"
#include "hostkit/Files.h"
#include "hostkit/Modules.h"
#include "hostkit/Utf.h"
#include "panekit/docs/IDocMgr.h"
#include "panekit/menu/IMenuMgr.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/window/IWinMgr.h"
#include "basekit/services/SvcExpandedPath.h"

namespace {

// In the order the keyword numbers give; ended by an empty word.
constexpr char16_t kKeywords[] = u"LOADRSC\0LOADMENU\0LOADDOC\0DFLTDOC\0END\0LOADXP\0LOADDOCSET\0";
// Where the window of the command-line document opens, fitted to a monitor.
constexpr int32_t kCmdDocX = 100;
constexpr int32_t kCmdDocY = 100;
constexpr int32_t kCmdDocWidth = 1060;
constexpr int32_t kCmdDocHeight = 844;

IMObject* Services() { return pgp[hServices]; }

std::u16string Expanded(const char16_t* spec)
{
    return Services() ? SvcExpandedPath(spec) : std::u16string(spec);
}

// A path argument: a word or a double-quoted string, expanded, of any
// length. The character after it is consumed as its separator.
bool ParsePath(const char16_t** cursor, std::u16string* path)
{
    IMObject* svc = Services();
    if (!svc)
        return false;
    char16_t end = 0;
    MSGS_SvcParsePath m{cursor, &end};
    ObjRef<IStr> out(static_cast<IStr*>(svc->Msg(MSG_SvcParsePath, &m)));
    if (!out || out->StrLength() == 0)
        return false;
    path->assign(out->StrText(), out->StrLength());
    return true;
}

bool ParseNumber(const char16_t** cursor, int32_t* value)
{
    IMObject* svc = Services();
    char16_t end = 0;
    MSGS_SvcParseInt m{cursor, value, &end};
    return svc && svc->Msg(MSG_SvcParseInt, &m);
}

// Sends every file of the folder whose name matches the pattern list to the
// receiver with the message, as a file record.
void EnumerateTo(IMObject* receiver, uint32_t msg, const std::u16string& folder, const std::u16string& patterns)
{
    auto* sys = GPObj<ISystem>(hSystem);
    if (!sys || !receiver)
        return;
    MSGS_SysEnumFiles m{receiver, msg, folder.c_str(), patterns.c_str(), 0, 0};
    sys->SysEnumFiles(&m);
}

// The resource manager reads a path, not the walk's file record; the
// folders the walk reports are passed over.
void* FoundFilePath(void* parm)
{
    const auto* found = static_cast<const MSGS_SysFileFound*>(parm);
    if (!found || !found->path || !(found->bits & SYSFILE_FILE))
        return nullptr;
    return const_cast<char16_t*>(found->path);
}

constexpr CRelay::Route kRscFileRoutes[] = {{MSG_SysFileFound, MSG_RscLoadFile, CRelay::Take::kPass, FoundFilePath}};

IMObject* DocMgr() { return pgp[hDocMgr]; }

std::u16string LineNumberText(uint32_t n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace

// ---- Start-up --------------------------------------------------------------

void IniLoadUIDoc()
{
    IMObject* docs = DocMgr();
    if (!docs)
        return;
    const char16_t* name = u"";
    if (IMObject* session = pgp[hSessionMgr]) {
        auto* data = static_cast<SESSIONDATA*>(session->Msg(MSG_SessGetData, nullptr));
        if (data && data->uiDoc && data->uiDoc->StrText())
            name = data->uiDoc->StrText();
    }
    IMObject* doc = static_cast<IMObject*>(docs->Msg(MSG_DMgrLoadDataDoc, const_cast<char16_t*>(name)));
    // The slot owns its reference; one left from an earlier run goes first.
    if (IMObject* old = pgp[hUIDoc]; old && old != doc)
        old->Release();
    pgp[hUIDoc] = doc;
    if (doc)
        doc->Msg(MSG_DocSetSaveAlert, MsgParm(1u));
}

bool ProcessIniFile(const char16_t* path)
{
    if (!pgp[hIniMgr])
        pgp[hIniMgr] = new CIniMgr();
    IniLoadUIDoc();
    auto* mgr = AsView<IIniMgr>(pgp[hIniMgr]);
    return mgr && mgr->IniProcess(path);
}

// ---- The processor ----------------------------------------------------------

CIniMgr::~CIniMgr()
{
    if (m_docSetText)
        m_docSetText->Release();
    if (m_scriptText)
        m_scriptText->Release();
    if (pgp[hIniMgr] == this)
        pgp[hIniMgr] = nullptr;
}

void* CIniMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_IniProcess: return OnProcess(MPPTR);
    case MSG_IniSaveDocSet: return OnSaveDocSet();
    case MSG_IniGetFailure: return const_cast<char16_t*>(m_failure.c_str());
    }
    return IM_RTN_IGNORED;
}

IStr* CIniMgr::ReadOwnText(const std::u16string& path, const char16_t* kind, std::u16string* why)
{
    // Text that steers what the program loads is taken only from a file
    // nobody but its owner, the user or root, can have written, and it is
    // read from the very file that was checked.
    int fd = -1;
    const hk::FileTrust trust = hk::OpenTrustedFile(hk::Utf16ToUtf8(path), &fd);
    std::u16string reason;
    const std::u16string onlyYours = std::u16string(u"; korvane reads only ") + kind +
                                     u" that only you or root can change.";
    switch (trust) {
    case hk::FileTrust::kTrusted: break;
    case hk::FileTrust::kMissing: reason = path + u" does not exist."; break;
    case hk::FileTrust::kNotRegular: reason = path + u" is not a file (or is a link)."; break;
    case hk::FileTrust::kForeignOwner: reason = path + u" belongs to another user" + onlyYours; break;
    case hk::FileTrust::kWritableByOthers: reason = path + u" is writable by other users" + onlyYours; break;
    case hk::FileTrust::kUnsafeFolder:
        reason = path + u" is in a folder that other users can change" + onlyYours;
        break;
    }
    IStr* text = nullptr;
    if (fd >= 0) {
        const std::u16string opened = hk::Utf8ToUtf16(hk::FdPath(fd));
        if (IMObject* svc = Services())
            text = static_cast<IStr*>(svc->Msg(MSG_SvcReadText, const_cast<char16_t*>(opened.c_str())));
        struct stat st;
        if (!text && ::fstat(fd, &st) == 0 && st.st_size == 0)
            text = MakeStr();   // an empty file reads as empty text
        if (!text)
            reason = path + u" cannot be read.";
        ::close(fd);
    }
    if (!reason.empty())
        KvLogStr(u"Not read: ", reason.c_str());
    if (why)
        *why = reason;
    return text;
}

void* CIniMgr::OnProcess(MSGP)
{
    MPARMPTR(const char16_t*, spec);
    if (!spec)
        return IM_RTN_FALSE;
    m_scriptPath = Expanded(spec);
    m_failure.clear();
    KvLogStr(u"Loading .ini file: ", m_scriptPath.c_str());
    if (m_scriptText)
        m_scriptText->Release();
    std::u16string why;
    m_scriptText = ReadOwnText(m_scriptPath, kScriptKind, &why);
    if (!m_scriptText)
        return Failed(u"The start-up script cannot be used: " + why);
    if (m_scriptText->StrLength() == 0)
        return Failed(u"The start-up script " + m_scriptPath + u" is empty.");

    Run run;
    run.cmdLineDoc = CmdLineDoc();
    const char16_t* cursor = m_scriptText->StrText();
    IMObject* svc = Services();
    std::u16string line;
    uint32_t lineNo = 0;
    while (svc && cursor && *cursor) {
        const char16_t* start = cursor;
        const size_t length = reinterpret_cast<size_t>(svc->Msg(MSG_SvcCountLines, &cursor));
        line.assign(start, length);
        ++lineNo;
        switch (HandleLine(run, line.c_str())) {
        case LineResult::kNext: break;
        case LineResult::kEnd: return IM_RTN_TRUE;
        case LineResult::kFail: return FailedAt(lineNo, line);
        }
    }
    return Failed(u"The start-up script " + m_scriptPath + u" ends without an END line.");
}

// Every failure of a run is logged and kept for MSG_IniGetFailure, so that
// the program can tell the user why it does not start.
void* CIniMgr::Failed(const std::u16string& reason)
{
    m_failure = reason;
    KvLogStr(u"Start-up script failed: ", reason.c_str());
    return IM_RTN_FALSE;
}

void* CIniMgr::FailedAt(uint32_t lineNo, const std::u16string& line)
{
    return Failed(u"The start-up script " + m_scriptPath + u" cannot be run: line " + LineNumberText(lineNo) +
                  u" is not understood: " + line);
}

CIniMgr::LineResult CIniMgr::HandleLine(Run& run, const char16_t* line)
{
    // Only an empty line and "//" in the first column are skipped: a line of
    // blanks, or a comment mark after one, is a line without a keyword.
    if (line[0] == 0 || (line[0] == u'/' && line[1] == u'/'))
        return LineResult::kNext;
    IMObject* svc = Services();
    const char16_t* cursor = line;
    int32_t keyword = 0;
    char16_t end = 0;
    MSGS_SvcParseKeyword parse{&cursor, &keyword, &end, kKeywords};
    if (!svc || !svc->Msg(MSG_SvcParseKeyword, &parse))
        return LineResult::kFail;
    switch (keyword) {
    case kwLoadRsc:
    case kwLoadMenu:
    case kwLoadXp: return OnEnumerate(&cursor, keyword);
    case kwLoadDoc:
    case kwDfltDoc: return OnLoadDoc(run, &cursor, keyword);
    case kwLoadDocSet: return OnLoadDocSet(run, &cursor);
    case kwEnd: return OnEnd(run);
    }
    return LineResult::kFail;
}

CIniMgr::LineResult CIniMgr::OnEnumerate(const char16_t** cursor, int32_t keyword)
{
    std::u16string path;
    if (!ParsePath(cursor, &path))
        return LineResult::kFail;
    // Folder and file-name pattern; without a folder the current one.
    const size_t cut = path.find_last_of(u"/\\");
    const std::u16string folder = cut == std::u16string::npos ? std::u16string(u".") : path.substr(0, cut);
    const std::u16string pattern = cut == std::u16string::npos ? path : path.substr(cut + 1);
    switch (keyword) {
    case kwLoadRsc: {
        // The resource manager reads a path, not a file record.
        RelayHold relay(CRelay::ToAsker(pgp[hRscMgr], kRscFileRoutes));
        EnumerateTo(relay.Get(), MSG_SysFileFound, folder, pattern);
        if (IMObject* rsc = pgp[hRscMgr])
            rsc->Msg(MSG_RscAllocStd, nullptr);
        break;
    }
    case kwLoadMenu: EnumerateTo(pgp[hMenuMgr], MSG_MenuMgrLoadFile, folder, pattern); break;
    case kwLoadXp:
        // The plug-in manager loads only files that are the user's or
        // root's own and that nobody else may write.
        EnumerateTo(pgp[hXPMgr], MSG_XPLoad, folder, pattern);
        // A UI document whose type a plug-in brings loads after that plug-in.
        if (!pgp[hUIDoc])
            IniLoadUIDoc();
        break;
    }
    return LineResult::kNext;
}

CIniMgr::LineResult CIniMgr::OnLoadDoc(Run& run, const char16_t** cursor, int32_t keyword)
{
    std::u16string path;
    if (!ParsePath(cursor, &path))
        return LineResult::kFail;
    if (keyword == kwDfltDoc && run.docsSeen)
        return LineResult::kNext;
    if (keyword == kwLoadDoc)
        run.docsSeen = true;
    WINPLACE place{};
    for (int32_t* field : {&place.x, &place.y, &place.width, &place.height}) {
        if (!ParseNumber(cursor, field))
            return LineResult::kFail;
    }
    int32_t flags = 0;
    if (!ParseNumber(cursor, &flags))
        return LineResult::kFail;
    place.flags = static_cast<uint32_t>(flags);
    // The command-line document takes the place of the script's documents.
    if (run.cmdLineDoc.empty()) {
        if (IMObject* docs = DocMgr()) {
            MSGS_DMgrLoadDoc load{path.c_str(), &place, 1};
            docs->Msg(MSG_DMgrLoadDoc, &load);
        }
    }
    return LineResult::kNext;
}

CIniMgr::LineResult CIniMgr::OnLoadDocSet(Run& run, const char16_t** cursor)
{
    if (!run.cmdLineDoc.empty())
        return LineResult::kNext;
    std::u16string path;
    if (!ParsePath(cursor, &path))
        return LineResult::kFail;
    m_docSetPath = path;
    KvLogStr(u"Loading docset.ini file: ", m_docSetPath.c_str());
    m_docSetText = ReadOwnText(m_docSetPath, kDocSetKind, nullptr);
    if (!m_docSetText)
        return LineResult::kNext;
    auto* wm = GPObj<IWinMgr>(hWinMgr);
    // Shift held at the start leaves the set unapplied.
    if (!(wm && wm->WinMgrIsShiftDown())) {
        if (IMObject* docs = DocMgr(); docs && docs->Msg(MSG_DMgrIniLoadDoc, m_docSetText))
            run.docsSeen = true;
    }
    m_docSetText->Release();
    m_docSetText = nullptr;
    return LineResult::kNext;
}

CIniMgr::LineResult CIniMgr::OnEnd(const Run& run)
{
    IMObject* docs = DocMgr();
    if (docs)
        docs->Msg(MSG_DMgrSetCurDoc, nullptr);
    if (run.cmdLineDoc.empty())
        return LineResult::kEnd;
    KvLogStr(u"Loading doc specified on CmdLine:", run.cmdLineDoc.c_str());
    WINPLACE place{0, kCmdDocX, kCmdDocY, kCmdDocWidth, kCmdDocHeight, 0};
    if (docs) {
        MSGS_DMgrLoadDoc load{run.cmdLineDoc.c_str(), &place, 1};
        docs->Msg(MSG_DMgrLoadDocCopy, &load);
    }
    KvLogStr(u"Finished loading doc specified on CmdLine:", run.cmdLineDoc.c_str());
    m_docSetPath = Expanded(kIniDocSetPath);
    return LineResult::kEnd;
}

std::u16string CIniMgr::CmdLineDoc()
{
    auto* sys = GPObj<ISystem>(hSystem);
    if (!sys)
        return {};
    int count = 0;
    char16_t** argv = sys->SysArgv(&count);
    std::u16string doc;
    for (int i = 1; argv && i < count; ++i) {
        if (argv[i] && argv[i][0] && argv[i][0] != u'-')
            doc = argv[i];
    }
    return doc;
}

// ---- Writing the document set ---------------------------------------------

void* CIniMgr::OnSaveDocSet()
{
    // Without a LOADDOCSET line or a command-line document there is no
    // place to write to.
    if (m_docSetPath.empty())
        return IM_RTN_NOTHING;
    IMObject* docs = DocMgr();
    IMObject* svc = Services();
    ObjRef<IStr> text(MakeStr());
    if (!docs || !svc || !text)
        return IM_RTN_NOTHING;
    docs->Msg(MSG_DMgrWriteDocSet, text.Get());
    // The services write a new file beside the old one and rename it over,
    // so a failed write leaves the last set in place.
    // On a first run the settings folder may not exist yet.
    const std::string path = hk::Utf16ToUtf8(m_docSetPath);
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        hk::MakePrivateFolders(path.substr(0, slash));
    MSGS_SvcWriteText write{m_docSetPath.c_str(), text.Get(), SVCWRITE_PRIVATE};
    if (!svc->Msg(MSG_SvcWriteText, &write))
        KvLogStr(u"Cannot write the document set: ", m_docSetPath.c_str());
    return IM_RTN_NOTHING;
}
