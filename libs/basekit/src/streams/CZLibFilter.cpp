/*
 * Buffer and zlib-state handling shared by both filters. Stop must run before the buffer is freed,
 * and before each new init.
 */
#include "streams/CZLibFilter.h"

#include "basekit/system/ISystem.h"

CZLibFilter::~CZLibFilter()
{
    Stop();
    if (m_buffer)
        SysFree(m_buffer);
}

void* CZLibFilter::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DSBegin: return OnBegin();
    case MSG_DSWrite: return OnWrite(MPPTR);
    case MSG_DSEnd: return OnEnd();
    }
    return MSGFWDBASE(CDStream, MSGID);
}

void CZLibFilter::Stop()
{
    if (m_zActive)
        m_endStream(&m_zs);
    m_zActive = 0;
}

bool CZLibFilter::AllocBuffer()
{
    // SysAlloc needs the system object. Without it, no filter is made.
    if (!KvSystem())
        return false;
    m_buffer = static_cast<uint8_t*>(SysAlloc(kOutputBufferSize));
    m_bufferSize = m_buffer ? kOutputBufferSize : 0;
    return m_buffer != nullptr;
}

void CZLibFilter::ResetOutput()
{
    m_zs.next_out = m_buffer;
    m_zs.avail_out = m_bufferSize;
}
