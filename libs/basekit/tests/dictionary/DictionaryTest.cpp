/*
 * Exercises the dictionary made by MakeDictionary, which stores opaque pointer values under a
 * section and a key and compares both names without regard to letter case. The fixture builds a
 * non-owning dictionary before each test and releases it afterwards. Sections and Keys drain the
 * cursor walks DictNextSection and DictNextKey into vectors, so a whole order can be compared at
 * once. An owning dictionary, made with true, is checked through Counted objects whose destructors
 * bump a shared counter each time the dictionary releases a value.
 */
#include <KvCoreFixture.h>
#include <basekit/core/ObjRef.h>
#include <basekit/dictionary/IDictionary.h>
#include <basekit/nametree/INameTree.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Counts its own destruction through the int it is given, so a test can tell how many values a
// dictionary has released; it answers null to every message.
class Counted : public IMObject {
public:
    explicit Counted(int* gone) : m_gone(gone) {}
    ~Counted() override { ++*m_gone; }
    void* Msg(uint32_t, void*) override { return nullptr; }

private:
    int* m_gone;
};

class DictionaryTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // false makes the dictionary leave stored values alone; OwningDictionaryReleasesItsValues
        // passes true to get the releasing kind.
        m_dict.Reset(MakeDictionary(false));
        ASSERT_TRUE(m_dict);
    }
    void TearDown() override
    {
        // Released before the base fixture tears down, the reverse of SetUp's order.
        m_dict.Reset();
        KvCoreFixture::TearDown();
    }

    std::vector<std::u16string> Sections()
    {
        std::vector<std::u16string> names;
        int32_t cursor = 0;
        // Seeded with a non-null value so the check after the loop proves the walk itself writes
        // null when it ends.
        const char16_t* name = u"unset";
        while (m_dict->DictNextSection(&cursor, &name))
            names.emplace_back(name);
        EXPECT_EQ(name, nullptr);
        return names;
    }

    std::vector<std::pair<std::u16string, uintptr_t>> Keys(const char16_t* section)
    {
        std::vector<std::pair<std::u16string, uintptr_t>> keys;
        int32_t cursor = 0;
        // The walk starts from the dictionary object; DictNextKey may replace the tree through the
        // pointer, which is why its address is passed.
        IMObject* tree = m_dict.Get();
        const char16_t* key = nullptr;
        void* value = nullptr;
        while (m_dict->DictNextKey(&cursor, &tree, section, &key, &value))
            keys.emplace_back(key, reinterpret_cast<uintptr_t>(value));
        // Both outputs must be nulled when the walk ends, not left on the last pair.
        EXPECT_EQ(key, nullptr);
        EXPECT_EQ(value, nullptr);
        return keys;
    }

    ObjRef<IDictionary> m_dict;
};

TEST_F(DictionaryTest, SectionsAndKeysIgnoreCase)
{
    EXPECT_TRUE(MsgBool(m_dict->Msg(MSG_DictIsDict, nullptr)));
    // A new key has no previous value, so DictSet answers null.
    EXPECT_EQ(m_dict->DictSet(u"S", u"k", MsgParm(5)), nullptr);
    EXPECT_EQ(m_dict->DictGet(u"s", u"K"), MsgParm(5));
    EXPECT_EQ(m_dict->DictSet(u"s", u"K", MsgParm(6)), MsgParm(5));   // the old value
    EXPECT_EQ(m_dict->DictGet(u"S", u"k"), MsgParm(6));
    EXPECT_EQ(m_dict->DictGet(u"S", u"missing"), nullptr);
    EXPECT_EQ(m_dict->DictGet(u"missing", u"k"), nullptr);
    // A null section finds nothing.
    EXPECT_EQ(m_dict->DictGet(nullptr, u"k"), nullptr);
}

