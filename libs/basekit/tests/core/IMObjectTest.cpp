/*
 * Tests for the message-object base: the reference count and flags sharing one word after the
 * vtable pointer, zero as the answer for unhandled ids, and the typed wrappers that pack their
 * arguments into a message id plus one pointer-sized parameter. Recorder and ViewRecorder capture
 * what a wrapper sends and answer a preset value. Each test then checks the id, the parameter or
 * the record fields, and how the answer is converted back.
 */
#include <basekit.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Records every message it gets and answers a preset result.
class Recorder : public IDbObject {
public:
    // The counter pointer is optional; with null, destruction is not counted.
    explicit Recorder(int* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~Recorder() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    void* Msg(uint32_t id, void* parm) override
    {
        lastId = id;
        lastParm = parm;
        // Each record kind is copied by value so the test can read its fields after the wrapper
        // returns.
        if (id == MSG_DbFindChild || id == MSG_DbFindParent)
            rec2 = *static_cast<MSGS_DbFindChild*>(parm);
        if (id == MSG_DbSendAll || id == MSG_DbSendImmediate)
            sendAll = *static_cast<MSGS_DbSendAll*>(parm);
        if (id == MSG_DbFindTag)
            tag = *static_cast<MSGS_DbFindTag*>(parm);
        if (id == MSG_DbFindEventId)
            eventId = *static_cast<MSGS_DbFindEventId*>(parm);
        if (id == MSG_DbSendAtrMsg)
            atrMsg = *static_cast<MSGS_DbSendAtrMsg*>(parm);
        return answer;
    }
    // These start values differ from anything the tests check, so a test can tell whether Msg ran
    // at all.
    uint32_t lastId = 0xFFFFFFFF;
    void* lastParm = reinterpret_cast<void*>(0xDEAD);
    void* answer = nullptr;
    MSGS_DbFindChild rec2{};
    MSGS_DbSendAll sendAll{};
    MSGS_DbFindTag tag{};
    MSGS_DbFindEventId eventId{};
    MSGS_DbSendAtrMsg atrMsg{};

private:
    int* m_destroyed;
};

// Records the last id its view's wrappers send. It is of the view's class, as
// every object used through a view must be; the arguments go to the view's
// implementation (a tree node's parent and id for the lists).
template <class View>
class ViewRecorder : public View {
public:
    template <class... Args>
    explicit ViewRecorder(Args... args) : View(args...)
    {
    }
    void* Msg(uint32_t id, void*) override
    {
        lastId = id;
        return answer;
    }
    uint32_t lastId = 0xFFFFFFFF;
    void* answer = nullptr;
};

// An object that owns no message at all.
class Mute : public IMObject {
public:
    void* Msg(uint32_t, void*) override { return IM_RTN_IGNORED; }
};

TEST(IMObject, CountStartsAtOneAndReleaseDestroysAtZero)
{
    int destroyed = 0;
    auto* o = new Recorder(&destroyed);
    // A new object begins with one reference, so the creator's single Release destroys it; its
    // flags start cleared.
    EXPECT_EQ(o->RefCount(), 1);
    EXPECT_EQ(o->m_flags, 0);
    o->AddRef();
    EXPECT_EQ(o->RefCount(), 2);
    o->Release();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(o->RefCount(), 1);
    o->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(IMObject, CopyKeepsCountAndFlagsAsTheyStand)
{
    Recorder a;
    a.AddRef();
    a.m_flags = 0x0021;
    Recorder b(a);
    // The count is two, not one: the source's count after its AddRef carries over to the copy.
    EXPECT_EQ(b.RefCount(), 2);
    EXPECT_EQ(b.m_flags, 0x0021);
}

TEST(IMObject, CountAndFlagsShareOneWordBehindTheTable)
{
    // The size is two pointer-sized words, the vtable pointer and the word that packs count and
    // flags; derived interfaces must add no data.
    EXPECT_EQ(sizeof(IMObject), sizeof(void*) * 2);
    EXPECT_EQ(sizeof(IDbObject), sizeof(IMObject));   // interfaces add no field
    EXPECT_EQ(sizeof(IDbEnumObj), sizeof(IMObject));
}

#ifndef NDEBUG
TEST(IMObjectDeathTest, MoreReferencesThanTheCountHoldsFailsLoudly)
{
    Recorder o;
    // Setting the count to INT16_MAX means one more AddRef must overflow, which debug builds stop
    // with this message.
    o.m_refs = INT16_MAX;
    EXPECT_DEATH(o.AddRef(), "reference count overflow");
}
#endif

TEST(IMObject, UnhandledIdsAnswerZero)
{
    Mute m;
    // MsgParm(7) is a non-null parameter, which shows that the zero answer does not depend on
    // parm.
    for (uint32_t id : {0u, 1u, 2u, 3u, 257u, 0x1234u, 0xFFFFFFFFu})
        EXPECT_EQ(m.Msg(id, MsgParm(7)), nullptr) << id;
    EXPECT_EQ(m.ObjDType(), DT_NONE);
    EXPECT_EQ(m.ObjCopy(), nullptr);
}

TEST(IMObject, DeserializeIsFalseWhenTheObjectAnswersZero)
{
    Recorder r;
    // Deserialize turns the raw answer into a bool: null gives false and any non-null answer gives
    // true.
    EXPECT_FALSE(r.Deserialize(nullptr));
    EXPECT_EQ(r.lastId, MSG_ObjDeserialize);
    r.answer = MsgParm(1);
    EXPECT_TRUE(r.Deserialize(nullptr));
}

TEST(IMObject, MessageClassIsTheIdWithoutItsLowByte)
{
    // Masking an id with MSGC_MASK gives its message class; e.g. 284 is 0x11C and masks to 0x100,
    // the same class as 257.
    EXPECT_EQ(MSG_DbFindChildId & MSGC_MASK, MSGC_DBOBJ);
    EXPECT_EQ(MSG_DbAskSheetLocked & MSGC_MASK, MSGC_DBOBJ);
    EXPECT_EQ(MSG_DbOType & MSGC_MASK, MSGC_DBOTYPE);
    EXPECT_EQ(MSG_DbMLNotifyUnerased & MSGC_MASK, MSGC_DBML);
    EXPECT_EQ(MSG_DbEnumPrinting & MSGC_MASK, MSGC_DBENUM);
}

// One wrapper of each packing kind: the id it sends and the parameter it builds.
struct PackCase {
    const char* name;
    std::function<void(IDbObject&)> call;
    uint32_t id;
    uintptr_t parm;   // the expected parameter when it is a plain value
    bool record;      // the parameter is the address of a record
};

TEST(Wrappers, PackTheirArgumentsByTheRules)
{
    int64_t when = 0;
    // Plain arguments travel in the parameter itself: unsigned values as they are, bools as 0 or
    // 1, and pointers as their address. Two-argument wrappers pass the address of a record
    // instead.
    const std::vector<PackCase> cases = {
        {"no argument", [](IDbObject& o) { o.DbPrior(); }, 257, 0, false},
        {"no argument, void", [](IDbObject& o) { o.DbRemove(); }, 274, 0, false},
        {"SetTempFlag clears", [](IDbObject& o) { o.DbSetTempFlag(); }, 321, 0, false},
        {"unsigned", [](IDbObject& o) { o.DbFindChildId(0x20006); }, 284, 0x20006, false},
        {"unsigned id", [](IDbObject& o) { o.DbSetId(42); }, 277, 42, false},
        {"bool true", [](IDbObject& o) { o.DbSetSelected(true); }, 280, 1, false},
        {"bool false", [](IDbObject& o) { o.DbErase(false); }, 278, 0, false},
        {"pointer", [&](IDbObject& o) { o.DbOTime(&when); }, 281, reinterpret_cast<uintptr_t>(&when), false},
        {"kind", [](IDbObject& o) { o.DbOType(); }, 520, 0, false},
        {"two unsigned", [](IDbObject& o) { o.DbFindChild(5, 0xFF); }, 285, 0, true},
        {"send all", [](IDbObject& o) { o.DbSendAll(0x1234, MsgParm(9)); }, 288, 0, true},
        {"send immediate", [](IDbObject& o) { o.DbSendImmediate(0x55, nullptr); }, 297, 0, true},
    };
    // A fresh Recorder for each case stops one case's last id from hiding a wrapper that sends
    // nothing.
    for (const auto& c : cases) {
        Recorder r;
        c.call(r);
        EXPECT_EQ(r.lastId, c.id) << c.name;
        // For records only non-null is checked, since the record's address belongs to the wrapper.
        if (c.record) {
            EXPECT_NE(r.lastParm, nullptr) << c.name;
        } else {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(r.lastParm), c.parm) << c.name;
        }
    }
}

TEST(Wrappers, RecordsHoldTheArgumentsInOrder)
{
    Recorder r;
    r.DbFindParent(0x60002, 0xFFFFF);
    EXPECT_EQ(r.lastId, 286u);
    EXPECT_EQ(r.rec2.type, 0x60002u);
    EXPECT_EQ(r.rec2.mask, 0xFFFFFu);

    r.DbSendAll(0x777, MsgParm(3));
    EXPECT_EQ(r.sendAll.msg, 0x777u);
    EXPECT_EQ(r.sendAll.parm, MsgParm(3));

    char16_t name[] = u"layer";
    char16_t value[] = u"0";
    Recorder after;
    // Three-field records keep the argument order: name, then value, then the object to search
    // after.
    r.DbFindTag(name, value, &after);
    EXPECT_EQ(r.lastId, 312u);
    EXPECT_EQ(r.tag.name, name);
    EXPECT_EQ(r.tag.value, value);
    EXPECT_EQ(r.tag.after, &after);

    r.DbFindEventId(4, &after, 99);
    EXPECT_EQ(r.eventId.event, 4u);
    EXPECT_EQ(r.eventId.after, &after);
    EXPECT_EQ(r.eventId.refId, 99u);

    r.DbSendAtrMsg(6, 0x4400, MsgParm(5));
    EXPECT_EQ(r.atrMsg.type, 6u);
    EXPECT_EQ(r.atrMsg.msg, 0x4400u);
    EXPECT_EQ(r.atrMsg.parm, MsgParm(5));
}

TEST(Wrappers, ResultsAreConvertedByTheirType)
{
    Recorder r;
    r.answer = MsgParm(0x100);   // any non-zero answer is true
    EXPECT_TRUE(r.DbIsErased());
    EXPECT_TRUE(r.DbSetChanged(true));
    r.answer = nullptr;
    EXPECT_FALSE(r.DbIsSelected());

    r.answer = MsgResult(-1);    // a signed 32-bit result survives the trip
    // MsgI32 reads the answer back as a signed 32-bit value, so the -1 stored by MsgResult comes
    // back as -1.
    EXPECT_EQ(MsgI32(r.Msg(0x999, nullptr)), -1);

    r.answer = MsgParm(0x60002);
    EXPECT_EQ(r.DbOType(), 0x60002u);

    // A null parent and an id of zero are enough here, since the recorder answers every message
    // itself.
    ViewRecorder<IDbMasterList> mlr(nullptr, 0u);
    IDbMasterList* ml = &mlr;
    mlr.answer = MsgParm(17);
    // The answer pointer is converted back to an unsigned count: 17 in, 17 out.
    EXPECT_EQ(ml->DbMLOpNow(), 17u);
    EXPECT_EQ(mlr.lastId, 769u);
    ml->DbMLNotifyUnerased();
    EXPECT_EQ(mlr.lastId, 780u);

    ViewRecorder<IDbEnumObj> enr;
    IDbEnumObj* en = &enr;
    en->DbEnumPrinting();
    EXPECT_EQ(enr.lastId, 1031u);
    en->DbEnumNext();
    EXPECT_EQ(enr.lastId, 1025u);

    ViewRecorder<IDbList> listr(nullptr, 0u);
    IDbList* list = &listr;
    list->DbListName();
    EXPECT_EQ(listr.lastId, 326u);
}

} // namespace
