// The diagram commands as a user works them in the program: a new drawing;
// Draw > Diagram > Rectangle, its centre and a corner clicked and "Start"
// typed as its caption; a second rectangle captioned "End"; Draw > Diagram >
// Connector, a link point picked on each; MOVE takes the second rectangle
// down, and the connector follows it on the screen; text put on the
// clipboard by another program is pasted with Edit > Paste as Object; so is
// a web address another program offers, of a loopback site the test runs
// (its own CA, trusted through SSL_CERT_FILE): the link shows the site's
// icon; the drawing saved and the program left. With the site stopped the
// drawing is opened again: the icon still shows, kept in the drawing. The
// saved file, read back by the drawing plug-in's own reader, holds both
// shapes with their captions, the connector ending on the moved shape, the
// pasted paragraph and the link with its cached icon.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommonSheetDouble.h"
#include "KvwDocFixture.h"
#include "KvwIconSite.h"
#include "ProgramWindows.h"
#include "entities/text/CKvwPText.h"
#include "entities/diagram/CKvwGSLink.h"
#include "entities/diagram/CKvwGShape.h"
#include "entities/xlink/CKvwXLink.h"
#include "file/DrawingReader.h"

// Named: the display tests share one translation unit.
namespace diagcmds_e2e {

// A drawing window's menus, in its pixels: the labels on the bar, the
// entries of the menus they open, and those of the Diagram menu.
constexpr MenuSpot kDrawMenu{245, 14};
constexpr MenuSpot kDiagramEntry{268, 185};
constexpr MenuSpot kDiagramRect{300, 192};
constexpr MenuSpot kDiagramConnector{300, 416};
constexpr MenuSpot kEditMenu{55, 14};
constexpr MenuSpot kPasteAsObject{110, 158};

// Where the user works, as fractions of the view window: each shape's
// centre and corner, where the second shape is moved to, where the
// paragraph and the web link are pasted, and a place away from everything.
constexpr double kFirstCentre[2] = {0.22, 0.35};
constexpr double kFirstCorner[2] = {0.37, 0.50};
constexpr double kSecondCentre[2] = {0.72, 0.35};
constexpr double kSecondCorner[2] = {0.87, 0.50};
constexpr double kMovedBy = 0.25;   // of the view's height, downwards
constexpr double kPasteAt[2] = {0.30, 0.85};
constexpr double kLinkAt[2] = {0.05, 0.06};
constexpr double kAway[2] = {0.95, 0.95};

struct At {
    int x, y;
};
At PlaceIn(const ShownWindow& v, const double (&f)[2])
{
    return {int(v.width * f[0]), int(v.height * f[1])};
}

// The mouse is brought over the point before the click: the object under
// the cursor is found as the mouse moves.
bool ClickOver(const ShownWindow& v, At p)
{
    if (!MoveTo(v.id, p.x, p.y))
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const bool ok = ClickAt(v.id, p.x, p.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return ok;
}

// Drawn ink within r of the point.
bool InkedNear(const Shot& s, At p, int r)
{
    for (int j = p.y - r; j <= p.y + r; ++j)
        for (int i = p.x - r; i <= p.x + r; ++i)
            if (i >= 0 && j >= kBelowMenuBar && i < s.width && j < s.height && Inked(s.At(i, j)))
                return true;
    return false;
}

// A shape's box on the screen: the inked columns on either side of its
// centre along a row between the centre and the clicked corner, and the
// inked rows above and below it along such a column; both run clear of the
// caption, which sits at the centre.
struct Box {
    int left = -1, right = -1, top = -1, bottom = -1;
    bool Found() const { return left >= 0 && right > left && top >= 0 && bottom > top; }
    int MiddleY() const { return (top + bottom) / 2; }
};
Box BoxAround(const Shot& s, At centre, At corner)
{
    Box b;
    if (s.width == 0)
        return b;
    const int row = centre.y + (corner.y - centre.y) * 6 / 10, col = centre.x + (corner.x - centre.x) * 6 / 10;
    if (row < kBelowMenuBar || row >= s.height || col < 0 || col >= s.width)
        return b;
    for (int x = centre.x; x >= 0 && b.left < 0; --x)
        if (Inked(s.At(x, row)))
            b.left = x;
    for (int x = centre.x; x < s.width && b.right < 0; ++x)
        if (Inked(s.At(x, row)))
            b.right = x;
    for (int y = centre.y; y >= kBelowMenuBar && b.top < 0; --y)
        if (Inked(s.At(col, y)))
            b.top = y;
    for (int y = centre.y; y < s.height && b.bottom < 0; ++y)
        if (Inked(s.At(col, y)))
            b.bottom = y;
    return b;
}

// Another program holding text on the clipboard until it is stopped:
// plain text, or of the one type given (an address list: "text/uri-list").
class ClipboardOwner {
public:
    explicit ClipboardOwner(const std::string& text, const std::string& type = {})
    {
        int in[2];
        if (pipe(in) != 0)
            return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        // In the foreground, so that it is this test's to stop.
        std::vector<std::string> args{"xclip", "-quiet", "-selection", "clipboard"};
        if (!type.empty())
            args.insert(args.end(), {"-t", type});
        args.push_back("-i");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, "xclip", &fa, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        if (m_pid > 0 && write(in[1], text.data(), text.size()) != ssize_t(text.size())) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        close(in[1]);
    }
    ~ClipboardOwner()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

// The loopback site's icon on the screen: an orange square with a dark
// square inside, scaled to the link. The paper, the grid and the drawing's
// ink are all far from that orange, and an edge pixel blended with the
// paper is too.
bool IconOrange(uint32_t p)
{
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r >= 0xE0 && g >= 0x60 && g <= 0xA0 && b <= 0x40;
}
struct IconSeen {
    int left = -1, top = -1, right = -1, bottom = -1;
    // A square of the orange big enough to be the icon, its middle dark
    // and the ring around it orange.
    bool Shown(const Shot& s) const
    {
        const int w = right - left + 1, h = bottom - top + 1;
        if (left < 0 || w < 12 || h < 12 || std::abs(w - h) > 2)
            return false;
        const int cx = (left + right) / 2, cy = (top + bottom) / 2;
        return Dark(s.At(cx, cy)) && IconOrange(s.At(left + 1, cy)) && IconOrange(s.At(right - 1, cy)) &&
               IconOrange(s.At(cx, top + 1)) && IconOrange(s.At(cx, bottom - 1));
    }
};
// The box around every pixel of the icon's orange below the menu bar.
IconSeen FindIcon(const Shot& s)
{
    IconSeen seen;
    for (int y = kBelowMenuBar; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            if (!IconOrange(s.At(x, y)))
                continue;
            seen.left = seen.left < 0 ? x : std::min(seen.left, x);
            seen.right = std::max(seen.right, x);
            seen.top = seen.top < 0 ? y : seen.top;
            seen.bottom = y;
        }
    return seen;
}

// Draw > Diagram > Rectangle: its centre and a corner clicked and its
// caption typed.
::testing::AssertionResult DrawCaptionedRectangle(Display* d, pid_t pid, const ShownWindow& view, At centre, At corner,
                                                  const char* caption)
{
    if (!ChooseFromMenus(d, pid, view, {kDrawMenu, kDiagramEntry, kDiagramRect}))
        return ::testing::AssertionFailure() << "Draw > Diagram > Rectangle not reached";
    if (!ClickOver(view, centre) || !ClickOver(view, corner))
        return ::testing::AssertionFailure() << "the rectangle's points could not be clicked";
    if (!WaitForKeyboard(d, view.id) || !TypeText(caption) || !PressKey("Return"))
        return ::testing::AssertionFailure() << "the caption could not be typed";
    return ::testing::AssertionSuccess();
}

// The two shapes on the screen once both are shown.
::testing::AssertionResult FindTwoShapes(Display* d, const ShownWindow& view, Box* first, Box* second)
{
    const At firstCentre = PlaceIn(view, kFirstCentre), secondCentre = PlaceIn(view, kSecondCentre);
    const At firstCorner = PlaceIn(view, kFirstCorner), secondCorner = PlaceIn(view, kSecondCorner);
    if (!MoveTo(view.id, PlaceIn(view, kAway).x, PlaceIn(view, kAway).y))
        return ::testing::AssertionFailure() << "xdotool is missing or failed";
    const Shot boxes = WaitForShot(d, view.id, [&](const Shot& s) {
        return BoxAround(s, firstCentre, firstCorner).Found() && BoxAround(s, secondCentre, secondCorner).Found();
    });
    *first = BoxAround(boxes, firstCentre, firstCorner);
    *second = BoxAround(boxes, secondCentre, secondCorner);
    if (!first->Found() || !second->Found())
        return ::testing::AssertionFailure() << "the rectangles are not shown";
    if (first->right >= second->left)
        return ::testing::AssertionFailure() << "the rectangles overlap";
    return ::testing::AssertionSuccess();
}

std::u16string TextOf(IStr* s)
{
    return s ? std::u16string(s->StrText(), s->StrLength()) : std::u16string(u"<none>");
}

class DiagramCmdsInProgram : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        // The reader makes the connector's link references through the
        // attribute registry.
        m_savedRegistry = pgp[hAtrMgr];
        pgp[hAtrMgr] = nullptr;
        m_registry = MakeAtrMgr();
        AtrRegisterMakers(m_registry);
    }
    void TearDown() override
    {
        if (m_read)
            m_read->Release();
        m_read = nullptr;
        if (m_registry)
            m_registry->Release();
        pgp[hAtrMgr] = m_savedRegistry;
        pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvwDocFixture::TearDown();
    }
    // Reads the saved drawing and finds its shapes, links and paragraphs.
    bool Read(const std::string& path)
    {
        const std::vector<uint8_t> bytes = ReadBytes(path);
        if (bytes.empty())
            return false;
        m_read = new KvwCommonSheetFile();
        m_header.reset(new KvwHeaderDouble(m_read));
        m_read->DocSetIBlock(IBLOCK_HEADER, m_header.get());
        if (!ReadDrawingImage(m_read, bytes.data(), bytes.size()))
            return false;
        Walk(m_read->DocGetEntList());
        return true;
    }

    std::vector<CKvwGShape*> shapes;
    std::vector<CKvwGSLink*> links;
    std::vector<CKvwPText*> paragraphs;
    std::vector<CKvwXLink*> webLinks;

private:
    void Walk(IMObject* list)
    {
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
            if (auto* s = dynamic_cast<CKvwGShape*>(c))
                shapes.push_back(s);
            else if (auto* l = dynamic_cast<CKvwGSLink*>(c))
                links.push_back(l);
            else if (auto* p = dynamic_cast<CKvwPText*>(c))
                paragraphs.push_back(p);
            else if (auto* x = CKvwXLink::From(c))
                webLinks.push_back(x);
            Walk(c);
        }
    }
    CKvwFile* m_read = nullptr;
    std::unique_ptr<KvwHeaderDouble> m_header;
    IMObject* m_savedRegistry = nullptr;
    IAtrMgr* m_registry = nullptr;
};

