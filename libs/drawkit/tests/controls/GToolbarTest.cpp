// The tool window control on a memory image: loading a copy of the named
// toolbar into its document's no-save list, its size in the parent, what it
// paints, the mouse as a small canvas (cursor slots, the prompt, the context
// menu), the command's cursor drawn over a saved image and taken out again,
// tooltips, and the "GTOOLBAR" maker. The tools manager, the documents, the
// command manager and the running command are doubles; the toolbar
// definition is a drawing object double.

#include "../entity/EntityFixture.h"
#include "../geoproc/GeoFixture.h"

#include <array>
#include <cstring>
#include <functional>

namespace {

constexpr uint32_t kBarPaper = 0xFFE0E0E0u;
constexpr uint32_t kBarInk = 0xFF0000C0u;          // colour value: a red pixel
// The image is 600 by 200, so Layout's area runs to 599 by 199, and a sixth of the width is 100: a
// definition window 150 wide is cut to 100, while one 80 wide is kept.
constexpr int32_t kBarImgW = 600;
constexpr int32_t kBarImgH = 200;
// Both documents answer this layer id, so the first test can check that the copy's part is put on
// the merge layer whichever document takes the copy.
constexpr uint32_t kBarMergeLayer = 77;
// The command double draws its cursor line in this value, and the cursor test counts pixels of the
// same value to see the line appear and go.
constexpr uint32_t kBarCursorInk = 0xFF00A000u;

// A toolbar definition: a box drawn in ink, with one part below it. Its
// copies are of the same kind, made with a part of their own, and note the
// drawing modes switched around their drawing.
class BarDefEntity : public CDbEntity {
public:
    BarDefEntity(IMObject* doc, IEntity* parent) : CDbEntity(doc, parent) {}

    // The hook sees each id before dispatch, so a test can log the order of draws among other
    // calls. Only draw, duplicate and toolbar-state are handled here; everything else goes to
    // CDbEntity.
    void* Msg(MSGDISPATCH) override
    {
        if (hook)
            hook(MSGID);
        switch (MSGID) {
        case MSG_EntDraw: return OnDraw(static_cast<IGeoProc*>(MPPTR));
        case MSG_EntDuplicate: return OnDuplicate(static_cast<MSGS_EntDuplicate*>(MPPTR));
        case MSG_DocToolbarState: return OnState(MsgU32(MPPTR));
        }
        return CDbEntity::Msg(MSGID, MPPTR);
    }
    // A -1 is logged only when the processor reports it draws. A measuring pass leaves no mark,
    // which is why the painting test expects one -1 between the two state modes. The shape is a 30
    // by 10 outline in world units.
    void* OnDraw(IGeoProc* gp)
    {
        if (gp && gp->GPIsDraw())
            modes.push_back(-1);   // drawn by an engine
        gp->GPSetLineColor(kBarInk);
        gp->GPLine2(0, 0, 30, 0);
        gp->GPLine2(30, 0, 30, 10);
        gp->GPLine2(30, 10, 0, 10);
        gp->GPLine2(0, 10, 0, 0);
        return nullptr;
    }
    // The request's parent and insert flag are kept on the original so tests can check where the
    // copy went. The new part and the copies list are also kept on the original, which is why
    // tests read def->part and def->copies rather than the copy's fields.
    void* OnDuplicate(MSGS_EntDuplicate* m)
    {
        dupParent = m ? m->parent : nullptr;
        dupInsert = m ? m->insert : 1;
        auto* copy = new BarDefEntity(m_doc, dupParent);
        part = new TestEntity(m_doc, copy);
        copies.push_back(copy);
        return static_cast<IEntity*>(copy);
    }
    // Each mode is logged. Only mode 0 gets the 8-byte state back; other modes get null.
    void* OnState(uint32_t mode)
    {
        modes.push_back(int(mode));
        return mode == 0 ? state.data() : nullptr;
    }

