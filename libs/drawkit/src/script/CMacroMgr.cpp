#include "script/CMacroMgr.h"

#include <new>

#include "basekit/core/GPTable.h"
#include "basekit/log/ILogMgr.h"
#include "basekit/nametree/INameTree.h"
#include "basekit/scripts/IScriptMgr.h"
#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "basekit/strings/NoCase.h"
#include "basekit/system/ISystem.h"
#include "commands/scripting/CCmdGetVars.h"
#include "commands/scripting/CCmdMacros.h"
#include "commands/scripting/ScriptVarCmds.h"
#include "drawkit/cmd/ICmdMgr.h"
#include "hostkit/Modules.h"
#include "hostkit/Utf.h"
#include "basekit/services/SvcExpandedPath.h"

namespace {

constexpr std::u16string_view kMacroKey = u"MACRO";
constexpr std::u16string_view kEndKey = u"ENDM";
constexpr std::u16string_view kComment = u"//";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view SkipBlanks(std::u16string_view s)
{
    size_t n = 0;
    while (n < s.size() && IsBlank(s[n]))
        ++n;
    return s.substr(n);
}

// Keywords are prefixes: "MACROS" is "MACRO" followed by S.
bool StartsWithKeyword(std::u16string_view s, std::u16string_view key)
{
    return kvtext::StartsWithNoCase(s, key);
}

bool IsIdentStart(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
bool IsIdentChar(char16_t c) { return IsIdentStart(c) || (c >= u'0' && c <= u'9'); }

// Takes the next line off the text (without its LF).
std::u16string_view TakeLine(std::u16string_view& text)
{
    const size_t end = text.find(u'\n');
    const std::u16string_view line = text.substr(0, end);
    text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
    return line;
}

// CR LF, CR and LF all end a line.
std::u16string WithLfLineEnds(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] != u'\r') {
            out.push_back(text[k]);
            continue;
        }
        out.push_back(u'\n');
        if (k + 1 < text.size() && text[k + 1] == u'\n')
            ++k;
    }
    return out;
}

// Path macros are expanded by the services object, whose answer has a fixed
// size: only the first part of the path goes through it, so a long path
// below a named folder still reads.
std::u16string ExpandedPath(const char16_t* spec)
{
    std::u16string path(spec);
    for (char16_t& c : path) {
        if (c == u'\\')
            c = u'/';
    }
    const size_t cut = path.find(u'/');
    if (cut == 0)
        return path;
    const std::u16string out = SvcExpandedPath(path.substr(0, cut).c_str());
    if (out.empty())
        return {};
    return cut == std::u16string::npos ? out : out + path.substr(cut);
}

// The prompt-box switches and the two accepted no-ops of scripts; each is
// done at once.
IMObject* StartCmdEcOff()
{
    if (IMObject* cmds = pgp[hCmdMgr])
        cmds->Msg(MSG_CmdMgrPromptOff, nullptr);
    return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
}

IMObject* StartCmdEcOn()
{
    if (IMObject* cmds = pgp[hCmdMgr])
        cmds->Msg(MSG_CmdMgrPromptOn, nullptr);
    return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
}

IMObject* StartCmdRedrawFlag()
{
    return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
}

} // namespace

IMacroMgr* MakeMacroMgr()
{
    if (pgp[hMacroMgr])
        return nullptr;   // the slot keeps the one it has
    auto* mgr = new (std::nothrow) CMacroMgr();
    if (!mgr)
        return nullptr;
    if (!mgr->IsUsable()) {
        mgr->Release();
        return nullptr;
    }
    pgp[hMacroMgr] = mgr;
    return mgr;
}

CMacroMgr::CMacroMgr() : m_table(MakeObjNameTree()), m_name(MakeStr()), m_body(MakeStr()) {}

CMacroMgr::~CMacroMgr()
{
    if (pgp[hMacroMgr] == this)
        pgp[hMacroMgr] = nullptr;
    if (m_table)
        m_table->Release();
    if (m_name)
        m_name->Release();
    if (m_body)
        m_body->Release();
}

void* CMacroMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_MacroParse: return OnParse(MPPTR);
    case MSG_MacroLoadFile: return OnLoadFile(MPPTR);
    case MSG_MacroRegisterCmds: return OnRegisterCmds();
    case MSG_MacroRun: return OnRun(MPPTR);
    case MSG_MacroLoadDefault: return OnLoadDefault();
    case MSG_MacroSetErr: m_error = MsgBool(MPPTR); return IM_RTN_NOTHING;
    case MSG_MacroGetErr: return MRTNVAL(m_error ? 1 : 0);
    }
    return IM_RTN_IGNORED;
}

void* CMacroMgr::OnParse(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (!text)
        return IM_RTN_FALSE;
    return MRTNVAL(Parse(text) ? 1 : 0);
}

bool CMacroMgr::Parse(std::u16string_view source)
{
    const std::u16string all = WithLfLineEnds(source);
    std::u16string_view text = all;
    while (!text.empty()) {
        const std::u16string_view line = SkipBlanks(TakeLine(text));
        if (line.empty() || StartsWithKeyword(line, kComment))
            continue;
        if (!StartsWithKeyword(line, kMacroKey) || !ReadBlock(line.substr(kMacroKey.size()), text))
            return false;
    }
    return true;
}

