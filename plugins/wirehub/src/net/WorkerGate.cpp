#include "net/WorkerGate.h"

#include "net/NetLimits.h"
#include "net/NetSocket.h"

WorkerGate& Gate()
{
    static WorkerGate gate;
    return gate;
}

bool WorkerGate::Admit()
{
    std::lock_guard<std::mutex> lk(m_lock);
    if (m_stopping)
        return false;
    ++m_pending;
    return true;
}

bool WorkerGate::Enter()
{
    std::unique_lock<std::mutex> lk(m_lock);
    const uint64_t ticket = m_nextTicket++;
    m_cv.wait(lk, [&] {
        return m_stopping || (ticket == m_serving && m_running < Limits().maxWorkers.load());
    });
    if (ticket == m_serving)
        ++m_serving;
    if (m_stopping) {
        // Let the tickets behind this one through to see the shutdown too.
        if (ticket >= m_serving)
            m_serving = ticket + 1;
        m_cv.notify_all();
        return false;
    }
    ++m_running;
    m_cv.notify_all();
    return true;
}

void WorkerGate::Leave()
{
    std::lock_guard<std::mutex> lk(m_lock);
    --m_running;
    m_cv.notify_all();
}

void WorkerGate::Finished()
{
    std::lock_guard<std::mutex> lk(m_lock);
    --m_pending;
    m_cv.notify_all();
}

void WorkerGate::Track(int fd)
{
    std::lock_guard<std::mutex> lk(m_lock);
    if (m_stopping)
        netsock::Shutdown(fd);
    m_fds.insert(fd);
}

void WorkerGate::Untrack(int fd)
{
    std::lock_guard<std::mutex> lk(m_lock);
    m_fds.erase(fd);
}

void WorkerGate::Stop()
{
    std::unique_lock<std::mutex> lk(m_lock);
    m_stopping = true;
    for (int fd : m_fds)
        netsock::Shutdown(fd);
    m_cv.notify_all();
    m_cv.wait(lk, [&] { return m_pending == 0; });
}

bool WorkerGate::Stopping()
{
    std::lock_guard<std::mutex> lk(m_lock);
    return m_stopping;
}

int32_t WorkerGate::Pending()
{
    std::lock_guard<std::mutex> lk(m_lock);
    return m_pending;
}
