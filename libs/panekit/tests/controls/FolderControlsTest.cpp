// The folder list over temporary folder trees, the folder path line's up
// icon and the divider bar's drag steps, driven by messages and mouse
// packets against a measuring renderer double.

#include "FolderFixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "EditFixture.h"

namespace {

// The list and path-line ids; the path line's up icon takes kPathId + 1.
constexpr uint32_t kListId = 1240;
constexpr uint32_t kPathId = 1230;

// x and y are window coordinates, and sx and sy are screen ones, which default to 0.
MOUSEPKT FolderPacket(int32_t code, int32_t x, int32_t y, int32_t sx = 0, int32_t sy = 0)
{
    MOUSEPKT p{};
    p.code = code;
    p.x = x;
    p.y = y;
    p.sx = sx;
    p.sy = sy;
    return p;
}

} // namespace

class FolderList : public FolderTreeFixture {
protected:
    void SetUp() override
    {
        FolderTreeFixture::SetUp();
        // The controls reach the fake window manager through the hWinMgr slot, which TearDown
        // clears again.
        pgp[hWinMgr] = &winMgr;
        top = new NoticeTop();
        top->CtlSetDraw(&draw);
        // The tree holds dot-named entries, mixed-case names and a read-only file, so that hiding,
        // sorting and the read-only flag can all be checked.
        Folder("sub");
        Folder("Zeta");
        Folder(".hiddendir");
        File("b.txt");
        File("A.txt");
        File("c.kvdwg");
        File("notes");
        File(".hidden.txt");
        File("r.txt");
        // Mode 0444 makes r.txt read-only, which the press test expects reported as readOnly 1.
        ASSERT_EQ(chmod((root + "/r.txt").c_str(), 0444), 0);
    }
    void TearDown() override
    {
        // The tree's top is released before the window manager's slot is cleared, the reverse of
        // SetUp.
        top->Release();
        pgp[hWinMgr] = nullptr;
        FolderTreeFixture::TearDown();
    }
    // A list whose child area is `height` pixels high above its bar.
    IDirListCtl* MakeList(int32_t width = 600, int32_t height = 200)
    {
        // The whole top is resized to 1000 by 1000, so the list is laid out at its place before it
        // is returned.
        const CTRLLOC loc = CtlAt(0, 0, float(width), float(height));
        IDirListCtl* list = MakeDirListCtl(top, kListId, &loc);
        RECT area{0, 0, 1000, 1000};
        top->CtlResize(&area);
        return list;
    }
    void Draw(IDirListCtl* list)
    {
        // Only the texts are cleared, so Find and Names see just this drawing.
        draw.texts.clear();
        list->CtlDraw();
    }
    // Presses the middle of the row drawn for that name.
    void Press(IDirListCtl* list, const std::u16string& name)
    {
        // Needs a drawing first, since Find looks through the recorded texts. The press falls 2
        // pixels right of the text's x and 2 above its y. A failed ASSERT ends only this helper,
        // not the test.
        const MeasureDraw::Text* t = draw.Find(name);
        ASSERT_NE(t, nullptr) << "not drawn";
        MOUSEPKT p = FolderPacket(MC_LDOWN, t->x + 2, t->y - 2);
        list->Msg(MSG_CtlMouse, &p);
    }

    FakeWinMgr winMgr;
    MeasureDraw draw;
    NoticeTop* top = nullptr;
};

TEST_F(FolderList, ListsFoldersFirstThenMatchingFilesSortedWithoutHiddenOnes)
{
    struct Case {
        const char16_t* pattern;
        std::vector<std::u16string> drawn;
    };
    // Folders come first and names sort without regard to case (A, b, c, notes, r; sub before
    // Zeta). Dot-named entries never show, and patterns are split at ';'. Folders are listed
    // whatever the pattern.
    const Case cases[] = {
        {u"*", {u"sub", u"Zeta", u"A.txt", u"b.txt", u"c.kvdwg", u"notes", u"r.txt"}},
        {u"*.txt;*.kvdwg", {u"sub", u"Zeta", u"A.txt", u"b.txt", u"c.kvdwg", u"r.txt"}},
        {u"*.kvdwg", {u"sub", u"Zeta", u"c.kvdwg"}},
        {u"", {u"sub", u"Zeta"}},   // an empty pattern list matches no file
    };
    IDirListCtl* list = MakeList();
    list->DirListSetPath(Root().c_str());
    for (const Case& c : cases) {
        list->DirListSetPattern(c.pattern);
        Draw(list);
        EXPECT_EQ(draw.Names(), c.drawn) << std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern));
    }
}

