// The canvas: the mouse road into the command manager with the cursor slots
// filled, the hit test, resize, drawing, tooltips, the window image and the
// "CANVAS" maker, over doubles of the document, its view and grid overlay,
// the command manager and the current command. The view's drawing engine is
// the real one, bound to a recording renderer.

#include "../entity/EntityFixture.h"
#include "../geoproc/GeoFixture.h"

#include <cmath>

namespace {

// Snaps to whole world units.
class GridDouble : public IMObject {
public:
    // Rounds x and y to whole units and leaves z alone. The 2D and 3D snaps are counted apart, so
    // tests can tell which one the canvas asked for and how often.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_GridSnap2) {
            auto* p = static_cast<GPOINT2D*>(parm);
            p->x = std::round(p->x);
            p->y = std::round(p->y);
            ++snaps2;
        } else if (id == MSG_GridSnap3) {
            auto* p = static_cast<GPOINT3D*>(parm);
            p->x = std::round(p->x);
            p->y = std::round(p->y);
            ++snaps3;
        }
        return nullptr;
    }
    int snaps2 = 0, snaps3 = 0;
};

// The canvas's parent: gives the window and the draw context.
class ParentCtl : public CControl {
public:
    // The canvas finds its window and draw context through its parent's m_window and m_draw; this
    // parent has no parent of its own and id 1.
    ParentCtl(IMObject* window, IMObject* draw) : CControl(nullptr, 1)
    {
        m_window = window;
        m_draw = draw;
    }
};

// What the current command saw when a mouse event reached it.
struct SeenEvent {
    // The four cursor points are copied when the event reaches the command, because the next event
    // overwrites the slots.
    MOUSEPKT pkt;
    GPOINT3D pt0, pt1, pt, pt2;
};

GPOINT3D SlotPoint(size_t slot)
{
    // Reads the slot's object as a GPOINT3D, by value. The slot must already hold a point.
    return *reinterpret_cast<GPOINT3D*>(pgp[slot]);
}

class CanvasTest : public GeoFixture {
protected:
    void SetUp() override
    {
        GeoFixture::SetUp();
        Bind(400, 300);
        TopView(0, 0, 400, 300, false);
        pgp[hDocMgr] = &docMgr;
        pgp[hCmdMgr] = &cmdMgr;
        pgp[hCurCmd] = &curCmd;
        pgp[hWinMgr] = &winMgr;
        // The view hands out the real engine, and the grid double as its overlay.
        view.answers[MSG_ViewGetGDraw] = engine;
        view.answers[MSG_ViewGetOverlay] = &grid;
        doc.answers[MSG_DocGetName] = const_cast<char16_t*>(u"plan.kvd");
        // The command manager hands every mouse packet to the running command.
        cmdMgr.hook = [](uint32_t id, void* parm, void**) {
            if (id == MSG_CtlMouse && pgp[hCurCmd])
                pgp[hCurCmd]->Msg(MSG_CmdMouse, parm);
            return false;
        };
        curCmd.hook = [this](uint32_t id, void* parm, void**) {
            // Every MSG_CmdMouse adds one SeenEvent, so the size of seen counts the events that
            // reached the command.
            if (id == MSG_CmdMouse)
                seen.push_back({*static_cast<MOUSEPKT*>(parm), SlotPoint(pCsrPt0), SlotPoint(pCsrPt1),
                                SlotPoint(pCsrPt), SlotPoint(pCsrPt2)});
            return false;
        };
        parent = new ParentCtl(&window, &draw);
        canvas = MakeCanvas(parent, 7);
        ASSERT_NE(canvas, nullptr);
        // The document and view are set before the first resize, so that resize already reaches
        // the view.
        canvas->Msg(MSG_CtlSetDoc, &doc);
        canvas->CanvasSetView(&view);
        RECT area{0, 0, 400, 300};
        canvas->Msg(MSG_CtlResize, &area);
    }
    void TearDown() override
    {
        parent->Release();   // takes the canvas with it
        // The slots filled here or by the canvas are cleared, so the next test starts with them
        // all null.
        for (size_t s : {hDocMgr, hCmdMgr, hCurCmd, hWinMgr, hCsrTracker, hCurCanvas, hActiveTextEdit})
            pgp[s] = nullptr;
        GeoFixture::TearDown();
    }

