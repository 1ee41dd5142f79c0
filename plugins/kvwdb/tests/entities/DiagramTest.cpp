// Multi-line texts, diagram shapes and shape links: their records in every
// generation and record version, the box kept in order and resized, the
// shapes' outlines, labels, children, drops and link points, and the links
// drawn between the points their references find on the shapes.
#include "../support/KvwDocFixture.h"

#include <DrawGen.h>

#include <cmath>
#include <string>
#include <vector>

#include "entities/diagram/CKvwGSLink.h"
#include "entities/diagram/CKvwGShape.h"
#include "entities/text/CKvwMText.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kCurrentFont = 900;

// A processor that records what it is sent; it answers as a view's drawing
// engine unless told to be a pick or an extents processor, or a view on the
// sub-list of object `sheet`.
class GeoRecorder : public IGeoProc {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        got.push_back({id, parm});
        switch (id) {
        case MSG_GPIsPick: return MsgParm(pick ? 1 : 0);
        case MSG_GPIsExtents: return MsgParm(extents ? 1 : 0);
        case MSG_ViewGetSheet: return MsgParm(sheet);
        case MSG_GPFontText2: {
            auto* m = static_cast<MSGS_GPFontText2*>(parm);
            texts.push_back({m->text ? m->text->StrText() : u"", m->height, m->layoutMode,
                             {m->rect[0], m->rect[1], m->rect[2], m->rect[3]}});
            break;
        }
        case MSG_GPPolyline2: {
            auto* m = static_cast<MSGS_GPPointList2*>(parm);
            lines.emplace_back(m->points, m->points + m->count);
            break;
        }
        case MSG_GPFrame2: frameStyle = static_cast<MSGS_GPFrame2*>(parm)->style; break;
        case MSG_GPFillRect2: lastFill = *static_cast<MSGS_GPRect2*>(parm); break;
        case MSG_GPLine2XY: lastLine = *static_cast<MSGS_GPLineXY2*>(parm); break;
        }
        return nullptr;
    }
    int Count(uint32_t id) const { return CountSent(got, id); }
    struct Text {
        std::u16string text;
        double height;
        uint32_t align;
        double rect[4];
    };
    bool pick = false;
    bool extents = false;
    uint32_t sheet = 0;
    int32_t frameStyle = -1;
    MSGS_GPRect2 lastFill{};
    MSGS_GPLineXY2 lastLine{-1, -1, -1, -1};
    std::vector<std::pair<uint32_t, void*>> got;
    std::vector<Text> texts;
    std::vector<std::vector<GPOINT2D>> lines;
};

