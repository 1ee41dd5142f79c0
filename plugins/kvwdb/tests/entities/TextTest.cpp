// Single-line texts and text field items: measured and drawn through the
// drawing font of the document's fonts table, picked in their box, set by
// key and by index, transformed and scaled, edited by object command, their
// items computed from an injected clock, and their records read from byte
// fixtures and written back in every version.
#include "../support/KvwFontsFixture.h"
#include "../support/KvwClock.h"
#include "../support/KvwPluginTexts.h"

#include <DrawGen.h>

#include <cstring>
#include <string>
#include <vector>

#include "entities/text/CKvwText2.h"
#include "entities/text/CKvwTxItem.h"
#include "entities/dimensions/CKvwCDim2.h"
#include "file/DrawingReader.h"
#include "file/RecordDispatch.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Where the insertion point lies on a w x h box, by justification code:
// x per width, x per height, y per height.
constexpr double kAlignXW[21] = {0, 0.5, 1, 0, 0.5, 1, 0, 0.5, 1, 0, 1, 0, 0, 0.5, 1, 1, 0, 0, 0.5, 1, 1};
constexpr double kAlignXH[21] = {0, 0, 0, 0, 0, 0, 0, 0, 0, -0.2, 0.2, -0.2, 0, 0, 0, 0.2, -0.2, 0, 0, 0, 0.2};
constexpr double kAlignYH[21] = {0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 0.5, 0.5, -0.2, -0.2, -0.2, -0.2, -0.2, 1.2, 1.2, 1.2, 1.2, 1.2};

// A drawing font that measures every text `width` wide and outlines the box
// a w x h text takes at its justification (unturned texts only).
class FontDouble : public KvwRecorder {
public:
    FontDouble()
    {
        hook = [this](uint32_t id, void* parm, void** r) {
            switch (id) {
            case MSG_FontTextWidth: *static_cast<MSGS_FontMeasure*>(parm)->width = width; return true;
            case MSG_FontBox2: Outline(*static_cast<MSGS_FontBox*>(parm)); return true;
            case MSG_FontName: *r = const_cast<char16_t*>(name.c_str()); return true;
            }
            return false;
        };
    }
    double width = 10;
    std::u16string name = u"simplex.shx";

private:
    static void Outline(const MSGS_FontBox& m)
    {
        const GTEXTGEOM& g = *m.geom;
        const uint32_t c = g.align;
        const double h = g.height;
        const double x0 = g.insertPt.x - (kAlignXW[c] * m.width + kAlignXH[c] * h);
        const double y0 = g.insertPt.y - kAlignYH[c] * h;
        auto* out = static_cast<GPOINT2D*>(m.out);
        out[0] = {x0, y0};
        out[1] = {x0 + m.width, y0};
        out[2] = {x0 + m.width, y0 + h};
        out[3] = {x0, y0 + h};
        out[4] = out[0];
    }
};

// A processor that keeps the text records it is asked to draw.
class TextRecorder : public KvwRecorder {
public:
    TextRecorder()
    {
        hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_GPText2) {
                auto* m = static_cast<MSGS_GPText2*>(parm);
                texts.push_back({m->font, *m->geom, m->text ? m->text : u""});
            }
            return false;
        };
    }
    struct Drawn {
        IMObject* font;
        GTEXTGEOM geom;
        std::u16string text;
    };
    std::vector<Drawn> texts;
};

// March 5, 2026 at midnight, universal time, as 100 ns since 1601.
constexpr uint64_t kMarch5 = 134171424000000000ull;
constexpr uint64_t kMinute = 600000000ull;

constexpr uint32_t kCurrentFont = kKvwCurrentFont;
constexpr uint32_t kOtherFont = kKvwOtherFont;