    void Mouse(int32_t code, int32_t x, int32_t y, int32_t wheel = 0)
    {
        // Control and window are left null, and the canvas fills in control itself, as the move
        // test checks.
        MOUSEPKT p{code, x, y, wheel, nullptr, nullptr, 0, 0, 0};
        canvas->Msg(MSG_CtlMouse, &p);
    }
    // Uses the engine's own device-to-world mapping, so expected points come from the same
    // conversion the canvas uses.
    GPOINT3D World(int32_t x, int32_t y)
    {
        const int32_t dev[2] = {x, y};
        GPOINT3D w{};
        engine->GPDevToWorld3(dev, &w);
        return w;
    }

    MsgRecorder docMgr, cmdMgr, curCmd, doc, view, window;
    WinMgrRecorder winMgr;
    GridDouble grid;
    ParentCtl* parent = nullptr;
    ICanvas* canvas = nullptr;
    std::vector<SeenEvent> seen;
};

TEST_F(CanvasTest, MouseMoveConvertsSnapsAndReachesTheCurrentCommand)
{
    // Set beforehand so the checks below show the move cleared it.
    pgp[hCsrCanvas] = &doc;
    Mouse(MC_MOVE, 123, 77);
    ASSERT_EQ(seen.size(), 1u);
    const SeenEvent& e = seen[0];
    EXPECT_EQ(e.pkt.code, int32_t(MC_MOVE));
    EXPECT_EQ(e.pkt.control, static_cast<IMObject*>(canvas));   // a packet without control gets the canvas
    EXPECT_EQ(e.pkt.x, 123);
    const GPOINT3D w = World(123, 77);
    // If the world point happened to sit on a whole unit, rounding would change nothing and the
    // snap checks would prove nothing, so that is ruled out first.
    ASSERT_NE(std::round(w.x), w.x);   // the point is off the grid, so the snap shows
    // pt1 and pt2 keep the raw world point. pt0 and pt hold the snapped one, with z set to zero,
    // and the grid was asked once for each snap kind.
    EXPECT_EQ(e.pt1.x, w.x);
    EXPECT_EQ(e.pt1.y, w.y);
    EXPECT_EQ(e.pt2.x, w.x);
    EXPECT_EQ(e.pt0.x, std::round(w.x));
    EXPECT_EQ(e.pt0.y, std::round(w.y));
    EXPECT_EQ(e.pt.x, std::round(w.x));
    EXPECT_EQ(e.pt.z, 0.0);
    EXPECT_EQ(grid.snaps2, 1);
    EXPECT_EQ(grid.snaps3, 1);

    EXPECT_EQ(pgp[hCsrDoc], &doc);
    EXPECT_EQ(pgp[hCsrDocCtl], &doc);
    EXPECT_EQ(pgp[hCsrView], &view);
    EXPECT_EQ(pgp[hOverGDraw], engine);
    EXPECT_EQ(pgp[hCsrOverlay], &grid);
    EXPECT_EQ(pgp[hCsrWindow], &window);
    EXPECT_EQ(pgp[hLastDoc], &doc);
    EXPECT_EQ(pgp[hCsrCanvas], nullptr);
    EXPECT_EQ(MsgU32(winMgr.LastParm(MSG_WinMgrSetCursor)), 31u);
}

