// The symbol kind: where the copies of a definition land, how the engine's
// transform state, colours and nesting are put back, steps that would never
// end, its records in every version, and the definition looked up by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../tables/TablesFixture.h"
#include "FillTableAt.h"
#include "fills/CKvwFStyle5.h"
#include "entities/geom/CKvwLine2.h"
#include "fills/FStyleMakers.h"

namespace {

using kvdrawgen::DrawingGen;
using kvdrawgen::LeBytes;

// A drawing engine with a real transform stack that records where each
// drawn point of a symbol lands, and keeps the state a fill must restore.
class SymEngine : public IGeoProc {
public:
    SymEngine() : stack(MakeTMStack()) {}
    ~SymEngine() override { stack->Release(); }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_GPGetTMStack: return stack;
        case MSG_GPToggleNoModelTM: noModel ^= 1; return MsgParm(noModel);
        case MSG_GPTMChanged: ++changed; return nullptr;
        case MSG_GPUnitsPerPixel: *static_cast<double*>(parm) = unitsPerPixel; return MsgParm(1);
        case MSG_GPGetLineColor: return MsgParm(line);
        case MSG_GPGetFillColor: return MsgParm(fill);
        case MSG_GPSetLineColor: line = MsgU32(parm); return nullptr;
        case MSG_GPSetFillColor: fill = MsgU32(parm); return nullptr;
        case MSG_GPSetLineWeight: ++weights; return nullptr;
        case MSG_GPDevToWorld2: {
            auto* c = static_cast<MSGS_GPConvert*>(parm);
            auto* in = static_cast<int32_t*>(c->in);
            auto* out = static_cast<GPOINT2D*>(c->out);
            *out = GPOINT2D{in[0] / 10.0, -in[1] / 10.0};
            return MsgParm(1);
        }
        }
        return nullptr;
    }
    // A point of the definition goes through the top transform.
    void Land(GPOINT2D p)
    {
        stack->Msg(MSG_TMXformP2, &p);
        landed.push_back({std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000});
    }
    IMObject* stack;
    uint32_t noModel = 1;
    uint32_t line = 11;
    uint32_t fill = 22;
    double unitsPerPixel = 0.01;
    int changed = 0;
    int weights = 0;
    std::vector<std::pair<double, double>> landed;
};

// An object of a definition: on drawing it reports its point, and may fill
// with a style (as an object filled with a symbol style would).
class SymDot : public CKvwEntity {
public:
    SymDot(IMObject* doc, IMObject* owner, GPOINT2D at) : CKvwEntity(doc, nullptr), m_at(at)
    {
        owner->Msg(MSG_DbAppend, this);
    }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_EntDuplicate) {
            // Into the given parent, as a definition's copy brings its objects.
            auto* m = static_cast<const MSGS_EntDuplicate*>(parm);
            auto* copy = new SymDot(Document(), m->parent, m_at);
            MSGS_EntFinishCopy finish{0, copy};
            Msg(MSG_EntFinishCopy, &finish);
            return static_cast<IMObject*>(copy);
        }
        if (id == MSG_EntDraw) {
            auto* g = static_cast<SymEngine*>(static_cast<IGeoProc*>(parm));
            g->Land(m_at);
            g->GPSetLineColor(99);
            if (fillWith) {
                // A box on one grid point: one copy.
                GPOINT2D box[2] = {{0, 0}, {0, 0}};
                MSGS_FStyleFill m{g, box};
                fillWith->Msg(MSG_FStyleFill, &m);
            }
            return nullptr;
        }
        return CKvwEntity::Msg(id, parm);
    }
    IMObject* fillWith = nullptr;

private:
    GPOINT2D m_at;
};

