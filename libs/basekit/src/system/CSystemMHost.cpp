// The system object's key store, console, keyboard, machine queries and
// multimedia timers.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hostkit/Console.h"
#include "hostkit/Folders.h"
#include "hostkit/KeyState.h"
#include "hostkit/KeyStore.h"
#include "hostkit/Machine.h"
#include "system/CSystemM.h"
#include "system/SysText.h"

namespace {

// Written into the length field of every memory status handed back to a caller.
constexpr uint32_t kMemStatusLength = 127;
// Byte capacity of each caller buffer for the default name and company; ReadUserInfo fills at most
// half of it less one UTF-16 unit, then the terminator.
constexpr uint32_t kUserInfoBytes = 520;
// Key under the current-user root that holds the DefName and DefCompany values.
constexpr char16_t kUserInfoKey[] = u"Software\\Microsoft\\MS Setup (ACME)\\User Info";

// The key store stands in for the registry: one file in the user's config
// folder, the root key as the first name of every key path.
std::string KeyStoreFile()
{
    // Each message builds a new KeyStore on this same file, so no key-store state is kept between
    // messages.
    return hk::ConfigHome() + "/korvane/registry.ini";
}

// Example: REGROOT_CURRENT_USER with subKey u"A\\B" gives "CurrentUser\\A\\B". Any root outside
// the four cases fails, leaving path untouched.
bool KeyPath(uintptr_t root, const char16_t* subKey, std::string* path)
{
    switch (root) {
    case REGROOT_CLASSES: *path = "Classes"; break;
    case REGROOT_CURRENT_USER: *path = "CurrentUser"; break;
    case REGROOT_LOCAL_MACHINE: *path = "LocalMachine"; break;
    case REGROOT_USERS: *path = "Users"; break;
    default: return false;
    }
    // A null or empty subkey names the root itself, with no trailing backslash.
    if (subKey && *subKey) {
        *path += '\\';
        *path += hk::Utf16ToUtf8(subKey);
    }
    return true;
}

// Only these two kinds are stored as terminated UTF-16 text by OnRegWrite.
bool IsTextKind(uint32_t kind)
{
    return kind == REGKIND_SZ || kind == REGKIND_EXPAND_SZ;
}

// Reads a text value into a buffer of kUserInfoBytes, always terminated.
void ReadUserInfo(const hk::KeyStore& store, const std::string& key, const char* name, char16_t* out)
{
    std::vector<uint8_t> data;
    uint32_t kind = 0;
    // A missing value leaves out as it was, which OnDefUserInfo has already emptied.
    if (!out || !store.ReadValue(key, name, &data, &kind))
        return;
    // Example: a 600-byte value gives min(600,520)/2 = 260 units, keep = min(260,259) = 259, so
    // 518 bytes are copied and unit 259 is the terminator. An odd byte count drops its last byte,
    // and the value's kind is not checked.
    const size_t units = std::min<size_t>(data.size(), kUserInfoBytes) / 2;
    const size_t keep = std::min<size_t>(units, kUserInfoBytes / 2 - 1);
    std::memcpy(out, data.data(), keep * 2);
    out[keep] = 0;
}

void ClearText(char16_t* out)
{
    if (out)
        out[0] = 0;
}

} // namespace

// ---- The key store ---------------------------------------------------------

void* CSystemM::OnRegKeyExists(MSGP)
{
    MPARMPTR(MSGS_SysRegKey*, m);
    std::string key;
    if (!m || !KeyPath(m->root, m->subKey, &key))
        return IM_RTN_FALSE;
    return MRTNVAL(hk::KeyStore(KeyStoreFile()).KeyExists(key));
}

void* CSystemM::OnRegRead(MSGP)
{
    MPARMPTR(MSGS_SysRegRead*, m);
    std::string key;
    // A null size pointer or a null subKey root mapping fails before the file is opened.
    if (!m || !m->size || !KeyPath(m->root, m->subKey, &key))
        return IM_RTN_FALSE;
    hk::KeyStore store(KeyStoreFile());
    std::vector<uint8_t> data;
    uint32_t kind = 0;
    // The key goes through CreateKey before the read; if either fails, false returns with type and
    // size untouched.
    if (!store.CreateKey(key) || !store.ReadValue(key, hk::Utf16ToUtf8(m->valueName), &data, &kind))
        return IM_RTN_FALSE;
    if (m->type)
        *m->type = kind;
    // The caller's room is read before size is overwritten. Example: room 4 and a 10-byte value
    // set size to 10 and return false without writing data.
    const uint32_t room = *m->size;
    *m->size = static_cast<uint32_t>(data.size());
    if (!m->data)
        return IM_RTN_TRUE;   // the caller asked for the size
    if (room < data.size())
        return IM_RTN_FALSE;  // the size says how much room it takes
    if (!data.empty())
        std::memcpy(m->data, data.data(), data.size());
    return IM_RTN_TRUE;
}

