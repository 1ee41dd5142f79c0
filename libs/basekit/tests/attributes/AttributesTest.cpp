// The attribute registry, the reference list and the selection set.

#include <KvCoreFixture.h>

#include <cstdint>
#include <vector>

namespace {

// Returns its argument plus one, so the test can tell which maker ran from the pointer it gets
// back.
void* MakeTooltip(void* arg)
{
    return static_cast<char*>(arg) + 1;
}

// Always returns null; registering it second under the same kind shows whether a later maker
// replaces the first.
void* MakeOther(void*)
{
    return nullptr;
}

// A tree object that records what the set sends it.
class Member : public CDbObject {
public:
    Member(IMObject* parent, uint32_t id) : CDbObject(parent, id) {}
    // Records the probe's parameter as a number, reports a fixed object type and passes everything
    // else to CDbObject.
    void* Msg(MSGDISPATCH) override
    {
        if (MSGID == kProbe) {
            last = MsgU32(MPPTR);
            return IM_RTN_NOTHING;
        }
        if (MSGID == MSG_DbOType)
            return MRTNVAL(DBOTYPE_FIRSTOBJECT);
        return MSGFWDBASE(CDbObject, MSGID);
    }
    static constexpr uint32_t kProbe = 0x7E01;
    // Stays 0 until a probe arrives, so an untouched member reads 0.
    uint32_t last = 0;
};

// A document: answers 0x2202 with its member of that id.
class Doc : public IMObject {
public:
    // Searches the members one by one for an id equal to the parameter; the set's stored-id
    // reading relies on this reply to turn ids back into objects.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != 0x2202)
            return nullptr;
        for (Member* m : members) {
            if (m->DbId() == MsgU32(parm))
                return m;
        }
        return nullptr;
    }
    std::vector<Member*> members;
};

// An object that fills a new set with two others.
class Group : public IMObject {
public:
    // Adds its two objects to the set passed in and answers true; the set then holds those two and
    // not the group itself.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_SSFill)
            return nullptr;
        static_cast<ISelSet*>(parm)->SSAdd(a);
        static_cast<ISelSet*>(parm)->SSAdd(b);
        return IM_RTN_TRUE;
    }
    IMObject* a = nullptr;
    IMObject* b = nullptr;
};

class Receiver : public IMObject {
public:
    // Collects the parameter of every MSG_SSEachMember it is sent, in arrival order.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_SSEachMember)
            got.push_back(static_cast<IMObject*>(parm));
        return nullptr;
    }
    std::vector<IMObject*> got;
};

class SelSetTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // The master list must exist before the members are built, since each is created under
        // pgp[hDocList].
        ASSERT_NE(DbInitMasterList(), nullptr);
        for (uint32_t id = 1; id <= 4; ++id)
            m_doc.members.push_back(new Member(pgp[hDocList], id));
        m_set = MakeSelSet(&m_doc);
        ASSERT_NE(m_set, nullptr);
    }
    // Tears down in the reverse order of SetUp.
    void TearDown() override
    {
        m_set->Release();
        pgp[hDbMasterList]->Release();
        KvCoreFixture::TearDown();
    }
    Member* M(int i) { return m_doc.members[i]; }
    Doc m_doc;
    ISelSet* m_set = nullptr;
};

} // namespace

TEST_F(KvCoreFixture, AttributeRegistryMakesByKindOnce)
{
    IAtrMgr* atr = MakeAtrMgr();
    // Making the manager installs it at pgp[hAtrMgr], and its release clears that slot again.
    EXPECT_EQ(pgp[hAtrMgr], atr);
    char buf[4] = {};
    EXPECT_EQ(atr->AtrMgrMake(ATRTYPE_TOOLTIP, buf), nullptr);
    atr->AtrMgrRegister(MakeTooltip, ATRTYPE_TOOLTIP);
    // A second maker for a kind already registered is ignored.
    atr->AtrMgrRegister(MakeOther, ATRTYPE_TOOLTIP);   // the first maker stays
    atr->AtrMgrRegister(MakeTooltip, 40);
    EXPECT_EQ(atr->AtrMgrMake(ATRTYPE_TOOLTIP, buf), buf + 1);
    EXPECT_EQ(atr->AtrMgrMake(40, buf), buf + 1);
    // Kinds with no maker, registered or not, give null.
    EXPECT_EQ(atr->AtrMgrMake(ATRTYPE_TAG, buf), nullptr);
    EXPECT_EQ(atr->AtrMgrMake(0xFFFFFFFF, buf), nullptr);
    atr->Release();
    EXPECT_EQ(pgp[hAtrMgr], nullptr);
}