    std::array<uint8_t, 8> state{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> modes;
    std::vector<BarDefEntity*> copies;
    TestEntity* part = nullptr;
    IEntity* dupParent = nullptr;
    uint8_t dupInsert = 1;
    std::function<void(uint32_t)> hook;   // sees every message first
};

// The toolbar's parent: the window and the renderer.
class BarParent : public CControl {
public:
    // The window and renderer are set straight into the control's fields, so the toolbar finds its
    // document through the window and paints through the drawing made on the memory image.
    BarParent(IMObject* window, IMObject* draw) : CControl(nullptr, 1)
    {
        m_window = window;
        m_draw = draw;
    }
};

class GToolbarTest : public GeoFixture {
protected:
    // The global slots are filled before any toolbar is made, because making and laying one out
    // looks up the tools, window and command managers through them.
    void SetUp() override
    {
        GeoFixture::SetUp();
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hWinMgr] = &winMgr;
        pgp[hToolsMgr] = &tools;
        pgp[hCmdMgr] = &cmdMgr;
        pgp[hCurCmd] = &curCmd;
        // The drawing is made over the image, so anything the toolbar paints can be read back
        // pixel by pixel.
        image.Reset(MakeImage(kBarImgW, kBarImgH));
        paper.Reset(MakeDraw(image.Get()));
        ASSERT_TRUE(paper);
        ClearImage();
        // The window answers drawable and names doc as the current document; each document answers
        // its own no-save list.
        window.answers[MSG_CtlIsDrawable] = IM_RTN_TRUE;
        window.answers[MSG_CtlGetDoc] = &doc;
        list = new TestEntity(&doc, nullptr);
        otherList = new TestEntity(&otherDoc, nullptr);
        for (MsgRecorder* d : {&doc, &otherDoc})
            d->answers[MSG_LayerGetMergeId] = MsgParm(kBarMergeLayer);
        doc.answers[MSG_DocGetNoSaveList] = static_cast<IEntity*>(list);
        otherDoc.answers[MSG_DocGetNoSaveList] = static_cast<IEntity*>(otherList);
        def = new BarDefEntity(&otherDoc, nullptr);
        // Only the find-definition request is answered. It records the asked name, copies `found`
        // out and reports answerFound; returning false sends other messages to the recorder's
        // default answers.
        tools.hook = [this](uint32_t id, void* parm, void** r) {
            if (id != MSG_ToolsFindDef)
                return false;
            auto* m = static_cast<MSGS_ToolsFindDef*>(parm);
            askedName = m->name ? m->name : u"";
            *m->out = found;
            *r = MsgParmBool(answerFound);
            return true;
        };
        // Tests change fields of `found` before making a toolbar to choose the window width, the
        // document and suppression.
        found = TOOLBARDEF{def, nullptr, 150, 50, 1, 0, 0, 0};
        // The parent is made last because it needs the drawing made just above.
        parent = new BarParent(&window, paper.Get());
    }
    void TearDown() override
    {
        parent->Release();
        def->Release();
        list->Release();
        otherList->Release();
        paper.Reset();
        image.Reset();
        if (pgp[hPaletteMgr])
            pgp[hPaletteMgr]->Release();
        // Every slot the toolbar may fill, including the cursor slots and the overlay engine, is
        // cleared so the next test starts from empty slots.
        for (size_t s : {hPaletteMgr, hWinMgr, hToolsMgr, hCmdMgr, hCurCmd, hMakeMgr, hCsrCanvas, hCsrDoc, hCsrView,
                         hCsrSheet, hOverGDraw})
            pgp[s] = nullptr;
        GeoFixture::TearDown();
    }

