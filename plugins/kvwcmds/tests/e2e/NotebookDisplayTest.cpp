// A notebook as a user meets it in the program: a v8 drawing holding a book
// of two pages, each with one paragraph text in a different place, and a
// "Next page" paragraph text beside the page area whose left click runs
// "NEXTPAGE;", is opened from the command line. The view shows the first
// page; a click on the button (allowed once, since the event came from a
// file) turns to the second; text dropped from another program through the
// drag-and-drop protocol becomes a paragraph text on the drawing, which is
// saved with it.

#include <gtest/gtest.h>

#include <DrawGen.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "ProgramWindows.h"
#include "XdndTestSource.h"

namespace {

constexpr uint32_t kVersion = 49;
// The book: ten units across, six down (boxes run down from their origin).
constexpr double kBookWidth = 10;
// Where things lie, in units right of and below the book's top-left corner.
constexpr double kButtonX = 1.75, kButtonY = 0.8;        // the button's middle
constexpr double kFirstEdgeX = 2.5, kSecondEdgeX = 7.0;  // across each page's box
constexpr double kBoxTopY = 2.5;                         // both boxes' top edge
constexpr double kDropX = 1.0, kDropY = 5.0;             // empty on both pages
const std::string kDropped = "Dropped words";

// The drawing's lines and texts: dark in all three channels.
bool PageInk(uint32_t p)
{
    constexpr uint32_t kMost = 0x50;
    return ((p >> 16) & 0xFF) < kMost && ((p >> 8) & 0xFF) < kMost && (p & 0xFF) < kMost;
}

int PageInkIn(const Shot& s, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y <= y1 && y < s.height; ++y)
        for (int x = std::max(0, x0); x <= x1 && x < s.width; ++x)
            n += PageInk(s.At(x, y)) ? 1 : 0;
    return n;
}

bool PageInkAround(const Shot& s, int x, int y, int r)
{
    return PageInkIn(s, x - r, y - r, x + r, y + r) > 0;
}

double PageShare(const Shot& s)
{
    if (s.pixels.empty())
        return 0;
    size_t paper = 0;
    for (uint32_t p : s.pixels)
        paper += PageInk(p) ? 0 : 1;
    return double(paper) / double(s.pixels.size());
}

// The book on the screen: its left edge, its top edge and one unit, in
// window pixels, from its outline (the row with the most ink is its top or
// bottom edge, which spans the whole book).
struct BookOnScreen {
    int left = 0, top = -1;
    double unit = 0;
    int X(double u) const { return left + int(u * unit + 0.5); }
    int Y(double u) const { return top + int(u * unit + 0.5); }
};
BookOnScreen FindBook(const Shot& s)
{
    BookOnScreen b;
    int best = 0, from = -1, to = -1;
    for (int y = kBelowMenuBar; y < s.height - kCorner; ++y) {
        int n = 0, f = -1, t = -1;
        for (int x = kCorner; x < s.width - kCorner; ++x)
            if (PageInk(s.At(x, y))) {
                ++n;
                f = f < 0 ? x : f;
                t = x;
            }
        if (n > best) {
            best = n;
            from = f;
            to = t;
        }
    }
    if (best < s.width / 4)
        return b;
    b.left = from;
    b.unit = double(to - from) / kBookWidth;
    const int column = b.X(0.3);
    for (int y = kBelowMenuBar; y < s.height - kCorner && b.top < 0; ++y)
        if (PageInk(s.At(column, y)))
            b.top = y;
    return b;
}

// An event record (attribute record 254, kind 4) of the present form.
std::vector<uint8_t> EventRecord(uint32_t id, uint32_t event, uint32_t action, const std::u16string& script)
{
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    auto text = [&](const std::u16string& s) {
        for (char16_t c : s) {
            b.push_back(uint8_t(c));
            b.push_back(uint8_t(c >> 8));
        }
        b.push_back(0);
        b.push_back(0);
    };
    u32(0);
    b.insert(b.end(), {254, 0, 4, 0});
    u32(id);
    u32(1000);
    u32(event);
    u32(action);
    u32(0);
    text(script);
    text(u"");
    const uint32_t n = uint32_t(b.size());
    for (int i = 0; i < 4; ++i)
        b[size_t(i)] = uint8_t(n >> (8 * i));
    return b;
}

