// The slot index: growth in steps, finding, removing, moving and swapping
// slots, refused slots, and watchers told through the main queue.
#include <KvCoreFixture.h>

#include <vector>

namespace {

// Turns a small integer into a pointer so slots hold values that can be told apart without real
// objects. Slots turns them back.
void* P(uintptr_t v)
{
    return reinterpret_cast<void*>(v);
}

// Records the MSG_IndexChanged records it is sent.
class Watcher : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        // Copies the record because parm points at the sender's storage. Every other id is ignored
        // and answers null.
        if (id == MSG_IndexChanged)
            got.push_back(*static_cast<const MSGS_IndexChanged*>(parm));
        return nullptr;
    }
    std::vector<MSGS_IndexChanged> got;
};

class Index : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        m_queue = MakeMsgQueue2(MQTYPE_OWNER);
        // Registers the queue in pgp[hMsgQueue], where the index posts its change notices. Deliver
        // later dispatches them.
        pgp[hMsgQueue] = m_queue;
    }
    void TearDown() override
    {
        // Released before the base TearDown, in reverse order of SetUp.
        m_queue->Release();
        KvCoreFixture::TearDown();
    }
    // Delivers what the index posted.
    void Deliver() { m_queue->MQDispatch(); }

    // An index of four slots p0..p3 with the values 10..13.
    IIndex* Four()
    {
        // Four slots with a step of four, so slot 3 is the last one. The move and swap cases rely
        // on slot 4 being out of range.
        IIndex* x = MakeIndex(4, 4);
        for (uint32_t i = 0; i < 4; ++i)
            x->IndexSet(i, P(10 + i));
        return x;
    }
    static std::vector<uintptr_t> Slots(IIndex* x, uint32_t n)
    {
        std::vector<uintptr_t> out;
        for (uint32_t i = 0; i < n; ++i)
            out.push_back(reinterpret_cast<uintptr_t>(x->IndexGet(i)));
        return out;
    }

    IMsgQueue* m_queue = nullptr;
};

// Ids handed out one after another must not copy the whole table every
// step: a table at least doubles when it grows.
TEST_F(Index, GrowsToAtLeastTwiceItsSizeWhenTheStepIsSmaller)
{
    IIndex* x = MakeIndex(4, 1);
    ASSERT_NE(x, nullptr);
    // With a step of 1, setting slot 4 grows the table to 8 slots (twice 4) rather than 5.
    EXPECT_TRUE(x->IndexSet(4, P(1)));
    // Slots 0..7 exist now, not only 0..4.
    EXPECT_TRUE(x->IndexMove(4, 7));
    EXPECT_FALSE(x->IndexMove(7, 8));
    EXPECT_EQ(x->IndexGet(7), P(1));
    // Many ascending ids keep every pointer where it was put.
    for (uint32_t i = 8; i < 5000; ++i)
        ASSERT_TRUE(x->IndexAdd(i, P(i)));
    for (uint32_t i = 8; i < 5000; ++i)
        ASSERT_EQ(x->IndexGet(i), P(i));
    x->Release();
}

TEST_F(Index, RefusesSlotsPastItsCeilingAndStopsGrowingThere)
{
    IIndex* x = MakeIndex(4, 4);
    ASSERT_NE(x, nullptr);
    // Slot 1 << 24 (16777216) is the first refused slot. The slot just below it is accepted.
    EXPECT_FALSE(x->IndexSet(1u << 24, P(1)));
    EXPECT_FALSE(x->IndexAdd(1u << 24, P(1)));
    EXPECT_TRUE(x->IndexSet((1u << 24) - 1, P(2)));
    EXPECT_EQ(x->IndexGet((1u << 24) - 1), P(2));
    x->Release();
}

TEST_F(Index, GrowsInWholeStepsToHoldASlot)
{
    IIndex* x = MakeIndex(4, 4);
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(x->IndexIsIndex());
    // From 4 slots with a step of 4, slot 9 makes the table 12 slots: whole steps, ending past the
    // slot.
    EXPECT_TRUE(x->IndexSet(9, P(1)));
    EXPECT_EQ(x->IndexGet(9), P(1));
    EXPECT_EQ(x->IndexGet(10), nullptr);
    EXPECT_EQ(x->IndexGet(11), nullptr);
    EXPECT_EQ(x->IndexGet(12), nullptr);
    EXPECT_EQ(x->IndexTable()[9], P(1));
    // Slots 0..11 exist: moving into 11 works, into 12 does not.
    EXPECT_TRUE(x->IndexMove(9, 11));
    EXPECT_FALSE(x->IndexMove(11, 12));
    x->Release();

    // Growth goes to the next step boundary above the slot. Setting 256 gives 512 slots (511
    // valid, 512 not). Setting 511 gives 768 slots (767 valid, 768 not).
    IIndex* big = MakeIndex(256, 256);
    big->IndexSet(256, P(2));
    EXPECT_TRUE(big->IndexSwap(511, 256));
    EXPECT_FALSE(big->IndexSwap(512, 256));
    big->Release();
    big = MakeIndex(256, 256);
    big->IndexSet(511, P(3));
    EXPECT_TRUE(big->IndexSwap(767, 0));
    EXPECT_FALSE(big->IndexSwap(768, 0));
    big->Release();
}

