#include "streams/CCompressZLib.h"

IDStream* MakeCompressZLib()
{
    return CCompressZLib::Make();
}

bool CCompressZLib::Start()
{
    Stop();   // a run that was stopped early left its state behind
    m_zs = z_stream{};
    m_lastResult = deflateInit2(&m_zs, kZLibLevel, Z_DEFLATED, kZLibWindowBits, kZLibMemLevel, Z_DEFAULT_STRATEGY);
    if (m_lastResult != Z_OK) {
        Status(DSSTATUS_ZLIB);
        return false;
    }
    m_zActive = 1;
    m_needsInit = 0;
    return true;
}

void* CCompressZLib::OnBegin()
{
    m_lastResult = Z_OK;
    m_status = DSSTATUS_OK;
    m_needsInit = 1;
    ConsumerBegin();
    return IM_RTN_NOTHING;
}

void* CCompressZLib::OnWrite(MSGP)
{
    MPARMPTR(MSGS_ArrayAppend*, pmsg);
    if (!pmsg || (!pmsg->data && pmsg->n))
        return IM_RTN_NULL;
    if (Status() != DSSTATUS_OK)
        return IM_RTN_NULL;
    if (m_needsInit && !Start())
        return IM_RTN_NULL;
    m_zs.next_in = static_cast<Bytef*>(const_cast<void*>(pmsg->data));
    m_zs.avail_in = pmsg->n;
    do {
        if (Status() != DSSTATUS_OK)
            return IM_RTN_NULL;
        ResetOutput();
        m_lastResult = deflate(&m_zs, Z_SYNC_FLUSH);
        // Z_BUF_ERROR only says that a call found nothing left to do.
        if (m_lastResult != Z_OK && !(m_lastResult == Z_BUF_ERROR && Produced() == 0)) {
            Status(DSSTATUS_DEFLATE);
            return IM_RTN_NULL;
        }
        if (!PassOn(m_buffer, Produced()))
            return IM_RTN_NULL;
    } while (m_zs.avail_out == 0 || m_zs.avail_in != 0);
    return MsgParm(pmsg->n);
}

// Ends the zlib stream; the trailer may take more than one buffer.
bool CCompressZLib::Finish()
{
    if (m_needsInit && !Start())   // a run of no bytes still makes a whole stream
        return false;
    for (;;) {
        ResetOutput();
        m_lastResult = deflate(&m_zs, Z_FINISH);
        if (m_lastResult != Z_OK && m_lastResult != Z_STREAM_END) {
            Status(DSSTATUS_DEFLATE);
            return false;
        }
        if (!PassOn(m_buffer, Produced()))
            return false;
        if (m_lastResult == Z_STREAM_END)
            return true;
    }
}

void* CCompressZLib::OnEnd()
{
    if (Status() == DSSTATUS_OK)
        Finish();
    Stop();
    ConsumerEnd();
    return IM_RTN_NOTHING;
}