class Diagrams : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        fonts.answers[MSG_FontGetCurId] = MsgParm(kCurrentFont);
        doc->DocSetIBlock(IBLOCK_FONTS, &fonts);
        current.answers[MSG_FontGetGFont] = &font;
        Enter(kCurrentFont, &current);
    }
    void TearDown() override
    {
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvwDocFixture::TearDown();
    }
    CKvwMText* MText(const char16_t* chars, GPOINT2D origin = {0, 1}, GSIZE2 size = {4, 1})
    {
        auto* t = static_cast<CKvwMText*>(MakeKvwMText(doc, Entities()));
        ObjRef<IStr> s(MakeStr(chars));
        IStr* p = s.Get();
        EXPECT_TRUE(MDMObjSetData(t, u"text", &p, MDT_STR));
        EXPECT_TRUE(MDMObjSetData(t, u"origin", &origin, MDT_PT2));
        EXPECT_TRUE(MDMObjSetData(t, u"size", &size, MDT_SIZE2));
        return t;
    }
    CKvwGShape* Shape(const char16_t* kind, GPOINT2D centre = {0, 0}, GSIZE2 size = {2, 1}, IMObject* owner = nullptr)
    {
        auto* s = static_cast<CKvwGShape*>(MakeKvwGShape(doc, owner ? owner : Entities()));
        // Numbered, as a command adds it to the drawing: links name it by id.
        doc->Msg(MSG_DocAssignId, static_cast<IMObject*>(s));
        EXPECT_TRUE(GPObj<IMetadata>(hMetadata)->MDMObjSetEnumText(s, u"shape", kind));
        EXPECT_TRUE(MDMObjSetData(s, u"center", &centre, MDT_PT2));
        EXPECT_TRUE(MDMObjSetData(s, u"size", &size, MDT_SIZE2));
        return s;
    }
    static void SetLabel(IMObject* o, const char16_t* chars)
    {
        ObjRef<IStr> s(MakeStr(chars));
        IStr* p = s.Get();
        EXPECT_TRUE(MDMObjSetData(o, u"label", &p, MDT_STR));
    }
    // A link from link point `from` of a to link point `to` of b, its two
    // references performed.
    CKvwGSLink* Link(IEntity* a, uint32_t from, IEntity* b, uint32_t to, uint32_t type = KVW_LINK_ALIGNED)
    {
        auto* link = static_cast<CKvwGSLink*>(MakeKvwGSLink(doc, Entities()));
        doc->Msg(MSG_DocAssignId, static_cast<IMObject*>(link));
        EXPECT_TRUE(MDMObjSetData(link, u"type", &type, MDT_ENUM));
        uint32_t use = 1;
        for (auto [target, point] : {std::pair{a, from}, std::pair{b, to}}) {
            LINKID id{};
            id.refid = MsgU32(target->Msg(MSG_DbId, nullptr));
            id.reftype = EGI_LINK_PT;
            id.linkref = GPOINT3D{static_cast<double>(point), 0, 0};
            IAttribute* ref = MakeAtrLinkRef(link, &id, use++);
            EXPECT_NE(ref, nullptr);
            if (ref) {
                ref->Msg(MSG_AtrPerform, nullptr);
                ref->Msg(MSG_AtrNotifyDataChanged, nullptr);
            }
        }
        link->Msg(MSG_EntDataChanged, nullptr);
        return link;
    }
    static Bytes Record(IMObject* o, uint32_t version)
    {
        const int32_t own = MsgI32(o->Msg(MSG_DocRecSize, MsgParm(version)));
        EXPECT_GE(own, 0);
        const uint32_t size = static_cast<uint32_t>(own) + MsgU32(o->Msg(MSG_EntPropsSize, MsgParm(version)));
        Bytes b(size, 0);
        MSGS_DocWriteRec w{b.data(), version};
        EXPECT_EQ(static_cast<uint8_t*>(o->Msg(MSG_DocWriteRec, &w)), b.data() + size);
        return b;
    }
    static bool ReadRecord(IMObject* o, const Bytes& rec, uint32_t version)
    {
        MSGS_DocReadRec r{rec.data(), version, nullptr};
        return o->Msg(MSG_DocReadRec, &r) == nullptr;
    }
    static Bytes Framed(uint32_t version, uint32_t type, const Bytes& body, bool filled = false)
    {
        kvdrawgen::DrawingGen g(version);
        if (filled)
            g.FilledObject(type, 5, body, kvdrawgen::FillFields{});
        else
            g.Object(type, 5, body);
        Bytes file = g.File();
        auto frames = kvdrawgen::ListFrames(file);
        EXPECT_EQ(frames.size(), 1u);
        if (frames.empty())
            return {};
        return Bytes(file.begin() + static_cast<ptrdiff_t>(frames[0].offset),
                     file.begin() + static_cast<ptrdiff_t>(frames[0].offset + frames[0].length));
    }
    static Bytes Body(const Bytes& rec, size_t n) { return Bytes(rec.end() - static_cast<ptrdiff_t>(n), rec.end()); }
    static GPOINT3D LinkPoint(IMObject* o, int32_t index, bool* given = nullptr)
    {
        GPOINT3D pt{99, 99, 99};
        MSGS_EntGetLinkPt q{index, &pt};
        const bool ok = MsgBool(o->Msg(MSG_EntGetLinkPt, &q));
        if (given)
            *given = ok;
        return pt;
    }

    KvwRecorder fonts;
    KvwRecorder current;
    KvwRecorder font;
};

} // namespace

// Made by kind through the document, each answers its kind, type and menu.
TEST_F(Diagrams, MadeByKindTheyAnswerKindTypeAndMenu)
{
    const struct {
        uint32_t kind, type, menu;
    } cases[] = {{0x6003A, 58, 102}, {0x6003C, 60, 110}, {0x6003D, 61, 109}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        MSGS_DocMakeEnt make{c.kind, nullptr};
        auto* o = static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(MsgU32(o->Msg(MSG_DbOType, nullptr)), c.kind);
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntType, nullptr)), c.type);
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntKindCode, nullptr)), c.menu);
    }
}

// A box entered from any corner is kept with its origin at the top-left.
TEST_F(Diagrams, TextBoxIsKeptInOrder)
{
    const struct {
        GPOINT2D origin;
        GSIZE2 size;
    } cases[] = {{{4, 3}, {-3, -2}}, {{1, 5}, {3, 2}}, {{4, 5}, {-3, 2}}};
    for (const auto& c : cases) {
        auto* t = MText(u"A", c.origin, c.size);
        EXPECT_DOUBLE_EQ(t->Origin().x, 1);
        EXPECT_DOUBLE_EQ(t->Origin().y, 5);
        EXPECT_DOUBLE_EQ(t->Size().cx, 3);
        EXPECT_DOUBLE_EQ(t->Size().cy, 2);
        const auto* box = static_cast<const GEXT3REC*>(t->Msg(MSG_EntGetExtents, nullptr));
        ASSERT_NE(box, nullptr);
        EXPECT_DOUBLE_EQ(box->lo.y, 3);
        EXPECT_DOUBLE_EQ(box->hi.x, 4);
    }
}

