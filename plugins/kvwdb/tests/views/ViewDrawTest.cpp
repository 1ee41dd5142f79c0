// What a view shows: the whole drawing in list order with the grid over it,
// the filter of what a redraw draws, a view of one object, one object drawn
// again, the running command's cursor over a saved image, and drawing into
// another processor. Pixels are read from the memory image the canvas
// draws into.

#include "ViewFixture.h"

#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kOtherPaper = 0xFF777777u;

// The running command: its cursor is a rubber line from (10, 10) to the point.
class RubberCmd : public KvwRecorder {
public:
    RubberCmd()
    {
        hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_CmdDrawCsr) {
                auto* m = static_cast<MSGS_CmdDrawCsr*>(parm);
                seen.push_back(*m);
                if (weight != 0)
                    m->engine->GPSetLineWeight(weight);
                GLINE2D l{{10, 10}, {m->point->x, m->point->y}};
                m->engine->Msg(MSG_GPLine2, &l);
            }
            return false;
        };
    }
    std::vector<MSGS_CmdDrawCsr> seen;
    uint32_t weight = 0;   // the cursor's pen; 0 keeps the view's
};

class ViewDraw : public ViewFixture {
protected:
    void Cursor(double x, double y)
    {
        GPOINT3D p{x, y, 0};
        MSGS_DocDrawCursor m{&cmd, &p};
        view->Msg(MSG_DocDrawCursor, &m);
    }
    RubberCmd cmd;
};

TEST_F(ViewDraw, TheWholeDrawingPaintsLaterObjectsOverEarlierOnesAndTheGridOverAll)
{
    Line(Entities(), 10, 30, 90, 30, kRed);     // first
    Line(Entities(), 50, 10, 50, 90, kGreen);   // crosses the first, later
    ViewGridDouble grid(GLINE2D{{10, 70}, {90, 70}}, kBlue);
    Open();
    view->Msg(MSG_ViewSetOverlay, &grid);
    Redraw();
    const uint32_t red = At(30, 30), green = At(50, 20), blue = At(20, 70), bg = At(80, 80);
    EXPECT_NE(red, bg);
    EXPECT_NE(green, red);
    EXPECT_NE(blue, green);
    EXPECT_EQ(At(50, 30), green);   // the later object over the earlier
    EXPECT_EQ(At(50, 70), blue);    // the grid over the objects
    EXPECT_EQ(grid.Count(MSG_GridDraw), 1);
    view->Msg(MSG_ViewSetOverlay, nullptr);
}

// A line that takes its time to draw, as a big drawing's objects do taken
// together; it counts the lines drawn so far.
class SlowLine : public ViewLine {
public:
    SlowLine(IMObject* doc, IMObject* owner, int* drawn)
        : ViewLine(doc, owner, {{10, 10}, {90, 90}}, kRed), m_drawn(drawn)
    {
    }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_EntDraw) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ++*m_drawn;
        }
        return ViewLine::Msg(id, parm);
    }

private:
    int* m_drawn;
};

// The canvas's renderer, passed through, with its image standing for the
// screen: each time the image is presented, the lines drawn so far are
// noted.
class PresentSpy : public IDraw {
public:
    PresentSpy(IMObject* paper, const int* drawn) : m_paper(paper), m_drawn(drawn) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DrawGetImage)
            return &m_screen;
        return m_paper->Msg(id, parm);
    }
    std::vector<int> shownAfter;

private:
    class Screen : public IMObject {
    public:
        explicit Screen(PresentSpy& spy) : m_spy(spy) {}
        void* Msg(uint32_t id, void*) override
        {
            if (id == MSG_ImgPresent)
                m_spy.shownAfter.push_back(*m_spy.m_drawn);
            return nullptr;
        }

    private:
        PresentSpy& m_spy;
    };
    IMObject* m_paper;
    const int* m_drawn;
    Screen m_screen{*this};
};