TEST_F(KvCoreFixture, ReferenceNumbersComeFromTheCursorAndWrap)
{
    // Slot 0 is never handed out, since 0 means failure, so four slots give the numbers 1 to 3.
    IRefList* refs = MakeRefList(4);   // numbers 1 to 3
    int a, b, c, d;
    EXPECT_EQ(refs->RefListAdd(&a), 1u);
    EXPECT_EQ(refs->RefListAdd(&b), 2u);
    refs->RefListRemove(1);
    EXPECT_EQ(refs->RefListGet(1), nullptr);
    // Freed number 1 is not reused at once; numbering goes on from the cursor to 3.
    EXPECT_EQ(refs->RefListAdd(&c), 3u);   // on from the cursor
    // After 3 the cursor wraps and finds 1 free again.
    EXPECT_EQ(refs->RefListAdd(&d), 1u);   // after the wrap
    // Numbers 1, 2 and 3 are all taken, so the add fails with 0.
    EXPECT_EQ(refs->RefListAdd(&a), 0u);   // full
    EXPECT_EQ(refs->RefListGet(2), &b);
    EXPECT_EQ(refs->RefListGet(4), nullptr);
    EXPECT_EQ(refs->RefListGet(0), nullptr);
    // A null pointer is refused with 0.
    EXPECT_EQ(refs->RefListAdd(nullptr), 0u);
    refs->Release();

    // Asking for no slots still gives two, which leaves one usable number.
    IRefList* tiny = MakeRefList(0);   // at least two slots
    EXPECT_EQ(tiny->RefListAdd(&a), 1u);
    EXPECT_EQ(tiny->RefListAdd(&b), 0u);
    tiny->Release();
}

TEST_F(SelSetTest, AddingAgainMovesTheObjectToTheEnd)
{
    EXPECT_TRUE(m_set->SSIsSelSet());
    EXPECT_EQ(m_set->SSGetDoc(), &m_doc);
    m_set->SSAdd(M(0));
    m_set->SSAdd(M(1));
    // Adding M(0) again clears its first entry and appends it, so the count of 3 includes that
    // hole.
    m_set->SSAdd(M(0));
    EXPECT_EQ(m_set->SSCount(), 3u);
    EXPECT_EQ(m_set->SSIndexOf(M(0)), 2);
    std::vector<IMObject*> seen;
    m_set->SSFirst();
    for (uint32_t i = 0; i < m_set->SSCount(); ++i)
        seen.push_back(m_set->SSNext());
    // The walk yields the hole as null, in array order.
    EXPECT_EQ(seen, (std::vector<IMObject*>{nullptr, M(1), M(0)}));
    EXPECT_EQ(m_set->SSNext(), nullptr);

    EXPECT_TRUE(m_set->SSRemove(M(1)));
    EXPECT_FALSE(m_set->SSRemove(M(3)));
    // Removing clears the entry but keeps it, so the count stays 3.
    EXPECT_EQ(m_set->SSCount(), 3u);
    // The new object takes the old one's place, index 2.
    EXPECT_TRUE(m_set->SSReplace(M(0), M(2)));
    EXPECT_FALSE(m_set->SSReplace(M(3), M(2)));
    EXPECT_EQ(m_set->SSIndexOf(M(2)), 2);
    EXPECT_EQ(m_set->SSIndexOf(M(0)), -1);
    m_set->SSClear();
    EXPECT_EQ(m_set->SSCount(), 0u);
}

TEST_F(SelSetTest, GrowsPastItsFirstBlock)
{
    for (uint32_t i = 0; i < 2500; ++i)
        ASSERT_TRUE(m_set->SSAdd(reinterpret_cast<IMObject*>(static_cast<uintptr_t>(i + 1) * 8)));
    EXPECT_EQ(m_set->SSCount(), 2500u);
    EXPECT_EQ(m_set->SSGetArray()[2499], reinterpret_cast<IMObject*>(uintptr_t{2500} * 8));
    m_set->SSClear();
}

TEST_F(SelSetTest, MessagesReachEveryMember)
{
    m_set->SSAdd(M(0));
    m_set->SSAdd(M(1));
    m_set->SSAdd(M(2));
    m_set->SSRemove(M(1));
    m_set->SSSendAll(Member::kProbe);
    EXPECT_EQ(M(0)->last, Member::kProbe);
    // M(1) was removed before the broadcast, so it never saw the probe.
    EXPECT_EQ(M(1)->last, 0u);
    Receiver r;
    m_set->SSForEach(&r, MSG_SSEachMember);
    // The hole left by M(1) is skipped, so the receiver gets only the live members.
    EXPECT_EQ(r.got, (std::vector<IMObject*>{M(0), M(2)}));

    m_set->SSHide();
    EXPECT_FALSE(M(0)->DbIsVisible());
    m_set->SSShow();
    EXPECT_TRUE(M(2)->DbIsVisible());
    m_set->SSErase();
    EXPECT_TRUE(M(0)->DbIsErased());
    EXPECT_FALSE(M(1)->DbIsErased());
    m_set->SSUnerase();
    EXPECT_FALSE(M(2)->DbIsErased());
    EXPECT_EQ(m_set->Msg(0x2809, nullptr), nullptr);
}