TEST_F(Index, RefusesNoSlotAndSlotsBeyondAnyTable)
{
    IIndex* x = MakeIndex(4, 4);
    // Set and Add refuse kIndexNoSlot, yet Replace answers true for it.
    EXPECT_FALSE(x->IndexSet(kIndexNoSlot, P(1)));
    EXPECT_FALSE(x->IndexAdd(kIndexNoSlot, P(1)));
    EXPECT_TRUE(x->IndexReplace(kIndexNoSlot, P(1)));
    EXPECT_FALSE(x->IndexSet(0xFFFFFFF0u, P(1)));   // no table of four billion slots
    EXPECT_FALSE(x->IndexAdd(0xF0000000u, P(1)));
    // Get past the ceiling answers null.
    EXPECT_EQ(x->IndexGet(0xFFFFFFF0u), nullptr);
    EXPECT_EQ(x->IndexSend(kIndexNoSlot, 1, nullptr), nullptr);
    x->Release();
}

TEST_F(Index, FindAnswersTheLowestSlot)
{
    IIndex* x = MakeIndex(8, 8);
    x->IndexSet(3, P(7));
    x->IndexSet(5, P(7));
    // Duplicates give the lowest slot, 3. A pointer that is not stored answers 0.
    EXPECT_EQ(x->IndexFind(P(7)), 3u);
    EXPECT_EQ(x->IndexFind(P(8)), 0u);
    x->Release();
}

