// Paths and polygons on the real drawing engine and through the real pick
// processor: a filled polygon shows its fill inside its outline, an open
// path only its segments; a pick hits a path on a segment, a filled polygon
// anywhere inside, and misses both away from them.

#include "ViewFixture.h"

#include "entities/polys/CKvwPath2.h"
#include "entities/polys/CKvwPoly2.h"

namespace {

constexpr uint32_t kFillRed = 0xFFFF0000;

class ViewRealShapes : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        UseDefaultTables();
    }
    void TearDown() override
    {
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        ViewFixture::TearDown();
    }
    IMObject* Flat(IMObject* o, const std::vector<GPOINT2D>& nodes)
    {
        IArray* list = MakeArray(sizeof(GPOINT2D), 128, 8);
        list->ArrayAppend(nodes.data(), uint32_t(nodes.size()));
        EXPECT_TRUE(MDMObjSetData(o, u"nodelist2", &list, MDT_PTS2));
        return o;
    }
    IMObject* FilledSquare()
    {
        IMObject* poly = Flat(MakeKvwPoly2(doc, Entities()), {{10, 10}, {40, 10}, {40, 40}, {10, 40}, {10, 10}});
        MSGS_FStyleFillRec fill{MsgU32(doc->Msg(MSG_FStyleGetSolidId, nullptr)), kFillRed, 0};
        poly->Msg(MSG_FStyleSetFillRec, &fill);
        return poly;
    }
    IMObject* Corner() { return Flat(MakeKvwPath2(doc, Entities()), {{60, 20}, {90, 20}, {90, 80}}); }
    // The object the real pick processor finds at the world point, or null.
    IMObject* PickAt(IMObject* o, double x, double y)
    {
        GPOINT3D at{x, y, 0};
        ObjRef<IGeoProc> pick(MakeGPick(Engine(), &at));
        EXPECT_TRUE(pick);
        MSGS_EntHitTest m{at, pick.Get(), nullptr, 0};
        return static_cast<IMObject*>(o->Msg(MSG_EntHitTest, &m));
    }
};

TEST_F(ViewRealShapes, AFilledPolygonShowsItsFillInsideAndAPathOnlyItsSegments)
{
    FilledSquare();
    Corner();
    Open();
    Redraw();
    const uint32_t paper = At(50, 95);
    // The inside is one colour that is not the paper's; the outline is
    // drawn over the fill, in the line colour.
    const uint32_t inside = At(25, 25);
    EXPECT_NE(inside, paper);
    EXPECT_EQ(At(30, 18), inside);
    EXPECT_EQ(At(15, 35), inside);
    EXPECT_NE(At(10, 25), paper);
    EXPECT_NE(At(10, 25), inside);
    // The path has its segments and nothing between them.
    EXPECT_NE(At(75, 20), paper);
    EXPECT_NE(At(90, 50), paper);
    EXPECT_EQ(At(80, 40), paper);
    EXPECT_EQ(At(50, 25), paper);
}

TEST_F(ViewRealShapes, ThePickProcessorHitsWhereTheShapesAreAndMissesElsewhere)
{
    IMObject* poly = FilledSquare();
    IMObject* path = Corner();
    Open();
    const struct {
        const char* where;
        IMObject* o;
        double x, y;
        bool hit;
    } cases[] = {
        {"on the path's first segment", path, 75, 20, true},
        {"on the path's second segment", path, 90, 50, true},
        {"inside the path's corner", path, 80, 40, false},
        {"inside the filled polygon", poly, 25, 25, true},
        {"on the polygon's edge", poly, 40, 30, true},
        {"beside the polygon", poly, 50, 25, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(PickAt(c.o, c.x, c.y), c.hit ? c.o : nullptr);
    }
}

} // namespace
