// The queue drained by its owner: order, copies, cancel, stop marks, clock
// ticks, growth, refusals and closing during a delivery.
#include <cstdint>
#include <vector>

#include "QueueFixture.h"

namespace {

using OwnerQueue = QueueTest;

TEST_F(OwnerQueue, PostedRecordsArriveInOrderAsAlignedCopies)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_OWNER);
    ASSERT_NE(q, nullptr);
    Recorder target;
    int marker = 0;
    TestRec rec{1.5, &marker, 1};
    for (uint32_t i = 1; i <= 3; ++i) {
        rec.seq = i;
        rec.value = i * 1.5;
        ASSERT_TRUE(q->MQPost(&target, MSG_TestRec, sizeof rec, &rec));
    }
    // The queue copies each record when it is posted. Changing rec here must not alter the three
    // deliveries, which still show seq 1..3 and values 1.5, 3.0 and 4.5.
    rec.seq = 99;   // the sender's record may change at once
    rec.value = -1;
    EXPECT_TRUE(target.Got().empty());
    // false means the queue is still alive after the dispatch. The later tests show true once a
    // delivery has ended the queue.
    EXPECT_FALSE(q->MQDispatch());

    std::vector<Delivery> got = target.Got();
    ASSERT_EQ(got.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].msg, MSG_TestRec);
        EXPECT_EQ(got[i].rec.seq, i + 1);
        EXPECT_EQ(got[i].rec.value, (i + 1) * 1.5);
        EXPECT_EQ(got[i].rec.pointer, &marker);
        // The target gets a pointer into the queue's own copy, not the sender's record.
        EXPECT_NE(got[i].parm, &rec);
        // The copy is aligned for any type, so a record holding a double and a pointer can be read
        // where it lies.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(got[i].parm) % alignof(std::max_align_t), 0u);
    }
    q->Release();
}

TEST_F(OwnerQueue, APostWithoutSizePassesTheValueThrough)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_OWNER);
    Recorder target;
    void* value = reinterpret_cast<void*>(uintptr_t{0x123456789ABCull});
    // With a size of 0 the pointer is handed on as it is and never read. Posting with no payload
    // at all delivers nullptr.
    q->MQPost(&target, MSG_TestPlain, 0, value);
    q->MQPost(&target, MSG_TestPlain);
    q->MQDispatch();
    std::vector<Delivery> got = target.Got();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].parm, value);
    EXPECT_EQ(got[1].parm, nullptr);
    q->Release();
}

TEST_F(OwnerQueue, CancelMarksOnlyTheMatchingEntries)
{
    struct Case {
        const char* name;
        // The index goes into targets[] below, whose slot 0 is nullptr.
        int target;     // 0 none, 1 the first target, 2 the second
        uint32_t msg;
        std::vector<uint32_t> firstGets;
        std::vector<uint32_t> secondGets;
    };
    // A nullptr target or a zero message matches everything. In "by both" only the second target's
    // Blob entry goes, so the second gets just Plain. In "neither matches all" all four entries
    // go.
    const Case cases[] = {
        {"by target", 1, 0, {}, {MSG_TestPlain, MSG_TestBlob}},
        {"by message", 0, MSG_TestPlain, {MSG_TestBlob}, {MSG_TestBlob}},
        {"by both", 2, MSG_TestBlob, {MSG_TestPlain, MSG_TestBlob}, {MSG_TestPlain}},
        {"neither matches all", 0, 0, {}, {}},
        {"absent message", 1, MSG_TestRec, {MSG_TestPlain, MSG_TestBlob}, {MSG_TestPlain, MSG_TestBlob}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IMsgQueue* q = MakeMsgQueue2(MQTYPE_OWNER);
        Recorder first, second;
        Recorder* targets[] = {nullptr, &first, &second};
        for (Recorder* t : {&first, &second}) {
            q->MQPost(t, MSG_TestPlain);
            q->MQPost(t, MSG_TestBlob);
        }
        q->MQCancel(targets[c.target], c.msg);
        q->MQDispatch();
        EXPECT_EQ(first.Ids(), c.firstGets);
        EXPECT_EQ(second.Ids(), c.secondGets);
        q->Release();
    }
}

TEST_F(OwnerQueue, AStopMarkHoldsBackEverythingBehindItWithoutLosingIt)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_OWNER);
    Recorder target;
    q->MQPost(&target, MSG_TestPlain);
    // A stop mark ends the dispatch where it sits. The entries after it stay in the queue.
    q->MQPost(&target, MSG_MQStopMark);
    q->MQPost(&target, MSG_TestBlob);
    q->MQPost(&target, MSG_TestRec, sizeof(TestRec), &target);   // any 24 bytes
    EXPECT_FALSE(q->MQDispatch());
    EXPECT_EQ(target.Ids(), std::vector<uint32_t>{MSG_TestPlain});
    // Dispatching again stops at the same mark and uses nothing up.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(q->MQDispatch());
    // Repeated dispatches neither pass the mark nor drop it, so the target still has only the
    // Plain delivery.
    EXPECT_EQ(target.Got().size(), 1u);
    // With the mark cancelled, everything behind it arrives.
    q->MQCancel(nullptr, MSG_MQStopMark);
    q->MQDispatch();
    EXPECT_EQ(target.Ids(), (std::vector<uint32_t>{MSG_TestPlain, MSG_TestBlob, MSG_TestRec}));
    q->Release();
}