TEST_F(DiagramCmdsInProgram, ShapesJoinedByAConnectorThatFollowsAMoveDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string made = folder + "/diagramcmdsfirst.kvdwg";
    const std::string saved = folder + "/diagramcmds.kvdwg";
    std::remove(saved.c_str());
    // The web site whose address is pasted: started before the program,
    // which inherits the trust in its CA.
    ASSERT_TRUE(KvwIconSite::ToolsFound()) << "python3 and openssl are missing: scripts/deps.sh installs them";
    KvwIconSite site;
    ASSERT_TRUE(site.Start(KV_ICON_PEER)) << "the loopback web site did not start";
    const std::string page = KvwIconSite::PageAddress(site.icon);

    {
        RunningKorvane program;
        ShownWindow main{}, view{};
        ASSERT_TRUE(StartWithNewDrawing(d, program, made, &main, &view));
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        ASSERT_TRUE(WaitForKeyboard(d, view.id)) << "the new drawing's window does not have the keyboard";
        ASSERT_GT(WaitForPaperShown(d, view.id).width, 0);

        // Two rectangles, each captioned as it is made.
        const At firstCentre = PlaceIn(view, kFirstCentre), secondCentre = PlaceIn(view, kSecondCentre);
        const At firstCorner = PlaceIn(view, kFirstCorner), secondCorner = PlaceIn(view, kSecondCorner);
        const struct {
            At centre, corner;
            const char* caption;
        } made2[] = {{firstCentre, firstCorner, "Start"}, {secondCentre, secondCorner, "End"}};
        for (const auto& s : made2)
            ASSERT_TRUE(DrawCaptionedRectangle(d, program.pid, view, s.centre, s.corner, s.caption));
        Box first, second;
        ASSERT_TRUE(FindTwoShapes(d, view, &first, &second));
        const At gap{(first.right + second.left) / 2, first.MiddleY()};
        EXPECT_FALSE(InkedNear(Screenshot(d, view.id), gap, 2)) << "ink between the shapes before they are joined";

        // The connector: picked inside each shape near the edge facing the
        // other, so that the link points there are the nearest.
        ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kDrawMenu, kDiagramEntry, kDiagramConnector}))
            << "Draw > Diagram > Connector not reached";
        ASSERT_TRUE(ClickOver(view, {first.right - 4, first.MiddleY()}));
        ASSERT_TRUE(ClickOver(view, {second.left + 4, second.MiddleY()}));
        ASSERT_TRUE(PressKey("Escape"));
        ASSERT_TRUE(MoveTo(view.id, PlaceIn(view, kAway).x, PlaceIn(view, kAway).y));
        const Shot joined = WaitForShot(d, view.id, [&](const Shot& s) { return s.width > 0 && InkedNear(s, gap, 2); });
        EXPECT_TRUE(InkedNear(joined, gap, 2)) << "no connector between the shapes";

        // MOVE: the second shape picked on its right edge, away from the
        // connector's end (a click inside it would start a window), Enter,
        // then from its centre down.
        const int down = int(view.height * kMovedBy);
        ASSERT_TRUE(WaitForKeyboard(d, view.id));
        ASSERT_TRUE(TypeText("MOVE") && PressKey("Return"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(ClickOver(view, {second.right, second.MiddleY() + 10}));
        ASSERT_TRUE(WaitForKeyboard(d, view.id));
        ASSERT_TRUE(PressKey("Return"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(ClickOver(view, secondCentre));
        ASSERT_TRUE(ClickOver(view, {secondCentre.x, secondCentre.y + down}));
        ASSERT_TRUE(MoveTo(view.id, PlaceIn(view, kAway).x, PlaceIn(view, kAway).y));
        // The connector now runs as an elbow: across the gap half-way down.
        const At elbow{gap.x, first.MiddleY() + down / 2};
        const Shot moved = WaitForShot(d, view.id, [&](const Shot& s) {
            return s.width > 0 && InkedNear(s, elbow, 3) && !InkedNear(s, gap, 1);
        });
        EXPECT_TRUE(InkedNear(moved, elbow, 3)) << "the connector did not follow the moved shape";
        EXPECT_FALSE(InkedNear(moved, gap, 1)) << "the connector still runs where the shape was";
        EXPECT_TRUE(BoxAround(moved, {secondCentre.x, secondCentre.y + down}, {secondCorner.x, secondCorner.y + down})
                        .Found())
            << "the shape was not moved";

        // Text from another program pasted as an object.
        const ClipboardOwner clip("Notes");
        ASSERT_TRUE(clip.Started()) << "xclip is missing: scripts/deps.sh installs it";
        ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kEditMenu, kPasteAsObject}))
            << "Edit > Paste as Object not reached";
        ASSERT_TRUE(ClickOver(view, PlaceIn(view, kPasteAt)));

        // A web address as a browser offers it, pasted the same way: the
        // link shows the site's icon once the site has answered.
        ASSERT_TRUE(MoveTo(view.id, PlaceIn(view, kAway).x, PlaceIn(view, kAway).y));
        const Shot before = WaitForShot(d, view.id, [](const Shot& s) { return s.width > 0; });
        ASSERT_LT(FindIcon(before).left, 0) << "the icon's colours are shown before the address is pasted";
        const ClipboardOwner address(page + "\r\n", "text/uri-list");
        ASSERT_TRUE(address.Started());
        ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kEditMenu, kPasteAsObject}))
            << "Edit > Paste as Object not reached";
        const At linkAt = PlaceIn(view, kLinkAt);
        ASSERT_TRUE(ClickOver(view, linkAt));
        ASSERT_TRUE(MoveTo(view.id, PlaceIn(view, kAway).x, PlaceIn(view, kAway).y));
        const Shot withIcon = WaitForShot(d, view.id, [](const Shot& s) { return FindIcon(s).Shown(s); });
        const IconSeen icon = FindIcon(withIcon);
        ASSERT_TRUE(icon.Shown(withIcon)) << "the pasted link does not show the site's icon";
        // The link's top-left corner is where it was pasted; its icon sits
        // in that corner.
        EXPECT_LT(std::abs(icon.left - linkAt.x), view.width / 10);
        EXPECT_LT(std::abs(icon.top - linkAt.y), view.height / 10);

        Window saveAs = 0;
        ASSERT_TRUE(SaveAsWithCtrlS(d, program.pid, {main.id, view.id}, view, saved, &saveAs));
        ASSERT_TRUE(ExitFromDrawingMenu(d, program.pid, {main.id, view.id, saveAs}, view));
        EXPECT_EQ(program.WaitExit(), 0);
    }
    // The site was asked for its icon once; then it goes away.
    const std::vector<std::string> asked = site.Requests();
    EXPECT_EQ(asked, std::vector<std::string>{"icon /favicon.ico"});
    site.Stop();

    // Opened again with nothing listening: the icon comes from the drawing,
    // without the question whether the drawing may reach outside.
    {
        RunningKorvane program;
        ASSERT_TRUE(program.Start({saved}));
        const ShownWindow view = WaitForDrawingWindow(d, program.pid, saved);
        ASSERT_NE(view.id, 0u) << "the saved drawing opened no view";
        ASSERT_TRUE(MoveTo(view.id, PlaceIn(view, kAway).x, PlaceIn(view, kAway).y));
        const Shot shot = WaitForShot(d, view.id, [](const Shot& s) { return FindIcon(s).Shown(s); });
        EXPECT_TRUE(FindIcon(shot).Shown(shot)) << "the drawing opened again does not show the site's icon";
        ASSERT_TRUE(ExitFromDrawingMenu(d, program.pid, {view.id}, view));
        EXPECT_EQ(program.WaitExit(), 0);
    }

    ASSERT_TRUE(Read(saved));
    ASSERT_EQ(shapes.size(), 2u);
    ASSERT_EQ(links.size(), 1u);
    const CKvwGShape* a = shapes[0]->Centre().x < shapes[1]->Centre().x ? shapes[0] : shapes[1];
    const CKvwGShape* b = a == shapes[0] ? shapes[1] : shapes[0];
    EXPECT_EQ(TextOf(a->Label()), u"Start");
    EXPECT_EQ(TextOf(b->Label()), u"End");
    EXPECT_LT(b->Centre().y, a->Centre().y) << "the second shape was not moved down";
    // The connector runs from the middle of the first shape's right edge to
    // the middle of the moved shape's left edge.
    const CKvwGSLink* link = links[0];
    const double eps = 1e-6;
    EXPECT_NEAR(link->StartPoint().x, a->Centre().x + a->Size().cx / 2, eps);
    EXPECT_NEAR(link->StartPoint().y, a->Centre().y, eps);
    EXPECT_NEAR(link->EndPoint().x, b->Centre().x - b->Size().cx / 2, eps);
    EXPECT_NEAR(link->EndPoint().y, b->Centre().y, eps);
    ASSERT_EQ(paragraphs.size(), 1u) << "the pasted text is not in the drawing";
    EXPECT_EQ(TextOf(paragraphs[0]->Text()), u"Notes");
    ASSERT_EQ(webLinks.size(), 1u) << "the pasted address is not in the drawing";
    EXPECT_EQ(TextOf(webLinks[0]->Text()), std::u16string(page.begin(), page.end()));
    EXPECT_NE(webLinks[0]->CacheIndex(), 0u) << "the icon is not kept in the drawing";
}

