/*
 * Runs one client exchange on its own worker queue. MSG_NetSendRun, if the gate admits it,
 * connects, sends the whole request and with a handler gathers the response until the handler, the
 * peer or the 16 MiB bound ends it, then hands it over as MSG_NetSendResponse. Failures reach the
 * handler as MSG_NetSendError, stage 1 for connecting or a refused admission and 3 for sending;
 * then the object releases itself and tells the gate it finished.
 */
#include "tcp/CNetSend.h"

#include "basekit/protocol/NetMsgs.h"
#include "net/NetSocket.h"
#include "net/WorkerGate.h"

CNetSend::CNetSend(uint32_t address, int32_t port, IArray* request, IMObject* handler, IMsgQueue* queue)
    : m_address(address), m_port(port), m_request(request), m_handler(handler), m_queue(queue)
{
}

CNetSend::~CNetSend()
{
    if (m_request)
        m_request->Release();
    if (m_socket >= 0) {
        Gate().Untrack(m_socket);
        netsock::Close(m_socket);
    }
    if (m_queue)
        Gate().Retire(m_queue);
}

void CNetSend::Fail(int32_t stage)
{
    if (!m_handler)
        return;
    MSGS_NetStageError e{stage, m_error};
    m_handler->Msg(MSG_NetSendError, &e);
}

void CNetSend::Run()
{
    m_socket = netsock::Connect(m_address, m_port, &m_error);
    if (m_socket < 0)
        return Fail(1);
    Gate().Track(m_socket);
    m_error = m_request ? netsock::SendAll(m_socket, m_request->ArrayData(), m_request->ArrayCount()) : 0;
    if (m_error != 0)
        return Fail(3);
    // Once sent, the request is let go before the read, which may take long.
    if (m_request) {
        m_request->Release();
        m_request = nullptr;
    }
    if (!m_handler)
        return;
    ObjRef<IArray> response(MakeArray(4096));
    if (!response)
        return;
    // The peer's close ends the response as a failed receive does.
    for (;;) {
        char buf[4096];
        long got = 0;
        if (netsock::Recv(m_socket, buf, sizeof buf, &got) != 0)
            break;
        // A chunk that would pass 16 MiB is dropped and ends the read; what was gathered before
        // still goes to the handler.
        if (response->ArrayCount() + uint32_t(got) > kMaxResponse)
            break;
        response->ArrayAppend(buf, uint32_t(got));
        if (!m_handler->Msg(MSG_NetSendNeedMore, response.Get()))
            break;
    }
    MSGS_NetSendResponse r{m_address, response.Get()};
    m_handler->Msg(MSG_NetSendResponse, &r);
}

void* CNetSend::Msg(uint32_t id, void* /*parm*/)
{
    if (id != MSG_NetSendRun)
        return nullptr;
    if (Gate().Enter()) {
        Run();
    } else {
        m_error = NETERR_NOTALLOWED;
        Fail(1);
    }
    Release();
    Gate().Finished();
    return nullptr;
}