    void ClearImage()
    {
        IMGBITS* b = image->ImgGetBits();
        for (uint32_t* p = b->pixels; p != b->end; ++p)
            *p = kBarPaper;
    }
    // A toolbar made from a layout line on the left of the parent.
    IMObject* Toolbar(const char16_t* line = u" 7 LEFT \"Tools\"")
    {
        const char16_t* c = line;
        IMObject* top = parent;
        IMObject* made = MakeGToolbar(&c, &top);
        EXPECT_NE(made, nullptr);
        return made;
    }
    // The definition is looked up and copied on layout, not when the control is made, so tests
    // call Layout before checking the copy or the name asked.
    void Layout(int32_t right = kBarImgW - 1)
    {
        RECT area{0, 0, right, kBarImgH - 1};
        parent->CtlResize(&area);
    }
    uint32_t Px(int32_t x, int32_t y)
    {
        IMGBITS* b = image->ImgGetBits();
        // Rows are stored bottom up. For y 0, x 5 the index is (200-1-0)*600+5 = 119405.
        return b->pixels[(b->height - 1 - uint32_t(y)) * b->width + uint32_t(x)];
    }
    int CountPx(uint32_t pixel)
    {
        int n = 0;
        IMGBITS* b = image->ImgGetBits();
        for (uint32_t* p = b->pixels; p != b->end; ++p)
            n += *p == pixel;
        return n;
    }
    void Mouse(IMObject* bar, int32_t code, int32_t x, int32_t y)
    {
        // The packet names the toolbar itself as its control.
        MOUSEPKT p{code, x, y, 0, bar, nullptr, 0, 0, 0};
        bar->Msg(MSG_CtlMouse, &p);
    }
    static const RECT& RectOf(IMObject* c) { return *static_cast<RECT*>(c->Msg(MSG_CtlGetRect, nullptr)); }