TEST_F(SelSetTest, SelectedObjectsMoveIntoTheSet)
{
    M(1)->DbSetSelected(true);
    M(3)->DbSetSelected(true);
    auto* list = GPObj<IDbObject>(hDocList);
    // Selected objects come in in list order, M(1) then M(3), and lose their selected flag as they
    // join.
    EXPECT_TRUE(m_set->SSAddSelected(list->DbGetEnum()));
    EXPECT_EQ(m_set->SSCount(), 2u);
    EXPECT_EQ(m_set->SSGetArray()[0], M(1));
    EXPECT_FALSE(M(1)->DbIsSelected());
    // A null enumerator adds nothing and fails.
    EXPECT_FALSE(m_set->SSAddSelected(nullptr));
}

TEST_F(SelSetTest, StoredIdsComeBackAsTheSameObjects)
{
    m_set->SSAdd(M(0));
    m_set->SSAdd(M(2));
    m_set->SSAdd(M(3));
    // A 4-byte count and one 4-byte id per member: 4 + 3 × 4 = 16.
    ASSERT_EQ(m_set->SSStoredSize(), 16u);
    uint8_t block[16];
    EXPECT_EQ(m_set->SSWriteIds(block), block + 16);
    EXPECT_EQ(block[0], 3);
    // Byte 0 is the count 3; the second id, at offset 8, is M(2)'s id 3.
    EXPECT_EQ(block[8], 3);

    ISelSet* back = MakeSelSet(&m_doc);
    // Each id goes back through Doc's search to the same member object.
    EXPECT_EQ(back->SSReadIds(block, sizeof(block), &m_doc), block + 16);
    ASSERT_EQ(back->SSCount(), 3u);
    EXPECT_EQ(back->SSGetArray()[1], M(2));
    EXPECT_EQ(back->SSGetArray()[2], M(3));

    // A count the block cannot hold is refused without growing.
    const uint8_t lying[8] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0};
    // The count 0x7FFFFFFF cannot fit in 8 bytes, and a 3-byte block cannot hold even the count
    // word; both are refused with the set unchanged.
    EXPECT_EQ(back->SSReadIds(lying, sizeof(lying), &m_doc), nullptr);
    EXPECT_EQ(back->SSReadIds(block, 3, &m_doc), nullptr);
    EXPECT_EQ(back->SSCount(), 3u);
    back->Release();
}

TEST_F(SelSetTest, ObjectsFillTheirOwnSetOrStandAlone)
{
    // M(0) does not answer the fill message, so the set holds it alone.
    ISelSet* alone = MakeSelSet(&m_doc, M(0));
    EXPECT_EQ(alone->SSCount(), 1u);
    EXPECT_EQ(alone->SSGetArray()[0], M(0));
    alone->Release();

    Group g;
    g.a = M(1);
    g.b = M(2);
    ISelSet* group = MakeSelSet(&m_doc, &g);
    EXPECT_EQ(group->SSCount(), 2u);
    // The group filled the set with its two objects and is not itself a member.
    EXPECT_EQ(group->SSIndexOf(&g), -1);
    group->Release();
}

TEST_F(SelSetTest, ThePluginListCanBeAdded)
{
    struct Plugin : public CDbObject {
        Plugin() : CDbObject(pgp[hXPList], 4444) {}
        void* Msg(MSGDISPATCH) override
        {
            return MSGID == MSG_DbOType ? MRTNVAL(0x10002) : MSGFWDBASE(CDbObject, MSGID);
        }
    };
    auto* p = new Plugin();
    // With false nothing is added; with true the object made above comes in.
    EXPECT_TRUE(m_set->SSAddList(false));
    EXPECT_EQ(m_set->SSCount(), 0u);
    EXPECT_TRUE(m_set->SSAddList(true));
    ASSERT_EQ(m_set->SSCount(), 1u);
    EXPECT_EQ(m_set->SSGetArray()[0], p);
}

