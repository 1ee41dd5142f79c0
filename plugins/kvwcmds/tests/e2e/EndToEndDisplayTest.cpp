// The round a user makes with the program: a new drawing from the File menu,
// LINE typed, three points clicked in the view, Enter, Ctrl+S through the
// file dialog, File > Exit; then the program started again with that file.
// The saved file holds the two lines (read back by the drawing plug-in's own
// reader), and the view of the opened drawing shows them where the points
// were clicked.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommonSheetDouble.h"
#include "KvwDocFixture.h"
#include "ProgramWindows.h"
#include "file/DrawingReader.h"


// The saved drawing is read back by the drawing plug-in's own reader, in
// this process, with the document's tables standing in as in its own tests.
class EndToEnd : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
    }
    void TearDown() override
    {
        if (m_read)
            m_read->Release();
        pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvwDocFixture::TearDown();
    }
    struct Line2 {
        GPOINT2D a, b;
    };
    // The two-dimensional lines the file holds, in the drawing's order.
    std::vector<Line2> LinesIn(const std::string& path)
    {
        std::vector<Line2> out;
        const std::vector<uint8_t> bytes = ReadBytes(path);
        if (bytes.empty())
            return out;
        m_read = new KvwCommonSheetFile();
        auto* h = new KvwHeaderDouble(m_read);
        m_headers.reset(h);
        m_read->DocSetIBlock(IBLOCK_HEADER, h);
        if (!ReadDrawingImage(m_read, bytes.data(), bytes.size()))
            return out;
        Walk(m_read->DocGetEntList(), &out);
        return out;
    }

private:
    void Walk(IMObject* list, std::vector<Line2>* out)
    {
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
            if (MsgU32(c->Msg(MSG_DbOType, nullptr)) == 0x60002) {
                Line2 l{};
                MSGS_MDMObjData a{c, u"p1", &l.a, 40}, b{c, u"p2", &l.b, 40};
                pgp[hMetadata]->Msg(MSG_MDMObjGetData, &a);
                pgp[hMetadata]->Msg(MSG_MDMObjGetData, &b);
                out->push_back(l);
            }
            Walk(c, out);
        }
    }
    CKvwFile* m_read = nullptr;
    std::unique_ptr<KvwHeaderDouble> m_headers;
};

