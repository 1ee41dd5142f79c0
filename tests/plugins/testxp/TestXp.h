#pragma once
// What the test plug-in offers and how the tests talk to it.

#include <cstdint>

constexpr uint32_t kTestXpid = 4200;

enum : uint32_t {
    MSG_TestXpPgp = 0x7F01,        // answers the plug-in's own pgp
    MSG_TestXpSlot = 0x7F02,       // answers the slot the manager gave it
    MSG_TestXpPing = 0x7F03,       // counted when broadcast
    MSG_TestXpPings = 0x7F04,      // answers the count
    MSG_TestXpShutdowns = 0x7F05,  // answers how often the shutdown reached it
};