// A user who clicks the moment the pointer arrives: each pick of a link
// point is judged where the click was made, whatever the cursor last drew.
TEST_F(DiagramCmdsInProgram, AClickRightAfterThePointerArrivesMakesItsLinkEveryTimeDisplay)
{
    constexpr int kLinks = 20;
    constexpr int kBelowTheLinks = 15;
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string saved = folder + "/quicklinks.kvdwg";
    std::remove(saved.c_str());
    {
        RunningKorvane program;
        ShownWindow main{}, view{};
        ASSERT_TRUE(StartReadyToType(d, program, folder + "/quicklinksfirst.kvdwg", &main, &view));
        ASSERT_TRUE(DrawCaptionedRectangle(d, program.pid, view, PlaceIn(view, kFirstCentre),
                                           PlaceIn(view, kFirstCorner), "A"));
        ASSERT_TRUE(DrawCaptionedRectangle(d, program.pid, view, PlaceIn(view, kSecondCentre),
                                           PlaceIn(view, kSecondCorner), "B"));
        Box first, second;
        ASSERT_TRUE(FindTwoShapes(d, view, &first, &second));

        ASSERT_TRUE(WaitForKeyboard(d, view.id));
        ASSERT_TRUE(TypeText("GSLINK") && PressKey("Return"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::string w = std::to_string(view.id);
        // Each pick is inside its shape near the middle of the edge facing
        // the other, below the links already made, which end there.
        const std::string x1 = std::to_string(first.right - 4), x2 = std::to_string(second.left + 4);
        const std::string y = std::to_string(first.MiddleY() + kBelowTheLinks);
        for (int i = 0; i < kLinks; ++i)
            ASSERT_TRUE(RunXdotool({"mousemove", "--window", w, x1, y, "click", "1", "mousemove", "--window", w, x2, y,
                                    "click", "1"}));
        ASSERT_TRUE(PressKey("Escape"));
        Window saveAs = 0;
        ASSERT_TRUE(SaveAsWithCtrlS(d, program.pid, {main.id, view.id}, view, saved, &saveAs));
        ASSERT_TRUE(ExitFromDrawingMenu(d, program.pid, {main.id, view.id, saveAs}, view));
        EXPECT_EQ(program.WaitExit(), 0);
    }
    ASSERT_TRUE(Read(saved));
    EXPECT_EQ(shapes.size(), 2u);
    EXPECT_EQ(links.size(), size_t(kLinks)) << "a click that came right after the pointer was lost";
}

}  // namespace diagcmds_e2e
