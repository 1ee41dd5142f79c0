#pragma once
// The one place the request workers meet: it counts the requests made and
// not yet finished, lets a bounded number run at once (the rest wait in the
// order they came), knows their open sockets, and at shutdown refuses new
// requests, shuts the open sockets down so that blocked calls return, and
// waits until every worker has finished.
//
// A request that waits for its turn holds no thread: the gate keeps its
// worker and the message that starts it, and posts that message (which
// starts the worker's thread) only when the request is let in. A request
// keeps its place among the running until its thread has ended and been
// waited for, so the threads of the requests never outnumber the bound;
// one thread of the gate's own waits for them as they end.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class IMObject;
class IMsgQueue;

class WorkerGate {
public:
    WorkerGate() = default;
    ~WorkerGate();
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;

    // On the requesting thread, before a worker is made: its place in the
    // order of requests; false once the shutdown began (the request is
    // refused).
    bool Admit(uint64_t* ticket);
    // A place whose worker will never run: the next ones do not wait for it.
    void Skip(uint64_t ticket);
    // Hands over the worker of an admitted place, made on its own worker
    // queue, and the message that does its work. The message is posted when
    // the place's turn comes and fewer than the bound run, at once or when
    // a running one ends. A worker whose message cannot be posted is let go
    // unrun. Once the shutdown began the worker's message is delivered
    // here, on the calling thread: the worker asks Enter, is refused, and
    // ends with its failure result.
    void Start(uint64_t ticket, IMsgQueue* queue, IMObject* worker, uint32_t work);
    // The worker's own thread, before its work: false when shutting down.
    bool Enter();
    // After the worker's last step: the request is finished.
    void Finished();
    // A finished worker's queue, handed over by the worker's last step: its
    // thread is ended and waited for, and the queue let go, on another
    // thread. A queue closed by its own worker would end its thread
    // unwaited-for, still freeing memory while the program shuts down.
    void Retire(IMsgQueue* queue);
    // Ends and waits for the threads of the retired queues and lets the
    // queues go, including those the gate's own thread is ending just now;
    // never on a worker's own thread.
    void JoinRetired();
    void Track(int fd);
    void Untrack(int fd);
    // Refuses new requests, ends the waiting ones with their failure result
    // without a thread, shuts the open sockets, waits until every request
    // has finished and every worker thread has ended.
    void Stop();
    // A service made after an earlier one stopped (the plug-in loaded again
    // in the same process) takes requests again. Stop has waited for every
    // request and thread, so nothing of the earlier service is left to meet.
    void Open();
    bool Stopping();
    // Requests made and not finished yet.
    int32_t Pending();

private:
    struct Waiting {
        IMsgQueue* queue;
        IMObject* worker;
        uint32_t work;
    };
    using Starts = std::vector<Waiting>;

    void PassSkipped();
    // Under the lock: takes the waiting starts whose turn has come while
    // fewer than the bound run, counting each as running.
    Starts TakeDue();
    // Under the lock: the ticket is one Admit gave and nothing has been
    // done with it yet (neither skipped, nor handed over, nor let in).
    bool Unused(uint64_t ticket) const;
    // Without the lock: posts each start's message.
    void Launch(const Starts& due);
    // Without the lock: ends the threads of the queues and lets them go;
    // counted of them were let in by the gate, whose places are given back.
    void Reap(const std::vector<IMsgQueue*>& queues, int32_t counted);
    // Under the lock: takes the retired queues, and how many of them hold a
    // place among the running.
    std::vector<IMsgQueue*> TakeRetired(int32_t* counted);
    void ReaperLoop();

    std::mutex m_lock;
    std::condition_variable m_cv;
    std::condition_variable m_reapWake;
    std::set<int> m_fds;
    std::vector<IMsgQueue*> m_retired;
    std::set<uint64_t> m_skipped;
    std::map<uint64_t, Waiting> m_waiting;   // handed over, not let in yet
    std::set<IMsgQueue*> m_let;              // let in, thread not waited for yet
    std::thread m_reaper;
    uint64_t m_nextTicket = 0;
    uint64_t m_serving = 0;   // tickets below this have been let in or skipped
    int32_t m_running = 0;    // let in, thread not waited for yet
    int32_t m_pending = 0;    // admitted and not finished
    int32_t m_reaping = 0;    // batches of retired queues being ended now
    bool m_stopping = false;
    bool m_reaperQuit = false;
};

WorkerGate& Gate();
