// Symbol definitions and references: where a reference draws its
// definition's content, how it finds the definition by name, what its
// records hold in every generation, what it answers, how it follows the
// definition's deletion and a copy into another drawing, the factory fill,
// the used marks, and definitions that hold themselves or nest deeply.
#include "../support/KvwDocFixture.h"

#include <KvTestText.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <DrawGen.h>

#include "../file/CommonSheetDouble.h"
#include "../support/KvwPluginTexts.h"
#include "base/CommonFields.h"
#include "base/KvwText.h"
#include "entities/geom/CKvwLine2.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"
#include "entities/symbols/CKvwSymDef.h"
#include "entities/symbols/CKvwSymRef.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A processor with a real transform stack that keeps every line it is sent
// as the stack places it.
class PlacedLines : public KvwRecorder {
public:
    PlacedLines() : stack(MakeTMStack())
    {
        hook = [this](uint32_t id, void* parm, void** r) {
            if (id == MSG_GPGetTMStack) {
                *r = stack;
                return true;
            }
            if (id == MSG_GPLine2XY) {
                auto* l = static_cast<MSGS_GPLineXY2*>(parm);
                GPOINT2D a{l->x1, l->y1}, b{l->x2, l->y2};
                stack->Msg(MSG_TMXformP2, &a);
                stack->Msg(MSG_TMXformP2, &b);
                lines.push_back({a.x, a.y, b.x, b.y});
            }
            return false;
        };
    }
    ~PlacedLines() override { stack->Release(); }
    IMObject* stack;
    std::vector<MSGS_GPLineXY2> lines;
};

class Symbols : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        savedWinMgr = pgp[hWinMgr];
        savedCursor = pgp[pCsrPt2];
    }
    IMObject* savedWinMgr = nullptr;
    IMObject* savedCursor = nullptr;
    void TearDown() override
    {
        pgp[hWinMgr] = savedWinMgr;
        pgp[pCsrPt2] = savedCursor;
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvwDocFixture::TearDown();
    }
    static void SetName(IMObject* o, const char16_t* name)
    {
        ObjRef<IStr> s(MakeStr(name));
        IStr* p = s.Get();
        EXPECT_TRUE(MDMObjSetData(o, u"symname", &p, MDT_STR));
    }
    CKvwSymDef* Def(IMObject* in, const char16_t* name, GPOINT3D origin)
    {
        IMObject* list = static_cast<IMObject*>(in->Msg(MSG_DocGetSymDefList, nullptr));
        auto* d = static_cast<CKvwSymDef*>(MakeKvwSymDef(in, list));
        in->Msg(MSG_DocAssignId, d);
        SetName(d, name);
        EXPECT_TRUE(MDMObjSetData(d, u"origin", &origin, MDT_PT3));
        return d;
    }
    CKvwSymDef* Def(const char16_t* name, GPOINT3D origin) { return Def(doc, name, origin); }
    CKvwLine2* Line(IMObject* owner, double x1, double y1, double x2, double y2)
    {
        auto* l = static_cast<CKvwLine2*>(MakeKvwLine2(doc, owner));
        GPOINT2D a{x1, y1}, b{x2, y2};
        EXPECT_TRUE(MDMObjSetData(l, u"p1", &a, MDT_PT2));
        EXPECT_TRUE(MDMObjSetData(l, u"p2", &b, MDT_PT2));
        return l;
    }
    CKvwSymRef* Ref(IMObject* in, IMObject* owner, const char16_t* name, GPOINT3D at)
    {
        auto* r = static_cast<CKvwSymRef*>(MakeKvwSymRef(in, owner));
        in->Msg(MSG_DocAssignId, r);
        SetName(r, name);
        TMATD m{};
        TMIdentity(&m);
        TMTran(&m, at.x, at.y, at.z);
        EXPECT_TRUE(MDMObjSetData(r, u"tmat", &m, MDT_MATRIX));
        return r;
    }
    CKvwSymRef* Ref(const char16_t* name, GPOINT3D at) { return Ref(doc, Entities(), name, at); }
    static std::vector<MSGS_GPLineXY2> Drawn(IMObject* o)
    {
        PlacedLines gp;
        o->Msg(MSG_EntDraw, &gp);
        return gp.lines;
    }
    static Bytes Record(IMObject* o, uint32_t version)
    {
        uint32_t size = MsgU32(o->Msg(MSG_DocRecSize, MsgParm(version))) +
                        MsgU32(o->Msg(MSG_EntPropsSize, MsgParm(version)));
        Bytes b(size, 0);
        MSGS_DocWriteRec w{b.data(), version};
        auto* end = static_cast<uint8_t*>(o->Msg(MSG_DocWriteRec, &w));
        EXPECT_EQ(end, b.data() + size);
        return b;
    }
    static bool Read(IMObject* o, const Bytes& rec, uint32_t version)
    {
        MSGS_DocReadRec r{rec.data(), version, nullptr};
        return o->Msg(MSG_DocReadRec, &r) == nullptr;
    }
    static GPOINT3D Info(IMObject* o, uint32_t code)
    {
        GPOINT3D out{-1, -1, -1};
        MSGS_EntGetInfo q{code, nullptr, &out};
        EXPECT_TRUE(MsgBool(o->Msg(MSG_EntGetInfo, &q))) << code;
        return out;
    }
    static size_t ChildCount(IMObject* list)
    {
        auto* node = static_cast<IDbObject*>(list);
        size_t n = 0;
        for (IDbObject* o = node->DbFirstSL(); o && o != node->DbSLEnd(); o = o->DbNextMain())
            n += o->DbIsErased() ? 0 : 1;
        return n;
    }
};

