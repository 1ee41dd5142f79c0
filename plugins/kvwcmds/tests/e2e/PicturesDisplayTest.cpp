// A picture as a user meets it in the program: a PNG file dragged from
// another program onto an open drawing becomes a picture on it; its popup
// menu's "Copy Picture" puts the picture on the clipboard, where another
// program reads it as PNG; saved, the drawing keeps its own copy, so that
// with the file deleted the picture still shows when the drawing is opened
// again.

#include <KvCoreFixture.h>
#include <drawkit.h>

#include <DrawGen.h>

#include <stdio.h>

#include <algorithm>
#include <fstream>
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
    {
        const std::vector<uint8_t> bytes = PictureDrawing();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(out.good());
    }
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