class Texts : public KvwFontsFixture<FontDouble> {
protected:
    void SetUp() override
    {
        KvwFontsFixture::SetUp();
        realSystem = pgp[hSystem];
        clock.real = realSystem;
        pgp[hSystem] = &clock;
        clock.now = kMarch5;
    }
    void TearDown() override
    {
        pgp[hSystem] = realSystem;
        KvwFontsFixture::TearDown();
    }
    CKvwText2* Text(const char16_t* chars, GPOINT2D at = {0, 0})
    {
        auto* t = static_cast<CKvwText2*>(MakeKvwText2(doc, Entities()));
        t->Msg(MSG_EntDataChanged, nullptr);
        ObjRef<IStr> s(MakeStr(chars));
        IStr* p = s.Get();
        EXPECT_TRUE(MDMObjSetData(t, u"text", &p, MDT_STR));
        EXPECT_TRUE(MDMObjSetData(t, u"origin", &at, MDT_PT2));
        return t;
    }
    CKvwTxItem* Item(const char16_t* kind, const char16_t* tag = u"")
    {
        auto* item = static_cast<CKvwTxItem*>(MakeKvwTxItem(doc, Entities()));
        EXPECT_TRUE(GPObj<IMetadata>(hMetadata)->MDMObjSetEnumText(item, u"item_type", kind));
        ObjRef<IStr> s(MakeStr(tag));
        IStr* p = s.Get();
        EXPECT_TRUE(MDMObjSetData(item, u"tag_name", &p, MDT_STR));
        return item;
    }
    static void SetStyle(IMObject* o, const TXSTYLE& s) { EXPECT_TRUE(MDMObjSetData(o, u"txstyle", &s, MDT_TEXTSTYLE)); }
    static TXSTYLE Style(double height, int32_t justification)
    {
        return TXSTYLE{height, 1.0, 1.5, 0.0, 0, 0, justification};
    }
    static const GEXT3REC* Extents(IMObject* o) { return static_cast<const GEXT3REC*>(o->Msg(MSG_EntGetExtents, nullptr)); }
    static std::u16string Shown(CKvwTxItem* item)
    {
        item->Msg(MSG_EntDataChanged, nullptr);
        return item->Shown()->StrText();
    }
    std::vector<IMObject*> Objects()
    {
        std::vector<IMObject*> out;
        auto* end = static_cast<IMObject*>(Entities()->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(Entities()->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr)))
            out.push_back(c);
        return out;
    }
    static Bytes Body(const Bytes& rec, size_t n) { return Bytes(rec.end() - static_cast<ptrdiff_t>(n), rec.end()); }

    KvwClockDouble clock;
    IMObject* realSystem = nullptr;
};

} // namespace

TEST_F(Texts, MadeByKindTheyAnswerTheirKindTypeAndMenu)
{
    const struct {
        uint32_t kind;
        uint32_t type;
        uint32_t menu;
    } cases[] = {{0x60005, 5, 113}, {0x60032, 50, 104}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        MSGS_DocMakeEnt make{c.kind, nullptr};
        auto* o = static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(MsgU32(o->Msg(MSG_DbOType, nullptr)), c.kind);
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntType, nullptr)), c.type);
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntKindCode, nullptr)), c.menu);
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntHasColor3, nullptr)), 1u);
        // The text's colour is the property block's.
        MSGS_EntSetColor red{0xFF0000FF, COLORSEL_TEXT};
        o->Msg(MSG_EntSetColor, &red);
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntGetColor, MsgParm(COLORSEL_TEXT))), 0xFF0000FFu);
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntGetColor, MsgParm(COLORSEL_LINE))), 0xFF0000FFu);
    }
}

