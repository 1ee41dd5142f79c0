// The four dimensions: the value written into the template in every
// tolerance form, in distances and in degrees; each kind's drawing through a
// recording processor, with the document's real arrowheads and a drawing
// font that measures every text at a set width; the font lookup; the
// records of both generations, damaged ones among them; the metadata order,
// duplicates, transforms and scaling.
#include "../support/KvwFontsFixture.h"
#include "../support/KvwPluginTexts.h"

#include <DrawGen.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/CommonFields.h"
#include "entities/dimensions/CKvwADim2.h"
#include "entities/dimensions/CKvwCDim2.h"
#include "entities/dimensions/CKvwLDim2.h"
#include "entities/dimensions/CKvwODim2.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"

// The file shares one unit with the other object tests: its names stay in
// a namespace of their own.
namespace kvdimtest {

namespace {

using Bytes = std::vector<uint8_t>;

// Pi as used to build the test angles and expected directions; angle texts are compared after
// rounding to at most three decimals, and directions within 1e-5 through SameDir.
constexpr double kPi = 3.141592654;
// Tolerance for every coordinate comparison in Expect, SameSeg and the transform checks.
constexpr double kEps = 1e-6;
constexpr uint32_t kCurrentFont = kKvwCurrentFont;
constexpr uint32_t kOtherFont = kKvwOtherFont;
// A font id the fixture's font lookup is expected not to resolve; the font test depends on it
// naming no font.
constexpr uint32_t kNoFont = 902;
// Pointer-sized parameter sent with MSG_EntGetGeom to get the object's live record. RecOf,
// SetTemplate and several tests cast the answer to the kind's record or to DIMSTYLE and write
// through it.
void* const kDimGeom = reinterpret_cast<void*>(uintptr_t{6});

// ---------------------------------------------------------------- formatting

struct FormatCase {
    // One row of the formatting table: the template, the style fields the formatter reads, the
    // prefix or suffix character and the raw value. The name only labels a failure.
    const char* name;
    const char16_t* tmpl;
    // Tolerance form, as the table shows: 0 plain, 1 plus-minus, 2 plus and minus, 3 limits, 4
    // boxed (value only). The unknown 9 also writes the plain value.
    uint8_t tolfmt;
    uint8_t decimals;
    float plus;
    float minus;
    char16_t mark;   // prefix (distances) or suffix (angles)
    bool angle;
    // A distance as given, or an angle in radians; angles are written in degrees, so pi/2 becomes
    // 90.000.
    double value;
    std::u16string want;
};

// The strings need the core objects.
class DimensionFormat : public KvCoreFixture {};

// Runs one row through the real formatter with a default style carrying the row's tolerance
// fields. The work string starts non-empty, so the "empty" row also shows that the formatter
// replaces its target rather than appending to it.
std::u16string Formatted(const FormatCase& c)
{
    DIMSTYLE s{};
    // Defaults fill every style field the row leaves alone.
    KvwDimStyleDefaults(&s);
    s.tolFmt = c.tolfmt;
    s.decPlaces = c.decimals;
    s.tolPlus = c.plus;
    s.tolMinus = c.minus;
    ObjRef<IStr> work(MakeStr(u"left over"));
    // Angles and distances go to different formatters; the mark is passed to both, as a prefix for
    // distances and a suffix for angles.
    if (c.angle)
        FormatAngleText(c.tmpl, work.Get(), s, c.mark, c.value);
    else
        FormatDimText(c.tmpl, work.Get(), s, c.mark, c.value);
    return work->StrText();
}

} // namespace

TEST_F(DimensionFormat, TemplatesTolerancesAndDegrees)
{
    const char16_t deg = kKvwDegreeSign;
    // Worked rows: limits add and subtract the tolerances, so 2.5+0.1 and 2.5-0.2 give 2.6/2.3. A
    // half radian is 0.5*180/pi = 28.648 degrees. Angle tolerances are in radians too: pi/180
    // prints as 1.0, and pi/18 around pi/2 gives 100/80 with no decimals.
    const FormatCase cases[] = {
        {"default", u"<>", 0, 3, 0, 0, 0, false, 2.5, u"2.500"},
        {"no decimals", u"<>", 0, 0, 0, 0, 0, false, 2.6, u"3"},
        {"negative", u"<>", 0, 2, 0, 0, 0, false, -2.5, u"-2.50"},
        {"plus-minus", u"<>", 1, 2, 0.01f, 0, 0, false, 2.5, u"2.50\u00B10.01"},
        {"plus and minus", u"<>", 2, 1, 0.1f, 0.2f, 0, false, 2.5, u"2.5+0.1-0.2"},
        {"limits", u"<>", 3, 1, 0.1f, 0.2f, 0, false, 2.5, u"2.6/2.3"},
        {"boxed form writes the value only", u"<>", 4, 3, 0.1f, 0.2f, 0, false, 2.5, u"2.500"},
        {"unknown form", u"<>", 9, 3, 0.1f, 0.2f, 0, false, 2.5, u"2.500"},
        {"template alone", u"TYP", 0, 3, 0, 0, 0, false, 2.5, u"TYP"},
        {"twice", u"<> x <>", 0, 1, 0, 0, 0, false, 2.5, u"2.5 x 2.5"},
        {"around", u"A<>B", 0, 1, 0, 0, 0, false, 2.5, u"A2.5B"},
        {"half a marker", u"<<>>", 0, 1, 0, 0, 0, false, 2.5, u"<2.5>"},
        {"unclosed", u"<", 0, 1, 0, 0, 0, false, 2.5, u"<"},
        {"empty", u"", 0, 1, 0, 0, 0, false, 2.5, u""},
        {"prefix", u"<>", 0, 3, 0, 0, u'R', false, 2.0, u"R2.000"},
        {"prefix each time", u"<>/<>", 0, 0, 0, 0, u'\u00D8', false, 4.0, u"\u00D84/\u00D84"},
        {"space is no prefix", u"<>", 0, 3, 0, 0, u' ', false, 2.0, u"2.000"},
        {"right angle", u"<>", 0, 3, 0, 0, deg, true, kPi / 2, u"90.000\u00B0"},
        {"angle in words", u"<> deg", 0, 3, 0, 0, u' ', true, kPi / 2, u"90.000 deg"},
        {"half radian", u"<>", 0, 3, 0, 0, deg, true, 0.5, u"28.648\u00B0"},
        {"angle tolerance in degrees", u"<>", 1, 1, static_cast<float>(kPi / 180), 0, 0, true, kPi, u"180.0\u00B11.0"},
        {"angle limits", u"<>", 3, 0, static_cast<float>(kPi / 18), static_cast<float>(kPi / 18), 0, true, kPi / 2,
            u"100/80"},
    };
    // Each row is traced by name, so a mismatch points at its case rather than at the loop.
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Formatted(c), c.want);
    }
}

// A stored count of decimals past the formatter's two digits writes 99, and
// a long template of markers at that width grows the text as far as it needs.
TEST_F(DimensionFormat, ManyMarkersAtTheMostDecimalsGrowTheText)
{
    // Forty markers back to back, so the text must grow far past the width of one marker.
    std::u16string tmpl;
    for (int i = 0; i < 40; ++i)
        tmpl += u"<>";
    // Limits form with 1.0 tolerances, 250 stored decimals, the R prefix and a value of 1e300, so
    // each marker expands to a very long pair of limits.
    const FormatCase c{"wide", tmpl.c_str(), 3, 250, 1.0f, 1.0f, u'R', false, 1e300, u""};
    const std::u16string got = Formatted(c);
    // Every marker formats the same value, so the text is cut into forty equal pieces. The assert
    // checks that the total length divides evenly before the first piece is examined.
    const size_t one = got.size() / 40;
    ASSERT_EQ(got.size(), one * 40);
    const std::u16string first = got.substr(0, one);
    // The upper limit comes first, right after the prefix, and starts with the leading 1 of 1e300.
    EXPECT_EQ(first.substr(0, 2), u"R1");
    const size_t slash = first.find(u'/');
    ASSERT_NE(slash, std::u16string::npos);
    // Counts the digits after the decimal point of the lower limit, up to the end of the piece:
    // the 250 stored decimals come out as 99.
    EXPECT_EQ(first.size() - first.find(u'.', slash) - 1, 99u);
}

