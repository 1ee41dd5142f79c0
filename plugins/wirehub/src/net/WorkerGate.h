#pragma once
// The one place the request workers meet: it counts the requests made and
// not yet finished, lets a bounded number run at once (the rest wait in the
// order they came), knows their open sockets, and at shutdown refuses new
// requests, shuts the open sockets down so that blocked calls return, and
// waits until every worker has finished.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

class IMsgQueue;

class WorkerGate {
public:
    // On the requesting thread, before a worker is made: its place in the
    // order of requests; false once the shutdown began (the request is
    // refused).
    bool Admit(uint64_t* ticket);
    // A place whose worker will never run: the next ones do not wait for it.
    void Skip(uint64_t ticket);
    // The worker's own thread: waits for its turn; false when shutting down.
    bool Enter(uint64_t ticket);
    void Leave();
    // After the worker's last step: the request is finished.
    void Finished();
    // A finished worker's queue, handed over by the worker's last step: its
    // thread is ended and waited for, and the queue let go, by JoinRetired on
    // another thread. A queue closed by its own worker would end its thread
    // unwaited-for, still freeing memory while the program shuts down.
    void Retire(IMsgQueue* queue);
    // Ends and waits for the threads of the retired queues and lets the
    // queues go; never on a worker's own thread.
    void JoinRetired();
    void Track(int fd);
    void Untrack(int fd);
    // Refuses new requests, shuts the open sockets, waits until every
    // request has finished and every worker thread has ended.
    void Stop();
    bool Stopping();
    // Requests made and not finished yet.
    int32_t Pending();

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    void PassSkipped();
    std::set<int> m_fds;
    std::vector<IMsgQueue*> m_retired;
    std::set<uint64_t> m_skipped;
    uint64_t m_nextTicket = 0;
    uint64_t m_serving = 0;   // tickets below this have been let in
    int32_t m_running = 0;
    int32_t m_pending = 0;    // admitted and not finished
    bool m_stopping = false;
};

WorkerGate& Gate();
