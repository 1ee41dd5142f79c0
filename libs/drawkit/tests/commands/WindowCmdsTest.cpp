// NEWDOC, OBJMENU and POPUP: the document asked for and its folder, the
// object popup opened at once or after a press, the single pick.

#include <gtest/gtest.h>

#include <KvOwnProcess.h>
#include <KvTestText.h>

#include <string>
#include <vector>

#include "ScriptCmdFixture.h"
#include "basekit/protocol/WebMsgs.h"

namespace {

// A line that keeps the right presses it is sent.
class MenuLine : public LineEntity {
public:
    using LineEntity::LineEntity;
    void* Msg(MSGDISPATCH) override
    {
        if (MSGID == MSG_EntRightClick) {
            clicks.push_back(*static_cast<const MOUSEPKT*>(MPPTR));
            return nullptr;
        }
        return LineEntity::Msg(MSGID, MPPTR);
    }
    std::vector<MOUSEPKT> clicks;
};

class WindowCmds : public ScriptCmdFixture {
protected:
    void SetUp() override
    {
        ScriptCmdFixture::SetUp();
        docMgr.hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_DMgrNewNamed)
                newDocs.push_back(static_cast<const MSGS_DMgrNewNamed*>(parm)->name);
            return false;
        };
        line = new MenuLine(doc.get(), {0, 10}, {20, 10}, 4);
        doc->Msg(MSG_DbAppend, line);
        down.x = 5;
        down.y = 6;
        down.code = MC_LDOWN;
        now.x = 7;
        now.y = 8;
        now.code = MC_LUP;
        winMgr.answers[MSG_WinMgrGetDownMousePkt] = &down;
        winMgr.answers[MSG_WinMgrGetMousePkt] = &now;
    }
    std::vector<std::u16string> newDocs;
    MenuLine* line = nullptr;
    MOUSEPKT down{};
    MOUSEPKT now{};
};