std::vector<uint8_t> NotebookDrawing()
{
    using namespace kvdrawgen;
    constexpr uint32_t kLeftClick = 1, kObjectCommand = 9;
    DrawingGen g(kVersion);
    HeaderFields h;
    h.nextId = 200;
    g.Table(0, 0, HeaderBody(kVersion, h));
    DefaultFontTable(g, kVersion, 50);
    BookFields book;
    book.box.w = kBookWidth;
    book.box.h = 6;
    book.px = 0.5;
    book.py = -1.5;
    book.pw = 9;
    book.ph = 4;
    book.curPage = 1;
    g.FilledObject(kBookType, 100, BookBody(kVersion, book, "Notes"), FillFields{});
    g.Open();
    PTextFields button;
    button.box.x = 0.5;
    button.box.y = -0.4;
    button.box.w = 2.5;
    button.box.h = 0.8;
    g.FilledObject(kPTextType, 101, PTextBody(kVersion, button, "Next page"), FillFields{});
    g.Open();
    g.Raw(EventRecord(102, kLeftClick, kObjectCommand, u"NEXTPAGE;"));
    g.Close();
    uint32_t id = 110;
    for (const auto& [title, x, text] : {std::tuple{"One", 1.0, "Alpha"}, std::tuple{"Two", 5.5, "Beta"}}) {
        PageFields page;
        page.box.x = book.px;
        page.box.y = book.py;
        page.box.w = book.pw;
        page.box.h = book.ph;
        g.FilledObject(kPageType, id, PageBody(kVersion, page, title), FillFields{});
        g.Open();
        PTextFields t;
        t.box.x = x;
        t.box.y = -kBoxTopY;
        t.box.w = 3;
        t.box.h = 2;
        g.FilledObject(kPTextType, id + 1, PTextBody(kVersion, t, text), FillFields{});
        g.Close();
        id += 10;
    }
    g.Close();
    return g.File();
}

// Whether a paragraph-text record of the file holds the text.
bool HasPTextWith(const std::vector<uint8_t>& file, const std::string& ascii)
{
    std::vector<uint8_t> wide;
    for (char c : ascii) {
        wide.push_back(uint8_t(c));
        wide.push_back(0);
    }
    for (const kvdrawgen::Frame& f : kvdrawgen::ListFrames(file)) {
        if (f.type != kvdrawgen::kPTextType || f.offset + f.length > file.size())
            continue;
        const auto begin = file.begin() + std::ptrdiff_t(f.offset);
        const auto end = begin + std::ptrdiff_t(f.length);
        if (std::search(begin, end, wide.begin(), wide.end()) != end)
            return true;
    }
    return false;
}

} // namespace

