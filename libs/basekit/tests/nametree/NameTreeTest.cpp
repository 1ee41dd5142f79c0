// The sorted name tree and the name list in insertion order.
#include <KvCoreFixture.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// A value object that counts how many of its kind are alive and copies
// itself with message 0.
class Counted : public IMObject {
public:
    // Every Counted, including the copies made by Msg, adds one to *m_alive, and its destructor
    // takes one away. The counter therefore shows how many values are still held.
    explicit Counted(int* alive, int tag = 0) : m_alive(alive), tag(tag) { ++*m_alive; }
    ~Counted() override { --*m_alive; }
    void* Msg(uint32_t id, void*) override
    {
        // MSG_ObjCopy answers a fresh object with tag raised by 100, so a copy can be told from
        // its source: copying tag 3 gives 103.
        return id == MSG_ObjCopy ? static_cast<IMObject*>(new Counted(m_alive, tag + 100)) : nullptr;
    }

private:
    int* m_alive;

public:
    int tag;
};

// Turns a small integer into a pointer value, so entries can be compared without any object behind
// them.
void* V(uintptr_t v)
{
    return reinterpret_cast<void*>(v);
}

// Collects the names by index from 0 to NameCount() - 1. That gives the tree's sorted order, or
// the list's insertion order.
std::vector<std::u16string> Names(INameTree* t)
{
    std::vector<std::u16string> names;
    for (uint32_t i = 0; i < t->NameCount(); ++i)
        names.emplace_back(t->NameAt(i));
    return names;
}

using NameTree = KvCoreFixture;

// Lookups fold case: "B" finds "b" and "C" is at index 3. "_x" sorting first fits a comparison in
// lower case, since '_' (0x5F) is above 'A' (0x41) but below 'a' (0x61).
TEST_F(NameTree, KeepsNamesSortedWithoutRegardToCase)
{
    INameTree* t = MakeNameTree();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->NameIsNameTree());
    EXPECT_EQ(t->NameSet(u"b", V(2)), nullptr);
    EXPECT_EQ(t->NameSet(u"A", V(1)), nullptr);
    EXPECT_EQ(t->NameSet(u"c", V(3)), nullptr);
    EXPECT_EQ(t->NameSet(u"_x", V(4)), nullptr);   // "_" sorts before letters
    EXPECT_EQ(Names(t), (std::vector<std::u16string>{u"_x", u"A", u"b", u"c"}));
    EXPECT_EQ(t->NameGet(u"B"), V(2));
    EXPECT_EQ(t->NameIndexOf(u"C"), 3);
    EXPECT_EQ(t->NameIndexOf(u"d"), -1);
    // Only whole names match: "a0" is not found even though "A" is a prefix of it.
    EXPECT_EQ(t->NameIndexOf(u"a0"), -1);
    EXPECT_EQ(t->NameGet(u"zz"), nullptr);
    EXPECT_EQ(t->NameValueAt(1), V(1));
    // Index 4 equals NameCount(), so NameValueAt and NameAt both answer nullptr there.
    EXPECT_EQ(t->NameValueAt(4), nullptr);
    EXPECT_EQ(t->NameAt(4), nullptr);
    EXPECT_EQ(std::u16string(t->NameOfValue(V(3))), u"c");
    EXPECT_EQ(t->NameOfValue(V(9)), nullptr);
    EXPECT_EQ(t->NameIndexOfValue(V(2)), 2);
    EXPECT_EQ(t->NameIndexOfValue(V(9)), -1);
    // A null name is refused with IM_RTN_INVALID rather than nullptr, so a refusal can be told
    // from a new entry.
    EXPECT_EQ(t->NameSet(nullptr, V(1)), IM_RTN_INVALID);
    EXPECT_EQ(t->Msg(0x2410, nullptr), nullptr);
    t->Release();
}

// A second set under another spelling replaces only the value. The count stays 1 and the entry
// keeps "Key", the spelling it was first stored with. NameSet and NameSetValueAt both answer the
// value they replaced.
TEST_F(NameTree, SettingAnExistingNameAnswersTheOldValue)
{
    INameTree* t = MakeNameTree();
    t->NameSet(u"Key", V(1));
    EXPECT_EQ(t->NameSet(u"KEY", V(2)), V(1));
    EXPECT_EQ(t->NameCount(), 1u);
    EXPECT_EQ(std::u16string(t->NameAt(0)), u"Key");
    EXPECT_EQ(t->NameGet(u"key"), V(2));
    EXPECT_EQ(t->NameSetValueAt(0, V(3)), V(2));
    // Index 1 is past the only entry, so NameSetValueAt refuses with IM_RTN_INVALID and the value
    // set at index 0 is kept.
    EXPECT_EQ(t->NameSetValueAt(1, V(4)), IM_RTN_INVALID);
    EXPECT_EQ(t->NameGet(u"key"), V(3));
    t->Release();
}