TEST_F(CanvasTest, PromptBoxGoesBesideTheMouse)
{
    MSGS_CmdMgrPromptAt at{};
    cmdMgr.hook = [&](uint32_t id, void* parm, void**) {
        if (id == MSG_CmdMgrPromptAt)
            at = *static_cast<MSGS_CmdMgrPromptAt*>(parm);
        return false;
    };
    Mouse(MC_LDOWN, 30, 40);
    EXPECT_EQ(at.control, static_cast<IMObject*>(canvas));
    // A press at (30,40) places the prompt at (42,63), 12 pixels right of and 23 pixels below the
    // pointer.
    EXPECT_EQ(at.x, 42);
    EXPECT_EQ(at.y, 63);
}

TEST_F(CanvasTest, ATrackerAdjustsThePointAndTheGridIsSkipped)
{
    MsgRecorder tracker;
    tracker.hook = [](uint32_t id, void* parm, void**) {
        if (id == MSG_CmdAdjustCsrPt)
            static_cast<GPOINT3D*>(parm)->x += 0.25;
        return false;
    };
    pgp[hCsrTracker] = &tracker;
    Mouse(MC_MOVE, 123, 77);
    ASSERT_EQ(seen.size(), 1u);
    const GPOINT3D w = World(123, 77);
    EXPECT_EQ(seen[0].pt0.x, w.x + 0.25);
    EXPECT_EQ(seen[0].pt1.x, w.x + 0.25);
    EXPECT_EQ(seen[0].pt.x, w.x + 0.25);
    EXPECT_EQ(grid.snaps2 + grid.snaps3, 0);
}

TEST_F(CanvasTest, RightPressOpensTheMenuUnlessTheCommandTakesIt)
{
    struct Case {
        const char* name;
        bool takesRight;
        int menus;
        size_t reached;
    };
    // A command that does not take right presses gets the context menu with the prompt hidden, and
    // no event reaches it. A request that takes them gets the event, with no menu and no hiding.
    for (const Case& c : {Case{"base command", false, 1, 0}, Case{"request taking it", true, 0, 1}}) {
        SCOPED_TRACE(c.name);
        seen.clear();
        winMgr.got.clear();
        cmdMgr.got.clear();
        curCmd.answers[MSG_CmdAllowRClick] = MsgParmBool(c.takesRight);
        MSGS_WinMgrContextMenu menu{};
        winMgr.hook = [&](uint32_t id, void* parm, void**) {
            if (id == MSG_WinMgrContextMenu)
                menu = *static_cast<MSGS_WinMgrContextMenu*>(parm);
            return false;
        };
        Mouse(MC_RDOWN, 55, 66);
        EXPECT_EQ(winMgr.Count(MSG_WinMgrContextMenu), c.menus);
        EXPECT_EQ(seen.size(), c.reached);
        EXPECT_EQ(cmdMgr.Count(MSG_CmdMgrHidePrompt), c.menus);
        if (c.menus) {
            EXPECT_EQ(menu.control, static_cast<IMObject*>(canvas));
            EXPECT_EQ(menu.x, 55);
            EXPECT_EQ(menu.y, 66);
            // The menu opens on the canvas at the press point, with menu set 0.
            EXPECT_EQ(menu.menuSet, 0u);
        }
    }
}

TEST_F(CanvasTest, WheelKeepsTheCursorPointsAndGoesToTheNotifyTargetWhenThereIsOne)
{
    Mouse(MC_MOVE, 10, 10);
    // Taken after a move to (10,10). A wheel event at (300,200) must leave it unchanged, while its
    // packet still carries its own position and delta.
    const GPOINT3D before = SlotPoint(pCsrPt);
    seen.clear();
    Mouse(MC_WHEEL, 300, 200, 120);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].pkt.x, 300);
    EXPECT_EQ(seen[0].pkt.wheel, 120);
    EXPECT_EQ(SlotPoint(pCsrPt).x, before.x);
    EXPECT_EQ(SlotPoint(pCsrPt).y, before.y);

    MsgRecorder target;
    // Once a notify target is set, a wheel event goes only to it: the command gets nothing and no
    // prompt is placed.
    canvas->Msg(MSG_CtlSetNotify, &target);
    seen.clear();
    cmdMgr.got.clear();
    Mouse(MC_WHEEL, 300, 200, -120);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(cmdMgr.Count(MSG_CmdMgrPromptAt), 0);
    EXPECT_EQ(target.Count(MSG_CtlMouse), 1);
    // Other events go to the notify target after the prompt is placed.
    Mouse(MC_MOVE, 1, 2);
    EXPECT_EQ(target.Count(MSG_CtlMouse), 2);
    EXPECT_EQ(cmdMgr.Count(MSG_CmdMgrPromptAt), 1);
    EXPECT_TRUE(seen.empty());
}

