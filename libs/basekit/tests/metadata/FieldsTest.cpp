// Listing an object's fields, and reading and writing them by key.

#include "MetadataFixture.h"

namespace mdmtest {
namespace {

using KeyList = std::vector<std::u16string>;
const KeyList kOwnKeys = {u"id", u"radius", u"p1", u"center", u"visible", u"shape", u"bold", u"count",
                       u"level", u"color", u"name", u"label", u"loose", u"lattr", u"tstyle", u"dstyle",
                       u"points", u"xform", u"<none>"};

TEST_F(MetadataTest, ManagerLivesInItsSlot)
{
    // The fixture's ObjRef and the hMetadata slot hold the same manager, and resetting the ObjRef
    // empties the slot.
    EXPECT_EQ(pgp[hMetadata], m_mdm.Get());
    m_mdm.Reset();
    EXPECT_EQ(pgp[hMetadata], nullptr);
}

TEST_F(MetadataTest, FieldsAreListedInReportOrderWithHiddenOnesOnRequest)
{
    auto fields = Fields(false);
    EXPECT_EQ(Keys(fields), kOwnKeys);
    EXPECT_EQ(fields[1].data, &m_ent->d.radius);
    EXPECT_EQ(fields[1].type, MDT_DOUBLE);
    // id was reported with flags 0x1, which come back unchanged.
    EXPECT_EQ(fields[0].flags, 0x1u);   // other bits pass through
    // A flag field's table carries its mask as a pointer-sized value, not as an address.
    EXPECT_EQ(fields[6].table, reinterpret_cast<const void*>(uintptr_t{kBoldMask}));
    // The enumeration texts come back as the very pointer reported, compared by address.
    EXPECT_EQ(fields[5].texts, kShapes);

    // Only the last argument, hidden, is true here.
    auto withHidden = Fields(false, false, false, true);
    ASSERT_EQ(withHidden.size(), kOwnKeys.size() + 1);
    // secret is reported sixth, between visible and shape, so it sits at index 5 and the later
    // fields shift by one.
    EXPECT_EQ(withHidden[5].key, std::u16string(u"secret"));
    EXPECT_EQ(withHidden[5].flags, uint32_t{MDF_HIDDEN});

    ObjRef<IArray> a(m_mdm->MDMObjGetFields(m_ent, false, false, false, false));
    // Each array element is one MDMFIELD, which is why Fields can copy elements through a plain
    // cast.
    EXPECT_EQ(a->ArrayElemSize(), sizeof(MDMFIELD));
}

TEST_F(MetadataTest, ExpansionAddsSubFieldsOneLevelDeeper)
{
    // Two points are appended so the expansion of "points" has items to list.
    m_ent->d.points = MakeArray(sizeof(GPOINT2D), 0, 8);
    GPOINT2D pts[2] = {{1, 1}, {2, 2}};
    m_ent->d.points->ArrayAppend(pts, 2);
    auto fields = Fields(true);
    auto at = [&](const char16_t* key) {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].key && std::u16string(fields[i].key) == key)
                return i;
        return fields.size();
    };
    size_t line = at(u"lattr");
    ASSERT_LT(line + 4, fields.size());
    EXPECT_EQ(fields[line].depth, 0);
    // A structure's own line has no flags, while each of its sub-fields carries MDF_STRUCT.
    EXPECT_EQ(fields[line].flags, 0u);
    const char16_t* sub[] = {u"lcolor", u"layer", u"lstyle", u"lweight"};
    const void* where[] = {&m_ent->d.line.lcolor, &m_ent->d.line.layer, &m_ent->d.line.lstyle, &m_ent->d.line.lweight};
    for (int i = 0; i < 4; ++i) {
        const MDMFIELD& f = fields[line + 1 + i];
        EXPECT_EQ(std::u16string(f.key), sub[i]);
        EXPECT_EQ(f.depth, 1);
        EXPECT_EQ(f.flags, uint32_t{MDF_STRUCT});
        // Sub-field data points into the entity's own line attribute, so writing through it
        // changes the entity.
        EXPECT_EQ(f.data, where[i]);
    }
    // Sub-fields carry a display name that differs from their key.
    EXPECT_EQ(std::u16string(fields[line + 1].display), u"line color");