// After the four sets the sorted order is A, b, beta, c, so index 0 is "A" whatever order they
// were stored in.
TEST_F(NameTree, RemovingKeepsTheOtherNamesReachable)
{
    INameTree* t = MakeNameTree();
    for (auto [name, v] : {std::pair{u"b", 2}, {u"A", 1}, {u"c", 3}, {u"beta", 4}})
        t->NameSet(name, V(v));
    EXPECT_EQ(t->NameRemoveAt(0), V(1));   // "A", stored second in the pool
    EXPECT_EQ(Names(t), (std::vector<std::u16string>{u"b", u"beta", u"c"}));
    EXPECT_EQ(t->NameGet(u"c"), V(3));
    EXPECT_EQ(t->NameGet(u"BETA"), V(4));
    // NameRemove folds case like the lookups and answers the removed value. Absent names and
    // out-of-range indexes answer nullptr.
    EXPECT_EQ(t->NameRemove(u"B"), V(2));
    EXPECT_EQ(t->NameRemove(u"absent"), nullptr);
    EXPECT_EQ(t->NameRemoveAt(7), nullptr);
    EXPECT_EQ(Names(t), (std::vector<std::u16string>{u"beta", u"c"}));
    // A name that sorts before all the rest goes to index 0 after the removals, so the freed
    // places do not break the order.
    t->NameSet(u"a", V(5));
    EXPECT_EQ(Names(t), (std::vector<std::u16string>{u"a", u"beta", u"c"}));
    t->NameClear();
    EXPECT_EQ(t->NameCount(), 0u);
    EXPECT_EQ(t->NameGet(u"c"), nullptr);
    t->Release();
}

TEST_F(NameTree, ManyNamesInAnyOrderAreAllFound)
{
    INameTree* t = MakeNameTree();
    constexpr uint32_t kNames = 2000;
    for (uint32_t i = 0; i < kNames; ++i) {
        // 7919 is a prime sharing no factor with 2000, so k runs through every value from 0 to
        // 1999 exactly once, in a mixed order.
        uint32_t k = (i * 7919u) % kNames;   // a scrambled order
        // The name spells k in mixed radix: letter k % 26, then digits k / 26 % 10 and k / 260, so
        // each k gives a different name. For k = 1999: 1999 % 26 = 23 gives 'x', 76 % 10 = 6 and
        // 1999 / 260 = 7, so "Nx67".
        const std::u16string name{u'N', char16_t(u'a' + k % 26), char16_t(u'0' + k / 26 % 10), char16_t(u'0' + k / 260)};
        // Every name is new, so every set must answer nullptr. The loop index in the message
        // points at the insert that failed.
        ASSERT_EQ(t->NameSet(name.c_str(), V(k + 1)), nullptr) << i;
    }
    ASSERT_EQ(t->NameCount(), kNames);
    for (uint32_t i = 1; i < kNames; ++i) {
        std::u16string prev = t->NameAt(i - 1), cur = t->NameAt(i);
        EXPECT_LT(prev, cur) << i;   // all one case: plain order is the same
        // Sorted order alone is not enough: each name must also be found by search at the index
        // where NameAt shows it.
        EXPECT_EQ(t->NameIndexOf(cur.c_str()), static_cast<int32_t>(i));
    }
    // Take out every other one; the rest stay where a search finds them.
    for (uint32_t i = kNames / 2; i-- > 0;)
        t->NameRemoveAt(i * 2);
    // The removals ran from index 1998 down to 0, so the lower even indexes still to be removed
    // never shifted. Exactly the even-indexed half of the names is gone.
    ASSERT_EQ(t->NameCount(), kNames / 2);
    for (uint32_t i = 0; i < t->NameCount(); ++i)
        EXPECT_EQ(t->NameIndexOf(t->NameAt(i)), static_cast<int32_t>(i));
    t->Release();
}

