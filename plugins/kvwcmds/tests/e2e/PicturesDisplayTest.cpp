// A picture as a user meets it in the program: a PNG file dragged from
// another program onto an open drawing becomes a picture on it; its popup
// menu's "Copy Picture" puts the picture on the clipboard, where another
// program reads it as PNG; saved, the drawing keeps its own copy, so that
// with the file deleted the picture still shows when the drawing is opened
// again. And from the menus: Insert > Picture with a PNG chosen in the file
// dialog, placed by its centre and a point on its right side, shows there;
// Edit > Copy as Picture of it puts its pixels on the clipboard.

#include <KvCoreFixture.h>
#include <drawkit.h>

#include <DrawGen.h>

#include <stdio.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "ProgramWindows.h"
#include "XdndTestSource.h"

namespace {

constexpr uint32_t kPicVersion = 49;
// The picture: a magenta left half and a cyan right half.
constexpr uint32_t kPicW = 48, kPicH = 24;
constexpr uint32_t kPicLeft = 0xFFFF00FF, kPicRight = 0xFF00FFFF;
// The drawing: a frame this many units across and down, the picture
// dropped in its middle.
constexpr double kPicFrameW = 16, kPicFrameH = 10;
// The image popup menu: its rows (the middle one leads back), the row of
// "Copy Picture", and the popup's padding above the rows and in all.
constexpr int kPicMenuRows = 12, kPicCopyRow = 7, kPicMenuTop = 4, kPicMenuPad = 8;

bool PicMagenta(uint32_t p)
{
    return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) > 200;
}
bool PicCyan(uint32_t p)
{
    return ((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
}

// Where the picture shows: how many pixels of each half, and the middle of
// their box.
struct PicOnScreen {
    int left = 0, right = 0;
    int x = 0, y = 0;
    bool LeftOfRight() const { return left > 30 && right > 30; }
};
PicOnScreen FindPicture(const Shot& s)
{
    PicOnScreen p;
    int x0 = s.width, y0 = s.height, x1 = -1, y1 = -1;
    long leftX = 0, rightX = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const bool l = PicMagenta(s.At(x, y)), r = PicCyan(s.At(x, y));
            if (!l && !r)
                continue;
            (l ? p.left : p.right) += 1;
            (l ? leftX : rightX) += x;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    // The magenta half lies left of the cyan one.
    if (p.left > 0 && p.right > 0 && leftX / p.left >= rightX / p.right)
        p.left = p.right = 0;
    p.x = (x0 + x1) / 2;
    p.y = (y0 + y1) / 2;
    return p;
}

std::vector<uint8_t> PictureDrawing()
{
    using namespace kvdrawgen;
    DrawingGen g(kPicVersion);
    HeaderFields h;
    h.nextId = 200;
    g.Table(0, 0, HeaderBody(kPicVersion, h));
    DefaultFontTable(g, kPicVersion, 50);
    const double w = kPicFrameW, d = -kPicFrameH;
    g.Object(kLine2Type, 100, Line2Body(kPicVersion, 0, 0, w, 0));
    g.Object(kLine2Type, 101, Line2Body(kPicVersion, w, 0, w, d));
    g.Object(kLine2Type, 102, Line2Body(kPicVersion, w, d, 0, d));
    g.Object(kLine2Type, 103, Line2Body(kPicVersion, 0, d, 0, 0));
    return g.File();
}

// The PNG of the drawing's first picture record that holds one, or none.
std::vector<uint8_t> StoredPng(const std::vector<uint8_t>& file)
{
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const kvdrawgen::Frame& f : kvdrawgen::ListFrames(file)) {
        if (f.type != kvdrawgen::kImageType || f.offset + f.length > file.size())
            continue;
        const auto begin = file.begin() + std::ptrdiff_t(f.offset);
        const auto end = begin + std::ptrdiff_t(f.length);
        const auto png = std::search(begin, end, std::begin(kSignature), std::end(kSignature));
        if (png != end)
            return std::vector<uint8_t>(png, end);
    }
    return {};
}

// What `xclip` reads from the clipboard as PNG.
std::vector<uint8_t> ClipboardPng()
{
    std::vector<uint8_t> out;
    FILE* p = popen("xclip -o -selection clipboard -t image/png 2>/dev/null", "r");
    if (!p)
        return out;
    uint8_t buf[4096];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.insert(out.end(), buf, buf + n);
    pclose(p);
    return out;
}

class PicturesEndToEnd : public KvCoreFixture {
protected:
    // The pixels of a PNG; none when it does not decode.
    static std::vector<uint32_t> PixelsOfPng(const std::vector<uint8_t>& png)
    {
        if (png.empty())
            return {};
        ObjRef<IImage> image(MakeImage(u"data.png", png.data(), uint32_t(png.size())));
        IMGBITS* bits = image ? image->ImgGetBits() : nullptr;
        return bits ? std::vector<uint32_t>(bits->pixels, bits->end) : std::vector<uint32_t>{};
    }
    static std::vector<uint32_t> FixturePixels()
    {
        std::vector<uint32_t> px(size_t(kPicW) * kPicH);
        for (uint32_t y = 0; y < kPicH; ++y)
            for (uint32_t x = 0; x < kPicW; ++x)
                px[size_t(y) * kPicW + x] = x < kPicW / 2 ? kPicLeft : kPicRight;
        return px;
    }
    static bool WriteFixturePng(const std::string& path)
    {
        ObjRef<IImage> image(MakeImage(kPicW, kPicH));
        IMGBITS* bits = image ? image->ImgGetBits() : nullptr;
        if (!bits)
            return false;
        const std::vector<uint32_t> px = FixturePixels();
        std::copy(px.begin(), px.end(), bits->pixels);
        const std::u16string wide(path.begin(), path.end());
        return image->ImgSaveFile(wide.c_str());
    }
};

} // namespace

