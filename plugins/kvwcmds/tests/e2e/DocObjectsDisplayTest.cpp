// Document objects as a user meets them in the program: a new drawing;
// Insert > Document Object > Tool Palette dragged out from one corner to
// the other and a rectangle drawn onto it; Tools > Sound > Play; the
// drawing saved and the program left. The view showed the palette's frame
// and the rectangle, the sound command said it is unsupported, and the
// saved file, read back by the drawing plug-in's own reader, holds the
// palette with the rectangle as its tool.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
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
constexpr MenuSpot kInsertMenu{141, 14};
constexpr MenuSpot kDocumentObject{157, 157};
constexpr MenuSpot kObjectEntry{183, 219};   // Tool Palette
constexpr MenuSpot kToolsMenu{424, 14};
constexpr MenuSpot kSound{440, 129};
constexpr MenuSpot kPlay{466, 135};
constexpr uint32_t kObjectKind = 0x600E0;
constexpr uint32_t kDroppedKind = 0x60004;

// Where the user works, as fractions of the view: the object's two corners,
// the rectangle's corners inside it, and a spot away from both where the
// mouse rests while the view is looked at.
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

TEST_F(DocObjectsInProgram, ToolPaletteTakesARectangleSoundIsUnsupportedAndTheDrawingSavedDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string made = folder + "/docobjectsfirst.kvdwg";
    const std::string saved = folder + "/docobjects.kvdwg";
    remove(saved.c_str());

    {
        RunningKorvane program;
        ShownWindow main{}, view{};
        ASSERT_TRUE(StartWithNewDrawing(d, program, made, &main, &view));
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        ASSERT_TRUE(WaitForKeyboard(d, view.id)) << "the new drawing's window does not have the keyboard";
        ASSERT_GT(WaitForPaperShown(d, view.id).width, 0);
        const At aside = Place(view, kAside);

        // Insert > Document Object > Tool Palette, dragged out.
        ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kInsertMenu, kDocumentObject, kObjectEntry}))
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

        // Tools > Sound > Play: no sound service, so it says it is
        // unsupported; the alert goes with Enter.
        ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kToolsMenu, kSound, kPlay})) << "Tools > Sound > Play not reached";
        const ShownWindow alert = WaitForOtherWindow(d, program.pid, {main.id, view.id});
        ASSERT_NE(alert.id, 0u) << "Tools > Sound > Play said nothing";
        ASSERT_TRUE(WaitForKeyboard(d, alert.id));
        ASSERT_TRUE(PressKey("Return"));
        ASSERT_TRUE(WaitForKeyboard(d, view.id));

        Window saveAs = 0;
        ASSERT_TRUE(SaveAsWithCtrlS(d, program.pid, {main.id, view.id, alert.id}, view, saved, &saveAs));
        ASSERT_TRUE(ExitFromDrawingMenu(d, program.pid, {main.id, view.id, alert.id, saveAs}, view));
        EXPECT_EQ(program.WaitExit(), 0);
    }

    const std::vector<std::pair<uint32_t, uint32_t>> objects = ObjectsIn(saved);
    int palettes = 0, tools = 0;
    for (const auto& [kind, holder] : objects) {
        palettes += kind == kObjectKind && holder == 0;
        tools += kind == kDroppedKind && holder == kObjectKind;
    }
    EXPECT_EQ(palettes, 1) << "palettes at the top of the saved drawing";
    EXPECT_EQ(tools, 1) << "rectangles held by the palette as its tools";
}

}  // namespace docobjs_e2e