TEST_F(Index, RemoveMoveAndSwapShiftPointers)
{
    struct Case {
        const char* name;
        bool (*edit)(IIndex*);
        std::vector<uintptr_t> after;
    };
    // Remove shifts later slots down and leaves the last slot with its old value (13, 13). Move
    // shifts the slots in between. Swap exchanges two slots. The out-of-range lambdas invert the
    // result so that EXPECT_TRUE holds, and all four slots stay unchanged.
    const Case cases[] = {
        {"remove 1", [](IIndex* x) { x->IndexRemove(1); return true; }, {10, 12, 13, 13}},
        {"remove past the end", [](IIndex* x) { x->IndexRemove(4); return true; }, {10, 11, 12, 13}},
        {"move 3 to 1", [](IIndex* x) { return x->IndexMove(3, 1); }, {10, 13, 11, 12}},
        {"move 1 to 3", [](IIndex* x) { return x->IndexMove(1, 3); }, {10, 12, 13, 11}},
        {"move 2 to 2", [](IIndex* x) { return x->IndexMove(2, 2); }, {10, 11, 12, 13}},
        {"swap 0 and 3", [](IIndex* x) { return x->IndexSwap(0, 3); }, {13, 11, 12, 10}},
        {"move out of range", [](IIndex* x) { return !x->IndexMove(4, 0); }, {10, 11, 12, 13}},
        {"swap out of range", [](IIndex* x) { return !x->IndexSwap(0, 4); }, {10, 11, 12, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IIndex* x = Four();
        EXPECT_TRUE(c.edit(x));
        EXPECT_EQ(Slots(x, 4), c.after);
        x->Release();
    }
}

TEST_F(Index, AddAndReplaceTouchOnlyTheSlotsTheyMayTouch)
{
    IIndex* x = MakeIndex(4, 4);
    // Add fills only an empty slot. Replace overwrites only an occupied one.
    EXPECT_TRUE(x->IndexAdd(2, P(5)));
    EXPECT_FALSE(x->IndexAdd(2, P(6)));   // occupied: kept
    EXPECT_EQ(x->IndexGet(2), P(5));
    EXPECT_TRUE(x->IndexAdd(6, P(7)));    // grows
    EXPECT_EQ(x->IndexGet(6), P(7));
    EXPECT_TRUE(x->IndexReplace(2, P(8)));
    EXPECT_EQ(x->IndexGet(2), P(8));
    EXPECT_FALSE(x->IndexReplace(1, P(9)));    // empty
    EXPECT_FALSE(x->IndexReplace(40, P(9)));   // missing
    EXPECT_EQ(x->IndexGet(1), nullptr);
    x->Release();
}

TEST_F(Index, SendReachesOnlyAnObjectInTheSlot)
{
    Watcher target;
    IIndex* x = MakeIndex(4, 4);
    x->IndexSet(1, &target);
    MSGS_IndexChanged rec{7, 9};
    // The record is passed through as given: the watcher sees slot 7 from rec, not the slot it
    // sits in. An empty or missing slot sends nothing and answers null.
    EXPECT_EQ(x->IndexSend(1, MSG_IndexChanged, &rec), nullptr);
    ASSERT_EQ(target.got.size(), 1u);
    EXPECT_EQ(target.got[0].slot, 7u);
    EXPECT_EQ(x->IndexSend(2, MSG_IndexChanged, &rec), nullptr);   // empty: nothing sent
    EXPECT_EQ(x->IndexSend(9, MSG_IndexChanged, &rec), nullptr);
    EXPECT_EQ(target.got.size(), 1u);
    x->Release();
}

TEST_F(Index, CloneAndClear)
{
    Watcher w;
    IIndex* x = Four();
    // The clone inherits this watcher. Clear shrinks back to one step of four slots but keeps the
    // watchers, so each Set below posts one notice.
    x->IndexWatch(&w, 2, INDEX_CHANGE_SET);
    IIndex* copy = x->IndexClone();
    ASSERT_NE(copy, nullptr);
    x->IndexClear();
    EXPECT_EQ(Slots(x, 4), (std::vector<uintptr_t>{0, 0, 0, 0}));
    EXPECT_EQ(Slots(copy, 4), (std::vector<uintptr_t>{10, 11, 12, 13}));
    EXPECT_FALSE(x->IndexSwap(0, 4));   // one step of four slots again
    EXPECT_FALSE(copy->IndexWatch(&w, 2, 1));   // the copy has the watcher too
    x->IndexSet(2, P(1));                // cleared, but still watched
    copy->IndexSet(2, P(1));
    Deliver();
    EXPECT_EQ(w.got.size(), 2u);
    copy->Release();
    x->Release();
}

TEST_F(Index, WatchersAreToldLaterThroughTheMainQueue)
{
    Watcher setOnly, everything, other;
    IIndex* x = Four();
    EXPECT_TRUE(x->IndexWatch(&setOnly, 1, INDEX_CHANGE_SET));
    // A second watch by the same object on the same slot is refused, even with another mask.
    EXPECT_FALSE(x->IndexWatch(&setOnly, 1, INDEX_CHANGE_REMOVE));
    // Mask 7 also takes in flags 2 and 4 used further down.
    EXPECT_TRUE(x->IndexWatch(&everything, 1, 7));
    EXPECT_TRUE(x->IndexWatch(&other, 3, 7));

    x->IndexSet(1, P(20));
    EXPECT_TRUE(setOnly.got.empty());   // nothing inside the change itself
    Deliver();
    ASSERT_EQ(setOnly.got.size(), 1u);
    EXPECT_EQ(setOnly.got[0].slot, 1u);
    // Each watcher gets its own mask, not the kind of change.
    EXPECT_EQ(setOnly.got[0].mask, uint32_t{INDEX_CHANGE_SET});   // its own mask
    ASSERT_EQ(everything.got.size(), 1u);
    EXPECT_EQ(everything.got[0].mask, 7u);

    x->IndexReplace(1, P(21));   // flag 2
    x->IndexRemove(1);           // flag 4
    x->IndexAdd(5, P(1));        // tells nobody
    Deliver();
    EXPECT_EQ(setOnly.got.size(), 1u);
    // everything has 1 + Replace + Remove = 3. setOnly stays at 1 because its mask lacks flags 2
    // and 4.
    EXPECT_EQ(everything.got.size(), 3u);
    EXPECT_TRUE(other.got.empty());

    // Moving 0 to 3 reaches slots 1 and 3, and the swap reaches slot 3 again. That gives setOnly 2
    // and other 2, and everything's fourth notice comes from the move.
    x->IndexMove(0, 3);   // every slot from 0 to 3
    x->IndexSwap(3, 2);
    Deliver();
    EXPECT_EQ(setOnly.got.size(), 2u);
    EXPECT_EQ(other.got.size(), 2u);

    // After Unwatch, the Set reaches setOnly alone, so everything stays at 4.
    x->IndexUnwatch(&everything, 1);
    x->IndexSet(1, P(1));
    Deliver();
    EXPECT_EQ(everything.got.size(), 4u);
    EXPECT_EQ(setOnly.got.size(), 3u);
    x->Release();
}

TEST_F(Index, WithoutAMainQueueChangesStillHappen)
{
    m_queue->Release();
    // This queue is not registered, so Deliver finds nothing from the index. The Set still takes
    // effect.
    m_queue = MakeMsgQueue2(MQTYPE_OWNER);   // not in slot 11
    Watcher w;
    IIndex* x = MakeIndex(2, 2);
    x->IndexWatch(&w, 0, 7);
    EXPECT_TRUE(x->IndexSet(0, P(1)));
    EXPECT_EQ(x->IndexGet(0), P(1));
    Deliver();
    EXPECT_TRUE(w.got.empty());
    x->Release();
}

} // namespace