TEST_F(PicturesEndToEnd, ADroppedPictureCopiesToTheClipboardAndStaysWithTheDrawingDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string path = folder + "/pictures.kvdwg";
    const std::string png = folder + "/dropped-picture.png";
    ASSERT_TRUE(WriteBytes(path, PictureDrawing()));
    ASSERT_TRUE(WriteFixturePng(png));

    {
        RunningKorvane program;
        ASSERT_TRUE(program.Start({path}));
        const ShownWindow view = WaitForDrawingWindow(d, program.pid, path);
        ASSERT_NE(view.id, 0u) << "the drawing opened no view";
        const Shot empty = WaitForPaperShown(d, view.id);
        ASSERT_FALSE(FindPicture(empty).LeftOfRight()) << "a picture shows before the drop";

        // The file dragged from another program onto the middle of the view.
        XdndTestSource source({{"text/uri-list", "file://" + png + "\r\n"}});
        const XdndTestSource::Outcome outcome = source.DropOn(view.id, view.x + view.width / 2, view.y + view.height / 2);
        ASSERT_TRUE(outcome.connected);
        EXPECT_TRUE(outcome.accepted) << "the view refused the file";
        EXPECT_TRUE(outcome.finished) << "the view never said it was done";
        PicOnScreen pic;
        WaitForShot(d, view.id, [&pic](const Shot& s) {
            pic = FindPicture(s);
            return pic.LeftOfRight();
        });
        ASSERT_TRUE(pic.LeftOfRight()) << "the dropped picture does not show";

        // The picture's own popup menu, by a right press with Shift held;
        // the pointer moved down to "Copy Picture" and let go there. The
        // rows lie evenly below the popup's top, and the popup takes the
        // row at the pointer's height.
        std::vector<Window> others;
        for (const ShownWindow& w : ProgramWindows(d, program.pid))
            others.push_back(w.id);
        ASSERT_TRUE(RunXdotool({"keydown", "shift"}));
        ASSERT_TRUE(RunXdotool(
            {"mousemove", "--window", std::to_string(view.id), std::to_string(pic.x), std::to_string(pic.y), "mousedown", "3"}));
        const ShownWindow menu = WaitForWindow(d, program.pid, [&](const ShownWindow& w) {
            // Taller than a tooltip the picture may show meanwhile.
            return std::find(others.begin(), others.end(), w.id) == others.end() && w.height > 100;
        });
        const int row = (menu.height - kPicMenuPad) / kPicMenuRows;
        const bool moved = menu.id != 0 && MoveTo(menu.id, menu.width / 2, kPicMenuTop + kPicCopyRow * row + row / 2);
        ASSERT_TRUE(RunXdotool({"mouseup", "3"}));
        ASSERT_TRUE(RunXdotool({"keyup", "shift"}));
        ASSERT_NE(menu.id, 0u) << "the right press opened no menu";
        ASSERT_TRUE(moved);

        // Another program reads the picture from the clipboard as PNG.
        const std::vector<uint32_t> want = FixturePixels();
        std::vector<uint32_t> copied;
        const auto until = Clock::now() + kPatienceE2E;
        while ((copied = PixelsOfPng(ClipboardPng())) != want && Clock::now() < until)
            std::this_thread::sleep_for(kPollE2E);
        EXPECT_EQ(copied, want) << "the clipboard has not the picture";

        // Saved, the drawing holds the picture as PNG.
        ASSERT_TRUE(WaitForKeyboard(d, view.id) || (ClickAt(view.id, 6, view.height - 6) && WaitForKeyboard(d, view.id)));
        ASSERT_TRUE(PressKey("ctrl+s"));
        const auto saved = Clock::now() + kPatienceE2E;
        while (PixelsOfPng(StoredPng(ReadBytes(path))) != want && Clock::now() < saved)
            std::this_thread::sleep_for(kPollE2E);
        ASSERT_EQ(PixelsOfPng(StoredPng(ReadBytes(path))), want) << "the saved drawing holds no copy of the picture";

        ASSERT_EQ(unlink(png.c_str()), 0);
        others.clear();
        for (const ShownWindow& w : ProgramWindows(d, program.pid))
            others.push_back(w.id);
        ASSERT_TRUE(ExitFromDrawingMenu(d, program.pid, others, view));
        EXPECT_EQ(program.WaitExit(), 0) << "the program did not end";
    }

    // Opened again without the file, the drawing still shows the picture.
    RunningKorvane again;
    ASSERT_TRUE(again.Start({path}));
    const ShownWindow view = WaitForDrawingWindow(d, again.pid, path);
    ASSERT_NE(view.id, 0u) << "the drawing opened no view";
    PicOnScreen pic;
    WaitForShot(d, view.id, [&pic](const Shot& s) {
        pic = FindPicture(s);
        return pic.LeftOfRight();
    });
    EXPECT_TRUE(pic.LeftOfRight()) << "the picture does not show without its file";
}

