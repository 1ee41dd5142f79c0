#include <KvCoreFixture.h>
#include <basekit/core/ObjRef.h>
#include <basekit/subscribe/ISubscribe.h>

#include <functional>
#include <vector>

namespace {

// What one subscriber heard: the id it was sent and, for a publication, the
// record's fields.
struct Heard {
    uint32_t id;
    IMObject* source;
    uint32_t msgId;
    void* parm;
    bool operator==(const Heard&) const = default;
};

class Listener : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_SubNotify) {
            auto* n = static_cast<MSGS_SubNotify*>(parm);
            heard.push_back({id, n->hSource, n->msgId, n->parm});
        } else {
            heard.push_back({id, nullptr, 0, parm});
        }
        if (onHeard)
            onHeard();
        return MsgParm(1);
    }
    std::vector<Heard> heard;
    std::function<void()> onHeard;
};

class SubscribeTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        m_sub.Reset(MakeSubscribe(&m_source));
        ASSERT_TRUE(m_sub);
    }
    void TearDown() override
    {
        m_sub.Reset();
        KvCoreFixture::TearDown();
    }

    Listener m_source;   // only named, never called
    ObjRef<ISubscribe> m_sub;
};

TEST_F(SubscribeTest, PublicationsReachSubscribersOfTheirIdAsNotify)
{
    Listener a, all;
    m_sub->SubAdd(0x201, &a);
    m_sub->SubAdd(MSG_SubAll, &all);
    int parm = 0;
    m_sub->SubPublish(0x201, &parm);
    m_sub->SubPublish(0x202, nullptr);

    EXPECT_EQ(a.heard, (std::vector<Heard>{{MSG_SubNotify, &m_source, 0x201, &parm}}));
    EXPECT_EQ(all.heard, (std::vector<Heard>{{MSG_SubNotify, &m_source, 0x201, &parm},
                                             {MSG_SubNotify, &m_source, 0x202, nullptr}}));
    EXPECT_TRUE(m_source.heard.empty());
}

TEST_F(SubscribeTest, NoticesReachSubscribersUnderTheirOwnId)
{
    Listener closed, all;
    ObjRef<ISubscribe> global(MakeSubscribe(nullptr));
    global->SubAdd(MSG_NtfDocClosed, &closed);
    global->SubAdd(MSG_SubAll, &all);
    int doc = 0;
    MSGS_NtfEntReplaced replaced{nullptr, 42};
    global->SubNotice(MSG_NtfDocClosed, &doc);
    global->SubNotice(MSG_NtfEntReplaced, &replaced);
    global->SubNotice(MSG_NtfCmdEnded, nullptr);
    global->SubPublish(0x300, nullptr);

    EXPECT_EQ(closed.heard, (std::vector<Heard>{{MSG_NtfDocClosed, nullptr, 0, &doc}}));
    EXPECT_EQ(all.heard, (std::vector<Heard>{{MSG_NtfDocClosed, nullptr, 0, &doc},
                                             {MSG_NtfEntReplaced, nullptr, 0, &replaced},
                                             {MSG_NtfCmdEnded, nullptr, 0, nullptr},
                                             {MSG_SubNotify, nullptr, 0x300, nullptr}}));
}

TEST_F(SubscribeTest, TwoMatchingEntriesDeliverTwiceInEntryOrder)
{
    std::vector<int> order;
    Listener a, b;
    a.onHeard = [&] { order.push_back(1); };
    b.onHeard = [&] { order.push_back(2); };
    m_sub->SubAdd(MSG_NtfCmdEnded, &b);
    m_sub->SubAdd(MSG_NtfCmdEnded, &a);
    m_sub->SubAdd(MSG_SubAll, &b);
    m_sub->SubNotice(MSG_NtfCmdEnded, nullptr);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 2}));
}

