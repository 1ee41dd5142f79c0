/*
 * Carries a pipe's notices to its owner. Leave, on any thread, queues a notice under the lock and
 * posts one delivery for it to the owner's queue; each delivery, on the owner's thread, takes the
 * oldest notice, hands it to the current owner and lets go of what the owner does not take. Close
 * stops delivery and cancels the posts still waiting.
 */
#include "tcp/PipeCourier.h"

#include "basekit/protocol/NetMsgs.h"

namespace {

constexpr uint32_t kCourierDeliver = MSG_PipeReceived + 0x40;   // the courier's own, never an owner's

} // namespace

PipeCourier::PipeCourier(IMObject* owner, IMsgQueue* ownerQueue) : m_owner(owner), m_ownerQueue(ownerQueue) {}

PipeCourier::~PipeCourier() { Close(); }

void PipeCourier::SetOwner(IMObject* owner, IMsgQueue* ownerQueue)
{
    std::lock_guard<std::mutex> lk(m_lock);
    m_owner = owner;
    m_ownerQueue = ownerQueue;
}

void PipeCourier::SetOwnerFrom(PipeCourier& other)
{
    IMObject* owner = nullptr;
    IMsgQueue* queue = nullptr;
    {
        std::lock_guard<std::mutex> lk(other.m_lock);
        owner = other.m_owner;
        queue = other.m_ownerQueue;
    }
    SetOwner(owner, queue);
}

void PipeCourier::Leave(const Notice& n)
{
    std::lock_guard<std::mutex> lk(m_lock);
    m_waiting.push_back(n);
    // Without a queue the notice waits until Close lets it go.
    if (!m_closed && m_ownerQueue)
        m_ownerQueue->MQPost(this, kCourierDeliver, 0, nullptr);
}

void PipeCourier::Drop(Notice& n)
{
    if (n.frame)
        n.frame->Release();
    if (n.accepted)
        n.accepted->Release();
    n = Notice();
}

void PipeCourier::Close()
{
    std::deque<Notice> left;
    IMsgQueue* q = nullptr;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        // The pipe calls it and the destructor calls it again; the second call does nothing.
        if (m_closed)
            return;
        m_closed = true;
        left.swap(m_waiting);
        q = m_ownerQueue;
    }
    // Removes this courier's deliveries still queued on the owner's queue, so none arrives after
    // it is gone.
    if (q) {
        MSGS_MQCancel cancel{this, 0};
        q->Msg(MSG_MQCancel, &cancel);
    }
    for (Notice& n : left)
        Drop(n);
}

void* PipeCourier::Msg(uint32_t id, void* /*parm*/)
{
    if (id != kCourierDeliver)
        return nullptr;
    Notice n;
    IMObject* owner = nullptr;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        if (m_closed || m_waiting.empty())
            return nullptr;
        n = m_waiting.front();
        m_waiting.pop_front();
        owner = m_owner;
    }
    // A notice with msg 0, or one with no owner to receive it, only lets go of its references.
    if (!owner || n.msg == 0) {
        Drop(n);
        return nullptr;
    }
    // The owner may let the pipe, and with it this courier, go while it
    // handles the notice: nothing of the courier is touched afterwards.
    switch (n.msg) {
    // The accepted pipe goes to the owner with its reference; nothing is released here.
    case MSG_PipeAccepted: owner->Msg(n.msg, n.accepted); return nullptr;
    case MSG_PipeConnected: owner->Msg(n.msg, n.pipe); return nullptr;
    case MSG_PipeError: {
        MSGS_PipeError e{n.pipe, n.stage, n.error};
        owner->Msg(n.msg, &e);
        return nullptr;
    }
    case MSG_PipeReceived: {
        MSGS_PipeFrame f{n.pipe, n.frame};
        owner->Msg(n.msg, &f);
        return nullptr;
    }
    // For MSG_PipeSent and any other notice, the owner only looks at the frame, and the courier's
    // reference is released after it.
    default: {
        MSGS_PipeFrame f{n.pipe, n.frame};
        owner->Msg(n.msg, &f);
        if (n.frame)
            n.frame->Release();
        return nullptr;
    }
    }
}