// A symbol definition: a name the document finds it by, an origin point,
// objects in its sub-list.
class SymDef : public CKvwEntity {
public:
    SymDef(IMObject* doc, const char16_t* name, GPOINT3D origin) : SymDef(doc, name, origin, nullptr)
    {
        static_cast<IMObject*>(doc->Msg(MSG_DocGetSymDefList, nullptr))->Msg(MSG_DbAppend, this);
        doc->Msg(MSG_DocAssignId, this);
    }
    // A copy: in the given parent when there is one; the copying gives the id.
    SymDef(IMObject* doc, const char16_t* name, GPOINT3D origin, IMObject* parent) :
        CKvwEntity(doc, nullptr), m_origin(origin)
    {
        m_name = MakeStr(name);
        if (parent)
            parent->Msg(MSG_DbAppend, this);
    }
    ~SymDef() override { m_name->Release(); }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbOType: return MsgParm(0x6000B);
        case MSG_EntDuplicate: {
            auto* m = static_cast<const MSGS_EntDuplicate*>(parm);
            IMObject* parent = m->parent ? static_cast<IMObject*>(m->parent) : static_cast<IMObject*>(Msg(MSG_DbParent, nullptr));
            auto* copy = new SymDef(Document(), m_name->StrText(), m_origin, parent);
            MSGS_EntFinishCopy finish{0, copy};
            Msg(MSG_EntFinishCopy, &finish);
            return static_cast<IMObject*>(copy);
        }
        case MSG_EntGetInfo: {
            auto* m = static_cast<MSGS_EntGetInfo*>(parm);
            if (m->code != EGI_ORG_PT)
                return nullptr;
            *static_cast<GPOINT3D*>(m->out) = m_origin;
            return MsgParm(1);
        }
        case MSG_MDMEnumObjData: {
            auto* m = static_cast<MSGS_MDMEnumObjData*>(parm);
            auto* mdm = AsView<IMetadata>(m->metadata);
            EnumDataStart(m->parm, mdm, u"symdef");
            MSGS_MDMDataItem item{m->parm, u"name", &m_name, MDT_STR, nullptr, nullptr, nullptr, 0};
            m->metadata->Msg(MSG_MDMDataItem, &item);
            EnumDataEnd(m->parm, mdm);
            return nullptr;
        }
        }
        return CKvwEntity::Msg(id, parm);
    }
    uint32_t Id() { return MsgU32(Msg(MSG_DbId, nullptr)); }

private:
    IStr* m_name;
    GPOINT3D m_origin;
};

class SymbolFillTest : public TablesFixture {
protected:
    void SetUp() override
    {
        TablesFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
    }
    void TearDown() override
    {
        IMObject* md = pgp[hMetadata];
        TablesFixture::TearDown();
        if (md)
            md->Release();
    }
    CKvwFStyle5* Symbol(const char16_t* name, const char16_t* symbol, double step = 1.0)
    {
        MSGS_FStyleAdd m{FSTYLE_SYMBOL, name, 0};
        auto* s = static_cast<CKvwFStyle5*>(static_cast<IMObject*>(doc->Msg(MSG_FStyleAdd, &m)));
        s->Rec().symbolName->StrSet(symbol);
        s->Rec().xStep = step;
        s->Rec().yStep = step;
        s->Rec().xScale = 1.0;
        s->Rec().yScale = 1.0;
        return s;
    }
    void Fill(IMObject* style, GPOINT2D a, GPOINT2D b)
    {
        GPOINT2D box[2] = {a, b};
        MSGS_FStyleFill m{&engine, box};
        EXPECT_EQ(style->Msg(MSG_FStyleFill, &m), nullptr);
    }
    using Points = std::vector<std::pair<double, double>>;
    SymEngine engine;
};

TEST_F(SymbolFillTest, TwelveCopiesRowByRowFromTheLowestY)
{
    auto* def = new SymDef(doc, u"Dot", {0, 0, 0});
    new SymDot(doc, def, {0, 0});
    CKvwFStyle5* style = Symbol(u"Dots", u"dot");
    Fill(style, {0.5, 0.5}, {2.5, 1.5});
    EXPECT_EQ(engine.landed, (Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2},
                                 {2, 2}, {3, 2}}));
    EXPECT_EQ(style->Rec().symbolId, def->Id());
}