TEST_F(EndToEnd, TwoLinesDrawnSavedAndOpenedAgainDisplay)
{
    // The connection closes on every way out of the test; Xlib's errors on
    // windows gone while being read are ignored.
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string made = folder + "/first.kvdwg";
    const std::string saved = folder + "/lines.kvdwg";

    int clicks[3][2] = {};
    {
        RunningKorvane program;
        // The main window (with no document of its own it shows the start-up
        // script's empty drawing, and takes that drawing's name), then
        // File > New, clicked, the new file's name typed into the dialog.
        ShownWindow main{}, view{};
        ASSERT_TRUE(StartWithNewDrawing(d, program, made, &main, &view));

        // LINE typed over the view, three points clicked, Enter.
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        ASSERT_TRUE(WaitForKeyboard(d, view.id)) << "the new drawing's window does not have the keyboard";
        ASSERT_TRUE(TypeText("LINE"));
        ASSERT_TRUE(PressKey("Return"));
        for (int i = 0; i < 3; ++i) {
            clicks[i][0] = int(view.width * kPoints[i][0]);
            clicks[i][1] = int(view.height * kPoints[i][1]);
            ASSERT_TRUE(ClickAt(view.id, clicks[i][0], clicks[i][1]));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ASSERT_TRUE(PressKey("Return"));
        // The view shows the lines where the points were clicked; the
        // drawing snaps each click to its grid, so each end lies within a
        // snap step of its click.
        const Shot drawn = WaitForCornerShown(d, view.id, kBelowMenuBar);
        ASSERT_GT(drawn.width, 0);
        const InkCorner made = FindCorner(drawn, kBelowMenuBar);
        const int snap = view.width / 8;
        EXPECT_TRUE(made.Meets(kCorner)) << "the lines do not meet at a corner";
        EXPECT_GT(made.rowCount, view.width / 5) << "no horizontal line shown";
        EXPECT_GT(made.colCount, view.height / 5) << "no vertical line shown";
        EXPECT_LE(std::abs(made.rowFrom - clicks[0][0]), snap);
        EXPECT_LE(std::abs(made.row - clicks[0][1]), snap);
        EXPECT_LE(std::abs(made.col - clicks[1][0]), snap);
        EXPECT_LE(std::abs(made.colTo - clicks[2][1]), snap);
        EXPECT_FALSE(InkNear(drawn, (made.rowFrom + made.col) / 2, (made.row + made.colTo) / 2, 2))
            << "ink inside the corner";

        // Ctrl+S over the drawing: it has no file yet, so the dialog asks
        // for a name. The prompt box came and went while the points were
        // clicked; the keyboard stayed with the drawing's window.
        Window saveAs = 0;
        ASSERT_TRUE(SaveAsWithCtrlS(d, program.pid, {main.id, view.id}, view, saved, &saveAs));

        // File > Exit, from the drawing window's own menu.
        ASSERT_TRUE(ExitFromDrawingMenu(d, program.pid, {main.id, view.id, saveAs}, view));
        EXPECT_EQ(program.WaitExit(), 0);
    }

    // The file holds the two lines, the second starting where the first ends.
    const std::vector<Line2> lines = LinesIn(saved);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0].b.x, lines[1].a.x);
    EXPECT_DOUBLE_EQ(lines[0].b.y, lines[1].a.y);
    EXPECT_FALSE(lines[0].a.x == lines[1].b.x && lines[0].a.y == lines[1].b.y);
    // The first goes along the view's x axis, the second along its y axis.
    EXPECT_NE(lines[0].a.x, lines[0].b.x);
    EXPECT_DOUBLE_EQ(lines[1].a.x, lines[1].b.x);

    // Opened again from the command line, the view shows the two lines:
    // the opened view is fitted to the drawing, so the lines are found by
    // their shape, a horizontal one whose right end starts a vertical one
    // running down, as they were clicked.
    {
        RunningKorvane program;
        ASSERT_TRUE(program.Start({saved}));
        // The drawing named on the command line shows in the main window.
        const ShownWindow view = WaitForDrawingWindow(d, program.pid, saved);
        ASSERT_NE(view.id, 0u) << "the saved drawing opened no view";
        const Shot shot = WaitForCornerShown(d, view.id, kBelowMenuBar);
        ASSERT_GT(shot.width, 0);
        const InkCorner shown = FindCorner(shot, kBelowMenuBar);
        EXPECT_GT(shown.rowCount, shot.width / 5) << "no horizontal line shown";
        EXPECT_GT(shown.colCount, shot.height / 5) << "no vertical line shown";
        EXPECT_TRUE(shown.Meets(kCorner)) << "no vertical line runs down from the horizontal line's right end";
    }
}