// The window is not left without a picture while a long redraw runs: what
// is drawn so far reaches the screen before the last object is drawn,
// though the window holds its updates back while it paints. A short
// redraw shows nothing of itself on the way.
TEST_F(ViewDraw, ALongRedrawShowsWhatItHasDrawnBeforeItEnds)
{
    constexpr int kLines = 3000;
    int drawn = 0;
    PresentSpy spy(paper.Get(), &drawn);
    parent->Msg(MSG_CtlSetDraw, static_cast<IMObject*>(&spy));
    Line(Entities(), 10, 30, 90, 30, kGreen);
    Open();
    Redraw();
    EXPECT_TRUE(spy.shownAfter.empty());
    for (int i = 0; i < kLines; ++i)
        new SlowLine(doc, Entities(), &drawn);
    Redraw();
    ASSERT_FALSE(spy.shownAfter.empty());
    EXPECT_GT(spy.shownAfter.front(), 0);
    EXPECT_LT(spy.shownAfter.back(), kLines);
    EXPECT_NE(At(50, 30), kViewPaper);   // the renderer passed through drew
    view->Msg(MSG_ViewClose, nullptr);
    view = nullptr;
    parent->Msg(MSG_CtlSetDraw, static_cast<IMObject*>(paper.Get()));
}

TEST_F(ViewDraw, ARedrawDrawsOnlyPickableObjectsThatAreNotTemporaryAndOnVisibleSheets)
{
    struct Case {
        const char* what;
        bool temp, erased, onSheet, sheetVisible;
        int draws;
    };
    const Case cases[] = {
        {"loose object", false, false, false, true, 1},
        {"temporary object", true, false, false, true, 0},
        {"erased object", false, true, false, true, 0},
        {"object on a visible sheet", false, false, true, true, 1},
        {"object on a hidden sheet", false, false, true, false, 0},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewSheet* sheet = nullptr;
        IMObject* owner = Entities();
        if (c.onSheet) {
            sheet = new ViewSheet(doc, Entities());
            sheet->visible = c.sheetVisible ? 1 : 0;
            owner = sheet;
        }
        ViewLine* line = Line(owner, 10, 10, 90, 90, kRed);
        if (c.temp)
            line->Msg(MSG_DbSetTemp, MsgParm(1));
        if (c.erased)
            line->Msg(MSG_DbErase, MsgParm(1));
        Redraw();
        EXPECT_EQ(line->draws, c.draws);
        if (sheet) {
            EXPECT_EQ(sheet->draws, 0);   // the sheet is stepped into, not drawn
        }
        (sheet ? static_cast<IMObject*>(sheet) : line)->Release();
    }
}

TEST_F(ViewDraw, AViewOfASheetDrawsTheSheetAloneAndNoGrid)
{
    auto* sheet = Sheet(77);
    ViewLine* onSheet = Line(sheet, 10, 30, 90, 30, kRed);
    ViewLine* loose = Line(Entities(), 50, 10, 50, 90, kGreen);
    ViewGridDouble grid(GLINE2D{{10, 70}, {90, 70}}, kBlue);
    Open(sheet);
    view->Msg(MSG_ViewSetOverlay, &grid);
    Redraw();
    EXPECT_EQ(sheet->draws, 1);
    EXPECT_EQ(onSheet->draws, 1);
    EXPECT_EQ(loose->draws, 0);
    EXPECT_EQ(grid.Count(MSG_GridDraw), 0);
    EXPECT_NE(At(30, 30), At(80, 80));
    view->Msg(MSG_ViewSetOverlay, nullptr);
}

TEST_F(ViewDraw, SettingTheSheetToNothingDrawsTheChildrenOfTheObjectTheViewWasMadeFor)
{
    auto* sheet = Sheet(77);
    ViewLine* onSheet = Line(sheet, 10, 30, 90, 30, kRed);
    ViewLine* loose = Line(Entities(), 50, 10, 50, 90, kGreen);
    Open(sheet);
    view->Msg(MSG_ViewSetSheet, MsgParm(0));
    Redraw();
    EXPECT_EQ(sheet->draws, 0);
    EXPECT_EQ(onSheet->draws, 1);
    EXPECT_EQ(loose->draws, 0);
    EXPECT_EQ(window.Count(MSG_WinSetLevel), 1);
}