// A text of font 0 takes the current font; a scale factor above 0
// multiplies the height, others change nothing; a turn moves the origin
// only.
TEST_F(Diagrams, TextFontScaleAndTurn)
{
    auto* t = MText(u"A", {1, 0});
    EXPECT_EQ(t->FontId(), kCurrentFont);
    const struct {
        double factor, height;
    } scales[] = {{0, 0.16}, {-1, 0.16}, {2, 0.32}};
    for (const auto& c : scales) {
        double f = c.factor;
        t->Msg(MSG_EntScale, &f);
        EXPECT_DOUBLE_EQ(t->Style().height, c.height) << c.factor;
    }
    TMATD turn{};
    TMIdentity(&turn);
    TMRotXY(&turn, 1.570796326794897);
    t->Msg(MSG_EntTransform, &turn);
    EXPECT_NEAR(t->Origin().x, 0, 1e-12);
    EXPECT_NEAR(t->Origin().y, 1, 1e-12);
    EXPECT_DOUBLE_EQ(t->Size().cx, 4);
    EXPECT_DOUBLE_EQ(t->Size().cy, 1);
}

// Drawing sends the text in its box; a pick or extents processor gets the
// whole box filled instead, so that text too small to draw still picks.
TEST_F(Diagrams, TextDrawsInItsBoxAndPicksByTheBox)
{
    auto* t = MText(u"One\ntwo", {1, 5}, {3, 2});
    GeoRecorder view;
    t->Msg(MSG_EntDraw, &view);
    ASSERT_EQ(view.texts.size(), 1u);
    EXPECT_EQ(view.texts[0].text, u"One\ntwo");
    EXPECT_EQ(view.texts[0].align, 0u);
    EXPECT_DOUBLE_EQ(view.texts[0].rect[0], 1);
    EXPECT_DOUBLE_EQ(view.texts[0].rect[1], 5);
    EXPECT_DOUBLE_EQ(view.texts[0].rect[2], 4);
    EXPECT_DOUBLE_EQ(view.texts[0].rect[3], 3);
    for (bool pick : {true, false}) {
        GeoRecorder gp;
        gp.pick = pick;
        gp.extents = !pick;
        t->Msg(MSG_EntDraw, &gp);
        EXPECT_TRUE(gp.texts.empty());
        ASSERT_EQ(gp.Count(MSG_GPFillRect2), 1);
        EXPECT_DOUBLE_EQ(gp.lastFill.w, 3);
    }
    const struct {
        GPOINT3D pt;
        bool hit;
    } hits[] = {{{2, 4, 0}, true}, {{1, 3, 0}, true}, {{0.9, 4, 0}, false}, {{2, 5.1, 0}, false}};
    for (const auto& h : hits) {
        MSGS_EntHitTest m{h.pt, nullptr, nullptr, 0};
        EXPECT_EQ(t->Msg(MSG_EntHitTest, &m) != nullptr, h.hit) << h.pt.x << "," << h.pt.y;
    }
}

// The object command in any letter case edits a copy; others go on.
TEST_F(Diagrams, EditTextInAnyCaseEditsACopy)
{
    for (const char16_t* word : {u"EDITTEXT;", u"edittext;", u"EditText;"}) {
        auto* t = MText(u"A");
        EXPECT_NE(t->Msg(MSG_ScriptRunText, const_cast<char16_t*>(word)), nullptr);
        auto* copy = static_cast<IMObject*>(t->Msg(MSG_DbPrior, nullptr));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(MsgU32(copy->Msg(MSG_DbOType, nullptr)), 0x6003Au);
        auto* text = static_cast<IStr*>(copy->Msg(MSG_EntGetTextStr, nullptr));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::u16string(text->StrText()), u"A");
        EXPECT_NE(text, t->TextStr());
        copy->Msg(MSG_DlgEnd, nullptr);
        EXPECT_EQ(static_cast<CKvwMText*>(static_cast<IEntity*>(copy))->EditDialog(), nullptr);
    }
    auto* t = MText(u"B");
    auto* before = t->Msg(MSG_DbPrior, nullptr);
    t->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"EDITTEXTS;"));
    EXPECT_EQ(t->Msg(MSG_DbPrior, nullptr), before);
}

// Written and read back in both text forms; an empty text is not written
// and a record with an empty or unterminated text is dropped.
TEST_F(Diagrams, TextRecordsRoundTripAndRefuseEmptyText)
{
    for (uint32_t version : {39u, 49u}) {
        SCOPED_TRACE(version);
        auto* t = MText(u"Wall\u00e9", {1.5, 2.5}, {3, 1});
        TXSTYLE s{0.25, 1.5, 1.75, 0.5, 0x10203, 7, 0x1FF};
        EXPECT_TRUE(MDMObjSetData(t, u"txstyle", &s, MDT_TEXTSTYLE));
        Bytes rec = Record(t, version);
        const size_t textBytes = version >= 40 ? 12 : 6;
        EXPECT_EQ(MsgI32(t->Msg(MSG_DocRecSize, MsgParm(version))), static_cast<int32_t>(56 + textBytes));
        auto* back = static_cast<CKvwMText*>(MakeKvwMText(doc, Entities()));
        ASSERT_TRUE(ReadRecord(back, rec, version));
        EXPECT_EQ(std::u16string(back->TextStr()->StrText()), u"Wall\u00e9");
        EXPECT_DOUBLE_EQ(back->Origin().x, 1.5);
        EXPECT_DOUBLE_EQ(back->Size().cx, 3);
        EXPECT_FLOAT_EQ(static_cast<float>(back->Style().bearing), 0.5f);
        EXPECT_EQ(back->Style().flags, 0x0203u);
        EXPECT_EQ(back->Style().justification, 0xFF);
        EXPECT_EQ(back->Style().styleId, 7);
        const size_t body = 56 + textBytes;
        EXPECT_EQ(Body(Record(back, version), body), Body(rec, body));
    }
    auto* empty = MText(u"");
    EXPECT_EQ(MsgI32(empty->Msg(MSG_DocRecSize, MsgParm(49))), -1);
    const struct {
        const char* name;
        std::string text;
        bool terminated;
    } refused[] = {{"empty", "", true}, {"unterminated", "A", false}};
    for (const auto& c : refused) {
        Bytes rec = Framed(49, kvdrawgen::kMTextType, kvdrawgen::MTextBody(49, {}, c.text, c.terminated));
        auto* o = MakeKvwMText(doc, Entities());
        EXPECT_FALSE(ReadRecord(o, rec, 49)) << c.name;
    }
}