TEST_F(SubscribeTest, RemovedSubscriberHearsNothingAndItsEntryIsReused)
{
    Listener a, b, c;
    m_sub->SubAdd(MSG_NtfTCmdEnded, &a);
    m_sub->SubAdd(MSG_NtfTCmdEnded, &b);
    m_sub->SubAdd(MSG_SubAll, &a);
    m_sub->SubRemove(&a);
    m_sub->SubNotice(MSG_NtfTCmdEnded, nullptr);
    EXPECT_TRUE(a.heard.empty());
    EXPECT_EQ(b.heard.size(), 1u);

    // c takes a's first entry, so it is told before b.
    std::vector<char> order;
    b.onHeard = [&] { order.push_back('b'); };
    c.onHeard = [&] { order.push_back('c'); };
    m_sub->SubAdd(MSG_NtfTCmdEnded, &c);
    m_sub->SubNotice(MSG_NtfTCmdEnded, nullptr);
    EXPECT_EQ(order, (std::vector<char>{'c', 'b'}));
}

TEST_F(SubscribeTest, SubscribingAndUnsubscribingThroughAPublication)
{
    Listener a;
    MSGS_SubAdd add{0x210, &a};
    m_sub->SubPublish(MSG_SubAdd, &add);
    EXPECT_TRUE(a.heard.empty());
    m_sub->SubPublish(0x210, nullptr);
    EXPECT_EQ(a.heard.size(), 1u);
    m_sub->SubPublish(MSG_SubRemove, &a);
    m_sub->SubPublish(0x210, nullptr);
    EXPECT_EQ(a.heard.size(), 1u);
}