bool SameLine(const MSGS_GPLineXY2& a, const MSGS_GPLineXY2& b)
{
    auto near = [](double x, double y) { return std::abs(x - y) < 1e-9; };
    return near(a.x1, b.x1) && near(a.y1, b.y1) && near(a.x2, b.x2) && near(a.y2, b.y2);
}

// The content is moved from the base point to the insertion point; the box
// measured is that of the placed content.
TEST_F(Symbols, AReferenceDrawsTheContentMovedFromTheBasePointByItsTransform)
{
    const struct {
        GPOINT3D base;
        GPOINT3D at;
        MSGS_GPLineXY2 drawn;
    } cases[] = {
        {{10, 5, 0}, {100, 100, 0}, {100, 100, 110, 100}},
        {{0, 0, 0}, {100, 100, 0}, {110, 105, 120, 105}},
        {{20, 5, 0}, {-3, 4, 0}, {-13, 4, -3, 4}},
    };
    for (const auto& c : cases) {
        auto* def = Def(u"Door", c.base);
        Line(def, 10, 5, 20, 5);
        auto* ref = Ref(u"Door", c.at);
        auto lines = Drawn(ref);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(SameLine(lines[0], c.drawn)) << lines[0].x1 << "," << lines[0].y1 << " " << lines[0].x2;
        const auto* box = static_cast<const GEXT3REC*>(ref->Msg(MSG_EntGetExtents, nullptr));
        ASSERT_NE(box, nullptr);
        EXPECT_DOUBLE_EQ(box->lo.x, c.drawn.x1);
        EXPECT_DOUBLE_EQ(box->hi.x, c.drawn.x2);
        EXPECT_DOUBLE_EQ(box->lo.y, c.drawn.y1);
        ObjRef<IStr> name(MakeStr(u"Door"));
        doc->Msg(MSG_DocDeleteSymDef, name.Get());
    }
}

// Letters are compared without regard to case; a name no definition bears
// draws nothing and marks nothing.
TEST_F(Symbols, AReferenceFindsItsDefinitionInAnyLetterCase)
{
    auto* def = Def(u"DOOR", {0, 0, 0});
    Line(def, 0, 0, 1, 0);
    const struct {
        const char16_t* name;
        bool found;
    } cases[] = {{u"Door", true}, {u"door", true}, {u"DOOR", true}, {u"Doors", false}, {u"", false}};
    for (const auto& c : cases) {
        auto* ref = Ref(c.name, {0, 0, 0});
        EXPECT_EQ(ref->Definition() == def, c.found) << KvNarrow(c.name);
        EXPECT_EQ(Drawn(ref).size(), c.found ? 1u : 0u);
        def->DbSetUsedFlag(false);
        ref->Msg(MSG_DocMarkUsed, nullptr);
        EXPECT_EQ(def->DbIsUsedFlag(), c.found);
    }
}