// Shape records of versions 0 to 2 (and a later one, read as 2) from both
// text forms; the writer always writes version 2.
TEST_F(Diagrams, ShapeRecordsOfEveryVersionRead)
{
    const struct {
        uint32_t file;
        uint8_t recVersion;
        bool open, shadow;
    } cases[] = {{39, 0, false, false}, {49, 0, false, false}, {49, 1, true, false}, {39, 2, true, true}, {49, 2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.file) + " v" + std::to_string(c.recVersion));
        kvdrawgen::GShapeFields f;
        f.recVersion = c.recVersion;
        f.cx = 3;
        f.cy = -1;
        f.kind = 2;
        f.open = 1;
        f.shadow = 1;
        f.textColor = 0xFF00FF00;
        Bytes rec = Framed(c.file, kvdrawgen::kGShapeType, kvdrawgen::GShapeBody(c.file, f, "Start"), true);
        auto* s = static_cast<CKvwGShape*>(MakeKvwGShape(doc, Entities()));
        ASSERT_TRUE(ReadRecord(s, rec, c.file));
        EXPECT_EQ(std::u16string(s->Label()->StrText()), u"Start");
        EXPECT_DOUBLE_EQ(s->Centre().x, 3);
        EXPECT_EQ(s->Kind(), 2u);
        EXPECT_EQ(s->IsOpenContainer(), c.open);
        EXPECT_EQ(s->HasShadow(), c.shadow);
        EXPECT_EQ(MsgU32(s->Msg(MSG_EntGetColor, MsgParm(COLORSEL_TEXT))), 0xFF00FF00u);
        Bytes out = Record(s, c.file);
        const size_t label = c.file >= 40 ? 12 : 6;
        EXPECT_EQ(out[out.size() - label - 62], 2) << "written as version 2";
    }
    kvdrawgen::GShapeFields later;
    later.recVersion = 7;
    auto* s = static_cast<CKvwGShape*>(MakeKvwGShape(doc, Entities()));
    EXPECT_TRUE(ReadRecord(s, Framed(49, kvdrawgen::kGShapeType, kvdrawgen::GShapeBody(49, later, "L"), true), 49));
    // Cut short of its version's fields, or with its label unterminated.
    Bytes full = Framed(49, kvdrawgen::kGShapeType, kvdrawgen::GShapeBody(49, {}, "L"), true);
    Bytes cut(full.begin(), full.end() - 8);
    cut[0] = static_cast<uint8_t>(cut.size());
    cut[1] = static_cast<uint8_t>(cut.size() >> 8);
    auto* shortOne = MakeKvwGShape(doc, Entities());
    EXPECT_FALSE(ReadRecord(shortOne, cut, 49));
    auto* open = MakeKvwGShape(doc, Entities());
    EXPECT_FALSE(ReadRecord(open, Framed(49, kvdrawgen::kGShapeType, kvdrawgen::GShapeBody(49, {}, "L", false), true), 49));
}

// A circle's width follows its height; the link points lie on the edge
// middles and the centre.
TEST_F(Diagrams, ShapeBoxAndLinkPoints)
{
    auto* circle = Shape(u"Circle", {1, 1}, {3, 1});
    EXPECT_DOUBLE_EQ(circle->Size().cx, 1);
    EXPECT_DOUBLE_EQ(circle->Radius(), 0.5);
    EXPECT_DOUBLE_EQ(circle->Extents().lo.x, 0.5);
    EXPECT_DOUBLE_EQ(circle->Extents().hi.y, 1.5);
    auto* s = Shape(u"Rect", {0, 0}, {2, 1});
    const struct {
        int32_t index;
        bool given;
        GPOINT3D pt;
    } cases[] = {{0, true, {0, -0.5, 0}}, {1, true, {0, 0.5, 0}}, {2, true, {-1, 0, 0}},
                 {3, true, {1, 0, 0}},    {4, true, {0, 0, 0}},    {5, false, {}},  {-1, false, {}}};
    for (const auto& c : cases) {
        bool given = false;
        GPOINT3D pt = LinkPoint(s, c.index, &given);
        EXPECT_EQ(given, c.given) << c.index;
        if (c.given) {
            EXPECT_DOUBLE_EQ(pt.x, c.pt.x) << c.index;
            EXPECT_DOUBLE_EQ(pt.y, c.pt.y) << c.index;
            EXPECT_DOUBLE_EQ(pt.z, 0) << c.index;
        }
    }
    double factor = 0;
    s->Msg(MSG_EntScale, &factor);
    EXPECT_DOUBLE_EQ(s->TextHeight(), 0.15);
    factor = -1;
    s->Msg(MSG_EntScale, &factor);
    EXPECT_DOUBLE_EQ(s->TextHeight(), 0.15);
}

