#include <KvCoreFixture.h>
#include <basekit/relay/CRelay.h>

#include <functional>
#include <vector>

namespace {

constexpr uint32_t kAnswerIn = 0x7001;
constexpr uint32_t kAnswerOut = 0x7002;
constexpr uint32_t kEnded = 0x7003;

// An asker, or the payload an answer carries: it notes what it hears and
// answers with its own address.
class Asker : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        heard.push_back({id, parm});
        if (onHeard)
            onHeard();
        return this;
    }
    struct Heard {
        uint32_t id;
        void* parm;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    std::function<void()> onHeard;
};

void DropCounted(void* parm)
{
    static_cast<IMObject*>(parm)->Release();
}

// A record an answering side sends: only records marked as wanted go on,
// and the asker hears the payload inside.
struct Record {
    bool wanted;
    IMObject* payload;
};

void* PayloadOfWanted(void* parm)
{
    auto* r = static_cast<Record*>(parm);
    return r->wanted ? r->payload : nullptr;
}

constexpr CRelay::Route kPassRoutes[] = {{kAnswerIn, kAnswerOut, CRelay::Take::kPass, nullptr, DropCounted},
                                         {kEnded, 0, CRelay::Take::kEnd}};
constexpr CRelay::Route kLastRoutes[] = {{kAnswerIn, kAnswerOut, CRelay::Take::kLast, nullptr, DropCounted}};
constexpr CRelay::Route kShapedRoutes[] = {{kAnswerIn, kAnswerOut, CRelay::Take::kPass, PayloadOfWanted}};

class RelayTest : public KvCoreFixture {};

// The asker hears an answer while it is there; once its side has let go (the
// relay detached and its reference released before the answer comes) the
// answer is dropped and what it carries let go. The answering side's
// reference keeps the relay until its last answer or its end.
TEST_F(RelayTest, AnAnswerReachesTheAskerOnlyWhileItIsThere)
{
    const struct {
        const char* what;
        std::span<const CRelay::Route> routes;
        uint32_t sent;
        bool askerGone;
        bool heard;
        bool dropped;
    } cases[] = {
        {"asker there, one of many answers", kPassRoutes, kAnswerIn, false, true, false},
        {"asker there, the last answer", kLastRoutes, kAnswerIn, false, true, false},
        {"asker there, the answerer ends", kPassRoutes, kEnded, false, false, false},
        {"asker gone, one of many answers", kPassRoutes, kAnswerIn, true, false, true},
        {"asker gone, the last answer", kLastRoutes, kAnswerIn, true, false, true},
        {"asker gone, the answerer ends", kPassRoutes, kEnded, true, false, false},
    };
    for (const auto& c : cases) {
        Asker asker;
        Asker payload;
        payload.AddRef();   // the answer's own reference, which a drop lets go
        RelayHold hold(CRelay::ToAsker(&asker, c.routes));
        ASSERT_TRUE(hold) << c.what;
        CRelay* relay = hold.Get();
        relay->Join();
        if (c.askerGone)
            hold.Reset();
        const bool passOn = c.routes[0].take == CRelay::Take::kPass && c.sent == kAnswerIn;

        void* answer = relay->Msg(c.sent, &payload);

        const std::vector<Asker::Heard> expected = c.heard ? std::vector<Asker::Heard>{{kAnswerOut, &payload}}
                                                           : std::vector<Asker::Heard>{};
        EXPECT_EQ(asker.heard, expected) << c.what;
        EXPECT_EQ(answer, c.heard ? &asker : nullptr) << c.what;
        EXPECT_EQ(payload.RefCount(), c.dropped ? 1 : 2) << c.what;
        if (!c.askerGone) {
            EXPECT_EQ(relay->RefCount(), passOn ? 2 : 1) << c.what << ": the answerer's hold";
        }
        if (passOn)
            relay->Release();   // the answerer ends without a word
        if (!c.dropped)
            payload.Release();
    }
}

// An asker that lets go of its relay while hearing an answer from a side
// that holds none (a walk its caller holds the relay for) must not leave the
// relay speaking from freed memory.
TEST_F(RelayTest, AnAskerMayLetGoOfTheRelayInItsAnswer)
{
    Asker asker;
    Asker payload;
    RelayHold hold(CRelay::ToAsker(&asker, kShapedRoutes));
    ASSERT_TRUE(hold);
    CRelay* relay = hold.Get();
    asker.onHeard = [&hold] { hold.Reset(); };
    Record r{true, &payload};
    EXPECT_EQ(relay->Msg(kAnswerIn, &r), &asker);
    EXPECT_FALSE(hold);
    EXPECT_EQ(asker.heard.size(), 1u);
}

// A shaped route hands the asker what the record holds, and holds back the
// records it does not want; messages outside the routes are not taken.
TEST_F(RelayTest, AShapedRouteHandsOnWhatTheRecordHolds)
{
    Asker asker;
    Asker payload;
    RelayHold hold(CRelay::ToAsker(&asker, kShapedRoutes));
    ASSERT_TRUE(hold);
    Record wanted{true, &payload};
    Record unwanted{false, &payload};
    hold->Msg(kAnswerIn, &unwanted);
    hold->Msg(kAnswerIn, &wanted);
    EXPECT_EQ(hold->Msg(kAnswerOut, &wanted), nullptr);
    EXPECT_EQ(asker.heard, (std::vector<Asker::Heard>{{kAnswerOut, &payload}}));
}

// An asker named by reference number is looked up when the answer comes: a
// number it removed meanwhile names nobody, and the answer is dropped.
TEST_F(RelayTest, AnAskerNamedByNumberIsLookedUpWhenTheAnswerComes)
{
    IRefList* refs = MakeRefList(16);
    ASSERT_NE(refs, nullptr);
    pgp[hRefList] = refs;
    for (bool removed : {false, true}) {
        Asker asker;
        auto* payload = new Asker;
        const uint32_t ref = refs->RefListAdd(&asker);
        ASSERT_NE(ref, 0u);
        CRelay* relay = CRelay::ToRef(ref, kLastRoutes);
        ASSERT_NE(relay, nullptr);
        if (removed)
            refs->RefListRemove(ref);
        relay->Msg(kAnswerIn, payload);   // the relay's one reference goes with its last answer
        EXPECT_EQ(asker.heard.size(), removed ? 0u : 1u) << removed;
        if (!removed) {
            payload->Release();   // the asker's now
            refs->RefListRemove(ref);
        }
    }
    pgp[hRefList] = nullptr;
    refs->Release();
}

} // namespace