namespace {

// ------------------------------------------------------------------ drawing

// A drawing font that measures every text `width` wide and outlines it as
// the box from its anchor.
class FontDouble : public KvwRecorder {
public:
    // Answers the two font queries the dimensions make while drawing. Text width and outer box are
    // computed here; every other message is left unanswered.
    FontDouble()
    {
        hook = [this](uint32_t id, void* parm, void**) {
            switch (id) {
            // Every measured text gets the same width, so whether a case fits between its arrows
            // depends only on this width and the dimension's size.
            case MSG_FontTextWidth: *static_cast<MSGS_FontMeasure*>(parm)->width = width; return true;
            // The outer box is the text's rectangle from its insertion point: measured width by
            // text height, closed by repeating the first corner, five points in all.
            case MSG_FontOuterBox2: {
                auto* m = static_cast<MSGS_FontBox*>(parm);
                auto* out = static_cast<GPOINT2D*>(m->out);
                const GPOINT3D& at = m->geom->insertPt;
                const double h = m->geom->height;
                out[0] = {at.x, at.y};
                out[1] = {at.x + m->width, at.y};
                out[2] = {at.x + m->width, at.y + h};
                out[3] = {at.x, at.y + h};
                out[4] = out[0];
                return true;
            }
            }
            // Messages other than the two font queries answer false.
            return false;
        };
    }
    // Set per case before drawing; most cases use 0.6.
    double width = 0.6;
};

// A drawn line as the recorder stores it: start point, then end point.
struct Seg {
    double x1, y1, x2, y2;
};
// An arrowhead reduced to its tip and the direction it points, in radians.
struct Head {
    GPOINT2D tip;
    double dir;
};
// One drawn text and its placement. Height is recorded, but Expect does not compare it.
struct Txt {
    std::u16string text;
    GPOINT2D at;
    uint32_t align;
    // True when the text was drawn with a fill box behind it.
    bool mask;
    double angle;
    double height;
};

// Keeps what a dimension draws: lines, arcs, the real arrowheads' tips and
// directions (a filled head is the tip and two corners behind it), texts and
// outlines.
class DimRecorder : public IGeoProc {
public:
    // Logs every message in order, then decodes the ones the dimensions draw with. The answer is
    // always null.
    void* Msg(uint32_t id, void* parm) override
    {
        // The raw parameter is kept so Last can find the most recent message of a given id.
        got.push_back({id, parm});
        switch (id) {
        case MSG_GPLine2XY: {
            auto* m = static_cast<MSGS_GPLineXY2*>(parm);
            lines.push_back({m->x1, m->y1, m->x2, m->y2});
            break;
        }
        case MSG_GPArc2: arcs.push_back(*static_cast<GARC2D*>(parm)); break;
        // A filled polygon is read as an arrowhead: the first point is the tip, the next two are
        // the back corners. Example: tip (1,0), corners (1.18,0.05) and (1.18,-0.05); the midpoint
        // is (1.18,0), and atan2(0,-0.18) gives pi, pointing left.
        case MSG_GPFillPolygon2: {
            auto* m = static_cast<MSGS_GPPointList2*>(parm);
            const GPOINT2D tip = m->points[0];
            const GPOINT2D mid{(m->points[1].x + m->points[2].x) / 2, (m->points[1].y + m->points[2].y) / 2};
            heads.push_back({tip, std::atan2(tip.y - mid.y, tip.x - mid.x)});
            break;
        }
        // Outlines are only counted; each entry keeps the outline's point count.
        case MSG_GPPolyline2: outlines.push_back(static_cast<MSGS_GPPointList2*>(parm)->count); break;
        case MSG_GPText2: {
            auto* m = static_cast<MSGS_GPText2*>(parm);
            const GTEXTGEOM& g = *m->geom;
            texts.push_back({m->text, {g.insertPt.x, g.insertPt.y}, g.align, m->fillBox != 0, g.angle, g.height});
            // Every text must reach the processor with its box marked as not valid.
            EXPECT_EQ(g.box.valid, 0);
            break;
        }
        }
        return nullptr;
    }
    // Returns the most recent parameter sent with id, scanning back from the end. Returns null
    // when id was never sent.
    void* Last(uint32_t id) const
    {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->first == id)
                return it->second;
        return nullptr;
    }
    std::vector<std::pair<uint32_t, void*>> got;
    std::vector<Seg> lines;
    std::vector<GARC2D> arcs;
    std::vector<Head> heads;
    std::vector<uint32_t> outlines;
    std::vector<Txt> texts;
};

// The same direction, whatever turn it is given in.
bool SameDir(double a, double b)
{
    // std::remainder folds the difference into [-pi, pi], so pi and -pi, or 0.1 and 0.1+2pi,
    // compare as the same direction.
    return std::fabs(std::remainder(a - b, 2 * kPi)) < 1e-5;
}

// Endpoints compare in drawn order; a segment drawn reversed does not match.
bool SameSeg(const Seg& a, const Seg& b)
{
    return std::fabs(a.x1 - b.x1) < kEps && std::fabs(a.y1 - b.y1) < kEps && std::fabs(a.x2 - b.x2) < kEps &&
        std::fabs(a.y2 - b.y2) < kEps;
}

// What one case expects drawn, in the order drawn. An empty text means none.
struct Want {
    std::vector<Seg> lines;
    std::vector<Head> heads;
    Txt text;
    size_t arcs = 0;
    size_t outlines = 0;
};

// Checks lines, heads and the single text in the order they were drawn. Arcs and outlines are
// checked by count only.
void Expect(const DimRecorder& gp, const Want& w)
{
    // Counts are asserted before indexing, so a short list stops the check instead of reading past
    // its end.
    ASSERT_EQ(gp.lines.size(), w.lines.size());
    for (size_t i = 0; i < w.lines.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i);
        const Seg& g = gp.lines[i];
        EXPECT_TRUE(SameSeg(g, w.lines[i])) << g.x1 << "," << g.y1 << " - " << g.x2 << "," << g.y2;
    }
    ASSERT_EQ(gp.heads.size(), w.heads.size());
    for (size_t i = 0; i < w.heads.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "head " << i);
        EXPECT_NEAR(gp.heads[i].tip.x, w.heads[i].tip.x, kEps);
        EXPECT_NEAR(gp.heads[i].tip.y, w.heads[i].tip.y, kEps);
        EXPECT_TRUE(SameDir(gp.heads[i].dir, w.heads[i].dir)) << gp.heads[i].dir << " for " << w.heads[i].dir;
    }
    EXPECT_EQ(gp.arcs.size(), w.arcs);
    EXPECT_EQ(gp.outlines.size(), w.outlines);
    // An empty expected text means the object must draw no text at all; otherwise exactly one text
    // must be drawn.
    if (w.text.text.empty()) {
        EXPECT_TRUE(gp.texts.empty());
        return;
    }
    ASSERT_EQ(gp.texts.size(), 1u);
    const Txt& t = gp.texts[0];
    EXPECT_EQ(t.text, w.text.text);
    EXPECT_NEAR(t.at.x, w.text.at.x, kEps);
    EXPECT_NEAR(t.at.y, w.text.at.y, kEps);
    EXPECT_EQ(t.align, w.text.align);
    EXPECT_EQ(t.mask, w.text.mask);
    EXPECT_DOUBLE_EQ(t.angle, w.text.angle);
}

// The document's font is a FontDouble, so each test steers fitting through font.width.
class Dimensions : public KvwFontsFixture<FontDouble> {
protected:
    // Returns the object's live record by reference; writes through it change what the next draw,
    // transform or save sees.
    template <class Rec>
    static Rec& RecOf(IMObject* o)
    {
        return *static_cast<Rec*>(o->Msg(MSG_EntGetGeom, kDimGeom));
    }
    // Sets the object's own dimension text through its metadata key; the test fails if the key is
    // refused.
    static void SetText(IMObject* o, const char16_t* text)
    {
        ObjRef<IStr> s(MakeStr(text));
        IStr* p = s.Get();
        EXPECT_TRUE(MDMObjSetData(o, u"dimtext", &p, MDT_STR));
    }
    // Changes the style's template string in place, without going through metadata.
    static void SetTemplate(IMObject* o, const char16_t* text)
    {
        auto* style = static_cast<DIMSTYLE*>(o->Msg(MSG_EntGetGeom, kDimGeom));
        style->fmtText->StrSet(text);
    }
    // The keys the object reports, from its first own one on.
    static std::vector<std::u16string> Keys(IMObject* o, const char16_t* first)
    {
        // A metadata manager that keeps the keys reported to it.
        class KeyRecorder : public IMetadata {
        public:
            // Keeps only data items, copying each key into the list as it arrives.
            void* Msg(uint32_t id, void* parm) override
            {
                if (id == MSG_MDMDataItem)
                    keys.push_back(static_cast<MSGS_MDMDataItem*>(parm)->key);
                return nullptr;
            }
            std::vector<std::u16string> keys;
        };
        KeyRecorder mdm;
        MDPARM parm{};
        MSGS_MDMEnumObjData m{&parm, &mdm};
        o->Msg(MSG_MDMEnumObjData, &m);
        // Keys reported before the first own key are dropped; if first is never reported, the
        // result is empty.
        auto it = std::find(mdm.keys.begin(), mdm.keys.end(), std::u16string(first));
        return std::vector<std::u16string>(it, mdm.keys.end());
    }
    // Draws into a fresh recorder and returns it by value, so every call starts with empty lists.
    static DimRecorder Draw(IMObject* o)
    {
        DimRecorder gp;
        o->Msg(MSG_EntDraw, &gp);
        return gp;
    }
};

