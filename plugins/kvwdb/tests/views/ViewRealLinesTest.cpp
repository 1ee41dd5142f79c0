// The view over the drawing's own line objects: a drawing of lines shows
// each line where it lies, one line changed is drawn again alone, and
// zooming to the extents brings far lines into the view.

#include "ViewFixture.h"

#include "entities/geom/CKvwLine2.h"

namespace {

class ViewRealLines : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
    }
    void TearDown() override
    {
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        ViewFixture::TearDown();
    }
    IMObject* RealLine(GPOINT2D a, GPOINT2D b)
    {
        IMObject* line = MakeKvwLine2(doc, Entities());
        EXPECT_TRUE(MDMObjSetData(line, u"p1", &a, MDT_PT2));
        EXPECT_TRUE(MDMObjSetData(line, u"p2", &b, MDT_PT2));
        return line;
    }
};

TEST_F(ViewRealLines, ADrawingOfLinesShowsEachLineAndItsChangeAlone)
{
    IMObject* across = RealLine({10, 30}, {90, 30});
    RealLine({50, 10}, {50, 90});
    Open();
    Redraw();
    const uint32_t bg = At(80, 80);
    EXPECT_NE(At(30, 30), bg);
    EXPECT_NE(At(50, 70), bg);
    // The first line moves; only it is drawn again, over what is shown.
    GPOINT2D a{10, 60}, b{40, 60};
    MDMObjSetData(across, u"p1", &a, MDT_PT2);
    MDMObjSetData(across, u"p2", &b, MDT_PT2);
    MSGS_DocDrawEnt m{across, 1};
    view->Msg(MSG_DocDrawEnt, &m);
    EXPECT_NE(At(20, 60), bg);
    EXPECT_NE(At(30, 30), bg);   // the old place is only cleared by a redraw
    Redraw();
    EXPECT_EQ(At(30, 30), bg);
    EXPECT_NE(At(20, 60), bg);
}

TEST_F(ViewRealLines, ZoomingToTheExtentsShowsFarLines)
{
    RealLine({5000, 5000}, {5100, 5050});
    Open();
    Redraw();
    MSGS_ViewZoom z{1, 0, 0};
    view->Msg(MSG_ViewZoom, &z);
    Redraw();
    int32_t p[2];
    Engine()->GPWorldToDev2(GPOINT2D{5050, 5025}, p);
    ASSERT_TRUE(p[0] >= 0 && p[0] < kViewImgW && p[1] >= 0 && p[1] < kViewImgH);
    EXPECT_NE(Px(p[0], p[1]), At(5000, 5049));
}

} // namespace
