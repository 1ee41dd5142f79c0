#pragma once
// The timer manager behind ITimeMgr: a clock in milliseconds and an array of
// timer entries, visited at each tick.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/timers/ITimeMgr.h"

class IArray;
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

    int32_t m_clock = 0;
    int32_t m_step = 10;
    uint32_t m_nextId = kTimeFirstAutoId;
    IArray* m_entries;
    SysTimerRec* m_clockTimer = nullptr;
};