TEST_F(FolderList, AFolderWithoutItsFinalSlashListsItsParent)
{
    Folder("sub/inner");
    IDirListCtl* list = MakeList();
    list->DirListSetPattern(u"*");
    const std::u16string given = Root() + u"sub";
    // Without the final slash the list shows the parent, the root, but DirListGetPath hands back
    // the path as it was given.
    list->DirListSetPath(given.c_str());
    EXPECT_EQ(std::u16string(list->DirListGetPath()), given);
    Draw(list);
    EXPECT_NE(draw.Find(u"Zeta"), nullptr);
    EXPECT_EQ(draw.Find(u"inner"), nullptr);

    const std::u16string inside = Root() + u"sub/";
    list->DirListSetPath(inside.c_str());
    Draw(list);
    EXPECT_EQ(draw.Names(), (std::vector<std::u16string>{u"inner"}));
}

TEST_F(FolderList, ABackslashInTheFolderIsReadAsASlash)
{
    IDirListCtl* list = MakeList();
    list->DirListSetPattern(u"*.kvdwg");
    std::u16string given = Root();
    for (char16_t& c : given)
        if (c == u'/')
            c = u'\\';
    list->DirListSetPath(given.c_str());
    // The stored path has forward slashes again.
    EXPECT_EQ(std::u16string(list->DirListGetPath()), Root());
    Draw(list);
    EXPECT_EQ(draw.Names(), (std::vector<std::u16string>{u"sub", u"Zeta", u"c.kvdwg"}));
}

TEST_F(FolderList, AFolderThatCannotBeReadListsNothing)
{
    IDirListCtl* list = MakeList();
    list->DirListSetPattern(u"*");
    // The root is listed first, so an empty drawing afterwards shows the earlier rows were
    // dropped.
    list->DirListSetPath(Root().c_str());
    const std::u16string gone = Root() + u"missing/";
    list->DirListSetPath(gone.c_str());
    Draw(list);
    EXPECT_TRUE(draw.texts.empty());
    MOUSEPKT p = FolderPacket(MC_LDOWN, 10, 10);
    list->Msg(MSG_CtlMouse, &p);
    EXPECT_TRUE(top->chosen.empty());
}

TEST_F(FolderList, APressTellsTheParentTheNameAndWhetherItIsAFolderOrReadOnly)
{
    IDirListCtl* list = MakeList();
    list->DirListSetPattern(u"*.txt");
    list->DirListSetPath(Root().c_str());
    // A press before the first drawing finds nothing.
    MOUSEPKT early = FolderPacket(MC_LDOWN, 8, 8);
    // Rows get their places when drawn, so a press before any drawing hits no row.
    list->Msg(MSG_CtlMouse, &early);
    EXPECT_TRUE(top->chosen.empty());

    Draw(list);
    Press(list, u"sub");
    Press(list, u"r.txt");
    Press(list, u"b.txt");
    ASSERT_EQ(top->chosen.size(), 3u);
    EXPECT_EQ(top->chosen[0].name, u"sub");
    EXPECT_EQ(top->chosen[0].isDir, 1);
    EXPECT_EQ(top->chosen[1].name, u"r.txt");
    EXPECT_EQ(top->chosen[1].readOnly, 1);
    EXPECT_EQ(top->chosen[1].isDir, 0);
    EXPECT_EQ(top->chosen[2].readOnly, 0);
    // The presses also set the arrow cursor.
    EXPECT_EQ(winMgr.lastCursor, uint32_t(CSR_ARROW));
}

