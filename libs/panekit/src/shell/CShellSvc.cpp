#include "shell/CShellSvc.h"

#include <string_view>
#include <utility>

#include "basekit/strings/NoCase.h"
#include "hostkit/FileSafe.h"
#include "hostkit/Files.h"
#include "hostkit/Folders.h"
#include "hostkit/Processes.h"
#include "hostkit/Utf.h"
#include "panekit/render/IDraw.h"
#include "shell/DesktopFiles.h"
#include "shell/OpenRule.h"
#include "basekit/services/SvcExpandedPath.h"

namespace {

constexpr char16_t kDesktopFolder[] = u"%Desktop";
constexpr char16_t kMenuFolder[] = u"%StartMenu";
constexpr char16_t kScreenPicture[] = u"%Documents/screen.png";
constexpr std::string_view kEntrySuffix = ".desktop";
constexpr std::string_view kUrlSuffix = ".url";
constexpr std::string_view kOwnPrefix = "korvane-";
constexpr std::string_view kMimeFolder = "/mime";
constexpr std::string_view kMimePackages = "/mime/packages";
constexpr std::u16string_view kPathSpecStarts = u"#!~$%";
constexpr char16_t kLogOpened[] = u"Shell open:";
constexpr char16_t kLogRefused[] = u"Shell open refused:";

// The pictures of files by extension, from the program's own pack; any
// other file gets the plain document picture.
constexpr struct {
    std::string_view extension;
    const char16_t* picture;
} kFilePictures[] = {
    {".txt", u"text.ico"},    {".ini", u"text.ico"},    {".log", u"text.ico"},   {".csv", u"text.ico"},
    {".htm", u"browser.ico"}, {".html", u"browser.ico"}, {".url", u"browser.ico"},
    {".png", u"view.ico"},    {".jpg", u"view.ico"},    {".jpeg", u"view.ico"},  {".bmp", u"view.ico"},
    {".gif", u"view.ico"},    {".tif", u"view.ico"},    {".tiff", u"view.ico"},
};
constexpr char16_t kFolderPicture[] = u"folder.bmp";
constexpr char16_t kFilePicture[] = u"file.ico";

std::string Utf8(const char16_t* text)
{
    return hk::Utf16ToUtf8(text);
}

// The extension of a path's last part with its dot, in lower case; "" when
// the name has none.
std::string LowerExtension(std::string_view path)
{
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    std::string ext(name.substr(dot));
    for (char& c : ext)
        c = kvtext::FoldLower(c);
    return ext;
}

std::string NamedFolder(const char16_t* name)
{
    auto* sys = GPObj<ISystem>(hSystem);
    return sys ? Utf8(sys->SysNamedPath(name)) : std::string();
}

// A path spec with its macros expanded; "" without the services.
std::u16string ExpandSpec(const char16_t* spec)
{
    return SvcExpandedPath(spec);
}

// Makes the folder and every missing folder above it.
bool MakeFolders(const std::string& folder)
{
    if (folder.empty() || hk::IsFolder(folder))
        return true;
    const size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash)))
        return false;
    return hk::CreateFolder(folder) || hk::IsFolder(folder);
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A desktop file is written whole into a new file and renamed into place,
// so a reader never sees half of it.
bool WriteDesktopFile(const std::string& path, const std::string& text)
{
    if (!MakeFolders(FolderOf(path)))
        return false;
    return hk::ReplaceFileContents(path, text.data(), text.size());
}

} // namespace

CShellSvc::CShellSvc(Runner runner) : m_runner(std::move(runner)) {}