TEST_F(ViewDraw, AVanishedObjectClosesItsWindowAndTheDrawingBracket)
{
    ViewProviderDouble provider;
    pgp[hGEngine] = &provider;
    auto* sheet = Sheet(77);
    Open(sheet);
    view->Msg(MSG_ViewSetRendered, MsgParm(1));
    ASSERT_NE(provider.made, nullptr);
    Enter(77, nullptr);
    Redraw();
    EXPECT_EQ(window.Count(MSG_WinClose), 1);
    EXPECT_EQ(provider.made->Count(MSG_CtlBeginDraw), 1);
    EXPECT_EQ(provider.made->Count(MSG_CtlEndDraw), 1);
    EXPECT_EQ(sheet->draws, 0);
}

TEST_F(ViewDraw, OneChangedObjectIsDrawnAloneOverWhatIsShown)
{
    ViewLine* first = Line(Entities(), 10, 30, 90, 30, kRed);
    ViewLine* second = Line(Entities(), 50, 10, 50, 90, kGreen);
    Open();
    Redraw();
    const uint32_t green = At(50, 20);
    Paint(kOtherPaper);
    const uint32_t other = Px(0, 0);
    MSGS_DocDrawEnt m{second, 1};
    view->Msg(MSG_DocDrawEnt, &m);
    EXPECT_EQ(At(50, 20), green);
    EXPECT_EQ(At(30, 30), other);
    EXPECT_EQ(first->draws, 1);
    EXPECT_EQ(second->draws, 2);
}

TEST_F(ViewDraw, NoObjectIsDrawnBeforeTheCanvasBindsADevice)
{
    ViewLine* line = Line(Entities(), 10, 30, 90, 30, kRed);
    view = MakeKvwView(canvas, nullptr, doc);
    MSGS_DocDrawEnt m{line, 1};
    view->Msg(MSG_DocDrawEnt, &m);
    EXPECT_EQ(line->draws, 0);
}

TEST_F(ViewDraw, TheCommandCursorIsDrawnOverTheSavedImageAndTakenOutAgain)
{
    Line(Entities(), 10, 30, 90, 30, kRed);
    Open();
    Redraw();
    const std::vector<uint32_t> shown = Pixels();
    const uint32_t under = At(50, 10);
    Cursor(90, 10);
    const uint32_t cursor = At(50, 10);
    EXPECT_NE(cursor, under);
    // The second cursor starts from the image without the first.
    Cursor(10, 90);
    EXPECT_EQ(At(50, 10), under);
    EXPECT_EQ(At(10, 50), cursor);
    view->Msg(MSG_DocEraseCursor, MsgParm(1));
    EXPECT_EQ(Pixels(), shown);
    ASSERT_EQ(cmd.seen.size(), 2u);
    EXPECT_EQ(cmd.seen[0].view, static_cast<IMObject*>(view));
    EXPECT_EQ(cmd.seen[0].engine, Engine());
    // Erasing again with nothing saved leaves the image alone.
    Paint(kOtherPaper);
    view->Msg(MSG_DocEraseCursor, MsgParm(1));
    EXPECT_EQ(Px(5, 5), Px(0, 0));
}