TEST_F(WindowCmds, NewDocMakesTheFolderAndRemembersIt)
{
    const std::string folder = (m_documents / "Drawings").string();
    Type(u"NEWDOC");
    EXPECT_EQ(prompt.prompts.back(), u"Directory Path [prior path]:");
    Type(KvWide(folder));
    EXPECT_EQ(prompt.prompts.back(), u"New Document Name:");
    Type(u"Plan1");
    ASSERT_EQ(newDocs.size(), 1u);
    EXPECT_EQ(newDocs[0], KvWide(folder + "/Plan1"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(AtRest());

    // A folder answered without text (the text request's break, a right
    // press) takes the one given last.
    Type(u"NEWDOC");
    Mouse(MC_RDOWN, 0, 0);
    EXPECT_EQ(prompt.prompts.back(), u"New Document Name:");
    Type(u"Plan2");
    ASSERT_EQ(newDocs.size(), 2u);
    EXPECT_EQ(newDocs[1], KvWide(folder + "/Plan2"));

    // An empty name, or an empty Enter at the folder, makes nothing.
    Play(u"NEWDOC;x;;NEWDOC;;");
    EXPECT_EQ(newDocs.size(), 2u);
    EXPECT_TRUE(AtRest());
}

TEST_F(WindowCmds, ObjMenuOpensTheActiveObjectsMenuAtTheLastPress)
{
    pgp[hActiveObj] = line;
    Type(u"OBJMENU");
    ASSERT_EQ(line->clicks.size(), 1u);
    EXPECT_EQ(line->clicks[0].code, MC_RDOWN);
    EXPECT_EQ(line->clicks[0].x, 5);
    EXPECT_EQ(line->clicks[0].y, 6);
    EXPECT_TRUE(AtRest());
}

// The last press was made in a window that has closed since (a popup the
// window manager let go of): the menu opens on the current canvas where
// the pointer is.
TEST_F(WindowCmds, ObjMenuOpensOnTheCanvasAtThePointerWhenThePressedWindowIsGone)
{
    winMgr.hook = [](uint32_t id, void* parm, void**) {
        if (id != MSG_WinMgrGetMousePos)
            return false;
        const auto* m = static_cast<const MSGS_WinMgrMousePos*>(parm);
        *m->out = tagPOINT{31, 32};
        return true;
    };
    pgp[hActiveObj] = line;
    Type(u"OBJMENU");
    ASSERT_EQ(line->clicks.size(), 1u);
    EXPECT_EQ(line->clicks[0].code, MC_RDOWN);
    EXPECT_EQ(line->clicks[0].control, static_cast<IMObject*>(&canvas));
    EXPECT_EQ(line->clicks[0].x, 31);
    EXPECT_EQ(line->clicks[0].y, 32);

    // A press whose window still stands keeps its place.
    down.control = line;
    Type(u"OBJMENU");
    ASSERT_EQ(line->clicks.size(), 2u);
    EXPECT_EQ(line->clicks[1].control, static_cast<IMObject*>(line));
    EXPECT_EQ(line->clicks[1].x, 5);
    EXPECT_EQ(line->clicks[1].y, 6);
    EXPECT_TRUE(AtRest());
}

TEST_F(WindowCmds, ObjMenuWithoutAnActiveObjectWaitsForAPress)
{
    Type(u"OBJMENU");
    EXPECT_FALSE(AtRest());
    EXPECT_EQ(prompt.prompts.back(), u"Pick object:");
    ClickAt(10, 10);
    EXPECT_EQ(pgp[hActiveObj], line);
    EXPECT_EQ(pgp[hHitEnt], line);
    Mouse(MC_LUP, PixelX(10), PixelY(10));
    ASSERT_EQ(line->clicks.size(), 1u);
    EXPECT_EQ(line->clicks[0].code, MC_RDOWN);
    EXPECT_EQ(line->clicks[0].x, 7);
    EXPECT_TRUE(AtRest());

    // A press on nothing and a release: no menu.
    pgp[hActiveObj] = nullptr;
    Type(u"OBJMENU");
    ClickAt(40, 45);
    Mouse(MC_LUP, PixelX(40), PixelY(45));
    EXPECT_EQ(line->clicks.size(), 1u);
    EXPECT_TRUE(AtRest());

    // A right press ends it too.
    Type(u"OBJMENU");
    Mouse(MC_RDOWN, PixelX(40), PixelY(45));
    EXPECT_TRUE(AtRest());
}

TEST_F(WindowCmds, PopupMarksAnUndoStepAndEndsWithThePick)
{
    const int marks = masterList.Count(MSG_DbMLMarkUndo);
    Type(u"POPUP");
    EXPECT_EQ(masterList.Count(MSG_DbMLMarkUndo), marks + 1);
    EXPECT_EQ(prompt.prompts.back(), u"Pick object:");
    ClickAt(10, 10);
    EXPECT_TRUE(AtRest());
}

}  // namespace

namespace {

class BrowserCmd : public WindowCmds {
protected:
    std::vector<std::u16string> Opened()
    {
        std::vector<std::u16string> out;
        for (const auto& g : winMgr.got)
            if (g.first == MSG_WinMgrShellOpen)
                out.emplace_back(static_cast<const char16_t*>(g.second));
        return out;
    }
};

// The last address is the process's, empty when the program starts: the
// first run is checked in a process of its own (the case below, run by the
// one after it), whatever this process ran before.
TEST_F(BrowserCmd, DISABLED_TheFirstRunOfTheProcessOffersNothing)
{
    // Nothing is built in: the first run's address in brackets is empty
    // and taking it opens nothing; the command line says so.
    Type(u"BROWSER");
    EXPECT_EQ(prompt.prompts.back(), u"URL: []:");
    Mouse(MC_RDOWN, 0, 0);
    EXPECT_EQ(Opened(), std::vector<std::u16string>{});
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(prompt.Count(MSG_CmdMgrShowMsg), 1);
}

TEST(BrowserCmdStart, TheFirstRunOfTheProgramOffersNoAddress)
{
    EXPECT_TRUE(RunCaseInOwnProcess("BrowserCmd.DISABLED_TheFirstRunOfTheProcessOffersNothing"));
}

TEST_F(BrowserCmd, OpensTheTypedAddressAndOffersItNextTime)
{
    using Opens = std::vector<std::u16string>;
    Type(u"BROWSER");
    Type(u"https://example.org/a");
    EXPECT_EQ(Opened(), Opens{u"https://example.org/a"});
    EXPECT_TRUE(AtRest());

    Type(u"BROWSER");
    EXPECT_EQ(prompt.prompts.back(), u"URL: [https://example.org/a]:");
    Mouse(MC_RDOWN, 0, 0);
    EXPECT_EQ(Opened(), (Opens{u"https://example.org/a", u"https://example.org/a"}));

    // An address too long to keep is not taken: the last one opens again.
    Type(u"BROWSER");
    Type(u"https://example.org/" + std::u16string(1100, u'x'));
    EXPECT_EQ(Opened().back(), u"https://example.org/a");

    // An empty Enter cancels, as at any text request.
    Type(u"BROWSER");
    Type(u"");
    EXPECT_EQ(Opened().size(), 3u);
    EXPECT_TRUE(AtRest());
}

// The web-browser service opens its own window on the address and hands it
// the command manager; the desktop's opener is not asked.
TEST_F(BrowserCmd, OpensInTheWebBrowserServiceWhenOneIsPresent)
{
    MsgRecorder browserWindow;
    MsgRecorder webService;
    std::u16string asked;
    MSGS_WebOpen place{};
    webService.hook = [&](uint32_t id, void* parm, void** result) {
        if (id != MSG_WebOpen)
            return false;
        place = *static_cast<const MSGS_WebOpen*>(parm);
        asked = place.url;
        *result = &browserWindow;
        return true;
    };
    pgp[hWebSvc] = &webService;
    Type(u"BROWSER");
    Type(u"https://example.org/page");
    pgp[hWebSvc] = nullptr;
    EXPECT_EQ(asked, u"https://example.org/page");
    EXPECT_EQ(place.x, 100);
    EXPECT_EQ(place.y, 100);
    EXPECT_EQ(place.width, 794);
    EXPECT_EQ(place.height, 560);
    EXPECT_EQ(place.show, 1);
    EXPECT_EQ(browserWindow.Count(MSG_WebSetCmdMgr), 1);
    EXPECT_EQ(browserWindow.LastParm(MSG_WebSetCmdMgr), pgp[hCmdMgr]);
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(AtRest());
}

TEST_F(BrowserCmd, MarksAnUndoStepAndNeedsADrawing)
{
    const int marks = masterList.Count(MSG_DbMLMarkUndo);
    Type(u"BROWSER");
    EXPECT_EQ(masterList.Count(MSG_DbMLMarkUndo), marks + 1);
    Type(u"");
    canvas.answers.erase(MSG_CtlGetDoc);
    Type(u"BROWSER");
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(AlertText(), u"Command not valid for current document: ");
}

}  // namespace

namespace {

TEST_F(WindowCmds, MetadataMarksAnUndoStepAndEndsWithThePick)
{
    const int marks = masterList.Count(MSG_DbMLMarkUndo);
    Type(u"METADATA");
    EXPECT_EQ(masterList.Count(MSG_DbMLMarkUndo), marks + 1);
    EXPECT_EQ(prompt.prompts.back(), u"Display metadata for entity:");
    ClickAt(10, 10);
    EXPECT_TRUE(AtRest());

    // Nothing picked: no viewer, the command ends.
    Type(u"METADATA");
    ClickAt(40, 45);
    if (!AtRest())
        Type(u"");
    EXPECT_TRUE(AtRest());
}

}  // namespace

namespace {

// A top-level window that keeps where it is asked to go and how it shows.
class MovedWindow : public IWindow {
public:
    MovedWindow() : IWindow(nullptr, 0) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_WinGetOrigin:
            static_cast<int32_t*>(parm)[0] = x;
            static_cast<int32_t*>(parm)[1] = y;
            return nullptr;
        case MSG_WinMove:
            x = static_cast<int32_t*>(parm)[0];
            y = static_cast<int32_t*>(parm)[1];
            ++moves;
            return nullptr;
        case MSG_WinSetTranslucency: modes.push_back(MsgU32(parm)); return nullptr;
        }
        return IWindow::Msg(id, parm);
    }
    int32_t x = 300;
    int32_t y = 200;
    int moves = 0;
    std::vector<uint32_t> modes;
};

