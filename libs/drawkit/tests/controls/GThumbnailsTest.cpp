// The thumbnail strip on a memory image: the grid it lays out, the row it
// scrolls the selection to, what each cell shows and how it is framed, the
// view each item is drawn through, the mouse and tooltip notices, scrolling
// and the "GTHUMBNAILS" maker. Items are sample doubles answering the
// sample messages, or test entities in entity mode.

#include "../entity/EntityFixture.h"
#include "../geoproc/GeoFixture.h"

#include <array>
#include <cmath>

namespace {

// The background every pixel starts as, so any pixel that differs afterwards was painted by the
// strip.
constexpr uint32_t kThumbPaper = 0xFFE0E0E0u;   // pixel of the untouched image
constexpr uint32_t kThumbBlack = 0xFF000000u;
constexpr uint32_t kThumbSelPixel = 0xFFFF0000u;  // the selection frame's 0xFF0000FF as a pixel
// The widest strip here, 376 pixels from x 10, and the tallest, 322 pixels from y 10, both fit
// with paper left around them for the outside checks.
constexpr int32_t kThumbImgW = 420;
constexpr int32_t kThumbImgH = 340;
// The strip's top-left corner in the image.
constexpr int32_t kThumbX = 10;
constexpr int32_t kThumbY = 10;

// A style or symbol as the strip sees it: answers the sample messages and
// keeps what it was asked.
class SampleItemDouble : public IMObject {
public:
    // Answers only the sample messages; every other id gets nullptr. The size messages also return
    // nullptr when their flag is off, which is how a test gives an item no width or height.
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        // The parameter is kept for the test to check, and the item's clear colour is returned as
        // the cell's fill.
        case MSG_GCtlSampleColor: colorAsked = MsgU32(parm); return MsgParm(clearColor);
        case MSG_GCtlSampleWidth: return width ? &w : nullptr;
        case MSG_GCtlSampleHeight: return height ? &h : nullptr;
        case MSG_GCtlSampleName: return const_cast<char16_t*>(name);
        // Counts edit requests and keeps the parameter, which the double-click test expects to be
        // the strip itself.
        case MSG_GCtlSampleEdit:
            ++edits;
            editOwner = parm;
            return nullptr;
        case MSG_GCtlSampleDraw: return OnDraw(static_cast<MSGS_GCtlSampleDraw*>(parm));
        }
        return nullptr;
    }
    // Keeps the cell rectangle it was given and maps each probe through the drawing engine, so a
    // test can see where world points land in the image; seen holds at most three probes.
    void* OnDraw(MSGS_GCtlSampleDraw* m)
    {
        ++draws;
        cell = {m->rect[0], m->rect[1], m->rect[2], m->rect[3]};
        auto* engine = AsView<IGeoProc>(m->engine);
        for (size_t k = 0; k < probes.size(); ++k)
            engine->GPWorldToDev2(probes[k], seen[k].data());
        return nullptr;
    }

    uint32_t clearColor = 0xFF00C000u;
    bool width = true, height = true;
    double w = 1.0, h = 1.0;
    const char16_t* name = u"Hatch";
    int draws = 0, edits = 0;
    void* editOwner = nullptr;
    uint32_t colorAsked = 0;
    std::array<int32_t, 4> cell{};
    // World points the test wants mapped while the engine draws the item.
    std::vector<GPOINT2D> probes;
    std::array<std::array<int32_t, 2>, 3> seen{};
};

// The strip's parent: the window and the renderer.
class ThumbParent : public CControl {
public:
    // Lets the strip reach a window and a renderer through its parent; the renderer paints into
    // the fixture's memory image.
    ThumbParent(IMObject* window, IMObject* draw) : CControl(nullptr, 1)
    {
        m_window = window;
        m_draw = draw;
    }
};

