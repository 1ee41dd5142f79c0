// Every object the tree hands out as a view is of that view's class. A view
// taken of an object of another class is undefined behaviour that the
// optimiser is free to turn into a crash, so these checks ask the object
// itself (dynamic_cast) and hold in every build, not only under the sanitizer.

#include "TreeDoubles.h"

#include <algorithm>
#include <functional>

namespace treetest {
namespace {

template <class View>
bool IsA(IMObject* o)
{
    return o && dynamic_cast<View*>(o) != nullptr;
}

// The ids of the nodes an enumerator hands out, to the end.
std::vector<uint32_t> Ids(IDbEnumObj* e)
{
    std::vector<uint32_t> out;
    while (IDbObject* o = e->DbEnumNext())
        out.push_back(o->DbId());
    return out;
}

class Views : public TreeTest {
protected:
    // A parent under "Documents" with the children 11, 12 and 13.
    Node* MakeFamily()
    {
        Node* p = MakeParent(10);
        for (uint32_t id : {11u, 12u, 13u})
            new Node(p, id);
        return p;
    }
};

// One way the tree hands out an object: what it must be, and a use of it
// through that view whose answers show that the right object was reached.
struct HandOut {
    const char* name;
    std::function<IMObject*()> make;
    bool (*isView)(IMObject*);
    std::function<void(IMObject*)> use;
    bool release;   // the caller owns a reference to what it was given
};

TEST_F(Views, EveryObjectHandedOutIsOfItsViewsClass)
{
    const std::vector<HandOut> cases = {
        {"the master list, asked for again",
         []() -> IMObject* { return DbInitMasterList(); }, IsA<IDbMasterList>,
         [this](IMObject* o) {
             auto* v = AsView<IDbMasterList>(o);
             EXPECT_EQ(v, ml);
             const uint32_t before = v->DbMLOpNow();
             v->DbMLMarkUndo();
             EXPECT_EQ(v->DbMLOpNow(), before + 1);
             EXPECT_EQ(v->DbOType(), static_cast<uint32_t>(DBOTYPE_MASTERLIST));
         },
         false},
        {"a root list from its slot", []() -> IMObject* { return pgp[hDocList]; },
         IsA<IDbList>,
         [this](IMObject* o) {
             auto* v = AsView<IDbList>(o);
             EXPECT_EQ(std::u16string(v->DbListName()), u"Documents");
             EXPECT_EQ(v->DbListType(), v->DbId());
             EXPECT_EQ(v->DbParent(), ml);
         },
         false},
        {"a list made under the master list",
         []() -> IMObject* { return DbMakeList(nullptr, 0x2000F, u"Extra"); },
         IsA<IDbList>,
         [this](IMObject* o) {
             auto* v = AsView<IDbList>(o);
             EXPECT_EQ(std::u16string(v->DbListName()), u"Extra");
             EXPECT_EQ(v->DbListType(), 0x2000Fu);
             EXPECT_EQ(v->DbParent(), ml);
             EXPECT_TRUE(v->DbSLEmpty());
         },
         false},   // the master list takes it down
        {"the enumerator of a sub-list",
         [this]() -> IMObject* { return MakeFamily()->DbGetEnum(); }, IsA<IDbEnumObj>,
         [](IMObject* o) {
             auto* v = AsView<IDbEnumObj>(o);
             EXPECT_EQ(Ids(v), (std::vector<uint32_t>{11, 12, 13}));
             v->DbEnumRestart();
             EXPECT_EQ(Ids(v), (std::vector<uint32_t>{11, 12, 13}));
         },
         true},
        {"an enumerator made from first to last",
         [this]() -> IMObject* {
             Node* p = MakeFamily();
             return DbMakeEnumObj(p->DbFirstSL(), p->DbSLEnd());
         },
         IsA<IDbEnumObj>,
         [](IMObject* o) {
             EXPECT_EQ(Ids(AsView<IDbEnumObj>(o)), (std::vector<uint32_t>{11, 12, 13}));
         },
         true},
        {"the enumerator of the whole tree",
         [this]() -> IMObject* {
             MakeFamily();
             return DbMakeEnumObjAll();
         },
         IsA<IDbEnumObj>,
         [](IMObject* o) {
             auto* v = AsView<IDbEnumObj>(o);
             v->DbEnumNested();
             const std::vector<uint32_t> ids = Ids(v);
             EXPECT_NE(std::find(ids.begin(), ids.end(), 12u), ids.end());
         },
         true},
    };
    for (const HandOut& c : cases) {
        SCOPED_TRACE(c.name);
        IMObject* o = c.make();
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(c.isView(o));
        c.use(o);
        if (c.release)
            o->Release();
    }
    ExpectConsistent();
}

TEST_F(Views, ATreeNodeIsNoViewOfAClassItDoesNotDeriveFrom)
{
    Node* p = MakeFamily();
    IDbEnumObj* e = p->DbGetEnum();
    ASSERT_NE(e, nullptr);
    const struct {
        const char* name;
        IMObject* o;
        bool (*isView)(IMObject*);
    } cases[] = {
        {"a plain node as a list", p, IsA<IDbList>},
        {"a plain node as the master list", p, IsA<IDbMasterList>},
        {"a plain node as an enumerator", p, IsA<IDbEnumObj>},
        {"a root list as the master list", pgp[hDocList], IsA<IDbMasterList>},
        {"the master list as a list", ml, IsA<IDbList>},
        {"an enumerator as a list", e, IsA<IDbList>},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(c.isView(c.o)) << c.name;
    e->Release();
}

#ifndef NDEBUG
TEST_F(Views, TakingAViewOfAnObjectOfAnotherClassFailsLoudly)
{
    Node* p = MakeParent();
    EXPECT_DEATH(AsView<IDbList>(p), "view its class does not have");
    EXPECT_DEATH(AsView<IDbEnumObj>(pgp[hDocList]), "view its class does not have");
}
#endif

} // namespace
} // namespace treetest
