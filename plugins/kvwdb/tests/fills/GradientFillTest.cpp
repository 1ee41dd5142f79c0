// The gradient kind: the colours it hands the renderer for each colour
// type, its records in the versions that have it, its copies and imports,
// and its pixels on the real renderer.
#include <gtest/gtest.h>

#include "../tables/TablesFixture.h"
#include "FillEngineDouble.h"
#include "FillTableAt.h"
#include "fills/CKvwFStyle7.h"

namespace {

using kvdrawgen::DrawingGen;
using kvdrawgen::LeBytes;

// A drawing engine whose renderer is given; world x and y map to device x and -y.
class GradEngine : public IGeoProc {
public:
    // Answers only the three messages the fill asks of it and nullptr to anything else:
    // MSG_GPGetDraw hands over the renderer, each MSG_GPSetLineWeight is counted, and
    // MSG_GPWorldToDev2 goes to FlatWorldToDev2, which negates y.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_GPGetDraw)
            return draw;
        if (id == MSG_GPSetLineWeight)
            ++weights;
        if (id == MSG_GPWorldToDev2)
            return FlatWorldToDev2(parm);
        return nullptr;
    }
    // The fixture's SetUp points this at the recording GradDraw; the pixel test swaps in a real
    // renderer.
    IMObject* draw = nullptr;
    // The sample test checks this to see that the weight was set exactly once.
    int weights = 0;
};

// One MSG_DrawGradient as the recorder saw it. RECT has no equality, so operator== compares its
// four sides one by one, which lets EXPECT_EQ compare whole vectors of calls.
struct GradCall {
    int32_t kind;
    uint32_t c1;
    uint32_t c2;
    RECT r;
    bool operator==(const GradCall& o) const
    {
        return kind == o.kind && c1 == o.c1 && c2 == o.c2 && r.left == o.r.left && r.top == o.r.top &&
            r.right == o.r.right && r.bottom == o.r.bottom;
    }
};

// Lets gtest print a call that does not match, with the colours in hex so their channels can be
// read.
std::ostream& operator<<(std::ostream& os, const GradCall& g)
{
    return os << "{" << g.kind << " " << std::hex << g.c1 << " " << g.c2 << std::dec << " " << g.r.left << ","
              << g.r.top << "," << g.r.right << "," << g.r.bottom << "}";
}

// A renderer that keeps its fill colour and records the gradients asked of it.
class GradDraw : public KvwRecorder {
public:
    GradDraw()
    {
        // The set message answers the previous colour before storing the new one, as a setter that
        // hands back the old value does. The gradient case copies the rectangle by value, because
        // only the pointer comes with the message. Other messages return false and are left
        // unhandled here.
        hook = [this](uint32_t id, void* parm, void** r) {
            switch (id) {
            case MSG_DrawSetFillColor:
                *r = MsgParm(color);
                color = MsgU32(parm);
                return true;
            case MSG_DrawGetFillColor: *r = MsgParm(color); return true;
            case MSG_DrawGradient: {
                auto* g = static_cast<MSGS_DrawGradient*>(parm);
                calls.push_back({g->kind, g->color1, g->color2, *g->rect});
                return true;
            }
            }
            return false;
        };
    }
    // The fill colour the gradient takes as its base; each test sets it before it fills.
    uint32_t color = 0;
    std::vector<GradCall> calls;
};

// Installs a fresh palette manager for each test, so that colour references resolve against its
// own known table.
class GradientFillTest : public TablesFixture {
protected:
    void SetUp() override
    {
        TablesFixture::SetUp();
        // Saved before it is overwritten, so that TearDown can put it back.
        m_oldPalette = pgp[hPaletteMgr];
        pgp[hPaletteMgr] = MakePaletteMgr();
        engine.draw = &draw;
    }
    void TearDown() override
    {
        // Releases the manager this fixture made before restoring the saved one.
        pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = m_oldPalette;
        TablesFixture::TearDown();
    }
    // Adds a new gradient entry to the document's fill table through MSG_FStyleAdd, with the
    // record as the table makes it.
    CKvwFStyle7* Gradient(const char16_t* name)
    {
        MSGS_FStyleAdd m{FSTYLE_GRADIENT, name, 0};
        return static_cast<CKvwFStyle7*>(static_cast<IMObject*>(doc->Msg(MSG_FStyleAdd, &m)));
    }
    // Returns a reference to the style's live record, so the tests change its fields in place.
    static FSTYLEREC_GRADIENT& Rec(IMObject* style)
    {
        return *static_cast<FSTYLEREC_GRADIENT*>(style->Msg(MSG_FStyleGetRec, nullptr));
    }
    // The world box (2,-3)-(9,-6) comes out of FlatWorldToDev2 as device (2,3)-(9,6). That is the
    // RECT{2,3,9,6} every recorded call below expects.
    uint32_t Fill(IMObject* style)
    {
        GPOINT2D box[2] = {{2, -3}, {9, -6}};
        MSGS_FStyleFill m{&engine, box};
        return MsgU32(style->Msg(MSG_FStyleFill, &m));
    }
    GradEngine engine;
    GradDraw draw;

private:
    IMObject* m_oldPalette = nullptr;
};

