// The drawing document's views: opening and counting view windows, the
// notices when the last one closes, redrawing, the command cursor and the
// "VIEW" lines of the document-set script, against view doubles.
#include "../support/KvwDocWorkFixture.h"

#include <string>

#include "document/KvwViewLine.h"

namespace {

class KvwDocViews : public KvwDocWorkFixture {
protected:
    void Show(uintptr_t kind, IMObject* sheet = nullptr, WINPLACE* place = nullptr)
    {
        // The message fields are placement, kind and sheet, in that order. A null sheet means the
        // whole drawing and a null placement leaves the position to the document.
        MSGS_DocShowView show{place, kind, sheet};
        doc->Msg(MSG_DocShowView, &show);
    }
    // Runs the text's view lines; the answer of the document.
    uint32_t Restore(const char16_t* lines)
    {
        ObjRef<IStr> text(MakeStr(lines));
        // The string is rewound so the document reads the view lines from the first line.
        text->StrRewind();
        // The document answers 1 or 0, and the cases below show 0 whenever a view line cannot be
        // read.
        return MsgU32(doc->Msg(MSG_DocRestoreView, text.Get()));
    }
};

// A window that keeps where it was moved and has the size it is given.
class ViewWindowDouble : public IWindow {
public:
    // The base window is built with no parent and no flags.
    ViewWindowDouble() : IWindow(nullptr, 0) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_WinGetRect: {
            // Origin 0,0 makes the third and fourth values both the right and bottom edges and the
            // width and height.
            int32_t* r = static_cast<int32_t*>(parm);
            r[0] = 0;
            r[1] = 0;
            r[2] = width;
            r[3] = height;
            return nullptr;
        }
        // Only the first two values of the move, the new left and top, are kept.
        case MSG_WinMove: movedTo.assign(static_cast<int32_t*>(parm), static_cast<int32_t*>(parm) + 2); return nullptr;
        case MSG_WinIsMaximized: return MsgParm(maximised);
        }
        return IWindow::Msg(id, parm);
    }
    // With 201 by 101 and a press at 500,400, the window moves to 399,349: the press minus half
    // the size rounded up.
    int32_t width = 201;
    int32_t height = 101;
    uint32_t maximised = 0;
    std::vector<int32_t> movedTo;
};

// Each UTF-16 unit is cut to one char, which is enough for the ASCII lines used as trace labels.
std::string NarrowLine(const std::u16string& s)
{
    return std::string(s.begin(), s.end());
}

} // namespace

TEST_F(KvwDocViews, ASheetAlreadyShownComesForwardToThePressInsteadOfASecondWindow)
{
    // A line given a sublist by its id serves as the sheet shown in the view.
    auto* sheet = new KvwLine(doc, Entities());
    doc->Msg(MSG_DocAssignId, sheet);
    Show(9, sheet);
    ASSERT_EQ(opened.size(), 1u);
    auto* window = new ViewWindowDouble();
    ObjRef<IMObject> holdWindow(window);
    KvwRecorder canvas;
    // The view's canvas answers MSG_CtlWindow with the window, so the document can move and size
    // the existing view.
    canvas.answers[MSG_CtlWindow] = window;
    Views()[0]->canvas = &canvas;
    KvwRecorder winMgr;
    MOUSEPKT press{};
    press.sx = 500;
    press.sy = 400;
    // The window manager reports a mouse press at 500,400. Bringing the view forward moves it
    // there before raising it.
    winMgr.answers[MSG_WinMgrGetDownMousePkt] = &press;
    pgp[hWinMgr] = &winMgr;
    Show(9, sheet);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(ViewCount(), 1u);
    // A second request for the shown sheet opens nothing and counts nothing. The window moves to
    // the press, then is raised, updated and hovered once each.
    EXPECT_EQ(window->movedTo, (std::vector<int32_t>{500 - 101, 400 - 51}));
    EXPECT_EQ(winMgr.Count(MSG_WinMgrRaiseWindow), 1);
    EXPECT_EQ(winMgr.Count(MSG_WinMgrUpdateAll), 1);
    EXPECT_EQ(winMgr.Count(MSG_WinMgrHoverWindow), 1);
    // Without a press the window is only hovered.
    winMgr.answers.clear();
    window->movedTo.clear();
    Show(9, sheet);
    EXPECT_TRUE(window->movedTo.empty());
    EXPECT_EQ(winMgr.Count(MSG_WinMgrRaiseWindow), 1);
    EXPECT_EQ(winMgr.Count(MSG_WinMgrHoverWindow), 2);
    // The whole drawing is no sheet: another view of it opens.
    Show(9);
    EXPECT_EQ(opened.size(), 2u);
    // winMgr lives on this stack frame, so the slot is cleared before the test returns.
    pgp[hWinMgr] = nullptr;
}