TEST_F(OwnerQueue, AtMostTenClockTicksWaitAndDroppedTicksAreCountedOut)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_OWNER);
    Recorder target;
    // Ten ticks may wait at once. The 11th post is dropped, so only 10 arrive.
    for (int i = 0; i < 11; ++i)
        q->MQPost(&target, MSG_TestTick);
    q->MQDispatch();
    EXPECT_EQ(target.Got().size(), 10u);

    // Delivered ticks make room again.
    for (int i = 0; i < 11; ++i)
        q->MQPost(&target, MSG_TestTick);
    q->MQDispatch();
    EXPECT_EQ(target.Got().size(), 20u);

    // So do cleared and cancelled ones: a clock must not stop for good
    // because ticks were thrown away.
    for (int i = 0; i < 10; ++i)
        q->MQPost(&target, MSG_TestTick);
    // Clearing 10 waiting ticks and cancelling 10 more must each give back their room. If not, the
    // final 11 posts would deliver nothing and the count would stay at 20, not reach 30.
    q->MQClear();
    for (int i = 0; i < 10; ++i)
        q->MQPost(&target, MSG_TestTick);
    q->MQCancel(nullptr, MSG_TestTick);
    q->MQDispatch();
    EXPECT_EQ(target.Got().size(), 20u);
    for (int i = 0; i < 11; ++i)
        q->MQPost(&target, MSG_TestTick);
    q->MQDispatch();
    EXPECT_EQ(target.Got().size(), 30u);
    q->Release();
}

TEST_F(OwnerQueue, ClearDropsWaitingMessages)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_OWNER);
    Recorder target;
    q->MQPost(&target, MSG_TestPlain);
    q->MQPost(&target, MSG_TestBlob, 8, &target);
    q->MQClear();
    q->MQDispatch();
    EXPECT_TRUE(target.Got().empty());
    q->MQPost(&target, MSG_TestPlain);
    q->MQDispatch();
    EXPECT_EQ(target.Got().size(), 1u);
    q->Release();
}

// Records of 6000 bytes filled with their sequence number.
struct Blob {
    uint8_t bytes[6000];
};

void PostBlob(IMsgQueue* q, IMObject* target, uint8_t seq)
{
    Blob b;
    // Each byte holds seq, so a delivery whose bytes differ from its first one shows a copy that
    // was torn or moved.
    std::memset(b.bytes, seq, sizeof b.bytes);
    // A failed ASSERT returns only from PostBlob. The calling test goes on and fails on its own
    // checks.
    ASSERT_TRUE(q->MQPost(target, MSG_TestBlob, sizeof b, &b));
}

TEST_F(OwnerQueue, AFullRingGrowsAndKeepsEveryWaitingMessage)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_OWNER);
    Recorder target;
    std::vector<uint8_t> seen;
    bool intact = true;
    int posted = 10;
    target.onDeliver = [&](uint32_t, void* parm) {
        const auto* b = static_cast<const Blob*>(parm);
        uint8_t seq = b->bytes[0];
        for (uint8_t byte : b->bytes)
            intact = intact && byte == seq;
        seen.push_back(seq);
        // While the first one is delivered, the rest of the ring fills: the
        // next post wraps to the front, the one after has to grow the ring.
        if (seq == 1) {
            for (int i = 0; i < 12; ++i)
                PostBlob(q, &target, static_cast<uint8_t>(++posted));
        }
    };
    for (uint8_t i = 1; i <= 10; ++i)
        PostBlob(q, &target, i);
    // One call delivers the 10 blobs already waiting and the 12 posted during the delivery, 22 in
    // all, in posting order.
    EXPECT_FALSE(q->MQDispatch());
    ASSERT_EQ(seen.size(), 22u);
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], i + 1);
    EXPECT_TRUE(intact);
    q->Release();
}

TEST_F(OwnerQueue, BadPostsAreRefusedAndKeepTheQueueIntact)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_OWNER);
    Recorder target;
    q->MQPost(&target, MSG_TestPlain);
    EXPECT_FALSE(q->MQPost(nullptr, MSG_TestPlain));
    // A size with a null pointer is refused, and so is a size too large for the queue. Neither
    // refusal leaves an entry behind.
    EXPECT_FALSE(q->MQPost(&target, MSG_TestBlob, 16, nullptr));
    static const uint8_t any[1] = {0};
    EXPECT_FALSE(q->MQPost(&target, MSG_TestBlob, 0xFFFFFFF0u, any));   // never read: too large
    // Posting through the generic Msg entry with no parameters gets MQPOST_REFUSED, not nullptr.
    EXPECT_EQ(q->Msg(MSG_MQPost, nullptr), MQPOST_REFUSED);
    q->MQDispatch();
    EXPECT_EQ(target.Ids(), std::vector<uint32_t>{MSG_TestPlain});
    q->Release();
}