// The program started with its installed script shows the script's empty
// drawing in a window of the script's size and place, titled with the
// drawing's file name; NEW typed over it asks for a name and opens a
// second drawing in a window of its own.
TEST_F(EndToEnd, StartsWithAnEmptyDrawingAndNewOpensASecondDisplay)
{
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::string untitled = std::string(home) + "/Documents/Untitled.kvdwg";
    const std::string second = std::string(home) + "/second.kvdwg";

    RunningKorvane program;
    ASSERT_TRUE(program.Start({}));
    // A fresh home holds no such file yet: the window says the drawing is new.
    const std::string firstTitle = untitled + " (new drawing)";
    const ShownWindow first = WaitForWindow(d, program.pid, [&](const ShownWindow& w) { return w.name == firstTitle; });
    ASSERT_NE(first.id, 0u) << "no window titled " << firstTitle;
    EXPECT_EQ(first.width, 1060);
    EXPECT_EQ(first.height, 844);
    EXPECT_EQ(first.x, 100);
    EXPECT_EQ(first.y, 100);
    // Nothing is drawn in the empty drawing's view, once it shows its paper.
    const Shot empty = WaitForPaperShown(d, first.id);
    ASSERT_GT(empty.width, 0);
    ASSERT_FALSE(Dark(empty.At(empty.width / 2, empty.height / 2))) << "the view was never painted";
    EXPECT_LT(FindCorner(empty, kBelowMenuBar).rowCount, empty.width / 5);
    EXPECT_LT(FindCorner(empty, kBelowMenuBar).colCount, empty.height / 5);

    ASSERT_TRUE(MoveTo(first.id, first.width / 2, first.height / 2)) << "xdotool is missing or failed";
    ASSERT_TRUE(WaitForKeyboard(d, first.id)) << "the drawing's window does not have the keyboard";
    ASSERT_TRUE(TypeText("NEW"));
    ASSERT_TRUE(PressKey("Return"));
    const ShownWindow create = WaitForWindow(d, program.pid, [&](const ShownWindow& w) {
        return w.id != first.id && IsDialogWindow(w);
    });
    ASSERT_NE(create.id, 0u) << "NEW showed no file dialog";
    ASSERT_TRUE(ClickAt(create.id, kNameFieldX, create.height - kNameFieldFromBottom));
    ASSERT_TRUE(PressKey("ctrl+a"));
    ASSERT_TRUE(TypeText(second));
    ASSERT_TRUE(PressKey("Return"));
    const ShownWindow view = WaitForWindow(d, program.pid, [&](const ShownWindow& w) { return w.name == second; });
    ASSERT_NE(view.id, 0u) << "NEW opened no window titled " << second;
    EXPECT_NE(view.id, first.id);
    // The first drawing's window stays.
    bool firstShown = false;
    for (const ShownWindow& w : ProgramWindows(d, program.pid))
        firstShown = firstShown || w.id == first.id;
    EXPECT_TRUE(firstShown);
}


// A command chosen from a menu shows its prompt at once, as a typed one
// does: Draw > Line brings up the command box with no key pressed.
TEST_F(EndToEnd, ACommandChosenFromAMenuShowsItsPromptAtOnceDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";

    RunningKorvane program;
    ASSERT_TRUE(program.Start({}));
    const ShownWindow main = WaitForMainWindow(d, program.pid);
    ASSERT_NE(main.id, 0u) << "no main window appeared";
    const auto isPrompt = [](const ShownWindow& w) { return w.width == kPromptWidth && w.height == kPromptHeight; };
    // The box is away while no command runs and nothing is typed; it hides
    // a few seconds after it last showed, so the start's own is waited out.
    const auto quiet = Clock::now() + std::chrono::seconds(8);
    bool shownAtRest = true;
    while (Clock::now() < quiet && shownAtRest) {
        shownAtRest = false;
        for (const ShownWindow& w : ProgramWindows(d, program.pid))
            shownAtRest = shownAtRest || isPrompt(w);
        if (shownAtRest)
            std::this_thread::sleep_for(kPollE2E);
    }
    ASSERT_FALSE(shownAtRest) << "the command box shows with no command running";

    ASSERT_TRUE(ClickAt(main.id, kMainDrawX, kMainDrawY)) << "xdotool is missing or failed";
    ASSERT_NE(WaitForWindow(d, program.pid, [&](const ShownWindow& w) { return w.id != main.id; }).id, 0u)
        << "the Draw menu did not open";
    ASSERT_TRUE(ClickAt(main.id, kMainLineX, kMainLineY));
    EXPECT_NE(WaitForWindow(d, program.pid, isPrompt).id, 0u) << "Draw > Line showed no prompt";
    ASSERT_TRUE(PressKey("Escape"));
}


