// The ring under the message queue, alone: entry sizes, wrapping to the
// front, growing with the order kept, refusing beyond the largest size, and a
// long random run checked against a plain double-ended queue.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <random>
#include <vector>

#include "queue/CMsgRing.h"

namespace {

constexpr uint32_t kA = CMsgRing::kEntryAlign;
constexpr uint32_t kHead = CMsgRing::kDataOffset;

// What a test expects of one entry: its id and the bytes of its record.
struct Expected {
    uint32_t msg;
    std::vector<uint8_t> data;
};

std::vector<uint8_t> Bytes(uint32_t count, uint8_t seed)
{
    std::vector<uint8_t> b(count);
    for (uint32_t i = 0; i < count; ++i)
        b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

bool PutRecord(CMsgRing& ring, uint32_t msg, const std::vector<uint8_t>& data)
{
    return ring.Put(msg, nullptr, nullptr, data.data(), static_cast<uint32_t>(data.size()));
}

// Every waiting entry, oldest first, as ForEach sees it.
std::vector<uint32_t> Ids(CMsgRing& ring)
{
    std::vector<uint32_t> ids;
    ring.ForEach([&](CMsgRing::Entry& e) { ids.push_back(e.msg); });
    return ids;
}

// Takes the oldest entry and checks it against the model's.
void TakeAndCheck(CMsgRing& ring, const Expected& want)
{
    ASSERT_GT(ring.Count(), 0);
    EXPECT_EQ(ring.Front()->msg, want.msg);
    ASSERT_GE(ring.FrontDataBytes(), want.data.size());
    if (!want.data.empty()) {
        ASSERT_NE(ring.FrontData(), nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ring.FrontData()) % kA, 0u);
        EXPECT_EQ(std::memcmp(ring.FrontData(), want.data.data(), want.data.size()), 0);
    } else {
        EXPECT_EQ(ring.FrontData(), nullptr);
    }
    ring.Take();
}

TEST(MsgRing, AnEntryIsItsHeaderAndItsRecordRoundedUpToTheAlignment)
{
    struct Case {
        uint32_t bytes;
        uint64_t length;
    };
    const Case cases[] = {
        {0, kHead},
        {1, kHead + kA},
        {kA, kHead + kA},
        {kA + 1, kHead + 2 * kA},
        {UINT32_MAX, (uint64_t{kHead} + UINT32_MAX + kA - 1) / kA * kA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(CMsgRing::EntryLength(c.bytes), c.length);
    }
}

TEST(MsgRing, AValueWithoutRecordTravelsAsItIs)
{
    CMsgRing ring(256, 1024);
    int marker = 0;
    ASSERT_TRUE(ring.Put(7, nullptr, &marker, &marker, 0));
    ASSERT_EQ(ring.Count(), 1);
    EXPECT_EQ(ring.Front()->parm, &marker);
    EXPECT_EQ(ring.FrontDataBytes(), 0u);
    EXPECT_EQ(ring.FrontData(), nullptr);
    ring.Take();
    EXPECT_EQ(ring.Count(), 0);
}

// A ring of six header-only slots: entries that reach the top go on at the
// front while older ones wait in the middle, and the order holds.
TEST(MsgRing, EntriesWrapToTheFrontBeforeTheOldestAndKeepTheirOrder)
{
    CMsgRing ring(6 * kHead, 6 * kHead);
    std::deque<Expected> model;
    uint32_t next = 1;
    auto put = [&] {
        ASSERT_TRUE(ring.Put(next, nullptr, nullptr, nullptr, 0));
        model.push_back({next++, {}});
    };
    for (int i = 0; i < 5; ++i)
        put();
    for (int i = 0; i < 3; ++i) {
        TakeAndCheck(ring, model.front());
        model.pop_front();
    }
    // Slot 5 is free at the top; then slots 0 to 2 at the front.
    for (int i = 0; i < 4; ++i)
        put();
    EXPECT_EQ(ring.Size(), 6 * kHead) << "wrapping must not grow the ring";
    EXPECT_EQ(Ids(ring), (std::vector<uint32_t>{4, 5, 6, 7, 8, 9}));
    // Full at its largest size: the next entry is refused, nothing is lost.
    EXPECT_FALSE(ring.Put(99, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(Ids(ring), (std::vector<uint32_t>{4, 5, 6, 7, 8, 9}));
    while (!model.empty()) {
        TakeAndCheck(ring, model.front());
        model.pop_front();
    }
    EXPECT_EQ(ring.Count(), 0);
}

TEST(MsgRing, GrowingAWrappedRingMovesTheOldestFirst)
{
    CMsgRing ring(4 * kHead, 64 * kHead);
    for (uint32_t m = 1; m <= 4; ++m)
        ASSERT_TRUE(ring.Put(m, nullptr, nullptr, nullptr, 0));
    ring.Take();
    ring.Take();
    ASSERT_TRUE(ring.Put(5, nullptr, nullptr, nullptr, 0));   // wraps to the front
    ASSERT_EQ(ring.Size(), 4 * kHead);
    // Does not fit in the one free slot: the ring grows.
    std::vector<uint8_t> big = Bytes(3 * kA, 40);
    ASSERT_TRUE(PutRecord(ring, 6, big));
    EXPECT_GT(ring.Size(), 4 * kHead);
    EXPECT_EQ(Ids(ring), (std::vector<uint32_t>{3, 4, 5, 6}));
    TakeAndCheck(ring, {3, {}});
    TakeAndCheck(ring, {4, {}});
    TakeAndCheck(ring, {5, {}});
    TakeAndCheck(ring, {6, big});
}

TEST(MsgRing, RefusesWhatWouldOutgrowItsLargestSize)
{
    struct Case {
        const char* name;
        uint32_t waiting;   // header-only entries already in the ring
        uint32_t bytes;     // record of the entry that is refused
    };
    const Case cases[] = {
        {"an entry larger than the largest ring", 0, 8 * kHead},
        {"an entry that fits only an empty ring", 1, 8 * kHead - kHead},
        {"a record whose length overflows 32 bits", 0, UINT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMsgRing ring(2 * kHead, 8 * kHead);
        for (uint32_t i = 0; i < c.waiting; ++i)
            ASSERT_TRUE(ring.Put(i + 1, nullptr, nullptr, nullptr, 0));
        std::vector<uint8_t> record(c.bytes == UINT32_MAX ? 1 : c.bytes);
        EXPECT_FALSE(ring.Put(50, nullptr, nullptr, record.data(), c.bytes));
        EXPECT_EQ(ring.Count(), static_cast<int32_t>(c.waiting));
        EXPECT_LE(ring.Size(), 8 * kHead);
    }
}

TEST(MsgRing, VisitedEntriesKeepANewIdUntilTaken)
{
    CMsgRing ring(4 * kHead, 4 * kHead);
    for (uint32_t m = 1; m <= 4; ++m)
        ASSERT_TRUE(ring.Put(m, nullptr, nullptr, nullptr, 0));
    ring.Take();
    ring.Take();
    ASSERT_TRUE(ring.Put(5, nullptr, nullptr, nullptr, 0));   // at the front
    ring.ForEach([](CMsgRing::Entry& e) {
        if (e.msg % 2 == 1)
            e.msg += 100;
    });
    EXPECT_EQ(Ids(ring), (std::vector<uint32_t>{103, 4, 105}));
    TakeAndCheck(ring, {103, {}});
}

TEST(MsgRing, ClearKeepsTheMemoryAndFreeGivesItBack)
{
    CMsgRing ring(4 * kHead, 16 * kHead);
    std::vector<uint8_t> record = Bytes(5 * kA, 3);
    ASSERT_TRUE(PutRecord(ring, 1, record));
    uint32_t grown = ring.Size();
    ring.Clear();
    EXPECT_EQ(ring.Count(), 0);
    EXPECT_EQ(ring.Size(), grown);
    ASSERT_TRUE(ring.Put(2, nullptr, nullptr, nullptr, 0));
    TakeAndCheck(ring, {2, {}});

    ring.Free();
    EXPECT_FALSE(ring.IsUsable());
    EXPECT_EQ(ring.Count(), 0);
    EXPECT_FALSE(ring.Put(3, nullptr, nullptr, nullptr, 0));
    EXPECT_TRUE(Ids(ring).empty());
}

TEST(MsgRing, AWritePastTheTopBreaksTheGuard)
{
    // One entry fills the ring to its last byte.
    CMsgRing ring(kHead + 2 * kA, kHead + 2 * kA);
    ASSERT_TRUE(PutRecord(ring, 1, Bytes(2 * kA, 9)));
    EXPECT_TRUE(ring.GuardIntact());
    auto* top = const_cast<uint8_t*>(ring.FrontData()) + 2 * kA;
    top[0] ^= 0xFF;
    EXPECT_FALSE(ring.GuardIntact());
    top[0] ^= 0xFF;
    EXPECT_TRUE(ring.GuardIntact());
}

// Random puts and takes of random sizes in a small ring that must wrap and
// grow many times, checked after every step against a double-ended queue.
TEST(MsgRing, ARandomRunMatchesAPlainQueue)
{
    std::mt19937 rng(20261214);
    for (uint32_t maxSlots : {16u, 64u, 1024u}) {
        SCOPED_TRACE(maxSlots);
        CMsgRing ring(2 * kHead, maxSlots * kHead);
        std::deque<Expected> model;
        uint32_t next = 1;
        for (int step = 0; step < 4000; ++step) {
            bool put = model.empty() || rng() % 100 < 55;
            if (put) {
                uint32_t bytes = rng() % 4 == 0 ? 0 : rng() % (3 * kA + 5);
                std::vector<uint8_t> data = Bytes(bytes, static_cast<uint8_t>(next));
                uint64_t used = 0;
                for (const Expected& e : model)
                    used += CMsgRing::EntryLength(static_cast<uint32_t>(e.data.size()));
                bool ok = PutRecord(ring, next, data);
                // Refused exactly when even a ring of the largest size could
                // not hold everything that waits.
                EXPECT_EQ(ok, used + CMsgRing::EntryLength(bytes) <= uint64_t{maxSlots} * kHead);
                if (ok)
                    model.push_back({next, data});
                ++next;
            } else {
                TakeAndCheck(ring, model.front());
                model.pop_front();
            }
            ASSERT_EQ(ring.Count(), static_cast<int32_t>(model.size()));
            ASSERT_TRUE(ring.GuardIntact());
        }
        std::vector<uint32_t> want;
        for (const Expected& e : model)
            want.push_back(e.msg);
        EXPECT_EQ(Ids(ring), want);
        while (!model.empty()) {
            TakeAndCheck(ring, model.front());
            model.pop_front();
        }
    }
}

} // namespace