// The fourth column is never stored: whatever it held, it reads back as
// that of a placement; the factory flag lives from version 40 on.
TEST_F(Symbols, RecordsRoundTripTheTransformNameAndFactoryFlagByVersion)
{
    const struct {
        uint32_t version;
        bool factoryKept;
    } cases[] = {{49, true}, {39, false}, {25, false}, {24, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version);
        auto* ref = Ref(u"Window", {7.25, -3.5, 2});
        TMATD m = ref->Transform();
        m.m[0][0] = 2;
        m.m[1][2] = 0.5;
        m.m[0][3] = 9;
        m.m[3][3] = 4;
        EXPECT_TRUE(MDMObjSetData(ref, u"tmat", &m, MDT_MATRIX));
        ref->Msg(MSG_EntSetFactory, MsgParm(1));
        Bytes rec = Record(ref, c.version);
        auto* back = static_cast<CKvwSymRef*>(MakeKvwSymRef(doc, nullptr));
        ASSERT_TRUE(Read(back, rec, c.version)) << c.version;
        EXPECT_EQ(std::u16string(back->Name()), u"Window");
        const TMATD& t = back->Transform();
        EXPECT_EQ(t.m[0][0], 2);
        EXPECT_EQ(t.m[1][2], 0.5);
        EXPECT_EQ(t.m[3][0], 7.25);
        EXPECT_EQ(t.m[3][1], -3.5);
        EXPECT_EQ(t.m[3][2], 2);
        EXPECT_EQ(t.m[0][3], 0);
        EXPECT_EQ(t.m[3][3], 1);
        EXPECT_EQ(MsgBool(back->Msg(MSG_EntIsFactory, nullptr)), c.factoryKept) << c.version;
        back->Release();
    }
}

// The oldest layout: 24 bytes not read, the name in a 36-byte field that
// must hold its end, the three columns as floats.
TEST_F(Symbols, TheOldestReferenceRecordTakesItsNameFromItsFieldAndItsColumnsAsFloats)
{
    auto* ref = Ref(u"x", {0, 0, 0});
    Bytes rec = Record(ref, KVW_V24);
    const size_t body = rec.size() - 108;
    auto putF32 = [&](size_t at, float v) { std::memcpy(&rec[body + at], &v, sizeof v); };
    std::memset(&rec[body], 0x5A, 24);
    std::memset(&rec[body + 24], 0, 36);
    std::memcpy(&rec[body + 24], "Gate", 4);
    const float columns[12] = {1, 0, 0, 12.5f, 0, 1, 0, -4, 0, 0, 1, 0.25f};
    for (int i = 0; i < 12; ++i)
        putF32(60 + 4 * i, columns[i]);
    auto* back = static_cast<CKvwSymRef*>(MakeKvwSymRef(doc, nullptr));
    ASSERT_TRUE(Read(back, rec, KVW_V24));
    EXPECT_EQ(std::u16string(back->Name()), u"Gate");
    EXPECT_EQ(back->Transform().m[3][0], 12.5);
    EXPECT_EQ(back->Transform().m[3][1], -4);
    EXPECT_EQ(back->Transform().m[3][2], 0.25);
    EXPECT_EQ(back->Transform().m[3][3], 1);

    // A name that fills its field without an end fails the record and
    // leaves the object as it was.
    std::memset(&rec[body + 24], 'A', 36);
    EXPECT_FALSE(Read(back, rec, KVW_V24));
    EXPECT_EQ(std::u16string(back->Name()), u"Gate");
    // A record cut short inside the columns fails too.
    Bytes shortRec(rec.begin(), rec.end() - 10);
    shortRec[0] = static_cast<uint8_t>(shortRec.size());
    shortRec[1] = static_cast<uint8_t>(shortRec.size() >> 8);
    EXPECT_FALSE(Read(back, shortRec, KVW_V24));
    back->Release();
}