TEST_F(CanvasTest, LeavingTakesTheCursorOutAndHidesThePrompt)
{
    Mouse(MC_LEAVE, 5, 5);
    EXPECT_EQ(doc.Count(MSG_DocEraseCursor), 1);
    // The document is asked to erase the cursor with a true parameter and the prompt is hidden.
    // Leaving is not passed on as a mouse event, and no point is converted.
    EXPECT_EQ(doc.LastParm(MSG_DocEraseCursor), IM_RTN_TRUE);
    EXPECT_EQ(cmdMgr.Count(MSG_CmdMgrHidePrompt), 1);
    EXPECT_EQ(cmdMgr.Count(MSG_CtlMouse), 0);
    EXPECT_EQ(pgp[hCsrDoc], nullptr);   // not converted
}

TEST_F(CanvasTest, SheetSlotsNameTheSheetShownOrNothing)
{
    MsgRecorder sheet;
    doc.hook = [&](uint32_t id, void* parm, void** r) {
        if (id != MSG_IndexGet)
            return false;
        *r = MsgU32(parm) == 4 ? &sheet : nullptr;
        return true;
    };
    struct Case {
        uint32_t sheetId;
        IMObject* sheet;
        IMObject* sheetView;
    };
    // A shown sheet fills both sheet slots, with the sheet and this view. Sheet id 0 leaves both
    // null.
    for (const Case& c : {Case{4, &sheet, &view}, Case{0, nullptr, nullptr}}) {
        SCOPED_TRACE(c.sheetId);
        view.answers[MSG_ViewGetSheet] = MsgParm(c.sheetId);
        Mouse(MC_MOVE, 10, 10);
        EXPECT_EQ(pgp[hCsrSheet], c.sheet);
        EXPECT_EQ(pgp[hCsrSheetView], c.sheetView);
    }
}

TEST_F(CanvasTest, ClearModeDecidesTheLastDocument)
{
    pgp[hLastDoc] = nullptr;
    // With clear mode 1 the last-document slot is left as it was. With 0 it becomes the canvas's
    // document.
    view.answers[MSG_ViewGetClearMode] = MsgParm(1);
    Mouse(MC_MOVE, 10, 10);
    EXPECT_EQ(pgp[hLastDoc], nullptr);
    view.answers[MSG_ViewGetClearMode] = MsgParm(0);
    Mouse(MC_MOVE, 10, 10);
    EXPECT_EQ(pgp[hLastDoc], &doc);
}

TEST_F(CanvasTest, WithoutAnEngineTheEventStillArrivesWithTheOldPoints)
{
    Mouse(MC_MOVE, 123, 77);
    const GPOINT3D old = SlotPoint(pCsrPt0);
    // With no engine from the view the event is still passed on, but nothing is converted. pt0
    // keeps the point from the earlier move, and both engine lookups give null.
    view.answers[MSG_ViewGetGDraw] = nullptr;
    seen.clear();
    Mouse(MC_MOVE, 10, 10);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].pt0.x, old.x);
    EXPECT_EQ(pgp[hOverGDraw], nullptr);
    EXPECT_EQ(canvas->CanvasGetGDraw(), nullptr);
}