    // The dimension style's arrow expands one level further.
    size_t arrow = at(u"arrowstyle");
    ASSERT_LT(arrow + 4, fields.size());
    EXPECT_EQ(fields[arrow].depth, 1);
    EXPECT_EQ(std::u16string(fields[arrow + 1].key), u"length");
    EXPECT_EQ(fields[arrow + 1].depth, 2);

    // Point arrays give one keyless item per point; matrices sixteen doubles.
    size_t points = at(u"points");
    EXPECT_EQ(fields[points + 1].key, nullptr);
    EXPECT_EQ(fields[points + 1].type, MDT_PT2);
    // The second point item addresses element 1 of the entity's array.
    EXPECT_EQ(fields[points + 2].data, m_ent->d.points->ArrayAt(1));
    size_t xform = at(u"xform");
    // Matrix keys run from "[1,1]" to "[4,4]", and the sixteenth item addresses matrix[15].
    EXPECT_EQ(std::u16string(fields[xform + 1].key), u"[1,1]");
    EXPECT_EQ(std::u16string(fields[xform + 16].key), u"[4,4]");
    EXPECT_EQ(fields[xform + 16].data, &m_ent->d.matrix[15]);
}

TEST_F(MetadataTest, AttributeChildrenAddTheirFieldsUnlessTheObjectSaysNo)
{
    // Only a child with attribute type ATRTYPE_TAG is asked for its fields; both children report
    // "tag", so asking both would add two.
    new FakeTag(m_ent, ATRTYPE_TAG);
    new FakeTag(m_ent, ATRTYPE_NONE);   // an ordinary child is not asked
    auto fields = Fields(false);
    // Exactly one extra field is added, after the entity's own.
    ASSERT_EQ(fields.size(), kOwnKeys.size() + 1);
    EXPECT_EQ(std::u16string(fields.back().key), u"tag");

    // skipOwn leaves only the attribute children's fields.
    EXPECT_EQ(Keys(Fields(false, false, true)), KeyList{u"tag"});

    // When the entity answers MSG_MDMSkipAtrs with 1, its children are not asked.
    m_ent->skipAtrs = true;
    EXPECT_EQ(Keys(Fields(false)), kOwnKeys);
}

TEST_F(MetadataTest, AlternativeDescriptionIsAskedFirstWhenWanted)
{
    // The manager then falls back to the ordinary list.
    EXPECT_EQ(Keys(Fields(false, true)), kOwnKeys);   // the alternative answers 0
    m_ent->answerAlt = true;
    // Once the alternative answers true, its items replace the ordinary list entirely.
    EXPECT_EQ(Keys(Fields(false, true)), KeyList{u"alt"});
    EXPECT_EQ(Keys(Fields(false, false)), kOwnKeys);
}

TEST_F(MetadataTest, SetDataWritesTheFieldAndMarksTheObjectChanged)
{
    double r = 4.75;
    // A matching key and type writes the value and sends MSG_EntDataChanged with the field's
    // address, which FakeEntity records.
    EXPECT_TRUE(MDMObjSetData(m_ent, u"radius", &r, MDT_DOUBLE));
    EXPECT_EQ(m_ent->d.radius, 4.75);
    EXPECT_TRUE(m_ent->DbHasChanged());
    EXPECT_EQ(m_ent->changed, std::vector<void*>{&m_ent->d.radius});

    // A wrong type or an unknown key changes nothing and sends nothing.
    m_ent->DbSetChanged(false);
    float f = 1.0f;
    EXPECT_FALSE(MDMObjSetData(m_ent, u"radius", &f, MDT_FLOAT));
    // Keys match case-sensitively, so "Radius" finds nothing.
    EXPECT_FALSE(MDMObjSetData(m_ent, u"Radius", &r, MDT_DOUBLE));
    EXPECT_FALSE(MDMObjSetData(nullptr, u"radius", &r, MDT_DOUBLE));
    EXPECT_EQ(m_ent->d.radius, 4.75);
    EXPECT_FALSE(m_ent->DbHasChanged());
    // Only the first, successful write reached the entity's changed list.
    EXPECT_EQ(m_ent->changed.size(), 1u);
}

