// The shape commands as a user works them in the program: a new drawing,
// CIR3 typed and three points clicked; ARC3 typed, two points clicked,
// Insert pressed (the second point becomes the arc's end) and the point the
// arc passes through clicked; RPOLY typed, Enter to keep its number of
// sides, a centre and a vertex clicked; the drawing saved and the program
// left. The view showed each object's ink where its points were clicked,
// and the saved file, read back by the drawing plug-in's own reader, holds
// one circle, one arc and one polygon.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommonSheetDouble.h"
#include "KvwDocFixture.h"
#include "ProgramWindows.h"
#include "file/DrawingReader.h"

// Named: the display tests share one translation unit.
namespace shapes_e2e {

// The clicks, as fractions of the view window: three points on the circle,
// the arc's start, its end (given second, once Insert swapped the order)
// and the point it passes through, and the polygon's centre and vertex.
constexpr double kCircle[3][2] = {{0.20, 0.35}, {0.35, 0.50}, {0.20, 0.65}};
constexpr double kArc[3][2] = {{0.50, 0.45}, {0.80, 0.45}, {0.65, 0.30}};
constexpr double kPolygon[2][2] = {{0.65, 0.75}, {0.78, 0.75}};

class ShapesInProgram : public KvwDocFixture {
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
    // How many objects of each kind the file holds.
    std::map<uint32_t, int> KindsIn(const std::string& path)
    {
        std::map<uint32_t, int> out;
        const std::vector<uint8_t> bytes = ReadBytes(path);
        if (bytes.empty())
            return out;
        m_read = new KvwCommonSheetFile();
        m_header.reset(new KvwHeaderDouble(m_read));
        m_read->DocSetIBlock(IBLOCK_HEADER, m_header.get());
        if (!ReadDrawingImage(m_read, bytes.data(), bytes.size()))
            return out;
        Walk(m_read->DocGetEntList(), &out);
        return out;
    }

private:
    void Walk(IMObject* list, std::map<uint32_t, int>* out)
    {
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
            const uint32_t kind = MsgU32(c->Msg(MSG_DbOType, nullptr));
            if (kind == 0x60004 || kind == 0x60006 || kind == 0x60007)
                ++(*out)[kind];
            if (kind == 0x60007) {
                MSGS_MDMObjData fields[] = {{c, u"center", &arc.center, MDT_PT2},
                                            {c, u"radius", &arc.radius, MDT_LENGTH},
                                            {c, u"starting_angle", &arc.start, MDT_ANGLE},
                                            {c, u"arc_width", &arc.sweep, MDT_ANGLE2}};
                for (MSGS_MDMObjData& f : fields)
                    pgp[hMetadata]->Msg(MSG_MDMObjGetData, &f);
            }
            Walk(c, out);
        }
    }
    CKvwFile* m_read = nullptr;
    std::unique_ptr<KvwHeaderDouble> m_header;

protected:
    GARC2D arc{};   // the last arc the file holds
};

// Clicks the points given as fractions of the view, with a pause after each
// for the program to take it.
::testing::AssertionResult ClickPoints(const ShownWindow& view, const double (*points)[2], int count)
{
    for (int i = 0; i < count; ++i) {
        if (!ClickAt(view.id, int(view.width * points[i][0]), int(view.height * points[i][1])))
            return ::testing::AssertionFailure() << "point " << i << " could not be clicked";
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Command(const std::string& name)
{
    if (!TypeText(name) || !PressKey("Return"))
        return ::testing::AssertionFailure() << name << " could not be typed";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return ::testing::AssertionSuccess();
}

// The view's picture once there is ink near every point given, or the last
// one taken when the patience ran out.
Shot WaitForInkAt(Display* d, const ShownWindow& view, const std::vector<std::pair<int, int>>& at, int reach)
{
    const auto inkEverywhere = [&](const Shot& s) {
        for (const auto& p : at)
            if (!InkNear(s, p.first, p.second, reach))
                return false;
        return true;
    };
    return WaitForShot(d, view.id, [&](const Shot& s) { return s.width > 0 && inkEverywhere(s); });
}

TEST_F(ShapesInProgram, CircleArcAndPolygonDrawnAndSavedDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string made = folder + "/shapesfirst.kvdwg";
    const std::string saved = folder + "/shapes.kvdwg";

    {
        RunningKorvane program;
        ShownWindow main{}, view{};
        ASSERT_TRUE(StartWithNewDrawing(d, program, made, &main, &view));
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        ASSERT_TRUE(WaitForKeyboard(d, view.id)) << "the new drawing's window does not have the keyboard";

        ASSERT_TRUE(Command("CIR3"));
        ASSERT_TRUE(ClickPoints(view, kCircle, 3));
        ASSERT_TRUE(PressKey("Escape"));

        ASSERT_TRUE(Command("ARC3"));
        ASSERT_TRUE(ClickPoints(view, kArc, 2));
        ASSERT_TRUE(PressKey("Insert"));
        ASSERT_TRUE(ClickPoints(view, kArc + 2, 1));

        ASSERT_TRUE(Command("RPOLY"));
        ASSERT_TRUE(PressKey("Return"));
        ASSERT_TRUE(ClickPoints(view, kPolygon, 2));

        // Ink where the circle's and the arc's points were clicked, and at
        // the polygon's vertex; each click snaps to the drawing's grid, so
        // within a snap step of it.
        const int snap = view.width / 16;
        std::vector<std::pair<int, int>> at;
        for (const auto& p : kCircle)
            at.push_back({int(view.width * p[0]), int(view.height * p[1])});
        for (const auto& p : kArc)
            at.push_back({int(view.width * p[0]), int(view.height * p[1])});
        at.push_back({int(view.width * kPolygon[1][0]), int(view.height * kPolygon[1][1])});
        const Shot drawn = WaitForInkAt(d, view, at, snap);
        ASSERT_GT(drawn.width, 0);
        for (size_t i = 0; i < at.size(); ++i)
            EXPECT_TRUE(InkNear(drawn, at[i].first, at[i].second, snap)) << "no ink near click " << i;

        Window saveAs = 0;
        ASSERT_TRUE(SaveAsWithCtrlS(d, program.pid, {main.id, view.id}, view, saved, &saveAs));
        ASSERT_TRUE(ExitFromDrawingMenu(d, program.pid, {main.id, view.id, saveAs}, view));
        EXPECT_EQ(program.WaitExit(), 0);
    }

    const std::map<uint32_t, int> kinds = KindsIn(saved);
    EXPECT_EQ(kinds.count(0x60006) ? kinds.at(0x60006) : 0, 1) << "circles in the saved drawing";
    EXPECT_EQ(kinds.count(0x60007) ? kinds.at(0x60007) : 0, 1) << "arcs in the saved drawing";
    EXPECT_EQ(kinds.count(0x60004) ? kinds.at(0x60004) : 0, 1) << "polygons in the saved drawing";
    // Insert made the second click the arc's end: its two ends lie on the
    // same row, as those clicks did (without it they would be the first
    // and the third click, on different rows).
    const double y1 = arc.center.y + arc.radius * std::sin(arc.start);
    const double y2 = arc.center.y + arc.radius * std::sin(arc.start + arc.sweep);
    EXPECT_GT(arc.radius, 0.0);
    EXPECT_NEAR(y1, y2, 1e-6 * arc.radius) << "the arc does not end at the first two clicks";
}

}  // namespace shapes_e2e