TEST_F(FolderList, APressWhereAFilteredFileWouldBeFindsNothing)
{
    IDirListCtl* list = MakeList();
    list->DirListSetPattern(u"*");
    list->DirListSetPath(Root().c_str());
    Draw(list);
    const MeasureDraw::Text where = *draw.Find(u"c.kvdwg");
    list->DirListSetPattern(u"*.txt");
    Draw(list);
    ASSERT_EQ(draw.Find(u"c.kvdwg"), nullptr);
    // A.txt and b.txt move up into the place of the filtered rows; a press
    // below the last drawn row hits nothing.
    const MeasureDraw::Text last = draw.texts.back();
    // Two row pitches below the last drawn row, where c.kvdwg's column held a row before the
    // filter.
    MOUSEPKT p = FolderPacket(MC_LDOWN, where.x + 2, last.y + 40);
    list->Msg(MSG_CtlMouse, &p);
    EXPECT_TRUE(top->chosen.empty());
    // Moves, releases and the wheel choose nothing.
    for (int32_t code : {int32_t(MC_MOVE), int32_t(MC_LUP), int32_t(MC_WHEEL)}) {
        MOUSEPKT q = FolderPacket(code, last.x + 2, last.y - 2);
        list->Msg(MSG_CtlMouse, &q);
    }
    EXPECT_TRUE(top->chosen.empty());
}

TEST_F(FolderList, ColumnsHoldFiveRowsInAHundredPixelsAndScrollOneColumnAtATime)
{
    for (int i = 0; i < 7; ++i)
        File("f" + std::to_string(i));
    IDirListCtl* list = MakeList();
    RECT* area = list->CtlGetChildArea();
    ASSERT_NE(area, nullptr);
    // Give the list a child area exactly 100 pixels high.
    const int32_t extra = (area->bottom - area->top) - 100;
    const CTRLLOC loc = CtlAt(0, 0, 600, float(200 - extra));
    list->CtlSetLoc(&loc);
    RECT all{0, 0, 1000, 1000};
    top->CtlResize(&all);
    area = list->CtlGetChildArea();
    ASSERT_EQ(area->bottom - area->top, 100);

    const std::u16string sub = Root() + u"sub/";
    Folder("sub/x");
    // f* matches only f0 to f6; the two folders are listed anyway, making nine rows.
    list->DirListSetPattern(u"f*");
    list->DirListSetPath(Root().c_str());
    Draw(list);
    // Folders sub and Zeta, then f0..f6: nine rows, five in the first column.
    ASSERT_EQ(draw.texts.size(), 9u);
    const int32_t top0 = area->top;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(draw.texts[size_t(i)].y, top0 + 17 + 20 * i) << i;
    EXPECT_EQ(draw.texts[5].y, top0 + 17);
    EXPECT_GT(draw.texts[5].x, draw.texts[0].x);
    const int32_t firstX = draw.texts[0].x;
    const std::u16string first = draw.texts[0].text;
    const std::u16string sixth = draw.texts[5].text;

    // Scrolled by one, the second column starts where the first was.
    auto* bar = static_cast<IScrollBarCtl*>(list->DbFindChildId(2));
    ASSERT_NE(bar, nullptr);
    // The position counts columns. The list learns of the change only from MSG_ScrollNotify naming
    // bar id 2.
    bar->ScrollSetPos(1.0);
    MSGS_CtlNotify n{2, bar, 0};
    list->Msg(MSG_ScrollNotify, &n);
    Draw(list);
    EXPECT_EQ(draw.Find(sixth)->x, firstX);
    const MeasureDraw::Text* gone = draw.Find(first);
    EXPECT_TRUE(gone == nullptr || gone->x < area->left) << "the first column lies left of the view, not over the second";
    // Presses are hit-tested against the scrolled places.
    Press(list, sixth);
    ASSERT_EQ(top->chosen.size(), 1u);
    EXPECT_EQ(top->chosen[0].name, sixth);
}