class GThumbnailsTest : public GeoFixture {
protected:
    void SetUp() override
    {
        GeoFixture::SetUp();
        // A real palette manager and the recording window manager go into the global slots;
        // TearDown releases the first and empties both.
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hWinMgr] = &winMgr;
        window.answers[MSG_CtlIsDrawable] = IM_RTN_TRUE;
        image.Reset(MakeImage(kThumbImgW, kThumbImgH));
        ASSERT_TRUE(image);
        paper.Reset(MakeDraw(image.Get()));
        ASSERT_TRUE(paper);
        IMGBITS* b = image->ImgGetBits();
        // Fills the whole image with paper before any control exists.
        for (uint32_t* p = b->pixels; p != b->end; ++p)
            *p = kThumbPaper;
        parent = new ThumbParent(&window, paper.Get());
    }
    void TearDown() override
    {
        // The parent is released before the renderer and image it was given.
        parent->Release();
        paper.Reset();
        image.Reset();
        if (pgp[hPaletteMgr])
            pgp[hPaletteMgr]->Release();
        // Emptied so that no later test reaches objects this fixture has released.
        for (size_t s : {hPaletteMgr, hWinMgr, hMakeMgr})
            pgp[s] = nullptr;
        GeoFixture::TearDown();
    }

    // A strip whose content (its rectangle inset by one pixel) is w x h.
    IGThumbnails* Strip(int32_t contentW, int32_t contentH)
    {
        // The rectangle is two pixels larger than the content, one per side: Strip(300, 230) spans
        // 10..312 by 10..242 in parent coordinates.
        const CTRLLOC loc{int32_t(CTRLLOC_PARENT), float(kThumbX), float(kThumbY), float(kThumbX + contentW + 2),
                          float(kThumbY + contentH + 2), 0};
        IGThumbnails* s = MakeGThumbnails(parent, 5, &loc);
        EXPECT_NE(s, nullptr);
        return s;
    }
    void Items(IGThumbnails* s, std::vector<SampleItemDouble>& items)
    {
        for (auto& i : items)
            s->GCtlAddItem(&i);
    }
    void Paint()
    {
        // Resizing the parent to the whole image places its children, so the strip's rectangle and
        // scroll bar are laid out before the draw.
        RECT area{0, 0, kThumbImgW - 1, kThumbImgH - 1};
        parent->CtlResize(&area);
        parent->CtlDraw();
    }
    uint32_t Px(int32_t x, int32_t y)
    {
        IMGBITS* b = image->ImgGetBits();
        // Image rows are stored bottom up, so y counts from the top: y 0 reads row height - 1, the
        // last row in memory.
        return b->pixels[(b->height - 1 - uint32_t(y)) * b->width + uint32_t(x)];
    }
    IScrollBarCtl* Bar(IGThumbnails* s) { return AsView<IScrollBarCtl>(s->DbFindChild(DBOTYPE_SCROLLBAR, ~0u)); }
    void Mouse(IGThumbnails* s, int32_t code, int32_t x, int32_t y)
    {
        // The packet names the strip as its target; x and y are image pixels, the same space
        // CellAt returns.
        MOUSEPKT p{code, x, y, 0, s, nullptr, 0, 0, 0};
        s->Msg(MSG_CtlMouse, &p);
    }
    // The left and top of cell k of a grid with this many columns, from the
    // first row shown.
    static std::pair<int32_t, int32_t> CellAt(int32_t k, int32_t columns, int32_t cell = 64, int32_t gap = 10)
    {
        // The content starts one pixel inside the frame and the first cell one gap further in:
        // with the defaults, left and top are 10 + 1 + 10 = 21, and cell 5 of four columns sits at
        // 21 + 74, 21 + 74 = 95, 95.
        const int32_t left = kThumbX + 1 + gap, top = kThumbY + 1 + gap;
        return {left + (k % columns) * (cell + gap), top + (k / columns) * (cell + gap)};
    }

    ObjRef<IImage> image;
    ObjRef<IDraw> paper;
    MsgRecorder window, owner;
    WinMgrRecorder winMgr;
    ThumbParent* parent = nullptr;
};