void* CShellSvc::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_WinMgrMakeShortcut: return OnMakeShortcut(MPPTR);
    case MSG_WinMgrDesktopShortcut: return OnNamedShortcut(MPPTR, kDesktopFolder);
    case MSG_WinMgrStartMenuShortcut: return OnNamedShortcut(MPPTR, kMenuFolder);
    case MSG_WinMgrDeleteShortcut: return OnDeleteShortcut(MPPTR);
    case MSG_WinMgrRemoveDesktopShortcut: return OnRemoveNamedShortcut(MPPTR, kDesktopFolder);
    case MSG_WinMgrRemoveStartMenuShortcut: return OnRemoveNamedShortcut(MPPTR, kMenuFolder);
    case MSG_WinMgrRegisterFileType: return OnRegisterFileType(MPPTR);
    case MSG_WinMgrUnregisterFileType: return OnUnregisterFileType(MPPTR);
    // The desktop keeps no uninstall entries: both answer 0 and write nothing.
    case MSG_WinMgrRegisterUninstall:
    case MSG_WinMgrUnregisterUninstall: return IM_RTN_NOTHING;
    case MSG_WinMgrShellOpen: return OnShellOpen(MPPTR);
    case MSG_WinMgrResolveShortcut: return OnResolveShortcut(MPPTR);
    case MSG_WinMgrSaveScreenPng: return OnSaveScreenPng(MPPTR);
    case MSG_WinMgrGetFileIcon: return OnGetFileIcon(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// ---- Launchers ---------------------------------------------------------------

void* CShellSvc::OnMakeShortcut(MSGP)
{
    MPARMPTR(const MSGS_WinMgrMakeShortcut*, m);
    if (!m || !m->linkPath || !m->target || !m->target[0])
        return IM_RTN_NOTHING;
    const std::string path = Utf8(m->linkPath);
    std::string name = Utf8(m->description);
    if (name.empty()) {
        // Without a description the launcher shows its file's own name.
        const size_t slash = path.rfind('/');
        name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.size() > kEntrySuffix.size() && LowerExtension(name) == kEntrySuffix)
            name.resize(name.size() - kEntrySuffix.size());
    }
    std::vector<std::string> args;
    if (m->arguments)
        args = hk::SplitArguments(Utf8(m->arguments));
    WriteDesktopFile(path, shell::LauncherEntry(name, Utf8(m->target), args));
    return IM_RTN_NOTHING;
}

std::string CShellSvc::LauncherPath(const char16_t* folder, const char16_t* name)
{
    const std::string part = Utf8(name);
    if (!shell::IsOnePathPart(part))
        return {};
    const std::string where = NamedFolder(folder);
    if (where.empty())
        return {};
    return where + "/" + part + std::string(kEntrySuffix);
}

void* CShellSvc::OnNamedShortcut(MSGP, const char16_t* folder)
{
    MPARMPTR(const MSGS_WinMgrNamedShortcut*, m);
    if (!m || !m->name)
        return IM_RTN_NOTHING;
    const std::string path = LauncherPath(folder, m->name);
    const std::u16string target = ExpandSpec(m->target);
    if (path.empty() || target.empty())
        return IM_RTN_NOTHING;
    const std::u16string link = hk::Utf8ToUtf16(path);
    MSGS_WinMgrMakeShortcut make{link.c_str(), m->name, target.c_str(), nullptr};
    return OnMakeShortcut(&make);
}

void* CShellSvc::OnDeleteShortcut(MSGP)
{
    MPARMPTR(const MSGS_WinMgrNamedShortcut*, m);
    if (m && m->name) {
        if (auto* sys = GPObj<ISystem>(hSystem))
            sys->SysDeleteFile(m->name);
    }
    return IM_RTN_NOTHING;
}

void* CShellSvc::OnRemoveNamedShortcut(MSGP, const char16_t* folder)
{
    MPARMPTR(const MSGS_WinMgrNamedShortcut*, m);
    if (!m || !m->name)
        return IM_RTN_NOTHING;
    const std::string path = LauncherPath(folder, m->name);
    if (path.empty())
        return IM_RTN_NOTHING;
    const std::u16string file = hk::Utf8ToUtf16(path);
    MSGS_WinMgrNamedShortcut del{file.c_str(), nullptr};
    return OnDeleteShortcut(&del);
}