// The list keeps its names' sizes, their matches and its layout between
// drawings; after each kind of change it must draw, and answer presses,
// exactly as a list made fresh in the final state.
TEST_F(FolderList, AfterAChangeTheListDrawsAsAFreshListDoes)
{
    // f0, f3, f6 and f9 end in .kvdwg and the other eight in .txt, so both *.txt and f* change
    // which rows show.
    for (int i = 0; i < 12; ++i)
        File("f" + std::to_string(i) + (i % 3 == 0 ? ".kvdwg" : ".txt"));
    File("sub/in.txt");
    struct State {
        std::u16string pattern = u"*";
        std::u16string folder;   // below the tree's root
        int32_t charWidth = MeasureDraw::kCharWidth;
        int32_t height = 200;
        std::u16string added;    // a name delivered after the listing
    };
    // Sends what differs between the two states; a new list is sent all.
    const auto apply = [&](IDirListCtl* list, const State* was, const State& now) {
        // The measuring double's width per character sets every measured name size, so a change
        // alters the layout without any message to the list.
        draw.charWidth = now.charWidth;
        if (!was || now.pattern != was->pattern)
            list->DirListSetPattern(now.pattern.c_str());
        if (!was || now.folder != was->folder)
            list->DirListSetPath((Root() + now.folder).c_str());
        // Only a list that already exists is moved and resized; a fresh one gets its height from
        // MakeList.
        if (was && now.height != was->height) {
            const CTRLLOC loc = CtlAt(0, 0, 600, float(now.height));
            list->CtlSetLoc(&loc);
            RECT all{0, 0, 1000, 1000};
            top->CtlResize(&all);
        }
        if (!now.added.empty() && (!was || now.added != was->added)) {
            const std::u16string path = Root() + now.folder + now.added;
            // The entry is sent as a message only; no such file is made on disk.
            MSGS_SysFileFound found{path.c_str(), 0, 0};
            list->Msg(MSG_DirListAddEntry, &found);
        }
    };
    const State start;
    struct Case {
        const char* what;
        State now;
    };
    const Case cases[] = {
        {"pattern", State{u"*.txt", u"", MeasureDraw::kCharWidth, 200, u""}},
        {"font size", State{u"*", u"", 14, 200, u""}},
        {"narrower font", State{u"*", u"", 3, 200, u""}},
        {"height", State{u"*", u"", MeasureDraw::kCharWidth, 140, u""}},
        {"folder", State{u"*", u"sub/", MeasureDraw::kCharWidth, 200, u""}},
        {"name added", State{u"*", u"", MeasureDraw::kCharWidth, 200, u"zz-late.txt"}},
        {"pattern and font", State{u"f*", u"", 7, 200, u""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case makes two new lists under the same top, which keeps them until TearDown.
        IDirListCtl* kept = MakeList();
        apply(kept, nullptr, start);
        Draw(kept);
        ASSERT_FALSE(draw.texts.empty());
        apply(kept, &start, c.now);
        Draw(kept);
        // A copy, since drawing the fresh list refills draw.texts.
        const std::vector<MeasureDraw::Text> changed = draw.texts;

        IDirListCtl* fresh = MakeList(600, c.now.height);
        apply(fresh, nullptr, c.now);
        Draw(fresh);
        // Names and places must match row for row.
        ASSERT_EQ(changed.size(), draw.texts.size());
        for (size_t k = 0; k < changed.size(); ++k) {
            EXPECT_EQ(changed[k].text, draw.texts[k].text) << k;
            EXPECT_EQ(changed[k].x, draw.texts[k].x) << k;
            EXPECT_EQ(changed[k].y, draw.texts[k].y) << k;
        }
        // A press on the last name drawn chooses it.
        const std::u16string last = draw.texts.back().text;
        top->chosen.clear();
        Press(fresh, last);
        ASSERT_EQ(top->chosen.size(), 1u);
        EXPECT_EQ(top->chosen[0].name, last);
        // Puts the width back so the next case starts from the start state.
        draw.charWidth = MeasureDraw::kCharWidth;
    }
}

TEST_F(FolderList, AnEmptyFolderListsThePlacesAsFolders)
{
    Folder("Docs");
    Folder("cfg");
    // The places file names a documents folder as $HOME/Docs, which the list is expected to show
    // with the root put in for $HOME.
    std::ofstream(root + "/cfg/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    const std::string savedCfg = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    // Both variables are changed only around DirListSetPath. The places are therefore read when
    // the path is set, not when the list is drawn.
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/cfg").c_str(), 1);
    // A large list, so that every place fits in the drawing.
    IDirListCtl* list = MakeList(2000, 800);
    list->DirListSetPattern(u"*");
    list->DirListSetPath(u"");
    setenv("HOME", savedHome.c_str(), 1);
    setenv("XDG_CONFIG_HOME", savedCfg.c_str(), 1);

    Draw(list);
    const std::vector<std::u16string> names = draw.Names();
    // More places may follow the three checked here.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], u"/");
    EXPECT_EQ(names[1], Root());
    EXPECT_EQ(names[2], Root() + u"Docs/");
    Press(list, u"/");
    Press(list, Root() + u"Docs/");
    ASSERT_EQ(top->chosen.size(), 2u);
    EXPECT_EQ(top->chosen[0].name, u"/");
    EXPECT_EQ(top->chosen[0].isDir, 1);
    EXPECT_EQ(top->chosen[1].isDir, 1);
}

TEST_F(FolderList, ANameThatIsNotValidTextIsShownButCannotBeChosen)
{
    // The file name holds a byte that is not valid UTF-8.
    std::ofstream(root + "/bad\xff.txt") << "x";
    IDirListCtl* list = MakeList();
    list->DirListSetPattern(u"*.txt");
    list->DirListSetPath(Root().c_str());
    Draw(list);
    // The bad byte is drawn as U+FFFD, so the shown name matches no real file and a press on it
    // chooses nothing.
    const std::u16string shown = u"bad\uFFFD.txt";
    ASSERT_NE(draw.Find(shown), nullptr);
    Press(list, shown);
    EXPECT_TRUE(top->chosen.empty());
}

TEST_F(FolderList, TheKeywordMakersReadTheirFields)
{
    struct Case {
        const char16_t* line;
        CtlMakerFn maker;
        // The kind expected from MSG_DbOType.
        uint32_t kind;   // 0: no control
    };
    const Case cases[] = {
        {u"1240,PARENT,10,70,-10,-76,0", MakeDirListCtl, DBOTYPE_DIRLIST},
        {u"1230,PARENT,10,35,-10,24,0", MakeDirPathCtl, DBOTYPE_DIRPATH},
        {u"7,LEFT,0,0,0,0,5,1,2", MakeDividerBar, DBOTYPE_PSPAGE},
        {u"7,LEFT,0,0,0,0,5,1", MakeDividerBar, 0},   // both integers are required
        {u"x,PARENT,10,35,-10,24,0", MakeDirPathCtl, 0},
    };
    for (const Case& c : cases) {
        const char16_t* cursor = c.line;
        IMObject* parent = top;
        // The maker reads fields from the cursor and returns null when a line does not parse, as
        // the last two cases expect.
        IMObject* made = c.maker(&cursor, &parent);
        EXPECT_EQ(made ? MsgU32(made->Msg(MSG_DbOType, nullptr)) : 0u, c.kind);
    }
}

// ---- The folder path line ------------------------------------------------------

TEST_F(FolderList, TheUpIconCutsThePathByOneFolderAndTellsTheParent)
{
    struct Case {
        const char16_t* path;
        const char16_t* up;
    };
    const Case cases[] = {
        {u"/a/b/", u"/a/"}, {u"/a/b", u"/a/"}, {u"/a/", u"/"},  {u"/", u""},
        {u"name", u""},     {u"", u""},        {u"\\a\\b\\", u"/a/"},
    };
    const CTRLLOC loc = CtlAt(0, 0, 300, 24);
    IDirPathCtl* path = MakeDirPathCtl(top, kPathId, &loc);
    ASSERT_NE(path, nullptr);
    IMObject* icon = path->DbFindChildId(kPathId + 1);
    ASSERT_NE(icon, nullptr);
    // A new path line starts empty.
    EXPECT_EQ(std::u16string(path->DirGetPath()), u"");
    for (const Case& c : cases) {
        top->paths.clear();
        path->DirSetPath(c.path);
        // Sent straight to the path line as if the icon had been pressed.
        MSGS_BtnNotify n{kPathId + 1, icon, 1};
        path->Msg(MSG_BtnNotify, &n);
        EXPECT_EQ(std::u16string(path->DirGetPath()), c.up);
        ASSERT_EQ(top->paths.size(), 1u);
        // Exactly one path notice goes to the parent, even when the new path is empty.
        EXPECT_EQ(top->paths[0], c.up);
    }
}

TEST_F(FolderList, ThePathLineDrawsItsPathAfterTheIcon)
{
    const CTRLLOC loc = CtlAt(10, 20, 300, 24);
    IDirPathCtl* path = MakeDirPathCtl(top, kPathId, &loc);
    RECT area{0, 0, 1000, 1000};
    top->CtlResize(&area);
    path->DirSetPath(u"/home/user/");
    draw.texts.clear();
    path->CtlDraw();
    const RECT r = *path->CtlGetRect();
    ASSERT_EQ(draw.texts.size(), 1u);
    EXPECT_EQ(draw.texts[0].text, u"/home/user/");
    // The text begins 30 pixels right of the line's left edge, after the icon.
    EXPECT_EQ(draw.texts[0].x, r.left + 30);
    EXPECT_EQ(draw.texts[0].y, r.bottom - (r.bottom - r.top - 15) / 2 - 2);
}

// ---- The divider bar -------------------------------------------------------------

namespace {

// Accepts or refuses every step and keeps them.
class DragTarget : public IMObject {
public:
    // Answers only drag steps; any other message gets null.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_CtlDividerDrag)
            return nullptr;
        steps.push_back(*static_cast<MSGS_CtlDividerDrag*>(parm));
        return MsgParmBool(accept);
    }
    bool accept = true;
    std::vector<MSGS_CtlDividerDrag> steps;
};

// Keeps where the pointer was put.
class WarpWinMgr : public FakeWinMgr {
public:
    // Keeps each pointer move and passes every other message on to the base fake.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_WinMgrSetCursorPos) {
            warps.push_back(*static_cast<MSGS_WinMgrPoint*>(parm));
            return nullptr;
        }
        return FakeWinMgr::Msg(id, parm);
    }
    std::vector<MSGS_WinMgrPoint> warps;
};

} // namespace

