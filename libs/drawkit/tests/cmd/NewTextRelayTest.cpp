// The start of a new object's label editor waits in the main queue until
// the command that made the object has ended. The relay that posts it finds
// the object again by its document and id when the queue delivers: only an
// object that still stands, in a document that is still there and has not
// lost its last view, gets the editor. Posts that could not be found again
// are not made.
#include <KvCoreFixture.h>
#include <KvQueueDouble.h>
#include <drawkit.h>
#include <gtest/gtest.h>

#include <vector>

// Named: the tests of this folder share one translation unit.
namespace new_text_relay {

constexpr uint32_t kObjectId = 41;

// The drawing the object is in: its views and what its index holds.
class RelayDocDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DocGetViewCount: return MsgParm(views);
        case MSG_IndexGet: return MsgU32(parm) == kObjectId ? indexed : nullptr;
        }
        return nullptr;
    }
    uint32_t views = 0;
    IMObject* indexed = nullptr;
};

// The object just made: its document and id, and the editor starts it sees.
class RelayObjectDouble : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        switch (id) {
        case MSG_EntGetDoc: return doc;
        case MSG_DbId: return MsgParm(objectId);
        case MSG_DbIsErased: return MsgParmBool(erased);
        case MSG_EntEditNewText: ++editors; return nullptr;
        }
        return nullptr;
    }
    IMObject* doc = nullptr;
    uint32_t objectId = kObjectId;
    bool erased = false;
    int editors = 0;
};

class NewTextRelay : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        recordedNotices = pgp[hSubscribe];
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        pgp[hMsgQueue] = &queue;
        object.doc = &doc;
        doc.indexed = &object;
    }
    void TearDown() override
    {
        // What still waits is let go with the document.
        if (pgp[hSubscribe]) {
            static_cast<ISubscribe*>(pgp[hSubscribe])->SubNotice(MSG_NtfDocClosed, &doc);
            pgp[hSubscribe]->Release();
        }
        pgp[hSubscribe] = recordedNotices;
        pgp[hMsgQueue] = nullptr;
        KvCoreFixture::TearDown();
    }
    ISubscribe* Notices() { return static_cast<ISubscribe*>(pgp[hSubscribe]); }

    KvQueueDouble queue;
    RelayDocDouble doc;
    RelayObjectDouble object;
    IMObject* recordedNotices = nullptr;
};

// What happens between the post and its delivery.
enum class Meanwhile {
    Nothing,
    LastViewClosed,     // the document showed in a view and has none now
    LeftTheIndex,       // undone or deleted
    Erased,             // erased, though its document still finds it
    DocumentWent,       // the document told the notices it is going
    NoticesReplaced,    // new services: a document's going would not be heard
};

struct DeliveryCase {
    const char* what;
    uint32_t views;     // the document's views when the post is made
    Meanwhile meanwhile;
    int editors;        // editor starts the object sees
};

void PrintTo(const DeliveryCase& c, std::ostream* os)
{
    *os << c.what;
}

class RelayDelivery : public NewTextRelay, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(RelayDelivery, StartsTheEditorOnlyOfAnObjectThatStillStands)
{
    const DeliveryCase& c = GetParam();
    doc.views = c.views;
    ASSERT_TRUE(CNewTextRelay::Post(&object));
    ASSERT_EQ(queue.posted.size(), 1u);
    EXPECT_NE(queue.posted[0].target, static_cast<IMObject*>(&object)) << "the queue names the object itself";
    switch (c.meanwhile) {
    case Meanwhile::Nothing: break;
    case Meanwhile::LastViewClosed: doc.views = 0; break;
    case Meanwhile::LeftTheIndex: doc.indexed = nullptr; break;
    case Meanwhile::Erased: object.erased = true; break;
    case Meanwhile::DocumentWent: Notices()->SubNotice(MSG_NtfDocClosed, &doc); break;
    case Meanwhile::NoticesReplaced:
        pgp[hSubscribe]->Release();
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        break;
    }
    const KvQueueDouble::Post post = queue.posted[0];
    queue.Deliver();
    EXPECT_EQ(object.editors, c.editors);
    // A post is good for one delivery: the same again starts nothing more.
    post.target->Msg(post.msg, post.parm);
    EXPECT_EQ(object.editors, c.editors);
}

const DeliveryCase kDeliveryCases[] = {
    {"an object of a drawing without views stands: its editor starts", 0, Meanwhile::Nothing, 1},
    {"an object of a viewed drawing stands: its editor starts", 2, Meanwhile::Nothing, 1},
    {"the drawing's last view closed: no editor", 1, Meanwhile::LastViewClosed, 0},
    {"the object left the index: no editor", 1, Meanwhile::LeftTheIndex, 0},
    {"the object was erased: no editor", 0, Meanwhile::Erased, 0},
    {"the drawing went: no editor", 1, Meanwhile::DocumentWent, 0},
    {"the notices were replaced: no editor", 0, Meanwhile::NoticesReplaced, 0},
};
INSTANTIATE_TEST_SUITE_P(Delivery, RelayDelivery, ::testing::ValuesIn(kDeliveryCases));

// A post is made only when the object can be found again and a document's
// going can be heard.
TEST_F(NewTextRelay, PostsNothingItCouldNotFindAgain)
{
    const struct {
        const char* what;
        bool queue, notices, doc;
        uint32_t id;
    } cases[] = {
        {"no main queue", false, true, true, kObjectId},
        {"no system notices", true, false, true, kObjectId},
        {"an object without a document", true, true, false, kObjectId},
        {"an object without an id", true, true, true, 0},
    };
    for (const auto& c : cases) {
        IMObject* notices = pgp[hSubscribe];
        pgp[hMsgQueue] = c.queue ? &queue : nullptr;
        if (!c.notices)
            pgp[hSubscribe] = nullptr;
        object.doc = c.doc ? &doc : nullptr;
        object.objectId = c.id;
        EXPECT_FALSE(CNewTextRelay::Post(&object)) << c.what;
        EXPECT_TRUE(queue.posted.empty()) << c.what;
        pgp[hSubscribe] = notices;
        pgp[hMsgQueue] = &queue;
    }
}

}  // namespace new_text_relay