TEST_F(DictionaryTest, SectionsWalkInSortedOrder)
{
    m_dict->DictSet(u"Paths", u"a", MsgParm(1));
    m_dict->DictSet(u"colors", u"a", MsgParm(1));
    m_dict->DictSet(u"Bounds", u"a", MsgParm(1));
    // Sorted ignoring case: "colors" falls between "Bounds" and "Paths", though a plain code-unit
    // order would put the lowercase name after both.
    EXPECT_EQ(Sections(), (std::vector<std::u16string>{u"Bounds", u"colors", u"Paths"}));

    // Removal matches case-insensitively and drops the section together with its key.
    m_dict->DictRemoveSection(u"COLORS");
    EXPECT_EQ(Sections(), (std::vector<std::u16string>{u"Bounds", u"Paths"}));
    EXPECT_EQ(m_dict->DictGet(u"colors", u"a"), nullptr);
}

TEST_F(DictionaryTest, KeysOfASectionWalkFromTheDictionary)
{
    m_dict->DictSet(u"View", u"zoom", MsgParm(3));
    m_dict->DictSet(u"View", u"Grid", MsgParm(1));
    m_dict->DictSet(u"View", u"axes", MsgParm(2));
    m_dict->DictSet(u"Other", u"x", MsgParm(9));
    using KV = std::vector<std::pair<std::u16string, uintptr_t>>;
    // Keys come out sorted ignoring case (axes, Grid, zoom), "view" finds "View", and a missing
    // section gives an empty walk.
    EXPECT_EQ(Keys(u"view"), (KV{{u"axes", 2}, {u"Grid", 1}, {u"zoom", 3}}));
    EXPECT_EQ(Keys(u"nowhere"), KV{});

    // Past the end the walk stays ended.
    int32_t cursor = 5;
    // Fetches the section's own tree by name through the name-tree message, to resume a walk as if
    // it had run past its end.
    auto* tree = static_cast<IMObject*>(m_dict->Msg(MSG_NameGet, const_cast<char16_t*>(u"Other")));
    const char16_t* key = u"x";
    void* value = MsgParm(1);
    // Cursor 5 is past the single key of Other: the call answers false and leaves the cursor as it
    // was.
    EXPECT_FALSE(m_dict->DictNextKey(&cursor, &tree, u"Other", &key, &value));
    EXPECT_EQ(cursor, 5);
}

TEST_F(DictionaryTest, RemoveTakesAKeyOutOfItsSection)
{
    m_dict->DictSet(u"A", u"one", MsgParm(1));
    m_dict->DictSet(u"A", u"two", MsgParm(2));
    // Removing from a missing section answers null.
    EXPECT_EQ(m_dict->DictRemove(u"missing", u"one"), nullptr);
    m_dict->DictRemove(u"a", u"ONE");
    EXPECT_EQ(m_dict->DictGet(u"A", u"one"), nullptr);
    EXPECT_EQ(m_dict->DictGet(u"A", u"two"), MsgParm(2));
}

TEST_F(DictionaryTest, OwningDictionaryReleasesItsValues)
{
    int gone = 0;
    {
        ObjRef<IDictionary> owning(MakeDictionary(true));
        owning->DictSet(u"S", u"a", new Counted(&gone));
        owning->DictSet(u"S", u"a", new Counted(&gone));   // replaces and releases
        EXPECT_EQ(gone, 1);
        owning->DictSet(u"S", u"b", new Counted(&gone));
        owning->DictSet(u"T", u"c", new Counted(&gone));
        // Each removal, of a key or a whole section, releases the values it drops: b brings the
        // count to 2, then section T brings it to 3.
        owning->DictRemove(u"S", u"b");
        EXPECT_EQ(gone, 2);
        owning->DictRemoveSection(u"T");
        EXPECT_EQ(gone, 3);
    }
    // Destroying the dictionary releases the last value it still held, S/a.
    EXPECT_EQ(gone, 4);

    // A plain dictionary leaves its values alone.
    Counted kept(&gone);
    // kept lives on the stack, and the count staying at 4 shows the non-owning dictionary did not
    // destroy it.
    m_dict->DictSet(u"S", u"a", &kept);
    m_dict->DictRemoveSection(u"S");
    EXPECT_EQ(gone, 4);
}

} // namespace
