// The system object's named paths, the command line and the environment.

#include "basekit/strings/IStr.h"
#include "basekit/strings/NoCase.h"
#include "hostkit/FileSafe.h"
#include "hostkit/Files.h"
#include "hostkit/Folders.h"
#include "hostkit/Processes.h"
#include "system/CSystemM.h"
#include "system/SysText.h"

using sys::FromHost;

namespace {

// A program run from a build folder uses the folder above it.
constexpr const char16_t* kBuildFolders[] = {u"/vc9/", u"/vc10/", u"/win/", u"/win15/", u"/mswin/"};
// Where the shared program files live on this system.
constexpr char16_t kCommonProgramFiles[] = u"/opt";
constexpr char16_t kSystemFonts[] = u"/usr/share/fonts";

// The names 0x559 knows, in the order they are looked up, with the kept path
// each stands for (%Home is the user's application data).
struct NamedPathEntry {
    const char16_t* name;
    CSystemM::PathSlot slot;
};
constexpr NamedPathEntry kNamedPaths[] = {
    {u"%AppData", CSystemM::kAppData},
    {u"%UserAppData", CSystemM::kUserAppData},
    {u"%InstalledAt", CSystemM::kInstalledAt},
    {u"%Documents", CSystemM::kDocuments},
    {u"%Desktop", CSystemM::kDesktop},
    {u"%RscPath", CSystemM::kRscPath},
    {u"%LogicalPgmPath", CSystemM::kLogicalPgmPath},
    {u"%AppPath", CSystemM::kAppPath},
    {u"%Home", CSystemM::kUserAppData},
    {u"%StartMenu", CSystemM::kStartMenu},
    {u"%Fonts", CSystemM::kFonts},
    {u"%InstallTo", CSystemM::kInstallTo},
};

// A folder name kept in a slot of the pointer table; a backslash is read as "/".
std::u16string SlotFolderName(size_t slot)
{
    std::u16string name;
    if (const auto* text = reinterpret_cast<const char16_t*>(pgp[slot])) {
        for (; *text; ++text)
            name += *text == u'\\' ? u'/' : *text;
    }
    return name;
}

// The installed resource folder, read only: <prefix>/share/korvane beside
// the program's bin folder, or in a build tree the resources staged at the
// top of the build, <build>/share/korvane. A user's own resources live in
// %AppData/rsc and are searched before it.
std::u16string ResourceFolder(const std::u16string& programFolder)
{
    constexpr const char16_t* kShareFolders[] = {u"/../share/korvane", u"/../../share/korvane"};
    for (const char16_t* up : kShareFolders) {
        const std::string found = hk::ResolvedPath(sys::HostPath((programFolder + up).c_str()));
        if (!found.empty() && hk::IsFolder(found))
            return FromHost(found);
    }
    return programFolder + kShareFolders[0];
}

} // namespace

void CSystemM::SetPath(PathSlot slot, std::u16string value)
{
    m_paths[slot] = std::move(value);
}

void CSystemM::InitPaths()
{
    const std::u16string app = FromHost(hk::ExecutablePath());
    SetPath(kAppPath, app);
    const size_t cut = app.rfind(u'/');
    SetPath(kInstalledAt, cut == std::u16string::npos ? app : app.substr(0, cut));

    std::u16string logical = m_paths[kInstalledAt];
    for (const char16_t* segment : kBuildFolders) {
        const size_t at = logical.find(segment, 1);
        if (at != std::u16string::npos) {
            logical.resize(at);
            break;
        }
    }
    SetPath(kLogicalPgmPath, logical);

    SetPath(kDesktop, FromHost(hk::UserFolder("DESKTOP")));
    SetPath(kStartMenu, FromHost(hk::DataHome() + "/applications"));
    const std::string userFonts = hk::DataHome() + "/fonts";
    SetPath(kFonts, hk::IsFolder(userFonts) ? FromHost(userFonts) : std::u16string(kSystemFonts));

    SetPath(kDebugScratch, logical + u"/debug.ini");
    m_debugPaths = hk::PathExists(sys::HostPath(m_paths[kDebugScratch].c_str())) ? 1 : 0;

    SetPath(kInstallTo, kCommonProgramFiles);
    SetPath(kAppData, FromHost(hk::DataHome()));
    SetPath(kUserAppData, FromHost(hk::ConfigHome()));
    SetPath(kDocuments, FromHost(hk::UserFolder("DOCUMENTS")));

    SetPath(kRscPath, ResourceFolder(m_paths[kInstalledAt]));
    if (m_debugPaths) {
        m_paths[kAppData] = logical;
        m_paths[kUserAppData] = logical;
        m_paths[kDocuments] = logical;
        m_paths[kRscPath] = logical + u"/Rsc";
    } else {
        const std::u16string bundle = SlotFolderName(pszBundleName);
        m_paths[kUserAppData] += bundle;
        m_paths[kAppData] += bundle;
    }
    m_paths[kDocuments] += SlotFolderName(pszInstallDir);
}