constexpr uint32_t kOpaqueBlue = 0xFFFF0000;
constexpr uint32_t kOpaqueRed = 0xFF0000FF;
constexpr uint32_t kOpaqueGreen = 0xFF00FF00;

TEST_F(GradientFillTest, EachColourTypeMakesItsTwoColoursFromTheFillColour)
{
    // c1 and c2 are the two colours the renderer should receive. For the default row, the fill
    // 0xFFFF0000 gives c1 unchanged and c2 0xFF900000: each channel is scaled by 0x90/0xFF, so
    // 0xFF becomes 0x90, 0 stays 0, and alpha is kept.
    struct Case {
        const char* what;
        uint32_t colorType;
        uint32_t start;
        uint32_t end;
        uint32_t fill;
        uint32_t c1;
        uint32_t c2;
    } const cases[] = {
        // The defaults shade any fill colour down to 0x90 / 255 of itself.
        {"new entry over blue", FSGRAD_BLACK_TO_FILL, 0xFFFFFFFF, 0xFF909090, kOpaqueBlue, kOpaqueBlue, 0xFF900000},
        {"style colours ignore the fill", FSGRAD_STYLE_COLORS, kOpaqueRed, kOpaqueGreen, kOpaqueBlue, kOpaqueRed,
            kOpaqueGreen},
        {"style colours over another fill", FSGRAD_STYLE_COLORS, kOpaqueRed, kOpaqueGreen, 0xFF123456, kOpaqueRed,
            kOpaqueGreen},
        {"fill to white: 0 keeps, 255 whitens", FSGRAD_FILL_TO_WHITE, 0xFF000000, 0xFFFFFFFF, kOpaqueBlue,
            kOpaqueBlue, 0xFFFFFFFF},
        {"an unlisted type paints the plain fill", 5, kOpaqueRed, kOpaqueGreen, 0xFF123456, 0xFF123456, 0xFF123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKvwFStyle7* style = Gradient(u"G");
        // Only the non-default rows write the record, so the first row tests the record exactly as
        // MSG_FStyleAdd made it. Its start and end columns only restate those defaults.
        if (c.colorType != FSGRAD_BLACK_TO_FILL) {
            Rec(style).colorType = c.colorType;
            Rec(style).startColor = c.start;
            Rec(style).endColor = c.end;
        }
        // The renderer is shared by every row, so its calls and colour are reset each time; each
        // row must then see exactly one gradient call.
        draw.calls.clear();
        draw.color = c.fill;
        EXPECT_EQ(Fill(style), 1u);
        EXPECT_EQ(draw.calls, (std::vector<GradCall>{{0, c.c1, c.c2, RECT{2, 3, 9, 6}}}));
    }
}

// Sets gradientType to 4 and uses palette entry 1 as the fill colour. The renderer must get 4 as
// the kind and the resolved colour, not the reference, as c1.
TEST_F(GradientFillTest, TheGradientTypeGoesToTheRendererAndAColourReferenceIsResolvedFirst)
{
    CKvwFStyle7* style = Gradient(u"G");
    Rec(style).gradientType = 4;
    // Page 0 entry 1 of the palette manager's own table.
    uint32_t ref = 1;
    uint32_t resolved = GPObj<IPaletteMgr>(hPaletteMgr)->PalResolve(ref);
    // If resolving left the value unchanged, the c1 check could not tell a resolved colour from an
    // unresolved one, so the test stops here instead.
    ASSERT_NE(resolved, ref);
    draw.color = ref;
    Fill(style);
    ASSERT_EQ(draw.calls.size(), 1u);
    EXPECT_EQ(draw.calls[0].kind, 4);
    EXPECT_EQ(draw.calls[0].c1, resolved);
}

// With a null rectangle the paint still answers 1, but no gradient reaches the renderer.
TEST_F(GradientFillTest, PaintWithoutARectangleAnswersOneAndDrawsNothing)
{
    MSGS_FStylePaint m{&engine, nullptr};
    EXPECT_EQ(MsgU32(Gradient(u"G")->Msg(MSG_FStylePaint, &m)), 1u);
    EXPECT_TRUE(draw.calls.empty());
}

// The sample uses the document's fill colour and the default shading. It sets the line weight once
// and passes the cell rectangle to the renderer as given. Its caption is the kind's text, then " :
// " and the style's name. It reports no sample width and says it uses colour.
TEST_F(GradientFillTest, TheSampleIsPaintedInTheDocumentsFillColourAndNamesTheKind)
{
    fillColor = kOpaqueBlue;
    CKvwFStyle7* style = Gradient(u"Shade");
    int32_t rect[4] = {0, 0, 15, 7};
    MSGS_GCtlSampleDraw m{&engine, rect};
    style->Msg(MSG_GCtlSampleDraw, &m);
    EXPECT_EQ(engine.weights, 1);
    EXPECT_EQ(draw.calls, (std::vector<GradCall>{{0, kOpaqueBlue, 0xFF900000, RECT{0, 0, 15, 7}}}));
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(style->Msg(MSG_GCtlSampleName, nullptr))),
        std::u16string(RscText(FSTYLETEXT_GRADIENT)) + u" : Shade");
    EXPECT_EQ(style->Msg(MSG_GCtlSampleWidth, nullptr), nullptr);
    EXPECT_EQ(AskU32(style, MSG_FStyleUsesColor), 1u);
}

