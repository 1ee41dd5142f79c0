#pragma once
// The timer manager (slot 30, hTimeMgr): framework timers that fire on the
// user-interface thread. Its clock advances by 10 ms at each tick; the ticks
// come from one periodic multimedia timer of the system object, whose
// callback only posts a tick into the main queue (slot 11). The queue never
// holds more than ten of them, so a busy user-interface thread falls behind
// gracefully instead of piling ticks up. At each tick the due timers send
// their owners the message each asked for, with the timer id as parameter;
// an owner that answers 0 ends its timer.

#include <cstdint>

#include "basekit/core/IMObject.h"

// Timer-manager messages (class 0x1200).
enum : uint32_t {
    MSG_TimeClock = 4609,       // none: one tick
    MSG_TimeAdd = 4610,         // MSGS_TimeAdd*: the timer's id
    MSG_TimeRemove = 4611,      // id
    MSG_TimeTick = 4612,        // not handled here: what most clients ask their timers to send
    MSG_TimeList = 4613,        // receiver: gets MSG_TimeListItem per timer
    MSG_TimeListItem = 4614,    // MSGS_TimeListItem*, answered by the receiver
    MSG_TimeRestart = 4615,     // MSGS_TimeRestart*
    MSG_TimePause = 4616,       // id
    MSG_TimeResume = 4617,      // id
    MSG_TimePostClock = 4618,   // none: posts a tick into the main queue; 1
};

// The first id handed to a timer added without one.
constexpr uint32_t kTimeFirstAutoId = 0xF000;

struct MSGS_TimeAdd {
    IMObject* hObj;
    uint32_t msg;
    uint32_t interval;   // milliseconds
    uint32_t id;         // 0 asks for a new id; an id in use replaces that timer
};

struct MSGS_TimeListItem {
    uint32_t id;
    IMObject* target;
    uint32_t msg;
    int32_t interval;
    uint32_t paused;
};

struct MSGS_TimeRestart {
    uint32_t id;
    int32_t interval;    // 0 keeps the timer's interval
};

class KV_EXPORT ITimeMgr : public IMObject {
public:
    uint32_t TimeAdd(IMObject* target, uint32_t msg, uint32_t interval, uint32_t id = 0)
    {
        MSGS_TimeAdd m{target, msg, interval, id};
        return MsgU32(Msg(MSG_TimeAdd, &m));
    }
    void TimeRemove(uint32_t id) { Msg(MSG_TimeRemove, MsgParm(id)); }
    void TimeList(IMObject* receiver) { Msg(MSG_TimeList, receiver); }
    void TimeRestart(uint32_t id, int32_t interval)
    {
        MSGS_TimeRestart m{id, interval};
        Msg(MSG_TimeRestart, &m);
    }
    void TimePause(uint32_t id) { Msg(MSG_TimePause, MsgParm(id)); }
    void TimeResume(uint32_t id) { Msg(MSG_TimeResume, MsgParm(id)); }
};

// Makes the timer manager, stores it in slot 30 and starts its clock timer
// through the system object (slot 1). Null when it cannot be allocated.
BASEKIT_API ITimeMgr* MakeTimeMgr();
