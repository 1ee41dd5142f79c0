#include "net/WorkerGate.h"

#include "net/NetLimits.h"
#include "net/NetSocket.h"

#include <basekit.h>

WorkerGate& Gate()
{
    static WorkerGate gate;
    return gate;
}

bool WorkerGate::Admit(uint64_t* ticket)
{
    std::lock_guard<std::mutex> lk(m_lock);
    if (m_stopping)
        return false;
    ++m_pending;
    *ticket = m_nextTicket++;
    return true;
}

void WorkerGate::PassSkipped()
{
    while (!m_skipped.empty() && *m_skipped.begin() == m_serving) {
        m_skipped.erase(m_skipped.begin());
        ++m_serving;
    }
}

void WorkerGate::Skip(uint64_t ticket)
{
    std::lock_guard<std::mutex> lk(m_lock);
    m_skipped.insert(ticket);
    PassSkipped();
    m_cv.notify_all();
}

bool WorkerGate::Enter(uint64_t ticket)
{
    std::unique_lock<std::mutex> lk(m_lock);
    m_cv.wait(lk, [&] {
        return m_stopping || (ticket == m_serving && m_running < Limits().maxWorkers.load());
    });
    if (m_stopping) {
        // Every place counts as passed: nobody waits behind this one.
        m_skipped.insert(ticket);
        PassSkipped();
        m_cv.notify_all();
        return false;
    }
    ++m_serving;
    PassSkipped();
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
    lk.unlock();
    JoinRetired();
}

void WorkerGate::Retire(IMsgQueue* queue)
{
    std::lock_guard<std::mutex> lk(m_lock);
    m_retired.push_back(queue);
}

void WorkerGate::JoinRetired()
{
    std::vector<IMsgQueue*> retired;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        retired.swap(m_retired);
    }
    // The last reference: the queue ends its worker, waits for the thread
    // and goes, all on this thread.
    for (IMsgQueue* q : retired)
        q->Release();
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