TEST_F(GradientFillTest, ACopyKeepsEveryFieldAndAnImportOnlyTheTypesAndColours)
{
    CKvwFStyle7* style = Gradient(u"G");
    // Positional order: name, index, flags, then gradientType 3, colorType 0, transfer 7, start,
    // end, secondId 1234 and ownId, so every field the copy is checked on holds a value other than
    // its default.
    Rec(style) = FSTYLEREC_GRADIENT{Rec(style).name, Rec(style).index, Rec(style).flags, 3, 0, 7, kOpaqueRed,
        kOpaqueGreen, 1234, Rec(style).ownId};
    MSGS_EntDuplicate dup{0, nullptr};
    auto* copy = static_cast<IMObject*>(style->Msg(MSG_EntDuplicate, &dup));
    ASSERT_NE(copy, nullptr);
    const FSTYLEREC_GRADIENT& c = Rec(copy);
    EXPECT_EQ(std::vector<uint32_t>({c.gradientType, c.colorType, c.transfer, c.startColor, c.endColor, c.secondId}),
        std::vector<uint32_t>({3, 0, 7, kOpaqueRed, kOpaqueGreen, 1234}));

    CKvwFile* other = Another();
    // The other drawing needs a fill table before it can import. MSG_FStyleImport answers the new
    // entry's id, which Entry looks up.
    ASSERT_NE(MakeNewKvwFStyleTbl(other, other->DocGetIBlockList()), nullptr);
    IMObject* imported = Entry(other, AskU32(other, MSG_FStyleImport, style));
    ASSERT_NE(imported, nullptr);
    ASSERT_EQ(AskU32(imported, MSG_FStyleGetKind), FSTYLE_GRADIENT);
    const FSTYLEREC_GRADIENT& i = Rec(imported);
    // The import keeps both types and both colours but comes back with transfer and secondId at 0,
    // while the duplicate above kept 7 and 1234.
    EXPECT_EQ(std::vector<uint32_t>({i.gradientType, i.colorType, i.transfer, i.startColor, i.endColor, i.secondId}),
        std::vector<uint32_t>({3, 0, 0, kOpaqueRed, kOpaqueGreen, 0}));
}

// Fields as the tests set them and read them back.
std::vector<uint32_t> GradFields(const FSTYLEREC_GRADIENT& r)
{
    // The six kind fields only; name, index, flags and ownId are compared separately or not at
    // all.
    return {r.gradientType, r.colorType, r.transfer, r.startColor, r.endColor, r.secondId};
}

