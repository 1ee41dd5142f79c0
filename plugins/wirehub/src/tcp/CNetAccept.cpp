/*
 * Serves one accepted server connection on the worker queue made for it. Make admits it through
 * the gate, and the MSG_NetAcceptRun the server posts runs it once; then the object releases
 * itself and tells the gate it finished. Failures reach the handler as MSG_NetAcceptError, stage 2
 * for receiving and 3 for sending.
 */
#include "tcp/CNetAccept.h"

#include <new>

#include "basekit/protocol/NetMsgs.h"
#include "net/NetSocket.h"
#include "net/WorkerGate.h"

CNetAccept::CNetAccept(IMsgQueue* queue, IMObject* handler) : m_queue(queue), m_handler(handler) {}

CNetAccept::~CNetAccept()
{
    if (m_socket >= 0) {
        Gate().Untrack(m_socket);
        netsock::Close(m_socket);
    }
    if (m_load)
        m_load->Ended();
    // Its own thread runs this: another thread ends the queue.
    if (m_queue)
        Gate().Retire(m_queue);
}

IMObject* CNetAccept::Make(IMsgQueue* queue, void* handler)
{
    uint64_t ticket = 0;
    if (!Gate().Admit(&ticket))
        return nullptr;
    // Connections do not wait in the order of requests; the gate only
    // knows of them so that the program's end waits for them.
    Gate().Skip(ticket);
    auto* c = new (std::nothrow) CNetAccept(queue, static_cast<IMObject*>(handler));
    // Without the object the admission is given back at once, so the gate does not wait for it.
    if (!c)
        Gate().Finished();
    return c;
}

void CNetAccept::Run(int socket)
{
    m_socket = socket;
    Gate().Track(m_socket);
    m_request.Reset(MakeArray(4096));
    if (!m_request || !m_handler)
        return;
    for (;;) {
        char buf[4096];
        long got = 0;
        m_error = netsock::Recv(m_socket, buf, sizeof buf, &got);
        // The bound counts what is held plus what just came: with 16 MiB already held, any further
        // byte fails with NETERR_TOOLARGE.
        if (m_error == 0 && m_request->ArrayCount() + uint32_t(got) > kMaxRequest)
            m_error = NETERR_TOOLARGE;
        if (m_error != 0) {
            MSGS_NetStageError e{2, m_error};
            m_handler->Msg(MSG_NetAcceptError, &e);
            return;
        }
        m_request->ArrayAppend(buf, uint32_t(got));
        // The handler answers null once the request is whole; each time it sees the whole buffer
        // so far.
        if (!m_handler->Msg(MSG_NetAcceptNeedMore, m_request.Get()))
            break;
    }
    MSGS_NetAcceptRequest r{netsock::PeerAddress(m_socket, nullptr), m_request.Get()};
    ObjRef<IArray> answer(static_cast<IArray*>(m_handler->Msg(MSG_NetAcceptRequest, &r)));
    // Without an answer nothing is sent, and the connection closes as the object goes.
    if (!answer)
        return;
    m_error = netsock::SendAll(m_socket, answer->ArrayData(), answer->ArrayCount());
    if (m_error != 0) {
        MSGS_NetStageError e{3, m_error};
        m_handler->Msg(MSG_NetAcceptError, &e);
    }
}

void* CNetAccept::Msg(uint32_t id, void* parm)
{
    if (id != MSG_NetAcceptRun || !parm)
        return nullptr;
    Run(static_cast<const MSGS_NetAcceptRun*>(parm)->socket);
    Release();
    Gate().Finished();
    return nullptr;
}
