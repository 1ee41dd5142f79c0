// Pictures and document objects as a user meets them in the program: a new
// drawing; Insert > Picture, a picture file chosen in the file dialog and
// placed by its centre and right side; Insert > Document Object > Tool
// Palette dragged out from one corner to the other and a rectangle drawn
// onto it; Edit > Copy as Picture with the size the session keeps, the
// picture and the rectangle picked; Tools > Sound > Play; the drawing saved
// and the program left. The view showed the picture's own pixels and the
// palette's frame, the clipboard held a picture of the objects picked for
// other programs, the sound command said it is unsupported, and the saved
// file, read back by the drawing plug-in's own reader, holds the picture
// and the palette with the rectangle as its tool.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommonSheetDouble.h"
#include "KvwDocFixture.h"
#include "ProgramWindows.h"
#include "file/DrawingReader.h"

// Named: the display tests share one translation unit.
namespace docobjs_e2e {

// A drawing window's menus, in its pixels: Insert on the bar, its Document
// Object entry, and the entry of the submenu that opens beside it.
struct Spot {
    int x, y;
};
constexpr Spot kInsertMenu{141, 14};
constexpr Spot kPicture{157, 101};
constexpr Spot kDocumentObject{157, 157};
constexpr Spot kObjectEntry{183, 219};   // Tool Palette
constexpr Spot kEditMenu{57, 14};
constexpr Spot kCopyAsPicture{73, 129};
constexpr Spot kToolsMenu{424, 14};
constexpr Spot kSound{440, 129};
constexpr Spot kPlay{466, 135};
constexpr uint32_t kObjectKind = 0x600E0;
constexpr uint32_t kDroppedKind = 0x60004;
constexpr uint32_t kImageKind = 0x600DC;

// Where the user works, as fractions of the view: the object's two corners,
// the rectangle's corners inside it, and a spot away from both where the
// mouse rests while the view is looked at.
constexpr double kPicturePlace[2][2] = {{0.25, 0.30}, {0.33, 0.30}};
constexpr double kObject[2][2] = {{0.50, 0.45}, {0.88, 0.85}};
constexpr double kTool[2][2] = {{0.60, 0.60}, {0.76, 0.72}};
constexpr double kAside[2] = {0.92, 0.92};
// How far off its clicked pixel a point may land on the drawing's snap.
constexpr int kSnapSlack = 14;
// The pause the program gets to take a click or a key before the next.
constexpr auto kStep = std::chrono::milliseconds(200);

struct At {
    int x, y;
};
At Place(const ShownWindow& v, const double (&p)[2])
{
    return {int(v.width * p[0]), int(v.height * p[1])};
}

// Clicks a spot of the window once a menu window of the program covers it
// (for a bar label, the window itself does).
bool ClickOnceMenuShown(Display* d, pid_t pid, const ShownWindow& view, Spot at, bool inMenu)
{
    if (inMenu) {
        const int x = view.x + at.x, y = view.y + at.y;
        const ShownWindow menu = WaitForWindow(d, pid, [&](const ShownWindow& w) {
            return w.id != view.id && w.x <= x && x < w.x + w.width && w.y <= y && y < w.y + w.height;
        });
        if (menu.id == 0)
            return false;
    }
    return ClickAt(view.id, at.x, at.y);
}

// The mouse is brought over the point before the click: the view follows
// the cursor as the mouse moves.
bool ClickPoint(const ShownWindow& v, At p)
{
    if (!MoveTo(v.id, p.x, p.y))
        return false;
    std::this_thread::sleep_for(kStep);
    const bool ok = ClickAt(v.id, p.x, p.y);
    std::this_thread::sleep_for(kStep);
    return ok;
}

// The picture file's one colour (0xRRGGBB), far from the paper, the grid,
// the lines and the selection's red.
constexpr uint32_t kPictureColour = 0x2040E0;
bool PictureColoured(uint32_t p)
{
    auto near = [](uint32_t a, uint32_t b) { return (a > b ? a - b : b - a) < 0x28; };
    return near((p >> 16) & 0xFF, 0x20) && near((p >> 8) & 0xFF, 0x40) && near(p & 0xFF, 0xE0);
}

// Pixels of the picture's colour around the point.
int PictureNear(const Shot& s, At p, int r)
{
    int n = 0;
    for (int j = p.y - r; j <= p.y + r; ++j)
        for (int i = p.x - r; i <= p.x + r; ++i)
            n += i >= 0 && j >= 0 && i < s.width && j < s.height && PictureColoured(s.At(i, j));
    return n;
}

// A 64 x 48 picture of the one colour, written as PNG.
bool WritePicture(const std::string& path)
{
    ObjRef<IImage> image(MakeImage(64, 48));
    if (!image)
        return false;
    IMGBITS* bits = image->ImgGetBits();
    std::fill(bits->pixels, bits->end, 0xFF000000u | kPictureColour);
    const std::u16string wide(path.begin(), path.end());
    return SavePngFile(image.Get(), wide.c_str());
}

// The clipboard's PNG as another program takes it, once there is one.
std::vector<uint8_t> ClipboardPng()
{
    const auto until = Clock::now() + kPatienceE2E;
    while (Clock::now() < until) {
        std::vector<uint8_t> bytes;
        if (FILE* in = popen("xclip -o -selection clipboard -t image/png 2>/dev/null", "r")) {
            uint8_t buf[4096];
            for (size_t n; (n = fread(buf, 1, sizeof buf, in)) > 0;)
                bytes.insert(bytes.end(), buf, buf + n);
            pclose(in);
        }
        if (bytes.size() > 8)
            return bytes;
        std::this_thread::sleep_for(kPollE2E);
    }
    return {};
}

// A new window of the program, not one of those given.
ShownWindow WaitForOtherWindow(Display* d, pid_t pid, const std::vector<Window>& known)
{
    return WaitForWindow(d, pid, [&](const ShownWindow& w) {
        return std::find(known.begin(), known.end(), w.id) == known.end();
    });
}

// A pixel of a drawn line, in any of the drawing's colours, within the
// snap's reach of the point.
bool InkedNear(const Shot& s, At p)
{
    for (int j = p.y - kSnapSlack; j <= p.y + kSnapSlack; ++j)
        for (int i = p.x - kSnapSlack; i <= p.x + kSnapSlack; ++i)
            if (i >= 0 && j >= kBelowMenuBar && i < s.width && j < s.height && Inked(s.At(i, j)))
                return true;
    return false;
}

// The view's picture once there is ink near every point, or the last one
// taken when the patience ran out.
Shot WaitForInkNear(Display* d, const ShownWindow& view, const std::vector<At>& at)
{
    return WaitForShot(d, view.id, [&](const Shot& s) {
        if (s.width == 0)
            return false;
        for (const At& p : at)
            if (!InkedNear(s, p))
                return false;
        return true;
    });
}

class DocObjectsInProgram : public KvwDocFixture {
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
    // The kinds of the objects of the saved drawing, each with the kind of
    // the object that holds it (0 at the top).
    std::vector<std::pair<uint32_t, uint32_t>> ObjectsIn(const std::string& path)
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        const std::vector<uint8_t> bytes = ReadBytes(path);
        if (bytes.empty())
            return out;
        m_read = new KvwCommonSheetFile();
        m_header.reset(new KvwHeaderDouble(m_read));
        m_read->DocSetIBlock(IBLOCK_HEADER, m_header.get());
        if (!ReadDrawingImage(m_read, bytes.data(), bytes.size()))
            return out;
        Walk(m_read->DocGetEntList(), 0, &out);
        return out;
    }

private:
    static void Walk(IMObject* list, uint32_t holder, std::vector<std::pair<uint32_t, uint32_t>>* out)
    {
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
            const uint32_t kind = MsgU32(c->Msg(MSG_DbOType, nullptr));
            if ((kind & 0xFFFF0000u) == 0x60000u && kind != 0x60024)
                out->push_back({kind, holder});
            Walk(c, kind == 0x60024 ? 0 : kind, out);
        }
    }
    CKvwFile* m_read = nullptr;
    std::unique_ptr<KvwHeaderDouble> m_header;
};