// The default style: extension 0.18, gap 0.0625, arrows 0.18 long.
constexpr double kExt = 0.18, kGap = 0.0625, kArrow = 0.18;

// One linear case: set edits the new object's record, width is the measured text width, want is
// the expected drawing.
struct LinearCase {
    const char* name;
    std::function<void(KVWLDIM2&, IMObject*)> set;
    double width;
    Want want;
};

} // namespace

TEST_F(Dimensions, LinearPlacesItsTextAndArrowsByTheRoomBetweenThem)
{
    // Outside arrows get stubs two arrow lengths long: at length 1 they end at -0.36 and 1.36, and
    // the heads point back toward the middle. Inside, as at length 1.2, the heads point outward
    // and the masked text sits at the midpoint.
    const LinearCase cases[] = {
        {"1.0 with a 0.6-wide text: outside, the text before the start", [](KVWLDIM2& r, IMObject*) { r.realdist = 1.0; },
            0.6,
            {{{0, 0, -2 * kArrow, 0}, {1, 0, 1 + 2 * kArrow, 0}}, {{{1, 0}, kPi}, {{0, 0}, 0}},
                {u"1.000", {-2 * kArrow, 0}, 10, false, 0, 0.2}}},
        {"1.2 keeps everything inside", [](KVWLDIM2& r, IMObject*) { r.realdist = 1.2; }, 0.6,
            {{{0, 0, 1.2, 0}}, {{{1.2, 0}, 0}, {{0, 0}, kPi}}, {u"1.200", {0.6, 0}, 4, true, 0, 0.2}}},
        {"a negative distance runs the other way and shows its size", [](KVWLDIM2& r, IMObject*) { r.realdist = -2; },
            0.6, {{{0, 0, -2, 0}}, {{{-2, 0}, kPi}, {{0, 0}, 0}}, {u"2.000", {-1, 0}, 4, true, 0, 0.2}}},
        {"no first extension line at length 0",
            [](KVWLDIM2& r, IMObject*) {
                // ldrlen1 of 1 draws the second extension from kExt below the line to kGap short
                // of the point, (2,-0.18) to (2,0.9375). ldrlen0 stays 0, so no first extension is
                // drawn.
                r.realdist = 2;
                r.ldrlen1 = 1;
            },
            0.6,
            {{{2, -kExt, 2, 1 - kGap}, {0, 0, 2, 0}}, {{{2, 0}, 0}, {{0, 0}, kPi}},
                {u"2.000", {1, 0}, 4, true, 0, 0.2}}},
        {"extension lines to points below the line",
            [](KVWLDIM2& r, IMObject*) {
                // Negative lengths flip both extensions: each runs from 0.18 above the line down
                // to -1+0.0625 = -0.9375.
                r.realdist = 2;
                r.ldrlen0 = -1;
                r.ldrlen1 = -1;
            },
            0.6,
            {{{0, kExt, 0, -1 + kGap}, {2, kExt, 2, -1 + kGap}, {0, 0, 2, 0}}, {{{2, 0}, 0}, {{0, 0}, kPi}},
                {u"2.000", {1, 0}, 4, true, 0, 0.2}}},
        {"hpos 3 puts arrows outside and the text before the start though it fits",
            [](KVWLDIM2& r, IMObject*) {
                // A length of 2 fits with the inside layout elsewhere in this table, so only hpos
                // 3 causes the stubs here.
                r.realdist = 2;
                r.style.hPos = 3;
            },
            0.6,
            {{{0, 0, -2 * kArrow, 0}, {2, 0, 2 + 2 * kArrow, 0}}, {{{2, 0}, kPi}, {{0, 0}, 0}},
                {u"2.000", {-2 * kArrow, 0}, 10, false, 0, 0.2}}},
        {"hpos 1 sends a text that does not fit past the far end",
            [](KVWLDIM2& r, IMObject*) {
                // The text goes after the second stub, at 1+0.36, instead of before the first
                // stub.
                r.realdist = 1;
                r.style.hPos = 1;
            },
            0.6,
            {{{0, 0, -2 * kArrow, 0}, {1, 0, 1 + 2 * kArrow, 0}}, {{{1, 0}, kPi}, {{0, 0}, 0}},
                {u"1.000", {1 + 2 * kArrow, 0}, 9, false, 0, 0.2}}},
        {"flag 0x02 keeps the text at its anchor though it does not fit",
            [](KVWLDIM2& r, IMObject*) {
                // txorg becomes the text position; the arrows stay inside, with no stubs.
                r.realdist = 1;
                r.flags = 2;
                r.txorg = {5, 5};
            },
            0.6, {{{0, 0, 1, 0}}, {{{1, 0}, 0}, {{0, 0}, kPi}}, {u"1.000", {5, 5}, 4, true, 0, 0.2}}},
        {"the value shown in place of the distance",
            [](KVWLDIM2& r, IMObject*) {
                // dispdist 12.5 is written instead of realdist 20, while the line and the text
                // position still follow realdist, so the text sits at 10.
                r.realdist = 20;
                r.dispdist = 12.5;
                r.style.decPlaces = 1;
            },
            0.6, {{{0, 0, 20, 0}}, {{{20, 0}, 0}, {{0, 0}, kPi}}, {u"12.5", {10, 0}, 4, true, 0, 0.2}}},
        {"along the line below it",
            [](KVWLDIM2& r, IMObject*) {
                // bang 0.1 turns the whole dimension. The text goes unmasked to the midpoint (cos
                // 0.1, sin 0.1); its expected angle is 0.1 taken through float.
                r.realdist = 2;
                r.bang = 0.1;
                r.style.dimFlags = 0x10;
                r.style.vPos = 0;
            },
            0.6,
            {{{0, 0, 2 * std::cos(0.1), 2 * std::sin(0.1)}},
                {{{2 * std::cos(0.1), 2 * std::sin(0.1)}, 0.1}, {{0, 0}, 0.1 + kPi}},
                {u"2.000", {std::cos(0.1), std::sin(0.1)}, 18, false, static_cast<double>(0.1f), 0.2}}},
        {"above the line", [](KVWLDIM2& r, IMObject*) {
             // With flag 0x10 and vPos 2, the text stays at the midpoint but is drawn unmasked,
             // with an alignment of its own.
             r.realdist = 2;
             r.style.dimFlags = 0x10;
             r.style.vPos = 2;
         },
            0.6, {{{0, 0, 2, 0}}, {{{2, 0}, 0}, {{0, 0}, kPi}}, {u"2.000", {1, 0}, 13, false, 0, 0.2}}},
        {"the boxed form outlines the text", [](KVWLDIM2& r, IMObject*) {
             // The boxed form writes the plain value and adds one outline.
             r.realdist = 2;
             r.style.tolFmt = 4;
         },
            0.6, {{{0, 0, 2, 0}}, {{{2, 0}, 0}, {{0, 0}, kPi}}, {u"2.000", {1, 0}, 4, true, 0, 0.2}, 0, 1}},
        {"the object's own text replaces the template", [](KVWLDIM2& r, IMObject* o) {
             // The object's own text replaces the style template, and its <> is still filled with
             // the value.
             r.realdist = 2;
             SetText(o, u"L=<>");
         },
            0.6, {{{0, 0, 2, 0}}, {{{2, 0}, 0}, {{0, 0}, kPi}}, {u"L=2.000", {1, 0}, 4, true, 0, 0.2}}},
    };
    // Each case gets a new object, so no case sees another case's record.
    for (const LinearCase& c : cases) {
        SCOPED_TRACE(c.name);
        IMObject* o = MakeKvwLDim2(doc, Entities());
        // The width is set before the record is edited and drawn, so the draw measures with it.
        font.width = c.width;
        c.set(RecOf<KVWLDIM2>(o), o);
        Expect(Draw(o), c.want);
        // The fill is the background, for the mask.
        o->Msg(MSG_DbErase, MsgParm(1));
    }
}

// hpos 4 leaves the arrow choice to drawing: after one draw, the record holds arrows = 2.
TEST_F(Dimensions, LinearStoresTheArrowsThatHposChooses)
{
    IMObject* o = MakeKvwLDim2(doc, Entities());
    auto& r = RecOf<KVWLDIM2>(o);
    r.realdist = 2;
    r.style.hPos = 4;
    Draw(o);
    EXPECT_EQ(static_cast<const CKvwLDim2*>(o)->Rec().arrows, 2);
    // A second draw checks that the last fill colour set is the header's background colour.
    DimRecorder gp;
    o->Msg(MSG_EntDraw, &gp);
    EXPECT_EQ(gp.Last(MSG_GPSetFillColor), MsgParm(header->bkColor));
}

namespace {

// One circular case. font.width is not set here, so it keeps FontDouble's 0.6.
struct CircularCase {
    const char* name;
    std::function<void(KVWCDIM2&, IMObject*)> set;
    Want want;
};

} // namespace