TEST_F(SymbolFillTest, EachCopyPlacesTheOriginScaledAndTurnedAtItsGridPoint)
{
    struct Case {
        const char* what;
        GPOINT3D origin;
        GPOINT2D point;
        double xScale, yScale, turn;
        Points first;   // where the point lands in the first two copies
    } const cases[] = {
        {"origin (10, 10) at each grid point", {10, 10, 0}, {10, 10}, 1, 1, 0, {{0, 0}, {1, 0}}},
        {"a point one right of the origin", {10, 10, 0}, {11, 10}, 1, 1, 0, {{1, 0}, {2, 0}}},
        {"scales 2 and 0.5 about the origin", {0, 0, 0}, {1, 1}, 2, 0.5, 0, {{2, 0.5}, {3, 0.5}}},
        {"a quarter turn about the origin", {0, 0, 0}, {1, 0}, 1, 1, 1.570796327, {{0, 1}, {1, 1}}},
    };
    char16_t next = u'a';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.landed.clear();
        const char16_t name[] = {u'S', next++, 0};
        auto* def = new SymDef(doc, name, c.origin);
        new SymDot(doc, def, c.point);
        CKvwFStyle5* style = Symbol(u"Dots", name);
        style->Rec().xScale = c.xScale;
        style->Rec().yScale = c.yScale;
        style->Rec().patternRotation = c.turn;
        // The box lies on the first row's grid points whatever the turn.
        Fill(style, {0, 0}, {0.1, 0.1});
        ASSERT_GE(engine.landed.size(), 2u);
        if (c.turn == 0) {
            EXPECT_EQ(Points(engine.landed.begin(), engine.landed.begin() + 2), c.first);
        } else {
            EXPECT_NE(std::find(engine.landed.begin(), engine.landed.end(), c.first[0]), engine.landed.end());
        }
    }
}

