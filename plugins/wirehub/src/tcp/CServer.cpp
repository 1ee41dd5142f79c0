#include "tcp/CServer.h"

#include <chrono>

#include "net/NetSocket.h"
#include "net/WorkerGate.h"
#include "tcp/CNetAccept.h"

namespace {

constexpr uint32_t kServerLoopback = 0x7F000001;

} // namespace

std::atomic<int32_t> CServer::s_retryMs{100};

CServer::CServer(int32_t port, NetConnFactory factory, void* user, IMsgQueue* queue)
    : m_queue(queue), m_user(user), m_factory(factory), m_load(std::make_shared<ServerLoad>())
{
    int32_t error = 0;
    m_listen = netsock::Listen(kServerLoopback, port, &error);
    m_error = error;
}

CServer::~CServer()
{
    m_running = false;
    {
        std::lock_guard<std::mutex> lk(m_load->lock);
        m_load->stopping = true;
        m_load->changed.notify_all();
    }
    // The waiting accept returns at once; the queue's end waits for the
    // loop's thread.
    if (m_listen >= 0)
        netsock::Shutdown(m_listen);
    if (m_queue)
        m_queue->Release();
    if (m_listen >= 0)
        netsock::Close(m_listen);
}

// Waits a little after a failed accept, so that an accept that keeps
// failing (no descriptors left) does not spin; false once stopping.
bool CServer::Pause()
{
    std::unique_lock<std::mutex> lk(m_load->lock);
    m_load->changed.wait_for(lk, std::chrono::milliseconds(s_retryMs.load()),
                             [&] { return m_load->stopping; });
    return m_running;
}

void CServer::Loop()
{
    // Without a listener there is nothing to accept.
    while (m_running && m_listen >= 0) {
        {
            std::unique_lock<std::mutex> lk(m_load->lock);
            m_load->changed.wait(lk, [&] {
                return m_load->stopping || m_load->active < ServerLoad::kMaxConnections;
            });
        }
        if (!m_running)
            break;
        int32_t error = 0;
        m_accepted = netsock::Accept(m_listen, &error);
        if (m_accepted < 0) {
            m_error = error;
            if (!Pause())
                break;
            continue;
        }
        if (!m_running) {
            netsock::Close(m_accepted);
            break;
        }
        // The threads of connections that ended are waited for here.
        Gate().JoinRetired();
        IMsgQueue* q = MakeMsgQueue2(MQTYPE_THREAD);
        IMObject* conn = q && m_factory ? m_factory(q, m_user) : nullptr;
        if (!conn) {
            if (q)
                q->Release();
            netsock::Close(m_accepted);
            continue;
        }
        if (auto* ours = dynamic_cast<CNetAccept*>(conn))
            ours->CountIn(m_load);
        const MSGS_NetAcceptRun run{m_queue, m_accepted};
        if (!q->MQPost(conn, MSG_NetAcceptRun, sizeof run, &run)) {
            netsock::Close(m_accepted);
            conn->Release();
        }
        m_accepted = -1;
    }
}

void* CServer::Msg(uint32_t id, void* /*parm*/)
{
    switch (id) {
    case MSG_NetServerRun: Loop(); return nullptr;
    case MSG_NetServerStop: m_running = false; return nullptr;
    case MSG_NetServerPort: return MsgResult(m_listen >= 0 ? netsock::LocalPort(m_listen) : 0);
    case MSG_NetServerError: return MsgResult(m_error.load());
    default: return nullptr;
    }
}