TEST_F(GThumbnailsTest, CellsFillTheColumnsThatFitAndTheRowsTheItemsNeed)
{
    struct Case {
        const char* name;
        int32_t contentW;
        int32_t cell, gap;
        size_t items;
        int32_t columns, rows;
    };
    // Expected columns are the content width over cell plus gap, at least one: 300 / 74 = 4, 374 /
    // 74 = 5, 40 / 74 gives one, 100 / 20 = 5. Rows are the items over the columns, rounded up.
    for (const Case& c : {Case{"300 px of 64-px cells", 300, 64, 10, 9, 4, 3},
                          Case{"one more column's worth", 374, 64, 10, 9, 5, 2},
                          Case{"narrower than one cell", 40, 64, 10, 3, 1, 3},
                          Case{"small cells, no gap", 100, 20, 0, 12, 5, 3}}) {
        SCOPED_TRACE(c.name);
        IGThumbnails* s = Strip(c.contentW, 320);
        s->GCtlSetCellSize(c.cell, c.cell);
        s->GCtlSetGap(c.gap);
        std::vector<SampleItemDouble> items(c.items);
        Items(s, items);
        Paint();
        // Rows shown in the 322-pixel strip: with 64-pixel cells and 10-pixel gaps, (322 - 10) /
        // 74 = 4; with 20-pixel cells and no gap, 322 / 20 = 16.
        const int32_t visible = (322 - c.gap) / (c.cell + c.gap);
        for (size_t k = 0; k < items.size(); ++k) {
            SCOPED_TRACE(k);
            const auto [left, top] = CellAt(int32_t(k), c.columns, c.cell, c.gap);
            // Items on rows past those shown must not be drawn at all.
            if (int32_t(k) / c.columns >= visible) {
                EXPECT_EQ(items[k].draws, 0);
                continue;
            }
            ASSERT_EQ(items[k].draws, 1);
            EXPECT_EQ(items[k].cell[0], left);
            EXPECT_EQ(items[k].cell[1], top);
            // Each item is given a rectangle exactly one cell wide and one cell high.
            EXPECT_EQ(items[k].cell[2] - items[k].cell[0], c.cell);
            EXPECT_EQ(items[k].cell[3] - items[k].cell[1], c.cell);
        }
        IScrollBarCtl* bar = Bar(s);
        ASSERT_NE(bar, nullptr);
        // The scroll bar's aux value carries the count of rows shown.
        EXPECT_EQ(bar->ScrollGetAux(), double(visible));
        s->Release();
    }
}

TEST_F(GThumbnailsTest, ShowingTheSelectionCentresItsRowOnlyWhenItIsOutOfView)
{
    struct Case {
        const char* name;
        int32_t selRow;
        int32_t firstRow;
    };
    // Three rows show; 48 items in four columns make 12 rows.
    for (const Case& c : {Case{"row 10 of 3 visible", 10, 9}, Case{"row 1, already shown", 1, 0},
                          Case{"the last row", 11, 10}}) {
        SCOPED_TRACE(c.name);
        // 230 pixels of content show (232 - 10) / 74 = 3 rows. Row 10 is out of view, so it is
        // centred and row 9 comes first; row 1 lies within rows 0 to 2 and nothing moves; row 11
        // puts row 10 first, leaving the last page part empty.
        IGThumbnails* s = Strip(300, 230);
        std::vector<SampleItemDouble> items(48);
        Items(s, items);
        // The third item of the chosen row. The selection is set before the first paint, which is
        // when it gets shown.
        s->GCtlSetSel(&items[size_t(c.selRow) * 4 + 2]);
        Paint();
        EXPECT_EQ(Bar(s)->ScrollGetPos(), double(c.firstRow));
        EXPECT_EQ(Bar(s)->ScrollGetAux(), 3.0);
        EXPECT_EQ(items[size_t(c.firstRow) * 4].draws, 1);
        // The first row shown is painted in the grid's top row of cells, and the item before it is
        // not painted at all.
        EXPECT_EQ(items[size_t(c.firstRow) * 4].cell[1], CellAt(0, 4).second);
        if (c.firstRow > 0) {
            EXPECT_EQ(items[size_t(c.firstRow) * 4 - 1].draws, 0);
        }
        EXPECT_EQ(s->GCtlGetSel(), &items[size_t(c.selRow) * 4 + 2]);
        s->Release();
    }
}