// MakeObjNameTree owns its values. A replaced, removed or cleared value is released, and NameSet,
// NameRemove and NameSetValueAt answer nullptr instead of the old value. NameCopy copies each
// value through MSG_ObjCopy.
TEST_F(NameTree, AnOwningTreeReleasesAndCopiesItsValues)
{
    int alive = 0;
    INameTree* t = MakeObjNameTree();
    t->NameSet(u"one", new Counted(&alive, 1));
    t->NameSet(u"two", new Counted(&alive, 2));
    EXPECT_EQ(t->NameSet(u"ONE", new Counted(&alive, 3)), nullptr);   // the old one released
    EXPECT_EQ(alive, 2);

    INameTree* copy = t->NameCopy();
    ASSERT_NE(copy, nullptr);
    // The copy holds two new objects, one per entry, so four are alive. Tag 103 shows that "one"
    // was copied from its replacement with tag 3.
    EXPECT_EQ(alive, 4);
    EXPECT_EQ(static_cast<Counted*>(copy->NameGet(u"one"))->tag, 103);
    EXPECT_NE(copy->NameGet(u"two"), t->NameGet(u"two"));
    EXPECT_EQ(Names(copy), Names(t));

    EXPECT_EQ(t->NameRemove(u"two"), nullptr);   // released
    EXPECT_EQ(alive, 3);
    // One object was created and the replaced one released, so the count stays at 3.
    EXPECT_EQ(t->NameSetValueAt(0, new Counted(&alive, 4)), nullptr);
    EXPECT_EQ(alive, 3);
    t->NameClear();
    EXPECT_EQ(alive, 2);
    t->NameSet(u"x", new Counted(&alive));
    // Releasing the tree also releases the value it still held, so x is gone and only the copy's
    // two values remain.
    t->Release();
    EXPECT_EQ(alive, 2);
    copy->Release();
    EXPECT_EQ(alive, 0);
}

// A plain tree stores bare pointers, so its copy holds the same V(1) and V(2). The copy is still a
// separate tree: "c", set afterwards, appears only in the original.
TEST_F(NameTree, ACopyOfAPlainTreeSharesTheValues)
{
    INameTree* t = MakeNameTree();
    t->NameSet(u"b", V(2));
    t->NameSet(u"a", V(1));
    auto* copy = static_cast<INameTree*>(t->ObjCopy());
    ASSERT_NE(copy, nullptr);
    t->NameSet(u"c", V(3));
    EXPECT_EQ(Names(copy), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(copy->NameGet(u"B"), V(2));
    copy->Release();
    t->Release();
}

using NameList = KvCoreFixture;

// The list keeps names in the order they were first set. Replacing a value under another case, "Z"
// for "z", keeps the entry's place and answers the old value.
TEST_F(NameList, KeepsInsertionOrderAndMovesEntriesWithTheirValues)
{
    INameTree* l = MakeNameList();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->NameSet(u"z", V(26)), nullptr);
    EXPECT_EQ(l->NameSet(u"a", V(1)), nullptr);
    EXPECT_EQ(l->NameSet(u"m", V(13)), nullptr);
    EXPECT_EQ(Names(l), (std::vector<std::u16string>{u"z", u"a", u"m"}));
    EXPECT_EQ(l->NameIndexOf(u"A"), 1);
    EXPECT_EQ(l->NameIndexOf(u"q"), -1);
    EXPECT_EQ(l->NameSet(u"Z", V(27)), V(26));
    EXPECT_EQ(l->NameCount(), 3u);

    // NameMove carries the value with the name: after "z" moves from 0 to 1, its value 27 is at
    // index 1.
    EXPECT_TRUE(l->NameMove(0, 1));
    EXPECT_EQ(Names(l), (std::vector<std::u16string>{u"a", u"z", u"m"}));
    EXPECT_EQ(l->NameValueAt(0), V(1));
    EXPECT_EQ(l->NameValueAt(1), V(27));
    EXPECT_TRUE(l->NameMove(0, 9));   // beyond the end: to the last place
    EXPECT_EQ(Names(l), (std::vector<std::u16string>{u"z", u"m", u"a"}));
    EXPECT_EQ(l->NameGet(u"a"), V(1));
    EXPECT_EQ(l->NameGet(u"m"), V(13));
    // Source index 3 is past the last entry, so the move is refused.
    EXPECT_FALSE(l->NameMove(3, 0));

    EXPECT_EQ(std::u16string(l->NameOfValue(V(13))), u"m");
    EXPECT_EQ(l->NameIndexOfValue(V(1)), 2);
    EXPECT_EQ(l->NameIndexOfValue(V(99)), -1);
    EXPECT_EQ(l->NameOfValue(V(99)), nullptr);
    // NameValueIndex gives the values as an index object. Its slot 1 answers 27, which NameValueAt
    // gives at index 0 after the moves.
    EXPECT_EQ(l->NameValueIndex()->IndexGet(1), V(27));
    l->Release();
}