class DividerBar : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hWinMgr] = &winMgr;
        top = new NoticeTop();
        top->CtlSetDraw(&draw);
    }
    void TearDown() override
    {
        top->Release();
        pgp[hWinMgr] = nullptr;
        KvCoreFixture::TearDown();
    }
    void Layout()
    {
        RECT area{0, 0, 299, 199};
        top->CtlResize(&area);
    }
    void Mouse(IControl* bar, int32_t code, int32_t x, int32_t y)
    {
        // The screen point is the window point moved by (1000, 500), so a warp shows which of the
        // two it used: a press at (100, 100) is at (1100, 600) on the screen.
        MOUSEPKT p = FolderPacket(code, x, y, x + 1000, y + 500);
        bar->Msg(MSG_CtlMouse, &p);
    }

    WarpWinMgr winMgr;
    MeasureDraw draw;
    DragTarget target;
    NoticeTop* top = nullptr;
};

TEST_F(DividerBar, ADragResizesTheControlBeforeItUnlessTheTargetRefuses)
{
    struct Case {
        bool vertical;
        bool accept;
        int32_t expectSize;
    };
    // The page starts 100 thick, and each case drags 30 pixels.
    const Case cases[] = {
        {true, true, 130},
        {true, false, 100},
        {false, true, 130},
        {false, false, 100},
    };
    for (const Case& c : cases) {
        target.steps.clear();
        winMgr.warps.clear();
        target.accept = c.accept;
        // The page and the bar dock on the same side, with the page first; the bar is 4 thick.
        const CTRLLOC pageLoc{int32_t(c.vertical ? CTRLLOC_LEFT : CTRLLOC_TOP), 0, 0, 0, 0, 100};
        const CTRLLOC barLoc{int32_t(c.vertical ? CTRLLOC_LEFT : CTRLLOC_TOP), 0, 0, 0, 0, 4};
        // Each case builds its own sheet and releases it, so pages do not pile up across cases.
        auto* sheet = new NoticeTop();
        sheet->CtlSetDraw(&draw);
        auto* page = new CControl(sheet, 1);
        page->CtlSetLoc(&pageLoc);
        IControl* bar = MakeDividerBar(sheet, 2, &barLoc);
        bar->CtlSetNotify(&target);
        RECT area{0, 0, 299, 199};
        sheet->CtlResize(&area);
        Mouse(bar, MC_LDOWN, 100, 100);
        EXPECT_EQ(winMgr.capture, bar);
        EXPECT_EQ(winMgr.lastCursor, c.vertical ? 2u : 1u);
        Mouse(bar, MC_LDRAG, 130, 130);
        ASSERT_EQ(target.steps.size(), 1u);
        // Only the movement along the bar's axis is reported; the other part is 0 though the drag
        // moved both ways.
        EXPECT_EQ(target.steps[0].dx, c.vertical ? 30 : 0);
        EXPECT_EQ(target.steps[0].dy, c.vertical ? 0 : 30);
        EXPECT_EQ(target.steps[0].id, 2u);
        auto* loc = static_cast<CTRLLOC*>(page->Msg(MSG_CtlGetLoc, nullptr));
        EXPECT_EQ(loc->size, c.expectSize);
        if (c.accept) {
            EXPECT_TRUE(winMgr.warps.empty());
        } else {
            // Back to where the press was, on the screen.
            ASSERT_EQ(winMgr.warps.size(), 1u);
            // A refused step puts the pointer back on the press point's screen position.
            EXPECT_EQ(winMgr.warps[0].x, 1100);
            EXPECT_EQ(winMgr.warps[0].y, 600);
        }
        Mouse(bar, MC_LUP, 130, 130);
        // The release gives up the capture.
        EXPECT_EQ(winMgr.capture, nullptr);
        sheet->Release();
    }
}

