// The drawing engine's fill state from a document's fill table, the
// background, symbol fills through the style source, and layout text through
// a TrueType font's text object.
#include "GeoFixture.h"

#include <basekit/core/ObjRef.h>

#include <cstring>

namespace {

// A fill-table entry: paints by recording the box it was given.
class StyleEntry : public IMObject {
public:
    StyleEntry(uint32_t kind, bool usesColor) : m_kind(kind), m_usesColor(usesColor) {}
    // The kind and the colour flag are fixed at construction. A fill request records the two
    // corners it was given, and a paint request is only counted.
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_FStyleGetKind: return MsgParm(m_kind);
        case MSG_FStyleUsesColor: return MsgParmBool(m_usesColor);
        case MSG_FStyleFill: {
            auto* m = static_cast<MSGS_FStyleFill*>(parm);
            // Stores corners[0] then corners[1], x before y, so a test can compare the box as four
            // numbers.
            fills.push_back({m->corners[0].x, m->corners[0].y, m->corners[1].x, m->corners[1].y});
            return nullptr;
        }
        case MSG_FStylePaint: ++paints; return nullptr;
        }
        return nullptr;
    }
    std::vector<std::vector<double>> fills;
    int paints = 0;

private:
    uint32_t m_kind;
    bool m_usesColor;
};

// A document with a fill table: id 9 is No Fill, 5 a hatch that paints in
// the fill colour, 6 one that brings its own colours.
class FillDoc : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_FStyleGetNoFillId: return MsgParm(9);
        // Ids 5, 6 and 9 find their entries; any other id finds none.
        case MSG_IndexGet:
            switch (MsgU32(parm)) {
            case 5: return &hatch;
            case 6: return &own;
            case 9: return &none;
            }
            return nullptr;
        }
        return nullptr;
    }
    StyleEntry hatch{3, true}, own{3, false}, none{1, true};
};

class GDrawStateTest : public GeoFixture {
protected:
    void SetUp() override
    {
        GeoFixture::SetUp();
        Bind(400, 300);
        TopView(5, 0, 40, 30, false);
    }
    void SetFill(IMObject* d, MSGS_FStyleFillRec* rec)
    {
        MSGS_GPSetFill m{d, rec};
        engine->Msg(MSG_GPSetFill, &m);
    }
    FillDoc doc;
};

TEST_F(GDrawStateTest, AFillRecordChoosesTheStyleAndTheFillColour)
{
    struct {
        const char* name;
        bool withDoc;
        bool withRec;
        MSGS_FStyleFillRec rec;
        uint32_t colour;     // the fill colour afterwards
        bool styled;         // the hatch entry paints the next fill
    } cases[] = {
        {"no document", false, true, {5, 0xFF00FF00, 0}, 0xFF123456, false},
        {"no record", true, false, {}, 0xFF123456, false},
        {"a colour of 0", true, true, {5, 0, 0}, 0xFF123456, false},
        {"the No Fill style", true, true, {9, 0xFF00FF00, 0}, 0, false},
        {"a style with its own colours", true, true, {6, 0xFF00FF00, 0}, 0xFF00FF00, false},
        {"a style in the fill colour", true, true, {5, 0xFF00FF00, 0}, 0xFF00FF00, true},
        {"an id without an entry", true, true, {77, 0xFF00FF00, 0}, 0xFF00FF00, false},
    };
    GPOINT2D sq[] = {{0, 0}, {2, 0}, {2, 3}, {0, 3}, {0, 0}};
    std::vector<double> paintedBox;
    // Each case starts from fill colour 0xFF123456. With no document, no record, or a record
    // colour of 0, that colour is kept. The No Fill id sets it to 0. Ids 6 and 77 take the
    // record's colour, but only id 5, whose entry paints in the fill colour, is asked to fill the
    // next polygon.
    for (auto& c : cases) {
        engine->GPSetFillColor(0xFF123456);
        doc.hatch.fills.clear();
        SetFill(c.withDoc ? &doc : nullptr, c.withRec ? &c.rec : nullptr);
        EXPECT_EQ(engine->GPGetFillColor(), c.colour) << c.name;
        // The colour is set again before filling, so the 0 left by the No Fill case cannot stop
        // the polygon from being filled.
        engine->GPSetFillColor(0xFF0000FF);
        engine->GPFillPolygon2(5, sq);
        ASSERT_EQ(doc.hatch.fills.size(), c.styled ? 1u : 0u) << c.name;
        // The square's corners (0,3) and (2,0) are top-left and bottom-right in world units, not
        // device pixels.
        if (c.styled)
            paintedBox = doc.hatch.fills[0];
    }
    // The box the style paints is the polygon's, in world units.
    EXPECT_EQ(paintedBox, (std::vector<double>{0, 3, 2, 0}));
}

