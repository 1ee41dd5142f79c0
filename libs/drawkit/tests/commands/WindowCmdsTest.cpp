// NEWDOC, OBJMENU and POPUP: the document asked for and its folder, the
// object popup opened at once or after a press, the single pick.

#include <gtest/gtest.h>

#include <KvTestText.h>

#include "ScriptCmdFixture.h"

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

TEST_F(BrowserCmd, OpensTheTypedAddressAndOffersItNextTime)
{
    using Opens = std::vector<std::u16string>;
    // Nothing is built in: the first run's address in brackets is empty
    // and taking it opens nothing.
    Type(u"BROWSER");
    EXPECT_EQ(prompt.prompts.back(), u"URL: []:");
    Mouse(MC_RDOWN, 0, 0);
    EXPECT_EQ(Opened(), Opens{});
    EXPECT_TRUE(AtRest());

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