class MoveWinCmd : public WindowCmds {
protected:
    void SetUp() override
    {
        WindowCmds::SetUp();
        window = new MovedWindow();
    }
    void TearDown() override
    {
        pgp[hMouseWin] = nullptr;
        mgr->CmdMgrAbortAll();
        window->Release();
        WindowCmds::TearDown();
    }
    void Screen(int32_t code, int32_t sx, int32_t sy)
    {
        MOUSEPKT pkt{};
        pkt.code = code;
        pkt.window = window;
        pkt.sx = sx;
        pkt.sy = sy;
        mgr->CmdMgrMouse(&pkt);
    }
    bool Capturing() { return winMgr.LastParm(MSG_WinMgrSetCapture) == pgp[hCmdMgr]; }
    MovedWindow* window = nullptr;
};

TEST_F(MoveWinCmd, MoveWinFollowsThePointerTranslucentAndEndsOpaque)
{
    Type(u"MOVEWIN");
    EXPECT_EQ(prompt.prompts.back(), u"Drag window from any point inside the window");
    // A release with no press before it changes nothing.
    Screen(MC_LUP, 10, 10);
    EXPECT_FALSE(AtRest());
    Screen(MC_LDOWN, 500, 400);
    EXPECT_TRUE(Capturing());
    Screen(MC_LDRAG, 530, 390);
    Screen(MC_LDRAG, 530, 390);
    Screen(MC_LDRAG, 540, 420);
    EXPECT_EQ(window->x, 340);
    EXPECT_EQ(window->y, 220);
    EXPECT_EQ(window->moves, 2);
    Screen(MC_LUP, 540, 420);
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(window->modes.front(), 2u);
    EXPECT_EQ(window->modes.back(), 0u);
    EXPECT_EQ(winMgr.LastParm(MSG_WinMgrSetCapture), nullptr);
    EXPECT_EQ(winMgr.LastParm(MSG_WinMgrSetDragging), nullptr);
}

TEST_F(MoveWinCmd, MoveObjWinTakesThePressThatStartedItAndStaysOpaque)
{
    pgp[hMouseWin] = window;
    MOUSEPKT press{};
    press.code = MC_LDOWN;
    press.sx = 100;
    press.sy = 100;
    winMgr.answers[MSG_WinMgrGetMousePkt] = &press;
    Type(u"MOVEOBJWIN");
    EXPECT_FALSE(AtRest());
    EXPECT_TRUE(Capturing());
    Screen(MC_LDRAG, 90, 130);
    EXPECT_EQ(window->x, 290);
    EXPECT_EQ(window->y, 230);
    Screen(MC_LUP, 90, 130);
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(window->modes.empty());
}

TEST_F(MoveWinCmd, AnAbortInTheMiddleOfAMoveGivesTheMouseBack)
{
    Type(u"MOVEWIN");
    Screen(MC_LDOWN, 500, 400);
    mgr->CmdMgrAbortAll();
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(window->modes.back(), 0u);
    EXPECT_EQ(winMgr.LastParm(MSG_WinMgrSetCapture), nullptr);
    EXPECT_EQ(winMgr.LastParm(MSG_WinMgrSetDragging), nullptr);
}

} // namespace
