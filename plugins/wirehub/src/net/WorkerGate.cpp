#include "net/WorkerGate.h"

#include <cassert>

#include "net/NetLimits.h"
#include "net/NetSocket.h"

#include <basekit.h>

WorkerGate& Gate()
{
    static WorkerGate gate;
    return gate;
}

WorkerGate::~WorkerGate()
{
    std::thread reaper;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        m_reaperQuit = true;
        reaper = std::move(m_reaper);
    }
    m_reapWake.notify_all();
    if (reaper.joinable())
        reaper.join();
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

WorkerGate::Starts WorkerGate::TakeDue()
{
    Starts due;
    PassSkipped();
    while (!m_stopping && m_running < Limits().maxWorkers.load()) {
        auto it = m_waiting.find(m_serving);
        if (it == m_waiting.end())
            break;
        due.push_back(it->second);
        m_let.insert(it->second.queue);
        m_waiting.erase(it);
        ++m_serving;
        ++m_running;
        PassSkipped();
    }
    return due;
}

void WorkerGate::Launch(const Starts& due)
{
    for (const Waiting& s : due) {
        // The first post starts the queue's thread.
        if (s.queue->MQPost(s.worker, s.work, 0, nullptr))
            continue;
        // The worker lets go of what it holds and retires its queue, whose
        // place the gate gives back once the queue is let go; the requester
        // hears nothing more of it, as of a request without a reply object.
        s.worker->Release();
        Finished();
    }
}

bool WorkerGate::Unused(uint64_t ticket) const
{
    return ticket >= m_serving && ticket < m_nextTicket && m_skipped.count(ticket) == 0 && m_waiting.count(ticket) == 0;
}

void WorkerGate::Skip(uint64_t ticket)
{
    Starts due;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        assert(Unused(ticket) && "a ticket is skipped once, and only one that was given");
        m_skipped.insert(ticket);
        due = TakeDue();
        m_cv.notify_all();
    }
    Launch(due);
}

void WorkerGate::Start(uint64_t ticket, IMsgQueue* queue, IMObject* worker, uint32_t work)
{
    Starts due;
    bool refused = false;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        assert(Unused(ticket) && "a ticket is handed over once, and only one that was given");
        refused = m_stopping;
        if (!refused) {
            m_waiting[ticket] = Waiting{queue, worker, work};
            due = TakeDue();
        }
    }
    if (refused) {
        // Refused by Enter: the worker ends with its failure result here.
        worker->Msg(work, nullptr);
        return;
    }
    Launch(due);
}

bool WorkerGate::Enter()
{
    std::lock_guard<std::mutex> lk(m_lock);
    return !m_stopping;
}

void WorkerGate::Finished()
{
    std::lock_guard<std::mutex> lk(m_lock);
    assert(m_pending > 0 && "each request finishes once, after it was admitted");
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
    Starts turnedAway;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        m_stopping = true;
        for (int fd : m_fds)
            netsock::Shutdown(fd);
        for (auto& [ticket, s] : m_waiting) {
            m_skipped.insert(ticket);
            turnedAway.push_back(s);
        }
        m_waiting.clear();
        PassSkipped();
        m_cv.notify_all();
    }
    // The waiting requests never get a thread: each worker's message runs
    // here, Enter refuses it, and the requester gets its failure result.
    for (const Waiting& s : turnedAway)
        s.worker->Msg(s.work, nullptr);
    std::thread reaper;
    {
        std::unique_lock<std::mutex> lk(m_lock);
        m_cv.wait(lk, [&] { return m_pending == 0; });
        m_reaperQuit = true;
        reaper = std::move(m_reaper);
    }
    m_reapWake.notify_all();
    if (reaper.joinable())
        reaper.join();
    JoinRetired();
}

void WorkerGate::Open()
{
    std::lock_guard<std::mutex> lk(m_lock);
    if (m_pending != 0)
        return;   // a stop still under way keeps refusing
    m_stopping = false;
    m_reaperQuit = false;
}

void WorkerGate::Retire(IMsgQueue* queue)
{
    std::lock_guard<std::mutex> lk(m_lock);
    m_retired.push_back(queue);
    // The gate's thread ends the workers' threads as they finish, so that
    // the next waiting request's place comes free without a new request or
    // the shutdown having to come first.
    if (!m_reaper.joinable() && !m_reaperQuit && !m_stopping)
        m_reaper = std::thread(&WorkerGate::ReaperLoop, this);
    m_reapWake.notify_one();
}

std::vector<IMsgQueue*> WorkerGate::TakeRetired(int32_t* counted)
{
    std::vector<IMsgQueue*> retired;
    retired.swap(m_retired);
    // Whether a queue holds a place is read before it goes: a new queue may
    // be made at its address right after.
    *counted = 0;
    for (IMsgQueue* q : retired)
        *counted += int32_t(m_let.erase(q));
    if (!retired.empty())
        ++m_reaping;
    return retired;
}

void WorkerGate::Reap(const std::vector<IMsgQueue*>& queues, int32_t counted)
{
    // The last reference: the queue ends its worker, waits for the thread
    // and goes, all on this thread.
    for (IMsgQueue* q : queues)
        q->Release();
    Starts due;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        m_running -= counted;
        --m_reaping;
        due = TakeDue();
        m_cv.notify_all();
    }
    Launch(due);
}

void WorkerGate::ReaperLoop()
{
    std::unique_lock<std::mutex> lk(m_lock);
    for (;;) {
        m_reapWake.wait(lk, [&] { return m_reaperQuit || !m_retired.empty(); });
        if (m_reaperQuit)
            return;
        int32_t counted = 0;
        std::vector<IMsgQueue*> retired = TakeRetired(&counted);
        lk.unlock();
        Reap(retired, counted);
        lk.lock();
    }
}

void WorkerGate::JoinRetired()
{
    int32_t counted = 0;
    std::vector<IMsgQueue*> retired;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        retired = TakeRetired(&counted);
    }
    if (!retired.empty())
        Reap(retired, counted);
    // Queues the gate's thread took before are gone too once this returns.
    std::unique_lock<std::mutex> lk(m_lock);
    m_cv.wait(lk, [&] { return m_reaping == 0; });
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
