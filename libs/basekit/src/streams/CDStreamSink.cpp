/*
 * The endpoints of a stream chain. Each sink collects the bytes written to it into a string, an
 * array or a caller's fixed block, chosen by the factory that made it. A file sink collects into a
 * string or array of its own and hands it to the services object when the run ends. OnBegin
 * empties the collector, OnWrite appends to it, and OnResultSize reports how much was collected.
 */
#include "streams/CDStreamSink.h"

#include <cstring>
#include <new>

#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"

namespace {

constexpr uint32_t kFileSinkGrow = 0x40000;

} // namespace

CDStreamSink* CDStreamSink::MakeStr(IStr* str, bool owns)
{
    if (!str)
        return nullptr;
    auto* sink = new (std::nothrow) CDStreamSink();
    if (!sink)
        return nullptr;
    sink->m_str = str;
    // Says whether the destructor releases the string or the array.
    sink->m_ownsCollector = owns ? 1 : 0;
    return sink;
}

CDStreamSink* CDStreamSink::MakeArray(IArray* array, bool owns)
{
    if (!array)
        return nullptr;
    auto* sink = new (std::nothrow) CDStreamSink();
    if (!sink)
        return nullptr;
    sink->m_array = array;
    sink->m_ownsCollector = owns ? 1 : 0;
    return sink;
}

CDStreamSink* CDStreamSink::MakeMem(void* bytes, uint32_t capacity)
{
    // A null block is accepted only with zero capacity, which refuses every non-empty write.
    if (!bytes && capacity)
        return nullptr;
    auto* sink = new (std::nothrow) CDStreamSink();
    if (!sink)
        return nullptr;
    sink->m_memBase = static_cast<uint8_t*>(bytes);
    sink->m_memCapacity = capacity;
    sink->m_memWrite = sink->m_memBase;
    return sink;
}

IDStream* MakeDSArySink(IArray* array)
{
    return CDStreamSink::MakeArray(array, false);
}

IDStream* MakeDSStrSink(IStr* str)
{
    return CDStreamSink::MakeStr(str, false);
}

IDStream* MakeDSMemSink(void* bytes, uint32_t capacity)
{
    return CDStreamSink::MakeMem(bytes, capacity);
}

IDStream* MakeDSFileSink(const char16_t* path, bool text)
{
    if (!path || !*path)
        return nullptr;
    CDStreamSink* sink = nullptr;
    if (text) {
        IStr* str = ::MakeStr();
        sink = CDStreamSink::MakeStr(str, true);
        // The collector belongs to no sink until the sink exists, so it is released here when the
        // sink could not be made.
        if (!sink && str)
            str->Release();
    } else {
        IArray* array = ::MakeArray(kFileSinkGrow);
        sink = CDStreamSink::MakeArray(array, true);
        if (!sink && array)
            array->Release();
    }
    if (sink)
        sink->SetPath(path);
    return sink;
}

CDStreamSink::~CDStreamSink()
{
    if (m_ownsCollector) {
        if (m_str)
            m_str->Release();
        if (m_array)
            m_array->Release();
    }
}

void* CDStreamSink::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DSBegin: return OnBegin();
    case MSG_DSEnd: return OnEnd();
    case MSG_DSWrite: return OnWrite(MPPTR);
    case MSG_DSResultSize: return OnResultSize();
    }
    return MSGFWDBASE(CDStream, MSGID);
}

void* CDStreamSink::OnBegin()
{
    if (m_str)
        m_str->StrClear();
    if (m_array)
        m_array->ArrayClear();
    m_memWrite = m_memBase;
    m_memWritten = 0;
    ConsumerBegin();
    return IM_RTN_NOTHING;
}

void* CDStreamSink::OnEnd()
{
    ConsumerEnd();
    // The consumer hears the end first. The file is written only when this sink's own status word
    // is still OK and a path is set.
    if (m_status == DSSTATUS_OK && !m_path.empty() && !WriteFile())
        m_status = DSSTATUS_FILE;
    return IM_RTN_NOTHING;
}

// A 0 unit ends the text: the terminator that a text-file source delivers
// must not become a character of the string (and of the file written from
// it). Blocks are bytes and may start at an odd address; the units reach the
// string through an aligned copy then.
void CDStreamSink::AppendUnits(const uint8_t* data, uint32_t units)
{
    for (uint32_t i = 0; i < units; ++i) {
        // Example: the bytes 'h',0,'i',0,0,0 give 3 units, cut to 2 at the zero unit, so "hi" is
        // appended.
        if (data[2 * i] == 0 && data[2 * i + 1] == 0) {
            units = i;
            break;
        }
    }
    if (!units)
        return;
    if ((reinterpret_cast<uintptr_t>(data) & (alignof(char16_t) - 1)) == 0) {
        m_str->StrAppendN(reinterpret_cast<const char16_t*>(data), units);
        return;
    }
    std::u16string copy(units, u'\0');
    std::memcpy(copy.data(), data, size_t(units) * 2);
    m_str->StrAppendN(copy.data(), units);
}

bool CDStreamSink::WriteFile()
{
    IMObject* svc = pgp[hServices];
    if (!svc)
        return false;
    if (m_str) {
        MSGS_SvcWriteText m{m_path.c_str(), m_str};
        return MsgBool(svc->Msg(MSG_SvcWriteText, &m));
    }
    MSGS_SvcWriteFile m{m_path.c_str(), m_array->ArrayData(), m_array->ArrayCount()};
    return MsgBool(svc->Msg(MSG_SvcWriteFile, &m));
}

void* CDStreamSink::OnWrite(MSGP)
{
    MPARMPTR(MSGS_ArrayAppend*, pmsg);
    if (!pmsg || (!pmsg->data && pmsg->n))
        return IM_RTN_NULL;
    uint32_t n = pmsg->n;
    if (m_str) {
        // An odd final byte is dropped by n / 2. Even so, all n bytes are reported as taken.
        AppendUnits(static_cast<const uint8_t*>(pmsg->data), n / 2);
        return MsgParm(n);
    }
    if (m_array) {
        if (n && !m_array->ArrayAppend(pmsg->data, n)) {
            Status(DSSTATUS_FULL);
            return IM_RTN_NULL;
        }
        return MsgParm(n);
    }
    // m_memWritten never exceeds the capacity, so the subtraction cannot wrap. Example: with
    // capacity 8, 6 bytes written and n=3, 3 > 2, so the sink is full and nothing is copied.
    if (n > m_memCapacity - m_memWritten) {
        Status(DSSTATUS_FULL);
        return IM_RTN_NULL;
    }
    if (n)
        std::memcpy(m_memWrite, pmsg->data, n);
    m_memWrite += n;
    m_memWritten += n;
    return MsgParm(n);
}

void* CDStreamSink::OnResultSize()
{
    // The string's size is counted in units, and the other collectors' sizes in bytes.
    if (m_status != DSSTATUS_OK)
        return IM_RTN_NULL;
    if (m_str)
        return MsgParm(m_str->StrLength());
    if (m_array)
        return MsgParm(m_array->ArrayCount());
    return MsgParm(m_memWritten);
}