TEST_F(Dimensions, CircularDrawsRadiusDiameterLeaderAndCentreMarks)
{
    // Half-size of the centre cross: 0.75 arrow lengths, which is 0.135 with the default 0.18.
    const double c = 0.75 * kArrow;
    const std::vector<Seg> cross = {{-c, 0, c, 0}, {0, -c, 0, c}};
    // The radius runs from the origin to arworg: (2,0) gives R2.000, with the text halfway at
    // (1,0). The diameter form draws through the centre to (-2,0) and writes twice the radius,
    // 4.000, centred on the origin.
    const CircularCase cases[] = {
        {"radius on the line, masking it", [](KVWCDIM2& r, IMObject*) { r.arworg = {2, 0}; },
            {{{2, 0, 0, 0}}, {{{2, 0}, 0}}, {u"R2.000", {1, 0}, 4, true, 0, 0.2}}},
        {"diameter with two heads", [](KVWCDIM2& r, IMObject*) {
             r.arworg = {2, 0};
             r.flags = 1;
         },
            {{{2, 0, -2, 0}}, {{{2, 0}, 0}, {{-2, 0}, kPi}}, {u"\u00D84.000", {0, 0}, 4, true, 0, 0.2}}},
        {"the value scaled", [](KVWCDIM2& r, IMObject*) {
             // valScale multiplies only the written value: radius 1 prints 25.400, while the line
             // still ends at (0,1).
             r.arworg = {0, 1};
             r.style.valScale = 25.4f;
         },
            {{{0, 1, 0, 0}}, {{{0, 1}, kPi / 2}}, {u"R25.400", {0, 0.5}, 4, true, 0, 0.2}}},
        {"the radius shown, doubled", [](KVWCDIM2& r, IMObject*) {
             // dispdist 3 is taken as the radius, so the diameter form writes 6.000 even though
             // the drawn radius is 2.
             r.arworg = {2, 0};
             r.dispdist = 3;
             r.flags = 1;
         },
            {{{2, 0, -2, 0}}, {{{2, 0}, 0}, {{-2, 0}, kPi}}, {u"\u00D86.000", {0, 0}, 4, true, 0, 0.2}}},
        {"the object's text writes no prefix", [](KVWCDIM2& r, IMObject* o) {
             // With the object's own text no R is added; the default template case shows the
             // prefix.
             r.arworg = {2, 0};
             SetText(o, u"<> TYP");
         },
            {{{2, 0, 0, 0}}, {{{2, 0}, 0}}, {u"2.000 TYP", {1, 0}, 4, true, 0, 0.2}}},
        {"along the radius above it", [](KVWCDIM2& r, IMObject*) {
             // Along the radius, the text turns to the line's angle, atan2(1,0) = pi/2, and loses
             // its mask.
             r.arworg = {0, 2};
             r.style.dimFlags = 0x10;
             r.style.vPos = 2;
         },
            {{{0, 2, 0, 0}}, {{{0, 2}, kPi / 2}}, {u"R2.000", {0, 1}, 13, false, std::atan2(1.0, 0.0), 0.2}}},
        {"boxed", [](KVWCDIM2& r, IMObject*) {
             r.arworg = {2, 0};
             r.style.tolFmt = 4;
         },
            {{{2, 0, 0, 0}}, {{{2, 0}, 0}}, {u"R2.000", {1, 0}, 4, true, 0, 0.2}, 0, 1}},
        {"centre cross", [](KVWCDIM2& r, IMObject*) {
             r.arworg = {2, 0};
             r.style.dimFlags = 0x100;
         },
            {{{2, 0, 0, 0}, cross[0], cross[1]}, {{{2, 0}, 0}}, {u"R2.000", {1, 0}, 4, true, 0, 0.2}}},
        {"centre lines from 1.5 arrows out to one arrow past the circle", [](KVWCDIM2& r, IMObject*) {
             // Centre lines: the cross at 0.135 comes first. Then four lines run from 1.5 arrow
             // lengths out (0.27) to one arrow length past the radius (2+0.18 = 2.18), in +x, +y,
             // -x, -y order.
             r.arworg = {2, 0};
             r.style.dimFlags = 0x200;
         },
            {{{2, 0, 0, 0}, {-0.135, 0, 0.135, 0}, {0, -0.135, 0, 0.135}, {0.27, 0, 2.18, 0}, {0, 0.27, 0, 2.18},
                 {-0.27, 0, -2.18, 0}, {0, -0.27, 0, -2.18}},
                {{{2, 0}, 0}}, {u"R2.000", {1, 0}, 4, true, 0, 0.2}}},
    };
    // Each case gets a new object, which is erased after the check.
    for (const CircularCase& k : cases) {
        SCOPED_TRACE(k.name);
        IMObject* o = MakeKvwCDim2(doc, Entities());
        k.set(RecOf<KVWCDIM2>(o), o);
        Expect(Draw(o), k.want);
        o->Msg(MSG_DbErase, MsgParm(1));
    }
}

// Leader form (flags 8): the leader bends at (3,1) and ends at ldrorg, either right of the bend at
// x 4 or left of it at x 2. Each vpos expects a different alignment on each side.
TEST_F(Dimensions, CircularLeaderJustifiesByItsSideAndVpos)
{
    struct Row {
        uint8_t vpos;
        double toX;
        uint32_t align;
    };
    const Row rows[] = {{0, 4, 20}, {0, 2, 16}, {1, 4, 9}, {1, 2, 10}, {2, 4, 15}, {2, 2, 11}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "vpos " << int(row.vpos) << " to " << row.toX);
        IMObject* o = MakeKvwCDim2(doc, Entities());
        auto& r = RecOf<KVWCDIM2>(o);
        r.flags = 8;
        r.arworg = {2, 0};
        r.bendorg = {3, 1};
        r.ldrorg = {row.toX, 1};
        r.style.vPos = row.vpos;
        // The head sits at arworg and points away from the bend, at atan2(-1,-1) = -3pi/4. The
        // text starts at the leader's end, unmasked.
        Expect(Draw(o), {{{2, 0, 3, 1}, {3, 1, row.toX, 1}}, {{{2, 0}, std::atan2(-1.0, -1.0)}},
                            {u"R2.000", {row.toX, 1}, row.align, false, 0, 0.2}});
        o->Msg(MSG_DbErase, MsgParm(1));
    }
}

namespace {

// One angular case: width is the measured text width that decides whether the text fits on the
// arc.
struct AngularCase {
    const char* name;
    std::function<void(KVWADIM2&, IMObject*)> set;
    double width;
    Want want;
};

// The point dist from the origin in direction angle.
GPOINT2D Polar(double angle, double dist)
{
    return {dist * std::cos(angle), dist * std::sin(angle)};
}

} // namespace