// Each kind draws its outline; a kind from a damaged file draws a bevel
// frame and lists its number.
TEST_F(Diagrams, ShapeKindsDrawTheirOutlines)
{
    const struct {
        uint32_t kind;
        uint32_t outline;
    } cases[] = {{0, MSG_GPRect2},   {1, MSG_GPRoundRect2}, {2, MSG_GPPolygon2}, {3, MSG_GPRoundRect2},
                 {4, MSG_GPCircle2}, {5, MSG_GPEllipse2},   {6, MSG_GPPolygon2}, {9, MSG_GPFrame2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        kvdrawgen::GShapeFields f;
        f.kind = static_cast<uint16_t>(c.kind);
        f.shadow = 1;
        auto* s = MakeKvwGShape(doc, Entities());
        ASSERT_TRUE(ReadRecord(s, Framed(49, kvdrawgen::kGShapeType, kvdrawgen::GShapeBody(49, f, "K"), true), 49));
        GeoRecorder gp;
        s->Msg(MSG_EntDraw, &gp);
        EXPECT_EQ(gp.Count(c.outline), 1);
        if (c.kind == 9) {
            EXPECT_EQ(gp.frameStyle, 8);
        }
    }
    ObjRef<IStr> number(MakeStr());
    CKvwGShape::KindName(9, number.Get());
    EXPECT_EQ(std::u16string(number->StrText()), u"9");
    ObjRef<IStr> name(MakeStr());
    CKvwGShape::KindName(2, name.Get());
    EXPECT_EQ(std::u16string(name->StrText()), u"Diamond");
}

// The label is drawn centred with the sheet's name in place of the
// placeholder; the stored label keeps it.
TEST_F(Diagrams, LabelShowsTheSheetNameAndKeepsThePlaceholder)
{
    auto* s = Shape(u"Diamond");
    SetLabel(s, u"On %CurSheet%");
    GeoRecorder gp;
    s->Msg(MSG_EntDraw, &gp);
    ASSERT_EQ(gp.texts.size(), 1u);
    EXPECT_EQ(gp.texts[0].align, 3u);
    EXPECT_EQ(gp.texts[0].text.find(u"%CurSheet%"), std::u16string::npos);
    EXPECT_EQ(gp.texts[0].text.rfind(u"On ", 0), 0u);
    EXPECT_EQ(std::u16string(s->Label()->StrText()), u"On %CurSheet%");
}

// A closed container draws its figure, not its children; a view on its
// sub-list draws the children only; an open one draws both.
TEST_F(Diagrams, ContainersDrawTheirChildrenWhereTheyShow)
{
    auto* s = Shape(u"Rect");
    auto* child = Shape(u"Ellipse", {0, 0}, {1, 0.5}, s);
    (void)child;
    const uint32_t id = MsgU32(s->Msg(MSG_DbId, nullptr));
    const struct {
        const char* name;
        uint8_t open;
        uint32_t sheet;
        int rects, ellipses;
    } cases[] = {{"closed", 0, 0, 1, 0}, {"closed, own view", 0, id, 0, 1}, {"open", 1, 0, 1, 1}};
    for (const auto& c : cases) {
        uint8_t open = c.open;
        EXPECT_TRUE(MDMObjSetData(s, u"open_container", &open, MDT_BOOL));
        EXPECT_EQ(MsgU32(s->Msg(MSG_EntIsClosedContainer, nullptr)), c.open ? 0u : 1u);
        GeoRecorder gp;
        gp.sheet = c.sheet;
        s->Msg(MSG_EntDraw, &gp);
        EXPECT_EQ(gp.Count(MSG_GPRect2), c.rects) << c.name;
        EXPECT_EQ(gp.Count(MSG_GPEllipse2), c.ellipses) << c.name;
    }
}

// Drops: refused by a closed container, the last child of an open one;
// a hit inside an open container answers the later of two children hit.
TEST_F(Diagrams, DropsAndHitsOnContainers)
{
    auto* s = Shape(u"Rect", {0, 0}, {4, 4});
    auto* dropped = new KvwLine(doc, Entities());
    EXPECT_EQ(MsgU32(s->Msg(MSG_DbDropRcv, static_cast<IMObject*>(dropped))), 0u);
    uint8_t open = 1;
    EXPECT_TRUE(MDMObjSetData(s, u"open_container", &open, MDT_BOOL));
    EXPECT_NE(MsgU32(s->Msg(MSG_DbDropRcv, static_cast<IMObject*>(dropped))), 0u);
    EXPECT_EQ(static_cast<IMObject*>(dropped->Msg(MSG_DbParent, nullptr)), static_cast<IMObject*>(s));
    auto* first = Shape(u"Rect", {0, 0}, {2, 2}, s);
    auto* second = Shape(u"Rect", {0.5, 0}, {2, 2}, s);
    const struct {
        GPOINT3D pt;
        IMObject* want;
    } cases[] = {{{0.2, 0, 0}, second}, {{-0.9, 0, 0}, first}, {{1.8, 1.8, 0}, s}, {{5, 5, 0}, nullptr}};
    for (const auto& c : cases) {
        MSGS_EntHitTest m{c.pt, nullptr, nullptr, 0};
        EXPECT_EQ(static_cast<IMObject*>(static_cast<IEntity*>(s->Msg(MSG_EntHitTest, &m))), c.want) << c.pt.x;
    }
    open = 0;
    EXPECT_TRUE(MDMObjSetData(s, u"open_container", &open, MDT_BOOL));
    MSGS_EntHitTest m{{0.2, 0, 0}, nullptr, nullptr, 0};
    EXPECT_EQ(static_cast<IMObject*>(static_cast<IEntity*>(s->Msg(MSG_EntHitTest, &m))), static_cast<IMObject*>(s));
}

// The handles resize a shape about the side held, or about its centre.
TEST_F(Diagrams, ShapeHandlesResizeTheBox)
{
    auto* s = Shape(u"Rect", {0, 0}, {2, 1});
    KvwRecorder engine, canvas;
    uint32_t handle = RH_RIGHT;
    engine.hook = [&](uint32_t id, void*, void** r) {
        if (id != MSG_GPHitHandle)
            return false;
        *r = MsgParm(handle);
        return true;
    };
    canvas.answers[MSG_CanvasGetGDraw] = &engine;
    GPOINT3D cursor{1, 0, 0};
    IMObject* saved = pgp[pCsrPt0];
    pgp[pCsrPt0] = reinterpret_cast<IMObject*>(&cursor);
    MOUSEPKT pkt{};
    pkt.control = &canvas;
    EXPECT_EQ(MsgU32(s->Msg(MSG_EntCheckResize, &pkt)), 1u);
    GPOINT2D to{2, 0};
    s->Msg(MSG_EntPrepResize, &to);
    EXPECT_DOUBLE_EQ(s->Size().cx, 3);
    EXPECT_DOUBLE_EQ(s->Centre().x, 0.5);
    handle = RH_CENTER;
    cursor = GPOINT3D{2, 0, 0};
    EXPECT_EQ(MsgU32(s->Msg(MSG_EntCheckResize, &pkt)), 1u);
    to = GPOINT2D{2.5, 0.5};
    s->Msg(MSG_EntPrepResize, &to);
    pgp[pCsrPt0] = saved;
    EXPECT_DOUBLE_EQ(s->Size().cx, 4);
    EXPECT_DOUBLE_EQ(s->Size().cy, 2);
    EXPECT_DOUBLE_EQ(s->Centre().x, 0.5);
}

// The reference point answers the origin and centre questions.
TEST_F(Diagrams, ShapeAnswersItsCentreAsReferencePoint)
{
    auto* s = Shape(u"Rect", {3, 4});
    for (uint32_t code : {uint32_t{EGI_ORG_PT}, uint32_t{EGI_CEN_PT}}) {
        GPOINT3D out{};
        MSGS_EntGetInfo m{code, &out, &out};
        EXPECT_NE(s->Msg(MSG_EntGetInfo, &m), nullptr);
        EXPECT_DOUBLE_EQ(out.x, 3);
        EXPECT_DOUBLE_EQ(out.y, 4);
    }
    // Link points by index go to the base, which asks the shape.
    double index = 1;
    GPOINT3D out{};
    MSGS_EntGetInfo m{EGI_LINK_PT, &index, &out};
    EXPECT_NE(s->Msg(MSG_EntGetInfo, &m), nullptr);
    EXPECT_DOUBLE_EQ(out.y, 4.5);
}

// The folder maker puts the box's lower-right corner at the point, and
// makes the container's two events.
TEST_F(Diagrams, FolderShapeIsAContainerWithItsCornerAtThePoint)
{
    const GPOINT2D at{10, 20};
    const GSIZE2 size{4, 2};
    auto* folder = static_cast<CKvwGShape*>(static_cast<IEntity*>(MakeFolderShape(doc, &at, &size)));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->Msg(MSG_DbParent, nullptr), nullptr);
    EXPECT_EQ(folder->Kind(), uint32_t{KVW_GS_FOLDER});
    EXPECT_DOUBLE_EQ(folder->Centre().x, 8);
    EXPECT_DOUBLE_EQ(folder->Centre().y, 21);
    EXPECT_DOUBLE_EQ(folder->TextHeight(), 0.12);
    EXPECT_TRUE(MsgBool(folder->Msg(MSG_EntIsContainer, nullptr)));
    MSGS_DbFindEvent dbl{EVT_DBLCLICK, nullptr};
    EXPECT_NE(folder->Msg(MSG_DbFindEvent, &dbl), nullptr);
    Entities()->Msg(MSG_DbAppend, static_cast<IEntity*>(folder));
    EXPECT_EQ(MakeFolderShape(doc, nullptr, &size), nullptr);
}