TEST_F(GThumbnailsTest, TheSelectionIsShownOnceUntilAskedAgain)
{
    IGThumbnails* s = Strip(300, 230);
    std::vector<SampleItemDouble> items(48);
    Items(s, items);
    Paint();
    EXPECT_EQ(Bar(s)->ScrollGetPos(), 0.0);
    // Setting the selection alone does not scroll, because the first paint already used the
    // request to show it.
    s->GCtlSetSel(&items[40]);   // row 10
    Paint();
    EXPECT_EQ(Bar(s)->ScrollGetPos(), 0.0);   // the one-shot was used by the first paint
    // Asking again makes the next paint centre row 10, which puts row 9 first.
    s->GCtlShowSel();
    Paint();
    EXPECT_EQ(Bar(s)->ScrollGetPos(), 9.0);
    s->Release();
}

TEST_F(GThumbnailsTest, WithoutItemsNothingIsPaintedNotEvenTheFrame)
{
    IGThumbnails* s = Strip(300, 230);
    // With no items the strip paints nothing, its bevel frame included, so every pixel must still
    // be paper.
    Paint();
    for (int32_t y = 0; y < kThumbImgH; ++y)
        for (int32_t x = 0; x < kThumbImgW; ++x)
            ASSERT_EQ(Px(x, y), kThumbPaper) << x << "," << y;
    // Cleared items paint nothing either.
    SampleItemDouble item;
    s->GCtlAddItem(&item);
    s->GCtlClear();
    Paint();
    EXPECT_EQ(item.draws, 0);
    // This point on the strip's left edge, where the frame is painted once there are items, stays
    // paper after the clear.
    EXPECT_EQ(Px(kThumbX, kThumbY + 40), kThumbPaper);
    s->Release();
}

TEST_F(GThumbnailsTest, EachCellIsClearedInTheItemsColourFramedAndTheSelectionGetsTwoFramesOutside)
{
    IGThumbnails* s = Strip(300, 230);
    std::vector<SampleItemDouble> items(2);
    items[1].clearColor = 0xFF8080F0u;   // 0xAABBGGRR: pixel 0xFFF08080
    Items(s, items);
    s->GCtlSetSel(&items[1]);
    Paint();
    EXPECT_EQ(items[0].colorAsked, 4u);
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        const auto [left, top] = CellAt(k, 4);
        const uint32_t fill = k == 0 ? 0xFF00C000u : 0xFFF08080u;
        // Inside the cell the fill is the item's colour, up to one pixel in from the corner.
        EXPECT_EQ(Px(left + 32, top + 32), fill);
        EXPECT_EQ(Px(left + 1, top + 1), fill);
        // The black frame lies on the cell's edges at left, top, left + 64 and top + 64, so it
        // spans 65 pixels each way.
        EXPECT_EQ(Px(left, top + 32), kThumbBlack);
        EXPECT_EQ(Px(left + 32, top), kThumbBlack);
        EXPECT_EQ(Px(left + 64, top + 32), kThumbBlack);
        EXPECT_EQ(Px(left + 32, top + 64), kThumbBlack);
        // Two and three pixels outside the cell, one pixel away untouched.
        const uint32_t sel = k == 1 ? kThumbSelPixel : kThumbPaper;
        // The selection frames cover 2 and 3 pixels outside the cell, checked on the left, right
        // and bottom; 1 and 4 pixels to the left stay paper. Only item 1 is selected.
        EXPECT_EQ(Px(left - 2, top + 32), sel);
        EXPECT_EQ(Px(left - 3, top + 32), sel);
        EXPECT_EQ(Px(left + 64 + 3, top + 32), sel);
        EXPECT_EQ(Px(left + 32, top + 64 + 2), sel);
        EXPECT_EQ(Px(left - 1, top + 32), kThumbPaper);
        EXPECT_EQ(Px(left - 4, top + 32), kThumbPaper);
    }
    // The bevel frame closes the control; outside it the image is untouched.
    EXPECT_NE(Px(kThumbX, kThumbY + 100), kThumbPaper);
    EXPECT_EQ(Px(kThumbX - 1, kThumbY + 100), kThumbPaper);
    s->Release();
}

