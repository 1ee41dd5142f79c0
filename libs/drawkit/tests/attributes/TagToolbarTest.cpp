// Tags and toolbar descriptions: their makers, the searches of the object
// tree that find them by name, their fields by message and by key, old
// records, duplication and listings.

#include "AttributeFixture.h"
#include "DialogDoubles.h"

namespace {

// Each test gets a fresh metadata object in pgp[hMetadata] and an emptied editor-open log, so
// opens are counted per test; TearDown releases the metadata and clears the slot.
class TagToolbarTest : public AttributeFixture {
protected:
    void SetUp() override
    {
        AttributeFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        EntEditorOpens().clear();
    }
    void TearDown() override
    {
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        AttributeFixture::TearDown();
    }
    // A tag's value is what AtrPerform returns, read as text.
    static std::u16string Value(IAttribute* tag) { return Text(static_cast<const char16_t*>(tag->AtrPerform())); }
    IAttribute* FindTag(const char16_t* name, const char16_t* value)
    {
        // The searches take non-const name and value, hence the casts; a null value means any
        // value.
        return owner->DbFindTag(const_cast<char16_t*>(name), const_cast<char16_t*>(value), nullptr);
    }
    IAttribute* FindToolbar(const char16_t* name) { return owner->DbFindToolbar(const_cast<char16_t*>(name)); }
};

TEST_F(TagToolbarTest, TagMakerAlwaysMakesANewTag)
{
    IAttribute* first = MakeAtrTag(owner, u"size", u"M");
    // A second tag with the same name is made anyway; the maker never reuses one.
    IAttribute* second = MakeAtrTag(owner, u"size", u"L");
    EXPECT_NE(first, second);
    EXPECT_EQ(Kids(owner, ATRKIND_TAG).size(), 2u);
    // Null arguments leave the new tag empty.
    IAttribute* bare = MakeAtrTag(owner, nullptr, nullptr);
    EXPECT_EQ(Text(bare->AtrGetText()), u"");
    EXPECT_EQ(Value(bare), u"");
    // Without an owner no tag is made.
    EXPECT_EQ(MakeAtrTag(nullptr, u"a", u"b"), nullptr);
}

TEST_F(TagToolbarTest, TagNameAndValueByMessage)
{
    IAttribute* tag = MakeAtrTag(owner);
    tag->AtrSetText(u"colour");
    // The value is set through AtrEventType, and AtrEdit hands back the string that holds it.
    tag->AtrEventType(const_cast<char16_t*>(u"red"));
    EXPECT_EQ(Text(tag->AtrGetText()), u"colour");
    EXPECT_EQ(Text(tag->AtrGetTextStr()->StrText()), u"colour");
    EXPECT_EQ(Value(tag), u"red");
    auto* valueStr = static_cast<IStr*>(tag->AtrEdit());
    ASSERT_NE(valueStr, nullptr);
    EXPECT_EQ(Text(valueStr->StrText()), u"red");
    // A null value clears it to empty text.
    tag->AtrEventType(nullptr);
    EXPECT_EQ(Value(tag), u"");
}

TEST_F(TagToolbarTest, TagSearchIgnoresCaseAndTakesAnyValueWhenNoneIsGiven)
{
    IAttribute* m = MakeAtrTag(owner, u"Size", u"Medium");
    IAttribute* l = MakeAtrTag(owner, u"size", u"large");
    struct Case {
        const char16_t* name;
        const char16_t* value;
        IAttribute* found;
    };
    const Case cases[] = {
        {u"SIZE", nullptr, m},
        {u"size", u"LARGE", l},
        {u"size", u"medium", m},
        {u"size", u"small", nullptr},
        {u"weight", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        EXPECT_EQ(FindTag(c.name, c.value), c.found);
    }
    // Tags answer no toolbar search unless named "toolbar".
    EXPECT_EQ(FindToolbar(u"Medium"), nullptr);
}

TEST_F(TagToolbarTest, ToolbarSearchFindsToolbarsAndToolbarTagsByName)
{
    IAttribute* tag = MakeAtrTag(owner, u"Toolbar", u"Drawing Tools");
    // A tag named Toolbar, in any case, is found by a toolbar search on its value.
    EXPECT_EQ(FindToolbar(u"drawing tools"), tag);
    TestEntity* e = NewEntity();
    IAttribute* bar = MakeAtrToolbar(e, u"Shapes", 200, 300);
    // The toolbar attribute is found by its own name, again ignoring case.
    EXPECT_EQ(e->DbFindToolbar(const_cast<char16_t*>(u"SHAPES")), bar);
    EXPECT_EQ(e->DbFindToolbar(const_cast<char16_t*>(u"Lines")), nullptr);
    // A toolbar takes no tag search, and a search without a name finds nothing.
    EXPECT_EQ(e->DbFindTag(const_cast<char16_t*>(u"toolbar"), nullptr, nullptr), nullptr);
    // A toolbar answers neither a tag search named toolbar nor one without a name.
    EXPECT_FALSE(bar->AtrMatch(u"toolbar", nullptr));
    EXPECT_FALSE(bar->AtrMatch(u"tag", u"Shapes"));
}

TEST_F(TagToolbarTest, ToolbarMakerKeepsOneToolbarAndLeavesTheTooltip)
{
    IAttribute* tip = MakeAtrTooltip(owner, u"tip");
    IAttribute* bar = MakeAtrToolbar(owner, u"Tools", 220, 330);
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar, tip);
    EXPECT_EQ(Text(tip->AtrGetText()), u"tip");
    EXPECT_EQ(Text(bar->AtrGetText()), u"Tools");
    std::vector<uint8_t> rec = Record(bar);
    // Width and height are the record's last two 4-byte words.
    EXPECT_EQ(WordAt(rec, rec.size() - 8), 220u);
    EXPECT_EQ(WordAt(rec, rec.size() - 4), 330u);
    // Again: the same toolbar, a null name keeps its name.
    EXPECT_EQ(MakeAtrToolbar(owner, nullptr, 50, 60), bar);
    EXPECT_EQ(Kids(owner, ATRKIND_TOOLBAR).size(), 1u);
    EXPECT_EQ(Text(bar->AtrGetText()), u"Tools");
    rec = Record(bar);
    EXPECT_EQ(WordAt(rec, rec.size() - 8), 50u);
    EXPECT_EQ(WordAt(rec, rec.size() - 4), 60u);
}

TEST_F(TagToolbarTest, ToolbarStartsAtItsDefaultWindowSize)
{
    IAttribute* bar = MakeAtrToolbar(owner);
    const std::vector<uint8_t> rec = Record(bar);
    // An empty toolbar's record is 23 bytes: a zero byte at 12, and the default 140 by 400 window
    // as words at offsets 15 and 19.
    ASSERT_EQ(rec.size(), 23u);
    EXPECT_EQ(rec[12], 0);
    EXPECT_EQ(WordAt(rec, 15), 140u);
    EXPECT_EQ(WordAt(rec, 19), 400u);
}

TEST_F(TagToolbarTest, TagRecordKeepsItsFlagAndSkipsTheFillerBySize)
{
    IAttribute* tag = MakeAtrTag(owner, u"a", u"b");
    std::vector<uint8_t> rec = Record(tag);
    // The record for name a and value b is 33 bytes long.
    ASSERT_EQ(rec.size(), 25u + 4 + 4);
    rec[16] = 1;                   // the flag after the name "a"
    // The last byte is filler; the read skips it by size, and writing again gives 0 there.
    rec[rec.size() - 1] = 0x5A;    // filler means nothing
    IAttribute* back = MakeAtrTag(NewEntity());
    // The flag set to 1 after the name must survive the read and be written back as 1.
    ASSERT_TRUE(back->AtrReadRec(rec.data()));
    EXPECT_EQ(Text(back->AtrGetText()), u"a");
    EXPECT_EQ(Value(back), u"b");
    const std::vector<uint8_t> again = Record(back);
    EXPECT_EQ(again[16], 1);
    EXPECT_EQ(again[again.size() - 1], 0);
    // A copy starts with the flag clear.
    MSGS_EntDuplicate m{0, nullptr};
    auto* copy = static_cast<IAttribute*>(back->Msg(MSG_EntDuplicate, &m));
    ASSERT_NE(copy, nullptr);
    // A duplicate starts with the flag at 0 but keeps name and value.
    EXPECT_EQ(Record(copy)[16], 0);
    EXPECT_EQ(Text(copy->AtrGetText()), u"a");
    EXPECT_EQ(Value(copy), u"b");
}

TEST_F(TagToolbarTest, OldBodiesReadTheirFieldsAndRefuseShortOnes)
{
    const uint8_t tagBody[] = {'n', 0, 0, 0, 1, 'v', 0, 0, 0};
    const uint8_t barBody[] = {9, 'T', 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0};
    struct Case {
        const char* what;
        IAttribute* (*make)(IEntity*);
        const uint8_t* body;
        size_t size;
        bool ok;
        const char16_t* name;
    };
    const Case cases[] = {
        {"tag", &MakeAtrTag, tagBody, sizeof tagBody, true, u"n"},
        {"tag without its flag", &MakeAtrTag, tagBody, 4, false, nullptr},
        {"tag without the value's zero", &MakeAtrTag, tagBody, sizeof tagBody - 1, false, nullptr},
        {"toolbar", &MakeAtrToolbar, barBody, sizeof barBody, true, u"T"},
        {"toolbar without its height", &MakeAtrToolbar, barBody, sizeof barBody - 2, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The end pointer given is exactly the body's end, so a short body has no later bytes to
        // read from.
        std::vector<uint8_t> body(c.body, c.body + c.size);   // exactly that long
        const uint8_t* cursor = body.data();
        IAttribute* a = c.make(NewEntity());
        EXPECT_EQ(a->AtrReadOld(&cursor, body.data() + body.size()), c.ok);
        if (c.ok) {
            // A successful read must leave the cursor at the body's end.
            EXPECT_EQ(cursor, body.data() + body.size());
            EXPECT_EQ(Text(a->AtrGetText()), c.name);
        }
    }
    IAttribute* bar = MakeAtrToolbar(NewEntity());
    std::vector<uint8_t> body(barBody, barBody + sizeof barBody);
    const uint8_t* cursor = body.data();
    ASSERT_TRUE(bar->AtrReadOld(&cursor, body.data() + body.size()));
    const std::vector<uint8_t> rec = Record(bar);
    // The old body's 10 and 20 land as width and height in the record's last two words.
    EXPECT_EQ(WordAt(rec, rec.size() - 8), 10u);
    EXPECT_EQ(WordAt(rec, rec.size() - 4), 20u);
}

TEST_F(TagToolbarTest, ListingsUseTheirResourceTexts)
{
    IAttribute* tag = MakeAtrTag(owner, u"mat", u"steel");
    IAttribute* bar = MakeAtrToolbar(owner, u"Tools", 150, 410);
    EXPECT_EQ(Listing(tag), u"Attribute: Tag\n    Tag: mat\n    Value: steel\n");
    // Both listings take their labels from resource texts, with one line per field.
    EXPECT_EQ(Listing(bar), u"Attribute: Toolbar\n    Name: Tools\n    Window width: 150\n    Window height: 410\n");
}

TEST_F(TagToolbarTest, FieldsAreReachedByKey)
{
    IAttribute* tag = MakeAtrTag(owner, u"k", u"v");
    auto* mdm = GPObj<IMetadata>(hMetadata);
    ObjRef<IStr> value(MakeStr(u"new value"));
    IStr* raw = value.Get();
    // MDT_STR is set through a pointer to the IStr pointer, not to the text.
    EXPECT_TRUE(mdm->MDMObjSetData(tag, u"value", &raw, MDT_STR));
    EXPECT_EQ(Value(tag), u"new value");
    IAttribute* bar = MakeAtrToolbar(owner);
    const uint32_t w = 512;
    // A width set by key shows up at offset 15 of the record.
    EXPECT_TRUE(mdm->MDMObjSetData(bar, u"window_width", &w, MDT_UINT32));
    EXPECT_EQ(WordAt(Record(bar), 15), 512u);
}

TEST_F(TagToolbarTest, EditorOpensOnTheAttribute)
{
    for (IAttribute* a : {MakeAtrTooltip(owner), MakeAtrTag(owner), MakeAtrToolbar(owner)}) {
        // For tooltip, tag and toolbar alike, AtrGetData opens the entity editor on that attribute
        // and returns null.
        EXPECT_EQ(a->AtrGetData(), nullptr);
        ASSERT_FALSE(EntEditorOpens().empty());
        EXPECT_EQ(EntEditorOpens().back(), static_cast<IMObject*>(a));
    }
    EXPECT_EQ(EntEditorOpens().size(), 3u);
    // The editor is reached through the command manager's kMakerDlgEntEdit maker, called with no
    // asker.
    EXPECT_EQ(cmdMgr.calls.back().name, kMakerDlgEntEdit);
    EXPECT_EQ(cmdMgr.calls.back().asker, nullptr);
}

TEST_F(TagToolbarTest, WithoutTheEntityEditorNothingOpensAndTheAnswerStaysZero)
{
    // With the makers cleared the call is still made once, but nothing opens.
    cmdMgr.makers.clear();
    IAttribute* tag = MakeAtrTag(owner);
    EXPECT_EQ(tag->AtrGetData(), nullptr);
    EXPECT_EQ(cmdMgr.CallsOf(kMakerDlgEntEdit), 1u);
    // With no command manager at all no call is made, and the answer is still null.
    pgp[hCmdMgr] = nullptr;
    EXPECT_EQ(tag->AtrGetData(), nullptr);
    EXPECT_TRUE(EntEditorOpens().empty());
}

} // namespace