TEST_F(DividerBar, StepsAddUpFromTheLastAcceptedPoint)
{
    const CTRLLOC pageLoc{int32_t(CTRLLOC_LEFT), 0, 0, 0, 0, 100};
    const CTRLLOC barLoc{int32_t(CTRLLOC_LEFT), 0, 0, 0, 0, 4};
    auto* page = new CControl(top, 1);
    page->CtlSetLoc(&pageLoc);
    IControl* bar = MakeDividerBar(top, 2, &barLoc);
    Layout();
    // Without a notify target every step is taken.
    Mouse(bar, MC_LDOWN, 100, 10);
    Mouse(bar, MC_LDRAG, 110, 10);
    // Steps are counted from the last accepted point: +10, then -5, so 100 + 10 - 5 = 105.
    Mouse(bar, MC_LDRAG, 105, 10);
    EXPECT_EQ(static_cast<CTRLLOC*>(page->Msg(MSG_CtlGetLoc, nullptr))->size, 105);
    // The page is laid out again at its new width too.
    EXPECT_EQ(page->CtlGetRect()->right - page->CtlGetRect()->left, 105);
}

TEST_F(DividerBar, ABarWithNothingBeforeItResizesNothing)
{
    const CTRLLOC barLoc{int32_t(CTRLLOC_LEFT), 0, 0, 0, 0, 4};
    IControl* bar = MakeDividerBar(top, 2, &barLoc);
    bar->CtlSetNotify(&target);
    Layout();
    Mouse(bar, MC_LDOWN, 2, 10);
    Mouse(bar, MC_LDRAG, 40, 10);
    // The target is still told of the step, though no page precedes the bar.
    EXPECT_EQ(target.steps.size(), 1u);
    EXPECT_EQ(MsgU32(bar->Msg(MSG_DbOType, nullptr)), DBOTYPE_PSPAGE);
}