TEST_F(CanvasTest, HitTestIsHalfOpenAndMakesTheCanvasCurrent)
{
    struct Case {
        int32_t x, y;
        bool hit;
    };
    // For the 400 by 300 area, x from 0 to 399 and y from 0 to 299 hit, while 400, 300 and -1
    // miss. Only a hit makes the canvas current.
    for (const Case& c : {Case{0, 0, true}, Case{399, 299, true}, Case{400, 10, false}, Case{10, 300, false},
                          Case{-1, 10, false}}) {
        // Folds the point into one trace number, so (399,299) shows as 399299.
        SCOPED_TRACE(c.x * 1000 + c.y);
        docMgr.got.clear();
        MSGS_CtlFindXY at{c.x, c.y};
        void* r = canvas->Msg(MSG_CtlFindXY, &at);
        EXPECT_EQ(r, c.hit ? static_cast<IControl*>(canvas) : nullptr);
        EXPECT_EQ(docMgr.Count(MSG_DMgrSetCurCanvas), c.hit ? 1 : 0);
    }
    // A child that takes the point answers, and the canvas still becomes current.
    auto* child = new CControl(canvas, 3);
    RECT area{0, 0, 400, 300};
    canvas->Msg(MSG_CtlResize, &area);
    docMgr.got.clear();
    MSGS_CtlFindXY at{20, 20};
    // The child under the point is the answer, yet the canvas is still the one made current.
    EXPECT_EQ(canvas->Msg(MSG_CtlFindXY, &at), static_cast<IControl*>(child));
    EXPECT_EQ(docMgr.LastParm(MSG_DMgrSetCurCanvas), static_cast<IMObject*>(canvas));
    // Hidden: no answer.
    canvas->Msg(MSG_CtlShow, nullptr);
    EXPECT_EQ(canvas->Msg(MSG_CtlFindXY, &at), nullptr);
}

TEST_F(CanvasTest, ResizeTellsTheViewFirstThenItsNewDevice)
{
    std::vector<uint32_t> order;
    RECT device{};
    view.hook = [&](uint32_t id, void* parm, void**) {
        if (id == MSG_CtlResize || id == MSG_CanvasDeviceChanged)
            order.push_back(id);
        if (id == MSG_CanvasDeviceChanged) {
            auto* m = static_cast<MSGS_CanvasDeviceChanged*>(parm);
            EXPECT_EQ(m->draw, static_cast<IDraw*>(&draw));
            device = *m->rect;
        }
        return false;
    };
    RECT area{0, 0, 200, 100};
    canvas->Msg(MSG_CtlResize, &area);
    // The view hears the resize first and then gets the new device. The device rectangle matches
    // the canvas's own rectangle and is drawn on the parent's draw context.
    EXPECT_EQ(order, (std::vector<uint32_t>{MSG_CtlResize, MSG_CanvasDeviceChanged}));
    const RECT* r = static_cast<RECT*>(canvas->Msg(MSG_CtlGetRect, nullptr));
    EXPECT_EQ(device.left, r->left);
    EXPECT_EQ(device.right, r->right);
    EXPECT_EQ(device.bottom, r->bottom);
}

TEST_F(CanvasTest, DrawingClipsRedrawsTheViewAndKeepsTheTextEditorOnTop)
{
    MsgRecorder editor;
    pgp[hActiveTextEdit] = &editor;
    draw.calls.clear();
    canvas->Msg(MSG_CtlDraw, nullptr);
    // One draw means one view redraw with a null parameter, wrapped in exactly one clip push, clip
    // rect and clip pop in that order. The active text editor is then drawn after the view.
    EXPECT_EQ(view.Count(MSG_ViewRedraw), 1);
    EXPECT_EQ(view.LastParm(MSG_ViewRedraw), nullptr);
    std::vector<uint32_t> clips;
    for (const auto& c : draw.calls)
        if (c.id == MSG_DrawClipPush || c.id == MSG_DrawClipRect || c.id == MSG_DrawClipPop)
            clips.push_back(c.id);
    EXPECT_EQ(clips, (std::vector<uint32_t>{MSG_DrawClipPush, MSG_DrawClipRect, MSG_DrawClipPop}));
    EXPECT_EQ(editor.Count(MSG_CtlDraw), 1);

    // Without a view nothing is drawn, but the editor still is.
    canvas->Msg(MSG_DocViewClosed, nullptr);
    EXPECT_EQ(canvas->CanvasGetView(), nullptr);
    canvas->Msg(MSG_CtlDraw, nullptr);
    EXPECT_EQ(view.Count(MSG_ViewRedraw), 1);
    EXPECT_EQ(editor.Count(MSG_CtlDraw), 2);
}