// Links: the elbow through the middle height, heads straight up or down.
TEST_F(Diagrams, LinksDrawTheirTypeAndHeads)
{
    auto* a = Shape(u"Rect", {0, -0.5}, {2, 1});
    auto* b = Shape(u"Rect", {4, 2.5}, {2, 1});
    // From a's top (0, 0) to b's bottom (4, 2).
    auto* link = Link(a, 1, b, 0);
    EXPECT_DOUBLE_EQ(link->StartPoint().y, 0);
    EXPECT_DOUBLE_EQ(link->EndPoint().x, 4);
    GeoRecorder gp;
    link->Msg(MSG_EntDraw, &gp);
    ASSERT_EQ(gp.lines.size(), 1u);
    const std::vector<GPOINT2D> elbow{{0, 0}, {0, 1}, {4, 1}, {4, 2}};
    ASSERT_EQ(gp.lines[0].size(), elbow.size());
    for (size_t i = 0; i < elbow.size(); ++i) {
        EXPECT_DOUBLE_EQ(gp.lines[0][i].x, elbow[i].x) << i;
        EXPECT_DOUBLE_EQ(gp.lines[0][i].y, elbow[i].y) << i;
    }
    const struct {
        GPOINT3D s, e;
        double start, end;
    } heads[] = {{{0, 0, 0}, {4, 2, 0}, 4.712388981, 1.570796327},
                 {{4, 2, 0}, {0, 0, 0}, 1.570796327, 4.712388981},
                 {{0, 0, 0}, {4, 0, 0}, 4.712388981, 4.712388981}};
    for (const auto& h : heads) {
        EXPECT_EQ(CKvwGSLink::StartHeadAngle(h.s, h.e), h.start);
        EXPECT_EQ(CKvwGSLink::EndHeadAngle(h.s, h.e), h.end);
    }
    // Key points 0 and 1 give the ends; others none.
    for (int32_t k : {0, 1, 2}) {
        GPOINT3D pt{9, 9, 9};
        MSGS_EntGetLinkPt q{k, &pt};
        EXPECT_EQ(MsgBool(link->Msg(MSG_EntGetKeyPoint, &q)), k < 2);
        if (k < 2) {
            EXPECT_DOUBLE_EQ(pt.x, k == 0 ? 0 : 4);
        }
    }
}