TEST(NotebookEndToEnd, AClickTurnsThePageAndDroppedTextBecomesAParagraphTextDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string path = folder + "/notebook.kvdwg";
    ASSERT_TRUE(WriteBytes(path, NotebookDrawing()));
    ASSERT_FALSE(HasPTextWith(ReadBytes(path), kDropped));

    RunningKorvane program;
    ASSERT_TRUE(program.Start({path}));
    const ShownWindow view = WaitForDrawingWindow(d, program.pid, path);
    ASSERT_NE(view.id, 0u) << "the drawing opened no view";

    // The first page shows: its box crosses the column at 2.5 units, and
    // nothing crosses the second page's.
    BookOnScreen book;
    const Shot first = WaitForShot(d, view.id, [&book](const Shot& s) {
        book = FindBook(s);
        return PageShare(s) > 0.5 && book.top >= 0 && PageInkAround(s, book.X(kFirstEdgeX), book.Y(kBoxTopY), 2);
    });
    ASSERT_GE(book.top, 0) << "no book shown";
    ASSERT_GT(book.unit, 20.0) << "the book is too small to read";
    ASSERT_TRUE(PageInkAround(first, book.X(kFirstEdgeX), book.Y(kBoxTopY), 2)) << "the first page's box is not shown";
    EXPECT_FALSE(PageInkAround(first, book.X(kSecondEdgeX), book.Y(kBoxTopY), 2)) << "the second page shows too";

    // The button's event came from a file: the program asks once before
    // running it; "Yes" (the box's right button) allows it.
    std::vector<ShownWindow> before = ProgramWindows(d, program.pid);
    ASSERT_TRUE(ClickAt(view.id, book.X(kButtonX), book.Y(kButtonY))) << "xdotool is missing or failed";
    const ShownWindow ask = WaitForWindow(d, program.pid, [&](const ShownWindow& w) {
        return std::none_of(before.begin(), before.end(), [&](const ShownWindow& b) { return b.id == w.id; }) &&
               w.width >= 300 && w.height >= 100 && w.height < kViewWindowMin;
    });
    ASSERT_NE(ask.id, 0u) << "the click asked nothing";
    constexpr int kYesX = 320, kYesY = 132;
    ASSERT_TRUE(ClickAt(ask.id, kYesX, kYesY));

    const Shot turned = WaitForShot(d, view.id, [&book](const Shot& s) {
        return PageInkAround(s, book.X(kSecondEdgeX), book.Y(kBoxTopY), 2) &&
               !PageInkAround(s, book.X(kFirstEdgeX), book.Y(kBoxTopY), 2);
    });
    EXPECT_TRUE(PageInkAround(turned, book.X(kSecondEdgeX), book.Y(kBoxTopY), 2)) << "the second page is not shown";
    EXPECT_FALSE(PageInkAround(turned, book.X(kFirstEdgeX), book.Y(kBoxTopY), 2)) << "the first page still shows";

    // Text dropped on the page's empty lower part: a paragraph text whose
    // words show where it was dropped.
    const int dropX = book.X(kDropX), dropY = book.Y(kDropY);
    const int spanX = int(3 * book.unit), spanY = int(0.5 * book.unit);
    auto dropPlaceInk = [&](const Shot& s) { return PageInkIn(s, dropX, dropY - spanY, dropX + spanX, dropY + spanY); };
    ASSERT_EQ(dropPlaceInk(turned), 0) << "the drop place is not empty";
    XdndTestSource source({{"text/plain;charset=utf-8", kDropped}});
    const XdndTestSource::Outcome outcome = source.DropOn(view.id, view.x + dropX, view.y + dropY);
    ASSERT_TRUE(outcome.connected);
    EXPECT_TRUE(outcome.accepted) << "the view refused the text";
    EXPECT_TRUE(outcome.finished) << "the view never said it was done";
    const Shot dropped = WaitForShot(d, view.id, [&](const Shot& s) { return dropPlaceInk(s) > 20; });
    EXPECT_GT(dropPlaceInk(dropped), 20) << "the dropped text does not show";
    EXPECT_TRUE(PageInkAround(dropped, book.X(kSecondEdgeX), book.Y(kBoxTopY), 2)) << "the drop turned the page back";

    // Saved, the drawing holds the dropped words as a paragraph text.
    // (A click on the book's empty margin gives the view the keyboard back
    // should the drop have left it elsewhere.)
    ASSERT_TRUE(WaitForKeyboard(d, view.id) ||
                (ClickAt(view.id, book.X(9.8), book.Y(5.8)) && WaitForKeyboard(d, view.id)));
    ASSERT_TRUE(PressKey("ctrl+s"));
    const auto until = Clock::now() + kPatienceE2E;
    while (!HasPTextWith(ReadBytes(path), kDropped) && Clock::now() < until)
        std::this_thread::sleep_for(kPollE2E);
    EXPECT_TRUE(HasPTextWith(ReadBytes(path), kDropped)) << "the saved drawing has no paragraph text of the drop";
}