TEST_F(Dimensions, AngularDrawsItsArcOrTurnsItsArrowsOut)
{
    // p1 is the end of a 0.3 sweep on the unit arc. s0 and s1 are the ends of stubs two arrow
    // lengths (0.36) long, tangent to the arc and running away from it at each end.
    const GPOINT2D p1 = Polar(0.3, 1);
    const GPOINT2D s0{1, -2 * kArrow};
    const GPOINT2D s1{p1.x + 2 * kArrow * std::cos(0.3 + kPi / 2), p1.y + 2 * kArrow * std::sin(0.3 + kPi / 2)};
    // A new angular object is a half circle of radius 1 starting at angle 0: it writes 180.000
    // degrees, with the text at its top (0,1) and one arc drawn. A 0.3 sweep prints 0.3*180/pi =
    // 17.189.
    const AngularCase cases[] = {
        {"a new one: a half circle, heads down, 180 degrees on top", [](KVWADIM2&, IMObject*) {}, 0.6,
            {{}, {{{1, 0}, -kPi / 2}, {{-1, 0}, -kPi / 2}}, {u"180.000\u00B0", {0, 1}, 4, true, 0, 0.2}, 1}},
        {"a narrow angle with a wide text: stubs, heads back, text at the first",
            [](KVWADIM2& r, IMObject*) { r.arc.sweep = 0.3; }, 0.6,
            {{{1, 0, s0.x, s0.y}, {p1.x, p1.y, s1.x, s1.y}}, {{{1, 0}, kPi / 2}, {p1, 0.3 - kPi / 2}},
                {u"17.189\u00B0", s0, 10, true, 0, 0.2}}},
        {"hpos 2 keeps the arrows in", [](KVWADIM2& r, IMObject*) {
             // hpos 2 keeps the heads on the arc, pointing along it, and centres the text at the
             // middle angle 0.15.
             r.arc.sweep = 0.3;
             r.style.hPos = 2;
         },
            0.6,
            {{}, {{{1, 0}, -kPi / 2}, {p1, 0.3 + kPi / 2}}, {u"17.189\u00B0", Polar(0.15, 1), 4, true, 0, 0.2}, 1}},
        {"arrows 1 with hpos 0 does the same", [](KVWADIM2& r, IMObject*) {
             // arrows 1 with the default hpos gives the same inside layout.
             r.arc.sweep = 0.3;
             r.arrows = 1;
         },
            0.6,
            {{}, {{{1, 0}, -kPi / 2}, {p1, 0.3 + kPi / 2}}, {u"17.189\u00B0", Polar(0.15, 1), 4, true, 0, 0.2}, 1}},
        {"hpos 4 puts the text at the second stub", [](KVWADIM2& r, IMObject*) {
             // Even with a narrow 0.1 text, hpos 4 draws the stubs outside and puts the text at
             // the second stub's end, s1.
             r.arc.sweep = 0.3;
             r.style.hPos = 4;
         },
            0.1,
            {{{1, 0, s0.x, s0.y}, {p1.x, p1.y, s1.x, s1.y}}, {{{1, 0}, kPi / 2}, {p1, 0.3 - kPi / 2}},
                {u"17.189\u00B0", s1, 10, true, 0, 0.2}}},
        {"a first point beyond the arc", [](KVWADIM2& r, IMObject*) {
             // flags 1 draws the first extension line; with the point at radius 2, it runs from
             // 2-kGap down to 1-kExt, that is 1.9375 to 0.82.
             r.L0_radius = 2;
             r.flags = 1;
         },
            0.6,
            {{{2 - kGap, 0, 1 - kExt, 0}}, {{{1, 0}, -kPi / 2}, {{-1, 0}, -kPi / 2}},
                {u"180.000\u00B0", {0, 1}, 4, true, 0, 0.2}, 1}},
        {"a first point inside the arc", [](KVWADIM2& r, IMObject*) { r.flags = 1; }, 0.6,
            {{{0.5 + kGap, 0, 1 + kExt, 0}}, {{{1, 0}, -kPi / 2}, {{-1, 0}, -kPi / 2}},
                {u"180.000\u00B0", {0, 1}, 4, true, 0, 0.2}, 1}},
        {"the angle shown", [](KVWADIM2& r, IMObject*) { r.dispdist = 0.5; }, 0.6,
            {{}, {{{1, 0}, -kPi / 2}, {{-1, 0}, -kPi / 2}}, {u"28.648\u00B0", {0, 1}, 4, true, 0, 0.2}, 1}},
        {"the text turned along the arc", [](KVWADIM2& r, IMObject*) {
             // Flag 0x10 with the arc starting at pi/2: the text at the middle point (-1,0) is
             // turned by pi/2, and the heads at (0,1) and (0,-1) both point along +x.
             r.arc.start = kPi / 2;
             r.flags = 0x10;
         },
            0.6,
            {{}, {{{0, 1}, 0}, {{0, -1}, 0}}, {u"180.000\u00B0", {-1, 0}, 4, true, kPi / 2, 0.2}, 1}},
        {"the object's text writes no degree sign", [](KVWADIM2& r, IMObject* o) {
             // On a quarter arc, the object's own text gives "90.000 deg" with no degree sign,
             // placed at the middle angle pi/4.
             r.arc.sweep = kPi / 2;
             SetText(o, u"<> deg");
         },
            0.6,
            {{}, {{{1, 0}, -kPi / 2}, {{0, 1}, kPi}}, {u"90.000 deg", Polar(kPi / 4, 1), 4, true, 0, 0.2}, 1}},
    };
    // The width is set before drawing, since the narrow-angle cases depend on it.
    for (const AngularCase& k : cases) {
        SCOPED_TRACE(k.name);
        IMObject* o = MakeKvwADim2(doc, Entities());
        font.width = k.width;
        k.set(RecOf<KVWADIM2>(o), o);
        Expect(Draw(o), k.want);
        o->Msg(MSG_DbErase, MsgParm(1));
    }
}

namespace {

// One ordinate case: the bearing, the datum leader length orglen, the ordinates as
// value-and-leader pairs, and the lines and texts expected in drawn order.
struct OrdinateCase {
    const char* name;
    double bearing;
    double orglen;
    std::vector<KVWORDINATE> list;
    std::vector<Seg> lines;
    std::vector<Txt> texts;
};

} // namespace

TEST_F(Dimensions, OrdinateLabelsTheDatumAndEveryOrdinate)
{
    // The expected text angle passes through float, because the drawn angle is compared exactly.
    const double up = static_cast<float>(kPi / 2);
    // Each leader ends kGap short of its length, and its label sits kGap on the other side of the
    // base line. Labels write the magnitude, so -1 shows 1.000. A negative orglen flips both gaps
    // and every label's alignment.
    const OrdinateCase cases[] = {
        {"empty: the datum leader and 0 turned upward", 0, 1, {}, {{0, 0, 0, 1 - kGap}},
            {{u"0.000", {0, -kGap}, 5, false, up, 0.2}}},
        {"two ordinates along x, the sign not shown", 0, 1, {{2, 0.5}, {-1, 0.5}},
            {{0, 0, 0, 1 - kGap}, {2, 0, 2, 0.5 - kGap}, {-1, 0, -1, 0.5 - kGap}},
            {{u"0.000", {0, -kGap}, 5, false, up, 0.2}, {u"2.000", {2, -kGap}, 5, false, up, 0.2},
                {u"1.000", {-1, -kGap}, 5, false, up, 0.2}}},
        {"a negative datum leader turns every gap and label", 0, -1, {{2, 0.5}},
            {{0, 0, 0, -1 + kGap}, {2, 0, 2, 0.5 + kGap}},
            {{u"0.000", {0, kGap}, 3, false, up, 0.2}, {u"2.000", {2, kGap}, 3, false, up, 0.2}}},
        {"along y: horizontal labels beyond the base line", kPi / 2, 1, {{2, 0.5}},
            {{0, 0, -(1 - kGap), 0}, {0, 2, -(0.5 - kGap), 2}},
            {{u"0.000", {kGap, 0}, 3, false, 0, 0.2}, {u"2.000", {kGap, 2}, 3, false, 0, 0.2}}},
    };
    // The ordinates go in through the object's array and are drawn after the datum, in array
    // order.
    for (const OrdinateCase& k : cases) {
        SCOPED_TRACE(k.name);
        auto* o = static_cast<CKvwODim2*>(MakeKvwODim2(doc, Entities()));
        auto& r = RecOf<KVWODIM2>(o);
        r.bearing = k.bearing;
        r.orglen = k.orglen;
        for (const KVWORDINATE& p : k.list)
            o->Ordinates()->ArrayAppend(&p, 1);
        DimRecorder gp;
        o->Msg(MSG_EntDraw, &gp);
        ASSERT_EQ(gp.lines.size(), k.lines.size());
        for (size_t i = 0; i < k.lines.size(); ++i)
            EXPECT_TRUE(SameSeg(gp.lines[i], k.lines[i])) << i;
        // Ordinate dimensions draw no heads, and none of their labels is masked.
        EXPECT_TRUE(gp.heads.empty());
        ASSERT_EQ(gp.texts.size(), k.texts.size());
        for (size_t i = 0; i < k.texts.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(gp.texts[i].text, k.texts[i].text);
            EXPECT_NEAR(gp.texts[i].at.x, k.texts[i].at.x, kEps);
            EXPECT_NEAR(gp.texts[i].at.y, k.texts[i].at.y, kEps);
            EXPECT_EQ(gp.texts[i].align, k.texts[i].align);
            EXPECT_FALSE(gp.texts[i].mask);
            EXPECT_DOUBLE_EQ(gp.texts[i].angle, k.texts[i].angle);
        }
        o->Msg(MSG_DbErase, MsgParm(1));
    }
}

TEST_F(Dimensions, FontIdsResolveToTheCurrentFontAndFollowTheirChange)
{
    // New linear and circular objects take the current font; setting the font key to another id
    // makes Font() follow at once.
    IMObject* lin = MakeKvwLDim2(doc, Entities());
    IMObject* cir = MakeKvwCDim2(doc, Entities());
    for (IMObject* o : {lin, cir}) {
        auto* d = static_cast<CKvwDim*>(o);
        EXPECT_EQ(d->FontId(), kCurrentFont);
        EXPECT_EQ(d->Font(), &font);
        const uint32_t id = kOtherFont;
        EXPECT_TRUE(MDMObjSetData(o, u"font", &id, MDT_REF66));
        EXPECT_EQ(d->Font(), &otherFont);
    }
    // An id that names no font: the linear kind falls back to the current
    // font, the others show no text but draw their lines and heads.
    const uint32_t none = kNoFont;
    // With kNoFont, the linear kind reverts both its font and its id to the current font, while
    // the circular kind is left with no font.
    EXPECT_TRUE(MDMObjSetData(lin, u"font", &none, MDT_REF66));
    EXPECT_TRUE(MDMObjSetData(cir, u"font", &none, MDT_REF66));
    EXPECT_EQ(static_cast<CKvwDim*>(lin)->Font(), &font);
    EXPECT_EQ(static_cast<CKvwDim*>(lin)->FontId(), kCurrentFont);
    EXPECT_EQ(static_cast<CKvwDim*>(cir)->Font(), nullptr);
    // Drawn without a font, the circle still gives its line and head; Expect's empty text checks
    // that no text appears.
    RecOf<KVWCDIM2>(cir).arworg = {2, 0};
    Expect(Draw(cir), {{{2, 0, 0, 0}}, {{{2, 0}, 0}}, {}});
}