TEST_F(GThumbnailsTest, SampleItemsAreViewedAtTheirOwnSizeAndNullSizesMakeAUnitSquare)
{
    struct Case {
        const char* name;
        bool width, height;
        double w, h;
        double viewW, viewH;
    };
    // A null height takes the width, so width 4 with no height gives a 4 by 4 view; with both
    // sizes null the view is 1 by 1.
    for (const Case& c : {Case{"null sizes", false, false, 5, 5, 1, 1},
                          Case{"width only", true, false, 4, 9, 4, 4},
                          Case{"both", true, true, 3, 0.2, 3, 0.2}}) {
        SCOPED_TRACE(c.name);
        IGThumbnails* s = Strip(300, 230);
        SampleItemDouble item;
        item.width = c.width;
        item.height = c.height;
        item.w = c.w;
        item.h = c.h;
        // Probes: the view's centre, the middle of its left edge and the middle of its bottom
        // edge.
        item.probes = {GPOINT2D{c.viewW / 2, c.viewH / 2}, GPOINT2D{0, c.viewH / 2}, GPOINT2D{c.viewW / 2, 0}};
        s->GCtlAddItem(&item);
        Paint();
        ASSERT_EQ(item.draws, 1);
        const auto [left, top] = CellAt(0, 4);
        // The view's centre lands in the middle of the cell; its left edge
        // (and, for a square view, its bottom edge) on the cell's.
        EXPECT_NEAR(item.seen[0][0], left + 32, 1);
        EXPECT_NEAR(item.seen[0][1], top + 32, 1);
        EXPECT_NEAR(item.seen[1][0], left, 1);
        EXPECT_NEAR(item.seen[1][1], top + 32, 1);
        // Only a square view fills the cell both ways; the 3 by 0.2 view is fitted by its width,
        // so its bottom edge lands inside the cell.
        if (c.viewW == c.viewH) {
            EXPECT_NEAR(item.seen[2][1], top + 64, 1);
        }
        s->Release();
    }
}

// A drawing object with a box that, drawn by an engine, notes where the
// engine puts a few world points.
class ProbeEntity : public CDbEntity {
public:
    ProbeEntity(IMObject* doc, double x1, double y1, double x2, double y2) : CDbEntity(doc, nullptr), lo{x1, y1}, hi{x2, y2}
    {
    }
    void* Msg(MSGDISPATCH) override
    {
        if (MSGID != MSG_EntDraw)
            return CDbEntity::Msg(MSGID, MPPTR);
        auto* gp = static_cast<IGeoProc*>(MPPTR);
        // A zero-width box counts as empty: it never reaches the engine and never counts as drawn.
        if (!gp || lo.x == hi.x)
            return nullptr;   // an empty object draws nothing
        // The line is sent on every pass, but draws and probes count only passes where the engine
        // reports drawing, so one paint gives draws of 1.
        gp->GPLine2(lo.x, lo.y, hi.x, hi.y);
        if (gp->GPIsDraw()) {
            ++draws;
            for (size_t k = 0; k < probes.size(); ++k)
                gp->GPWorldToDev2(probes[k], seen[k].data());
        }
        return nullptr;
    }
    GPOINT2D lo, hi;
    std::vector<GPOINT2D> probes;
    std::array<std::array<int32_t, 2>, 3> seen{};
    int draws = 0;
};