TEST_F(GDrawStateTest, TheBackgroundIsClearedToItsColourOrPaintedByItsStyle)
{
    // With style id 0 the background is a plain clear: one filled rectangle over the whole 400 by
    // 300 device, 0 to 399 by 0 to 299, in the given colour, which also becomes the background
    // colour.
    MSGS_GPFillBackground plain{&doc, 0xFF336699, 0};
    engine->Msg(MSG_GPFillBackground, &plain);
    EXPECT_EQ(MsgU32(engine->Msg(MSG_GPGetBkColor, nullptr)), 0xFF336699u);
    auto rects = draw.Of(MSG_DrawFillRect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].i, (std::vector<int64_t>{0, 0, 399, 299}));
    EXPECT_EQ(draw.fill, 0xFF336699u);
    // Id 5 paints in the fill colour, so its entry is asked to paint once and the fill colour
    // becomes the background colour. Id 6 brings its own colours and is never asked to paint.
    MSGS_GPFillBackground styled{&doc, 0xFF336699, 5};
    engine->Msg(MSG_GPFillBackground, &styled);
    EXPECT_EQ(doc.hatch.paints, 1);
    EXPECT_EQ(engine->GPGetFillColor(), 0xFF336699u);
    MSGS_GPFillBackground own{&doc, 0xFF336699, 6};
    engine->Msg(MSG_GPFillBackground, &own);
    EXPECT_EQ(doc.own.paints, 0);
}

// A style source with one symbol that draws a point wherever it is placed.
class SymbolSource : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        // Asking for a symbol records its name and answers the one symbol. Drawing it sends a
        // point at the model origin back through the engine, so each placement shows up as one
        // device pixel.
        if (id == MSG_FStyleSrcSymbol) {
            auto* m = static_cast<MSGS_FStyleSrcName*>(parm);
            asked.push_back(static_cast<const char*>(m->name));
            return &symbol;
        }
        if (id == MSG_FStyleSrcDrawSymbol) {
            auto* m = static_cast<MSGS_FStyleSrcDraw*>(parm);
            GPOINT2D origin{0, 0};
            m->engine->Msg(MSG_GPPoint2, &origin);
        }
        return nullptr;
    }
    struct Symbol : IMObject {
        void* Msg(uint32_t, void*) override { return nullptr; }
    } symbol;
    std::vector<std::string> asked;
};

TEST_F(GDrawStateTest, ASymbolFillPlacesTheSymbolOnItsGrid)
{
    SymbolSource source;
    engine->Msg(MSG_GPSetStyleSource, &source);
    engine->GPSetFillColor(0xFF0000FF);
    // The symbol fill's data is 24 bytes after the header: five floats in 20 bytes, then the name
    // "dot" with its terminating zero.
    std::vector<uint8_t> rec(kDirectFillHeader + 24, 0);
    uint32_t size = uint32_t(rec.size());
    std::memcpy(&rec[0], &size, 4);
    rec[kDirectFillKindAt] = DIRECTFILL_SYMBOL;
    rec[kDirectFillDataAt] = kDirectFillHeader;
    const float def[5] = {5, 5, 1, 1, 0};
    std::memcpy(&rec[kDirectFillHeader], def, 20);
    std::memcpy(&rec[kDirectFillHeader + 20], "dot", 4);
    engine->Msg(MSG_GPSetDirectFill, rec.data());
    // The symbol is looked up when the fill is set, not when a polygon is filled.
    EXPECT_EQ(source.asked, std::vector<std::string>{"dot"});
    GPOINT2D sq[] = {{0, 0}, {9, 0}, {9, 10}, {0, 10}, {0, 0}};
    engine->GPFillPolygon2(5, sq);
    // Cells at x 0, 5, 10 and y 0, 5, 10.
    auto points = draw.Of(MSG_DrawPixel);
    // Cells every 5 units give three columns and three rows. The first point is at (0,0), pixel
    // (150,150); the fifth is at (5,5), pixel (200,100).
    ASSERT_EQ(points.size(), 9u);
    EXPECT_EQ(points[0].i, (std::vector<int64_t>{150, 150}));
    EXPECT_EQ(points[4].i, (std::vector<int64_t>{200, 100}));
    // The model transform is balanced again and the colours are back.
    EXPECT_EQ(Dev(0, 0), (std::pair<int32_t, int32_t>{150, 150}));
    EXPECT_EQ(engine->GPGetFillColor(), 0xFF0000FFu);
}

