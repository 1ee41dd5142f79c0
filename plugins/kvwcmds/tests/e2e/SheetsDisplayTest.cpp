// Drawing order and sheets as a user works them in the program: a new
// drawing, a sheet "Plan" made from the Sheets menu, two crossing lines
// drawn on it, the later one sent to the back from Modify > Arrange, the
// sheets dragged into a new order in the reorder dialog (Sheets menu) and
// applied, the drawing saved and the program left.
// The saved file, read back by the drawing plug-in's own reader, keeps the
// sheet order, the lines on "Plan" and their stacking.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "CommonSheetDouble.h"
#include "KvwDocFixture.h"
#include "ProgramWindows.h"
#include "file/DrawingReader.h"

namespace {

// A drawing window's menus, in its pixels: the labels on the bar and the
// entries of the menus they open (the Arrange entry opens its own menu).
constexpr MenuSpot kSheetsMenu{530, 14};
constexpr MenuSpot kNewSheet{561, 45};
constexpr MenuSpot kReorderSheets{561, 129};
constexpr MenuSpot kModifyMenu{295, 14};
constexpr MenuSpot kArrange{311, 353};
constexpr MenuSpot kToBack{337, 387};

// The reorder dialog, in its window's pixels as its layout places them: a
// point in the list's second row and one in its first row, and the apply
// button from the bottom left corner.
constexpr int kReorderWidth = 300, kReorderHeight = 360, kReorderSlack = 40;
constexpr int kListX = 60;
constexpr int kSecondRowY = 84;
constexpr int kFirstRowY = 58;
constexpr int kApplyX = 210, kApplyFromBottom = 25;
// The two lines, as fractions of the view window: a horizontal one, then a
// vertical one crossing it.
constexpr double kAcross[2][2] = {{0.25, 0.50}, {0.75, 0.50}};
constexpr double kDown[2][2] = {{0.50, 0.25}, {0.50, 0.75}};

bool Drag(Window w, int x, int fromY, int toY)
{
    std::vector<std::string> args{"mousemove", "--window", std::to_string(w), std::to_string(x),
                                  std::to_string(fromY), "mousedown", "1"};
    for (int y = fromY - 4; y > toY; y -= 4)
        for (const std::string& a : {std::string("mousemove"), std::string("--window"), std::to_string(w),
                                     std::to_string(x), std::to_string(y), std::string("sleep"),
                                     std::string("0.05")})
            args.push_back(a);
    for (const std::string& a : {std::string("mousemove"), std::string("--window"), std::to_string(w),
                                 std::to_string(x), std::to_string(toY), std::string("mouseup"), std::string("1")})
        args.push_back(a);
    return RunXdotool(args);
}

// Waits until the view shows a row and a column of ink, each longer than a
// fifth of the view; the last picture taken when the patience runs out.
Shot WaitForCrossShown(Display* d, Window w, int skipTop)
{
    return WaitForShot(d, w, [skipTop](const Shot& s) {
        const InkCorner c = FindCorner(s, skipTop);
        return c.rowCount > s.width / 5 && c.colCount > s.height / 5;
    });
}

bool DrawLine(Window view, const ShownWindow& v, const double (&p)[2][2])
{
    if (!TypeText("LINE") || !PressKey("Return"))
        return false;
    for (const auto& pt : p) {
        if (!ClickAt(view, int(v.width * pt[0]), int(v.height * pt[1])))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return PressKey("Return");
}

}  // namespace

class SheetsEndToEnd : public KvwDocFixture {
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
    // The sheets of the saved drawing, in order, with their lines in order.
    bool Read(const std::string& path, std::vector<std::u16string>* sheets, std::vector<Line2>* onPlan)
    {
        const std::vector<uint8_t> bytes = ReadBytes(path);
        if (bytes.empty())
            return false;
        m_read = new KvwCommonSheetFile();
        m_header.reset(new KvwHeaderDouble(m_read));
        m_read->DocSetIBlock(IBLOCK_HEADER, m_header.get());
        if (!ReadDrawingImage(m_read, bytes.data(), bytes.size()))
            return false;
        IMObject* list = m_read->DocGetEntList();
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* s = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); s && s != end;
             s = static_cast<IMObject*>(s->Msg(MSG_DbNextMain, nullptr))) {
            if (!MsgBool(s->Msg(MSG_DbAskIsSheet, nullptr)))
                continue;
            const auto* name = static_cast<const char16_t*>(s->Msg(MSG_EntSheetName, nullptr));
            sheets->emplace_back(name ? name : u"");
            if (sheets->back() != u"Plan")
                continue;
            auto* sEnd = static_cast<IMObject*>(s->Msg(MSG_DbSLEnd, nullptr));
            for (auto* c = static_cast<IMObject*>(s->Msg(MSG_DbFirstSL, nullptr)); c && c != sEnd;
                 c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
                if (MsgU32(c->Msg(MSG_DbOType, nullptr)) != 0x60002)
                    continue;
                Line2 l{};
                MSGS_MDMObjData a{c, u"p1", &l.a, 40}, b{c, u"p2", &l.b, 40};
                pgp[hMetadata]->Msg(MSG_MDMObjGetData, &a);
                pgp[hMetadata]->Msg(MSG_MDMObjGetData, &b);
                onPlan->push_back(l);
            }
        }
        return true;
    }