TEST_F(GThumbnailsTest, EntityItemsAreViewedAroundTheirBoxWithAMargin)
{
    MsgRecorder doc;
    auto* entity = new ProbeEntity(&doc, 100, 200, 140, 240);
    // Probes: the box centre, the middle of its left edge and the middle of its bottom edge.
    entity->probes = {GPOINT2D{120, 220}, GPOINT2D{100, 220}, GPOINT2D{120, 200}};
    // Draws nothing: no box to look at, but still a cleared, framed cell.
    auto* empty = new ProbeEntity(&doc, 0, 0, 0, 0);
    IGThumbnails* s = Strip(300, 230);
    // Entity mode is set before any item is added, so both items are treated as drawing objects
    // rather than sample items.
    s->GCtlEntityItems();
    s->GCtlAddItem(entity);
    s->GCtlAddItem(empty);
    Paint();
    ASSERT_EQ(entity->draws, 1);
    const auto [left, top] = CellAt(0, 4);
    // 40 units of box in a view of 42: the box's edges sit 1/42 of the cell
    // inside it.
    const double in = 64.0 / 42;
    EXPECT_NEAR(entity->seen[0][0], left + 32, 1);
    EXPECT_NEAR(entity->seen[0][1], top + 32, 1);
    // 64 / 42 is about 1.5 pixels. The left edge maps that far right of the cell's left, and the
    // bottom edge that far above the cell's bottom, since image y grows downward.
    EXPECT_NEAR(entity->seen[1][0], left + in, 1);
    EXPECT_NEAR(entity->seen[2][1], top + 64 - in, 1);
    const auto [left1, top1] = CellAt(1, 4);
    // The empty object's cell, next along, still gets its black frame.
    EXPECT_EQ(Px(left1, top1 + 32), kThumbBlack);
    s->Release();
    entity->Release();
    empty->Release();
}

TEST_F(GThumbnailsTest, PressesTellTheOwnerAndADoubleClickEditsOnlyWithAnOwner)
{
    IGThumbnails* s = Strip(300, 230);
    std::vector<SampleItemDouble> items(6);
    Items(s, items);
    Paint();
    IMObject* menuItem = nullptr;
    MOUSEPKT menuPress{};
    owner.hook = [&](uint32_t id, void* parm, void**) {
        if (id == MSG_GCtlItemMenu) {
            // MSGS_GCtlItemMenu begins with the item pointer, which is read here before its
            // packet.
            menuItem = *static_cast<IMObject**>(parm);
            menuPress = *static_cast<MSGS_GCtlItemMenu*>(parm)->pkt;
        }
        return false;
    };
    // Cell 5 is column 1 of row 1, at 95, 95 with the defaults.
    const auto [x5, y5] = CellAt(5, 4);
    // Without an owner: nothing is told and nothing is edited.
    Mouse(s, MC_LDBLCLK, x5 + 10, y5 + 10);
    EXPECT_EQ(items[5].edits, 0);
    s->CtlSetNotify(&owner);
    struct Case {
        const char* name;
        int32_t code;
        int32_t x, y;
        uint32_t notice;
        IMObject* item;
        int edits;
    };
    // The right press at + 63 is the cell's last pixel inside it. x5 - 5 falls in the gap between
    // columns 0 and 1, and x5 + 84 lands in column 2 of row 1, item 6, one past the six items.
    for (const Case& c : {Case{"left press", MC_LDOWN, x5 + 10, y5 + 10, MSG_GCtlItemPicked, &items[5], 0},
                          Case{"right press", MC_RDOWN, x5 + 63, y5 + 63, MSG_GCtlItemMenu, &items[5], 0},
                          Case{"double click", MC_LDBLCLK, x5 + 1, y5 + 1, 0, nullptr, 1},
                          Case{"press in the gap", MC_LDOWN, x5 - 5, y5 + 10, 0, nullptr, 0},
                          Case{"press past the items", MC_LDOWN, x5 + 74 + 10, y5 + 10, 0, nullptr, 0}}) {
        SCOPED_TRACE(c.name);
        owner.got.clear();
        winMgr.got.clear();
        items[5].edits = 0;
        menuItem = nullptr;
        Mouse(s, c.code, c.x, c.y);
        // Every press here, on an item or not, sets the arrow cursor.
        EXPECT_EQ(MsgU32(winMgr.LastParm(MSG_WinMgrSetCursor)), uint32_t(CSR_ARROW));
        EXPECT_EQ(items[5].edits, c.edits);
        EXPECT_EQ(owner.got.size(), c.notice ? 1u : 0u);
        if (c.notice == MSG_GCtlItemPicked) {
            EXPECT_EQ(owner.LastParm(MSG_GCtlItemPicked), c.item);
        }
        if (c.notice == MSG_GCtlItemMenu) {
            EXPECT_EQ(menuItem, c.item);
            EXPECT_EQ(menuPress.x, c.x);
            EXPECT_EQ(menuPress.y, c.y);
        }
        if (c.edits) {
            EXPECT_EQ(items[5].editOwner, s);   // the editor reports back to the strip
        }
    }
    EXPECT_EQ(s->GCtlGetSel(), nullptr);   // the owner selects, not the control
    s->Release();
}