TEST_F(Dimensions, CommonAnswersColourScaleBasePointAndKinds)
{
    // Each kind with its type code and the record field it uses as its base point: origin, or the
    // arc centre for the angular kind.
    struct Row {
        IMObject* o;
        uint32_t type;
        GPOINT2D* base;
    };
    auto* l = MakeKvwLDim2(doc, Entities());
    auto* c = MakeKvwCDim2(doc, Entities());
    auto* a = MakeKvwADim2(doc, Entities());
    auto* o = MakeKvwODim2(doc, Entities());
    const Row rows[] = {{l, 28, &RecOf<KVWLDIM2>(l).origin}, {c, 29, &RecOf<KVWCDIM2>(c).origin},
        {a, 30, &RecOf<KVWADIM2>(a).arc.center}, {o, 31, &RecOf<KVWODIM2>(o).origin}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // The object type is 0x60000 plus the entity type, the same form DocMakeEnt is given in
        // the record tests.
        EXPECT_EQ(MsgU32(row.o->Msg(MSG_DbOType, nullptr)), 0x60000u + row.type);
        EXPECT_EQ(MsgU32(row.o->Msg(MSG_EntType, nullptr)), row.type);
        EXPECT_EQ(MsgU32(row.o->Msg(MSG_EntKindCode, nullptr)), 104u);
        // Before any set, colour indices 3 and 0 both report the header's current colour.
        EXPECT_EQ(MsgU32(row.o->Msg(MSG_EntGetColor, MsgParm(3))), header->curColor3);
        EXPECT_EQ(MsgU32(row.o->Msg(MSG_EntGetColor, MsgParm(0))), header->curColor3);
        MSGS_EntSetColor set{0xFF010203, 3};
        row.o->Msg(MSG_EntSetColor, &set);
        EXPECT_EQ(MsgU32(row.o->Msg(MSG_EntGetColor, MsgParm(3))), 0xFF010203u);
        auto& style = *static_cast<DIMSTYLE*>(row.o->Msg(MSG_EntGetGeom, kDimGeom));
        // Scaling by 0, by a negative and by a positive factor each marks the extents invalid
        // again; the flag is cleared before every scale.
        for (double f : {0.0, -1.0, 2.0}) {
            row.o->Msg(MSG_DbSetExtInvalid, MsgParm(0));
            row.o->Msg(MSG_EntScale, &f);
            EXPECT_TRUE(MsgBool(row.o->Msg(MSG_DbIsExtInvalid, nullptr)));
        }
        // After the three scales, the style's text height is still 0.4.
        EXPECT_FLOAT_EQ(style.txHeight, 0.4f);
        // A geometry request with any parameter other than kDimGeom answers null.
        EXPECT_EQ(row.o->Msg(MSG_EntGetGeom, MsgParm(5)), nullptr);
        *row.base = {3, 4};
        // pt starts at (1,1,1), so the test sees the object overwrite all three coordinates, with
        // z set to 0.
        GPOINT3D pt{1, 1, 1};
        MSGS_EntGetLinkPt key{0, &pt};
        EXPECT_TRUE(MsgBool(row.o->Msg(MSG_EntGetKeyPoint, &key)));
        EXPECT_EQ(pt.x, 3);
        EXPECT_EQ(pt.y, 4);
        EXPECT_EQ(pt.z, 0);
        // Only key point 0 exists.
        key.index = 1;
        EXPECT_FALSE(MsgBool(row.o->Msg(MSG_EntGetKeyPoint, &key)));
        // Origin, mid, end and centre queries all report the base point.
        for (uint32_t code : {EGI_ORG_PT, EGI_MID_PT, EGI_END_PT, EGI_CEN_PT}) {
            GPOINT3D at{};
            MSGS_EntGetInfo info{code, nullptr, &at};
            EXPECT_TRUE(MsgBool(row.o->Msg(MSG_EntGetInfo, &info)));
            EXPECT_EQ(at.x, 3);
            EXPECT_EQ(at.y, 4);
        }
        // Moved, it keeps its bearing and sizes.
        TMATD m;
        TMIdentity(&m);
        // A quarter turn about the origin moves (3,4) to (-4,3); the base must follow the same
        // matrix.
        TMRotXY(&m, kPi / 2);
        GPOINT2D want = *row.base;
        TFormP2(&m, &want);
        row.o->Msg(MSG_EntTransform, &m);
        EXPECT_NEAR(row.base->x, want.x, kEps);
        EXPECT_NEAR(row.base->y, want.y, kEps);
        // Confirms the rotation really moved the point, so the near-equality above proves the
        // move.
        EXPECT_GT(std::fabs(want.x - 3), 1);
    }
    // The turn leaves every bearing unchanged: linear bang, arc start and ordinate bearing all
    // stay 0.
    EXPECT_EQ(RecOf<KVWLDIM2>(l).bang, 0);
    EXPECT_EQ(RecOf<KVWADIM2>(a).arc.start, 0);
    EXPECT_EQ(RecOf<KVWODIM2>(o).bearing, 0);
}

TEST_F(Dimensions, CircularTransformMovesTheLeaderOnlyInLeaderForm)
{
    IMObject* o = MakeKvwCDim2(doc, Entities());
    auto& r = RecOf<KVWCDIM2>(o);
    r.arworg = {2, 0};
    r.bendorg = {3, 1};
    r.ldrorg = {4, 1};
    r.txorg = {5, 5};
    TMATD m;
    TMIdentity(&m);
    // A translation by 10 in x: without the leader flags only arworg moves, from 2 to 12.
    TMTran(&m, 10, 0, 0);
    o->Msg(MSG_EntTransform, &m);
    EXPECT_EQ(r.arworg.x, 12);
    EXPECT_EQ(r.bendorg.x, 3);
    EXPECT_EQ(r.ldrorg.x, 4);
    EXPECT_EQ(r.txorg.x, 5);
    // With flags 0x08 and 0x04 set, the bend, the leader end and the text origin each move by 10
    // as well.
    r.flags = 0x08 | 0x04;
    o->Msg(MSG_EntTransform, &m);
    EXPECT_EQ(r.bendorg.x, 13);
    EXPECT_EQ(r.ldrorg.x, 14);
    EXPECT_EQ(r.txorg.x, 15);
}

TEST_F(Dimensions, MetadataKeysComeInTheirOrder)
{
    // Own keys in enumeration order, from each kind's first own key; Keys leaves out whatever is
    // reported before it.
    const std::vector<std::u16string> linear = {u"origin", u"dimstyle", u"txorg", u"bang", u"ldrlen0", u"ldrlen1",
        u"realdist", u"dispdist", u"arrows", u"flags", u"dimtext", u"font"};
    const std::vector<std::u16string> circular = {u"dimstyle", u"origin", u"arworg", u"bendorg", u"ldrorg", u"txorg",
        u"dispdist", u"flags", u"dimtext", u"font"};
    const std::vector<std::u16string> angular = {u"dimstyle", u"center", u"radius", u"starting_angle", u"arc_width",
        u"L0_radius", u"L1_radius", u"txorg", u"dispdist", u"flags", u"arrows", u"dimtext", u"font"};
    const std::vector<std::u16string> ordinate = {u"dimstyle", u"origin", u"bearing", u"orglen", u"odsets", u"font"};
    EXPECT_EQ(Keys(MakeKvwLDim2(doc, Entities()), u"origin"), linear);
    EXPECT_EQ(Keys(MakeKvwCDim2(doc, Entities()), u"dimstyle"), circular);
    EXPECT_EQ(Keys(MakeKvwADim2(doc, Entities()), u"dimstyle"), angular);
    EXPECT_EQ(Keys(MakeKvwODim2(doc, Entities()), u"dimstyle"), ordinate);

    // The style is set whole through its key, the template copied into the
    // object's own string.
    IMObject* o = MakeKvwLDim2(doc, Entities());
    auto& r = RecOf<KVWLDIM2>(o);
    // The style's own template string; it must remain the same object after the whole style is
    // set.
    IStr* own = r.style.fmtText;
    ObjRef<IStr> tmpl(MakeStr(u"<> mm"));
    DIMSTYLE given = r.style;
    given.decPlaces = 1;
    // spare is set so the test can show that setting the style copies this field too.
    given.spare = 7;
    given.fmtText = tmpl.Get();
    // The given style carries a different string object; the object copies its text into its own
    // string and keeps its own pointer.
    ASSERT_TRUE(MDMObjSetData(o, u"dimstyle", &given, MDT_DIMSTYLE));
    EXPECT_EQ(r.style.fmtText, own);
    EXPECT_EQ(r.style.spare, 7);
    r.realdist = 2;
    // The new template and decimal count take effect: 2 with one decimal inside "<> mm" gives "2.0
    // mm".
    Expect(Draw(o), {{{0, 0, 2, 0}}, {{{2, 0}, 0}, {{0, 0}, kPi}}, {u"2.0 mm", {1, 0}, 4, true, 0, 0.2}});
}

