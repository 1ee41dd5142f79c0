#include "streams/CZLibFilter.h"

#include "basekit/system/ISystem.h"

CZLibFilter::~CZLibFilter()
{
    if (m_buffer)
        SysFree(m_buffer);
}

bool CZLibFilter::AllocBuffer()
{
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