TEST_F(GThumbnailsTest, TooltipsNameTheItemUnderTheMouse)
{
    IGThumbnails* s = Strip(300, 230);
    std::vector<SampleItemDouble> items(2);
    items[1].name = u"Brick";
    Items(s, items);
    Paint();
    tagPOINT at{};
    winMgr.hook = [&](uint32_t id, void* parm, void**) {
        if (id == MSG_WinMgrClientToScreen)
            at = *static_cast<MSGS_WinMgrMapPoint*>(parm)->point;
        return false;
    };
    const auto [x1, y1] = CellAt(1, 4);
    MSGS_CtlTooltip over{0, x1 + 5, y1 + 6};
    s->Msg(MSG_CtlTooltip, &over);
    EXPECT_EQ(winMgr.Count(MSG_WinMgrCancelPopups), 1);   // a tooltip is being opened
    // The tooltip point is the mouse plus 12 right and 23 down, taken as it is passed for mapping
    // to the screen.
    EXPECT_EQ(at.x, x1 + 5 + 12);
    EXPECT_EQ(at.y, y1 + 6 + 23);
    winMgr.got.clear();
    MSGS_CtlTooltip gap{0, x1 - 4, y1 + 6};
    // A point in the gap and an item with no name both produce no tooltip and cancel no popups.
    EXPECT_EQ(s->Msg(MSG_CtlTooltip, &gap), nullptr);
    items[0].name = nullptr;
    const auto [x0, y0] = CellAt(0, 4);
    MSGS_CtlTooltip unnamed{0, x0 + 5, y0 + 6};
    EXPECT_EQ(s->Msg(MSG_CtlTooltip, &unnamed), nullptr);
    EXPECT_EQ(winMgr.Count(MSG_WinMgrCancelPopups), 0);
    s->Release();
}

TEST_F(GThumbnailsTest, ScrollingMovesTheFirstRowWithinTheItems)
{
    struct Case {
        const char* name;
        double pos;
        int32_t firstRow;   // as painted next
    };
    // 48 items in four columns: 12 rows, three shown.
    for (const Case& c : {Case{"row 2", 2.7, 2}, Case{"before the start", -3, 0},
                          Case{"past the rows", 30, 11}, Case{"past the items", 400, 11}}) {
        SCOPED_TRACE(c.name);
        IGThumbnails* s = Strip(300, 230);
        std::vector<SampleItemDouble> items(48);
        Items(s, items);
        Paint();
        for (auto& i : items)
            i.draws = 0;
        // Expected: 2.7 truncates to row 2, -3 clamps to row 0, and 30 or 400 clamp to row 11, the
        // last row, so only that row is then shown.
        Bar(s)->ScrollSetPos(c.pos);
        MSGS_CtlNotify n{6, Bar(s), 0};
        s->Msg(MSG_ScrollNotify, &n);
        const size_t first = size_t(c.firstRow) * 4;
        // Row 0 is where the strip already was, so no redraw follows and item 0 keeps a count of
        // 0.
        if (c.firstRow == 0) {
            EXPECT_EQ(items[0].draws, 0);   // unchanged: no redraw
            s->Release();
            continue;
        }
        EXPECT_EQ(items[first].draws, 1);
        EXPECT_EQ(items[first].cell[1], CellAt(0, 4).second);
        EXPECT_EQ(items[first - 1].draws, 0);
        // The bar is set back to the whole row the strip uses.
        EXPECT_EQ(Bar(s)->ScrollGetPos(), double(c.firstRow));
        s->Release();
    }
}