// Named: the display tests share one translation unit.
namespace pictures_e2e {

// A drawing window's menus, in its pixels: Insert on the bar and its
// Picture entry; Edit on the bar and its Copy as Picture entry.
constexpr MenuSpot kInsertMenu{141, 14};
constexpr MenuSpot kInsertPicture{157, 101};
constexpr MenuSpot kEditMenu{55, 14};
constexpr MenuSpot kCopyAsPicture{110, 130};
// The picture's centre and a point on its right side, and a spot away from
// it where the mouse rests while the view is looked at, as fractions of the
// view.
constexpr double kCentre[2] = {0.45, 0.55};
constexpr double kRightSide[2] = {0.65, 0.55};
constexpr double kAside[2] = {0.92, 0.92};
// How far off its clicked pixel a point may land on the drawing's snap.
constexpr int kSnapSlack = 14;
// How long the pointer rests on a spot before it is moved there once more.
constexpr auto kPointerRest = std::chrono::milliseconds(500);

struct At {
    int x, y;
};
At Place(const ShownWindow& v, const double (&p)[2])
{
    return {int(v.width * p[0]), int(v.height * p[1])};
}

// A pale line across most of the view within the snap's reach of row y:
// the cross-hair that a point request draws through the pointer (the paper
// and its grid are green and darker).
bool CrossHairAt(const Shot& s, int y)
{
    const auto pale = [](uint32_t p) { return ((p >> 16) & 0xFF) > 0xD0 && ((p >> 8) & 0xFF) > 0xD0 && (p & 0xFF) > 0xD0; };
    for (int j = std::max(kBelowMenuBar, y - kSnapSlack); j < s.height && j <= y + kSnapSlack; ++j) {
        int n = 0;
        for (int x = 0; x < s.width; ++x)
            n += pale(s.At(x, j)) ? 1 : 0;
        if (n > s.width / 2)
            return true;
    }
    return false;
}

// Brings the pointer onto p until the view draws a point request's
// cross-hair there, and answers where it rests (p or its right neighbour;
// none when the patience ran out). Both tell that the command asks for a
// point and that the view took the pointer: the first mouse event after a
// file dialog closed is dropped (it would be the rest of the click that
// closed the dialog), so the pointer steps between p and its neighbour
// until the cross-hair shows.
At PointerTakenAt(Display* d, const ShownWindow& view, At p)
{
    const auto until = Clock::now() + kPatienceE2E;
    for (int step = 0; Clock::now() < until; ++step) {
        const At at{p.x + step % 2, p.y};
        if (!MoveTo(view.id, at.x, at.y))
            return {-1, -1};
        const auto rest = Clock::now() + kPointerRest;
        while (Clock::now() < rest) {
            if (CrossHairAt(Screenshot(d, view.id), at.y))
                return at;
            std::this_thread::sleep_for(kPollE2E);
        }
    }
    return {-1, -1};
}

// Where the two halves of the picture lie among some pixels: the columns
// each half spans (-1 when a half is absent) and the rows of both.
struct Halves {
    int leftFrom = -1, leftTo = -1, rightFrom = -1, rightTo = -1;
    int top = -1, bottom = -1;
    bool Shown() const { return leftFrom >= 0 && rightFrom >= 0 && leftTo < rightFrom; }
};
template <class PixelAt>
Halves FindHalves(int width, int height, int fromRow, PixelAt at)
{
    Halves h;
    const auto widen = [](int v, int* from, int* to) {
        *from = *from < 0 ? v : std::min(*from, v);
        *to = std::max(*to, v);
    };
    for (int y = fromRow; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = at(x, y);
            const bool l = PicMagenta(p), r = !l && PicCyan(p);
            if (l)
                widen(x, &h.leftFrom, &h.leftTo);
            if (r)
                widen(x, &h.rightFrom, &h.rightTo);
            if (l || r)
                widen(y, &h.top, &h.bottom);
        }
    return h;
}
Halves FindHalves(const Shot& s)
{
    return FindHalves(s.width, s.height, kBelowMenuBar, [&s](int x, int y) { return s.At(x, y); });
}

// What another program reads from the clipboard as PNG, decoded: its
// pixels and width (none when there is no PNG).
std::vector<uint32_t> ClipboardPixels(int* width)
{
    *width = 0;
    const std::vector<uint8_t> png = ClipboardPng();
    if (png.empty())
        return {};
    ObjRef<IImage> image(MakeImage(u"data.png", png.data(), uint32_t(png.size())));
    IMGBITS* bits = image ? image->ImgGetBits() : nullptr;
    if (!bits || bits->width <= 0)
        return {};
    *width = int(bits->width);
    return std::vector<uint32_t>(bits->pixels, bits->end);
}

TEST_F(PicturesEndToEnd, APictureFromTheInsertMenuShowsAndCopiesAsAPictureDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string path = folder + "/inserted.kvdwg";
    const std::string png = folder + "/inserted-picture.png";
    const std::vector<uint8_t> before = PictureDrawing();
    ASSERT_TRUE(WriteBytes(path, before));
    ASSERT_TRUE(WriteFixturePng(png));

    RunningKorvane program;
    ASSERT_TRUE(program.Start({path}));
    const ShownWindow view = WaitForDrawingWindow(d, program.pid, path);
    ASSERT_NE(view.id, 0u) << "the drawing opened no view";
    ASSERT_GT(WaitForPaperShown(d, view.id).width, 0);
    const At centre = Place(view, kCentre), side = Place(view, kRightSide), aside = Place(view, kAside);
    ASSERT_TRUE(MoveTo(view.id, aside.x, aside.y));
    ASSERT_TRUE(WaitForKeyboard(d, view.id)) << "the drawing's window does not have the keyboard";

    // Insert > Picture: the file dialog proposes a name of its own, which
    // the fixture's path replaces.
    ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kInsertMenu, kInsertPicture})) << "Insert > Picture not reached";
    const ShownWindow dialog =
        WaitForWindow(d, program.pid, [&](const ShownWindow& w) { return w.id != view.id && IsDialogWindow(w); });
    ASSERT_NE(dialog.id, 0u) << "Insert > Picture showed no file dialog";
    ASSERT_TRUE(ClickAt(dialog.id, kNameFieldX, dialog.height - kNameFieldFromBottom));
    ASSERT_TRUE(WaitForKeyboard(d, dialog.id)) << "the file dialog does not have the keyboard";
    ASSERT_TRUE(PressKey("ctrl+a") && TypeText(png) && PressKey("Return"));
    ASSERT_TRUE(WaitForKeyboard(d, view.id)) << "the file dialog did not give the keyboard back";
    ASSERT_TRUE(MoveTo(view.id, centre.x, centre.y));
    EXPECT_TRUE(PromptBoxShownAbove(d, program.pid, view.id)) << "the picture's centre is asked for under the drawing";

    // The picture is asked for by its centre; after the first click it
    // follows the mouse by its right side until the second.
    const At first = PointerTakenAt(d, view, centre);
    ASSERT_GE(first.x, 0) << "no cross-hair asks for the picture's centre";
    ASSERT_TRUE(ClickAt(view.id, first.x, first.y));
    ASSERT_TRUE(MoveTo(view.id, side.x, side.y));
    Halves shown;
    WaitForShot(d, view.id, [&shown](const Shot& s) { return (shown = FindHalves(s)).Shown(); });
    ASSERT_TRUE(shown.Shown()) << "the picture does not follow the mouse";
    ASSERT_TRUE(ClickAt(view.id, side.x, side.y));
    ASSERT_TRUE(MoveTo(view.id, aside.x, aside.y));
    WaitForShot(d, view.id, [&](const Shot& s) {
        shown = FindHalves(s);
        return shown.Shown() && std::abs(shown.rightTo - side.x) <= kSnapSlack;
    });
    ASSERT_TRUE(shown.Shown()) << "the chosen picture does not show";
    // Its halves meet at the centre clicked; its right edge is the side.
    EXPECT_NEAR(shown.rightFrom, first.x, kSnapSlack);
    EXPECT_NEAR(shown.rightTo, side.x, kSnapSlack);
    EXPECT_NEAR(shown.leftFrom, 2 * first.x - side.x, kSnapSlack);

    // Edit > Copy as Picture: Enter takes the size offered; the picture is
    // picked by its left edge (its outline), and Enter ends the pick.
    ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kEditMenu, kCopyAsPicture})) << "Edit > Copy as Picture not reached";
    ASSERT_TRUE(WaitForKeyboard(d, view.id));
    ASSERT_TRUE(PressKey("Return"));
    ASSERT_TRUE(ClickAt(view.id, shown.leftFrom, (shown.top + shown.bottom) / 2));
    ASSERT_TRUE(PressKey("Return"));

    // Another program reads the picture: magenta left of cyan across the
    // middle, on opaque white.
    int width = 0;
    std::vector<uint32_t> copied;
    Halves onClip;
    const auto until = Clock::now() + kPatienceE2E;
    while (Clock::now() < until) {
        copied = ClipboardPixels(&width);
        if (width > 0) {
            onClip = FindHalves(width, int(copied.size()) / width, 0,
                                [&](int x, int y) { return copied[size_t(y) * size_t(width) + size_t(x)]; });
            if (onClip.Shown())
                break;
        }
        std::this_thread::sleep_for(kPollE2E);
    }
    ASSERT_TRUE(onClip.Shown()) << "the clipboard does not hold the picture's pixels";
    EXPECT_NEAR(onClip.leftTo + 1, onClip.rightFrom, 2) << "the halves do not meet";
    EXPECT_NEAR(onClip.rightFrom, width / 2, 3) << "the picture is not in the middle";
    EXPECT_GT(onClip.rightTo - onClip.leftFrom, width / 2) << "the picture does not fill the image";
    EXPECT_EQ(copied.front(), 0xFFFFFFFFu) << "the ground is not opaque white";

    // Saved, the drawing holds the picture; the program then ends cleanly.
    ASSERT_TRUE(WaitForKeyboard(d, view.id));
    ASSERT_TRUE(PressKey("ctrl+s"));
    const auto holdsPicture = [&] {
        for (const kvdrawgen::Frame& f : kvdrawgen::ListFrames(ReadBytes(path)))
            if (f.type == kvdrawgen::kImageType)
                return true;
        return false;
    };
    const auto saved = Clock::now() + kPatienceE2E;
    while (!holdsPicture() && Clock::now() < saved)
        std::this_thread::sleep_for(kPollE2E);
    ASSERT_TRUE(holdsPicture()) << "the saved drawing holds no picture";
    std::vector<Window> others;
    for (const ShownWindow& w : ProgramWindows(d, program.pid))
        others.push_back(w.id);
    ASSERT_TRUE(ExitFromDrawingMenu(d, program.pid, others, view));
    EXPECT_EQ(program.WaitExit(), 0) << "the program did not end cleanly";
}

}  // namespace pictures_e2e
