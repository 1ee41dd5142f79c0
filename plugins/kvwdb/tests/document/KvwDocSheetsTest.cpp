// The drawing document's sheets and queries: finding sheets by name, the
// common sheet handing its objects on, the "%CurSheet%" substitution, the
// kinds of object the document makes, tags, toolbars and deselection.
#include "../support/KvwDocWorkFixture.h"

#include <string>

#include "entities/geom/CKvwLine2.h"
#include "entities/sheet/CKvwSheet.h"

namespace {

// The fixture adds a real metadata object to the pointer table for the sheet and copy tests.
class KvwDocSheets : public KvwDocWorkFixture {
protected:
    void SetUp() override
    {
        KvwDocWorkFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
    }
    void TearDown() override
    {
        // The document goes first; the pointer table is cleared with it.
        IMObject* md = pgp[hMetadata];
        // The pointer is captured before the base TearDown clears the table. It is released only
        // after the document, which may still send to it while being destroyed, is gone.
        KvwDocWorkFixture::TearDown();
        if (md)
            md->Release();
    }
    IMObject* NewSheet(const char16_t* name)
    {
        // MSGS_DocNewSheet takes the name and a zero second field. The answer is the new sheet or
        // null.
        MSGS_DocNewSheet m{name, 0};
        return static_cast<IMObject*>(doc->Msg(MSG_DocNewSheet, &m));
    }
    std::u16string Subst(const char16_t* text)
    {
        // ObjRef owns the string. MSG_DocSubstCurSheet rewrites it in place, so the result is read
        // back from the same object.
        ObjRef<IStr> s(MakeStr(text));
        doc->Msg(MSG_DocSubstCurSheet, s.Get());
        return s->StrText();
    }
};

} // namespace