TEST_F(OwnerQueue, OtherIdsAnswerZero)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_OWNER);
    for (uint32_t id : {0u, 1u, 2u, 3u, 0xE02u, 0xE03u, 0xE07u, 0xE0Cu, 0xE12u, 0xE13u})
        EXPECT_EQ(q->Msg(id, nullptr), nullptr) << id;
    // An owner queue has no worker thread. So stopping does nothing and does not set the stopping
    // flag.
    EXPECT_EQ(q->MQWorkerThread(), nullptr);
    EXPECT_FALSE(q->MQIsStopping());
    q->MQStopWorker();   // no worker: nothing to stop
    EXPECT_FALSE(q->MQIsStopping());
    q->Release();
}

TEST_F(OwnerQueue, ANestedDispatchDeliversEachMessageOnce)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_OWNER);
    Recorder target;
    target.onDeliver = [&](uint32_t id, void*) {
        if (id == MSG_TestPlain) {
            q->MQPost(&target, MSG_TestRec, sizeof(TestRec), &target);
            EXPECT_FALSE(q->MQDispatch());
        }
    };
    q->MQPost(&target, MSG_TestPlain);
    q->MQPost(&target, MSG_TestBlob);
    q->MQPost(&target, MSG_TestBlob);
    EXPECT_FALSE(q->MQDispatch());
    EXPECT_EQ(target.Ids(), (std::vector<uint32_t>{MSG_TestPlain, MSG_TestBlob, MSG_TestBlob, MSG_TestRec}));
    EXPECT_FALSE(q->MQDispatch());
    EXPECT_EQ(target.Got().size(), 4u);
    q->Release();
}

// A delivery that ends the queue, in each of the ways the system does it;
// the queue sits in the main slot so that its destruction shows. Whoever
// still held it holds a dangling pointer by design.
TEST_F(OwnerQueue, ADeliveryThatEndsTheQueueMakesTheDispatchDestroyIt)
{
    enum How { kClose, kFreeRing, kLastRelease };
    for (How how : {kClose, kFreeRing, kLastRelease}) {
        SCOPED_TRACE(how);
        IMsgQueue* q = MakeMsgQueue2(MQTYPE_OWNER);
        // The queue is put in the main slot so that its destruction shows as that slot becoming
        // nullptr.
        pgp[hMsgQueue] = q;
        Recorder target;
        target.onDeliver = [&](uint32_t, void*) {
            switch (how) {
            case kClose: q->MQClose(); break;
            case kFreeRing: q->MQFreeRing(); break;
            case kLastRelease: q->Release(); break;
            }
        };
        q->MQPost(&target, MSG_TestPlain);
        q->MQPost(&target, MSG_TestBlob);
        // true tells the caller the queue is gone. The queue is never released here, and the Blob
        // entry is never delivered.
        EXPECT_TRUE(q->MQDispatch());
        EXPECT_EQ(target.Ids(), std::vector<uint32_t>{MSG_TestPlain});
        EXPECT_EQ(pgp[hMsgQueue], nullptr);
    }
}

TEST_F(OwnerQueue, AQueueClosedInANestedDispatchIsDestroyedByTheOuterOne)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_OWNER);
    pgp[hMsgQueue] = q;
    Recorder outer, closer, late;
    bool nestedAnswer = false;
    // The nested dispatch delivers closer's entry, whose close ends the queue. The nested call
    // answers true, and late's entry is never delivered.
    outer.onDeliver = [&](uint32_t, void*) { nestedAnswer = q->MQDispatch(); };
    closer.onDeliver = [&](uint32_t, void*) { q->MQClose(); };
    q->MQPost(&outer, MSG_TestPlain);
    q->MQPost(&closer, MSG_TestPlain);
    q->MQPost(&late, MSG_TestPlain);
    EXPECT_TRUE(q->MQDispatch());
    EXPECT_TRUE(nestedAnswer);
    EXPECT_EQ(closer.Got().size(), 1u);
    EXPECT_TRUE(late.Got().empty());
    EXPECT_EQ(pgp[hMsgQueue], nullptr);
}

TEST_F(OwnerQueue, AClosedQueueRefusesPostsAndDeliversNothing)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_OWNER);
    Recorder target;
    q->MQPost(&target, MSG_TestPlain);
    q->MQClose();
    EXPECT_FALSE(q->MQPost(&target, MSG_TestPlain));
    EXPECT_FALSE(q->MQDispatch());
    EXPECT_TRUE(target.Got().empty());
    q->MQClose();   // a second close does nothing
    q->Release();
}

} // namespace