// The set finds its members through a table kept beside the array: every
// road that writes or clears an entry (adding again, removing, replacing,
// stored ids read in with repeats, an entry cleared through the array,
// emptying) leaves the order and each object's first entry as a plain
// walk of the array finds them.
TEST_F(SelSetTest, EveryRoadKeepsTheFirstEntryOfEachMember)
{
    // Each row changes the set and a plain vector model the same way; after every row the two must
    // agree entry by entry and on where each member is first found.
    enum Op { kAdd, kRemove, kReplace, kReadIds, kClearEntry, kEmpty };
    struct Row {
        Op op;
        int a;                      // member, entry (kClearEntry) or -1 for none
        int b;                      // the new member of kReplace
        std::vector<uint32_t> ids;  // kReadIds: ids read in, 0 for a cleared entry
    };
    // Tracing rows 1 to 4: two adds give M0 M1, reading ids appends M0 M1 M0 null M2, and adding
    // M0 again clears only index 0 and appends, giving null M1 M0 M1 M0 null M2 M0.
    const Row rows[] = {
        {kAdd, 0, 0, {}},
        {kAdd, 1, 0, {}},
        {kReadIds, 0, 0, {1, 2, 1, 0, 3}},   // M(0) three times, M(1) twice
        {kAdd, 0, 0, {}},                    // clears M(0)'s first entry only
        {kRemove, 0, 0, {}},                 // and then its next one
        {kReplace, 1, 3, {}},                // M(1)'s first entry becomes M(3)
        {kReplace, -1, 1, {}},               // the first cleared entry takes M(1)
        {kClearEntry, 4, 0, {}},             // a caller clears an entry itself
        {kAdd, 2, 0, {}},
        {kRemove, 0, 0, {}},
        {kRemove, 0, 0, {}},                 // nothing left of M(0)
        {kReadIds, 0, 0, {4, 4}},
        {kClearEntry, 0, 0, {}},
        {kAdd, 3, 0, {}},
        {kEmpty, 0, 0, {}},
        {kAdd, 2, 0, {}},
        {kReadIds, 0, 0, {3, 3}},
        {kAdd, 2, 0, {}},
    };
    // The index −1 stands for a null object, so kReplace with −1 replaces the first hole.
    auto member = [&](int i) -> IMObject* { return i < 0 ? nullptr : M(i); };
    std::vector<IMObject*> model;
    auto first = [&](IMObject* o) {
        for (size_t i = 0; i < model.size(); ++i)
            if (model[i] == o)
                return int32_t(i);
        return int32_t{-1};
    };
    int n = 0;
    for (const Row& r : rows) {
        ++n;
        switch (r.op) {
        case kAdd:
            if (const int32_t i = first(member(r.a)); i >= 0)
                model[size_t(i)] = nullptr;
            model.push_back(member(r.a));
            EXPECT_TRUE(m_set->SSAdd(member(r.a))) << "row " << n;
            break;
        case kRemove: {
            const int32_t i = first(member(r.a));
            if (i >= 0)
                model[size_t(i)] = nullptr;
            EXPECT_EQ(m_set->SSRemove(member(r.a)), i >= 0) << "row " << n;
            break;
        }
        case kReplace: {
            const int32_t i = first(member(r.a));
            if (i >= 0)
                model[size_t(i)] = member(r.b);
            EXPECT_EQ(m_set->SSReplace(member(r.a), member(r.b)), i >= 0) << "row " << n;
            break;
        }
        case kReadIds: {
            // The count and the ids fit in one byte each here, so only the low byte of every
            // 4-byte word is set.
            std::vector<uint8_t> block(4 + 4 * r.ids.size(), 0);
            block[0] = uint8_t(r.ids.size());
            for (size_t k = 0; k < r.ids.size(); ++k) {
                block[4 + 4 * k] = uint8_t(r.ids[k]);
                // Id k is M(k − 1), and id 0 matches no member, so it reads in as a hole.
                model.push_back(r.ids[k] ? M(int(r.ids[k]) - 1) : nullptr);
            }
            EXPECT_NE(m_set->SSReadIds(block.data(), uint32_t(block.size()), &m_doc), nullptr) << "row " << n;
            break;
        }
        case kClearEntry:
            model[size_t(r.a)] = nullptr;
            // Writing through the raw array bypasses the set, so its lookup table is not told; the
            // checks below show lookups still agree with the array.
            m_set->SSGetArray()[r.a] = nullptr;
            break;
        case kEmpty:
            model.clear();
            m_set->SSClear();
            break;
        }
        // After every row the count, the whole array and the first index of every member and of
        // null must match the model.
        ASSERT_EQ(m_set->SSCount(), model.size()) << "row " << n;
        EXPECT_EQ(std::vector<IMObject*>(m_set->SSGetArray(), m_set->SSGetArray() + model.size()), model)
            << "row " << n;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(m_set->SSIndexOf(M(k)), first(M(k))) << "row " << n << ", member " << k;
        EXPECT_EQ(m_set->SSIndexOf(nullptr), first(nullptr)) << "row " << n;
    }
}
