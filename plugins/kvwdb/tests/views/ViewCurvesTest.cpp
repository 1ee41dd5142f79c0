// A drawing of the oldest generation holding a circle, an arc, an ellipse
// and an elliptic arc opens into a view that shows each where it lies; the
// move that MOVE makes of its selection carries the circle, and the next
// redraw shows it only at its new place.

#include "ViewFixture.h"

#include <DrawGen.h>

#include "entities/geom/CKvwCir2.h"
#include "file/DrawingReader.h"

namespace {

class ViewCurves : public ViewFileFixture {
protected:
    // The first object of the kind, in the drawing's lists and sheets.
    IMObject* Find(IMObject* list, uint32_t kind)
    {
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr)))
            if (MsgU32(c->Msg(MSG_DbOType, nullptr)) == kind && !MsgBool(c->Msg(MSG_DbIsErased, nullptr)))
                return c;
        return nullptr;
    }
};

} // namespace

TEST_F(ViewCurves, AnOldDrawingOfCurvesShowsThemAndAMovedCircleOnlyWhereItWentTo)
{
    using namespace kvdrawgen;
    DrawingGen g(24);
    g.Table(0, 0, HeaderBody(24, HeaderFields{}));
    FillFields fill;
    fill.number = 1;
    g.FilledObject(kCir2Type, 100, Cir2Body(24, 25, 25, 8), fill);
    g.Object(kArc2Type, 101, Arc2Body(24, 75, 75, 10, 0, 3));
    g.FilledObject(kElp2Type, 102, Elp2Body(24, 75, 25, 12, 0.5, 0), fill);
    g.Object(kElA2Type, 103, ElA2Body(24, 25, 75, 10, 0.5, 0, 0, 3));
    const std::vector<uint8_t> file = g.File();
    ASSERT_TRUE(ReadDrawingImage(doc, file.data(), file.size()));
    Open();
    Redraw(true);
    const uint32_t bg = At(50, 95);
    EXPECT_NE(At(33, 25), bg);   // the circle's right
    EXPECT_NE(At(85, 75), bg);   // the arc's start
    EXPECT_NE(At(87, 25), bg);   // the ellipse's right
    EXPECT_NE(At(35, 75), bg);   // the elliptic arc's start
    EXPECT_EQ(At(50, 50), bg);

    IMObject* sheet = doc->CommonSheet();
    ASSERT_NE(sheet, nullptr);
    IMObject* circle = Find(sheet, 0x60006);
    ASSERT_NE(circle, nullptr);
    ObjRef<ISelSetEx> set(MakeSelSetEx(doc, MakeSelSet(doc, circle)));
    ASSERT_TRUE(set);
    TMATD m;
    TMIdentity(&m);
    TMTran(&m, 25, 25, 0);
    set->SSMoveAll(&m);
    IMObject* moved = Find(sheet, 0x60006);
    ASSERT_NE(moved, nullptr);
    auto* geom = static_cast<const GCIR2D*>(moved->Msg(MSG_EntGetGeom, MsgParm(2)));
    ASSERT_NE(geom, nullptr);
    EXPECT_EQ(geom->center.x, 50);
    EXPECT_EQ(geom->center.y, 50);
    EXPECT_EQ(geom->radius, 8);
    Redraw(true);
    EXPECT_EQ(At(33, 25), bg);
    EXPECT_NE(At(58, 50), bg);
    EXPECT_NE(At(87, 25), bg);
}