// Removing index 0 shifts the rest down, so "three" moves to 0 and is still found by name with its
// value.
TEST_F(NameList, RemovesCopiesAndClears)
{
    INameTree* l = MakeNameList();
    for (auto [name, v] : {std::pair{u"one", 1}, {u"two", 2}, {u"three", 3}})
        l->NameSet(name, V(v));
    EXPECT_EQ(l->NameRemoveAt(0), V(1));
    EXPECT_EQ(Names(l), (std::vector<std::u16string>{u"two", u"three"}));
    EXPECT_EQ(l->NameGet(u"three"), V(3));
    EXPECT_EQ(l->NameRemove(u"TWO"), V(2));
    EXPECT_EQ(l->NameRemoveAt(5), nullptr);
    EXPECT_EQ(l->NameIndexOfValue(V(3)), 0);
    EXPECT_EQ(l->NameIndexOfValue(V(2)), -1);   // a shifted-down leftover is not an entry

    INameTree* copy = l->NameCopy();
    ASSERT_NE(copy, nullptr);
    // The copy is independent: a value changed in l after copying leaves V(3) in the copy.
    l->NameSetValueAt(0, V(4));
    EXPECT_EQ(copy->NameGet(u"three"), V(3));
    EXPECT_EQ(copy->NameCount(), 1u);
    EXPECT_EQ(l->NameSetValueAt(1, V(5)), IM_RTN_INVALID);

    l->NameClear();
    EXPECT_EQ(l->NameCount(), 0u);
    EXPECT_EQ(l->NameGet(u"three"), nullptr);
    EXPECT_EQ(l->NameSet(u"again", V(6)), nullptr);
    EXPECT_EQ(l->NameIndexOf(u"again"), 0);
    // Empty and null names are both refused with IM_RTN_INVALID and add nothing, so only "again"
    // is counted.
    EXPECT_EQ(l->NameSet(u"", V(7)), IM_RTN_INVALID);
    EXPECT_EQ(l->NameSet(nullptr, V(7)), IM_RTN_INVALID);
    EXPECT_EQ(l->NameCount(), 1u);
    copy->Release();
    l->Release();
}

TEST_F(NameList, GrowsPastItsFirstValueSlots)
{
    INameTree* l = MakeNameList();
    // 600 entries go well past the list's first value slots, so growing must keep the earlier
    // values in place.
    for (uintptr_t i = 0; i < 600; ++i) {
        const std::u16string name{u'n', char16_t(u'A' + i % 26), char16_t(u'A' + i / 26)};
        ASSERT_EQ(l->NameSet(name.c_str(), V(i + 1)), nullptr);
    }
    EXPECT_EQ(l->NameCount(), 600u);
    EXPECT_EQ(l->NameValueAt(599), V(600));
    // "nBX" has i % 26 = 1 and i / 26 = 23, so i = 1 + 23 * 26 = 599, the last entry. Its value is
    // i + 1 = 600.
    EXPECT_EQ(l->NameGet(u"nBX"), V(1 + 1 + 23 * 26));
    l->Release();
}