// A definition's base point lives from version 25 on; below it reads as
// (0, 0, 0). A name that runs past the record fails it.
TEST_F(Symbols, DefinitionRecordsKeepTheBasePointFromVersion25)
{
    const struct {
        uint32_t version;
        GPOINT3D origin;
    } cases[] = {{49, {1.5, -2, 3}}, {39, {1.5, -2, 3}}, {25, {1.5, -2, 3}}, {24, {0, 0, 0}}};
    // (The writer lays out every generation from 40 in the newest form.)
    for (const auto& c : cases) {
        auto* def = Def(u"Table", {1.5, -2, 3});
        Bytes rec = Record(def, c.version);
        auto* back = static_cast<CKvwSymDef*>(MakeKvwSymDef(doc, nullptr));
        ASSERT_TRUE(Read(back, rec, c.version)) << c.version;
        EXPECT_EQ(std::u16string(back->Name()), u"Table");
        EXPECT_EQ(back->Origin().x, c.origin.x);
        EXPECT_EQ(back->Origin().z, c.origin.z);
        rec.back() = 'x';
        if (c.version >= KVW_V40)
            rec[rec.size() - 2] = 'x';
        EXPECT_FALSE(Read(back, rec, c.version)) << c.version;
        back->Release();
        ObjRef<IStr> name(MakeStr(u"Table"));
        doc->Msg(MSG_DocDeleteSymDef, name.Get());
    }
}

// Every position query answers the insertion point, not a point of the
// content; the definition answers its base point.
TEST_F(Symbols, PositionQueriesAnswerTheInsertionPoint)
{
    auto* def = Def(u"Door", {10, 5, 0});
    Line(def, 10, 5, 20, 5);
    auto* ref = Ref(u"Door", {100, 50, 1});
    for (uint32_t code : {12u, 13u, 14u, 15u}) {
        GPOINT3D at = Info(ref, code);
        EXPECT_EQ(at.x, 100);
        EXPECT_EQ(at.y, 50);
        EXPECT_EQ(at.z, 1);
    }
    GPOINT3D key{};
    MSGS_EntGetLinkPt k{0, &key};
    EXPECT_TRUE(MsgBool(ref->Msg(MSG_EntGetKeyPoint, &k)));
    EXPECT_EQ(key.x, 100);
    MSGS_EntGetLinkPt k1{1, &key};
    EXPECT_FALSE(MsgBool(ref->Msg(MSG_EntGetKeyPoint, &k1)));
    EXPECT_EQ(Info(def, EGI_ORG_PT).x, 10);
}

// Transforming a definition moves its content and leaves its base point.
TEST_F(Symbols, ATransformedDefinitionKeepsItsBasePoint)
{
    auto* def = Def(u"Door", {10, 5, 0});
    auto* line = Line(def, 10, 5, 20, 5);
    TMATD m{};
    TMIdentity(&m);
    TMTran(&m, 3, 4, 0);
    def->Msg(MSG_EntTransform, &m);
    EXPECT_EQ(def->Origin().x, 10);
    EXPECT_EQ(def->Origin().y, 5);
    EXPECT_EQ(line->Line().p1.x, 13);
    EXPECT_EQ(line->Line().p2.y, 9);
    // A reference measured before the change measures again after it.
    auto* ref = Ref(u"Door", {0, 0, 0});
    Drawn(ref);
    def->Msg(MSG_EntTransform, &m);
    auto lines = Drawn(ref);
    ASSERT_EQ(lines.size(), 1u);
    const auto* box = static_cast<const GEXT3REC*>(ref->Msg(MSG_EntGetExtents, nullptr));
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->lo.x, lines[0].x1);
}

// Deleting the definition: the references stop drawing at once and keep
// their name; a definition of that name copied in brings them back.
TEST_F(Symbols, DeletingTheDefinitionStopsTheReferencesUntilOneComesBack)
{
    auto* def = Def(u"Door", {0, 0, 0});
    Line(def, 0, 0, 5, 0);
    auto* a = Ref(u"Door", {0, 0, 0});
    auto* b = Ref(u"door", {10, 0, 0});
    EXPECT_EQ(Drawn(a).size(), 1u);
    EXPECT_EQ(Drawn(b).size(), 1u);
    ObjRef<IStr> name(MakeStr(u"DOOR"));
    doc->Msg(MSG_DocDeleteSymDef, name.Get());
    EXPECT_EQ(a->Definition(), nullptr);
    EXPECT_EQ(Drawn(a).size(), 0u);
    EXPECT_EQ(Drawn(b).size(), 0u);
    EXPECT_EQ(std::u16string(b->Name()), u"door");

    CKvwFile* other = new CKvwFile();
    KvwHeaderDouble otherHeader(other);
    other->DocSetIBlock(IBLOCK_HEADER, &otherHeader);
    auto* theirs = Def(other, u"Door", {0, 0, 0});
    Line(theirs, 0, 0, 7, 0);
    MSGS_DocAddCopy add{theirs, doc->DocGetSymDefList()};
    ASSERT_NE(doc->Msg(MSG_DocAddCopy, &add), nullptr);
    auto lines = Drawn(b);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x2, 17);
    other->Release();
}