TEST_F(MetadataTest, GetAndSetDataByTypeAndSubField)
{
    GPOINT2D p{5, 6};
    ASSERT_TRUE(m_mdm->MDMObjSetData(m_ent, u"p1", &p, MDT_PT2));
    GPOINT2D back{};
    ASSERT_TRUE(m_mdm->MDMObjGetData(m_ent, u"p1", &back, MDT_PT2));
    EXPECT_EQ(back.x, 5);
    EXPECT_EQ(back.y, 6);

    // A sub-field of a structured value is found by its own key.
    uint32_t layer = 0;
    // "layer" is found inside lattr by its own key, without naming the parent.
    ASSERT_TRUE(m_mdm->MDMObjGetData(m_ent, u"layer", &layer, MDT_LAYER));
    EXPECT_EQ(layer, 5u);
    layer = 11;
    ASSERT_TRUE(m_mdm->MDMObjSetData(m_ent, u"layer", &layer, MDT_LAYER));
    EXPECT_EQ(m_ent->d.line.layer, 11u);

    // A flag reads as one byte and writes the mask's bits only.
    uint8_t bold = 0;
    ASSERT_TRUE(m_mdm->MDMObjGetData(m_ent, u"bold", &bold, MDT_FLAG));
    // style holds kBoldMask | 0x1, so the bold bit reads as 1.
    EXPECT_EQ(bold, 1);
    bold = 0;
    ASSERT_TRUE(m_mdm->MDMObjSetData(m_ent, u"bold", &bold, MDT_FLAG));
    // Writing 0 clears only the 0x4 bit: 0x5 becomes 0x1.
    EXPECT_EQ(m_ent->d.style, 0x1u);

    double m[16] = {};
    m[3] = 9;
    // All sixteen doubles are copied, so matrix[0] becomes 0 as well.
    ASSERT_TRUE(m_mdm->MDMObjSetData(m_ent, u"xform", m, MDT_MATRIX));
    EXPECT_EQ(m_ent->d.matrix[3], 9);
    EXPECT_EQ(m_ent->d.matrix[0], 0);
}

TEST_F(MetadataTest, StringFieldsCopyOrTakeOverAsTheirTypeSays)
{
    ObjRef<IStr> given(MakeStr(u"gear"));
    IStr* g = given.Get();
    // MDT_STR passes the address of an IStr pointer.
    ASSERT_TRUE(m_mdm->MDMObjSetData(m_ent, u"name", &g, MDT_STR));
    ASSERT_NE(m_ent->d.name, nullptr);
    EXPECT_NE(m_ent->d.name, g);   // a copy of the text, not the caller's string
    EXPECT_EQ(std::u16string(m_ent->d.name->StrText()), u"gear");
    IStr* held = nullptr;
    ASSERT_TRUE(m_mdm->MDMObjGetData(m_ent, u"name", &held, MDT_STR));
    // Reading hands out the entity's own string pointer.
    EXPECT_EQ(held, m_ent->d.name);

    // A point array is replaced and the old one released.
    IArray* first = MakeArray(sizeof(GPOINT2D), 0, 8);
    IArray* second = MakeArray(sizeof(GPOINT2D), 0, 8);
    ASSERT_TRUE(m_mdm->MDMObjSetData(m_ent, u"points", &first, MDT_PTS2));
    ASSERT_TRUE(m_mdm->MDMObjSetData(m_ent, u"points", &second, MDT_PTS2));
    // Neither array is released by the test; the entity holds second and releases it when
    // destroyed.
    EXPECT_EQ(m_ent->d.points, second);
}