// A name looked up again must see every change made since: the tree keeps
// the answer of its last search. Each step changes the tree, then the same
// names are asked again as they were just before.
TEST_F(NameTree, RepeatedLookUpsSeeEveryChange)
{
    INameTree* t = MakeNameTree();
    ASSERT_NE(t, nullptr);
    struct Step {
        const char* what;
        void (*change)(INameTree*);
        const char16_t* name;
        void* value;        // NameGet's answer afterwards
        int32_t index;      // NameIndexOf's answer afterwards
    };
    // Each step tests a change a kept answer could miss: a missing name becoming present, a lookup
    // under another case, and an index shifted by an insert or removal before it. A replaced value
    // and a clear are covered as well.
    const Step steps[] = {
        {"a missing name", [](INameTree*) {}, u"m", nullptr, -1},
        {"the missing name set", [](INameTree* tr) { tr->NameSet(u"m", V(7)); }, u"m", V(7), 0},
        {"another case", [](INameTree*) {}, u"M", V(7), 0},
        {"a name inserted before it", [](INameTree* tr) { tr->NameSet(u"a", V(1)); }, u"m", V(7), 1},
        {"its value replaced", [](INameTree* tr) { tr->NameSet(u"m", V(8)); }, u"m", V(8), 1},
        {"the name before it removed", [](INameTree* tr) { tr->NameRemove(u"a"); }, u"m", V(8), 0},
        {"a name after it", [](INameTree* tr) { tr->NameSet(u"z", V(3)); }, u"z", V(3), 1},
        {"removed by index", [](INameTree* tr) { tr->NameRemoveAt(0); }, u"z", V(3), 0},
        {"the removed one asked", [](INameTree*) {}, u"m", nullptr, -1},
        {"cleared", [](INameTree* tr) { tr->NameClear(); }, u"z", nullptr, -1},
        {"set again after the clear", [](INameTree* tr) { tr->NameSet(u"z", V(4)); }, u"z", V(4), 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Asked once before the change, so that a kept answer would be stale.
        t->NameGet(s.name);
        s.change(t);
        EXPECT_EQ(t->NameGet(s.name), s.value);
        EXPECT_EQ(t->NameIndexOf(s.name), s.index);
    }
    t->Release();
}

// Names asked in turn (a command's name, then its requests') are all kept:
// every change must reach each of them, not only the one asked last. Before
// each change all the names are asked, so that every kept answer would be
// stale; more names than the tree keeps are asked as well, so that those it
// dropped come back right too.
TEST_F(NameTree, NamesAskedInTurnSeeEveryChange)
{
    INameTree* t = MakeNameTree();
    ASSERT_NE(t, nullptr);
    const char16_t* const names[] = {u"line", u"$reqpt2", u"circle", u"$reqdist", u"arc", u"zoom"};
    struct Step {
        const char* what;
        void (*change)(INameTree*);
        void* values[6];   // NameGet's answers for `names` afterwards
    };
    // Members of values not written are zero, so a short list like {V(1)} means the remaining
    // names are expected to be missing.
    const Step steps[] = {
        {"nothing set", [](INameTree*) {}, {}},
        {"one set", [](INameTree* tr) { tr->NameSet(u"LINE", V(1)); }, {V(1)}},
        {"one before the others", [](INameTree* tr) { tr->NameSet(u"$REQPT2", V(2)); }, {V(1), V(2)}},
        {"the last one", [](INameTree* tr) { tr->NameSet(u"ZOOM", V(6)); }, {V(1), V(2), nullptr, nullptr, nullptr, V(6)}},
        {"a value replaced", [](INameTree* tr) { tr->NameSet(u"line", V(9)); }, {V(9), V(2), nullptr, nullptr, nullptr, V(6)}},
        {"the first removed", [](INameTree* tr) { tr->NameRemove(u"$reqpt2"); }, {V(9), nullptr, nullptr, nullptr, nullptr, V(6)}},
        {"removed by index", [](INameTree* tr) { tr->NameRemoveAt(0); }, {nullptr, nullptr, nullptr, nullptr, nullptr, V(6)}},
        {"all set", [](INameTree* tr) {
             tr->NameSet(u"line", V(1));
             tr->NameSet(u"$reqpt2", V(2));
             tr->NameSet(u"circle", V(3));
             tr->NameSet(u"$reqdist", V(4));
             tr->NameSet(u"arc", V(5));
         }, {V(1), V(2), V(3), V(4), V(5), V(6)}},
        {"cleared", [](INameTree* tr) { tr->NameClear(); }, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (const char16_t* name : names)
            t->NameGet(name);
        s.change(t);
        // The names asked last first, while the tree still keeps them; then
        // the first ones, after fresh searches have taken their places.
        for (size_t k = std::size(names); k-- > 0;)
            EXPECT_EQ(t->NameGet(names[k]), s.values[k]) << "name " << k;
        for (size_t i = 0; i < std::size(names); ++i)
            EXPECT_EQ(t->NameGet(names[i]), s.values[i]) << "name " << i << ", asked again";
    }
    t->Release();
}

} // namespace