// A reference copied into a drawing without its definition brings one copy
// of it along; a second reference of the same name brings none.
TEST_F(Symbols, CopyingReferencesIntoAnotherDrawingBringsTheDefinitionOnce)
{
    auto* def = Def(u"Door", {0, 0, 0});
    Line(def, 0, 0, 5, 0);
    auto* a = Ref(u"Door", {0, 0, 0});
    auto* b = Ref(u"DOOR", {10, 0, 0});
    CKvwFile* other = new CKvwFile();
    KvwHeaderDouble otherHeader(other);
    other->DocSetIBlock(IBLOCK_HEADER, &otherHeader);
    IMObject* theirDefs = other->DocGetSymDefList();
    for (IMObject* r : {static_cast<IMObject*>(a), static_cast<IMObject*>(b)}) {
        MSGS_DocAddCopy add{r, nullptr};
        auto* copy = static_cast<IMObject*>(other->Msg(MSG_DocAddCopy, &add));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(ChildCount(theirDefs), 1u);
        EXPECT_EQ(Drawn(copy).size(), 1u);
    }
    EXPECT_EQ(ChildCount(doc->DocGetSymDefList()), 1u);
    other->Release();
}

// A factory reference hands out copies of its own content, moved so that
// the first copy's origin lies on the cursor; with Shift held the set
// takes the reference itself.
TEST_F(Symbols, AFactoryReferenceFillsTheSetWithCopiesOfItsContent)
{
    KvwRecorder winMgr;
    pgp[hWinMgr] = &winMgr;
    GPOINT3D cursor{50, 60, 0};
    pgp[pCsrPt2] = reinterpret_cast<IMObject*>(&cursor);
    auto* def = Def(u"Kit", {0, 0, 0});
    Line(def, 0, 0, 1, 0);
    auto* ref = Ref(u"Kit", {0, 0, 0});
    Line(ref, 2, 3, 4, 3);
    Line(ref, 2, 5, 4, 5);
    const struct {
        bool shift;
        bool factory;
        size_t copies;
    } cases[] = {{false, true, 2}, {true, true, 0}, {false, false, 0}};
    for (const auto& c : cases) {
        winMgr.answers[MSG_WinMgrIsShiftDown] = MsgParmBool(c.shift);
        ref->Msg(MSG_EntSetFactory, MsgParmBool(c.factory));
        ObjRef<ISelSet> set(MakeSelSet(doc));
        const bool filled = MsgBool(ref->Msg(MSG_SSFill, set.Get()));
        EXPECT_EQ(filled, c.copies > 0);
        std::vector<IMObject*> got;
        set->SSFirst();
        for (IMObject* o = set->SSNext(); o; o = set->SSNext())
            got.push_back(o);
        ASSERT_EQ(got.size(), c.copies);
        if (c.copies) {
            auto* first = dynamic_cast<CKvwLine2*>(got[0]);
            auto* second = dynamic_cast<CKvwLine2*>(got[1]);
            ASSERT_TRUE(first && second);
            EXPECT_EQ(first->Line().p1.x, 50);
            EXPECT_EQ(first->Line().p1.y, 60);
            EXPECT_EQ(second->Line().p1.y, 62);
            EXPECT_EQ(first->Msg(MSG_DbParent, nullptr), ref->Msg(MSG_DbParent, nullptr));
        }
    }
    // A factory reference does nothing on a double click.
    ref->Msg(MSG_EntSetFactory, MsgParm(1));
    EXPECT_FALSE(MsgBool(ref->Msg(MSG_EntDblClick, nullptr)));
}

