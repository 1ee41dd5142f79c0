// The copy arrays and part placement as a user works them in the program: a
// new drawing, a box drawn with BOX; Modify > Arrays > Rectangular, the box
// picked, Enter, 3 columns and 2 rows typed, a base point and a spacing point
// clicked: six boxes show. Insert > Part, a part drawing chosen in the file
// dialog, placed twice, Enter: two copies show; UNDO takes the second
// placement back. The drawing is saved, the program left and started again
// on the saved file, whose view shows the work; the file, read back by the
// drawing plug-in's own reader, holds six boxes and the part's two lines
// once.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommonSheetDouble.h"
#include "DrawGen.h"
#include "KvwDocFixture.h"
#include "ProgramWindows.h"
#include "file/DrawingReader.h"

// Named: the display tests share one translation unit.
namespace arrays_e2e {

// A drawing window's menus, in its pixels: the labels on the bar and the
// entries of the menus they open (Arrays opens a menu of its own, to the
// right of its entry).
constexpr MenuSpot kModifyMenu{295, 14};
constexpr MenuSpot kArrays{311, 409};
constexpr MenuSpot kRectangular{337, 415};
constexpr MenuSpot kInsertMenu{141, 14};
constexpr MenuSpot kPart{157, 73};

// Where the user works, as fractions of the view: the box's corners, the
// array's base point (the box's first corner) and spacing point, the part's
// two placements, and a spot away from all of them where the mouse rests
// while the view is looked at.
constexpr double kBox[2][2] = {{0.10, 0.20}, {0.16, 0.26}};
constexpr double kSpacing[2] = {0.25, 0.40};
constexpr double kPlaces[2][2] = {{0.70, 0.30}, {0.70, 0.70}};
constexpr double kAside[2] = {0.90, 0.90};
constexpr int kColumns = 3, kRows = 2;
// How far off its clicked pixel a point may land on the drawing's snap.
constexpr int kSnapSlack = 14;

constexpr uint32_t kPolygonKind = 0x60004;
constexpr uint32_t kLineKind = 0x60002;

struct At {
    int x, y;
};
At Place(const ShownWindow& v, double fx, double fy)
{
    return {int(v.width * fx), int(v.height * fy)};
}
At Place(const ShownWindow& v, const double (&p)[2])
{
    return Place(v, p[0], p[1]);
}

// The mouse is brought over the point before the click: the object under
// the cursor is found as the mouse moves.
bool ClickPoint(const ShownWindow& v, At p)
{
    if (!MoveTo(v.id, p.x, p.y))
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const bool ok = ClickAt(v.id, p.x, p.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return ok;
}

bool Typed(const std::string& text)
{
    const bool ok = TypeText(text) && PressKey("Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return ok;
}

// The mouse set aside, so that the cursor's own drawing is not taken for
// the work.
bool Aside(const ShownWindow& v)
{
    const At p = Place(v, kAside);
    return MoveTo(v.id, p.x, p.y);
}

// A pixel of a line: lines are drawn smoothed, so a line that runs a pixel
// off the straight shares its ink between two neighbours, neither of them
// quite dark; the paper's green and the grid stay far lighter in green.
constexpr uint32_t kInkGreen = 0x78;
bool Inked(uint32_t p)
{
    return ((p >> 8) & 0xFF) < kInkGreen;
}

int InkInBox(const Shot& s, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(y0, kBelowMenuBar); y <= y1 && y < s.height; ++y)
        for (int x = std::max(x0, 0); x <= x1 && x < s.width; ++x)
            n += Inked(s.At(x, y)) ? 1 : 0;
    return n;
}

// Ink within the snap's slack of the point.
bool InkAround(const Shot& s, At p)
{
    return InkInBox(s, p.x - kSnapSlack, p.y - kSnapSlack, p.x + kSnapSlack, p.y + kSnapSlack) > 0;
}

// Ink over the whole view, its frame left out.
int InkInView(const Shot& s)
{
    constexpr int kFrame = 3;
    return InkInBox(s, kFrame, kBelowMenuBar, s.width - 1 - kFrame, s.height - 1 - kFrame);
}

// The box's left side: the column, within the slack of the first corner,
// holding the most ink between the corners' rows.
int BoxLeft(const Shot& s, At a, At b)
{
    int best = a.x, most = -1;
    for (int x = a.x - kSnapSlack; x <= a.x + kSnapSlack; ++x) {
        const int n = InkInBox(s, x, std::min(a.y, b.y) + 3, x, std::max(a.y, b.y) - 3);
        if (n > most)
            best = x, most = n;
    }
    return best;
}

// The copies of the box stand where the spacing point puts them from the
// base: at the box's middle moved by whole steps across and down.
bool BoxesShown(const Shot& s, const ShownWindow& v, int columns, int rows)
{
    const At a = Place(v, kBox[0]), b = Place(v, kBox[1]), sp = Place(v, kSpacing);
    const int dx = sp.x - a.x, dy = sp.y - a.y;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (!InkAround(s, {a.x + c * dx, (a.y + b.y) / 2 + r * dy}))
                return false;
    return true;
}

class ArraysEndToEnd : public KvwDocFixture {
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
    // Reads the saved drawing through the drawing plug-in's reader.
    bool Read(const std::string& path)
    {
        const std::vector<uint8_t> bytes = ReadBytes(path);
        if (bytes.empty())
            return false;
        m_read = new KvwCommonSheetFile();
        m_header.reset(new KvwHeaderDouble(m_read));
        m_read->DocSetIBlock(IBLOCK_HEADER, m_header.get());
        return ReadDrawingImage(m_read, bytes.data(), bytes.size());
    }
    // The objects of the kind the drawing read holds, in groups and sheets
    // too; erased ones are not the user's.
    size_t Count(uint32_t kind) const { return m_read ? CountKind(m_read->DocGetEntList(), kind) : 0; }

private:
    static size_t CountKind(IMObject* list, uint32_t kind)
    {
        size_t n = 0;
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
            if (MsgBool(c->Msg(MSG_DbIsErased, nullptr)))
                continue;
            if (MsgU32(c->Msg(MSG_DbOType, nullptr)) == kind)
                ++n;
            else
                n += CountKind(c, kind);
        }
        return n;
    }
    CKvwFile* m_read = nullptr;
    std::unique_ptr<KvwHeaderDouble> m_header;
};

TEST_F(ArraysEndToEnd, SixBoxesAndAPartPlacedUndoneSavedAndOpenedAgainDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string made = folder + "/arrays-first.kvdwg";
    const std::string saved = folder + "/arrays.kvdwg";
    const std::string part = folder + "/arrays-part.kvdwg";
    unlink(saved.c_str());
    {
        // The part: two lines from its origin, across and up.
        using namespace kvdrawgen;
        DrawingGen g(49);
        g.Object(kLine2Type, 100, Line2Body(49, 0, 0, 20, 0));
        g.Object(kLine2Type, 101, Line2Body(49, 0, 0, 0, 20));
        ASSERT_TRUE(WriteBytes(part, g.File()));
    }
    {
        RunningKorvane program;
        ShownWindow main{}, view{};
        ASSERT_TRUE(StartWithNewDrawing(d, program, made, &main, &view));
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        ASSERT_TRUE(WaitForKeyboard(d, view.id)) << "the new drawing's window does not have the keyboard";
        const Shot empty = WaitForPaperShown(d, view.id);
        ASSERT_GT(empty.width, 0);

        // BOX: two corners.
        const At a = Place(view, kBox[0]), b = Place(view, kBox[1]);
        ASSERT_TRUE(Typed("BOX"));
        ASSERT_TRUE(ClickPoint(view, a));
        ASSERT_TRUE(ClickPoint(view, b));
        ASSERT_TRUE(Aside(view));
        const Shot box = WaitForShot(d, view.id, [&](const Shot& s) { return BoxesShown(s, view, 1, 1); });
        ASSERT_TRUE(BoxesShown(box, view, 1, 1)) << "the box was not drawn";
        ASSERT_FALSE(BoxesShown(box, view, 2, 1)) << "ink stands where the first copy goes";

        // Modify > Arrays > Rectangular: the box picked on its left side,
        // Enter; 3 columns, 2 rows; the base point, then the spacing point.
        ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kModifyMenu, kArrays, kRectangular}))
            << "Arrays > Rectangular not reached";
        ASSERT_TRUE(ClickPoint(view, {BoxLeft(box, a, b), (a.y + b.y) / 2}));
        ASSERT_TRUE(WaitForKeyboard(d, view.id));
        ASSERT_TRUE(PressKey("Return"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(Typed(std::to_string(kColumns)));
        ASSERT_TRUE(Typed(std::to_string(kRows)));
        ASSERT_TRUE(ClickPoint(view, a));
        ASSERT_TRUE(ClickPoint(view, Place(view, kSpacing)));
        ASSERT_TRUE(Aside(view));
        const Shot boxes =
            WaitForShot(d, view.id, [&](const Shot& s) { return BoxesShown(s, view, kColumns, kRows); });
        ASSERT_TRUE(BoxesShown(boxes, view, kColumns, kRows)) << "the six boxes are not shown";
        ASSERT_FALSE(BoxesShown(boxes, view, kColumns + 1, kRows)) << "a fourth column is shown";

        // Insert > Part: the part file named in the file dialog, placed
        // twice, Enter.
        ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kInsertMenu, kPart})) << "Insert > Part not reached";
        const ShownWindow dialog = WaitForWindow(d, program.pid, [&](const ShownWindow& w) {
            return w.id != main.id && w.id != view.id && IsDialogWindow(w);
        });
        ASSERT_NE(dialog.id, 0u) << "Insert > Part showed no file dialog";
        ASSERT_TRUE(ClickAt(dialog.id, kNameFieldX, dialog.height - kNameFieldFromBottom));
        ASSERT_TRUE(WaitForKeyboard(d, dialog.id)) << "the file dialog does not have the keyboard";
        ASSERT_TRUE(PressKey("ctrl+a") && TypeText(part) && PressKey("Return"));
        const At first = Place(view, kPlaces[0]), second = Place(view, kPlaces[1]);
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        ASSERT_TRUE(WaitForKeyboard(d, view.id));
        ASSERT_TRUE(ClickPoint(view, first));
        ASSERT_TRUE(ClickPoint(view, second));
        ASSERT_TRUE(PressKey("Return"));
        ASSERT_TRUE(Aside(view));
        const Shot twice =
            WaitForShot(d, view.id, [&](const Shot& s) { return InkAround(s, first) && InkAround(s, second); });
        EXPECT_TRUE(InkAround(twice, first)) << "the first placement is not shown";
        EXPECT_TRUE(InkAround(twice, second)) << "the second placement is not shown";

        // UNDO: the second placement goes, the first and the boxes stay.
        ASSERT_TRUE(WaitForKeyboard(d, view.id));
        ASSERT_TRUE(Typed("UNDO"));
        ASSERT_TRUE(Aside(view));
        const Shot undone = WaitForShot(d, view.id, [&](const Shot& s) { return !InkAround(s, second); });
        EXPECT_FALSE(InkAround(undone, second)) << "UNDO did not take back the second placement";
        EXPECT_TRUE(InkAround(undone, first)) << "UNDO took back the first placement too";
        EXPECT_TRUE(BoxesShown(undone, view, kColumns, kRows)) << "UNDO took back boxes";

        Window saveAs = 0;
        ASSERT_TRUE(SaveAsWithCtrlS(d, program.pid, {main.id, view.id, dialog.id}, view, saved, &saveAs));
        ASSERT_TRUE(ExitFromDrawingMenu(d, program.pid, {main.id, view.id, dialog.id, saveAs}, view));
        EXPECT_EQ(program.WaitExit(), 0);
    }

    // Opened again: the view shows the work (fitted to the window, so only
    // that there is ink, not where).
    {
        RunningKorvane program;
        ASSERT_TRUE(program.Start({saved}));
        const ShownWindow view = WaitForDrawingWindow(d, program.pid, saved);
        ASSERT_NE(view.id, 0u) << "the saved drawing opened no view";
        ASSERT_TRUE(Aside(view));
        const Shot shot = WaitForShot(d, view.id, [](const Shot& s) { return s.width > 0 && InkInView(s) > 0; });
        EXPECT_GT(InkInView(shot), 0) << "the drawing opened again shows nothing";
    }

    ASSERT_TRUE(Read(saved)) << "the saved drawing cannot be read";
    EXPECT_EQ(Count(kPolygonKind), size_t(kColumns * kRows)) << "boxes in the saved drawing";
    EXPECT_EQ(Count(kLineKind), 2u) << "the part's lines in the saved drawing";
}

}  // namespace arrays_e2e