// The box a text takes: its measured width and height placed by the
// justification; codes beyond the table place as code 0.
TEST_F(Texts, TheBoxIsMeasuredThroughTheFontAtTheJustification)
{
    const struct {
        int32_t justification;
        double height;
        GPOINT2D lo, hi;
    } cases[] = {
        {4, 2, {-5, -1}, {5, 1}},
        {11, 2, {0.4, 0.4}, {10.4, 2.4}},
        {0, 2, {0, 0}, {10, 2}},
        {8, 1, {-10, -1}, {0, 0}},
        {200, 2, {0, 0}, {10, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.justification);
        auto* t = Text(u"Kitchen");
        SetStyle(t, Style(c.height, c.justification));
        TextRecorder gp;
        t->Msg(MSG_EntDraw, &gp);
        const GEXT3REC* box = Extents(t);
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(box->lo.x, c.lo.x, 1e-12);
        EXPECT_NEAR(box->lo.y, c.lo.y, 1e-12);
        EXPECT_NEAR(box->hi.x, c.hi.x, 1e-12);
        EXPECT_NEAR(box->hi.y, c.hi.y, 1e-12);
        ASSERT_EQ(gp.texts.size(), 1u);
        EXPECT_EQ(gp.texts[0].font, &font);
        EXPECT_EQ(gp.texts[0].text, u"Kitchen");
        EXPECT_EQ(gp.texts[0].geom.height, c.height);
        // Picked anywhere inside the box, not outside it.
        MSGS_EntHitTest in{{(c.lo.x + c.hi.x) / 2, (c.lo.y + c.hi.y) / 2, 0}, nullptr, nullptr, 0};
        EXPECT_EQ(t->Msg(MSG_EntHitTest, &in), static_cast<IEntity*>(t));
        MSGS_EntHitTest out{{c.hi.x + 1, c.hi.y + 1, 0}, nullptr, nullptr, 0};
        EXPECT_NE(t->Msg(MSG_EntHitTest, &out), static_cast<IEntity*>(t));
        // The justification read is kept as it was.
        TXSTYLE s{};
        EXPECT_TRUE(GPObj<IMetadata>(hMetadata)->MDMObjGetData(t, u"txstyle", &s, MDT_TEXTSTYLE));
        EXPECT_EQ(s.justification, c.justification);
    }
}

// With no drawing font at all nothing is drawn, and the text occupies its
// insertion point.
TEST_F(Texts, WithoutAnyFontNothingIsDrawnAndTheBoxIsThePoint)
{
    current.answers.erase(MSG_FontGetGFont);
    auto* t = Text(u"A", {3, 4});
    TextRecorder gp;
    t->Msg(MSG_EntDraw, &gp);
    EXPECT_TRUE(gp.texts.empty());
    const GEXT3REC* box = Extents(t);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->lo.x, 3);
    EXPECT_EQ(box->hi.y, 4);
}

// A font id that names no entry falls back to the current one, on a data
// change and after a load.
TEST_F(Texts, AnUnknownFontBecomesTheCurrentOne)
{
    auto* t = Text(u"A");
    uint32_t id = 12345;
    EXPECT_TRUE(MDMObjSetData(t, u"font", &id, MDT_REF66));
    EXPECT_EQ(t->Text().fontId, kCurrentFont);
    id = kOtherFont;
    EXPECT_TRUE(MDMObjSetData(t, u"font", &id, MDT_REF66));
    EXPECT_EQ(t->Text().Font(), &otherFont);
    Bytes rec = Framed(49, kvdrawgen::kText2Type, kvdrawgen::Text2Body(49, 1, 2, {.font = 777}, "A"));
    auto* read = static_cast<CKvwText2*>(MakeKvwText2(doc, Entities()));
    ASSERT_TRUE(ReadRecord(read, rec, 49));
    EXPECT_EQ(read->Text().fontId, 777u);
    read->Msg(MSG_DocPostLoad, nullptr);
    EXPECT_EQ(read->Text().fontId, kCurrentFont);
    EXPECT_EQ(read->Text().Font(), &font);
}