TEST_F(Dimensions, DuplicatesCopyEverythingAndOwnTheirTexts)
{
    std::vector<IMObject*> sources = {MakeKvwLDim2(doc, Entities()), MakeKvwCDim2(doc, Entities()),
        MakeKvwADim2(doc, Entities()), MakeKvwODim2(doc, Entities())};
    // One ordinate, so the copy's array can be counted.
    const KVWORDINATE pair{2, 0.5};
    static_cast<CKvwODim2*>(sources[3])->Ordinates()->ArrayAppend(&pair, 1);
    for (IMObject* src : sources) {
        SCOPED_TRACE(MsgU32(src->Msg(MSG_EntType, nullptr)));
        auto* d = static_cast<CKvwDim*>(src);
        // Template and text are set on the source before duplicating, so the copy's strings can be
        // told apart from the source's.
        SetTemplate(src, u"<> TYP");
        // Kinds whose DimText() is null skip the text checks.
        if (d->DimText())
            SetText(src, u"<>!");
        auto* style = static_cast<DIMSTYLE*>(src->Msg(MSG_EntGetGeom, kDimGeom));
        style->decPlaces = 5;
        MSGS_EntDuplicate m{0, nullptr};
        auto* copy = static_cast<CKvwDim*>(static_cast<IMObject*>(static_cast<IEntity*>(src->Msg(MSG_EntDuplicate, &m))));
        ASSERT_NE(copy, nullptr);
        // The version 49 records are compared first by size, then over the body's bytes at their
        // end; the bytes ahead of the body are not compared.
        EXPECT_EQ(Record(copy, 49).size(), Record(src, 49).size());
        const size_t body = MsgU32(src->Msg(MSG_DocRecSize, MsgParm(49)));
        Bytes a = Record(src, 49), b = Record(copy, 49);
        EXPECT_EQ(Bytes(a.end() - static_cast<ptrdiff_t>(body), a.end()), Bytes(b.end() - static_cast<ptrdiff_t>(body), b.end()));
        auto* cstyle = static_cast<DIMSTYLE*>(copy->Msg(MSG_EntGetGeom, kDimGeom));
        // The copy owns its template string: changing it leaves the source's "<> TYP" unchanged.
        EXPECT_NE(cstyle->fmtText, style->fmtText);
        cstyle->fmtText->StrSet(u"changed");
        EXPECT_EQ(std::u16string(style->fmtText->StrText()), u"<> TYP");
        if (d->DimText()) {
            EXPECT_NE(copy->DimText(), d->DimText());
            copy->DimText()->StrSet(u"other");
            EXPECT_EQ(std::u16string(d->DimText()->StrText()), u"<>!");
        }
        // Font id and resolved font are the same on the copy as on the source.
        EXPECT_EQ(copy->FontId(), d->FontId());
        EXPECT_EQ(copy->Font(), d->Font());
    }
    auto* ord = static_cast<CKvwODim2*>(sources[3]);
    MSGS_EntDuplicate m{0, nullptr};
    auto* copy = static_cast<CKvwODim2*>(static_cast<IMObject*>(static_cast<IEntity*>(ord->Msg(MSG_EntDuplicate, &m))));
    // The copy's ordinate array is a separate array holding the one copied pair.
    EXPECT_NE(copy->Ordinates(), ord->Ordinates());
    EXPECT_EQ(copy->Ordinates()->ArrayCount(), 1u);
}

namespace {

// One record kind: its type and a generator of its body for a given version.
struct RecordCase {
    const char* name;
    uint32_t type;
    std::function<Bytes(uint32_t)> body;
};

} // namespace

// Each kind's body, as the generator writes it, is read and written back
// byte for byte in the generations the writer and the older readers meet.
TEST_F(Dimensions, RecordsOfEveryGenerationComeBackByteForByte)
{
    using namespace kvdrawgen;
    // One style for every kind, with many fields set to non-zero values, so a field the reader
    // drops or moves changes the bytes written back.
    DimStyle style;
    style.flags = 0x110;
    style.tolPlus = 0.25f;
    style.tolMinus = -0.5f;
    style.decimals = 2;
    style.vpos = 2;
    style.hpos = 1;
    style.spare = 0xA5;
    style.tolfmt = 2;
    style.fontId = 7;
    style.templ = "\xe9<> mm";
    LDimFields lf;
    lf.ox = 1;
    lf.oy = 2;
    lf.realdist = -3.5;
    lf.ldrlen0 = 1;
    // A negative arrows value, to check that it comes back signed.
    lf.arrows = -1;
    lf.flags = 2;
    CDimFields cf;
    cf.arworg = {2, 0};
    cf.bendorg = {3, 1};
    cf.flags = 9;
    ADimFields af;
    af.flags = 0x13;
    af.arrows = 1;
    ODimFields of;
    of.bearing = 0.1f;
    of.orglen = -2;
    of.ordinates = {{2, 0.5}, {-1, 0.25}};
    const RecordCase cases[] = {
        {"linear", kLDim2Type, [&](uint32_t v) { return LDim2Body(v, style, lf, "L<>"); }},
        {"circular", kCDim2Type, [&](uint32_t v) { return CDim2Body(v, style, cf, ""); }},
        {"angular", kADim2Type, [&](uint32_t v) { return ADim2Body(v, style, af, "<> deg"); }},
        {"ordinate", kODim2Type, [&](uint32_t v) { return ODim2Body(v, style, of); }},
    };
    for (const RecordCase& c : cases) {
        // The four versions run through every kind: each body is framed, read into a fresh object
        // and written back.
        for (uint32_t v : {25u, 39u, 40u, 49u}) {
            SCOPED_TRACE(testing::Message() << c.name << " v" << v);
            const Bytes body = c.body(v);
            const Bytes rec = Framed(v, c.type, body);
            // Created through the document by object type, 0x60000 | type, the same way the reader
            // creates objects from a file.
            MSGS_DocMakeEnt make{0x60000 | c.type, nullptr};
            auto* o = static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
            ASSERT_NE(o, nullptr);
            ASSERT_TRUE(ReadRecord(o, rec, v));
            // The size the object reports for the version equals the body's byte count.
            EXPECT_EQ(MsgU32(o->Msg(MSG_DocRecSize, MsgParm(v))), body.size());
            const Bytes out = Record(o, v);
            ASSERT_GE(out.size(), body.size());
            // The written record must end with the same body; only that tail is compared.
            EXPECT_EQ(Bytes(out.end() - static_cast<ptrdiff_t>(body.size()), out.end()), body);
            const auto& s = *static_cast<DIMSTYLE*>(o->Msg(MSG_EntGetGeom, kDimGeom));
            // spare survives the round trip in each version, as does the template text below.
            EXPECT_EQ(s.spare, 0xA5);
            EXPECT_EQ(std::u16string(s.fmtText->StrText()), u"\u00E9<> mm");
            o->Msg(MSG_DbErase, MsgParm(1));
            Enter(MsgU32(o->Msg(MSG_DbId, nullptr)), nullptr);
        }
    }
    // The ordinate bearing comes back in single precision, the flags signed.
    auto* o = static_cast<CKvwODim2*>(MakeKvwODim2(doc, Entities()));
    ASSERT_TRUE(ReadRecord(o, Framed(49, kODim2Type, ODim2Body(49, style, of)), 49));
    // The bearing was written as float 0.1, so it reads back as that float widened to double, not
    // as the double 0.1.
    EXPECT_EQ(o->Rec().bearing, static_cast<double>(0.1f));
    auto* l = static_cast<CKvwLDim2*>(MakeKvwLDim2(doc, Entities()));
    ASSERT_TRUE(ReadRecord(l, Framed(49, kLDim2Type, LDim2Body(49, style, lf, "")), 49));
    // arrows -1 reads back as -1.
    EXPECT_EQ(l->Rec().arrows, -1);
}