TEST_F(CanvasTest, TooltipsComeFromTheEntityTheCommandNames)
{
    MsgRecorder entity;
    entity.answers[MSG_CtlTooltip] = IM_RTN_TRUE;
    // Set to non-null values first, so the later checks show the canvas wrote a null exclude and
    // pick mode 1.
    MSGS_CmdEntOpHitTest asked{&doc, 9};
    curCmd.hook = [&](uint32_t id, void* parm, void** r) {
        if (id != MSG_CmdEntOpHitTest)
            return false;
        asked = *static_cast<MSGS_CmdEntOpHitTest*>(parm);
        *r = &entity;
        return true;
    };
    MSGS_CtlTooltip at{0, 8, 9};
    // While the command has not allowed tooltips, the answer is 0 and the entity is not asked.
    EXPECT_EQ(MsgU32(canvas->Msg(MSG_CtlTooltip, &at)), 0u);   // the command does not allow them
    curCmd.answers[MSG_CmdAllowTooltip] = IM_RTN_TRUE;
    EXPECT_EQ(MsgU32(canvas->Msg(MSG_CtlTooltip, &at)), 1u);
    EXPECT_EQ(asked.exclude, nullptr);
    EXPECT_EQ(asked.pickMode, 1u);
    // The entity hit at the tooltip point gets the same tooltip record the canvas received.
    EXPECT_EQ(entity.LastParm(MSG_CtlTooltip), &at);
}

TEST_F(CanvasTest, CursorImageMapsOntoTheDrawContext)
{
    draw.calls.clear();
    canvas->Msg(MSG_GPSaveBits, nullptr);
    canvas->Msg(MSG_GPRestoreBits, nullptr);
    // Saving and restoring the cursor's pixels turn into exactly one save and one restore on the
    // draw context.
    ASSERT_EQ(draw.calls.size(), 2u);
    EXPECT_EQ(draw.calls[0].id, uint32_t(MSG_DrawSaveBits));
    EXPECT_EQ(draw.calls[1].id, uint32_t(MSG_DrawRestoreBits));
}

TEST_F(CanvasTest, DocumentNamesTheWindowAndTheCanvasAnswersItsQuestions)
{
    // Setting the document passes it to the window, titles the window with the document's name and
    // enables dropping once.
    EXPECT_EQ(window.LastParm(MSG_CtlSetDoc), &doc);
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(window.LastParm(MSG_WinSetTitle))), u"plan.kvd");
    EXPECT_EQ(window.Count(MSG_WinEnableDrop), 1);
    EXPECT_EQ(canvas->Msg(MSG_CtlGetDoc, nullptr), &doc);
    EXPECT_EQ(canvas->CanvasGetGDraw(), engine);
    EXPECT_EQ(MsgU32(canvas->Msg(MSG_DbOType, nullptr)), uint32_t(DBOTYPE_CANVAS));
    EXPECT_EQ(MsgU32(canvas->Msg(MSG_CtlGetColor4, nullptr)), 49u);
    EXPECT_EQ(canvas->Msg(MSG_CtlKey, MsgParm('a')), nullptr);
    view.answers[MSG_ViewGetSheet] = MsgParm(3);
    EXPECT_EQ(MsgU32(canvas->Msg(MSG_ViewGetSheet, nullptr)), 3u);
    doc.answers[MSG_DocGetCircMenu] = MsgParm(5);
    EXPECT_EQ(MsgU32(canvas->Msg(MSG_DocGetCircMenu, nullptr)), 5u);
    // An id the canvas does not handle gets 0.
    EXPECT_EQ(canvas->Msg(0x7777, nullptr), nullptr);   // not a control message: 0
}