bool ChooseFrom(Display* d, pid_t pid, const ShownWindow& view, std::initializer_list<Spot> path)
{
    bool inMenu = false;
    for (Spot at : path) {
        if (!ClickOnceMenuShown(d, pid, view, at, inMenu))
            return false;
        inMenu = true;
    }
    std::this_thread::sleep_for(kStep);
    return true;
}

TEST_F(DocObjectsInProgram, PictureAndToolPalettePlacedCopiedAsPictureAndSavedDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string made = folder + "/docobjectsfirst.kvdwg";
    const std::string saved = folder + "/docobjects.kvdwg";
    const std::string picture = folder + "/docobjects-picture.png";
    remove(saved.c_str());
    ASSERT_TRUE(WritePicture(picture));

    {
        RunningKorvane program;
        ShownWindow main{}, view{};
        ASSERT_TRUE(StartWithNewDrawing(d, program, made, &main, &view));
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        ASSERT_TRUE(WaitForKeyboard(d, view.id)) << "the new drawing's window does not have the keyboard";
        ASSERT_GT(WaitForPaperShown(d, view.id).width, 0);
        const At aside = Place(view, kAside);

        // Insert > Picture: the file chosen in the dialog, then its centre
        // and its right side clicked.
        ASSERT_TRUE(ChooseFrom(d, program.pid, view, {kInsertMenu, kPicture})) << "Insert > Picture not reached";
        const ShownWindow open = WaitForWindow(d, program.pid, [&](const ShownWindow& w) {
            return w.id != main.id && w.id != view.id && w.width > 200 && w.height > 200;
        });
        ASSERT_NE(open.id, 0u) << "Insert > Picture showed no file dialog";
        ASSERT_TRUE(ClickAt(open.id, kNameFieldX, open.height - kNameFieldFromBottom));
        ASSERT_TRUE(WaitForKeyboard(d, open.id)) << "the file dialog does not have the keyboard";
        ASSERT_TRUE(PressKey("ctrl+a") && TypeText(picture) && PressKey("Return"));
        ASSERT_TRUE(WaitForKeyboard(d, view.id)) << "the file dialog did not close";
        const At centre = Place(view, kPicturePlace[0]), right = Place(view, kPicturePlace[1]);
        ASSERT_TRUE(ClickPoint(view, centre));
        ASSERT_TRUE(ClickPoint(view, right));
        ASSERT_TRUE(MoveTo(view.id, aside.x, aside.y));
        const int half = right.x - centre.x;
        const Shot placed = WaitForShot(d, view.id, [&](const Shot& s) {
            return s.width > 0 && PictureNear(s, centre, half / 2) > half * half / 2;
        });
        EXPECT_GT(PictureNear(placed, centre, half / 2), half * half / 2) << "the picture's pixels do not show";

        // Insert > Document Object > Tool Palette, dragged out.
        ASSERT_TRUE(ChooseFrom(d, program.pid, view, {kInsertMenu, kDocumentObject, kObjectEntry}))
            << "Insert > Document Object > Tool Palette not reached";
        const At a = Place(view, kObject[0]), b = Place(view, kObject[1]);
        ASSERT_TRUE(ClickPoint(view, a));
        ASSERT_TRUE(MoveTo(view.id, (a.x + b.x) / 2, (a.y + b.y) / 2));
        std::this_thread::sleep_for(kStep);
        ASSERT_TRUE(ClickPoint(view, b));
        ASSERT_TRUE(WaitForKeyboard(d, view.id));
        // The palette's frame at the two corners clicked.
        ASSERT_TRUE(MoveTo(view.id, aside.x, aside.y));
        const Shot framed = WaitForInkNear(d, view, {a, b, {a.x, b.y}, {b.x, a.y}});
        for (const At& p : {a, b})
            EXPECT_TRUE(InkedNear(framed, p)) << "no frame at a corner clicked";

        // The label editor the palette opened ends with Esc; a rectangle is
        // then drawn onto the palette.
        ASSERT_TRUE(PressKey("Escape"));
        std::this_thread::sleep_for(kStep);
        ASSERT_TRUE(TypeText("BOX") && PressKey("Return"));
        std::this_thread::sleep_for(kStep);
        const At c = Place(view, kTool[0]), e = Place(view, kTool[1]);
        ASSERT_TRUE(ClickPoint(view, c));
        ASSERT_TRUE(ClickPoint(view, e));
        ASSERT_TRUE(MoveTo(view.id, aside.x, aside.y));
        const Shot drawn = WaitForInkNear(d, view, {c, e, {c.x, e.y}, {e.x, c.y}});
        for (const At& p : {c, e})
            EXPECT_TRUE(InkedNear(drawn, p)) << "no rectangle on the palette";

        // Edit > Copy as Picture: Enter keeps the session's size, the
        // picture and the rectangle are picked, Enter ends the pick.
        ASSERT_TRUE(ChooseFrom(d, program.pid, view, {kEditMenu, kCopyAsPicture})) << "Edit > Copy as Picture not reached";
        ASSERT_TRUE(WaitForKeyboard(d, view.id));
        ASSERT_TRUE(PressKey("Return"));
        std::this_thread::sleep_for(kStep);
        ASSERT_TRUE(ClickPoint(view, centre));
        ASSERT_TRUE(ClickPoint(view, {c.x, (c.y + e.y) / 2}));
        ASSERT_TRUE(PressKey("Return"));
        const std::vector<uint8_t> png = ClipboardPng();
        ASSERT_FALSE(png.empty()) << "no picture on the clipboard";
        ObjRef<IImage> copied(LoadPngMem(png.data(), uint32_t(png.size())));
        ASSERT_TRUE(copied) << "the clipboard's PNG does not decode";
        const IMGBITS* bits = copied->ImgGetBits();
        size_t coloured = 0, dark = 0;
        for (const uint32_t* px = bits->pixels; px != bits->end; ++px) {
            coloured += PictureColoured(*px & 0xFFFFFF);
            dark += Inked(*px & 0xFFFFFF) && !PictureColoured(*px & 0xFFFFFF);
        }
        EXPECT_GT(coloured, size_t(bits->width) * bits->height / 20) << "the picture's pixels are not in the copy";
        EXPECT_GT(dark, size_t(bits->width) / 4) << "the rectangle's lines are not in the copy";

        // Tools > Sound > Play: no sound service, so it says it is
        // unsupported; the alert goes with Enter.
        ASSERT_TRUE(ChooseFrom(d, program.pid, view, {kToolsMenu, kSound, kPlay})) << "Tools > Sound > Play not reached";
        const ShownWindow alert = WaitForOtherWindow(d, program.pid, {main.id, view.id});
        ASSERT_NE(alert.id, 0u) << "Tools > Sound > Play said nothing";
        ASSERT_TRUE(WaitForKeyboard(d, alert.id));
        ASSERT_TRUE(PressKey("Return"));
        ASSERT_TRUE(WaitForKeyboard(d, view.id));

        Window saveAs = 0;
        ASSERT_TRUE(SaveAsWithCtrlS(d, program.pid, {main.id, view.id, open.id, alert.id}, view, saved, &saveAs));
        ASSERT_TRUE(ExitFromDrawingMenu(d, program.pid, {main.id, view.id, open.id, alert.id, saveAs}, view));
        EXPECT_EQ(program.WaitExit(), 0);
    }

    const std::vector<std::pair<uint32_t, uint32_t>> objects = ObjectsIn(saved);
    int palettes = 0, tools = 0, pictures = 0;
    for (const auto& [kind, holder] : objects) {
        palettes += kind == kObjectKind && holder == 0;
        tools += kind == kDroppedKind && holder == kObjectKind;
        pictures += kind == kImageKind && holder == 0;
    }
    EXPECT_EQ(pictures, 1) << "pictures at the top of the saved drawing";
    EXPECT_EQ(palettes, 1) << "palettes at the top of the saved drawing";
    EXPECT_EQ(tools, 1) << "rectangles held by the palette as its tools";
}

}  // namespace docobjs_e2e