// The ends follow a moved shape at the next drawing; a link moved alone
// stays where its shapes are.
TEST_F(Diagrams, LinkEndsFollowTheirShapes)
{
    auto* a = Shape(u"Rect", {0, 0}, {2, 1});
    auto* b = Shape(u"Rect", {6, 0}, {2, 1});
    auto* link = Link(a, 3, b, 2, KVW_LINK_DIRECT);
    EXPECT_DOUBLE_EQ(link->StartPoint().x, 1);
    EXPECT_DOUBLE_EQ(link->EndPoint().x, 5);
    TMATD move{};
    TMIdentity(&move);
    TMTran(&move, 0, 3, 0);
    b->Msg(MSG_EntTransform, &move);
    GeoRecorder gp;
    link->Msg(MSG_EntDraw, &gp);
    EXPECT_DOUBLE_EQ(link->EndPoint().y, 3);
    EXPECT_EQ(gp.Count(MSG_GPLine2XY), 1);
    EXPECT_DOUBLE_EQ(gp.lastLine.y2, 3);
    link->Msg(MSG_EntTransform, &move);
    EXPECT_DOUBLE_EQ(link->StartPoint().y, 0);
    EXPECT_DOUBLE_EQ(link->EndPoint().y, 3);
}

// A link's body round-trips; its ends come back from the references after
// the post-load pass.
TEST_F(Diagrams, LinkRecordRoundTripsAndTakesItsEndsAfterLoading)
{
    kvdrawgen::GSLinkFields f;
    f.type = 2;
    f.length = 0.25f;
    f.width = 0.125f;
    f.shape = 3;
    f.thick = 1;
    f.flags = 0x2;
    for (uint8_t first : {uint8_t{0}, uint8_t{0xAA}}) {
        f.recVersion = first;
        auto* link = static_cast<CKvwGSLink*>(MakeKvwGSLink(doc, Entities()));
        ASSERT_TRUE(ReadRecord(link, Framed(49, kvdrawgen::kGSLinkType, kvdrawgen::GSLinkBody(f)), 49));
        EXPECT_EQ(link->Type(), 2u);
        EXPECT_EQ(link->ArrowStyle().length, 0.25f);
        EXPECT_EQ(link->ArrowStyle().style, 3);
        EXPECT_EQ(link->ArrowStyle().thick, 1);
        EXPECT_FALSE(link->HasStartArrow());
        EXPECT_TRUE(link->HasEndArrow());
        EXPECT_DOUBLE_EQ(link->StartPoint().x, 0);
        f.recVersion = 0;
        EXPECT_EQ(Body(Record(link, 49), 13), kvdrawgen::GSLinkBody(f));
    }
    auto* a = Shape(u"Rect", {0, 0}, {2, 1});
    auto* link = static_cast<CKvwGSLink*>(MakeKvwGSLink(doc, Entities()));
    LINKID id{};
    id.refid = MsgU32(a->Msg(MSG_DbId, nullptr));
    id.reftype = EGI_LINK_PT;
    id.linkref = GPOINT3D{3, 0, 0};
    id.refpt = GPOINT3D{7, 8, 0};
    MakeAtrLinkRef(link, &id, 2);
    EXPECT_DOUBLE_EQ(link->EndPoint().x, 0);
    link->Msg(MSG_DocPostLoad, nullptr);
    EXPECT_DOUBLE_EQ(link->EndPoint().x, 1);
    EXPECT_DOUBLE_EQ(link->EndPoint().y, 0);
}