// References mark the definition of their name whether or not they were
// ever drawn, also on a sheet no view has shown.
TEST_F(Symbols, MarkingFindsReferencesThatWereNeverDrawn)
{
    auto* used = Def(u"Door", {0, 0, 0});
    auto* unused = Def(u"Window", {0, 0, 0});
    MSGS_DocNewSheet make{u"Hidden", 0};
    auto* sheet = static_cast<IMObject*>(doc->Msg(MSG_DocNewSheet, &make));
    ASSERT_NE(sheet, nullptr);
    Ref(doc, sheet, u"door", {0, 0, 0});
    used->DbSetUsedFlag(true);
    unused->DbSetUsedFlag(true);
    doc->Msg(MSG_DocMarkUsed, nullptr);
    EXPECT_TRUE(used->DbIsUsedFlag());
    EXPECT_FALSE(unused->DbIsUsedFlag());
}

// A definition that holds a reference to itself, and a chain of 40
// definitions each placing the next: drawing, measuring and listing end,
// and nothing nests deeper than the transform stack.
TEST_F(Symbols, SelfHoldingAndDeepDefinitionsDrawAndListWithoutEnd)
{
    ASSERT_NO_FATAL_FAILURE(LoadKvwPluginTexts());
    auto* self = Def(u"Loop", {0, 0, 0});
    Line(self, 0, 0, 1, 0);
    Ref(doc, self, u"LOOP", {1, 0, 0});
    auto* top = Ref(u"Loop", {0, 0, 0});
    // The line once: the reference inside would enter the definition on
    // the way, and draws nothing.
    EXPECT_EQ(Drawn(top).size(), 1u);

    const int kChain = 40;
    for (int i = 0; i < kChain; ++i) {
        const std::u16string name = u"C" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                    std::u16string(1, static_cast<char16_t>(u'a' + i / 26));
        auto* d = Def(name.c_str(), {0, 0, 0});
        Line(d, 0, 0, 1, 0);
        const std::u16string next = u"C" + std::u16string(1, static_cast<char16_t>(u'A' + (i + 1) % 26)) +
                                    std::u16string(1, static_cast<char16_t>(u'a' + (i + 1) / 26));
        Ref(doc, d, next.c_str(), {1, 0, 0});
    }
    auto* chain = Ref(u"CAa", {0, 0, 0});
    const size_t drawn = Drawn(chain).size();
    EXPECT_GE(drawn, 30u);
    EXPECT_LE(drawn, static_cast<size_t>(kTMStackLevels));
    ObjRef<IStr> out(MakeStr());
    chain->Msg(MSG_EntListText, out.Get());
    self->Msg(MSG_EntListText, out.Get());
    EXPECT_NE(std::u16string(out->StrText()).find(u"Loop"), std::u16string::npos);
    UnloadKvwPluginTexts();
}

// A drop that would put a definition inside itself is refused; any other
// object becomes part of the content.
TEST_F(Symbols, ADefinitionRefusesADropThatWouldHoldItself)
{
    auto* def = Def(u"Door", {0, 0, 0});
    auto* own = Ref(u"DOOR", {0, 0, 0});
    auto* other = Ref(u"Window", {0, 0, 0});
    auto* line = Line(Entities(), 0, 0, 1, 1);
    EXPECT_FALSE(MsgBool(def->Msg(MSG_DbDropRcv, own)));
    EXPECT_FALSE(MsgBool(def->Msg(MSG_DbDropRcv, def)));
    EXPECT_TRUE(MsgBool(def->Msg(MSG_DbDropRcv, other)));
    EXPECT_TRUE(MsgBool(def->Msg(MSG_DbDropRcv, line)));
    EXPECT_EQ(line->Msg(MSG_DbParent, nullptr), static_cast<IMObject*>(def));
}

// The listing: the name and the insertion point, and the base point of the
// definition found, or (0, 0, 0) before one is.
TEST_F(Symbols, TheListingShowsNameInsertionPointAndBasePoint)
{
    ASSERT_NO_FATAL_FAILURE(LoadKvwPluginTexts());
    auto* def = Def(u"Door", {10, 5, 0});
    auto* ref = Ref(u"Door", {100, 50, 0});
    auto listing = [](IMObject* o) {
        ObjRef<IStr> out(MakeStr());
        o->Msg(MSG_EntListText, out.Get());
        return std::u16string(out->StrText());
    };
    auto point = [](GPOINT3D p) {
        ObjRef<IStr> out(MakeStr());
        out->Msg(MSG_StrAppendPt3, &p);
        return std::u16string(out->StrText());
    };
    const std::u16string before = listing(ref);
    EXPECT_NE(before.find(u"Door"), std::u16string::npos);
    EXPECT_NE(before.find(point({100, 50, 0})), std::u16string::npos) << KvNarrow(before.c_str());
    EXPECT_NE(before.find(point({0, 0, 0})), std::u16string::npos) << KvNarrow(before.c_str());
    ref->Definition();
    EXPECT_NE(listing(ref).find(point({10, 5, 0})), std::u16string::npos);
    const std::u16string own = listing(def);
    EXPECT_NE(own.find(u"Door"), std::u16string::npos);
    EXPECT_NE(own.find(point({10, 5, 0})), std::u16string::npos);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(ref->Msg(MSG_EntTypeName, nullptr))), KvwText(123));
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(def->Msg(MSG_EntTypeName, nullptr))), KvwText(157));
    UnloadKvwPluginTexts();
}