namespace {

// Dark pixels in the box of w x h pixels whose bottom-left corner is at
// (x, y): the glyphs of a text placed there by its bottom-left corner.
int InkAboveRight(const Shot& s, int x, int y, int w, int h)
{
    int n = 0;
    for (int j = y - h; j <= y; ++j)
        for (int i = x; i <= x + w; ++i)
            if (i >= 0 && j >= 0 && i < s.width && j < s.height && Dark(s.At(i, j)))
                ++n;
    return n;
}

// The window's picture once at least `least` dark pixels lie in the box, or
// the last one taken when the patience ran out.
Shot WaitForInk(Display* d, Window w, int x, int y, int width, int height, int least)
{
    return WaitForShot(d, w, [&](const Shot& s) { return InkAboveRight(s, x, y, width, height) >= least; });
}

// The single-line texts of a drawing: their characters and places.
struct ReadText {
    std::u16string text;
    GPOINT2D at;
};

void WalkTexts(IMObject* list, std::vector<ReadText>* out)
{
    auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
    for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
         c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
        if (MsgU32(c->Msg(MSG_DbOType, nullptr)) == 0x60005) {
            ReadText t{};
            IStr* chars = nullptr;
            MSGS_MDMObjData text{c, u"text", &chars, MDT_STR}, at{c, u"origin", &t.at, MDT_PT2};
            pgp[hMetadata]->Msg(MSG_MDMObjGetData, &text);
            pgp[hMetadata]->Msg(MSG_MDMObjGetData, &at);
            t.text = chars ? chars->StrText() : u"";
            out->push_back(t);
        }
        WalkTexts(c, out);
    }
}

}  // namespace

// TEXT2 typed over a new drawing, "Kitchen" typed and clicked into place:
// the view shows the glyphs where the click was, and the saved drawing,
// opened again, holds the text and shows it.
TEST_F(EndToEnd, TextTypedAndClickedIntoPlaceDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string made = folder + "/kitchen-new.kvdwg";
    const std::string saved = folder + "/kitchen.kvdwg";

    {
        RunningKorvane program;
        // File > New, the new file's name typed into the dialog.
        ShownWindow main{}, view{};
        ASSERT_TRUE(StartWithNewDrawing(d, program, made, &main, &view));

        // TEXT2, the text, Enter, and a click where it goes.
        // The text goes into the drawing under the mouse when TEXT2 starts:
        // the pointer moves within the new view first, so that the view
        // hears it even where the earlier window stood at the same place.
        const int x = view.width * 2 / 5, y = view.height / 2;
        ASSERT_TRUE(MoveTo(view.id, view.width / 3, view.height / 3));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        ASSERT_TRUE(WaitForKeyboard(d, view.id)) << "the new drawing's window does not have the keyboard";
        ASSERT_TRUE(TypeText("TEXT2"));
        ASSERT_TRUE(PressKey("Return"));
        ASSERT_TRUE(TypeText("Kitchen"));
        ASSERT_TRUE(PressKey("Return"));
        ASSERT_TRUE(ClickAt(view.id, x, y));
        // The glyphs stand to the right of and above the click, which the
        // drawing snaps to its grid: within a snap step of it.
        const int snap = view.width / 8;
        const int left = x - snap, bottom = y + snap, wide = view.width / 4 + snap, high = view.height / 8 + 2 * snap;
        const Shot shot = WaitForInk(d, view.id, left, bottom, wide, high, 20);
        EXPECT_GE(InkAboveRight(shot, left, bottom, wide, high), 20) << "no glyphs where the text was placed";
        EXPECT_EQ(InkAboveRight(shot, x - view.width / 4, y + view.height / 4, view.width / 8, view.height / 8), 0)
            << "ink far from the text";

        // Saved under a name of its own, and the program left.
        Window saveAs = 0;
        ASSERT_TRUE(SaveAsWithCtrlS(d, program.pid, {main.id, view.id}, view, saved, &saveAs));
        ASSERT_TRUE(ExitFromDrawingMenu(d, program.pid, {main.id, view.id, saveAs}, view));
        EXPECT_EQ(program.WaitExit(), 0);
    }

    // The file holds the one text.
    const std::vector<uint8_t> bytes = ReadBytes(saved);
    ASSERT_FALSE(bytes.empty());
    auto* read = new KvwCommonSheetFile();
    auto* h = new KvwHeaderDouble(read);
    read->DocSetIBlock(IBLOCK_HEADER, h);
    ASSERT_TRUE(ReadDrawingImage(read, bytes.data(), bytes.size()));
    std::vector<ReadText> texts;
    WalkTexts(read->DocGetEntList(), &texts);
    read->Release();
    delete h;
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"Kitchen");

    // Opened again, the view shows the text's glyphs.
    {
        RunningKorvane program;
        ASSERT_TRUE(program.Start({saved}));
        const ShownWindow view = WaitForDrawingWindow(d, program.pid, saved);
        ASSERT_NE(view.id, 0u) << "the saved drawing opened no view";
        const Shot shot = WaitForInk(d, view.id, 0, view.height - 4, view.width - 4, view.height - kBelowMenuBar - 4, 20);
        EXPECT_GE(InkAboveRight(shot, 4, view.height - 4, view.width - 8, view.height - kBelowMenuBar - 8), 20)
            << "the opened drawing shows no glyphs";
    }
}

