// Paths and polygons drawn with PATH2 and POLY2 into the drawing plug-in's
// real document, a node dragged with the node editor the object starts for
// itself (as DYNEDIT asks it), and the drawing saved and read back: the
// paths and polygons it holds are the ones drawn and edited.
#include <gtest/gtest.h>

#include <cmath>

#include "RealDocFixture.h"
#include "entities/polys/CKvwPath2.h"
#include "entities/polys/CKvwPoly2.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"

namespace {

struct Shape {
    uint32_t kind;
    std::vector<GPOINT2D> nodes;
};

class PathRealDoc : public RealDocFixture {
protected:
    void TearDown() override
    {
        if (mgr)
            mgr->CmdMgrAbortAll();
        if (reopened)
            reopened->Release();
        reopened = nullptr;
        delete reopenedHeader;
        RealDocFixture::TearDown();
    }
    // The paths and polygons that stand in the document, in order, nested
    // ones too (a drawing read is placed on its COMMON sheet).
    static std::vector<Shape> Shapes(CKvwFile* d)
    {
        std::vector<Shape> out;
        Collect(d->DocGetEntList(), &out);
        return out;
    }
    static void Collect(IMObject* list, std::vector<Shape>* out)
    {
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr))) {
            if (MsgBool(o->Msg(MSG_DbIsErased, nullptr)) || MsgBool(o->Msg(MSG_DbIsTemp, nullptr)))
                continue;
            if (auto* nodes = static_cast<IArray*>(o->Msg(MSG_EntGetGeom, MsgParm(4)))) {
                auto* p = static_cast<GPOINT2D*>(nodes->ArrayData());
                out->push_back({MsgU32(o->Msg(MSG_DbOType, nullptr)), std::vector<GPOINT2D>(p, p + nodes->ArrayCount())});
            }
            Collect(o, out);
        }
    }
    static void ExpectSame(const std::vector<Shape>& got, const std::vector<Shape>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].kind, want[i].kind);
            ASSERT_EQ(got[i].nodes.size(), want[i].nodes.size());
            for (size_t j = 0; j < got[i].nodes.size(); ++j) {
                EXPECT_EQ(got[i].nodes[j].x, want[i].nodes[j].x) << j;
                EXPECT_EQ(got[i].nodes[j].y, want[i].nodes[j].y) << j;
            }
        }
    }
    // What DYNEDIT does with the object picked: tells it where.
    void EditAt(double x, double y)
    {
        std::vector<IMObject*> objects;
        IMObject* list = real->DocGetEntList();
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr)))
            if (!MsgBool(o->Msg(MSG_DbIsErased, nullptr)) && o->Msg(MSG_EntGetGeom, MsgParm(4)))
                objects.push_back(o);
        ASSERT_FALSE(objects.empty());
        // The object whose nearest point lies nearest.
        IMObject* best = nullptr;
        double bestDist = 1e300;
        GPOINT3D at{x, y, 0};
        for (IMObject* o : objects) {
            GPOINT3D near{};
            if (!static_cast<IEntity*>(o)->EntGetInfo(EGI_NEAR_PT, &at, &near))
                continue;
            const double d = std::hypot(near.x - x, near.y - y);
            if (d < bestDist) {
                bestDist = d;
                best = o;
            }
        }
        ASSERT_NE(best, nullptr);
        best->Msg(MSG_EntDynEdit, &at);
    }

    CKvwFile* reopened = nullptr;
    KvwHeaderDouble* reopenedHeader = nullptr;
};

TEST_F(PathRealDoc, PathAndPolygonDrawnAndANodeDraggedSaveAndReopenTheSame)
{
    const uint32_t opBefore = OpNow();
    Type(u"PATH2");
    Click(0, 0);
    Click(10, 0);
    Click(10, 10);
    Enter();
    EXPECT_FALSE(LineCommandRuns());
    Type(u"POLY2");
    Click(20, 0);
    Click(30, 0);
    Click(25, 8);
    Enter();
    EXPECT_FALSE(LineCommandRuns());
    ExpectSame(Shapes(real), {{0x60003, {{0, 0}, {10, 0}, {10, 10}}}, {0x60004, {{20, 0}, {30, 0}, {25, 8}, {20, 0}}}});

    // The polygon's first corner is dragged: its closing node goes with it.
    EditAt(20.2, 0.1);
    Click(18, -2);
    Enter();
    EXPECT_FALSE(LineCommandRuns());
    // The path's middle node moves alone.
    EditAt(10, 0.3);
    Click(12, 1);
    Enter();
    EXPECT_FALSE(LineCommandRuns());
    EXPECT_EQ(pgp[hCmdEnt], nullptr) << "a working copy outlived its command";
    const std::vector<Shape> want{
        {0x60003, {{0, 0}, {12, 1}, {10, 10}}}, {0x60004, {{18, -2}, {30, 0}, {25, 8}, {18, -2}}}};
    ExpectSame(Shapes(real), want);
    EXPECT_EQ(OpNow() - opBefore, 4u);

    for (uint32_t version : {25u, 49u}) {
        SCOPED_TRACE(version);
        ObjRef<IArray> image(BuildDrawingImage(real, version));
        ASSERT_TRUE(image);
        if (reopened)
            reopened->Release();
        delete reopenedHeader;
        reopened = MakeDoc(&reopenedHeader);
        ASSERT_TRUE(ReadDrawingImage(reopened, static_cast<const uint8_t*>(image->ArrayData()), image->ArrayCount()));
        ExpectSame(Shapes(reopened), want);
    }

    // UNDO takes the last drag back.
    Type(u"UNDO");
    ExpectSame(Shapes(real), {{0x60003, {{0, 0}, {10, 0}, {10, 10}}}, want[1]});
}

}  // namespace