TEST_F(KvwDocSheets, SheetsAreFoundByNameWithoutRegardToCase)
{
    // The sheets are created in this order, and the enumeration below must report them in the same
    // order.
    IMObject* common = NewSheet(u"COMMON");
    IMObject* plan = NewSheet(u"Plan");
    ASSERT_NE(common, nullptr);
    ASSERT_NE(plan, nullptr);
    // A new sheet already carries a nonzero id without a separate MSG_DocAssignId.
    EXPECT_NE(MsgU32(plan->Msg(MSG_DbId, nullptr)), 0u);
    const struct {
        const char16_t* name;
        IMObject* want;
    } cases[] = {{u"common", common}, {u"COMMON", common}, {u"pLaN", plan}, {u"Plans", nullptr}, {u"", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        EXPECT_EQ(doc->Msg(MSG_DocFindSheet, const_cast<char16_t*>(c.name)), c.want);
    }
    KvwRecorder each;
    doc->Msg(MSG_DocEnumSheets, &each);
    ASSERT_EQ(each.Count(MSG_DocEnumSheetsItem), 2);
    // Each recorded entry pairs the message id with its parameter, which here is the sheet
    // reported.
    EXPECT_EQ(each.got[0].second, common);
    EXPECT_EQ(each.got[1].second, plan);
}

TEST_F(KvwDocSheets, ANewCommonSheetTakesTheOldOnesObjectsAndTheOldOneGoes)
{
    IMObject* old = NewSheet(u"COMMON");
    // The old sheet is made the common one before objects are put on it, so the later switch has
    // something to hand on.
    doc->Msg(MSG_DocSetCommonSheet, old);
    auto* a = new KvwLine(doc, old);
    auto* b = new KvwLine(doc, old);
    IMObject* next = NewSheet(u"NEXT");
    doc->Msg(MSG_DocSetCommonSheet, next);
    EXPECT_EQ(doc->CommonSheet(), next);
    EXPECT_EQ(a->Msg(MSG_DbParent, nullptr), next);
    EXPECT_EQ(b->Msg(MSG_DbParent, nullptr), next);
    // After the switch, the old common sheet is gone from the name lookup as well as emptied.
    EXPECT_EQ(doc->Msg(MSG_DocFindSheet, const_cast<char16_t*>(u"COMMON")), nullptr);
}

TEST_F(KvwDocSheets, EveryCurSheetMarkBecomesTheCurrentSheetsName)
{
    // Before any current sheet is reported by the header, the name used is "Common", and both
    // marks in one text are replaced.
    EXPECT_EQ(Subst(u"%CurSheet%/%CurSheet%-x"), u"Common/Common-x");
    IMObject* plan = NewSheet(u"Plan");
    // From here the header answers MSG_DocGetCurSheetObj with plan and leaves every other message
    // to its default.
    header->hook = [plan](uint32_t id, void*, void** r) {
        if (id != MSG_DocGetCurSheetObj)
            return false;
        *r = plan;
        return true;
    };
    EXPECT_EQ(Subst(u"a %CurSheet% b %CurSheet%"), u"a Plan b Plan");
    // A mark without its closing percent sign is left as it is.
    EXPECT_EQ(Subst(u"%CurSheet"), u"%CurSheet");
}

TEST_F(KvwDocSheets, TheDocumentMakesTheListedKindsOnly)
{
    const struct {
        uint32_t kind;
        uint32_t answer;
    } cases[] = {{0x60001, 1}, {0x60011, 0}, {0x60024, 1}, {0x600E3, 1}, {0x600E4, 0},
                 {0x60000, 0}, {0x50001, 0}, {0x70001, 0}, {0x600DC, 1}, {0x600DD, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The kind travels inside the pointer parameter, and the answer is 1 or 0.
        EXPECT_EQ(MsgU32(doc->Msg(MSG_DocHasEntKind, MsgParm(c.kind))), c.answer);
    }
}

TEST_F(KvwDocSheets, DeselectingReachesNestedObjects)
{
    IMObject* sheet = NewSheet(u"Plan");
    auto* onSheet = new KvwLine(doc, sheet);
    // One line sits under a sheet and one directly in the entity list, so deselection must reach
    // both depths.
    auto* loose = new KvwLine(doc, Entities());
    for (IMObject* o : {static_cast<IMObject*>(onSheet), static_cast<IMObject*>(loose)})
        o->Msg(MSG_DbSetSelected, MsgParm(1));
    doc->Msg(MSG_DocDeselectAll, nullptr);
    EXPECT_FALSE(MsgBool(onSheet->Msg(MSG_DbIsSelected, nullptr)));
    EXPECT_FALSE(MsgBool(loose->Msg(MSG_DbIsSelected, nullptr)));
}

// A copy made with a list to go in stays in it (a part placement collects
// its copies in a group); without one it goes to the current sheet.
TEST_F(KvwDocSheets, ACopyStaysInTheListItIsGivenElseGoesToTheCurrentSheet)
{
    IMObject* plan = NewSheet(u"Plan");
    // Appending plan to the entity list and making it the common sheet makes it the current sheet,
    // as the assertion checks before any copy is made.
    Entities()->Msg(MSG_DbAppend, plan);
    doc->Msg(MSG_DocSetCommonSheet, plan);
    ASSERT_EQ(doc->Msg(MSG_DocGetCurSheet, nullptr), plan);
    IMObject* group = NewSheet(u"Group");
    // The group sheet is placed inside plan, so a copy given the group must stay nested there
    // rather than move up to plan.
    plan->Msg(MSG_DbAppend, group);
    auto* line = new CKvwLine2(doc, plan);
    // The source line gets an id, so the check that each copy's id differs is not a comparison of
    // two zeros.
    doc->Msg(MSG_DocAssignId, line);
    const struct {
        const char* what;
        IMObject* parent;
        IMObject* lands;
    } cases[] = {
        {"no list: the current sheet", nullptr, plan},
        {"a group", group, group},
        {"the \"Entities\" list itself", Entities(), Entities()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MSGS_DocAddCopy add{line, c.parent};
        // Each case copies the same source line, and each copy is a new object with a new id.
        auto* copy = static_cast<IMObject*>(doc->Msg(MSG_DocAddCopy, &add));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, static_cast<IMObject*>(line));
        EXPECT_EQ(copy->Msg(MSG_DbParent, nullptr), c.lands);
        EXPECT_NE(MsgU32(copy->Msg(MSG_DbId, nullptr)), MsgU32(line->Msg(MSG_DbId, nullptr)));
    }
}