namespace {

// The objects of one kind in the list and the lists under it, in order.
void CollectKind(IMObject* list, uint32_t kind, std::vector<IMObject*>* out)
{
    auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
    for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
         c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
        if (MsgU32(c->Msg(MSG_DbOType, nullptr)) == kind)
            out->push_back(c);
        CollectKind(c, kind, out);
    }
}

std::vector<IMObject*> OfKind(CKvwFile* file, uint32_t kind)
{
    std::vector<IMObject*> out;
    CollectKind(file->DocGetEntList(), kind, &out);
    return out;
}

// Each link runs from the middle of the right edge of the shape before it
// to the middle of the left edge of the one after it.
void ExpectLinksOnTheirShapes(CKvwFile* file)
{
    std::vector<IMObject*> shapes = OfKind(file, 0x6003C);
    const std::vector<IMObject*> links = OfKind(file, 0x6003D);
    // The first shape holds one of its own, which no link joins.
    ASSERT_EQ(shapes.size(), 4u);
    shapes.erase(shapes.begin() + 1);
    ASSERT_EQ(links.size(), 2u);
    for (size_t i = 0; i < links.size(); ++i) {
        auto* link = static_cast<CKvwGSLink*>(static_cast<IEntity*>(links[i]));
        GeoRecorder gp;
        link->Msg(MSG_EntDraw, &gp);
        auto* from = static_cast<CKvwGShape*>(static_cast<IEntity*>(shapes[i]));
        auto* to = static_cast<CKvwGShape*>(static_cast<IEntity*>(shapes[i + 1]));
        EXPECT_DOUBLE_EQ(link->StartPoint().x, from->Extents().hi.x) << i;
        EXPECT_DOUBLE_EQ(link->StartPoint().y, from->Centre().y) << i;
        EXPECT_DOUBLE_EQ(link->EndPoint().x, to->Extents().lo.x) << i;
        EXPECT_DOUBLE_EQ(link->EndPoint().y, to->Centre().y) << i;
    }
}

} // namespace

// A diagram read from a file: its links find their shapes, follow a moved
// one, and find them again once the drawing is written and read back.
TEST_F(Diagrams, ADiagramsLinksFindTheirShapesThroughAMoveAndASave)
{
    // The reader makes the link references through the attribute registry.
    IMObject* savedRegistry = pgp[hAtrMgr];
    pgp[hAtrMgr] = nullptr;
    IAtrMgr* registry = MakeAtrMgr();
    ASSERT_NE(registry, nullptr);
    AtrRegisterMakers(registry);
    const Bytes file = kvdrawgen::DiagramDrawing(3);
    auto* first = new CKvwFile();
    ASSERT_TRUE(ReadDrawingImage(first, file.data(), file.size()));
    ExpectLinksOnTheirShapes(first);
    // The middle shape moves up: both its links follow.
    std::vector<IMObject*> shapes = OfKind(first, 0x6003C);
    ASSERT_EQ(shapes.size(), 4u);
    TMATD up{};
    TMIdentity(&up);
    TMTran(&up, 0, 2, 0);
    shapes[2]->Msg(MSG_EntTransform, &up);
    ExpectLinksOnTheirShapes(first);
    ObjRef<IArray> image(BuildDrawingImage(first, 49));
    ASSERT_TRUE(image);
    auto* second = new CKvwFile();
    ASSERT_TRUE(ReadDrawingImage(second, static_cast<const uint8_t*>(image->ArrayData()), image->ArrayCount()));
    ExpectLinksOnTheirShapes(second);
    EXPECT_DOUBLE_EQ(static_cast<CKvwGShape*>(static_cast<IEntity*>(OfKind(second, 0x6003C)[2]))->Centre().y, 2);
    for (CKvwFile* f : {first, second}) {
        f->Release();
        if (pgp[hCurDoc] == f)
            pgp[hCurDoc] = nullptr;
    }
    registry->Release();
    pgp[hAtrMgr] = savedRegistry;
}