TEST_F(GradientFillTest, EveryVersionFromTwentyFiveKeepsTheStyleAndItsColoursUnconverted)
{
    // The colours include 0x00000105, which is not opaque, to check that from version 25 up a
    // reference is stored and read back as the same value.
    CKvwFStyle7* style = Gradient(u"Dusk");
    // A colour reference stays a reference: no old-colour conversion.
    Rec(style) = FSTYLEREC_GRADIENT{Rec(style).name, Rec(style).index, Rec(style).flags, 6, 2, 0, 0x00000105,
        0x7F102030, 99, Rec(style).ownId};
    for (uint32_t version : {25u, 30u, 39u, 40u, 41u, 43u, 45u, 46u, 49u}) {
        SCOPED_TRACE(version);
        CKvwFile* d = RoundTrip(version);
        auto* table = static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FSTYLES));
        ASSERT_NE(table, nullptr);
        auto entries = Entries(table);
        // The two default entries always come first, so checking the names also makes sure
        // entries[2] is the added style.
        ASSERT_EQ(Names(table), (std::vector<std::u16string>{u"No Fill", u"Solid", u"Dusk"}));
        EXPECT_EQ(AskU32(entries[2], MSG_FStyleGetKind), FSTYLE_GRADIENT);
        EXPECT_EQ(GradFields(Rec(entries[2])), GradFields(Rec(style)));
        EXPECT_EQ(Rec(entries[2]).index, Rec(style).index);
    }
}

// Drawings are not written below version 25, so the table alone is written and read back at 24.
// The gradient is dropped there, and the brush written after it must still be read.
TEST_F(GradientFillTest, AVersion24FileLeavesTheGradientOutAndKeepsTheStylesAfterIt)
{
    Gradient(u"Dusk");
    MSGS_FStyleAdd brush{FSTYLE_BRUSH, u"Dots", 0};
    ASSERT_NE(doc->Msg(MSG_FStyleAdd, &brush), nullptr);
    IMObject* table = FillTableReadBackAt(fills, Another(), 24);
    EXPECT_EQ(Names(table), (std::vector<std::u16string>{u"No Fill", u"Solid", u"Dots"}));
}

// A drawing whose fill table holds the two defaults and one gradient entry
// record with the given index and kind data.
TblBytes GradientDrawing(uint32_t version, uint32_t index, const TblBytes& data)
{
    // Before version 43 the table header opens with 18 zero bytes, and from 43 on it ends with an
    // extra zero u32. The value 258 is kept as the table builder gives it.
    DrawingGen g(version);
    LeBytes body;
    if (version < 43)
        body.Zeros(18);
    body.U8(4);
    body.U16(258);
    if (version >= 43)
        body.U32(0);
    g.Table(IBLOCK_FSTYLES, 100, body.bytes);
    g.Open();
    const std::string name = "Dusk";
    LeBytes e;
    e.U16(index);
    e.U8(FSTYLE_GRADIENT);
    // The offset of the kind's data counts from the start of the record: 12 header bytes, the 5
    // fixed bytes, then the name in 16-bit units with its zero. For "Dusk" that is 12 + 5 + 10 =
    // 27. The test below reads this byte back as rec[12 + 3].
    e.U8(12 + 5 + 2 * static_cast<uint32_t>(name.size() + 1));
    e.U8(0);
    for (char ch : name)
        e.U16(static_cast<uint8_t>(ch));
    e.U16(0);
    e.Raw(data);
    // The entry is a child record with sub-code 149, written between Open and Close so that it
    // sits inside the fill table with id 100.
    g.Table(149, 101, e.bytes);
    g.Close();
    return g.File();
}

TEST_F(GradientFillTest, RecordsOfForty3To45CarryTheTypesFirstAndTheSecondIdAtEighteen)
{
    // The 43–45 layout, 22 bytes long: three u16 values (types 5, 0, 0), two colours, one u32 that
    // must not appear in any field, then secondId, which falls at byte 6 + 4 + 4 + 4 = 18.
    LeBytes mid;
    mid.U16(5);
    mid.U16(0);
    mid.U16(0);
    mid.U32(kOpaqueRed);
    mid.U32(kOpaqueGreen);
    mid.U32(0xDEADBEEF);
    mid.U32(4321);
    // The layout from 46 on, 20 bytes long: a leading zero word, the three type words, the two
    // colours and secondId at byte 16.
    LeBytes newer;
    newer.U16(0);
    newer.U16(5);
    newer.U16(0);
    newer.U16(0);
    newer.U32(kOpaqueRed);
    newer.U32(kOpaqueGreen);
    newer.U32(4321);
    struct Case {
        uint32_t version;
        TblBytes data;
    } const cases[] = {{43, mid.bytes}, {45, mid.bytes}, {46, newer.bytes}, {49, newer.bytes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CKvwFile* d = ReadInto(GradientDrawing(c.version, 7, c.data));
        auto* table = static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FSTYLES));
        ASSERT_NE(table, nullptr);
        auto entries = Entries(table);
        ASSERT_FALSE(entries.empty());
        IMObject* grad = entries.front();
        ASSERT_EQ(AskU32(grad, MSG_FStyleGetKind), FSTYLE_GRADIENT);
        EXPECT_EQ(GradFields(Rec(grad)), (std::vector<uint32_t>{5, 0, 0, kOpaqueRed, kOpaqueGreen, 4321}));
        EXPECT_EQ(Rec(grad).index, 7u);
        // Written again it takes the twenty-byte form.
        TblBytes again = Write(d, 49);
        TblBytes rec = TableRecord(again, 149);
        ASSERT_FALSE(rec.empty());
        // Reads the data offset from the entry's fourth byte after the 12-byte header. Whatever
        // the version it was read from, what follows must be exactly the 20-byte newer form.
        size_t dataAt = rec[12 + 3];
        ASSERT_EQ(rec.size() - dataAt, 20u);
        EXPECT_EQ(TblBytes(rec.begin() + static_cast<ptrdiff_t>(dataAt), rec.end()), newer.bytes);
    }
}

