// What every attribute kind shares: the record frame read against its size
// word, round trips of every kind, the object kind, duplication with and
// without the erase flag, the metadata heading; and the tooltip kind.

#include "AttributeFixture.h"

namespace {

// Keeps every field reported to it with the depth it came at.
class FieldRecorder : public IMObject {
public:
    // One reported field, with the nesting depth taken from the shared MDPARM at the moment it was
    // reported.
    struct Field {
        std::u16string key;
        void* data;
        uint32_t type;
        const char16_t* texts;
        const char16_t* display;
        uint32_t flags;
        int32_t depth;
    };
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_MDMDataItem) {
            auto* m = static_cast<MSGS_MDMDataItem*>(parm);
            // Depth is read from the caller's MDPARM when each item arrives, so fields reported
            // inside an opened level record that level.
            fields.push_back({m->key, m->data, m->type, m->texts, m->display, m->flags, m->parm->depth});
        }
        return nullptr;
    }
    std::vector<Field> fields;
};

class AttributeTest : public AttributeFixture {
protected:
    // Runs the attribute's metadata enumeration in collect mode into a recorder; the depth must be
    // back at 0 afterwards, so each level the attribute opens it also closes.
    std::vector<FieldRecorder::Field> Describe(IAttribute* a)
    {
        FieldRecorder rec;
        MDPARM parm{nullptr, 0, 0, 0, a, MDMODE_COLLECT};
        MSGS_MDMEnumObjData m{&parm, &rec};
        a->Msg(MSG_MDMEnumObjData, &m);
        EXPECT_EQ(parm.depth, 0);
        return rec.fields;
    }
};

TEST_F(AttributeTest, ARegisteredMakerMakesAnEmptyUndoableChildOfItsKind)
{
    // Walks the maker table up to the entry with a null maker. For each kind, the attribute
    // manager must make an attribute found below owner, with id 0, undoable, invisible, no
    // property bytes, and owner's document.
    for (const ATRMAKER* m = AtrMakers(); m->maker; ++m) {
        SCOPED_TRACE(m->kind);
        auto* a = static_cast<IAttribute*>(static_cast<IAtrMgr*>(pgp[hAtrMgr])->AtrMgrMake(m->kind, owner));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->DbGetAtrType(), m->kind);
        EXPECT_EQ(owner->DbFindAtr(m->kind, nullptr), a);
        // Every registered kind must report this same object kind, whatever its attribute kind.
        EXPECT_EQ(a->DbOType(), 0x600FEu);
        EXPECT_EQ(a->DbId(), 0u);
        EXPECT_TRUE(MsgBool(a->Msg(MSG_DbIsUndoable, nullptr)));
        EXPECT_FALSE(MsgBool(a->Msg(MSG_DbIsVisible, nullptr)));
        EXPECT_EQ(MsgU32(a->Msg(MSG_EntPropsSize, nullptr)), 0u);
        EXPECT_EQ(a->Msg(MSG_EntGetDoc, nullptr), static_cast<IMObject*>(&doc));
    }
}