void* CSystemM::OnRegWrite(MSGP)
{
    MPARMPTR(MSGS_SysRegWrite*, m);
    std::string key;
    if (!m || !KeyPath(m->root, m->subKey, &key))
        return IM_RTN_FALSE;
    size_t size = m->size;
    if (IsTextKind(m->type)) {
        // A text value always holds its text and terminator, whatever size came.
        if (!m->data)
            return IM_RTN_FALSE;
        // The caller's size is ignored here. Example: u"ab" is stored as (2+1)*2 = 6 bytes.
        size = (std::char_traits<char16_t>::length(static_cast<const char16_t*>(m->data)) + 1) * 2;
    } else if (!m->data && size) {
        return IM_RTN_FALSE;
    }
    const auto* bytes = static_cast<const uint8_t*>(m->data);
    std::vector<uint8_t> data(bytes, bytes + (bytes ? size : 0));
    hk::KeyStore store(KeyStoreFile());
    return MRTNVAL(store.WriteValue(key, hk::Utf16ToUtf8(m->valueName), m->type, data));
}

void* CSystemM::OnRegDelete(MSGP)
{
    MPARMPTR(MSGS_SysRegDelete*, m);
    std::string key;
    if (!m || !KeyPath(m->root, m->subKey, &key))
        return IM_RTN_FALSE;
    return MRTNVAL(hk::KeyStore(KeyStoreFile()).DeleteValue(key, hk::Utf16ToUtf8(m->valueName)));
}

void* CSystemM::OnDefUserInfo(MSGP)
{
    MPARMPTR(MSGS_SysDefUserInfo*, m);
    if (!m)
        return IM_RTN_NOTHING;
    // Both buffers are emptied first, so a value absent from the store reads as empty text.
    ClearText(m->name);
    ClearText(m->company);
    std::string key;
    // The result is ignored because REGROOT_CURRENT_USER is one of the mapped roots, so the path
    // is always built.
    KeyPath(REGROOT_CURRENT_USER, kUserInfoKey, &key);
    hk::KeyStore store(KeyStoreFile());
    ReadUserInfo(store, key, "DefName", m->name);
    ReadUserInfo(store, key, "DefCompany", m->company);
    return IM_RTN_NOTHING;
}

// ---- The console and the keyboard -------------------------------------------

void* CSystemM::OnConPutChar(MSGP)
{
    // The character travels as the parameter pointer's own value, cut to 16 bits.
    const char16_t c = static_cast<char16_t>(reinterpret_cast<uintptr_t>(MPPTR));
    hk::ConsoleWrite(hk::Utf16ToUtf8(std::u16string_view(&c, 1)));
    return IM_RTN_NOTHING;
}

void* CSystemM::OnConGetChar(MSGP)
{
    MPARMBOOL(echo);
    return MRTNVAL(hk::ConsoleReadChar(echo));
}

void* CSystemM::OnConPrint(MSGP)
{
    hk::ConsoleWrite(hk::Utf16ToUtf8(static_cast<const char16_t*>(MPPTR)));
    return IM_RTN_NOTHING;
}

void* CSystemM::OnConGetLine(MSGP)
{
    MPARMPTR(MSGS_SysConGetLine*, m);
    if (!m || !m->buffer || !m->size)
        return IM_RTN_NULL;
    std::string line;
    if (!hk::ConsoleReadLine(&line)) {
        // At end of input the buffer is left empty and null is returned. On success the buffer
        // itself is returned.
        m->buffer[0] = 0;
        return IM_RTN_NULL;
    }
    // A line longer than the buffer keeps what fits.
    std::u16string text = hk::Utf8ToUtf16(line);
    // Example: size 5 and 8 units of text keep 4 units plus the terminator, so CopyOut cannot fail
    // after this cut.
    if (text.size() >= m->size)
        text.resize(m->size - 1);
    sys::CopyOut(text, m->buffer, m->size);
    return m->buffer;
}

void* CSystemM::OnKeyDown(uint32_t vk)
{
    return MRTNVAL(hk::IsKeyDown(vk));
}

// ---- The machine -------------------------------------------------------------

void* CSystemM::OnMemStatus(MSGP)
{
    MPARMPTR(MSGS_SysMemStatus*, out);
    hk::MemoryStatus st;
    if (!hk::GetMemoryStatus(&st))
        return IM_RTN_NULL;
    if (out) {
        out->length = kMemStatusLength;
        out->memoryLoad = st.loadPercent;
        out->totalPhys = st.totalPhys;
        out->availPhys = st.availPhys;
        out->totalPageFile = st.totalPageFile;
        out->availPageFile = st.availPageFile;
        out->totalVirtual = st.totalVirtual;
        out->availVirtual = st.availVirtual;
    }
    // The load percent is returned even when out is null. Null is returned only when the host
    // query fails.
    return MRTNVAL(st.loadPercent);
}