TEST_F(KvwDocViews, KindElevenOpensAWindowWithoutMenuBar)
{
    const struct {
        uintptr_t kind;
        uint32_t options;
    } cases[] = {{1, DOVW_MENUBAR | DOVW_PASSKIND}, {9, DOVW_MENUBAR | DOVW_PASSKIND}, {11, DOVW_PASSKIND}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        opened.clear();
        Show(c.kind);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].options, c.options);
        EXPECT_EQ(opened[0].kind, c.kind);
    }
}

TEST_F(KvwDocViews, AWindowThatCouldNotOpenIsNotCounted)
{
    // The fixture's view opener now fails, and a view that never opened must not raise the count.
    windowsOpen = false;
    Show(9);
    EXPECT_EQ(ViewCount(), 0u);
}

TEST_F(KvwDocViews, ClosingTheLastViewSendsTheNoticesOnceAndNotBefore)
{
    Show(9);
    Show(9);
    // With two views open, the first close sends neither the document-closed notice nor the
    // broadcast to commands.
    doc->Msg(MSG_DocViewClosed, nullptr);
    EXPECT_EQ(docMgr.Count(MSG_DMgrDocClosed), 0);
    EXPECT_EQ(commands.Count(MSG_DbSendAll), 0);
    doc->Msg(MSG_DocViewClosed, nullptr);
    EXPECT_EQ(docMgr.Count(MSG_DMgrDocClosed), 1);
    EXPECT_EQ(docMgr.Last(MSG_DMgrDocClosed), doc);
    EXPECT_EQ(commands.Count(MSG_DbSendAll), 1);
    // A stray notice past the last view changes nothing.
    doc->Msg(MSG_DocViewClosed, nullptr);
    EXPECT_EQ(docMgr.Count(MSG_DMgrDocClosed), 1);
    EXPECT_EQ(ViewCount(), 0u);
}

TEST_F(KvwDocViews, AnObjectThatNeedsAFullRedrawRedrawsEveryViewAndOthersOnlyTheirViews)
{
    auto* sheet = new KvwLine(doc, Entities());
    doc->Msg(MSG_DocAssignId, sheet);
    // MSG_DbNeedSL gives the line a sublist, so objects can be placed on it as on a sheet.
    sheet->Msg(MSG_DbNeedSL, nullptr);
    Show(9);
    Show(9, sheet);
    auto views = Views();
    ASSERT_EQ(views.size(), 2u);
    // A line on the model is drawn by the model's view; a line on the sheet
    // by both, since the model view shows everything.
    auto* onModel = new KvwLine(doc, Entities());
    auto* onSheet = new KvwLine(doc, sheet);
    const struct {
        const char* what;
        IMObject* entity;
        size_t modelDraws;
        size_t sheetDraws;
    } cases[] = {{"model", onModel, 1, 0}, {"sheet", onSheet, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto* v : views)
            v->drawn.clear();
        MSGS_DocDrawEnt d{c.entity, 0};
        doc->Msg(MSG_DocDrawEnt, &d);
        EXPECT_EQ(views[0]->drawn.size(), c.modelDraws);
        EXPECT_EQ(views[1]->drawn.size(), c.sheetDraws);
    }
    // An object whose change asks for everything: every view draws itself
    // again even without update now.
    class Whole : public KvwLine {
    public:
        using KvwLine::KvwLine;
        void* Msg(uint32_t id, void* parm) override
        {
            // Writing null into the redraw answer is what asks every view for a full redraw. Each
            // view then receives MSG_CtlDraw once.
            if (id == MSG_EntChgDraws) {
                *static_cast<IMObject**>(parm) = nullptr;
                return nullptr;
            }
            return KvwLine::Msg(id, parm);
        }
    };
    auto* whole = new Whole(doc, Entities());
    MSGS_DocDrawEnt d{whole, 0};
    doc->Msg(MSG_DocDrawEnt, &d);
    EXPECT_EQ(views[0]->Count(MSG_CtlDraw), 1);
    EXPECT_EQ(views[1]->Count(MSG_CtlDraw), 1);
}

TEST_F(KvwDocViews, TheCursorGoesToTheModelViewsAndOutOfEveryView)
{
    Show(9);
    Show(9);
    KvwRecorder command;
    MSGS_DocDrawCursor draw{&command, nullptr};
    // Both views show the whole drawing, so each gets the cursor message once.
    doc->Msg(MSG_DocDrawCursor, &draw);
    for (auto* v : Views())
        EXPECT_EQ(v->Count(MSG_DocDrawCursor), 1);
    // The erase parameter 1 reaches every view unchanged.
    doc->Msg(MSG_DocEraseCursor, MsgParm(1));
    for (auto* v : Views())
        EXPECT_EQ(v->erased, std::vector<uint32_t>{1});
}

