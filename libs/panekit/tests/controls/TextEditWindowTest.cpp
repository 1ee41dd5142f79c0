// The text editor and the splitter page in a real window of the window
// library (SDL's headless driver): the alerts they show when a save fails
// and when a section is too small to split.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "../window/WinFixture.h"

namespace {

constexpr CTRLLOC kEditorFill{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};

class TextEditWindow : public WinFixture {
protected:
    const char16_t* Block(uint32_t id) { return GPObj<IRscMgr>(hRscMgr)->RscText(id); }
    void EndAlert()
    {
        if (auto* alert = static_cast<IDialog*>(pgp[hCurAlert]))
            alert->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
    }
};

TEST_F(TextEditWindow, AFailedSaveShowsAnAlertNamingTheFileAndKeepsTheOldOne)
{
    char name[] = "/tmp/kvtexteditwinXXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string file = std::string(name) + "/kept.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << "old";
    }
    // A folder that is a file cannot hold a new file.
    const std::string bad = file + "/new.txt";
    const std::u16string wide(bad.begin(), bad.end());
    ITextEdit* e = MakeTextEdit(m_win, 1, &kEditorFill);
    ASSERT_NE(e, nullptr);
    e->CtlSetFilePath(wide.c_str());
    ObjRef<IStr> text(MakeStr(u"new"));
    e->MLTextLoad(text.Get());
    e->CtlDoAction(u"SAVE");
    ASSERT_NE(pgp[hCurAlert], nullptr);
    const std::u16string said = Block(kRscStdBlock2);
    EXPECT_NE(said.find(wide), std::u16string::npos);
    EndAlert();
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    std::remove(file.c_str());
    rmdir(name);
}

TEST_F(TextEditWindow, SplittingASectionUnder44PixelsShowsTheTooSmallAlert)
{
    const CTRLLOC sheetLoc{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
    IPSheetCtl* sheet = MakePropSheetCtl(m_win, 9, &sheetLoc, 100, 1);
    ASSERT_NE(sheet, nullptr);
    ITextEdit* first = MakeTextEdit(m_win, 4, &kEditorFill);
    ISplitterPage* page = MakeSplitterPSPage(u"Notes", nullptr, sheet, nullptr, first);
    ASSERT_NE(page, nullptr);
    RECT small{0, 0, 300, 40};
    page->CtlResize(&small);
    EXPECT_EQ(page->PSSplitSection(1), nullptr);
    ASSERT_NE(pgp[hCurAlert], nullptr);
    EXPECT_EQ(std::u16string(Block(kRscStdBlock1)), u"Can Not Split Pane");
    EXPECT_EQ(std::u16string(Block(kRscStdBlock2)), u"The resulting panes would be too small to display text.");
    EndAlert();
}

TEST_F(TextEditWindow, ARightClickInAFreeEditorOpensItsMenuAtOnce)
{
    ITextEdit* e = MakeTextEdit(m_win, 1, &kEditorFill);
    ASSERT_NE(e, nullptr);
    Repaint();
    pgp[hWinSys111] = nullptr;
    MOUSEPKT p{MC_RUP, 60, 40, 0, e, m_win, 0, 160, 140};
    e->Msg(MSG_CtlMouse, &p);
    // The window manager keeps the open popup's window; closing it as a
    // newer popup would leaves nothing behind.
    auto* shown = static_cast<IMObject*>(pgp[hWinSys111]);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(MsgU32(shown->Msg(MSG_DbOType, nullptr)), uint32_t(DBOTYPE_WINDOW));
    shown->Msg(MSG_CtlMenuClose, nullptr);
}

} // namespace