TEST_F(SymbolFillTest, TheTransformStateTheColoursAndTheStackArePutBack)
{
    auto* def = new SymDef(doc, u"Dot", {0, 0, 0});
    new SymDot(doc, def, {0, 0});
    CKvwFStyle5* style = Symbol(u"Dots", u"Dot");
    double hundred[3] = {100, 100, 1};
    engine.stack->Msg(MSG_TMPush, nullptr);
    engine.stack->Msg(MSG_TMScale, hundred);
    struct Case {
        const char* what;
        uint32_t noModel;
        Points first;
    } const cases[] = {
        // Off: the box was already transformed; the copies skip the model transform.
        {"transform off", 1, {{0, 0}, {1, 0}}},
        // On: the copies go through it.
        {"transform on", 0, {{0, 0}, {100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.landed.clear();
        engine.noModel = c.noModel;
        engine.line = 11;
        engine.fill = 22;
        Fill(style, {0, 0}, {1.5, 0.5});
        ASSERT_GE(engine.landed.size(), 2u);
        EXPECT_EQ(Points(engine.landed.begin(), engine.landed.begin() + 2), c.first);
        EXPECT_EQ(engine.noModel, c.noModel);
        EXPECT_EQ(engine.line, 11u);
        EXPECT_EQ(engine.fill, 22u);
        GPOINT2D p{1, 1};
        engine.stack->Msg(MSG_TMXformP2, &p);
        EXPECT_EQ(p.x, 100.0);
    }
}

TEST_F(SymbolFillTest, StepsThatCannotAdvanceDrawNothingAndTinyStepsWalkOnePixel)
{
    auto* def = new SymDef(doc, u"Dot", {0, 0, 0});
    new SymDot(doc, def, {0, 0});
    struct Case {
        const char* what;
        double step;
        size_t copies;
    } const cases[] = {
        {"zero", 0.0, 0},
        {"negative", -1.0, 0},
        {"not a number", std::nan(""), 0},
        {"infinite", HUGE_VAL, 0},
        // 0.25 units a pixel over a 1 by 1 box: 0 to 1 in quarters each way.
        {"below a pixel", 1e-12, 25},
    };
    engine.unitsPerPixel = 0.25;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.landed.clear();
        Fill(Symbol(u"Dots", u"Dot", c.step), {0, 0}, {1, 1});
        EXPECT_EQ(engine.landed.size(), c.copies);
    }
}

// Far out, one side of the snapped grid can be astronomically long while
// the other comes out empty: their product is small, but the long count
// does not fit an integer.
TEST_F(SymbolFillTest, BoxesTooLongOrTooFarOutForTheGridDrawNothing)
{
    auto* def = new SymDef(doc, u"Dot", {0, 0, 0});
    new SymDot(doc, def, {0, 0});
    CKvwFStyle5* style = Symbol(u"Dots", u"Dot");
    struct Case {
        const char* what;
        GPOINT2D a, b;
    } const cases[] = {
        {"long in x, empty in y", {0, 1e300}, {1e250, 1e300}},
        {"long in y, empty in x", {1e300, 0}, {1e300, 1e250}},
        {"an infinite corner", {0, 0}, {HUGE_VAL, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.landed.clear();
        Fill(style, c.a, c.b);
        EXPECT_TRUE(engine.landed.empty());
        EXPECT_EQ(engine.noModel, 1u);
    }
}

TEST_F(SymbolFillTest, ANameOfNoDefinitionDrawsNothingAndLooksAgainNextTime)
{
    CKvwFStyle5* style = Symbol(u"Dots", u"Later");
    Fill(style, {0, 0}, {1, 1});
    EXPECT_TRUE(engine.landed.empty());
    EXPECT_EQ(style->Rec().symbolId, 0u);
    auto* def = new SymDef(doc, u"later", {0, 0, 0});
    new SymDot(doc, def, {0, 0});
    Fill(style, {0, 0}, {0.5, 0.5});
    EXPECT_FALSE(engine.landed.empty());
    EXPECT_EQ(style->Rec().symbolId, def->Id());
    // An id the drawing's index no longer holds draws nothing.
    engine.landed.clear();
    style->Rec().symbolId = def->Id() + 1000;
    Fill(style, {0, 0}, {0.5, 0.5});
    EXPECT_TRUE(engine.landed.empty());
}

// The definitions in a drawing's "Symbol Definitions" list, in order.
std::vector<IMObject*> SymDefsOf(IMObject* d)
{
    std::vector<IMObject*> out;
    auto* list = static_cast<IMObject*>(d->Msg(MSG_DocGetSymDefList, nullptr));
    auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
    for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
         o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr)))
        if (!MsgBool(o->Msg(MSG_DbIsErased, nullptr)))
            out.push_back(o);
    return out;
}

TEST_F(SymbolFillTest, AnImportedStyleBringsItsDefinitionOnceUnderTheNameItRefersTo)
{
    auto* def = new SymDef(doc, u"Brick", {1, 2, 0});
    new SymDot(doc, def, {1, 3});
    CKvwFStyle5* bricks = Symbol(u"Bricks", u"Brick");
    CKvwFStyle5* walls = Symbol(u"Walls", u"BRICK");
    CKvwFile* other = Another();
    ASSERT_NE(MakeNewKvwFStyleTbl(other, other->DocGetIBlockList()), nullptr);

    uint32_t id = AskU32(other, MSG_FStyleImport, bricks);
    auto* imported = dynamic_cast<CKvwFStyle5*>(Entry(other, id));
    ASSERT_NE(imported, nullptr);
    std::vector<IMObject*> defs = SymDefsOf(other);
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_NE(defs[0], static_cast<IMObject*>(def));
    EXPECT_EQ(Ask(defs[0], MSG_EntGetDoc), static_cast<IMObject*>(other));
    EXPECT_EQ(AskU32(defs[0], MSG_DbId), imported->Rec().symbolId);
    EXPECT_EQ(Entry(other, imported->Rec().symbolId), defs[0]);
    EXPECT_EQ(Ask(other, MSG_DocFindSymDef, imported->Rec().symbolName), defs[0]);
    // Its object came along: one copy on the grid point (0, 0) draws the
    // point one above the origin there.
    Fill(imported, {0, 0}, {0, 0});
    EXPECT_EQ(engine.landed, (Points{{0, 1}}));

    // The same style again, and another style naming the same definition:
    // no second copy.
    EXPECT_EQ(AskU32(other, MSG_FStyleImport, bricks), id);
    auto* importedWalls = dynamic_cast<CKvwFStyle5*>(Entry(other, AskU32(other, MSG_FStyleImport, walls)));
    ASSERT_NE(importedWalls, nullptr);
    EXPECT_EQ(importedWalls->Rec().symbolId, imported->Rec().symbolId);
    EXPECT_EQ(SymDefsOf(other), defs);
    // The source keeps its own definition.
    EXPECT_EQ(SymDefsOf(doc), (std::vector<IMObject*>{def}));
    EXPECT_EQ(Ask(def, MSG_EntGetDoc), static_cast<IMObject*>(doc));
}

TEST_F(SymbolFillTest, ADefinitionFillingWithItsOwnStyleIsNotEnteredAgain)
{
    auto* def = new SymDef(doc, u"Dot", {0, 0, 0});
    auto* dot = new SymDot(doc, def, {0, 0});
    CKvwFStyle5* style = Symbol(u"Dots", u"Dot");
    dot->fillWith = style;
    Fill(style, {0.5, 0.5}, {2.5, 1.5});
    EXPECT_EQ(engine.landed.size(), 12u);
}

TEST_F(SymbolFillTest, NestingThroughOtherSymbolStylesStopsAtEight)
{
    // Style i fills with definition i, whose dot fills with style i + 1.
    constexpr int kChain = 12;
    std::vector<CKvwFStyle5*> styles;
    std::vector<SymDot*> dots;
    for (int i = 0; i < kChain; ++i) {
        std::u16string name = u"D" + std::u16string(1, char16_t(u'a' + i));
        auto* def = new SymDef(doc, name.c_str(), {0, 0, 0});
        dots.push_back(new SymDot(doc, def, {0, 0}));
        styles.push_back(Symbol(name.c_str(), name.c_str(), 10.0));
    }
    for (int i = 0; i + 1 < kChain; ++i)
        dots[size_t(i)]->fillWith = styles[size_t(i) + 1];
    // One copy a level.
    Fill(styles[0], {0, 0}, {0, 0});
    EXPECT_EQ(engine.landed.size(), size_t(CKvwFStyle5::kMaxNesting));
    EXPECT_EQ(fills->SymbolFillDepth(), 0u);
}

std::vector<double> SymValues(const FSTYLEREC_SYMBOL& r)
{
    return {r.sampleSize, r.xStep, r.yStep, r.xScale, r.yScale, r.xyRotation, r.patternRotation};
}

TEST_F(SymbolFillTest, RecordsKeepTheSevenValuesAndTheNameButNotTheDefinitionsId)
{
    CKvwFStyle5* style = Symbol(u"Bricks", u"Brick");
    style->Rec().sampleSize = 5;
    style->Rec().xStep = 1.5;
    style->Rec().yStep = 2.5;
    style->Rec().xScale = 0.5;
    style->Rec().yScale = 4;
    style->Rec().xyRotation = 0.25;
    style->Rec().patternRotation = 0.75;
    style->Rec().symbolId = 1234;
    struct Case {
        uint32_t version;
        std::vector<double> values;
    } const cases[] = {
        {24, {2.0, 1.5, 2.5, 0.5, 4, 0.25, 0.0}},
        {25, {5, 1.5, 2.5, 0.5, 4, 0.25, 0.75}},
        {39, {5, 1.5, 2.5, 0.5, 4, 0.25, 0.75}},
        {40, {5, 1.5, 2.5, 0.5, 4, 0.25, 0.75}},
        {49, {5, 1.5, 2.5, 0.5, 4, 0.25, 0.75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        IMObject* table = nullptr;
        if (c.version < KVW_V25) {
            table = FillTableReadBackAt(fills, Another(), c.version);
        } else {
            CKvwFile* d = RoundTrip(c.version);
            table = static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FSTYLES));
        }
        ASSERT_NE(table, nullptr);
        auto entries = Entries(table);
        ASSERT_EQ(Names(table), (std::vector<std::u16string>{u"No Fill", u"Solid", u"Bricks"}));
        ASSERT_EQ(MsgU32(entries[2]->Msg(MSG_FStyleGetKind, nullptr)), FSTYLE_SYMBOL);
        auto& rec = *static_cast<FSTYLEREC_SYMBOL*>(entries[2]->Msg(MSG_FStyleGetRec, nullptr));
        EXPECT_EQ(SymValues(rec), c.values);
        EXPECT_EQ(std::u16string(rec.symbolName->StrText()), u"Brick");
        EXPECT_EQ(rec.symbolId, 0u);
        EXPECT_EQ(*static_cast<double*>(entries[2]->Msg(MSG_GCtlSampleWidth, nullptr)), c.values[0]);
    }
}

TEST_F(SymbolFillTest, AVersion24RecordOfOnesReadsAsUnitStepsAndScales)
{
    LeBytes data;
    for (float v : {1.0f, 1.0f, 1.0f, 1.0f, 0.0f})
        data.F32(v);
    for (char ch : std::string("Sym"))
        data.U8(static_cast<uint8_t>(ch));
    data.U8(0);
    CKvwFile* d = ReadInto(OldFillDrawing(3, OldFillEntry(FSTYLE_SYMBOL - 2, 2, "Old", data.bytes)));
    auto* table = static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FSTYLES));
    ASSERT_NE(table, nullptr);
    auto entries = Entries(table);
    ASSERT_FALSE(entries.empty());
    ASSERT_EQ(MsgU32(entries[0]->Msg(MSG_FStyleGetKind, nullptr)), FSTYLE_SYMBOL);
    auto& rec = *static_cast<FSTYLEREC_SYMBOL*>(entries[0]->Msg(MSG_FStyleGetRec, nullptr));
    EXPECT_EQ(SymValues(rec), (std::vector<double>{2.0, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(std::u16string(rec.symbolName->StrText()), u"Sym");
}

TEST_F(SymbolFillTest, ACopyLooksItsDefinitionUpAgainAndTheSampleFillsTheCellsWorldBox)
{
    auto* def = new SymDef(doc, u"Dot", {0, 0, 0});
    new SymDot(doc, def, {0, 0});
    CKvwFStyle5* style = Symbol(u"Dots", u"Dot");
    style->Rec().symbolId = def->Id();
    MSGS_EntDuplicate dup{0, nullptr};
    auto* copy = static_cast<CKvwFStyle5*>(static_cast<IMObject*>(style->Msg(MSG_EntDuplicate, &dup)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Rec().symbolId, 0u);
    EXPECT_EQ(std::u16string(copy->Rec().symbolName->StrText()), u"Dot");
    EXPECT_EQ(SymValues(copy->Rec()), SymValues(style->Rec()));

    fillColor = 0xFF00FF00;
    int32_t cell[4] = {0, 0, 20, 10};
    MSGS_GCtlSampleDraw m{&engine, cell};
    copy->Msg(MSG_GCtlSampleDraw, &m);
    EXPECT_EQ(engine.weights, 1);
    // Device (0, 0) to (20, 10) is world (0, 0) to (2, -1): columns 0 to 2, rows -1 and 0.
    EXPECT_EQ(engine.landed.size(), 3u * 2u);
    EXPECT_EQ(engine.fill, 0xFF00FF00u);
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(copy->Msg(MSG_GCtlSampleName, nullptr))),
        std::u16string(RscText(FSTYLETEXT_SYMBOL)) + u" : Dots");
}

TEST_F(SymbolFillTest, AnImportFindsTheDefinitionByNameOrLeavesTheIdZero)
{
    auto* def = new SymDef(doc, u"Dot", {0, 0, 0});
    new SymDot(doc, def, {0, 0});
    CKvwFStyle5* style = Symbol(u"Dots", u"Dot");
    style->Rec().xStep = 3;

    // The other drawing has a definition of that name.
    CKvwFile* other = Another();
    ASSERT_NE(MakeNewKvwFStyleTbl(other, other->DocGetIBlockList()), nullptr);
    auto* theirs = new SymDef(other, u"DOT", {0, 0, 0});
    auto* imported = static_cast<CKvwFStyle5*>(static_cast<IMObject*>(
        MakeNamedKvwFStyle5(other, other->DocGetIBlock(IBLOCK_FSTYLES), u"Dots", 0, style)));
    EXPECT_EQ(imported->Rec().symbolId, theirs->Id());
    EXPECT_EQ(imported->Rec().xStep, 3.0);
    // Theirs is taken: no copy of this drawing's comes along.
    EXPECT_EQ(SymDefsOf(other), (std::vector<IMObject*>{theirs}));

    // A template whose definition no drawing has keeps id 0.
    CKvwFStyle5* orphan = Symbol(u"Orphan", u"Nowhere");
    auto* lost = static_cast<CKvwFStyle5*>(static_cast<IMObject*>(
        MakeNamedKvwFStyle5(other, other->DocGetIBlock(IBLOCK_FSTYLES), u"Orphan", 0, orphan)));
    EXPECT_EQ(lost->Rec().symbolId, 0u);
    EXPECT_EQ(SymDefsOf(other), (std::vector<IMObject*>{theirs}));
}

} // namespace

