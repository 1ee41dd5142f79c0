// The node-by-node commands and the double line as a user works them in the
// program: a new drawing, PSPOLY typed and four corners clicked, UNDO typed
// (the last corner goes back to following the mouse), the fourth corner
// clicked again and Enter; then DBLN typed, Enter to keep its width, three
// points clicked and Esc. The view shows ink at every clicked corner of the
// spline polygon (it runs through its nodes) and along the double line; the
// drawing is saved and the program left, and the saved file, read back by
// the drawing plug-in's own reader, holds one spline polygon through the
// four corners and the double line's four lines.

#include <gtest/gtest.h>

#include <chrono>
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
namespace nodes_e2e {

// The clicks, as fractions of the view window: the polygon's four corners
// (the last given twice, around UNDO) and the double line's three points.
constexpr double kCorners[4][2] = {{0.15, 0.30}, {0.45, 0.30}, {0.45, 0.70}, {0.15, 0.70}};
constexpr double kWall[3][2] = {{0.60, 0.30}, {0.85, 0.30}, {0.85, 0.75}};

class NodesInProgram : public KvwDocFixture {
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
    // How many objects of each kind the file holds, and the nodes of the
    // last spline polygon.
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

    uint32_t polygonNodes = 0;

private:
    void Walk(IMObject* list, std::map<uint32_t, int>* out)
    {
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
            const uint32_t kind = MsgU32(c->Msg(MSG_DbOType, nullptr));
            ++(*out)[kind];
            if (kind == 0x6001B) {
                IArray* nodes = nullptr;
                MSGS_MDMObjData f{c, u"nodelist2", &nodes, MDT_PTS2};
                pgp[hMetadata]->Msg(MSG_MDMObjGetData, &f);
                polygonNodes = nodes ? nodes->ArrayCount() : 0;
            }
            Walk(c, out);
        }
    }
    CKvwFile* m_read = nullptr;
    std::unique_ptr<KvwHeaderDouble> m_header;
};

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

TEST_F(NodesInProgram, SplinePolygonWithUndoAndDoubleLineDrawnAndSavedDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string made = folder + "/nodesfirst.kvdwg";
    const std::string saved = folder + "/nodes.kvdwg";

    {
        RunningKorvane program;
        ShownWindow main{}, view{};
        ASSERT_TRUE(StartWithNewDrawing(d, program, made, &main, &view));
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        ASSERT_TRUE(WaitForKeyboard(d, view.id)) << "the new drawing's window does not have the keyboard";

        ASSERT_TRUE(Command("PSPOLY"));
        ASSERT_TRUE(ClickPoints(view, kCorners, 4));
        ASSERT_TRUE(Command("UNDO"));
        ASSERT_TRUE(ClickPoints(view, kCorners + 3, 1));
        ASSERT_TRUE(PressKey("Return"));

        ASSERT_TRUE(Command("DBLN"));
        ASSERT_TRUE(PressKey("Return"));
        ASSERT_TRUE(ClickPoints(view, kWall, 3));
        ASSERT_TRUE(PressKey("Escape"));

        // Ink at every corner (each click snaps to the grid: within a snap
        // step) and at the double line's corner.
        const int snap = view.width / 16;
        std::vector<std::pair<int, int>> at;
        for (const auto& p : kCorners)
            at.push_back({int(view.width * p[0]), int(view.height * p[1])});
        at.push_back({int(view.width * kWall[1][0]), int(view.height * kWall[1][1])});
        const Shot drawn = WaitForShot(d, view.id, [&](const Shot& s) {
            if (s.width == 0)
                return false;
            for (const auto& p : at)
                if (!InkNear(s, p.first, p.second, snap))
                    return false;
            return true;
        });
        ASSERT_GT(drawn.width, 0);
        for (size_t i = 0; i < at.size(); ++i)
            EXPECT_TRUE(InkNear(drawn, at[i].first, at[i].second, snap)) << "no ink near click " << i;

        Window saveAs = 0;
        ASSERT_TRUE(SaveAsWithCtrlS(d, program.pid, {main.id, view.id}, view, saved, &saveAs));
        ASSERT_TRUE(ExitFromDrawingMenu(d, program.pid, {main.id, view.id, saveAs}, view));
        EXPECT_EQ(program.WaitExit(), 0);
    }

    const std::map<uint32_t, int> kinds = KindsIn(saved);
    EXPECT_EQ(kinds.count(0x6001B) ? kinds.at(0x6001B) : 0, 1) << "spline polygons in the saved drawing";
    EXPECT_EQ(polygonNodes, 4u) << "the polygon's nodes: the corner taken back by UNDO was given once more";
    EXPECT_EQ(kinds.count(0x60002) ? kinds.at(0x60002) : 0, 4) << "the double line's lines in the saved drawing";
}

}  // namespace nodes_e2e
