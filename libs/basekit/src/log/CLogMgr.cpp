#include "log/CLogMgr.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "basekit/system/ISystem.h"
#include "hostkit/FileSafe.h"
#include "hostkit/Utf.h"
#include "services/SvcText.h"
#include "strings/SvcCall.h"
#include "system/SysText.h"
#include "basekit/services/SvcExpandedPath.h"

namespace {

constexpr char16_t kLogIni[] = u"%Desktop/log.ini";
constexpr uint32_t kHexWidth = 10;   // "0x" and eight digits

std::u16string Expanded(const char16_t* spec)
{
    return SvcExpandedPath(spec);
}

} // namespace

IMObject* MakeLogMgr()
{
    return new CLogMgr();
}

CLogMgr::CLogMgr() : m_log(MakeStr()), m_line(MakeStr())
{
    if (ISystem* sys = KvSystem(); sys && m_log)
        sys->SysDumpInfo(m_log);
    ReadTarget();
}

CLogMgr::~CLogMgr()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_log)
        m_log->Release();
    if (m_line)
        m_line->Release();
    if (pgp[hLogMgr] == this)
        pgp[hLogMgr] = nullptr;
}

void* CLogMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_LogText: return OnText(MPPTR);
    case MSG_LogInt: return OnInt(MPPTR);
    case MSG_LogDbl: return OnDbl(MPPTR);
    case MSG_LogLine: return OnLine(MPPTR);
    case MSG_LogStr: return OnStr(MPPTR);
    case MSG_LogToObj: return OnToObj(MPPTR);
    case MSG_LogOn: m_on = true; return IM_RTN_NOTHING;
    case MSG_LogOff: m_on = false; return IM_RTN_NOTHING;
    }
    return IM_RTN_IGNORED;
}

void CLogMgr::ReadTarget()
{
    // The desktop is the user's; a log.ini that somebody else put there (or
    // a link to another file) must not choose where the log goes.
    const std::u16string ini = Expanded(kLogIni);
    if (!hk::IsOwnPlainFile(sys::HostPath(ini.c_str())))
        return;
    auto* text = static_cast<IStr*>(SvcCall(MSG_SvcReadText, const_cast<char16_t*>(ini.c_str())));
    if (!text)
        return;
    // One path spec; a line end an editor added after it is not part of it.
    std::u16string spec(text->StrText(), text->StrLength());
    text->Release();
    const size_t end = spec.find_last_not_of(u" \t\r\n");
    spec.erase(end == std::u16string::npos ? 0 : end + 1);
    if (!spec.empty())
        m_target = Expanded(spec.c_str());
}

void CLogMgr::Emit(bool lineEnd)
{
    if (lineEnd)
        m_line->StrAppendCRLF();
    if (!m_on)
        return;
    m_log->StrAppendStr(m_line);
    // The debugger output of this platform: standard error. A line is text,
    // not a path: a name that holds a backslash is shown as it is, as in the file.
    const std::string line = hk::Utf16ToUtf8(m_line->StrText());
    std::fputs(line.c_str(), stderr);
    if (m_target.empty())
        return;
    // The target is opened once, emptied and only the user's, and each line
    // is appended in UTF-8; the first write brings the lines logged before
    // it. A link at the target is not followed; a target that cannot be
    // opened takes nothing this run.
    if (!m_opened) {
        m_opened = true;
        m_fd = hk::OpenPrivateAppend(sys::HostPath(m_target.c_str()));
        const std::string before = hk::Utf16ToUtf8(m_log->StrText());
        hk::AppendToFile(m_fd, before.data(), before.size());
        return;
    }
    const std::string bytes = hk::Utf16ToUtf8(m_line->StrText());
    hk::AppendToFile(m_fd, bytes.data(), bytes.size());
}

void* CLogMgr::OnText(MSGP)
{
    MPARMPTR(const MSGS_LogText*, m);
    if (!m)
        return IM_RTN_NOTHING;
    m_line->StrSet(m->text ? m->text : u"");
    Emit(false);
    return IM_RTN_NOTHING;
}

void CLogMgr::Begin(const char16_t* label)
{
    m_line->StrSet(label ? label : u"");
}

void* CLogMgr::OnInt(MSGP)
{
    MPARMPTR(const MSGS_LogInt*, m);
    if (m) {
        Begin(m->label);
        m_line->StrAppendInt(m->value);
        Emit(true);
    }
    return IM_RTN_NOTHING;
}

void* CLogMgr::OnDbl(MSGP)
{
    MPARMPTR(const MSGS_LogDbl*, m);
    if (m) {
        Begin(m->label);
        m_line->StrAppendDouble(&m->value);
        Emit(true);
    }
    return IM_RTN_NOTHING;
}

void* CLogMgr::OnLine(MSGP)
{
    MPARMPTR(const MSGS_LogLine*, m);
    if (m) {
        Begin(m->label);
        m_line->StrAppendHex(m->value, kHexWidth);
        Emit(true);
    }
    return IM_RTN_NOTHING;
}

void* CLogMgr::OnStr(MSGP)
{
    MPARMPTR(const MSGS_LogStr*, m);
    if (m) {
        Begin(m->label);
        m_line->StrAppend(m->text ? m->text : u"");
        Emit(true);
    }
    return IM_RTN_NOTHING;
}

void* CLogMgr::OnToObj(MSGP)
{
    MPARMPTR(MSGS_LogToObj*, m);
    if (m && m->receiver)
        m->receiver->Msg(MSG_LogToObj, m);
    return IM_RTN_NOTHING;
}
