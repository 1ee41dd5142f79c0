#pragma once
// Carries a pipe's notices to its owner: the pipe's threads leave them
// here, and the owner's queue delivers them one by one on the owner's
// thread. Every reference a notice holds (a sent frame, a received frame,
// an accepted pipe) is let go on that thread, by the delivery or by Close,
// which the pipe calls as it goes, so that no notice outlives its pipe.

#include <basekit.h>

#include <deque>
#include <mutex>

class PipeCourier : public IMObject {
public:
    PipeCourier(IMObject* owner, IMsgQueue* ownerQueue);
    ~PipeCourier() override;

    struct Notice {
        uint32_t msg = 0;             // 0: only let go of the frame
        IMObject* pipe = nullptr;
        IArray* frame = nullptr;
        bool frameToOwner = false;    // the owner takes the frame over
        IMObject* accepted = nullptr; // handed over to the owner
        int32_t stage = 0;
        int32_t error = 0;
    };

    void SetOwner(IMObject* owner, IMsgQueue* ownerQueue);
    // The owner of another courier (an accepted pipe reports to its
    // listening pipe's owner).
    void SetOwnerFrom(PipeCourier& other);
    // Any thread: queues the notice and asks the owner's queue to deliver.
    void Leave(const Notice& n);
    // The owner's thread, as the pipe goes: nothing more is delivered and
    // what waits is let go.
    void Close();

    void* Msg(uint32_t id, void* parm) override;

private:
    void Drop(Notice& n);
    std::mutex m_lock;
    std::deque<Notice> m_waiting;
    IMObject* m_owner;
    IMsgQueue* m_ownerQueue;
    bool m_closed = false;
};