TEST_F(GThumbnailsTest, ChangesArePassedToTheOwnerAndRedraw)
{
    IGThumbnails* s = Strip(300, 230);
    SampleItemDouble item;
    s->GCtlAddItem(&item);
    s->CtlSetNotify(&owner);
    Paint();
    ASSERT_EQ(item.draws, 1);
    int token = 0;
    // The notice goes to the owner with the same parameter and makes the strip repaint its item.
    s->Msg(MSG_GCtlChanged, &token);
    EXPECT_EQ(owner.LastParm(MSG_GCtlChanged), &token);
    EXPECT_EQ(item.draws, 2);
    EXPECT_EQ(MsgU32(s->Msg(MSG_DbOType, nullptr)), DBOTYPE_GTHUMBNAILS);
    EXPECT_EQ(s->Msg(MSG_CtlKey, MsgParm('a')), nullptr);
    EXPECT_EQ(s->Msg(MSG_WinClose, nullptr), nullptr);   // neither control nor tree: 0
    // Releasing the strip asks the window manager to close one group, passed the strip's address;
    // afterwards only that pointer value is compared.
    s->Release();
    EXPECT_EQ(winMgr.Count(MSG_WinMgrCloseGroup), 1);
    EXPECT_EQ(winMgr.LastParm(MSG_WinMgrCloseGroup), s);   // the editors it opened, keyed by its address
    // With no parent, no strip is made.
    EXPECT_EQ(MakeGThumbnails(nullptr, 1, nullptr), nullptr);
}

TEST_F(GThumbnailsTest, MakerReadsTheIdAndLocationAndABadLineMakesNothing)
{
    ObjRef<IMakeMgr> maker(static_cast<IMakeMgr*>(MakeCMakeMgr()));
    ASSERT_TRUE(maker);
    maker->MakeMgrAddKeyword(CTLTYPE_GTHUMBNAILS, u"GTHUMBNAILS", &MakeGThumbnails);
    // One line: the keyword, id 40, a PARENT location of 5 6 200 150 0, then END.
    IMObject* made = maker->MakeMgrRunScript(parent, u"GTHUMBNAILS 40 PARENT 5 6 200 150 0\nEND\n");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(MsgU32(made->Msg(MSG_DbOType, nullptr)), DBOTYPE_GTHUMBNAILS);
    EXPECT_EQ(MsgU32(made->Msg(MSG_DbId, nullptr)), 40u);
    EXPECT_EQ(made->Msg(MSG_DbParent, nullptr), static_cast<IMObject*>(parent));
    RECT area{0, 0, kThumbImgW - 1, kThumbImgH - 1};
    parent->CtlResize(&area);
    const RECT* r = static_cast<RECT*>(made->Msg(MSG_CtlGetRect, nullptr));
    EXPECT_EQ(r->left, 5);
    EXPECT_EQ(r->right, 205);
    // The rectangle ends at 5 + 200 and 6 + 150, so the location's third and fourth numbers are
    // added to its origin.
    EXPECT_EQ(r->bottom, 156);
    // The scroll bar is the next id, on the right edge, 20 pixels wide.
    auto* bar = static_cast<IControl*>(made->Msg(MSG_DbFirstSL, nullptr));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(MsgU32(bar->Msg(MSG_DbId, nullptr)), 41u);
    EXPECT_EQ(bar->CtlGetRect()->right, 205);
    EXPECT_EQ(bar->CtlGetRect()->right - bar->CtlGetRect()->left, 20);
    // A missing location, a non-numeric id and a location cut short each make the script return
    // nullptr.
    for (const char16_t* bad : {u"GTHUMBNAILS 41\nEND\n", u"GTHUMBNAILS x PARENT 5 6 200 150 0\nEND\n",
                                u"GTHUMBNAILS 41 PARENT 5 6\nEND\n"})
        EXPECT_EQ(maker->MakeMgrRunScript(parent, bad), nullptr);
    // The parent's last child is still the strip from the good script, so the bad lines added
    // nothing.
    EXPECT_EQ(parent->DbLastMainSL(), made);   // nothing more was made
}

} // namespace