// A text layout object that records what it is told.
class TextObjDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        // Setting the font answers a descent of 6, and measuring answers a fixed width of 40
        // pixels.
        case MSG_TextSetFont: size = static_cast<MSGS_TextSetFont*>(parm)->pixelSize; return MsgResult(descent);
        case MSG_TextSetRect: rect = *static_cast<RECT*>(parm); break;
        case MSG_TextSetAlign: align = MsgU32(parm); break;
        case MSG_TextSetDirection: direction = MsgU32(parm); break;
        case MSG_TextSetColors: colors = *static_cast<MSGS_TextSetColors*>(parm); break;
        case MSG_TextSetSelection: sel = *static_cast<MSGS_TextSetSelection*>(parm); break;
        case MSG_TextDrawAt: drawn = static_cast<MSGS_TextDrawAt*>(parm)->text; break;
        case MSG_TextMeasureAt: return MsgParm(measured);
        case MSG_TextIndex: indexed = parm; break;
        }
        return nullptr;
    }
    uint32_t size = 0, align = 99, direction = 99, measured = 40;
    int32_t descent = 6;
    RECT rect{};
    MSGS_TextSetColors colors{};
    MSGS_TextSetSelection sel{};
    std::u16string drawn;
    void* indexed = nullptr;
};

class TTFontDouble : public IMObject {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_FontGetTTFont ? &text : nullptr; }
    TextObjDouble text;
};

TEST_F(GDrawStateTest, LayoutTextIsSizedPlacedColouredAndDrawnThroughTheTextObject)
{
    TTFontDouble font;
    engine->GPSetTextColor(0xFF102030);
    ObjRef<IStr> text(MakeStr(u"a\xF200" u"b"));
    double rect[4] = {0, 10, 20, 0};
    uint32_t s0 = 1, s1 = 2;
    int fakeIndex = 0;
    // The test only checks that the text object receives the same index address the message
    // carried.
    MSGS_GPFontText2 m{&font, 1.0, text.Get(), rect, 0, &s0, &s1, reinterpret_cast<ITxIndex*>(&fakeIndex), 2};
    EXPECT_EQ(engine->Msg(MSG_GPFontText2, &m), IM_RTN_TRUE);
    TextObjDouble& t = font.text;
    EXPECT_EQ(t.size, 14u);   // 10 pixels x 1.4
    EXPECT_EQ(t.rect.left, 150);
    // The rectangle {0,10,20,0} maps to pixels 150 to 350 across and 50 to 150 down; the top and
    // the bottom are both shifted down by 3.
    EXPECT_EQ(t.rect.top, 50 + 3);
    EXPECT_EQ(t.rect.right, 350);
    EXPECT_EQ(t.rect.bottom, 150 + 3);
    EXPECT_EQ(t.align, 2u);
    EXPECT_EQ(t.direction, 2u);
    EXPECT_EQ(t.colors.text, 0xFF102030u);
    // Only the text colour was set; the selection text, selection background and caret colours
    // come out as fixed values.
    EXPECT_EQ(t.colors.selText, 0xFFFFFFFFu);
    EXPECT_EQ(t.colors.selBack, 0xFFFF0000u);
    EXPECT_EQ(t.colors.caret, 0xFF0000FFu);
    // The selection runs from 1 to 2, with the caret shown.
    EXPECT_EQ(t.sel.caretOn, 1);
    EXPECT_EQ(t.sel.end, 2);
    // The drawn text leaves out the U+F200 character between a and b.
    EXPECT_EQ(t.drawn, u"ab");
    EXPECT_EQ(t.indexed, &fakeIndex);
    // Under three pixels nothing is drawn.
    MSGS_GPFontText2 tiny{&font, 0.2, text.Get(), rect, 0, nullptr, nullptr, nullptr, 1};
    t.drawn.clear();
    EXPECT_EQ(engine->Msg(MSG_GPFontText2, &tiny), nullptr);
    EXPECT_TRUE(t.drawn.empty());
}

TEST_F(GDrawStateTest, MeasuredLayoutTextComesBackInWorldUnits)
{
    TTFontDouble font;
    double rect[4] = {0, 10, 20, 0};
    double extent = 1;
    // The width comes from the font's text object, whose fixed answer of 40 pixels becomes world
    // units.
    MSGS_GPFontTextExt2 m{&font, 1.0, u"abc", rect, &extent};
    EXPECT_EQ(engine->Msg(MSG_GPFontTextExt2, &m), IM_RTN_TRUE);
    EXPECT_DOUBLE_EQ(extent, 4.0);   // 40 pixels at 10 to the unit
}

} // namespace