TEST_F(Texts, SettersTakeIndexZeroOnly)
{
    auto* t = Text(u"A");
    MSGS_EntSetValue v{};
    v.index = 1;
    v.d = 5;
    EXPECT_EQ(t->Msg(MSG_EntSetRadius, &v), nullptr);
    EXPECT_EQ(t->Msg(MSG_EntSetStart, &v), nullptr);
    v.index = 0;
    EXPECT_NE(t->Msg(MSG_EntSetRadius, &v), nullptr);
    v.d = 0.5;
    EXPECT_NE(t->Msg(MSG_EntSetStart, &v), nullptr);
    EXPECT_EQ(t->Text().style.height, 5);
    EXPECT_EQ(t->Text().style.bearing, 0.5);
    v.ptr = const_cast<char16_t*>(u"Hall");
    EXPECT_NE(t->Msg(MSG_EntSetText, &v), nullptr);
    EXPECT_EQ(std::u16string(static_cast<IStr*>(t->Msg(MSG_EntGetTextStr, nullptr))->StrText()), u"Hall");
    EXPECT_EQ(t->Msg(MSG_EntGetTextStr, MsgParm(1)), nullptr);
    TXSTYLE s = Style(3, 7);
    v.ptr = &s;
    EXPECT_NE(t->Msg(MSG_EntSetTextRec, &v), nullptr);
    EXPECT_EQ(t->Text().style.justification, 7);
    MSGS_EntSetPoint2 p{1, 0, {9, 9}};
    EXPECT_EQ(t->Msg(MSG_EntSetPoint2, &p), nullptr);
    p.index = 0;
    EXPECT_NE(t->Msg(MSG_EntSetPoint2, &p), nullptr);
    EXPECT_EQ(t->Text().origin.x, 9);
    auto* g = static_cast<GTEXT2D*>(t->Msg(MSG_EntGetGeom, MsgParm(5)));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->geom.height, 3);
    EXPECT_EQ(g->geom.align, 7u);
    EXPECT_EQ(g->geom.insertPt.x, 9);
    EXPECT_EQ(t->Msg(MSG_EntGetGeom, MsgParm(0)), nullptr);
}

// A turn moves the insertion point only; a scale changes the height when
// its factor is above 0.
TEST_F(Texts, TransformKeepsBearingAndHeightAndScaleNeedsAPositiveFactor)
{
    auto* t = Text(u"A", {1, 0});
    auto* item = Item(u"Date");
    GPOINT2D at{1, 0};
    EXPECT_TRUE(MDMObjSetData(item, u"origin", &at, MDT_PT2));
    TMATD turn{};
    TMIdentity(&turn);
    TMRotXY(&turn, 1.570796326794897);
    for (IMObject* o : {static_cast<IMObject*>(t), static_cast<IMObject*>(item)}) {
        SetStyle(o, Style(2, 0));
        o->Msg(MSG_EntTransform, &turn);
        double zero = 0, minus = -2, twice = 2;
        o->Msg(MSG_EntScale, &zero);
        o->Msg(MSG_EntScale, &minus);
        TXSTYLE s{};
        ASSERT_TRUE(GPObj<IMetadata>(hMetadata)->MDMObjGetData(o, u"txstyle", &s, MDT_TEXTSTYLE));
        EXPECT_EQ(s.height, 2);
        EXPECT_EQ(s.bearing, 0);
        o->Msg(MSG_EntScale, &twice);
        ASSERT_TRUE(GPObj<IMetadata>(hMetadata)->MDMObjGetData(o, u"txstyle", &s, MDT_TEXTSTYLE));
        EXPECT_EQ(s.height, 4);
        EXPECT_TRUE(MsgBool(o->Msg(MSG_DbIsExtInvalid, nullptr)));
    }
    EXPECT_NEAR(t->Text().origin.x, 0, 1e-12);
    EXPECT_NEAR(t->Text().origin.y, 1, 1e-12);
    EXPECT_NEAR(item->Text().origin.y, 1, 1e-12);
}