TEST_F(CanvasTest, DropOverConvertsTheCursorAndAsksTheDocument)
{
    MSGS_WinDrop got{};
    doc.hook = [&](uint32_t id, void* parm, void** r) {
        if (id != MSG_WinDrop)
            return false;
        got = *static_cast<MSGS_WinDrop*>(parm);
        *r = IM_RTN_TRUE;
        return true;
    };
    MsgRecorder data;
    MSGS_WinDrop d{100, 50, &data};
    // A drop at (100,50) puts its world point in the pCsrPt1 slot and passes the drop record on to
    // the document, whose answer the canvas returns.
    EXPECT_EQ(MsgU32(canvas->Msg(MSG_WinDrop, &d)), 1u);
    EXPECT_EQ(got.x, 100);
    EXPECT_EQ(got.data, &data);
    EXPECT_EQ(SlotPoint(pCsrPt1).x, World(100, 50).x);
}

TEST_F(CanvasTest, ClosingTheCanvasClosesItsViewAndLeavesTheCurrentSlot)
{
    ICanvas* other = MakeCanvas(parent, 8);
    other->CanvasSetView(&view);
    pgp[hCurCanvas] = other;
    view.got.clear();
    // Releasing a canvas closes its view once and clears the current-canvas slot that pointed at
    // it.
    other->Release();
    EXPECT_EQ(view.Count(MSG_ViewClose), 1);
    EXPECT_EQ(pgp[hCurCanvas], nullptr);
    // A canvas cannot be made without a parent.
    EXPECT_EQ(MakeCanvas(nullptr, 1), nullptr);
}

// A window double that counts its releases instead of going.
class CountedWindow : public IMObject {
public:
    void* Msg(uint32_t, void*) override { return nullptr; }
    // Release only counts, because the object lives on the stack and must not be deleted.
    void Release() override { ++releases; }
    int releases = 0;
};

TEST_F(CanvasTest, ClosingTheWindowReleasesTheCanvasWindowOnceAndWithoutOneDoesNothing)
{
    CountedWindow counted;
    auto* owner = new ParentCtl(&counted, &draw);
    ICanvas* inWindow = MakeCanvas(owner, 9);
    ASSERT_NE(inWindow, nullptr);
    ASSERT_EQ(inWindow->Msg(MSG_CtlWindow, nullptr), static_cast<IMObject*>(&counted));
    // The window found through the parent is released exactly once, and a parent with no window
    // leaves the count unchanged.
    inWindow->CanvasCloseWindow();
    EXPECT_EQ(counted.releases, 1);
    owner->Release();

    auto* alone = new ParentCtl(nullptr, &draw);
    ICanvas* noWindow = MakeCanvas(alone, 10);
    ASSERT_NE(noWindow, nullptr);
    noWindow->CanvasCloseWindow();   // nothing to release
    EXPECT_EQ(counted.releases, 1);
    alone->Release();
}