private:
    CKvwFile* m_read = nullptr;
    std::unique_ptr<KvwHeaderDouble> m_header;
};

TEST_F(SheetsEndToEnd, SheetOrderAndStackingSavedAndOpenedAgainDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string made = folder + "/sheets-first.kvdwg";
    const std::string saved = folder + "/sheets.kvdwg";
    {
        RunningKorvane program;
        ShownWindow main{}, view{};
        ASSERT_TRUE(StartWithNewDrawing(d, program, made, &main, &view));

        // Sheets > New Sheet, "Plan" typed: the new sheet becomes current.
        ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kSheetsMenu, kNewSheet})) << "the Sheets menu did not open";
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        ASSERT_TRUE(WaitForKeyboard(d, view.id));
        ASSERT_TRUE(TypeText("Plan"));
        ASSERT_TRUE(PressKey("Return"));

        // Two crossing lines on it; the later, vertical one is on top.
        ASSERT_TRUE(DrawLine(view.id, view, kAcross));
        ASSERT_TRUE(DrawLine(view.id, view, kDown));
        const Shot drawn = WaitForCrossShown(d, view.id, kBelowMenuBar);
        const InkCorner ink = FindCorner(drawn, kBelowMenuBar);
        ASSERT_GT(ink.colCount, view.height / 5) << "no vertical line shown";

        // Modify > Arrange > To Back on the vertical line, picked away from
        // the crossing; Enter ends the pick.
        ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kModifyMenu, kArrange, kToBack})) << "Arrange > To Back not reached";
        ASSERT_TRUE(ClickAt(view.id, ink.col, ink.colFrom + (ink.colTo - ink.colFrom) / 5));
        ASSERT_TRUE(WaitForKeyboard(d, view.id));
        ASSERT_TRUE(PressKey("Return"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));

        // Sheets > Reorder Sheets: "Plan" dragged above "COMMON", then applied.
        ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kSheetsMenu, kReorderSheets}));
        const ShownWindow reorder = WaitForWindow(d, program.pid, [&](const ShownWindow& w) {
            return w.id != main.id && w.id != view.id && std::abs(w.width - kReorderWidth) < kReorderSlack &&
                   std::abs(w.height - kReorderHeight) < kReorderSlack;
        });
        ASSERT_NE(reorder.id, 0u) << "REORDERSHEETSDLG showed no dialog";
        ASSERT_TRUE(Drag(reorder.id, kListX, kSecondRowY, kFirstRowY));
        ASSERT_TRUE(ClickAt(reorder.id, kApplyX, reorder.height - kApplyFromBottom));

        // Saved under a name, and the program left from the File menu.
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        Window saveAs = 0;
        ASSERT_TRUE(SaveAsWithCtrlS(d, program.pid, {main.id, view.id, reorder.id}, view, saved, &saveAs));
        ASSERT_TRUE(ExitFromDrawingMenu(d, program.pid, {main.id, view.id, reorder.id, saveAs}, view));
        EXPECT_EQ(program.WaitExit(), 0);
    }

    std::vector<std::u16string> sheets;
    std::vector<Line2> onPlan;
    ASSERT_TRUE(Read(saved, &sheets, &onPlan));
    EXPECT_EQ(sheets, (std::vector<std::u16string>{u"Plan", u"COMMON"})) << "the sheet order was not kept";
    ASSERT_EQ(onPlan.size(), 2u) << "the lines are not on \"Plan\"";
    // The vertical line, drawn last, went to the back: it comes first.
    EXPECT_DOUBLE_EQ(onPlan[0].a.x, onPlan[0].b.x);
    EXPECT_DOUBLE_EQ(onPlan[1].a.y, onPlan[1].b.y);
}