TEST_F(KvwDocViews, ViewLinesReopenTheirViews)
{
    auto* sheet = new KvwLine(doc, Entities());
    doc->Msg(MSG_DocAssignId, sheet);
    const uint32_t sheetId = MsgU32(sheet->Msg(MSG_DbId, nullptr));
    // The sixth number can be a sheet id: the view then opens on the sheet that holds it.
    const std::u16string withSheet = u"VIEW 1,2,3,4,0," + [&] {
        std::string n = std::to_string(sheetId);
        return std::u16string(n.begin(), n.end());
    }() + u"\n";
    const struct {
        const char* what;
        std::u16string lines;
        uint32_t answer;
        size_t views;
    } cases[] = {
        {"one line", u"VIEW 10,20,800,600,0,9\n", 1, 1},
        {"two lines, then another keyword", u"VIEW 10,20,800,600,0,9\nVIEW 5,6,7,8,1,1\nLOADDOC x\n", 1, 2},
        {"a vanished sheet", u"VIEW 10,20,800,600,0,4000\n", 1, 0},
        {"an existing sheet", withSheet, 1, 1},
        {"two numbers", u"VIEW 10,20\n", 0, 0},
        {"a good line, then a bad one", u"VIEW 1,2,3,4,0,9\nVIEW 1,2,x\n", 0, 1},
        {"a number past 32 bits", u"VIEW 10,20,8000000000,600,0,9\n", 0, 0},
        {"no view lines", u"LOADDOC x\n", 1, 0},
        {"the last line without its break", u"VIEW 1,2,3,4,0,9", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        EXPECT_EQ(Restore(c.lines.c_str()), c.answer);
        EXPECT_EQ(opened.size(), c.views);
    }
    opened.clear();
    // A negative left edge with flags 1 still opens a view, and it is given a placement to open
    // at.
    Restore(u"VIEW -10,20,800,600,1,9\n");
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_NE(opened[0].placement, nullptr);
}

TEST_F(KvwDocViews, EveryViewWritesItsLine)
{
    Show(9);
    Show(1);
    // The first view keeps the double's line "VIEW 1,2,3,4,0,9"; the second is given its own.
    Views()[1]->line = u"VIEW 5,6,7,8,0,1\n";
    ObjRef<IStr> text(MakeStr(u"LOADDOC \"/d/plan.kvdwg\"\n"));
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DocSaveViews, text.Get())), 1u);
    // The view lines are appended after the text already in the string, in the order the views
    // were opened.
    EXPECT_EQ(std::u16string(text->StrText()), u"LOADDOC \"/d/plan.kvdwg\"\nVIEW 1,2,3,4,0,9\nVIEW 5,6,7,8,0,1\n");
}

TEST(KvwViewLineRead, LinesAreReadOrRefusedWhole)
{
    const struct {
        const char16_t* line;
        KvwViewLineRead result;
        KvwViewLine want;
    } cases[] = {
        {u"VIEW 10,20,800,600,0,9", KvwViewLineRead::kRead, {10, 20, 800, 600, 0, 9}},
        {u"view -5, -6 ,7,8,4294967295,-1 rest", KvwViewLineRead::kRead, {-5, -6, 7, 8, 4294967295u, -1}},
        {u"VIEW 1,2,3,4,0,2147483647", KvwViewLineRead::kRead, {1, 2, 3, 4, 0, 2147483647}},
        {u"VIEW 1,2,3,4,0,2147483648", KvwViewLineRead::kBad, {}},
        {u"VIEW 1,2,3,4,-1,9", KvwViewLineRead::kBad, {}},
        {u"VIEW 1,2,3,4,4294967296,9", KvwViewLineRead::kBad, {}},
        {u"VIEW -2147483649,2,3,4,0,9", KvwViewLineRead::kBad, {}},
        {u"VIEW 10,20", KvwViewLineRead::kBad, {}},
        {u"VIEW 10;20,800,600,0,9", KvwViewLineRead::kBad, {}},
        {u"VIEW 0x10,20,800,600,0,9", KvwViewLineRead::kBad, {}},
        {u"VIEW 1,2,3,4,0,", KvwViewLineRead::kBad, {}},
        {u"VIEW 99999999999999999999999999,2,3,4,0,9", KvwViewLineRead::kBad, {}},
        {u"VIEWS 1,2,3,4,0,9", KvwViewLineRead::kNotView, {}},
        {u"LOADDOC x", KvwViewLineRead::kNotView, {}},
        {u"", KvwViewLineRead::kNotView, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(NarrowLine(c.line));
        KvwViewLine got;
        ASSERT_EQ(ReadViewLine(c.line, &got), c.result);
        // The output record holds nothing defined unless the line was read, so only read lines are
        // compared.
        if (c.result != KvwViewLineRead::kRead)
            continue;
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        EXPECT_EQ(got.flags, c.want.flags);
        EXPECT_EQ(got.kind, c.want.kind);
    }
}