TEST_F(Dimensions, DamagedRecordsAreRefusedAndLongTemplatesCut)
{
    using namespace kvdrawgen;
    // A template field with no terminating zero.
    DimStyle open;
    open.templ = "<>";
    open.templateZero = false;
    // Claims 2 ordinates while the body carries only one pair.
    ODimFields twoClaimed;
    twoClaimed.ordinates = {{2, 0.5}};
    twoClaimed.count = 2;
    struct Bad {
        const char* name;
        uint32_t version;
        uint32_t type;
        Bytes body;
    };
    // A version 49 linear body with its last two bytes cut off, so the dimension text loses its
    // terminator.
    Bytes unterminated = LDim2Body(49, DimStyle{}, LDimFields{}, "x");
    unterminated.resize(unterminated.size() - 2);
    // The shared front of a version 25 body, cut to 40 bytes.
    Bytes cutFront = DimFront(25, DimStyle{});
    cutFront.resize(40);
    const Bad bad[] = {
        {"template field without its zero", 25, kLDim2Type, LDim2Body(25, open, LDimFields{}, "")},
        {"dimension text without its terminator", 49, kLDim2Type, unterminated},
        {"ordinate count past the record", 49, kODim2Type, ODim2Body(49, DimStyle{}, twoClaimed)},
        {"front cut short", 25, kADim2Type, cutFront},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        MSGS_DocMakeEnt make{0x60000 | b.type, nullptr};
        auto* o = static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
        ASSERT_NE(o, nullptr);
        // Every damaged body must be refused by the reader.
        EXPECT_FALSE(ReadRecord(o, Framed(b.version, b.type, b.body), b.version));
        o->Msg(MSG_DbErase, MsgParm(1));
    }
    // A template of 70 characters keeps its first 64 in the older files.
    IMObject* o = MakeKvwLDim2(doc, Entities());
    // 70 characters, more than a version 25 record keeps.
    std::u16string longer(70, u'a');
    SetTemplate(o, longer.c_str());
    const Bytes rec = Record(o, 25);
    IMObject* back = MakeKvwLDim2(doc, Entities());
    Enter(MsgU32(o->Msg(MSG_DbId, nullptr)), nullptr);
    ASSERT_TRUE(ReadRecord(back, rec, 25));
    // Reading the version 25 record back gives only the first 64 characters.
    EXPECT_EQ(std::u16string(RecOf<KVWLDIM2>(back).style.fmtText->StrText()), std::u16string(64, u'a'));
}

TEST_F(Dimensions, OrdinatesPastWhatARecordCountsCannotBeStored)
{
    auto* o = static_cast<CKvwODim2*>(MakeKvwODim2(doc, Entities()));
    std::vector<KVWORDINATE> many(kKvwMaxOrdinates, KVWORDINATE{1, 1});
    o->Ordinates()->ArrayAppend(many.data(), static_cast<uint32_t>(many.size()));
    // At the maximum, the version 49 size is 51+6+30 bytes plus 16 bytes per ordinate.
    EXPECT_EQ(MsgI32(o->Msg(MSG_DocRecSize, MsgParm(49))), static_cast<int32_t>(51 + 6 + 30 + 16 * kKvwMaxOrdinates));
    const KVWORDINATE one{2, 2};
    o->Ordinates()->ArrayAppend(&one, 1);
    // One ordinate more: both versions report kKvwRecCannotStore instead of a size.
    EXPECT_EQ(MsgI32(o->Msg(MSG_DocRecSize, MsgParm(49))), kKvwRecCannotStore);
    EXPECT_EQ(MsgI32(o->Msg(MSG_DocRecSize, MsgParm(25))), kKvwRecCannotStore);
}

namespace {

class DimensionsListing : public Dimensions {
protected:
    void SetUp() override
    {
        // Listing texts are loaded after the base set-up and unloaded before the base tear-down,
        // in reverse order.
        Dimensions::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadKvwPluginTexts());
    }
    void TearDown() override
    {
        UnloadKvwPluginTexts();
        Dimensions::TearDown();
    }
};

} // namespace

TEST_F(DimensionsListing, ListingsNameTheKindAndEveryOrdinate)
{
    auto* ord = static_cast<CKvwODim2*>(MakeKvwODim2(doc, Entities()));
    // Two ordinates and a datum leader of 1.5, so the ordinate listing has three lines to find.
    const KVWORDINATE pairs[] = {{2.5, 0.75}, {-1.25, 0.5}};
    ord->Ordinates()->ArrayAppend(pairs, 2);
    RecOf<KVWODIM2>(ord).orglen = 1.5;
    const struct {
        IMObject* obj;
        const char16_t* name;
        std::vector<std::u16string> parts;
    } cases[] = {
        {MakeKvwLDim2(doc, Entities()), u"Linear_Dimension", {u"linear dimension"}},
        {MakeKvwCDim2(doc, Entities()), u"Circular_Dimension", {u"circular dimension"}},
        {MakeKvwADim2(doc, Entities()), u"Angular_Dimension", {u"angular dimension"}},
        {ord, u"Ordinate_Dimension", {u"datum leader 1.5", u"ordinate 2.5, leader 0.75", u"ordinate -1.25, leader 0.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        // The type name is compared exactly, apart from the listing text.
        EXPECT_EQ(std::u16string(static_cast<const char16_t*>(c.obj->Msg(MSG_EntTypeName, nullptr))), c.name);
        ObjRef<IStr> out(MakeStr());
        c.obj->Msg(MSG_EntListText, out.Get());
        const std::u16string text = out->StrText();
        // The parts are searched in order, each after the previous match, starting from the word
        // Object.
        size_t at = text.find(u"Object");
        ASSERT_NE(at, std::u16string::npos);
        for (const auto& p : c.parts) {
            at = text.find(p, at);
            EXPECT_NE(at, std::u16string::npos) << std::string(p.begin(), p.end());
        }
    }
}

namespace {

// The frames of an image, each as its bytes, for the dimension types only.
std::vector<Bytes> DimensionFrames(const Bytes& file)
{
    std::vector<Bytes> out;
    // Keeps the frames whose type lies between the linear and ordinate types, inclusive, copying
    // each frame's bytes from its offset for its length.
    for (const kvdrawgen::Frame& f : kvdrawgen::ListFrames(file))
        if (f.type >= kvdrawgen::kLDim2Type && f.type <= kvdrawgen::kODim2Type)
            out.emplace_back(file.begin() + static_cast<ptrdiff_t>(f.offset),
                             file.begin() + static_cast<ptrdiff_t>(f.offset + f.length));
    return out;
}

Bytes Image(CKvwFile* doc, uint32_t version, IMObject** refused = nullptr)
{
    // refused is passed straight through; a failed build yields an empty byte list.
    IArray* image = BuildDrawingImage(doc, version, refused);
    if (!image)
        return {};
    auto* p = static_cast<const uint8_t*>(image->ArrayData());
    // The byte count is element count times element size; the array is released once its bytes are
    // copied.
    Bytes out(p, p + image->ArrayCount() * image->ArrayElemSize());
    image->Release();
    return out;
}

} // namespace

// A drawing of every kind opened, saved and opened again: the second save
// holds the very records of the first, in both generations.
TEST_F(Dimensions, DrawingsOfDimensionsReopenIdentical)
{
    // Every source generation is opened, then saved as 25 and as 49.
    for (uint32_t source : {25u, 39u, 40u, 49u}) {
        for (uint32_t version : {25u, 49u}) {
            SCOPED_TRACE(testing::Message() << source << " -> " << version);
            const Bytes opened = kvdrawgen::DimsDrawing(source, 3);
            auto* first = new CKvwFile();
            // Each document gets its header block before reading; the block is detached again
            // before the document is released.
            KvwHeaderDouble firstHeader(first);
            first->DocSetIBlock(IBLOCK_HEADER, &firstHeader);
            ASSERT_TRUE(ReadDrawingImage(first, opened.data(), opened.size()));
            const Bytes saved = Image(first, version);
            ASSERT_FALSE(saved.empty());
            auto* second = new CKvwFile();
            KvwHeaderDouble secondHeader(second);
            // The second header continues from the first document's next id.
            secondHeader.nextId = firstHeader.nextId;
            second->DocSetIBlock(IBLOCK_HEADER, &secondHeader);
            ASSERT_TRUE(ReadDrawingImage(second, saved.data(), saved.size()));
            const Bytes again = Image(second, version);
            const auto a = DimensionFrames(saved), b = DimensionFrames(again);
            // Twelve dimension frames are expected in the first save, and the second save must
            // match them byte for byte.
            EXPECT_EQ(a.size(), 12u);
            EXPECT_EQ(a, b);
            for (CKvwFile* d : {first, second}) {
                d->DocSetIBlock(IBLOCK_HEADER, nullptr);
                d->Release();
            }
        }
    }
}

// An ordinate list longer than a record can count refuses the save and
// names the object, where a count cut to 16 bits would contradict the file.
TEST_F(Dimensions, ASaveOfTooManyOrdinatesIsRefused)
{
    auto* o = static_cast<CKvwODim2*>(MakeKvwODim2(doc, Entities()));
    // One ordinate more than a record can count.
    std::vector<KVWORDINATE> many(kKvwMaxOrdinates + 1, KVWORDINATE{1, 1});
    o->Ordinates()->ArrayAppend(many.data(), static_cast<uint32_t>(many.size()));
    IMObject* refused = nullptr;
    // The save fails with no image and names the object through refused.
    EXPECT_TRUE(Image(doc, 49, &refused).empty());
    EXPECT_EQ(refused, o);
    // Cutting the list back to the maximum lets the save through, with nothing refused.
    o->Ordinates()->ArraySetCount(kKvwMaxOrdinates);
    refused = nullptr;
    EXPECT_FALSE(Image(doc, 49, &refused).empty());
    EXPECT_EQ(refused, nullptr);
}

} // namespace kvdimtest