// The object command in any letter case edits a copy that takes the text's
// place; other commands go to the entity base.
TEST_F(Texts, EditTextInAnyCaseReplacesTheTextByACopy)
{
    for (const char16_t* word : {u"EDITTEXT;", u"edittext;", u"EditText;"}) {
        auto* t = Text(u"A");
        const size_t before = Objects().size();
        EXPECT_NE(t->Msg(MSG_ScriptRunText, const_cast<char16_t*>(word)), nullptr);
        const std::vector<IMObject*> after = Objects();
        ASSERT_EQ(after.size(), before + 1);
        // The copy stands just before the text it replaces, with its text.
        IMObject* copy = after[after.size() - 2];
        EXPECT_EQ(MsgU32(copy->Msg(MSG_DbOType, nullptr)), 0x60005u);
        EXPECT_EQ(std::u16string(static_cast<IStr*>(copy->Msg(MSG_EntGetTextStr, nullptr))->StrText()), u"A");
        EXPECT_NE(static_cast<IStr*>(copy->Msg(MSG_EntGetTextStr, nullptr)), t->TextStr());
    }
    auto* t = Text(u"B");
    const size_t before = Objects().size();
    t->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"EDITTEXTS;"));
    EXPECT_EQ(Objects().size(), before);
}

// Records read from the byte layouts of each generation.
TEST_F(Texts, OldAndNewBodiesReadTheirFields)
{
    using kvdrawgen::TextStyle;
    const struct {
        const char* name;
        uint32_t version;
        TextStyle style;
        double spacing;
        uint32_t flags;
    } cases[] = {
        {"v24 flags moved", 24, {.spacing = 150.0f, .flags = 0x0300, .oldWord = 1}, 1.4999999664723873, 0x010C},
        {"v24 no word", 24, {.spacing = 150.0f, .flags = 0x0100}, 1.4999999664723873, 0x0004},
        {"v25 percent", 25, {.spacing = 150.0f, .flags = 0x0300}, 1.4999999664723873, 0x0300},
        {"v40 factor", 40, {.spacing = 1.5f, .flags = 7}, 1.5, 7},
        {"v49 factor", 49, {.spacing = 1.5f}, 1.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle s = c.style;
        s.height = 2.5f;
        s.justification = 4;
        Bytes rec = Framed(c.version, kvdrawgen::kText2Type, kvdrawgen::Text2Body(c.version, 1.5, -2.5, s, "Kitchen"));
        auto* t = static_cast<CKvwText2*>(MakeKvwText2(doc, Entities()));
        ASSERT_TRUE(ReadRecord(t, rec, c.version));
        EXPECT_EQ(t->Text().style.lineSpacing, c.spacing);
        EXPECT_EQ(t->Text().style.flags, c.flags);
        EXPECT_EQ(t->Text().style.height, 2.5);
        EXPECT_EQ(t->Text().style.justification, 4);
        EXPECT_EQ(t->Text().origin.x, 1.5);
        EXPECT_EQ(std::u16string(t->TextStr()->StrText()), u"Kitchen");
    }
}

// Written and read back, a record is written the same in each version.
TEST_F(Texts, RecordsRoundTripIdenticallyInEveryWrittenVersion)
{
    auto* t = Text(u"Kitchen \u00e9", {0.1, -7.25});
    SetStyle(t, TXSTYLE{2.5, 0.75, 1.5, 0.25, 0x10C, 3, 17});
    auto* tag = Item(u"Tag", u"room");
    auto* date = Item(u"Date", u"never stored");
    for (uint32_t v : {25u, 39u, 49u}) {
        SCOPED_TRACE(v);
        // The object's own body, after the common fields (whose id the
        // reading object takes from the document).
        const size_t textBody = size_t(MsgI32(t->Msg(MSG_DocRecSize, MsgParm(v))));
        const Bytes first = Record(t, v);
        auto* t2 = static_cast<CKvwText2*>(MakeKvwText2(doc, Entities()));
        ASSERT_TRUE(ReadRecord(t2, first, v));
        EXPECT_EQ(Body(Record(t2, v), textBody), Body(first, textBody));
        EXPECT_EQ(t2->Text().style.justification, 17);
        for (CKvwTxItem* item : {tag, date}) {
            const size_t itemBody = size_t(MsgI32(item->Msg(MSG_DocRecSize, MsgParm(v))));
            const Bytes rec = Record(item, v);
            auto* back = static_cast<CKvwTxItem*>(MakeKvwTxItem(doc, Entities()));
            ASSERT_TRUE(ReadRecord(back, rec, v));
            EXPECT_EQ(Body(Record(back, v), itemBody), Body(rec, itemBody));
        }
    }
    // Line spacing 1.5 is the f32 150 below version 40 and 1.5 from 40.
    const Bytes v25 = Body(Record(t, 25), 72 + 10);
    const Bytes v49 = Body(Record(t, 49), 72 + 20);
    float at25 = 0, at49 = 0;
    std::memcpy(&at25, v25.data() + 63, 4);
    std::memcpy(&at49, v49.data() + 63, 4);
    EXPECT_EQ(at25, 150.0f);
    EXPECT_EQ(at49, 1.5f);
}

// Only a tag item stores a name: 47 bytes otherwise, even with one set;
// 8-bit below version 40.
TEST_F(Texts, ItemBodiesAndTheirSizes)
{
    const struct {
        const char16_t* kind;
        uint32_t version;
        int32_t size;
    } cases[] = {
        {u"Date", 49, 47}, {u"Time", 25, 47}, {u"FileName", 40, 47}, {u"Tag", 25, 47 + 5}, {u"Tag", 49, 47 + 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        auto* item = Item(c.kind, u"room");
        EXPECT_EQ(MsgI32(item->Msg(MSG_DocRecSize, MsgParm(c.version))), c.size);
    }
    const kvdrawgen::TextStyle s{.height = 0.5f, .justification = 2};
    Bytes rec = Framed(25, kvdrawgen::kTxItemType, kvdrawgen::TxItemBody(25, 3, 1, 5, 6, s, "room"));
    auto* item = static_cast<CKvwTxItem*>(MakeKvwTxItem(doc, Entities()));
    ASSERT_TRUE(ReadRecord(item, rec, 25));
    EXPECT_EQ(std::u16string(GPObj<IMetadata>(hMetadata)->MDMObjGetEnumText(item, u"item_type")), u"Tag");
    EXPECT_EQ(std::u16string(GPObj<IMetadata>(hMetadata)->MDMObjGetEnumText(item, u"item_fmt")), u"Short");
    EXPECT_EQ(item->Text().origin.y, 6);
    EXPECT_EQ(item->Text().style.height, 0.5);
    EXPECT_EQ(Body(Record(item, 25), 52), kvdrawgen::TxItemBody(25, 3, 1, 5, 6, s, "room"));
}

// A text with no characters is neither written nor kept when read; a text
// that runs past its record fails it.
TEST_F(Texts, EmptyAndUnterminatedTextsAreRefused)
{
    auto* empty = static_cast<CKvwText2*>(MakeKvwText2(doc, Entities()));
    for (uint32_t v : {25u, 49u})
        EXPECT_EQ(MsgI32(empty->Msg(MSG_DocRecSize, MsgParm(v))), -1);
    for (uint32_t v : {24u, 25u, 40u, 49u}) {
        SCOPED_TRACE(v);
        const struct {
            const char* text;
            bool terminated;
        } cases[] = {{"", true}, {"Kitchen", false}};
        for (const auto& c : cases) {
            Bytes rec = Framed(v, kvdrawgen::kText2Type, kvdrawgen::Text2Body(v, 1, 2, {}, c.text, c.terminated));
            auto* t = static_cast<CKvwText2*>(MakeKvwText2(doc, nullptr));
            EXPECT_FALSE(ReadRecord(t, rec, v));
            t->Release();
        }
    }
}

// Items show the moment of drawing, the file's name or a tag's value.
TEST_F(Texts, ItemsShowTheClockTheNameAndTags)
{
    const struct {
        const char16_t* kind;
        uint64_t at;
        const char16_t* shown;
    } clockCases[] = {
        {u"Date", kMarch5, u"March 5, 2026"},
        {u"Time", kMarch5, u"12:00 AM"},
        {u"Time", kMarch5 + 720 * kMinute, u"12:00 PM"},
        {u"Time", kMarch5 + (21 * 60 + 5) * kMinute, u"9:05 PM"},
    };
    for (const auto& c : clockCases) {
        SCOPED_TRACE(c.at);
        clock.now = c.at;
        EXPECT_EQ(Shown(Item(c.kind)), c.shown);
    }
    // A time item drawn a minute later shows the later time without an edit.
    auto* time = Item(u"Time");
    clock.now = kMarch5 + 61 * kMinute;
    TextRecorder gp;
    time->Msg(MSG_EntDraw, &gp);
    clock.now += kMinute;
    time->Msg(MSG_EntDraw, &gp);
    ASSERT_EQ(gp.texts.size(), 2u);
    EXPECT_EQ(gp.texts[0].text, u"1:01 AM");
    EXPECT_EQ(gp.texts[1].text, u"1:02 AM");

    doc->Msg(MSG_DocSetName, const_cast<char16_t*>(u"/home/ann/plans/kitchen.kvw"));
    auto* name = Item(u"FileName");
    EXPECT_EQ(Shown(name), u"/home/ann/plans/kitchen.kvw");
    EXPECT_TRUE(GPObj<IMetadata>(hMetadata)->MDMObjSetEnumText(name, u"item_fmt", u"Short"));
    EXPECT_EQ(Shown(name), u"kitchen.kvw");

    EXPECT_EQ(Shown(Item(u"Tag", u"nowhere")), u"*Not found*");
    // An empty value shows the tag's name.
    doc->Msg(MSG_DocSetName, const_cast<char16_t*>(u""));
    EXPECT_EQ(Shown(Item(u"FileName", u"untitled")), u"untitled");
}

TEST_F(Texts, ItemKeyPointIsItsInsertionPointOnly)
{
    auto* item = Item(u"Date");
    GPOINT2D at{5, 5};
    EXPECT_TRUE(MDMObjSetData(item, u"origin", &at, MDT_PT2));
    for (int32_t index : {0, 1, 2}) {
        GPOINT3D out{-1, -1, -1};
        MSGS_EntGetLinkPt m{index, &out};
        const bool answered = MsgBool(item->Msg(MSG_EntGetKeyPoint, &m));
        EXPECT_EQ(answered, index == 0);
        if (answered) {
            EXPECT_EQ(out.x, 5);
            EXPECT_EQ(out.z, 0);
        }
    }
    // The shown text is the item's own: the metadata offers it read-only.
    IStr* shown = nullptr;
    EXPECT_TRUE(GPObj<IMetadata>(hMetadata)->MDMObjGetData(item, u"text", &shown, MDT_STR));
    EXPECT_EQ(shown, item->Shown());
}

namespace {

// The font manager: every font it loads is a font double of that name,
// handed over with its one reference.
class FontMgrDouble : public KvwRecorder {
public:
    FontMgrDouble()
    {
        hook = [](uint32_t id, void* parm, void** r) {
            if (id != MSG_FontMgrLoad || !parm)
                return false;
            auto* font = new FontDouble();
            font->name = static_cast<const char16_t*>(parm);
            *r = static_cast<IMObject*>(font);
            return true;
        };
    }
};

// All objects of a kind under a list, at any depth.
void CollectOfKind(IMObject* list, uint32_t kind, std::vector<IMObject*>* out)
{
    ObjRef<IDbEnumObj> walk(static_cast<IDbObject*>(list)->DbGetEnum());
    while (IDbObject* o = walk ? walk->DbEnumNext() : nullptr) {
        if (MsgU32(o->Msg(MSG_DbOType, nullptr)) == kind)
            out->push_back(o);
        CollectOfKind(o, kind, out);
    }
}

class TextsWithoutFontTable : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hFontMgr] = &fontMgr;
        ASSERT_NO_FATAL_FAILURE(LoadKvwPluginTexts());
    }
    void TearDown() override
    {
        if (read)
            read->Release();
        if (pgp[hCurDoc] == read)
            pgp[hCurDoc] = nullptr;
        UnloadKvwPluginTexts();
        pgp[hFontMgr] = nullptr;
        KvwDocFixture::TearDown();
    }
    IMObject* OnlyOne(uint32_t kind)
    {
        std::vector<IMObject*> found;
        CollectOfKind(read->DocGetEntList(), kind, &found);
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found[0];
    }
    FontMgrDouble fontMgr;
    CKvwFile* read = nullptr;
};

} // namespace