// A move puts back only what the cursor before it drew: a pixel changed
// behind the renderer where no cursor drew stays changed, and every pixel a
// cursor drew (wide pens, lines leaving the image) comes back.
TEST_F(ViewDraw, ACursorMovePutsBackExactlyWhatTheCursorBeforeItDrew)
{
    constexpr uint32_t kMarker = 0x12345678u;
    Line(Entities(), 10, 30, 90, 30, kRed);
    Line(Entities(), 50, -20, 50, 120, kGreen);
    Open();
    Redraw();
    const std::vector<uint32_t> shown = Pixels();
    std::mt19937 rng(66);
    std::uniform_real_distribution<double> coord(-80, 180);
    const uint32_t weights[] = {0, 1, 3, 8};
    size_t marked = 0, kept = 0;
    for (int round = 0; round < 24; ++round) {
        cmd.weight = weights[round % 4];
        Cursor(coord(rng), coord(rng));
        // Behind the renderer, a pixel this cursor left alone.
        IMGBITS* b = image->ImgGetBits();
        const size_t at = std::uniform_int_distribution<size_t>(0, shown.size() - 1)(rng);
        const bool mark = b->pixels[at] == shown[at];
        if (mark)
            b->pixels[at] = kMarker;
        Cursor(coord(rng), coord(rng));
        view->Msg(MSG_DocEraseCursor, MsgParm(1));
        const std::vector<uint32_t> after = Pixels();
        for (size_t i = 0; i < after.size(); ++i) {
            if (mark && i == at)
                continue;
            ASSERT_EQ(after[i], shown[i]) << "round " << round << ", pixel " << i;
        }
        if (mark) {
            ++marked;
            kept += after[at] == kMarker;
            b->pixels[at] = shown[at];
        }
    }
    ASSERT_GT(marked, 0u);
    EXPECT_GT(kept, marked / 2);   // a whole copy would have put every one back
}

TEST_F(ViewDraw, ACursorAfterARedrawKeepsWhatTheRedrawAdded)
{
    Open();
    Redraw();
    Cursor(90, 10);
    // A command adds an object and the view is redrawn under the cursor.
    Line(Entities(), 10, 30, 90, 30, kRed);
    Redraw();
    const uint32_t added = At(30, 30);
    Cursor(10, 90);
    EXPECT_EQ(At(30, 30), added);
    view->Msg(MSG_DocEraseCursor, MsgParm(1));
    EXPECT_EQ(At(30, 30), added);
}

TEST_F(ViewDraw, ARenderedViewRedrawsForEveryCursor)
{
    ViewProviderDouble provider;
    pgp[hGEngine] = &provider;
    ViewLine* line = Line(Entities(), 10, 30, 90, 30, kRed);
    Open();
    view->Msg(MSG_ViewSetRendered, MsgParm(1));
    Cursor(90, 10);
    Cursor(10, 90);
    EXPECT_EQ(line->draws, 2);
    EXPECT_EQ(provider.made->Count(MSG_DrawSaveBits), 0);
    view->Msg(MSG_DocEraseCursor, MsgParm(1));
    EXPECT_EQ(line->draws, 3);
}

TEST_F(ViewDraw, DrawingIntoAnotherProcessorClearsItDrawsTheGridThenTheObjects)
{
    auto* sheet = Sheet(77);
    Line(sheet, 10, 30, 90, 30, kRed);
    ViewGridDouble grid(GLINE2D{{10, 70}, {90, 70}}, kBlue);
    Open(sheet);
    view->Msg(MSG_ViewSetOverlay, &grid);
    ViewProcRecorder target;
    view->Msg(MSG_ViewDrawTo, static_cast<IGeoProc*>(&target));
    EXPECT_EQ(target.clearColor, kViewPaper);
    ASSERT_EQ(target.lines.size(), 2u);
    EXPECT_EQ(target.lines[0].p1.y, 70.0);   // the grid first
    EXPECT_EQ(target.lines[1].p1.y, 30.0);
    view->Msg(MSG_ViewSetOverlay, nullptr);
}

TEST_F(ViewDraw, AGridDeletedByItsTableWhileShownStaysValidUntilTheViewLetsItGo)
{
    bool gone = false;
    auto* grid = new ViewGridDouble(GLINE2D{{10, 70}, {90, 70}}, kBlue);
    grid->gone = &gone;
    Open();
    view->Msg(MSG_ViewSetOverlay, grid);
    grid->Release();   // the table deletes the grid
    EXPECT_FALSE(gone);
    Redraw();
    EXPECT_EQ(grid->Count(MSG_GridDraw), 1);
    view->Msg(MSG_ViewSetOverlay, nullptr);
    EXPECT_TRUE(gone);
}

} // namespace