void* CSystemM::OnComputerName(MSGP)
{
    MPARMPTR(char16_t*, out);
    // out must hold kSysPathMax units. A longer name leaves it empty, as CopyOut does.
    if (out)
        sys::CopyOut(sys::FromHost(hk::ComputerName()), out, kSysPathMax);
    return IM_RTN_NOTHING;
}

void* CSystemM::OnIPTable()
{
    // The first non-zero address is cached for later calls; a zero answer is looked up again on
    // the next call.
    if (!m_netAddress)
        m_netAddress = hk::FirstIpv4Address();
    return MRTNVAL(m_netAddress);
}

void* CSystemM::OnAdapters(MSGP)
{
    MPARMPTR(MSGS_SysAdapters*, m);
    std::vector<std::array<uint8_t, 6>> macs;
    if (!m || !m->buffer || !hk::HardwareAddresses(&macs))
        return IM_RTN_NULL;
    // size counts bytes and only whole 6-byte addresses are copied. Example: size 20 takes 3
    // addresses, and the answer is the number actually copied.
    const size_t room = m->size / 6;
    const size_t count = std::min(room, macs.size());
    for (size_t i = 0; i < count; ++i)
        std::memcpy(m->buffer + i * 6, macs[i].data(), 6);
    return MRTNVAL(static_cast<uint32_t>(count));
}

// ---- Multimedia timers ---------------------------------------------------------

void CSystemM::InitTimerResolution()
{
    // The wanted resolution is clamped into the range the timer thread serves.
    uint32_t res = std::max(m_wantedRes, hk::TimerThread::kMinPeriodMs);
    m_timerRes = std::min(res, hk::TimerThread::kMaxPeriodMs);
}

void* CSystemM::OnStartTimer(MSGP)
{
    MPARMPTR(MSGS_SysStartTimer*, m);
    if (!m || !m->target)
        return IM_RTN_NULL;
    // Whole milliseconds; a period the timer thread cannot serve fails.
    const double ms = std::floor(m->seconds * 1000.0);
    if (!(ms >= hk::TimerThread::kMinPeriodMs && ms <= hk::TimerThread::kMaxPeriodMs))
        return IM_RTN_NULL;
    // The byte count travels as the pointer value. The record is both the handle returned to the
    // caller and the context given to TimerExpired.
    auto* rec = static_cast<SysTimerRec*>(OnAlloc(reinterpret_cast<void*>(sizeof(SysTimerRec))));
    if (!rec)
        return IM_RTN_NULL;
    *rec = SysTimerRec{0, m->target, m->parm, m->msg, 0, static_cast<uint8_t>(m->periodic ? 1 : 0)};
    // Start writes the id into rec->timerId. On failure the record is freed, so no handle escapes.
    if (!m_timerThread.Start(static_cast<uint32_t>(ms), TimerExpired, rec, &rec->timerId)) {
        OnFree(rec);
        return IM_RTN_NULL;
    }
    return rec;
}

void* CSystemM::OnStopTimer(MSGP)
{
    MPARMPTR(SysTimerRec*, rec);
    // A record whose timer is no longer known is not ours to free.
    if (rec && m_timerThread.Kill(rec->timerId))
        OnFree(rec);
    return IM_RTN_NOTHING;
}

void* CSystemM::OnHoldTimer(MSGP)
{
    MPARMPTR(const MSGS_SysHoldTimer*, m);
    if (m && m->timer)
        m_timerThread.Hold(m->timer->timerId, m->expiries);
    return IM_RTN_NOTHING;
}

void* CSystemM::OnTakeHeldTimer(MSGP)
{
    MPARMPTR(SysTimerRec*, rec);
    return rec ? MRTNVAL(m_timerThread.TakeHeld(rec->timerId)) : IM_RTN_NULL;
}

// On the timer thread: a one-shot timer ends after its first delivery, a
// periodic one at the first answer 0.
void CSystemM::TimerExpired(uint32_t, void* context)
{
    auto* rec = static_cast<SysTimerRec*>(context);
    void* answer = rec->target->Msg(rec->msg, rec->parm);
    // A periodic timer keeps running while its target answers non-null; a one-shot timer goes on
    // to stop after its only delivery.
    if (rec->periodic && answer)
        return;
    // The stop goes through the system object's message, which frees rec when its timer is still
    // known; rec is not touched after this call.
    if (IMObject* system = pgp[hSystem])
        system->Msg(MSG_SysStopTimer, rec);
}