    ObjRef<IImage> image;
    ObjRef<IDraw> paper;
    MsgRecorder window, doc, otherDoc, tools, cmdMgr, curCmd;
    WinMgrRecorder winMgr;
    TestEntity* list = nullptr;
    TestEntity* otherList = nullptr;
    BarDefEntity* def = nullptr;
    TOOLBARDEF found{};
    bool answerFound = true;
    std::u16string askedName;
    BarParent* parent = nullptr;
};

TEST_F(GToolbarTest, TheCopyGoesIntoTheNoSaveListOfTheDocumentTheDefinitionCameFrom)
{
    struct Case {
        const char* name;
        uint8_t inCurrentDoc;
        TestEntity* list;
    };
    // With the flag 0 the copy must go to otherList, the list of the definition's own document.
    // With 1 it goes to the current document's list.
    for (const Case& c : {Case{"another document", 0, otherList}, Case{"the current document", 1, list}}) {
        SCOPED_TRACE(c.name);
        found.inCurrentDoc = c.inCurrentDoc;
        // The copies are cleared so the size check counts only this pass.
        def->copies.clear();
        IMObject* bar = Toolbar();
        Layout();
        EXPECT_EQ(askedName, u"Tools");
        ASSERT_EQ(def->copies.size(), 1u);
        BarDefEntity* copy = def->copies[0];
        EXPECT_EQ(def->dupParent, static_cast<IEntity*>(c.list));
        EXPECT_EQ(def->dupInsert, 0);
        EXPECT_EQ(copy->Msg(MSG_DbParent, nullptr), static_cast<IMObject*>(c.list));
        // Its parts are on the merge layer.
        EXPECT_EQ(MsgU32(def->part->Msg(MSG_EntLayerId, nullptr)), kBarMergeLayer);
        // In both cases the control reports the window's document as its own.
        EXPECT_EQ(bar->Msg(MSG_CtlGetDoc, nullptr), &doc);
        // Loaded once: a later resize finds nothing new.
        Layout();
        EXPECT_EQ(def->copies.size(), 1u);
        // The bar is released before the last check to show that releasing it leaves the copy in
        // the list.
        bar->Release();
        // The copy stays in the list.
        EXPECT_EQ(static_cast<IMObject*>(c.list)->Msg(MSG_DbLastMainSL, nullptr), static_cast<IMObject*>(copy));
    }
}

TEST_F(GToolbarTest, TheWidthIsTheWindowWidthUpToASixthOfTheArea)
{
    struct Case {
        const char* name;
        int32_t winWidth;
        bool found;
        int32_t width;
    };
    // The not-found case expects the same 100 as the first case, since only the lookup answer
    // differs.
    for (const Case& c : {Case{"150 in 600 px", 150, true, 100}, Case{"80 in 600 px", 80, true, 80},
                          Case{"not found keeps its first size", 150, false, 100}}) {
        SCOPED_TRACE(c.name);
        found.winWidth = c.winWidth;
        answerFound = c.found;
        IMObject* bar = Toolbar();
        Layout();
        EXPECT_EQ(RectOf(bar).left, 0);
        EXPECT_EQ(RectOf(bar).right - RectOf(bar).left, c.width);
        bar->Release();
    }
}

TEST_F(GToolbarTest, ANameNotFoundOrSuppressedLeavesTheControlEmpty)
{
    struct Case {
        const char* name;
        bool found;
        uint8_t suppressed;
    };
    for (const Case& c : {Case{"not found", false, 0}, Case{"suppressed", true, 1}}) {
        SCOPED_TRACE(c.name);
        answerFound = c.found;
        found.suppressed = c.suppressed;
        def->copies.clear();
        IMObject* bar = Toolbar();
        Layout();
        // The image is cleared after layout so the full count of 120000 paper pixels proves the
        // draw painted nothing.
        ClearImage();
        parent->CtlDraw();
        EXPECT_EQ(CountPx(kBarPaper), kBarImgW * kBarImgH);
        EXPECT_TRUE(def->copies.empty());
        // The cursor document slot is reset so the test can see that the mouse codes leave it
        // null.
        pgp[hCsrDoc] = nullptr;
        cmdMgr.got.clear();
        winMgr.got.clear();
        // The move, left press, right press and leave codes must reach neither the command manager
        // nor the window manager.
        for (int32_t code : {int32_t(MC_MOVE), int32_t(MC_LDOWN), int32_t(MC_RDOWN), int32_t(MC_LEAVE)})
            Mouse(bar, code, 20, 20);
        EXPECT_TRUE(cmdMgr.got.empty());
        EXPECT_TRUE(winMgr.got.empty());
        EXPECT_EQ(pgp[hCsrCanvas], nullptr);
        EXPECT_EQ(pgp[hCsrDoc], nullptr);
        // With no copy, the cursor draw is not passed to the command and the image stays paper.
        MSGS_DocDrawCursor draw{&curCmd, nullptr};
        bar->Msg(MSG_DocDrawCursor, &draw);
        EXPECT_EQ(curCmd.Count(MSG_CmdDrawCsr), 0);
        EXPECT_EQ(CountPx(kBarPaper), kBarImgW * kBarImgH);
        bar->Release();
    }
}

TEST_F(GToolbarTest, PaintingDrawsTheCopyInsideTheControlBetweenItsDrawingModes)
{
    IMObject* bar = Toolbar();
    Layout();
    ClearImage();
    ASSERT_EQ(def->copies.size(), 1u);
    BarDefEntity* copy = def->copies[0];
    // The duplicate itself logs nothing, so after clearing, modes holds only what painting does.
    copy->modes.clear();
    parent->CtlDraw();
    // Measured with an extents processor, then drawn by the engine in mode 1.
    EXPECT_EQ(copy->modes, (std::vector<int>{1, -1, 0}));
    const RECT r = RectOf(bar);
    int inside = 0, outside = 0;
    for (int32_t y = 0; y < kBarImgH; ++y)
        for (int32_t x = 0; x < kBarImgW; ++x) {
            // Pixels matching the value below are counted separately inside and outside the
            // control's rectangle. More than 100 must fall inside and none outside, so the copy is
            // clipped to the control.
            const bool in = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
            (in ? inside : outside) += Px(x, y) == 0xFFC00000u;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);

    // With an interface style, the toolbar element's background goes under
    // the drawing and its border and glyph over it.
    MsgRecorderOf<IUIStyleMgr> style;
    std::vector<uint32_t> order;
    MSGS_UIStyleBeginPaint begun{};
    // The style hook returns false, so each paint call gets the recorder's default answer and is
    // only logged in order.
    style.hook = [&](uint32_t id, void* parm, void**) {
        order.push_back(id);
        if (id == MSG_UIStyleBeginPaint)
            begun = *static_cast<MSGS_UIStyleBeginPaint*>(parm);
        return false;
    };
    copy->hook = [&](uint32_t id) {
        if (id == MSG_EntDraw)
            order.push_back(id);
    };
    pgp[hUIStyleMgr] = &style;
    parent->CtlDraw();
    pgp[hUIStyleMgr] = nullptr;
    copy->hook = nullptr;
    // Two draws come between background and border: the measuring pass and the engine pass.
    EXPECT_EQ(order, (std::vector<uint32_t>{MSG_UIStyleBeginPaint, MSG_UIStylePaintBack, MSG_EntDraw, MSG_EntDraw,
                                            MSG_UIStylePaintBorder, MSG_UIStylePaintGlyph}));
    EXPECT_EQ(begun.control, bar);
    EXPECT_EQ(begun.element, uint32_t(UIE_TOOLBAR));
    // All three paint calls must get the same value, 4.
    for (uint32_t id : {MSG_UIStylePaintBack, MSG_UIStylePaintBorder, MSG_UIStylePaintGlyph})
        EXPECT_EQ(MsgU32(style.LastParm(id)), 4u);
    EXPECT_EQ(MsgU32(bar->Msg(MSG_DbOType, nullptr)), DBOTYPE_GTOOLBAR);
    // Keys are not handled; a key message gives null.
    EXPECT_EQ(bar->Msg(MSG_CtlKey, MsgParm('a')), nullptr);
    bar->Release();
}

TEST_F(GToolbarTest, MouseEventsFillTheCursorSlotsAndReachTheCommandManager)
{
    IMObject* bar = Toolbar();
    Layout();
    parent->CtlDraw();
    MOUSEPKT seen{};
    MSGS_CmdMgrPromptAt at{};
    cmdMgr.hook = [&](uint32_t id, void* parm, void**) {
        if (id == MSG_CtlMouse)
            seen = *static_cast<MOUSEPKT*>(parm);
        if (id == MSG_CmdMgrPromptAt)
            at = *static_cast<MSGS_CmdMgrPromptAt*>(parm);
        return false;
    };
    // The command manager gets the packet unchanged, while the prompt is placed at (52,83) for a
    // mouse at (40,60).
    Mouse(bar, MC_MOVE, 40, 60);
    EXPECT_EQ(seen.code, int32_t(MC_MOVE));
    EXPECT_EQ(seen.x, 40);
    EXPECT_EQ(at.control, bar);
    EXPECT_EQ(at.x, 52);
    EXPECT_EQ(at.y, 83);
    EXPECT_EQ(pgp[hCsrCanvas], bar);
    EXPECT_EQ(pgp[hCsrDoc], &doc);
    EXPECT_EQ(pgp[hCsrView], nullptr);
    EXPECT_EQ(pgp[hCsrSheet], static_cast<IMObject*>(def->copies.at(0)));
    // The overlay engine left in the slot maps the stored point back to within one pixel of where
    // the mouse was.
    auto* engine = AsView<IGeoProc>(pgp[hOverGDraw]);
    ASSERT_NE(engine, nullptr);
    const GPOINT3D p0 = *reinterpret_cast<GPOINT3D*>(pgp[pCsrPt0]);
    int32_t back[2];
    engine->GPWorldToDev2(GPOINT2D{p0.x, p0.y}, back);
    EXPECT_NEAR(back[0], 40, 1);
    EXPECT_NEAR(back[1], 60, 1);
    // The point itself is projected onto the ground plane.
    EXPECT_EQ(reinterpret_cast<GPOINT3D*>(pgp[pCsrPt])->z, 0.0);
    // The three cursor point slots share pt0's x and y; only pCsrPt is checked for a zero z.
    for (size_t slot : {pCsrPt1, pCsrPt, pCsrPt2}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(reinterpret_cast<GPOINT3D*>(pgp[slot])->x, p0.x);
        EXPECT_EQ(reinterpret_cast<GPOINT3D*>(pgp[slot])->y, p0.y);
    }
    // Releases take the cursor out before the command hears them; the wheel
    // is not for the toolbar.
    for (int32_t code : {int32_t(MC_LUP), int32_t(MC_RUP)}) {
        doc.got.clear();
        Mouse(bar, code, 40, 60);
        EXPECT_EQ(doc.LastParm(MSG_DocEraseCursor), IM_RTN_TRUE);
        EXPECT_EQ(seen.code, code);
    }
    cmdMgr.got.clear();
    // The wheel reaches neither the command manager nor the command.
    Mouse(bar, MC_WHEEL, 40, 60);
    EXPECT_TRUE(cmdMgr.got.empty());
    bar->Release();
}

TEST_F(GToolbarTest, RightPressOpensTheMenuUnlessTheCommandTakesIt)
{
    IMObject* bar = Toolbar();
    Layout();
    struct Case {
        const char* name;
        bool takesRight;
        int menus;
        int reached;
    };
    // When the command declines right clicks, the context menu opens at the press point and the
    // prompt is hidden instead of the command hearing the press. When it accepts, there is no menu
    // and the command gets the packet.
    for (const Case& c : {Case{"base command", false, 1, 0}, Case{"request taking it", true, 0, 1}}) {
        SCOPED_TRACE(c.name);
        winMgr.got.clear();
        cmdMgr.got.clear();
        curCmd.answers[MSG_CmdAllowRClick] = MsgParmBool(c.takesRight);
        MSGS_WinMgrContextMenu menu{};
        winMgr.hook = [&](uint32_t id, void* parm, void**) {
            if (id == MSG_WinMgrContextMenu)
                menu = *static_cast<MSGS_WinMgrContextMenu*>(parm);
            return false;
        };
        Mouse(bar, MC_RDOWN, 30, 44);
        EXPECT_EQ(winMgr.Count(MSG_WinMgrContextMenu), c.menus);
        EXPECT_EQ(cmdMgr.Count(MSG_CmdMgrHidePrompt), c.menus);
        EXPECT_EQ(cmdMgr.Count(MSG_CtlMouse), c.reached);
        if (c.menus) {
            EXPECT_EQ(menu.control, bar);
            EXPECT_EQ(menu.x, 30);
            EXPECT_EQ(menu.y, 44);
        }
    }
    bar->Release();
}

TEST_F(GToolbarTest, TheFirstCursorDrawSavesALeaveErasesAndTheNextDrawSavesAgain)
{
    IMObject* bar = Toolbar();
    Layout();
    parent->CtlDraw();
    // The document passes the cursor messages on to its tool window.
    doc.hook = [&](uint32_t id, void* parm, void**) {
        if (id == MSG_DocEraseCursor)
            bar->Msg(id, parm);
        return false;
    };
    // The command draws a line across the toolbar at the point's height.
    uint32_t lineColour = 0;
    MSGS_CmdDrawCsr asked{};
    // The command records what it is asked, keeps the engine's line colour as handed over, then
    // draws a 30-unit line at the point's height in the cursor ink.
    curCmd.hook = [&](uint32_t id, void* parm, void**) {
        if (id != MSG_CmdDrawCsr)
            return false;
        asked = *static_cast<MSGS_CmdDrawCsr*>(parm);
        lineColour = asked.engine->GPGetLineColor();
        asked.engine->GPSetLineColor(kBarCursorInk);
        asked.engine->GPLine2(0, asked.point->y, 30, asked.point->y);
        return false;
    };
    // This is the same value as kBarCursorInk, so counts see only the cursor line.
    const uint32_t cursorPx = 0xFF00A000u;
    auto drawAt = [&](double y) {
        GPOINT3D p{0, y, 0};
        MSGS_DocDrawCursor m{&curCmd, &p};
        bar->Msg(MSG_DocDrawCursor, &m);
    };
    const int before = CountPx(cursorPx);
    EXPECT_EQ(before, 0);
    drawAt(3);
    const int oneLine = CountPx(cursorPx);
    EXPECT_GT(oneLine, 20);
    // The engine must hand the command line colour 0x21. There is no view, only an engine.
    EXPECT_EQ(lineColour, 0x21u);
    EXPECT_EQ(asked.view, nullptr);
    EXPECT_NE(asked.engine, nullptr);
    // If the first line were not erased first, the count would grow past oneLine.
    drawAt(7);   // the first line is taken out before the second is drawn
    EXPECT_EQ(CountPx(cursorPx), oneLine);
    // Leaving erases the cursor but is not passed to the command manager.
    Mouse(bar, MC_LEAVE, 1, 1);
    EXPECT_EQ(CountPx(cursorPx), 0);
    EXPECT_EQ(cmdMgr.Count(MSG_CtlMouse), 0);

    // Something new is painted: the next draw saves it, so taking the
    // cursor out keeps it.
    const RECT r = RectOf(bar);
    const int32_t mx = r.left + 3, my = r.top + 3;
    IMGBITS* b = image->ImgGetBits();
    // This pixel is written straight into the image, as if painted after the last save.
    b->pixels[(b->height - 1 - uint32_t(my)) * b->width + uint32_t(mx)] = 0xFF123456u;
    // This draw saves again, so the written pixel is in the saved copy and survives the erase
    // below.
    drawAt(5);
    EXPECT_EQ(Px(mx, my), 0xFF123456u);
    bar->Msg(MSG_DocEraseCursor, IM_RTN_TRUE);
    EXPECT_EQ(Px(mx, my), 0xFF123456u);
    EXPECT_EQ(CountPx(cursorPx), 0);
    // Nothing saved: erasing changes nothing.
    b->pixels[0] = 0xFF654321u;
    bar->Msg(MSG_DocEraseCursor, IM_RTN_TRUE);
    EXPECT_EQ(b->pixels[0], 0xFF654321u);
    bar->Release();
}

TEST_F(GToolbarTest, TooltipsComeFromThePartTheCommandFinds)
{
    IMObject* bar = Toolbar();
    Layout();
    MsgRecorder part;
    part.answers[MSG_CtlTooltip] = IM_RTN_TRUE;
    // The hit request starts with doc and 9, so the checks prove the bar overwrote both fields.
    MSGS_CmdEntOpHitTest hit{&doc, 9};
    curCmd.hook = [&](uint32_t id, void* parm, void** r) {
        if (id != MSG_CmdEntOpHitTest)
            return false;
        hit = *static_cast<MSGS_CmdEntOpHitTest*>(parm);
        *r = &part;
        return true;
    };
    MSGS_CtlTooltip at{0, 8, 9};
    // The bar passes the tooltip request itself to the part the command found and returns that
    // part's answer, 1.
    EXPECT_EQ(MsgU32(bar->Msg(MSG_CtlTooltip, &at)), 1u);
    EXPECT_EQ(hit.exclude, nullptr);
    EXPECT_EQ(hit.pickMode, 1u);
    EXPECT_EQ(part.LastParm(MSG_CtlTooltip), &at);
    bar->Release();
}

TEST_F(GToolbarTest, MakerReadsIdSideAndNameAndABadLineMakesNothing)
{
    ObjRef<IMakeMgr> maker(static_cast<IMakeMgr*>(MakeCMakeMgr()));
    ASSERT_TRUE(maker);
    maker->MakeMgrAddKeyword(CTLTYPE_GTOOLBAR, u"GTOOLBAR", &MakeGToolbar);
    // The script line gives id 12, side TOP and the name. The END line closes the script.
    IMObject* made = maker->MakeMgrRunScript(parent, u"GTOOLBAR 12 TOP \"Draw tools\"\nEND\n");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(MsgU32(made->Msg(MSG_DbOType, nullptr)), DBOTYPE_GTOOLBAR);
    EXPECT_EQ(MsgU32(made->Msg(MSG_DbId, nullptr)), 12u);
    EXPECT_EQ(made->Msg(MSG_DbParent, nullptr), static_cast<IMObject*>(parent));
    Layout();
    EXPECT_EQ(askedName, u"Draw tools");
    // On top, as high as the definition's window is wide (up to a sixth).
    EXPECT_EQ(RectOf(made).top, 0);
    // On top the size is a height: the definition window's 150 is cut to 100.
    EXPECT_EQ(RectOf(made).bottom - RectOf(made).top, 100);
    EXPECT_EQ(RectOf(made).right, kBarImgW - 1);
    // A missing side and name, an unknown side and a non-numeric id each make the script return
    // null.
    for (const char16_t* bad : {u"GTOOLBAR 12\nEND\n", u"GTOOLBAR 12 SIDEWAYS \"x\"\nEND\n",
                                u"GTOOLBAR x TOP \"x\"\nEND\n"})
        EXPECT_EQ(maker->MakeMgrRunScript(parent, bad), nullptr);
    // The parent's last main-list entry is still the first made control, so the bad lines added
    // nothing.
    EXPECT_EQ(parent->DbLastMainSL(), made);   // nothing more was made
}

} // namespace