TEST_F(AttributeTest, RecordsHaveTheHeadAndTheSizeOfTheirKind)
{
    struct Case {
        IAttribute* (*make)(IEntity*);
        uint32_t kind;
        uint32_t emptySize;
        const char16_t* typeName;
        const char16_t* kindName;
    };
    // Tooltip's empty size 14 is the 12-byte head plus the zero unit of an empty text; the other
    // sizes are the empty bodies of those kinds.
    const Case cases[] = {
        {&MakeAtrTooltip, ATRKIND_TOOLTIP, 14, u"Attribute", u"Tooltip"},
        {&MakeAtrNotify, ATRKIND_NOTIFY, 16, u"Attribute", u"Notify_List"},
        {&MakeAtrLinkRef, ATRKIND_LINKREF, 72, u"Attribute", u"LinkRef"},
        {&MakeAtrTag, ATRKIND_TAG, 29, u"Attribute", u"Tag"},
        {&MakeAtrToolbar, ATRKIND_TOOLBAR, 23, u"Toolbar", u"Toolbar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        IAttribute* a = c.make(owner);
        ASSERT_NE(a, nullptr);
        a->Msg(MSG_DbSetId, MsgParm(0x01020304));
        const std::vector<uint8_t> rec = Record(a);
        ASSERT_EQ(rec.size(), c.emptySize);
        // Head layout, little-endian: a 32-bit size equal to the whole record, a 16-bit record
        // type 254, the 16-bit kind, then the 32-bit id.
        EXPECT_EQ(WordAt(rec, 0), c.emptySize);
        EXPECT_EQ(rec[4] | rec[5] << 8, 254);
        EXPECT_EQ(uint32_t(rec[6] | rec[7] << 8), c.kind);
        EXPECT_EQ(WordAt(rec, 8), 0x01020304u);
        EXPECT_EQ(Text(static_cast<const char16_t*>(a->Msg(MSG_EntTypeName, nullptr))), c.typeName);
        EXPECT_EQ(Text(a->AtrKindName()), c.kindName);
    }
}

TEST_F(AttributeTest, EveryKindReadsBackWhatItWrote)
{
    // Negative, fractional and very small doubles, so a read or write that loses precision would
    // change the rewritten record.
    const LINKID link{42, EGI_LINK_PT, {2.0, -0.5, 1e-300}, {123.456, -7.25, 3.0}};
    struct Case {
        const char* what;
        IAttribute* (*fill)(IEntity*, const LINKID&);
        IAttribute* (*empty)(IEntity*);
    };
    const Case cases[] = {
        {"tooltip", [](IEntity* e, const LINKID&) { return MakeAtrTooltip(e, u"Bl\u00e4tter"); }, &MakeAtrTooltip},
        {"tag", [](IEntity* e, const LINKID&) { return MakeAtrTag(e, u"Part", u"P-7"); }, &MakeAtrTag},
        {"toolbar",
         [](IEntity* e, const LINKID&) {
             IAttribute* a = MakeAtrToolbar(e);
             a->AtrSetText(u"Tools");
             return a;
         },
         &MakeAtrToolbar},
        {"link reference", [](IEntity* e, const LINKID& l) { return MakeAtrLinkRef(e, &l, 2); }, &MakeAtrLinkRef},
        {"notify list",
         [](IEntity* e, const LINKID&) {
             IAttribute* a = MakeAtrNotify(e);
             for (uint32_t id : {9u, 0x80000001u, 3u})
                 a->AtrSetData(MsgParm(id));
             return a;
         },
         &MakeAtrNotify},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IAttribute* a = c.fill(owner, link);
        a->Msg(MSG_DbSetId, MsgParm(31));
        const std::vector<uint8_t> rec = Record(a);
        // Each record is read into a fresh empty attribute of the same kind below a new entity;
        // rewriting it must give the same bytes and the same listing.
        IAttribute* back = c.empty(NewEntity());
        ASSERT_TRUE(back->AtrReadRec(rec.data()));
        EXPECT_EQ(back->DbId(), 31u);
        EXPECT_EQ(Record(back), rec);
        EXPECT_EQ(Listing(back), Listing(a));
    }
}

TEST_F(AttributeTest, TooltipRoundTripsItsTextAndId)
{
    IAttribute* a = MakeAtrTooltip(owner, u"Pump P-101");
    a->Msg(MSG_DbSetId, MsgParm(77));
    const std::vector<uint8_t> rec = Record(a);
    // A 12-byte head, ten UTF-16 units of the text and its zero unit: 12 + 20 + 2 = 34 bytes.
    EXPECT_EQ(rec.size(), 12u + 2 * 10 + 2);
    IAttribute* back = MakeAtrTooltip(NewEntity());
    ASSERT_TRUE(back->AtrReadRec(rec.data()));
    EXPECT_EQ(Text(back->AtrGetText()), u"Pump P-101");
    EXPECT_EQ(back->DbId(), 77u);
    EXPECT_EQ(Text(back->AtrGetTextStr()->StrText()), u"Pump P-101");
}

TEST_F(AttributeTest, DamagedRecordsAreRefusedWithoutReadingPastThem)
{
    IAttribute* a = MakeAtrTooltip(owner, u"abc");
    const std::vector<uint8_t> good = Record(a);
    struct Case {
        const char* what;
        size_t sizeWord;      // the record's stated size (the buffer is exactly that)
        int patchAt;          // a byte to change, or -1
        uint8_t patch;
    };
    // With "abc" the good record is 20 bytes: 18 drops the zero unit, 19 ends one byte into it,
    // and 8 is below the 12-byte head. The last two keep the size right but change the type at
    // byte 4 or the kind at byte 6.
    const Case cases[] = {
        {"size below the head", 8, -1, 0},
        {"text without its zero inside", good.size() - 2, -1, 0},
        {"text cut in a unit", good.size() - 1, -1, 0},
        {"another record type", good.size(), 4, 253},
        {"another kind", good.size(), 6, ATRKIND_TAG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A buffer of exactly the stated size, so the sanitizer sees any read past it.
        std::vector<uint8_t> rec(good.begin(), good.begin() + std::min(c.sizeWord, good.size()));
        // Padded to at least 4 bytes so PutWord always has room for the size word; the stated size
        // then overwrites the copied one.
        rec.resize(std::max<size_t>(c.sizeWord, 4));
        PutWord(rec, 0, uint32_t(c.sizeWord));
        if (c.patchAt >= 0)
            rec[size_t(c.patchAt)] = c.patch;
        IAttribute* b = MakeAtrTooltip(NewEntity());
        EXPECT_FALSE(b->AtrReadRec(rec.data()));
    }
    // A null record is refused too.
    EXPECT_FALSE(a->AtrReadRec(nullptr));
}

TEST_F(AttributeTest, TooltipMakerFindsTheOneTooltipAndTakesTheLastText)
{
    IAttribute* first = MakeAtrTooltip(owner, u"one");
    IAttribute* second = MakeAtrTooltip(owner, u"two");
    // The two-argument maker finds the existing tooltip instead of adding a second one, and
    // replaces its text.
    EXPECT_EQ(first, second);
    EXPECT_EQ(Kids(owner, ATRKIND_TOOLTIP).size(), 1u);
    EXPECT_EQ(Text(second->AtrGetText()), u"two");
    // A null text keeps the one it has.
    MakeAtrTooltip(owner, nullptr);
    EXPECT_EQ(Text(second->AtrGetText()), u"two");
    // The one-argument maker always makes a new, empty one.
    IAttribute* fresh = MakeAtrTooltip(owner);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(Text(fresh->AtrGetText()), u"");
    // Without an owner, no tooltip is made.
    EXPECT_EQ(MakeAtrTooltip(nullptr, u"x"), nullptr);
}

TEST_F(AttributeTest, TooltipOldBodyIsItsText)
{
    // "hi" and its zero unit take 6 bytes; the byte after them is not part of the text, so the
    // cursor must stop just before it.
    const uint8_t body[] = {'h', 0, 'i', 0, 0, 0, 0xEE};
    const uint8_t* cursor = body;
    IAttribute* a = MakeAtrTooltip(owner);
    ASSERT_TRUE(a->AtrReadOld(&cursor, body + sizeof body));
    EXPECT_EQ(Text(a->AtrGetText()), u"hi");
    EXPECT_EQ(cursor, body + 6);
    const uint8_t cut[] = {'h', 0, 'i', 0};
    cursor = cut;
    // No zero unit before the end: refused, with the cursor left at the start.
    EXPECT_FALSE(a->AtrReadOld(&cursor, cut + sizeof cut));
    EXPECT_EQ(cursor, cut);
}

TEST_F(AttributeTest, DuplicatingWithTheFlagErasesTheSourceUndoablyAndCopiesBelowTheParent)
{
    IAttribute* source = MakeAtrTooltip(owner, u"tip");
    TestEntity* other = NewEntity();
    // Marks an undo point so the erase that the duplicate makes can be undone below.
    pgp[hDbMasterList]->Msg(MSG_DbMLMarkUndo, nullptr);
    // Flag 1 with other as the parent: the copy goes below other and the source is erased.
    MSGS_EntDuplicate m{1, other};
    auto* copy = static_cast<IAttribute*>(source->Msg(MSG_EntDuplicate, &m));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(other->DbFindAtr(ATRKIND_TOOLTIP, nullptr), copy);
    EXPECT_EQ(Text(copy->AtrGetText()), u"tip");
    // Distinct text objects: the copy holds its own text rather than sharing the source's.
    EXPECT_NE(copy->AtrGetTextStr(), source->AtrGetTextStr());
    EXPECT_TRUE(source->DbIsErased());
    pgp[hDbMasterList]->Msg(MSG_DbMLUndo, nullptr);
    EXPECT_FALSE(source->DbIsErased());

    // Without the flag and without a parent: a copy below the same owner.
    MSGS_EntDuplicate plain{0, nullptr};
    auto* sibling = static_cast<IAttribute*>(source->Msg(MSG_EntDuplicate, &plain));
    ASSERT_NE(sibling, nullptr);
    EXPECT_FALSE(source->DbIsErased());
    // The plain copy is a second tooltip below owner, beside the source, which stays unerased.
    EXPECT_EQ(Kids(owner, ATRKIND_TOOLTIP).size(), 2u);
}

TEST_F(AttributeTest, TooltipListsWithItsResourceText)
{
    IAttribute* a = MakeAtrTooltip(owner, u"valve");
    const std::u16string list = Listing(a);
    // rfind at position 0 checks that the listing starts with the heading; on failure, each
    // char16_t is narrowed to a char for the message.
    EXPECT_EQ(list.rfind(u"Attribute: Tooltip", 0), 0u) << std::string(list.begin(), list.end());
    EXPECT_NE(list.find(u"    Text: valve"), std::u16string::npos);
    // Long texts are listed whole.
    const std::u16string longText(3000, u'x');
    a->AtrSetText(longText.c_str());
    EXPECT_NE(Listing(a).find(longText), std::u16string::npos);
}

TEST_F(AttributeTest, TooltipDescribesItselfUnderAHeading)
{
    IAttribute* a = MakeAtrTooltip(owner, u"t");
    const auto fields = Describe(a);
    // Two fields: the heading at depth 0 and the tooltip text one level under it.
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].key, u"attribute");
    EXPECT_EQ(fields[0].type, uint32_t{MDT_TEXT2});
    EXPECT_EQ(Text(static_cast<const char16_t*>(fields[0].data)), u"Tooltip");
    // The heading's texts field carries the attribute itself, cast to a text pointer, not a
    // string.
    EXPECT_EQ(fields[0].texts, reinterpret_cast<const char16_t*>(static_cast<IMObject*>(a)));
    EXPECT_EQ(fields[0].flags, 4u);
    EXPECT_EQ(fields[0].depth, 0);
    EXPECT_EQ(fields[1].key, u"tooltip");
    EXPECT_EQ(fields[1].type, uint32_t{MDT_STR});
    // The tooltip field's data points at the attribute's IStr pointer, so the listing reads the
    // live text object.
    EXPECT_EQ(*static_cast<IStr**>(fields[1].data), a->AtrGetTextStr());
    EXPECT_EQ(fields[1].depth, 1);
}

TEST_F(AttributeTest, TooltipRequestAnswersOne)
{
    IAttribute* a = MakeAtrTooltip(owner, u"t");
    // The direct call answers true at (10, 20), while the message form with no parameter returns
    // null.
    EXPECT_TRUE(a->AtrTooltipText(10, 20));
    EXPECT_EQ(a->Msg(MSG_AtrTooltipText, nullptr), nullptr);
}

} // namespace