// A drawing of nested and cyclic symbols, read in every generation and
// written back: the definitions with their content, the references placed,
// the nested one drawn through two levels, the cycle cut, the missing one
// drawing nothing.
TEST_F(Symbols, ADrawingOfNestedAndCyclicSymbolsReadsDrawsAndWritesBack)
{
    auto defsOf = [](CKvwFile* d) {
        std::vector<CKvwSymDef*> out;
        auto* list = static_cast<IDbObject*>(d->DocGetSymDefList());
        for (IDbObject* o = list->DbFirstSL(); o && o != list->DbSLEnd(); o = o->DbNextMain())
            if (auto* def = dynamic_cast<CKvwSymDef*>(static_cast<IMObject*>(o)))
                out.push_back(def);
        return out;
    };
    auto refsOf = [](CKvwFile* d) {
        std::vector<CKvwSymRef*> out;
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(d->Msg(MSG_DocGetEntEnum, nullptr)));
        while (IDbObject* o = walk ? walk->DbEnumNext() : nullptr)
            if (auto* ref = dynamic_cast<CKvwSymRef*>(static_cast<IMObject*>(o)))
                out.push_back(ref);
        return out;
    };
    for (uint32_t version : {24u, 25u, 39u, 49u}) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        const std::vector<uint8_t> file = kvdrawgen::SymbolsDrawing(version);
        // The writer keeps the newer record types, which the oldest
        // generation does not read: it is read only.
        for (int pass = 0; pass < (version >= 25 ? 2 : 1); ++pass) {
            auto* d = new KvwCommonSheetFile();
            std::vector<uint8_t> bytes = file;
            if (pass == 1) {
                auto* first = new KvwCommonSheetFile();
                ASSERT_TRUE(ReadDrawingImage(first, file.data(), file.size()));
                IArray* image = BuildDrawingImage(first, version);
                ASSERT_NE(image, nullptr);
                const auto* data = static_cast<const uint8_t*>(image->ArrayData());
                bytes.assign(data, data + image->ArrayCount());
                image->Release();
                first->Release();
            }
            ASSERT_TRUE(ReadDrawingImage(d, bytes.data(), bytes.size()));
            auto defs = defsOf(d);
            ASSERT_EQ(defs.size(), 3u);
            EXPECT_EQ(std::u16string(defs[1]->Name()), u"Door");
            EXPECT_EQ(defs[1]->Origin().x, version >= 25 ? 1 : 0);
            EXPECT_EQ(ChildCount(defs[1]), 2u);
            auto refs = refsOf(d);
            ASSERT_EQ(refs.size(), 3u);
            EXPECT_EQ(std::u16string(refs[0]->Name()), u"door");
            EXPECT_EQ(refs[1]->Transform().m[0][0], 2);
            EXPECT_EQ(refs[1]->Transform().m[3][1], 100);
            EXPECT_EQ(MsgBool(refs[1]->Msg(MSG_EntIsFactory, nullptr)), version >= 40u);
            // "door": its own line and the frame's, placed through both.
            EXPECT_EQ(Drawn(refs[0]).size(), 2u);
            // "Loop": its line; the reference inside meets the cycle.
            EXPECT_EQ(Drawn(refs[1]).size(), 1u);
            EXPECT_EQ(Drawn(refs[2]).size(), 0u);
            d->Release();
            if (pgp[hCurDoc] == d)
                pgp[hCurDoc] = nullptr;
        }
    }
}

}  // namespace