void* CSystemM::OnInitPaths()
{
    InitPaths();
    return IM_RTN_NOTHING;
}

const std::u16string* CSystemM::FindNamedPath(const char16_t* name) const
{
    for (const NamedPathEntry& e : kNamedPaths) {
        if (kvtext::EqualNoCase(e.name, name))
            return &m_paths[e.slot];
    }
    return nullptr;
}

void* CSystemM::OnNamedPath(MSGP)
{
    MPARMPTR(MSGS_SysNamedPath*, m);
    if (!m || !m->name)
        return IM_RTN_NULL;
    const std::u16string* value = FindNamedPath(m->name);
    if (!m->out)
        return value ? const_cast<char16_t*>(value->c_str()) : const_cast<char16_t*>(m->name);
    // The caller's buffer holds kSysPathMax units; a longer value is not
    // cut into a wrong path but leaves the buffer empty.
    const std::u16string text = value ? *value : std::u16string(m->name);
    if (!sys::CopyOut(text, m->out, kSysPathMax))
        return m->out;
    return m->out + text.size();
}

void CSystemM::LoadArguments()
{
    if (m_argsLoaded)
        return;
    m_argsLoaded = true;
    for (const std::string& arg : hk::ProcessArguments())
        m_args.push_back(FromHost(arg));
    for (std::u16string& arg : m_args)
        m_argv.push_back(arg.data());
    m_argv.push_back(nullptr);
}

void* CSystemM::OnArgv(MSGP)
{
    LoadArguments();
    if (MPPTR)
        *static_cast<int*>(MPPTR) = static_cast<int>(m_args.size());
    return m_argv.data();
}

void* CSystemM::OnCmdLineText()
{
    LoadArguments();
    IStr* text = MakeStr();
    if (!text)
        return IM_RTN_NULL;
    for (const std::u16string& arg : m_args) {
        text->StrAppend(arg.c_str());
        text->StrAppend(u" ");
    }
    return text;
}

void* CSystemM::OnDumpInfo(MSGP)
{
    MPARMPTR(IStr*, out);
    if (!out)
        return IM_RTN_NOTHING;
    static constexpr const char16_t* kDumped[] = {
        u"%InstalledAt", u"%LogicalPgmPath", u"%AppPath", u"%BundleName", u"%InstallTo", u"%AppData",
        u"%UserAppData", u"%Home", u"%Documents", u"%Desktop", u"%RscPath", u"%StartMenu", u"%Fonts",
    };
    out->StrAppend(u"\nCOMMAND LINE:\n");
    if (IStr* line = static_cast<IStr*>(OnCmdLineText())) {
        out->StrAppendStr(line);
        line->Release();
    }
    out->StrAppend(u"\n\nNAMED PATHS:");
    for (const char16_t* name : kDumped) {
        const std::u16string* value = FindNamedPath(name);
        out->StrAppend(u"\n");
        out->StrAppend(name);
        out->StrAppend(u" = ");
        out->StrAppend(value ? value->c_str() : name);
    }
    out->StrAppend(u"\n\n");
    return IM_RTN_NOTHING;
}

void* CSystemM::OnGetEnv(MSGP)
{
    MPARMPTR(const char16_t*, name);
    std::string value;
    if (name && *name)
        hk::EnvironmentValue(hk::Utf16ToUtf8(name), &value);
    return MakeStr(FromHost(value).c_str());
}
