/*
 * Inflates each written block into the shared output buffer and passes every part produced on.
 * zlib starts at the first block of a run. OnBegin resets the run's state. OnWrite loops until the
 * input is used up and the buffer was not filled. OnEnd checks that the compressed stream reached
 * its end before it stops zlib.
 */
#include "streams/CUncompressZLib.h"

IDStream* MakeUncompressZLib()
{
    return CUncompressZLib::Make();
}

bool CUncompressZLib::Start()
{
    Stop();
    m_zs = z_stream{};
    m_lastResult = inflateInit(&m_zs);
    if (m_lastResult != Z_OK) {
        Status(DSSTATUS_FILE);
        return false;
    }
    m_zActive = 1;
    m_needsInit = 0;
    return true;
}

void* CUncompressZLib::OnBegin()
{
    m_needsInit = 1;
    m_lastResult = Z_OK;
    m_status = DSSTATUS_OK;
    m_ended = 0;
    m_pending = 0;
    ConsumerBegin();
    return IM_RTN_NOTHING;
}

void* CUncompressZLib::OnWrite(MSGP)
{
    MPARMPTR(MSGS_ArrayAppend*, pmsg);
    if (!pmsg || (!pmsg->data && pmsg->n))
        return IM_RTN_NULL;
    if (Status() == DSSTATUS_OK && m_needsInit && !Start())
        return IM_RTN_NULL;
    m_zs.next_in = static_cast<Bytef*>(const_cast<void*>(pmsg->data));
    m_zs.avail_in = pmsg->n;
    while (Status() == DSSTATUS_OK) {
        // After the compressed stream's end, the rest of the input is skipped yet reported as
        // taken.
        if (m_ended)
            break;
        ResetOutput();
        m_lastResult = inflate(&m_zs, Z_NO_FLUSH);
        if (m_lastResult == Z_STREAM_END) {
            m_ended = 1;
        } else if (m_lastResult != Z_OK && !(m_lastResult == Z_BUF_ERROR && Produced() == 0)) {
            Status(DSSTATUS_ZLIB);
            return IM_RTN_NULL;
        }
        m_pending = Produced();
        if (!PassOn(m_buffer, m_pending))
            return IM_RTN_NULL;
        m_pending = 0;
        // A full buffer may leave output inside zlib, so another pass runs even when no input
        // remains.
        if (m_zs.avail_in == 0 && m_zs.avail_out != 0)
            break;
    }
    return Status() == DSSTATUS_OK ? MsgParm(pmsg->n) : IM_RTN_NULL;
}

void* CUncompressZLib::OnEnd()
{
    // Compressed data cut short must not pass for the whole of it.
    if (!m_ended)
        Status(DSSTATUS_ZLIB);
    Stop();
    // The consumer still hears the end after a failure, and the status set before it is already in
    // the chain.
    ConsumerEnd();
    return IM_RTN_NOTHING;
}
