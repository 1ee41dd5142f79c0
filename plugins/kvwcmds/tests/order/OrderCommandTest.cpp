// FRONT, BACK, ABOVE and BELOW typed into the command manager and answered
// as a user would: the objects picked (in the order picked) and, for ABOVE
// and BELOW, the reference object. Four lines A to D lie on the COMMON
// sheet and two, P and Q, on a sheet "Plan".
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../support/SheetDocFixture.h"

namespace {

struct OrderCase {
    const char* what;
    const char16_t* command;
    std::string picked;      // letters, in the order picked
    char reference;          // 0: none asked; '-': none picked
    bool undoAfter;
    std::string common;      // the COMMON sheet's objects afterwards
    std::string plan;        // the "Plan" sheet's objects afterwards
};

class OrderCommands : public SheetDocFixture, public ::testing::WithParamInterface<OrderCase> {
protected:
    void SetUp() override
    {
        SheetDocFixture::SetUp();
        common = Current();
        plan = AddSheet(u"Plan");
        for (char c : std::string("ABCD"))
            objects[c] = Line(common);
        for (char c : std::string("PQ"))
            objects[c] = Line(plan);
    }
    std::string Letters(IMObject* list)
    {
        std::string out;
        for (IMObject* o : Children(list))
            for (const auto& [letter, obj] : objects)
                if (obj == o)
                    out += letter;
        return out;
    }

    IMObject* common = nullptr;
    IMObject* plan = nullptr;
    std::map<char, IMObject*> objects;
};

TEST_P(OrderCommands, PutThePickedObjectsInTheirNewPlaces)
{
    const OrderCase& c = GetParam();
    Type(c.command);
    std::vector<IMObject*> picked;
    for (char l : c.picked)
        picked.push_back(objects[l]);
    PickObjects(picked);
    if (c.reference)
        PickReference(c.reference == '-' ? nullptr : objects[c.reference]);
    EXPECT_TRUE(AtRest()) << "the command still runs";
    if (c.undoAfter)
        Type(u"UNDO");
    EXPECT_EQ(Letters(common), c.common);
    EXPECT_EQ(Letters(plan), c.plan);
}

const OrderCase kOrderCases[] = {
    {"FRONT puts C, A, B picked in that order at the end, B on top", u"FRONT", "CAB", 0, false, "DCAB", "PQ"},
    {"BACK puts the picked objects first, in the order picked", u"BACK", "DB", 0, false, "DBAC", "PQ"},
    {"ABOVE puts the object right after the reference", u"ABOVE", "A", 'C', false, "BCAD", "PQ"},
    {"BELOW puts the objects right before the reference", u"BELOW", "DC", 'A', false, "DCAB", "PQ"},
    {"ABOVE a reference on another sheet moves the objects onto that sheet", u"ABOVE", "AB", 'P', false, "CD",
     "PABQ"},
    {"BELOW a reference on another sheet", u"BELOW", "DA", 'Q', false, "BC", "PDAQ"},
    {"members from two sheets join the first member's new list", u"BACK", "PA", 0, false, "BCD", "PAQ"},
    {"FRONT of members from two sheets", u"FRONT", "BQ", 0, false, "ACDBQ", "P"},
    {"a member picked as its own reference stays; the others follow it", u"ABOVE", "BD", 'B', false, "ABDC", "PQ"},
    {"no reference picked moves nothing", u"ABOVE", "AB", '-', false, "ABCD", "PQ"},
    {"UNDO does not bring the former order back", u"FRONT", "A", 0, true, "BCDA", "PQ"},
    {"FRONT of the last object leaves the order", u"FRONT", "D", 0, false, "ABCD", "PQ"},
};

INSTANTIATE_TEST_SUITE_P(Cases, OrderCommands, ::testing::ValuesIn(kOrderCases),
                         [](const ::testing::TestParamInfo<OrderCase>& i) { return "Case" + std::to_string(i.index); });

// Enter or Esc at either pick ends the command and moves nothing.
TEST_F(SheetDocFixture, AnEmptyAnswerOrEscAtAPickMovesNothing)
{
    IMObject* common = Current();
    IMObject* a = Line(common);
    IMObject* b = Line(common);
    const struct {
        const char16_t* command;
        bool pickFirst;
        uint32_t key;
    } cases[] = {
        {u"FRONT", false, 27}, {u"ABOVE", false, 13}, {u"ABOVE", true, 27}, {u"BELOW", true, 13},
    };
    for (const auto& c : cases) {
        Type(c.command);
        if (c.pickFirst)
            PickObjects({a});
        GPObj<ICmdMgr>(hCmdMgr)->CmdMgrKey(c.key);
        EXPECT_TRUE(AtRest());
        EXPECT_EQ(Children(common), (std::vector<IMObject*>{a, b}));
    }
}

// The prompts by state: the objects first, then the reference of each kind.
TEST_F(SheetDocFixture, PromptsAskForTheObjectsAndThenTheReference)
{
    IMObject* a = Line();
    const struct {
        const char16_t* command;
        uint32_t reference;
    } cases[] = {{u"ABOVE", 69}, {u"BELOW", 70}};
    for (const auto& c : cases) {
        Type(c.command);
        EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(68)));
        PickObjects({a});
        EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(c.reference)));
        PickReference(nullptr);
    }
}

}  // namespace
