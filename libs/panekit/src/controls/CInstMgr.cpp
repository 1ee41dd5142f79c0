#include "controls/CInstMgr.h"

#include <new>
#include <string>
#include <string_view>
#include "basekit/services/SvcExpandedPath.h"

namespace {

constexpr uint32_t kShownFlags = 0x1;   // the grid shows the values in its alternate colour
constexpr char16_t kProgramPath[] = u"%LogicalPgmPath";

// The path macros of the folder values, in the order of the manager's
// paths; each is also the key its value is reported under.
constexpr const char16_t* kPathMacros[] = {u"%AppData", u"%UserAppData", u"%Documents", u"%InstalledAt", u"%RscPath"};

std::u16string Expand(const char16_t* spec)
{
    return SvcExpandedPath(spec);
}

// The whole command line: the system object joins the arguments with a
// blank after each; the last one is dropped.
IStr* CommandLine()
{
    auto* sys = GPObj<ISystem>(hSystem);
    IStr* line = sys ? sys->SysCmdLineText() : nullptr;
    if (!line)
        return MakeStr();
    std::u16string text(line->StrText(), line->StrLength());
    if (!text.empty() && text.back() == u' ')
        text.pop_back();
    line->StrSet(text.c_str());
    return line;
}

void Drop(IStr*& s)
{
    if (s)
        s->Release();
    s = nullptr;
}

} // namespace

IMObject* MakeInstMgr()
{
    auto* mgr = new (std::nothrow) CInstMgr();
    if (mgr)
        pgp[hInstallInfoMgr] = mgr;
    return mgr;
}

double CInstMgr::TimeZoneDelta(int64_t bias, int64_t unitsPerMinute)
{
    if (unitsPerMinute == 0)
        return 0;
    // Adding 0 turns the -0 of a zone without offset into 0, so that it
    // does not read "-0".
    return double(bias / unitsPerMinute) / -kMinutesPerHour + 0.0;
}

CInstMgr::CInstMgr()
{
    auto* sys = GPObj<ISystem>(hSystem);
    m_installPath = MakeStr(sys ? sys->SysNamedPath(kProgramPath) : u"");
    char16_t host[kSysPathMax] = {};
    if (sys) {
        sys->SysComputerName(host);
        m_ipAddress = sys->SysIPTable();
    }
    m_hostName = MakeStr(host);
    int64_t bias = 0;
    int64_t perMinute = 0;
    if (sys)
        sys->SysTzBias(&bias);
    if (IMObject* svc = pgp[hServices]) {
        MSGS_SvcTimeUnit unit{&perMinute, kMinuteUnit};
        svc->Msg(MSG_SvcTimeUnit, &unit);
    }
    m_tzDelta = TimeZoneDelta(bias, perMinute);
    for (int i = 0; i < kPathCount; ++i)
        m_paths[i] = MakeStr();
    ExpandPaths();
    // Until the first report the installation folder is the program's own.
    if (m_paths[kInstalledAt])
        m_paths[kInstalledAt]->StrSet(Expand(kProgramPath).c_str());
    m_cmdLine = CommandLine();
}

CInstMgr::~CInstMgr()
{
    Drop(m_version);
    Drop(m_buildDate);
    Drop(m_installPath);
    Drop(m_hostName);
    for (IStr*& p : m_paths)
        Drop(p);
    Drop(m_cmdLine);
    if (pgp[hInstallInfoMgr] == this)
        pgp[hInstallInfoMgr] = nullptr;
}

void* CInstMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    // An edit on the page lives in memory only: nothing to do.
    case MSG_EntDataChanged: return IM_RTN_NOTHING;
    case MSG_MDMSkipAtrs: return IM_RTN_TRUE;
    case MSG_MDMEnumObjData: return OnEnumObjData(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void CInstMgr::ExpandPaths()
{
    for (int i = 0; i < kPathCount; ++i) {
        if (m_paths[i])
            m_paths[i]->StrSet(Expand(kPathMacros[i]).c_str());
    }
}

void* CInstMgr::OnEnumObjData(MSGP)
{
    MPARMPTR(const MSGS_MDMEnumObjData*, m);
    if (!m || !m->metadata)
        return IM_RTN_NOTHING;
    if (!m_version) {
        IMObject* app = pgp[hApplication];
        const auto* version = app ? static_cast<const char16_t*>(app->Msg(MSG_AppGetVersion, nullptr)) : nullptr;
        const auto* built = app ? static_cast<const char*>(app->Msg(MSG_AppGetBuildDate, nullptr)) : nullptr;
        m_version = MakeStr(version ? version : u"");
        m_buildDate = MakeStr(built ? built : "");
    }
    ExpandPaths();
    auto item = [&](const char16_t* key, void* data, uint32_t type) {
        MSGS_MDMDataItem it{m->parm, key, data, type, nullptr, nullptr, nullptr, kShownFlags};
        m->metadata->Msg(MSG_MDMDataItem, &it);
    };
    item(u"Version", &m_version, MDT_STR);
    item(u"BuildDate", &m_buildDate, MDT_STR);
    item(u"Install Path", &m_installPath, MDT_STR);
    item(u"Host Name", &m_hostName, MDT_STR);
    item(u"ipadr", &m_ipAddress, MDT_IPV4);
    item(u"time zone delta", &m_tzDelta, MDT_DOUBLE);
    for (int i = 0; i < kPathCount; ++i)
        item(kPathMacros[i], &m_paths[i], MDT_STR);
    item(u"Cmd Parm", &m_cmdLine, MDT_STR);
    return IM_RTN_NOTHING;
}