// A publisher that sends every change through its publications asks after
// each one whether anybody is left and skips its publications while nobody
// is: the answer must never miss a live subscriber nor count one twice or
// below zero, and the question itself is no notice.
TEST_F(SubscribeTest, HasSubscribersSaysWhetherAnEntryCanReachASubscriber)
{
    Listener a, b, all;
    MSGS_SubAdd freeEntry{0, &a}, noSubscriber{0x210, nullptr}, aAdd{0x210, &a}, bAll{MSG_SubAll, &b};
    struct Step {
        uint32_t msgId;
        void* parm;
        bool left;
    };
    const Step steps[] = {
        {0x210, nullptr, false},
        {MSG_SubAdd, &freeEntry, false},
        {MSG_SubAdd, &noSubscriber, false},
        {MSG_SubAdd, &aAdd, true},
        {MSG_SubAdd, &bAll, true},
        {MSG_SubRemove, &a, true},
        {0x210, nullptr, true},
        {MSG_SubRemove, &b, false},
        {MSG_SubRemove, &b, false},
        {MSG_SubRemove, nullptr, false},
        {MSG_SubAdd, &aAdd, true},
        {MSG_SubAdd, &aAdd, true},
        {MSG_SubRemove, &a, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        m_sub->SubPublish(steps[i].msgId, steps[i].parm);
        EXPECT_EQ(m_sub->SubHasSubscribers(), steps[i].left) << "step " << i;
    }

    // A subscriber that leaves while it is told: nobody is left after.
    m_sub->SubAdd(0x210, &a);
    a.onHeard = [&] { m_sub->SubRemove(&a); };
    m_sub->SubPublish(0x210, nullptr);
    EXPECT_FALSE(m_sub->SubHasSubscribers());
    EXPECT_EQ(a.heard.size(), 1u);

    // Those who hear every id do not hear the question.
    m_sub->SubAdd(MSG_SubAll, &all);
    EXPECT_TRUE(m_sub->SubHasSubscribers());
    EXPECT_TRUE(all.heard.empty());
}

TEST_F(SubscribeTest, ChangesDuringADeliveryAreSeenInTheSamePass)
{
    Listener late, leaver, remover;
    // The first subscriber adds many more (moving the array as it grows)
    // and takes the leaver off before it is reached.
    remover.onHeard = [&] {
        if (remover.heard.size() > 1)
            return;
        m_sub->SubRemove(&leaver);
        for (int i = 0; i < 100; ++i)
            m_sub->SubAdd(MSG_NtfEntErased, &late);
    };
    m_sub->SubAdd(MSG_NtfEntErased, &remover);
    m_sub->SubAdd(MSG_NtfEntErased, &leaver);
    m_sub->SubNotice(MSG_NtfEntErased, nullptr);
    EXPECT_TRUE(leaver.heard.empty());
    EXPECT_EQ(late.heard.size(), 100u);
}

TEST_F(SubscribeTest, FreeEntriesAreNeverTold)
{
    Listener a, all;
    m_sub->SubAdd(0, &a);   // an entry that counts as free
    m_sub->SubAdd(MSG_SubAll, &all);
    m_sub->SubNotice(0, nullptr);
    m_sub->SubPublish(0, MsgParm(4));
    m_sub->SubNotice(0x555, nullptr);
    EXPECT_TRUE(a.heard.empty());
    // Id 0 is published like any other to those who hear every id.
    EXPECT_EQ(all.heard, (std::vector<Heard>{{0, nullptr, 0, nullptr},
                                             {MSG_SubNotify, &m_source, 0, MsgParm(4)},
                                             {0x555, nullptr, 0, nullptr}}));
}

// Every message the subscription object knows answers 0, whether it reached
// a subscriber (which answers 1 here) or nobody, changed the entries or was
// not for it at all. Each row starts from a fresh object whose one
// subscriber has an entry for `entry` (0: a free entry, nobody listens).
TEST_F(SubscribeTest, EveryAnswerIsZeroAndTheSubscribersAnswersAreDropped)
{
    Listener a;
    MSGS_SubAdd aAdd{0x210, &a};
    MSGS_SubPublish heard{0x210, MsgParm(4)}, unheard{0x230, nullptr}, zero{0, nullptr},
        addThrough{MSG_SubAdd, &aAdd}, removeThrough{MSG_SubRemove, &a};
    MSGS_SubNotify notify{nullptr, 0x210, nullptr};
    struct Row {
        const char* what;
        uint32_t entry;
        uint32_t id;
        void* parm;
        size_t told;   // deliveries to the subscriber
    };
    const Row rows[] = {
        {"a publication its subscriber hears", 0x210, MSG_SubPublish, &heard, 1},
        {"a publication heard by a subscriber to every id", MSG_SubAll, MSG_SubPublish, &unheard, 1},
        {"a publication nobody hears", 0x210, MSG_SubPublish, &unheard, 0},
        {"a publication with no subscriber at all", 0, MSG_SubPublish, &heard, 0},
        {"a publication of id 0", MSG_SubAll, MSG_SubPublish, &zero, 1},
        {"a publication without a record", MSG_SubAll, MSG_SubPublish, nullptr, 0},
        {"a subscription through a publication", 0, MSG_SubPublish, &addThrough, 0},
        {"an unsubscription through a publication", 0x210, MSG_SubPublish, &removeThrough, 0},
        {"a subscription", 0, MSG_SubAdd, &aAdd, 0},
        {"an unsubscription", 0x210, MSG_SubRemove, &a, 0},
        {"a notify sent to the subscription object", MSG_SubAll, MSG_SubNotify, &notify, 0},
        {"the id of every id sent as a message", MSG_SubAll, MSG_SubAll, nullptr, 0},
        {"a notice its subscriber hears", MSG_NtfCmdEnded, MSG_NtfCmdEnded, nullptr, 1},
        {"a notice heard by a subscriber to every id", MSG_SubAll, MSG_NtfDocClosed, nullptr, 1},
        {"a notice nobody hears", 0x210, MSG_NtfTCmdEnded, nullptr, 0},
        {"id 0", MSG_SubAll, 0, nullptr, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        a.heard.clear();
        ObjRef<ISubscribe> sub(MakeSubscribe(&m_source));
        ASSERT_TRUE(sub);
        sub->SubAdd(row.entry, &a);
        EXPECT_EQ(sub->Msg(row.id, row.parm), nullptr);
        EXPECT_EQ(a.heard.size(), row.told);
        sub->SubRemove(&a);
    }
}

} // namespace