TEST_F(CanvasTest, MakerReadsTheIdAndALineWithoutOneMakesNothing)
{
    ObjRef<IMakeMgr> maker(static_cast<IMakeMgr*>(MakeCMakeMgr()));
    ASSERT_TRUE(maker);
    maker->MakeMgrAddKeyword(CTLTYPE_CANVAS, u"CANVAS", &MakeCanvasCtl);
    auto* root = new ParentCtl(&window, &draw);
    // "CANVAS 12" makes a canvas with id 12 under the root. A line with no id, or with "x" as the
    // id, makes nothing, and the root's last child is still the first canvas.
    IMObject* made = maker->MakeMgrRunScript(root, u"CANVAS 12\nEND\n");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(MsgU32(made->Msg(MSG_DbOType, nullptr)), uint32_t(DBOTYPE_CANVAS));
    EXPECT_EQ(MsgU32(made->Msg(MSG_DbId, nullptr)), 12u);
    EXPECT_EQ(made->Msg(MSG_DbParent, nullptr), static_cast<IMObject*>(root));
    EXPECT_EQ(maker->MakeMgrRunScript(root, u"CANVAS\nEND\n"), nullptr);
    EXPECT_EQ(maker->MakeMgrRunScript(root, u"CANVAS x\nEND\n"), nullptr);
    EXPECT_EQ(root->DbLastMainSL(), made);   // nothing more was made
    root->Release();
}

TEST_F(CanvasTest, ResizeHandleFoundThroughTheCanvasEngineAndTheCentreGrowsBothSides)
{
    MsgRecorder entDoc;
    TestEntity entity(&entDoc, nullptr);
    // The running command owns the resize drag.
    CDbEntity::ResizeRec drag{};
    // The running command hands out this drag record, and CheckResizeXT fills it.
    curCmd.answers[MSG_CmdResizeDrag] = &drag;
    // A 200 by 100 world box centred on the origin; centre holds the origin's device position.
    GEXT3 box{{-100, -50, 0}, {100, 50, 0}};
    int32_t centre[2];
    engine->GPWorldToDev2(GPOINT2D{0, 0}, centre);
    struct Case {
        const char* name;
        int32_t dx, dy;       // device offset from the box's centre
        uint32_t handle;
    };
    // A press on the centre finds the centre handle and answers 1. A press 30 right and 20 down
    // inside the box, off the handles, answers 0 and leaves handle 0.
    for (const Case& c : {Case{"centre", 0, 0, RH_CENTER}, Case{"inside, off the handles", 30, 20, 0}}) {
        SCOPED_TRACE(c.name);
        // Each press first goes through the canvas so the cursor slots hold its point before the
        // handle check.
        Mouse(MC_LDOWN, centre[0] + c.dx, centre[1] + c.dy);
        MOUSEPKT p{MC_LDOWN, centre[0] + c.dx, centre[1] + c.dy, 0, canvas, nullptr, 0, 0, 0};
        EXPECT_EQ(MsgU32(entity.CheckResizeXT(&p, &box)), c.handle ? 1u : 0u);
        EXPECT_EQ(drag.handle, c.handle);
    }
    Mouse(MC_LDOWN, centre[0], centre[1]);
    MOUSEPKT p{MC_LDOWN, centre[0], centre[1], 0, canvas, nullptr, 0, 0, 0};
    ASSERT_EQ(MsgU32(entity.CheckResizeXT(&p, &box)), 1u);
    const auto& s = drag;
    EXPECT_EQ(s.newBox.width, 200.0);
    EXPECT_EQ(s.oldBox.height, 100.0);
    // The drag's last point is the snapped cursor point from the press.
    EXPECT_EQ(s.last.x, SlotPoint(pCsrPt0).x);   // the drag starts at the cursor point
    GPOINT2D q{s.last.x + 1, s.last.y};
    // Moving 1 unit right from the start with the centre handle grows both sides: width 200
    // becomes 202, while the height stays 100 and the centre stays at (0,0).
    entity.PrepResizeXT(&q);
    EXPECT_DOUBLE_EQ(s.newBox.width, 202.0);
    EXPECT_DOUBLE_EQ(s.newBox.height, 100.0);
    EXPECT_DOUBLE_EQ(s.newBox.cx, 0.0);
    EXPECT_DOUBLE_EQ(s.newBox.cy, 0.0);
    entity.Msg(MSG_DbRemove, nullptr);
}

} // namespace
