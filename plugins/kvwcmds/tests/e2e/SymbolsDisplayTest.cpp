// Symbols as a user makes them in the program: two lines drawn with LINE,
// a symbol "Door" defined from them (name typed, base point clicked, both
// lines picked, Enter), placed twice under "door" (two clicks, Enter); the
// view shows the corner at both places; UNDO takes one placement back; the
// drawing saved and the program left. The saved file, read back by the
// drawing plug-in's own reader, holds one definition and one reference.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommonSheetDouble.h"
#include "KvwDocFixture.h"
#include "ProgramWindows.h"
#include "file/DrawingReader.h"

namespace {

// The corner the two lines make, as fractions of the view window: across
// to the right, then down, each longer than the fifth of the view that the
// wait for a shown corner asks.
constexpr double kCornerPts[3][2] = {{0.10, 0.30}, {0.35, 0.30}, {0.35, 0.55}};
// Where the symbol goes: its base point is the corner's first point.
constexpr double kPlaces[2][2] = {{0.55, 0.30}, {0.55, 0.65}};

bool Step()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    return true;
}

bool Click(const ShownWindow& v, const double (&p)[2])
{
    return ClickAt(v.id, int(v.width * p[0]), int(v.height * p[1])) && Step();
}

bool Typed(const std::string& text)
{
    return TypeText(text) && PressKey("Return") && Step();
}

// Ink near the point of the view, within r pixels.
bool InkAt(const Shot& s, const ShownWindow& v, double fx, double fy, int r)
{
    return InkNear(s, int(v.width * fx), int(v.height * fy), r);
}

}  // namespace

class SymbolsEndToEnd : public KvwDocFixture {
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
    // The number of symbol definitions and of references the file holds.
    bool Count(const std::string& path, size_t* defs, size_t* refs)
    {
        const std::vector<uint8_t> bytes = ReadBytes(path);
        if (bytes.empty())
            return false;
        m_read = new KvwCommonSheetFile();
        m_header.reset(new KvwHeaderDouble(m_read));
        m_read->DocSetIBlock(IBLOCK_HEADER, m_header.get());
        if (!ReadDrawingImage(m_read, bytes.data(), bytes.size()))
            return false;
        *defs = CountKind(m_read->DocGetSymDefList(), 0x6000B);
        *refs = CountKind(m_read->DocGetEntList(), 0x6000C);
        return true;
    }

private:
    static size_t CountKind(IMObject* list, uint32_t kind)
    {
        size_t n = 0;
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
            if (MsgU32(c->Msg(MSG_DbOType, nullptr)) == kind)
                ++n;
            if (MsgBool(c->Msg(MSG_DbAskIsSheet, nullptr)))
                n += CountKind(c, kind);
        }
        return n;
    }
    CKvwFile* m_read = nullptr;
    std::unique_ptr<KvwHeaderDouble> m_header;
};

TEST_F(SymbolsEndToEnd, ASymbolDefinedPlacedTwiceAndSavedDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string made = folder + "/symbols-first.kvdwg";
    const std::string saved = folder + "/symbols.kvdwg";
    {
        RunningKorvane program;
        ShownWindow main{}, view{};
        ASSERT_TRUE(StartWithNewDrawing(d, program, made, &main, &view));
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        ASSERT_TRUE(WaitForKeyboard(d, view.id)) << "the new drawing's window does not have the keyboard";

        // Two lines: across, then down.
        ASSERT_TRUE(Typed("LINE"));
        for (const auto& p : kCornerPts)
            ASSERT_TRUE(Click(view, p));
        ASSERT_TRUE(PressKey("Return") && Step());
        const Shot lines = WaitForCornerShown(d, view.id, kBelowMenuBar);
        ASSERT_TRUE(FindCorner(lines, kBelowMenuBar).Meets(kCorner)) << "the two lines are not shown";

        // SYMDEF: the name, the base point at the corner's start, both
        // lines picked in their middles, Enter.
        ASSERT_TRUE(Typed("SYMDEF"));
        ASSERT_TRUE(Typed("Door"));
        ASSERT_TRUE(Click(view, kCornerPts[0]));
        const double acrossMid[2] = {(kCornerPts[0][0] + kCornerPts[1][0]) / 2, kCornerPts[0][1]};
        const double downMid[2] = {kCornerPts[1][0], (kCornerPts[1][1] + kCornerPts[2][1]) / 2};
        ASSERT_TRUE(Click(view, acrossMid));
        ASSERT_TRUE(Click(view, downMid));
        ASSERT_TRUE(PressKey("Return") && Step());

        // SYMREF under the name in other letters, two places, Enter.
        ASSERT_TRUE(Typed("SYMREF"));
        ASSERT_TRUE(Typed("door"));
        for (const auto& p : kPlaces)
            ASSERT_TRUE(Click(view, p));
        ASSERT_TRUE(PressKey("Return") && Step());

        // The corner shows at both places: its start, its bend and its end,
        // each within a snap step of where it belongs.
        const int snap = view.width / 8;
        const double dx = kCornerPts[1][0] - kCornerPts[0][0], dy = kCornerPts[2][1] - kCornerPts[1][1];
        auto shownAt = [&](const Shot& s, const double (&p)[2]) {
            return InkAt(s, view, p[0] + dx / 2, p[1], snap) && InkAt(s, view, p[0] + dx, p[1] + dy / 2, snap);
        };
        const Shot placed =
            WaitForShot(d, view.id, [&](const Shot& s) { return shownAt(s, kPlaces[0]) && shownAt(s, kPlaces[1]); });
        EXPECT_TRUE(shownAt(placed, kPlaces[0])) << "the first placement is not shown";
        EXPECT_TRUE(shownAt(placed, kPlaces[1])) << "the second placement is not shown";
        // The lines themselves left the drawing for the definition.
        EXPECT_FALSE(InkAt(placed, view, acrossMid[0], acrossMid[1], 2)) << "the defined lines are still shown";

        // UNDO takes the second placement back.
        ASSERT_TRUE(Typed("UNDO"));

        Window saveAs = 0;
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        ASSERT_TRUE(SaveAsWithCtrlS(d, program.pid, {main.id, view.id}, view, saved, &saveAs));
        ASSERT_TRUE(ExitFromDrawingMenu(d, program.pid, {main.id, view.id, saveAs}, view));
        EXPECT_EQ(program.WaitExit(), 0);
    }
    size_t defs = 0, refs = 0;
    ASSERT_TRUE(Count(saved, &defs, &refs));
    EXPECT_EQ(defs, 1u);
    EXPECT_EQ(refs, 1u);
}