// A path and a polygon drawn with PATH2 and POLY2 over the empty drawing, a
// corner of the polygon dragged with DYNEDIT, Ctrl+S: the saved drawing,
// read back by the drawing plug-in's own reader, holds the path as clicked
// and the polygon with its corner and closing node moved together.
TEST_F(EndToEnd, APathAndAPolygonDrawnAndACornerDraggedAreSavedDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string saved = folder + "/shapes.kvdwg";
    unlink(saved.c_str());
    {
        RunningKorvane program;
        // A new drawing of its own, from File > New, as the user starts one.
        ShownWindow main{}, view{};
        ASSERT_TRUE(StartWithNewDrawing(d, program, folder + "/shapesnew.kvdwg", &main, &view));
        auto click = [&](double fx, double fy) {
            const bool ok = ClickAt(view.id, int(view.width * fx), int(view.height * fy));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return ok;
        };
        auto command = [&](const char* name) { return TypeText(name) && PressKey("Return"); };
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        ASSERT_TRUE(WaitForKeyboard(d, view.id)) << "the drawing's window does not have the keyboard";
        ASSERT_TRUE(command("PATH2"));
        for (auto [x, y] : {std::pair{0.15, 0.35}, std::pair{0.40, 0.35}, std::pair{0.40, 0.70}})
            ASSERT_TRUE(click(x, y));
        ASSERT_TRUE(PressKey("Return"));
        ASSERT_TRUE(command("POLY2"));
        for (auto [x, y] : {std::pair{0.55, 0.35}, std::pair{0.85, 0.35}, std::pair{0.70, 0.60}})
            ASSERT_TRUE(click(x, y));
        ASSERT_TRUE(PressKey("Return"));
        // The polygon picked at its first corner, the corner dropped lower.
        ASSERT_TRUE(command("DYNEDIT"));
        ASSERT_TRUE(click(0.55, 0.35));
        ASSERT_TRUE(click(0.55, 0.80));
        ASSERT_TRUE(PressKey("Return"));

        Window saveAs = 0;
        ASSERT_TRUE(SaveAsWithCtrlS(d, program.pid, {main.id, view.id}, view, saved, &saveAs));
    }

    // Read back: the paths and polygons in the drawing's order.
    const std::vector<uint8_t> bytes = ReadBytes(saved);
    ASSERT_FALSE(bytes.empty());
    auto* read = new KvwCommonSheetFile();
    std::unique_ptr<KvwHeaderDouble> header(new KvwHeaderDouble(read));
    read->DocSetIBlock(IBLOCK_HEADER, header.get());
    ASSERT_TRUE(ReadDrawingImage(read, bytes.data(), bytes.size()));
    std::vector<std::pair<uint32_t, std::vector<GPOINT2D>>> shapes;
    // Depth first, in the drawing's order: the objects sit on the COMMON sheet.
    std::function<void(IMObject*)> walk = [&](IMObject* list) {
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
            if (auto* nodes = static_cast<IArray*>(c->Msg(MSG_EntGetGeom, MsgParm(4)))) {
                auto* p = static_cast<GPOINT2D*>(nodes->ArrayData());
                shapes.emplace_back(MsgU32(c->Msg(MSG_DbOType, nullptr)), std::vector<GPOINT2D>(p, p + nodes->ArrayCount()));
            }
            walk(c);
        }
    };
    walk(read->DocGetEntList());
    read->Release();
    ASSERT_EQ(shapes.size(), 2u);
    const auto& path = shapes[0];
    const auto& poly = shapes[1];
    EXPECT_EQ(path.first, 0x60003u);
    ASSERT_EQ(path.second.size(), 3u);
    EXPECT_DOUBLE_EQ(path.second[0].y, path.second[1].y);
    EXPECT_DOUBLE_EQ(path.second[1].x, path.second[2].x);
    EXPECT_LT(path.second[2].y, path.second[1].y);
    EXPECT_EQ(poly.first, 0x60004u);
    ASSERT_EQ(poly.second.size(), 4u);
    // The corner moved down the screen, its closing node with it; the
    // corner clicked on the same row stayed.
    EXPECT_DOUBLE_EQ(poly.second[3].x, poly.second[0].x);
    EXPECT_DOUBLE_EQ(poly.second[3].y, poly.second[0].y);
    EXPECT_LT(poly.second[0].y, poly.second[2].y);
    EXPECT_DOUBLE_EQ(poly.second[1].y, path.second[0].y);
}