TEST_F(MetadataTest, InlineTextIsCutToTheFieldsCapacity)
{
    ASSERT_TRUE(m_mdm->MDMObjSetData(m_ent, u"label", u"far too long for it", MDT_TEXT2));
    // kLabelUnits is 8 units, so seven characters and a terminator fit: "far too".
    EXPECT_EQ(std::u16string(m_ent->d.label), u"far too");
    char16_t out[kLabelUnits];
    ASSERT_TRUE(m_mdm->MDMObjGetData(m_ent, u"label", out, MDT_TEXT2));
    EXPECT_EQ(std::u16string(out), u"far too");

    // A text field that states no capacity is never written.
    EXPECT_FALSE(m_mdm->MDMObjSetData(m_ent, u"loose", u"overflow", MDT_TEXT2));
    EXPECT_EQ(std::u16string(m_ent->d.loose), u"x");
    // MDMObjSetText is refused for the same field and leaves the text as it was.
    m_mdm->MDMObjSetText(m_ent, u"loose", u"overflow");
    EXPECT_EQ(std::u16string(m_ent->d.loose), u"x");
}

TEST_F(MetadataTest, DimensionStyleIsCopiedWholeButKeepsItsOwnFormatText)
{
    m_ent->d.dim.fmtText = MakeStr(u"old");
    IStr* own = m_ent->d.dim.fmtText;
    ObjRef<IStr> format(MakeStr(u"<>mm"));
    MDMDIMSTYLE given{};
    given.styleId = 3;
    given.arrow.length = 2.5f;
    given.tolFmt = 7;
    given.spare = 9;
    given.fmtText = format.Get();
    ASSERT_TRUE(m_mdm->MDMObjSetData(m_ent, u"dstyle", &given, MDT_DIMSTYLE));
    EXPECT_EQ(m_ent->d.dim.styleId, 3);
    EXPECT_EQ(m_ent->d.dim.arrow.length, 2.5f);
    EXPECT_EQ(m_ent->d.dim.tolFmt, 7);   // the last byte field before the text
    EXPECT_EQ(m_ent->d.dim.spare, 9);    // the byte without a key travels with the rest
    // The entity keeps its own format string, and only that string's text is replaced.
    EXPECT_EQ(m_ent->d.dim.fmtText, own);
    EXPECT_EQ(std::u16string(own->StrText()), u"<>mm");

    MDMDIMSTYLE back{};
    ASSERT_TRUE(m_mdm->MDMObjGetData(m_ent, u"dstyle", &back, MDT_DIMSTYLE));
    EXPECT_EQ(back.tolFmt, 7);
    EXPECT_EQ(back.spare, 9);
    // Reading back hands out the entity's own format string.
    EXPECT_EQ(back.fmtText, own);

    uint8_t decp = 4;
    // dtdecp is a key inside the dimension style and writes decPlaces.
    ASSERT_TRUE(m_mdm->MDMObjSetData(m_ent, u"dtdecp", &decp, MDT_UINT8));
    EXPECT_EQ(m_ent->d.dim.decPlaces, 4);
}

TEST_F(MetadataTest, EnumerationTextsReadAndSetTheTableValue)
{
    EXPECT_EQ(std::u16string(m_mdm->MDMObjGetEnumText(m_ent, u"shape")), u"circle");
    // justification sits inside tstyle and is still found by its own key.
    EXPECT_EQ(std::u16string(m_mdm->MDMObjGetEnumText(m_ent, u"justification")), u"Bottom Left");
    EXPECT_EQ(m_mdm->MDMObjGetEnumText(m_ent, u"radius"), nullptr);
    EXPECT_EQ(m_mdm->MDMObjGetEnumText(m_ent, u"nothing"), nullptr);

    // Texts match without regard to case, so "STAR" sets 30.
    EXPECT_TRUE(m_mdm->MDMObjSetEnumText(m_ent, u"shape", u"STAR"));
    EXPECT_EQ(m_ent->d.shape, 30);
    EXPECT_TRUE(m_mdm->MDMObjSetEnumText(m_ent, u"justification", u"mid center"));
    EXPECT_EQ(m_ent->d.text.justification, 4);
    EXPECT_TRUE(m_mdm->MDMObjSetEnumText(m_ent, u"shape", u"hexagon"));
    EXPECT_EQ(m_ent->d.shape, 0);
    // radius is no enumeration, so setting it from a text fails.
    EXPECT_FALSE(m_mdm->MDMObjSetEnumText(m_ent, u"radius", u"star"));
}

} // namespace
} // namespace mdmtest