// The record is given index 0, so the table numbers the entry itself. Looking that number up with
// MSG_FStyleCheckId must lead back to the entry's own id.
TEST_F(GradientFillTest, AStoredIndexOfZeroTakesTheTablesNextNumber)
{
    LeBytes data;
    data.Zeros(20);
    CKvwFile* d = ReadInto(GradientDrawing(49, 0, data.bytes));
    auto* table = static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FSTYLES));
    ASSERT_NE(table, nullptr);
    auto entries = Entries(table);
    ASSERT_FALSE(entries.empty());
    uint16_t index = Rec(entries.front()).index;
    // Must be at least 2, so the new number cannot land on one of the two defaults.
    EXPECT_GE(index, 2u);
    EXPECT_EQ(AskU32(d, MSG_FStyleCheckId, MsgParm(index)), MsgU32(entries.front()->Msg(MSG_DbId, nullptr)));
}

// 19 bytes is one short of the 20-byte form, so no gradient entry may come out of the read.
TEST_F(GradientFillTest, AShortRecordIsNotAStyle)
{
    LeBytes data;
    data.Zeros(19);
    CKvwFile* d = ReadInto(GradientDrawing(49, 5, data.bytes));
    auto* table = static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FSTYLES));
    ASSERT_NE(table, nullptr);
    for (IMObject* e : Entries(table))
        EXPECT_NE(AskU32(e, MSG_FStyleGetKind), FSTYLE_GRADIENT);
}

// The real renderer: white at the top row to black at the bottom, each row
// no lighter than the one above.
TEST_F(GradientFillTest, TopToBottomOnTheRealRendererRunsFromTheFirstColourToTheSecond)
{
    // An 8 by 16 image under the real renderer. Paint takes the device rectangle as given, so the
    // gradient covers the whole image.
    ObjRef<IBkImage> img(MakeMemDrawImage(8, 16, nullptr));
    ASSERT_TRUE(img);
    ObjRef<IDraw> real(MakeDraw(img.Get()));
    ASSERT_TRUE(real);
    engine.draw = real.Get();
    CKvwFStyle7* style = Gradient(u"G");
    Rec(style).colorType = FSGRAD_STYLE_COLORS;
    Rec(style).startColor = 0xFFFFFFFF;
    Rec(style).endColor = 0xFF000000;
    int32_t rect[4] = {0, 0, 8, 16};
    MSGS_FStylePaint m{&engine, rect};
    style->Msg(MSG_FStylePaint, &m);
    const IMGBITS* bits = img->ImgGetBits();
    ASSERT_NE(bits, nullptr);
    // Rows are stored bottom first, so y is flipped. The low byte serves as the grey because every
    // colour used here has equal channels.
    auto grey = [bits](uint32_t x, uint32_t y) { return bits->pixels[(bits->height - 1 - y) * bits->width + x] & 0xFF; };
    EXPECT_GE(grey(0, 0), 0xE0u);
    EXPECT_LE(grey(0, 15), 0x20u);
    // Each row must be no lighter than the one above it. Columns 0 and 7 must match in every row,
    // so the shade changes only from top to bottom.
    for (uint32_t y = 1; y < 16; ++y) {
        EXPECT_LE(grey(3, y), grey(3, y - 1)) << y;
        EXPECT_EQ(grey(0, y), grey(7, y)) << y;
    }
}

} // namespace