// Turning, mirroring and stretching as a user does it, from the drawing
// window's Modify menu: two lines are drawn, turned by a typed angle,
// mirrored with a turn from the tracker's arrow key, and stretched by a
// window; each step moves the pixels, and three UNDOs give back the
// pixels of the lines as drawn.
namespace {

// The Modify menu of a drawing window and its entries, in window pixels.
constexpr MenuSpot kModifyMenu{296, 14};
constexpr MenuSpot kRotate{320, 102}, kMirror{320, 158}, kStretch{320, 214};
// The Rotate submenu opens beside its entry; its first entry turns by angle.
constexpr MenuSpot kByAngle{345, 109};
// Half the side of the stretch window, and the step of its drag: clicks
// snap to the drawing's grid, so both are a grid step or more.
constexpr int kStretchReach = 50;

// What the view shows, and the program's other windows that lay over it
// while it was shot: the command box and menus come and go over the view
// (a box just shown is still black), and their pixels are not the drawing's.
struct ViewShot {
    Shot shot;
    std::vector<ShownWindow> over;
};

ViewShot ShootView(Display* d, pid_t pid, const ShownWindow& view)
{
    ViewShot v;
    v.over = ProgramWindows(d, pid);
    v.shot = Screenshot(d, view.id);
    // A window shown while the picture was taken covers it as well.
    for (const ShownWindow& w : ProgramWindows(d, pid))
        v.over.push_back(w);
    v.over.erase(std::remove_if(v.over.begin(), v.over.end(), [&](const ShownWindow& w) { return w.id == view.id; }),
                 v.over.end());
    return v;
}

bool Covered(const std::vector<ShownWindow>& over, const ShownWindow& view, int x, int y)
{
    for (const ShownWindow& w : over)
        if (view.x + x >= w.x && view.x + x < w.x + w.width && view.y + y >= w.y && view.y + y < w.y + w.height)
            return true;
    return false;
}

// The view's pixels below its menu bar that differ between two pictures,
// leaving out what either picture had a window over; -1 when their sizes
// differ. With `empty`, only where there is ink counts: lines restored by
// UNDO may be drawn in another shade than when they were first drawn; where
// they lie must be the same.
int Differing(const ViewShot& a, const ViewShot& b, const ShownWindow& view, const Shot* empty = nullptr)
{
    if (a.shot.width != b.shot.width || a.shot.height != b.shot.height ||
        (empty && (empty->width != a.shot.width || empty->height != a.shot.height)))
        return -1;
    int n = 0;
    for (int y = kBelowMenuBar; y < a.shot.height; ++y) {
        for (int x = 0; x < a.shot.width; ++x) {
            if (Covered(a.over, view, x, y) || Covered(b.over, view, x, y))
                continue;
            const uint32_t pa = a.shot.At(x, y), pb = b.shot.At(x, y);
            if (empty ? (pa != empty->At(x, y)) != (pb != empty->At(x, y)) : pa != pb)
                ++n;
        }
    }
    return n;
}

// The picture once shown(picture) holds and the view has stopped changing:
// a command's last click is followed by its preview's clearing and the
// drawing's redraw. The last picture taken when the patience ran out.
constexpr auto kSettled = std::chrono::milliseconds(300);
template <class Shown>
ViewShot WaitForSettled(Display* d, pid_t pid, const ShownWindow& view, Shown shown)
{
    const auto until = Clock::now() + kPatienceE2E;
    ViewShot last = ShootView(d, pid, view);
    auto since = Clock::now();
    while (Clock::now() < until) {
        if (Clock::now() - since >= kSettled && shown(last))
            return last;
        std::this_thread::sleep_for(kPollE2E);
        ViewShot next = ShootView(d, pid, view);
        if (Differing(next, last, view) != 0)
            since = Clock::now();
        last = std::move(next);
    }
    return last;
}

// The picture once it differs from `from` (moved = true) or equals it
// (moved = false; with `empty`, has its ink in the same places).
ViewShot WaitForPicture(Display* d, pid_t pid, const ShownWindow& view, const ViewShot& from, bool moved,
                        const Shot* empty = nullptr)
{
    return WaitForSettled(d, pid, view, [&](const ViewShot& s) {
        const int n = Differing(s, from, view, empty);
        return moved ? n > 0 : n == 0;
    });
}

// The picture once dark ink lies within `reach` of each point, no window
// over any of them.
ViewShot WaitForInkAt(Display* d, pid_t pid, const ShownWindow& view, const std::vector<std::pair<int, int>>& at,
                      int reach)
{
    return WaitForSettled(d, pid, view, [&](const ViewShot& s) {
        for (const auto& [x, y] : at)
            if (Covered(s.over, view, x, y) || !InkNear(s.shot, x, y, reach))
                return false;
        return true;
    });
}

}  // namespace

