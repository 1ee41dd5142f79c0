#pragma once
// The system object's clock set by the test, and a time zone held for one
// test: the current time answered from `now`; the zone's offset 0, or, with
// `zoneFromSystem`, the real object's (which follows TZ). Everything else
// (memory, above all) is the real object's.

#include <KvCoreFixture.h>

#include <cstdlib>
#include <ctime>
#include <string>

class KvwClockDouble : public ISystem {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_SysGetTime && parm) {
            *static_cast<uint64_t*>(parm) = now;
            return MsgParm(1);
        }
        if (id == MSG_SysTzBias && parm && !zoneFromSystem) {
            *static_cast<int64_t*>(parm) = 0;
            return MsgParm(1);
        }
        return real ? real->Msg(id, parm) : nullptr;
    }
    uint64_t now = 0;
    bool zoneFromSystem = false;
    IMObject* real = nullptr;
};

// Sets TZ for the guard's life and puts the old value back.
class KvwZoneGuard {
public:
    explicit KvwZoneGuard(const char* tz)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~KvwZoneGuard()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    KvwZoneGuard(const KvwZoneGuard&) = delete;
    KvwZoneGuard& operator=(const KvwZoneGuard&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};