// ---- Document types ------------------------------------------------------------

bool CShellSvc::TypeFiles(const MSGS_WinMgrFileType* m, std::string* mimeFile, std::string* entryFile,
                          std::string* type, std::string* extension)
{
    if (!m || !m->extension || !m->typeName)
        return false;
    *extension = Utf8(m->extension);
    *type = Utf8(m->typeName);
    // Both become parts of file names and of the MIME package: only the
    // plain characters of a type word get that far.
    if (!shell::IsTypeWord(*extension) || !shell::IsTypeWord(*type))
        return false;
    const std::string menu = NamedFolder(kMenuFolder);
    const std::string data = hk::DataHome();
    if (menu.empty() || data.empty())
        return false;
    std::string bare = *extension;
    while (!bare.empty() && bare.front() == '.')
        bare.erase(0, 1);
    if (bare.empty())
        return false;
    // The extension and the type are kept apart, as the desktop keeps them:
    // registering an extension again replaces its package alone.
    // Appended piece by piece: chains of + on temporaries trip the
    // optimiser's overlap warning in this compiler.
    mimeFile->assign(data);
    mimeFile->append(kMimePackages).append("/").append(kOwnPrefix).append(shell::FileWord(bare)).append(".xml");
    entryFile->assign(menu);
    entryFile->append("/").append(kOwnPrefix).append(shell::FileWord(*type)).append(kEntrySuffix);
    return true;
}

void CShellSvc::UpdateDesktopDatabases()
{
    // A desktop without either program simply is not told: the runner
    // answers false and nothing else happens.
    m_runner(kMimeUpdater, {hk::DataHome() + std::string(kMimeFolder)}, true);
    m_runner(kEntryUpdater, {NamedFolder(kMenuFolder)}, true);
}

void* CShellSvc::OnRegisterFileType(MSGP)
{
    MPARMPTR(const MSGS_WinMgrFileType*, m);
    std::string mimeFile, entryFile, type, extension;
    if (!TypeFiles(m, &mimeFile, &entryFile, &type, &extension) || !m->program || !m->program[0])
        return IM_RTN_NOTHING;
    const bool wrote = WriteDesktopFile(mimeFile, shell::MimePackage(type, extension)) &&
                       WriteDesktopFile(entryFile, shell::TypeEntry(type, Utf8(m->program)));
    if (wrote)
        UpdateDesktopDatabases();
    return IM_RTN_NOTHING;
}

void* CShellSvc::OnUnregisterFileType(MSGP)
{
    MPARMPTR(const MSGS_WinMgrFileType*, m);
    std::string mimeFile, entryFile, type, extension;
    if (!TypeFiles(m, &mimeFile, &entryFile, &type, &extension))
        return IM_RTN_NOTHING;
    const bool hadMime = hk::DeleteFile(mimeFile);
    const bool hadEntry = hk::DeleteFile(entryFile);
    if (hadMime || hadEntry)
        UpdateDesktopDatabases();
    return IM_RTN_NOTHING;
}

// ---- Opening and resolving -------------------------------------------------------

void* CShellSvc::OnShellOpen(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (!text)
        return IM_RTN_NOTHING;
    std::u16string target = text;
    if (!target.empty() && kPathSpecStarts.find(target.front()) != std::u16string_view::npos)
        target = ExpandSpec(text);
    const std::string arg = hk::Utf16ToUtf8(target);
    // Addresses are logged without their query and fragment, which may carry
    // tokens the log should not keep.
    const std::u16string logged = target.substr(0, target.find_first_of(u"?#"));
    std::string opened;
    if (shell::JudgeOpen(arg, &opened) != shell::OpenVerdict::Open) {
        KvLogStr(kLogRefused, logged.c_str());
        return IM_RTN_NOTHING;
    }
    KvLogStr(kLogOpened, logged.c_str());
    // The opener hands the file to a program of the user's; nobody waits for
    // that program to end. It gets exactly what was judged.
    m_runner(kOpener, {opened}, false);
    return IM_RTN_NOTHING;
}