namespace {

// The real engine seen through a pass-through that counts the lines it is
// sent and, when asked, hides its view, which leaves the fill no way to
// tell which copies lie near the view: it then places every copy.
class LineCounter : public IGeoProc {
public:
    explicit LineCounter(IGeoProc* real) : m_real(real) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_GPGetViewMatrix && hideView)
            return nullptr;
        if (id == MSG_GPLine2XY)
            ++lines;
        return m_real->Msg(id, parm);
    }
    bool hideView = false;
    size_t lines = 0;

private:
    IGeoProc* m_real;
};

} // namespace

// The real engine and renderer, 20 pixels to the unit, a view of 8 by 6
// units about (3, 2): a symbol fill over a box far larger than the view inks
// exactly the pixels it inks when every copy of the box is placed, and
// places only the copies near the view (a band of a few pixels around it),
// however the copies are turned or scaled, whether they go through the
// model transform or over an identity level, and for a box of a million.
TEST_F(SymbolFillTest, OnlyCopiesNearTheViewArePlacedAndThePixelsStayTheSame)
{
    constexpr int32_t kW = 160;
    constexpr int32_t kH = 120;
    constexpr uint32_t kPaper = 0xFFFFFFFFu;
    constexpr uint32_t kInk = 0xFF303030u;
    struct Case {
        const char* what;
        GPOINT2D a, b;          // the box
        double step, turn, xScale;
        double modelTurn;       // a model transform turning the copies
        bool overIdentity;      // the model transform off, as for a filled polygon
        bool compare;           // also fill with every copy placed
    } const cases[] = {
        {"plain, model transform off", {-30, 30}, {30, -30}, 0.5, 0, 1, 0, true, true},
        {"plain, model transform on", {-30, 30}, {30, -30}, 0.5, 0, 1, 0, false, true},
        {"turned pattern, scaled copies", {-30, 30}, {30, -30}, 0.5, 0.4, 3, 0, true, true},
        {"through a turning model transform", {-30, 30}, {30, -30}, 0.5, 0, 1, 0.3, false, true},
        {"a box over the view's right part", {2, 6}, {60, -60}, 0.25, 0, 1, 0, true, true},
        {"a box of a million copies", {-250, 250}, {250, -250}, 0.5, 0, 1, 0, true, false},
    };
    pgp[hPaletteMgr] = nullptr;
    IMObject* keptCurve = pgp[hGCurve];
    pgp[hGCurve] = MakeGCurve();
    // A short stroke and a long one reaching 2.5 units past the origin: a
    // copy inks well outside its own grid cell.
    auto* def = new SymDef(doc, u"Strokes", {0.1, 0.1, 0});
    for (const auto& ends : {std::pair<GPOINT2D, GPOINT2D>{{0, 0}, {0.2, 0.3}}, {{0.1, 0.1}, {2.6, 0.4}}}) {
        auto* line = new CKvwLine2(doc, def);
        MSGS_EntSetPoint2 p1{0, 0, ends.first};
        MSGS_EntSetPoint2 p2{1, 0, ends.second};
        line->Msg(MSG_EntSetPoint2, &p1);
        line->Msg(MSG_EntSetPoint2, &p2);
    }
    CKvwFStyle5* style = Symbol(u"Strokes", u"strokes");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        style->Rec().xStep = style->Rec().yStep = c.step;
        style->Rec().patternRotation = c.turn;
        style->Rec().xScale = c.xScale;
        ObjRef<IImage> img(MakeImage(kW, kH));
        ASSERT_TRUE(img);
        ObjRef<IDraw> draw(MakeDraw(img.Get()));
        ObjRef<IGeoProc> g(MakeGDraw(nullptr));
        ASSERT_TRUE(draw && g);
        int32_t rect[4] = {0, 0, kW - 1, kH - 1};
        g->GPSetDevice(draw.Get(), rect, 96, 96);
        GVIEW view{};
        view.center[0] = 3;
        view.center[1] = 2;
        view.width = 8;
        view.height = 6;
        view.fwdVector[2] = -1;
        view.upVector[1] = 1;
        g->GPSetView(&view);
        auto* stack = static_cast<IMObject*>(g->GPGetTMStack());
        stack->Msg(MSG_TMPush, nullptr);
        double turn = c.modelTurn;
        stack->Msg(MSG_TMRotZ, &turn);
        if (c.overIdentity)
            g->Msg(MSG_GPToggleNoModelTM, nullptr);
        auto fill = [&](bool every, size_t* lines) {
            g->Msg(MSG_GPClear, MsgParm(kPaper));
            g->GPSetLineColor(kInk);
            g->GPSetLineWeight(0);
            LineCounter counter(g.Get());
            counter.hideView = every;
            GPOINT2D box[2] = {c.a, c.b};
            MSGS_FStyleFill m{&counter, box};
            style->Msg(MSG_FStyleFill, &m);
            *lines = counter.lines;
            const IMGBITS* bits = img->ImgGetBits();
            return std::vector<uint32_t>(bits->pixels, bits->pixels + size_t(kW) * kH);
        };
        size_t near = 0;
        const std::vector<uint32_t> culled = fill(false, &near);
        // The copies ink the view (in the colour their lines are drawn in).
        EXPECT_GT(std::count_if(culled.begin(), culled.end(), [](uint32_t px) { return px != kPaper; }), 100);
        // The view and its band hold a few hundred grid points of these steps.
        EXPECT_LE(near, size_t{6000}) << "lines drawn";
        if (c.compare) {
            size_t all = 0;
            const std::vector<uint32_t> every = fill(true, &all);
            EXPECT_GT(all, near);
            EXPECT_TRUE(culled == every) << "the copies near the view inked other pixels than every copy";
        }
    }
    pgp[hGCurve]->Release();
    pgp[hGCurve] = keptCurve;
}