// A drawing written without a font table, its text and its dimension naming
// a font id of none: once the reader has made the default tables both take
// the current font, draw their texts through it, the listing names it and a
// save stores its id.
TEST_F(TextsWithoutFontTable, TextsAndDimensionValuesTakeTheCurrentFontOfTheTablesMadeAfterReading)
{
    constexpr uint16_t kNoSuchFont = 7;
    kvdrawgen::DrawingGen g(49);
    kvdrawgen::TextStyle style;
    style.font = kNoSuchFont;
    g.Object(kvdrawgen::kText2Type, 100, kvdrawgen::Text2Body(49, 1, 2, style, "Plan"));
    kvdrawgen::DimStyle dimStyle;
    dimStyle.fontId = kNoSuchFont;
    kvdrawgen::CDimFields circle;
    circle.arworg = {2.0, 0.0};
    circle.dispdist = 2.0;
    g.Object(kvdrawgen::kCDim2Type, 101, kvdrawgen::CDim2Body(49, dimStyle, circle, ""));
    const Bytes file = g.File();
    read = new CKvwFile();
    ASSERT_TRUE(ReadDrawingImage(read, file.data(), file.size()));
    const uint32_t current = MsgU32(read->Msg(MSG_FontGetCurId, nullptr));
    ASSERT_NE(current, 0u);

    auto* text = dynamic_cast<CKvwText2*>(OnlyOne(OBJKIND_ENTITY | kvdrawgen::kText2Type));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text().fontId, current);
    ASSERT_NE(text->Text().Font(), nullptr);
    TextRecorder textGp;
    text->Msg(MSG_EntDraw, &textGp);
    ASSERT_EQ(textGp.texts.size(), 1u);
    EXPECT_EQ(textGp.texts[0].font, text->Text().Font());
    EXPECT_EQ(textGp.texts[0].text, u"Plan");
    ObjRef<IStr> listed(MakeStr());
    text->Msg(MSG_EntListText, listed.Get());
    const std::u16string fontName = static_cast<FontDouble*>(text->Text().Font())->name;
    EXPECT_FALSE(fontName.empty());
    EXPECT_NE(std::u16string(listed->StrText()).find(fontName), std::u16string::npos);

    auto* dim = dynamic_cast<CKvwCDim2*>(OnlyOne(OBJKIND_ENTITY | kvdrawgen::kCDim2Type));
    ASSERT_NE(dim, nullptr);
    ASSERT_NE(dim->Font(), nullptr);
    TextRecorder dimGp;
    dim->Msg(MSG_EntDraw, &dimGp);
    ASSERT_FALSE(dimGp.texts.empty());
    for (const TextRecorder::Drawn& d : dimGp.texts)
        EXPECT_EQ(d.font, dim->Font());

    // The text's record stores the current font's id (a u16 at 67 of its body).
    constexpr size_t kFontIdAt = 67;
    const int32_t body = MsgI32(text->Msg(MSG_DocRecSize, MsgParm(49)));
    ASSERT_GT(body, static_cast<int32_t>(kFontIdAt + 2));
    Bytes rec(static_cast<size_t>(body) + MsgU32(text->Msg(MSG_EntPropsSize, MsgParm(49))), 0);
    MSGS_DocWriteRec w{rec.data(), 49};
    ASSERT_EQ(static_cast<uint8_t*>(text->Msg(MSG_DocWriteRec, &w)), rec.data() + rec.size());
    const size_t at = rec.size() - static_cast<size_t>(body) + kFontIdAt;
    EXPECT_EQ(uint32_t{rec[at]} | uint32_t{rec[at + 1]} << 8, current);
}