// A block from its MACRO line on; `text` moves past its ENDM line. False
// only when the MACRO line holds no name. A block the text ends inside is
// dropped.
bool CMacroMgr::ReadBlock(std::u16string_view rest, std::u16string_view& text)
{
    rest = SkipBlanks(rest);
    size_t n = 0;
    if (rest.empty() || !IsIdentStart(rest[0]))
        return false;
    while (n < rest.size() && IsIdentChar(rest[n]))
        ++n;
    m_name->StrSetN(rest.data(), static_cast<uint32_t>(n));
    m_body->StrClear();
    while (!text.empty()) {
        const std::u16string_view line = TakeLine(text);
        const std::u16string_view lead = SkipBlanks(line);
        if (StartsWithKeyword(lead, kEndKey)) {
            StoreBody();
            return true;
        }
        if (StartsWithKeyword(lead, kComment))
            continue;
        // An empty line stays in the body: it means nothing to a script,
        // and dropping the rest of the file over it would lose macros.
        m_body->StrAppendN(line.data(), static_cast<uint32_t>(line.size()));
        m_body->StrAppendChar(u'\n');
    }
    m_body->StrClear();
    return true;
}

void CMacroMgr::StoreBody()
{
    IStr* fresh = MakeStr();
    if (!fresh) {
        m_body->StrClear();
        return;
    }
    m_table->NameSet(m_name->StrText(), m_body);   // an older body is released
    m_body = fresh;
}

bool CMacroMgr::ReadFile(const std::u16string& path, std::u16string& text)
{
    ISystem* sys = KvSystem();
    IMObject* svc = pgp[hServices];
    if (!sys || !svc)
        return false;
    auto* read = static_cast<IStr*>(svc->Msg(MSG_SvcReadText, const_cast<char16_t*>(path.c_str())));
    if (!read) {
        // An empty file reads as no text at all; anything else is unreadable.
        text.clear();
        return sys->SysFileSize(path.c_str()) == 0;
    }
    text.assign(read->StrText(), read->StrLength());
    read->Release();
    return true;
}

void* CMacroMgr::OnLoadFile(MSGP)
{
    MPARMPTR(const char16_t*, spec);
    ISystem* sys = KvSystem();
    if (!spec || !*spec || !sys)
        return IM_RTN_FALSE;
    const std::u16string path = ExpandedPath(spec);
    if (path.empty() || !sys->SysFileExists(path.c_str()))
        return IM_RTN_FALSE;
    std::u16string text;
    if (!ReadFile(path, text)) {
        KvLogStr(u"Macro file cannot be read: ", path.c_str());
        return IM_RTN_FALSE;
    }
    Parse(text);
    return IM_RTN_TRUE;
}

void* CMacroMgr::OnRun(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (!name || !*name)
        return IM_RTN_FALSE;
    auto* body = static_cast<IStr*>(m_table->NameGet(name));
    IMObject* scripts = pgp[hScriptMgr];
    if (!body || !scripts)
        return IM_RTN_FALSE;
    scripts->Msg(MSG_ScriptRunText, const_cast<char16_t*>(body->StrText()));
    return IM_RTN_TRUE;
}

// The default macros can hide any command, so they are taken only from a
// file that nobody but its owner (the user or root) can have written.
void* CMacroMgr::OnLoadDefault()
{
    const std::u16string path = ExpandedPath(kDefaultMacroFile);
    if (path.empty())
        return IM_RTN_FALSE;
    const std::string real = hk::TrustedModulePath(hk::Utf16ToUtf8(path));
    if (real.empty()) {
        if (KvSystem() && KvSystem()->SysFileExists(path.c_str()))
            KvLogStr(u"Not read (not the user's own, or writable by others): ", path.c_str());
        return IM_RTN_FALSE;
    }
    const std::u16string resolved = hk::Utf8ToUtf16(real);
    return Msg(MSG_MacroLoadFile, const_cast<char16_t*>(resolved.c_str()));
}

// In the order scripts know them.
void* CMacroMgr::OnRegisterCmds()
{
    auto* cmds = GPObj<ICmdMgr>(hCmdMgr);
    if (!cmds)
        return IM_RTN_NOTHING;
    const struct {
        const char16_t* name;
        CmdStartFn start;
    } names[] = {
        {u"LISTVARS", &StartCmdListVars}, {u"CLEARVARS", &StartCmdClearVars},
        {u"GW", &StartCmdGW},             {u"GL", &StartCmdGL},
        {u"GP", &StartCmdGP},             {u"GDIST", &StartCmdGDist},
        {u"GV", &StartCmdGV},             {u"GN", &StartCmdGN},
        {u"GBRNG", &StartCmdGBrng},       {u"GAWID", &StartCmdGAWid},
        {u"GSSET", &StartCmdGSSet},       {u"GE", &StartCmdGE},
        {u"IFERR", &StartCmdIfErr},       {u"GOTO", &StartCmdGoto},
        {u"IFP", &StartCmdIfP},           {u"IFN", &StartCmdIfN},
        {u"IFZ", &StartCmdIfZ},           {u"ECOFF", &StartCmdEcOff},
        {u"ECON", &StartCmdEcOn},         {u"RDOFF", &StartCmdRedrawFlag},
        {u"RDON", &StartCmdRedrawFlag},
    };
    for (const auto& n : names)
        cmds->CmdMgrRegister(n.name, n.start);
    return IM_RTN_NOTHING;
}
