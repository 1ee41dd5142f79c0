#pragma once
// The timer manager behind ITimeMgr: a clock in milliseconds and an array of
// timer entries, visited at each tick.

#include <atomic>
#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/timers/ITimeMgr.h"

class IArray;
class ISystem;
struct SysTimerRec;

class CTimeMgr : public ITimeMgr {
public:
    explicit CTimeMgr(IArray* entries);
    ~CTimeMgr() override;

    void* Msg(MSGDISPATCH) override;

    // Starts the periodic clock timer; false when the system object refused.
    bool StartClock();

    struct Entry {
        IMObject* target;
        uint32_t msg;
        uint32_t id;
        int32_t interval;   // milliseconds
        int32_t due;        // on the clock
        uint32_t paused;    // 0 or 1
    };

private:
    void* OnClock();
    void* OnAdd(MSGP);
    void* OnRemove(MSGP);
    void* OnList(MSGP);
    void* OnRestart(MSGP);
    void* OnPause(MSGP);
    void* OnResume(MSGP);
    void* OnPostClock();

    // The first entry with the id and its index, or null.
    Entry* Find(uint32_t id, uint32_t* index = nullptr);
    // Where a timer met during a tick stands after its owner has run: the
    // owner may have added, removed or restarted timers meanwhile.
    bool Relocate(const Entry& was, uint32_t* index);
    // A due time `ms` after the clock. The clock runs in 32 bits and wraps
    // after about 24 days; due times are compared by their distance from it.
    int32_t After(int32_t ms) const;
    bool IsLater(int32_t due) const;
    // Moves the clock on by the steps the clock timer let pass quietly.
    void CatchUp();
    // Tells the clock timer how far the nearest running timer lies ahead.
    void PublishNextDue();
    // The clock timer's held steps whose time has come, taken as quiet steps.
    uint32_t TakeHeldSteps();
    // On the timer thread, after a quiet step: lets the timer thread sleep
    // through the steps that will be quiet as well.
    void HoldQuietSteps(uint32_t quiet);

    int32_t m_clock = 0;
    int32_t m_step = 10;
    uint32_t m_nextId = kTimeFirstAutoId;
    IArray* m_entries;
    // Read on the timer thread too, which may call before it is stored.
    std::atomic<SysTimerRec*> m_clockTimer{nullptr};
    // The system object that runs the clock's timer: the timer thread holds
    // the timer through it, never through the table, whose slots the main
    // thread may write meanwhile.
    std::atomic<ISystem*> m_clockSystem{nullptr};
    // The clock timer posts a tick only when a running timer is due by the
    // time it counts; the steps it lets pass meanwhile are kept here and
    // added to the clock at the next tick or change. The steps it will let
    // pass are held on the timer thread, which sleeps through them, so an
    // idle program is not woken a hundred times a second for nothing.
    // Milliseconds from the clock to the nearest due time; 0 while that is
    // being worked out.
    std::atomic<int64_t> m_wakeIn{INT64_MAX};
    std::atomic<uint32_t> m_quietSteps{0};
    // Counted up at every publication, so that a hold worked out on the timer
    // thread from a distance published meanwhile is let go again.
    std::atomic<uint32_t> m_published{0};
};