TEST_F(EndToEnd, RotateMirrorAndStretchFromTheModifyMenuDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::string untitled = std::string(home) + "/Documents/Untitled.kvdwg";

    RunningKorvane program;
    ASSERT_TRUE(program.Start({}));
    const ShownWindow view = WaitForWindow(d, program.pid, [&](const ShownWindow& w) { return w.name == untitled + " (new drawing)"; });
    ASSERT_NE(view.id, 0u) << "no window titled " << untitled;
    const int cx = view.width / 2, cy = view.height / 2;
    ASSERT_TRUE(MoveTo(view.id, cx, cy)) << "xdotool is missing or failed";
    ASSERT_TRUE(WaitForKeyboard(d, view.id));
    // The empty drawing, once its view shows its paper.
    ASSERT_GT(WaitForPaperShown(d, view.id).width, 0);
    const ViewShot empty = WaitForSettled(d, program.pid, view, [](const ViewShot&) { return true; });
    ASSERT_FALSE(Dark(empty.shot.At(empty.shot.width / 2, empty.shot.height / 2))) << "the view was never painted";

    // A line and a second one across it, drawn with LINE.
    const int lines[2][4] = {{cx - 240, cy - 120, cx - 60, cy - 120}, {cx + 120, cy - 180, cx + 120, cy + 60}};
    for (const auto& l : lines) {
        ASSERT_TRUE(TypeText("LINE"));
        ASSERT_TRUE(PressKey("Return"));
        ASSERT_TRUE(ClickAt(view.id, l[0], l[1]));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(ClickAt(view.id, l[2], l[3]));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(PressKey("Return"));
    }
    // Both lines shown: ink by the middle of each (clicks snap to the grid).
    const ViewShot drawn =
        WaitForInkAt(d, program.pid, view, {{cx - 150, cy - 120}, {cx + 120, cy - 60}}, kStretchReach / 2);
    ASSERT_GT(Differing(drawn, empty, view), 0) << "the lines were not drawn";

    // Modify > Rotate > By angle: both picked, 90 degrees about the
    // vertical axis through the middle of the view.
    ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kModifyMenu, kRotate, kByAngle}));
    ASSERT_TRUE(MoveTo(view.id, cx, cy));
    ASSERT_TRUE(WaitForKeyboard(d, view.id));
    ASSERT_TRUE(PressKey("ctrl+a"));
    ASSERT_TRUE(PressKey("Return"));
    ASSERT_TRUE(TypeText("90"));
    ASSERT_TRUE(PressKey("Return"));
    ASSERT_TRUE(ClickAt(view.id, cx, cy));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(PressKey("Return"));
    const ViewShot turned = WaitForPicture(d, program.pid, view, drawn, true);
    EXPECT_GT(Differing(turned, drawn, view), 0) << "ROTATE moved no pixel";

    // Modify > Mirror: picked, the first point clicked, the mouse moved,
    // the tracker's Right arrow, the second point clicked.
    ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kModifyMenu, kMirror}));
    ASSERT_TRUE(MoveTo(view.id, cx, cy));
    ASSERT_TRUE(WaitForKeyboard(d, view.id));
    ASSERT_TRUE(PressKey("ctrl+a"));
    ASSERT_TRUE(PressKey("Return"));
    ASSERT_TRUE(ClickAt(view.id, cx, cy));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(MoveTo(view.id, cx + 10, cy - 150));
    ASSERT_TRUE(MoveTo(view.id, cx, cy - 160));
    ASSERT_TRUE(PressKey("Right"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(ClickAt(view.id, cx, cy - 160));
    const ViewShot mirrored = WaitForPicture(d, program.pid, view, turned, true);
    EXPECT_GT(Differing(mirrored, turned, view), 0) << "MIRROR moved no pixel";

    // Modify > Stretch: a window over the end of a line that lies furthest
    // right, dragged down and right.
    int endX = -1, endY = -1;
    // The window's own frame is dark too: its outer pixels are left out.
    constexpr int kFrame = 3;
    const Shot& m = mirrored.shot;
    for (int y = kBelowMenuBar; y < m.height - kFrame; ++y)
        for (int x = kFrame; x < m.width - kFrame; ++x)
            if (x > endX && Dark(m.At(x, y)) && !Covered(mirrored.over, view, x, y))
                endX = x, endY = y;
    ASSERT_GE(endX, 0) << "no line shown after MIRROR";
    ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kModifyMenu, kStretch}));
    ASSERT_TRUE(ClickAt(view.id, endX - kStretchReach, endY - kStretchReach));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(ClickAt(view.id, endX + kStretchReach, endY + kStretchReach));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(MoveTo(view.id, endX + 2 * kStretchReach, endY + 2 * kStretchReach));
    ASSERT_TRUE(ClickAt(view.id, endX + 3 * kStretchReach, endY + 3 * kStretchReach));
    const ViewShot stretched = WaitForPicture(d, program.pid, view, mirrored, true);
    EXPECT_GT(Differing(stretched, mirrored, view), 0) << "STRETCH moved no pixel";

    // Three UNDOs: the lines stand as drawn.
    ASSERT_TRUE(MoveTo(view.id, cx, cy));
    ASSERT_TRUE(WaitForKeyboard(d, view.id));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(TypeText("UNDO"));
        ASSERT_TRUE(PressKey("Return"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const ViewShot back = WaitForPicture(d, program.pid, view, drawn, false, &empty.shot);
    EXPECT_EQ(Differing(back, drawn, view, &empty.shot), 0) << "three UNDOs did not give back the lines as drawn";
}