// An internet shortcut gives its address; a desktop link entry its URL, a
// local file's as its path. The answer is non-zero only when out was written.
void* CShellSvc::OnResolveShortcut(MSGP)
{
    MPARMPTR(const MSGS_WinMgrResolveShortcut*, m);
    if (!m || !m->path || !m->out)
        return IM_RTN_NOTHING;
    const std::string extension = LowerExtension(Utf8(m->path));
    if (extension != kUrlSuffix && extension != kEntrySuffix)
        return IM_RTN_NOTHING;
    IMObject* svc = pgp[hServices];
    ObjRef<IStr> text(svc ? static_cast<IStr*>(svc->Msg(MSG_SvcReadText, const_cast<char16_t*>(m->path))) : nullptr);
    if (!text)
        return IM_RTN_NOTHING;
    const std::u16string_view whole(text->StrText(), text->StrLength());
    std::u16string target;
    if (extension == kUrlSuffix) {
        std::u16string_view address;
        if (!shell::UrlFileTarget(whole, &address))
            return IM_RTN_NOTHING;
        target = address;
    } else {
        std::string url;
        if (!shell::LinkEntryTarget(hk::Utf16ToUtf8(whole), &url))
            return IM_RTN_NOTHING;
        std::string scheme = shell::SchemeOf(url);
        for (char& c : scheme)
            c = kvtext::FoldLower(c);
        std::string path;
        if (scheme == "file" && shell::FileUrlPath(url, &path))
            url = std::move(path);
        target = hk::Utf8ToUtf16(url);
    }
    // The caller's room is fixed: a target that does not fit is refused
    // rather than cut.
    if (target.size() + 1 > kShellResolveRoom)
        return IM_RTN_NOTHING;
    target.copy(m->out, target.size());
    m->out[target.size()] = 0;
    return IM_RTN_TRUE;
}

// ---- Pictures --------------------------------------------------------------------

void* CShellSvc::OnSaveScreenPng(MSGP)
{
    MPARMPTR(const MSGS_WinMgrSaveScreenPng*, m);
    IMObject* window = m && m->window ? m->window : pgp[hMouseWin];
    if (!window)
        return IM_RTN_NOTHING;
    auto* image = static_cast<IImage*>(window->Msg(MSG_DrawGetImage, nullptr));
    if (!image)
        return IM_RTN_NOTHING;
    ObjRef<IImage> copy(MakeImage(image));
    const std::u16string path = ExpandSpec(kScreenPicture);
    if (!copy || path.empty())
        return IM_RTN_NOTHING;
    MakeFolders(FolderOf(hk::Utf16ToUtf8(path)));
    copy->ImgSaveFile(path.c_str());
    return IM_RTN_NOTHING;
}

void* CShellSvc::OnGetFileIcon(MSGP)
{
    MPARMPTR(const char16_t*, path);
    if (!path)
        return IM_RTN_NULL;
    const std::string file = Utf8(path);
    if (!hk::PathExists(file))
        return IM_RTN_NULL;
    const char16_t* picture = kFilePicture;
    if (hk::IsFolder(file)) {
        picture = kFolderPicture;
    } else {
        const std::string ext = LowerExtension(file);
        for (const auto& p : kFilePictures) {
            if (ext == p.extension)
                picture = p.picture;
        }
    }
    auto* packs = GPObj<IPackMgr>(hPackMgr);
    return packs ? packs->PackLoadImage(nullptr, picture) : IM_RTN_NULL;
}

IMObject* MakeShellSvc()
{
    return new (std::nothrow) CShellSvc([](const std::string& program, const std::vector<std::string>& args, bool wait) {
        return hk::RunProgram(program, args, wait);
    });
}
