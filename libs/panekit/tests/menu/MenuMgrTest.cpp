/*
 * Tests the menu manager through the fixture's own instance. Text sets are parsed and their
 * records checked field by field, icons are resolved from packs, files or resource numbers,
 * accelerators are matched against a modifier double, and menus are built depth first into a
 * recording double. Sets are also edited, loaded from enumerated files and loaded from pack
 * entries. Most tests go through Parse, which puts set 5's title line in front of a body, so each
 * call replaces set 5 and Rows reads it back up to the terminator. Doubles put into the window and
 * script manager slots are released by the fixture's TearDown.
 */
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "MenuFixture.h"

namespace {

// Must agree with the number at the start of kHead, since Rows(kSet) reads what Parse wrote.
constexpr uint32_t kSet = 5;
// The number before the first space selects the set, the rest is its title, and CRLF ends the
// line.
const std::u16string kHead = u"5 Test menus\r\n";

class MenuMgrTest : public MenuFixture {
protected:
    // Returns whether the parse was clean; as the cases below show, a false result can still leave
    // records in the set.
    bool Parse(const std::u16string& body) { return m_menus->MenuMgrParse((kHead + body).c_str()); }
};

// One entry line, its record and whether the file still parses cleanly.
struct LineCase {
    // The entry line is given without its line end; the other fields are the expected record, with
    // null wherever the record's pointer stays null, and clean is Parse's expected result.
    const char16_t* line;
    int32_t menu, item, id;
    const char16_t* label;
    const char16_t* accel;
    uint16_t key, flags;
    const char16_t* iconName;
    const char16_t* command;
    bool clean;
};

TEST_F(MenuMgrTest, EntryLinesCutIntoTheirFields)
{
    // Worked readings: "^O" is Ctrl with O, so key 0x4F-0x40 = 0x0F; F-keys become 0xF100 plus the
    // number (F10 gives 0xF10A), in either case; spelled modifiers keep the key name's first
    // letter ("Del" gives 0x44). Commas past the fifth field stay in the command, a leading '>' or
    // '<' becomes an arrow, numbers take hex and signs, and the icon drops its extension. A lone
    // "14" leaves the label null, but "2,3" gives an empty label.
    const LineCase cases[] = {
        {u"2,1,0,Open Another\t^O,Nothing.ico,|OPEN;", 2, 1, 0, u"Open Another", u"^O", 0x0F, MIF_CTRL, u"Nothing",
         u"|OPEN;", true},
        {u"4,1,0,Redraw\tF5,,REDRAW;", 4, 1, 0, u"Redraw", u"F5", 0xF105, 0, nullptr, u"REDRAW;", true},
        {u"4,1,0,Ten\tF10,,A;", 4, 1, 0, u"Ten", u"F10", 0xF10A, 0, nullptr, u"A;", true},
        {u"4,1,0,Twelve\tF12,,A;", 4, 1, 0, u"Twelve", u"F12", 0xF10C, 0, nullptr, u"A;", true},
        {u"4,1,0,One\tF1,,A;", 4, 1, 0, u"One", u"F1", 0xF101, 0, nullptr, u"A;", true},
        {u"4,1,0,Three\tf3,,A;", 4, 1, 0, u"Three", u"f3", 0xF103, 0, nullptr, u"A;", true},
        {u"4,1,0,Letter\tF,,A;", 4, 1, 0, u"Letter", u"F", 0x46, 0, nullptr, u"A;", true},
        {u"4,1,0,Del\tctrl+alt+Del,,A;", 4, 1, 0, u"Del", u"ctrl+alt+Del", 0x44, MIF_CTRL | MIF_ALT, nullptr, u"A;",
         true},
        {u"91,9,0,Screen Capture\tCTRL+SHIFT+C,,|SCREENCAP;", 91, 9, 0, u"Screen Capture", u"CTRL+SHIFT+C", 0x43,
         MIF_CTRL | MIF_SHIFT, nullptr, u"|SCREENCAP;", true},
        {u"10,1,0,Browser,,BROWSER;;", 10, 1, 0, u"Browser", nullptr, 0, 0, nullptr, u"BROWSER;;", true},
        {u"73,1,0,Mid,,MID2;EPTS;^D;EPTS;^D;", 73, 1, 0, u"Mid", nullptr, 0, 0, nullptr, u"MID2;EPTS;^D;EPTS;^D;",
         true},
        {u"7,1,0,Commas,,A,B,C", 7, 1, 0, u"Commas", nullptr, 0, 0, nullptr, u"A,B,C", true},
        {u"14", 14, 0, 0, nullptr, nullptr, 0, 0, nullptr, nullptr, true},
        {u"105,0,0,> Nest Layer,,NESTLYR;", 105, 0, 0, u"\u2192 Nest Layer", nullptr, 0, 0, nullptr, u"NESTLYR;",
         true},
        {u"50,-5,1,<Back,,", 50, -5, 1, u"\u2190Back", nullptr, 0, 0, nullptr, u"", true},
        {u"0x10, -0x3,+2,Hex,,", 16, -3, 2, u"Hex", nullptr, 0, 0, nullptr, u"", true},
        {u"54,-5,1,Back...,back", 54, -5, 1, u"Back...", nullptr, 0, 0, u"back", nullptr, false},
        {u"54,-5,1,No icon", 54, -5, 1, u"No icon", nullptr, 0, 0, nullptr, nullptr, false},
        {u"2,3", 2, 3, 0, u"", nullptr, 0, 0, nullptr, nullptr, false},
    };
    // Each case is parsed alone, so the set holds exactly one record and then the terminator.
    for (const LineCase& c : cases) {
        const std::u16string line = c.line;
        // Narrowing each char16_t is enough for the trace because every case line is plain ASCII.
        SCOPED_TRACE(std::string(line.begin(), line.end()));
        EXPECT_EQ(Parse(std::u16string(c.line) + u"\r\n"), c.clean);
        const auto rows = Rows(kSet);
        ASSERT_EQ(rows.size(), 1u);
        const MENUITEM* r = rows[0];
        EXPECT_EQ(r->menu, c.menu);
        EXPECT_EQ(r->item, c.item);
        EXPECT_EQ(r->id, c.id);
        EXPECT_EQ(Text(r->label), Text(c.label));
        EXPECT_EQ(Text(r->accelText), Text(c.accel));
        EXPECT_EQ(r->key, c.key);
        EXPECT_EQ(r->flags, c.flags);
        EXPECT_EQ(Text(r->iconName), Text(c.iconName));
        EXPECT_EQ(Text(r->command), Text(c.command));
        // None of these icon names resolves to an image here, so every record keeps a null image.
        EXPECT_EQ(r->image, nullptr);
        EXPECT_EQ(r->reserved, 0u);
        // Reads one past the last row; Rows stops at menu 0, so this is the only check on the
        // terminator itself.
        EXPECT_EQ(r[1].menu, 0) << "the terminator follows";
    }
}

TEST_F(MenuMgrTest, LineStructureCommentsEmptyLinesAndEndings)
{
    // Every kind of line end, a comment, empty lines and a separator.
    EXPECT_TRUE(Parse(u"// a comment, with commas\r\n\r\n2,1,0,A,,a;\n\n2\r2,1,0,B,,b;\r\n"));
    // CR, LF and CRLF each end a line, while the comment and the empty lines add no record; the
    // bare "2" becomes a menu-2 separator with a null label.
    auto rows = Rows(kSet);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Text(rows[0]->label), u"A");
    EXPECT_EQ(Text(rows[0]->command), u"a;");
    EXPECT_EQ(rows[1]->menu, 2);
    EXPECT_EQ(rows[1]->label, nullptr);
    EXPECT_EQ(Text(rows[2]->label), u"B");

    // A line of plain words reads as menu 0 and hides everything behind it.
    EXPECT_FALSE(Parse(u"2,1,0,A,,a;\r\nsome plain words\r\n2,1,0,B,,b;\r\n"));
    // The plain-words line reads as menu 0, which is the terminator, so B is never seen and the
    // parse is not clean.
    rows = Rows(kSet);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0]->label), u"A");

    // A last line without its line end becomes the terminator.
    EXPECT_TRUE(Parse(u"2,1,0,A,,a;\r\n2,1,0,B,,b;"));
    // The unterminated B line became the terminator, so only A remains.
    rows = Rows(kSet);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0]->label), u"A");
}

TEST_F(MenuMgrTest, TheFirstLineNamesTheSet)
{
    // The title alone: one terminating record and a clean parse.
    EXPECT_TRUE(m_menus->MenuMgrParse(u"1 Minimal Main program menubar\r\n"));
    // With only a title the set still exists, and its first record is already the terminator.
    ASSERT_NE(m_menus->MenuMgrGetSet(1), nullptr);
    EXPECT_EQ(m_menus->MenuMgrGetSet(1)->menu, 0);

    // The number ended by a lone LF: the next line is taken for the title.
    EXPECT_TRUE(m_menus->MenuMgrParse(u"3\n2,1,0,Skipped,,s;\n2,1,0,Kept,,k;\n"));
    // "3" ended by a lone LF makes the Skipped line the title, so only Kept becomes a record.
    auto rows = Rows(3);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0]->label), u"Kept");

    // Leading spaces and hex are accepted: 0x3F is set 63, the highest number taken, since 64 is
    // refused below.
    EXPECT_TRUE(m_menus->MenuMgrParse(u"  0x3F hex set\r\n2,1,0,X,,x;\r\n"));
    EXPECT_EQ(Rows(63).size(), 1u);

    // Refused numbers leave the named set as it was.
    for (const char16_t* text : {u"0 zero\r\n2,1,0,N,,n;\r\n", u"64 high\r\n2,1,0,N,,n;\r\n",
                                 u"-3 negative\r\n2,1,0,N,,n;\r\n", u"Menus\r\n2,1,0,N,,n;\r\n", u""}) {
        // Zero, 64, a negative number, a word and an empty text are each refused, and set 3 keeps
        // its one row.
        EXPECT_FALSE(m_menus->MenuMgrParse(text));
        EXPECT_EQ(Rows(3).size(), 1u);
    }
    EXPECT_FALSE(m_menus->MenuMgrParse(nullptr));
    // Set numbers outside 1 to 63 have no set.
    EXPECT_EQ(m_menus->MenuMgrGetSet(0), nullptr);
    EXPECT_EQ(m_menus->MenuMgrGetSet(64), nullptr);
    EXPECT_EQ(m_menus->MenuMgrGetSet(0xFFFFFFFFu), nullptr);
}

TEST_F(MenuMgrTest, IconsComeFromPacksFilesOrResourceNumbers)
{
    char dir[] = "/tmp/kvmenuXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string folder = std::string(dir) + "/";
    {
        ObjRef<IImage> pic(MakeImage(4, 4));
        const std::u16string path(folder.begin(), folder.end());
        ASSERT_TRUE(pic->ImgSaveFile((path + u"own.bmp").c_str()));
        // The resource script holds only END; it exists so that loading it sets the icon folder.
        std::ofstream(folder + "any.rsc") << "END\r\n";
        // Reading a script from disk makes its folder the one icons are
        // looked for in.
        GPObj<IRscMgr>(hRscMgr)->RscLoadFile((path + u"any.rsc").c_str());
    }
    // Four routes: close.bmp from the pack, own.bmp from the folder, 51.png naming resource 51,
    // and lost.one.ico found nowhere.
    EXPECT_TRUE(Parse(u"2,1,0,Pack,close.bmp,a;\r\n2,1,0,File,own.bmp,b;\r\n2,1,0,Number,51.png,c;\r\n"
                      u"2,1,0,Lost,lost.one.ico,d;\r\n"));
    auto rows = Rows(kSet);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[0]->image, nullptr);
    EXPECT_EQ(rows[0]->iconName, nullptr);
    ASSERT_NE(rows[1]->image, nullptr);
    EXPECT_EQ(rows[1]->image->ImgGetBits()->width, 4u);
    EXPECT_EQ(rows[1]->flags & MIF_MARKED, 0);
    // A number names the resource scripts' image, which the set borrows.
    EXPECT_EQ(rows[2]->image, GPObj<IRscMgr>(hRscMgr)->RscPtr(51));
    EXPECT_NE(rows[2]->image, nullptr);
    // MIF_MARKED is the whole flag word here; it marks the image as borrowed, while the file image
    // above leaves it clear.
    EXPECT_EQ(rows[2]->flags, MIF_MARKED);
    EXPECT_EQ(Text(rows[2]->iconName), u"51");
    EXPECT_EQ(rows[3]->image, nullptr);
    // An unresolved icon keeps its name with only the last extension removed.
    EXPECT_EQ(Text(rows[3]->iconName), u"lost.one");

    // Replacing the set releases the images it owns and none it borrows.
    IImage* owned = rows[1]->image;
    IImage* borrowed = rows[2]->image;
    // The extra references keep both images alive across the reparse, so their counts can be read
    // afterwards.
    owned->AddRef();
    borrowed->AddRef();
    const int32_t borrowedRefs = borrowed->RefCount();
    // The test's AddRef plus the set's own reference: 2.
    EXPECT_EQ(owned->RefCount(), 2);
    EXPECT_TRUE(Parse(u"2,1,0,Other,,x;\r\n"));
    // The reparse dropped the set's reference to its own image, 2 down to 1, and left the borrowed
    // count alone.
    EXPECT_EQ(owned->RefCount(), 1);
    EXPECT_EQ(borrowed->RefCount(), borrowedRefs);
    owned->Release();
    borrowed->Release();
    std::system(("rm -rf " + std::string(dir)).c_str());
}

// The key is the one passed, the three flags are the double's modifier state, started is the
// expected return, and command is the script text expected to run, or null when none runs.
struct AccelCase {
    uint16_t key;
    bool shift, ctrl, alt;
    bool started;
    const char16_t* command;
};

TEST_F(MenuMgrTest, AcceleratorsMatchTheNamedModifiersOnly)
{
    auto* keys = new ModifierDouble();
    auto* scripts = new ScriptDouble();
    // Both doubles go into the global slots, where the fixture's TearDown releases them and clears
    // the slots.
    pgp[hWinMgr] = keys;
    pgp[hScriptMgr] = scripts;
    // Not clean, because the words line ends the list; Hidden after it is unreachable, which is
    // why F2 starts nothing.
    EXPECT_FALSE(Parse(u"1,-2,0,File,,\r\n2,1,0,Save\t^S,,|SAVE;\r\n2,1,0,Cap\tCTRL+SHIFT+C,,CAP;\r\n"
                       u"2,1,0,Cap2\tC,,PLAINC;\r\n2,1,0,Help\tF1,,\r\n2,1,0,Alt\tALT+X,,ALTX;\r\nwords\r\n"
                       u"2,1,0,Hidden\tF2,,HIDDEN;\r\n"));
    // A record matches when its key is equal and every modifier it names is held, and extra held
    // modifiers do not matter; the first matching record wins, so C without Shift skips Cap and
    // reaches Cap2.
    const AccelCase cases[] = {
        {0x13, false, true, false, true, u"|SAVE;"},
        {0x13, true, true, true, true, u"|SAVE;"},       // more modifiers held still match
        {0x13, false, false, false, false, nullptr},     // the required Ctrl is missing
        {0x43, true, true, false, true, u"CAP;"},
        {0x43, false, true, false, true, u"PLAINC;"},    // Shift missing: the next entry with C
        {0x43, false, false, false, true, u"PLAINC;"},
        {0xF101, false, false, false, false, nullptr},   // an empty command starts nothing
        {u'X', false, false, true, true, u"ALTX;"},
        {0xF102, false, false, false, false, nullptr},   // behind the list's end
        {0, false, false, false, false, nullptr},
    };
    for (const AccelCase& c : cases) {
        SCOPED_TRACE(c.key);
        keys->shift = c.shift;
        keys->ctrl = c.ctrl;
        keys->alt = c.alt;
        scripts->run.clear();
        EXPECT_EQ(m_menus->MenuMgrAccelerator(kSet, c.key), c.started);
        if (c.command) {
            ASSERT_EQ(scripts->run.size(), 1u);
            EXPECT_EQ(scripts->run[0], c.command);
        } else {
            EXPECT_TRUE(scripts->run.empty());
        }
    }
    // Set 9 has no records, and 200 is outside the set range.
    EXPECT_FALSE(m_menus->MenuMgrAccelerator(9, 0x13)) << "an empty set";
    EXPECT_FALSE(m_menus->MenuMgrAccelerator(200, 0x13));
}

// Keeps every entry the manager builds, with its level.
struct BuildDouble : IMObject {
    // Records each added entry's label, with "-" for a null separator label, and its nesting
    // level.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_MenuMgrAddItem) {
            auto* m = static_cast<MSGS_MenuMgrAddItem*>(parm);
            got.emplace_back(Text(m->item->label), m->level);
        }
        return nullptr;
    }
    static std::u16string Text(const char16_t* s) { return s ? s : u"-"; }
    std::vector<std::pair<std::u16string, int32_t>> got;
};

TEST_F(MenuMgrTest, BuildWalksSubmenusDepthFirstAndStopsCycles)
{
    // Menu 2 opens with a navigation entry and nests menu 3 through Sub; 6 and 7 open each other;
    // 8 opens 9, which holds only a navigation entry.
    EXPECT_TRUE(Parse(u"2,-1,1,Main...,main,\r\n2,1,0,A,,a;\r\n2,-3,0,Sub,,\r\n2\r\n2,1,0,B,,b;\r\n"
                      u"3,-2,1,Back...,back,\r\n3,1,0,C,,c;\r\n"
                      u"6,-7,0,Loop6,,\r\n7,-6,0,Loop7,,\r\n8,-9,0,OnlySub,,\r\n9,-8,1,Back,,\r\n"));
    ObjRef<BuildDouble> rec(new BuildDouble());
    EXPECT_TRUE(m_menus->MenuMgrBuildMenu(rec.Get(), kSet, 2, 0));
    // Navigation entries (Main..., Back...) are left out; Sub is recorded at level 0 and menu 3's
    // C follows it at level 1, before the separator and B.
    const std::vector<std::pair<std::u16string, int32_t>> want{{u"A", 0}, {u"Sub", 0}, {u"C", 1}, {u"-", 0}, {u"B", 0}};
    EXPECT_EQ(rec->got, want);

    // Two menus opening each other without a navigation entry: the menu
    // already open on the way is not built inside itself again.
    rec->got.clear();
    // Menu 6 is already on the path when Loop7 would open it again, so the build stops there and
    // reports no command entry.
    EXPECT_FALSE(m_menus->MenuMgrBuildMenu(rec.Get(), kSet, 6, 0));
    const std::vector<std::pair<std::u16string, int32_t>> loop{{u"Loop6", 0}, {u"Loop7", 1}};
    EXPECT_EQ(rec->got, loop);

    rec->got.clear();
    EXPECT_FALSE(m_menus->MenuMgrBuildMenu(rec.Get(), kSet, 8, 0)) << "no command entry at this level";
    EXPECT_EQ(rec->got.size(), 1u);
    // A null target and a set without records both fail.
    EXPECT_FALSE(m_menus->MenuMgrBuildMenu(nullptr, kSet, 2, 0));
    EXPECT_FALSE(m_menus->MenuMgrBuildMenu(rec.Get(), 40, 2, 0));
}

TEST_F(MenuMgrTest, SubmenusThatFanOutIntoEachOtherMakeABoundedBuild)
{
    // Sixteen menus, each with eight entries opening the next one: built
    // whole it would take 8^16 entries.
    std::u16string body;
    // Each of menus 10 to 25 gets eight "Next" lines opening menu m+1, with both digits written
    // out; menu 26 does not exist, so the chain ends there.
    for (int m = 10; m < 26; ++m) {
        for (int k = 0; k < 8; ++k) {
            const std::u16string sub = std::u16string(u"-") + char16_t(u'0' + (m + 1) / 10) + char16_t(u'0' + (m + 1) % 10);
            body += char16_t(u'0' + m / 10);
            body += char16_t(u'0' + m % 10);
            body += u"," + sub + u",0,Next,,\r\n";
        }
    }
    ASSERT_TRUE(Parse(body));
    ObjRef<BuildDouble> rec(new BuildDouble());
    m_menus->MenuMgrBuildMenu(rec.Get(), kSet, 10, 0);
    // More than 16 shows the build follows the chain past the first menu, and at most 1024 shows
    // it stays far below 8^16.
    EXPECT_GT(rec->got.size(), 16u);
    EXPECT_LE(rec->got.size(), 64u * 16u);
}

TEST_F(MenuMgrTest, EditingFlagsWordsAndInsertedRecords)
{
    EXPECT_TRUE(Parse(u"1,-1,1,Main,,\r\n1,-2,0,File,,\r\n1,-3,0,Edit,,\r\n1,-95,0,Far,,\r\n1,-4,0,Help,,\r\n"
                      u"2,1,7,A,,a;\r\n2,1,7,B,,b;\r\n"));
    // Only the first record with id 7, which is A, gets 0x30 ORed in; passing false then clears
    // 0x10, leaving 0x20.
    m_menus->MenuMgrSetItemFlags(kSet, 7, 0x30, true);
    auto rows = Rows(kSet);
    // The row pointers stay valid because no parse happens between these calls.
    EXPECT_EQ(rows[5]->flags, 0x30);
    EXPECT_EQ(rows[6]->flags, 0) << "the first match only";
    m_menus->MenuMgrSetItemFlags(kSet, 7, 0x10, false);
    EXPECT_EQ(rows[5]->flags, 0x20);

    EXPECT_EQ(m_menus->MenuMgrGetUserWord(kSet), 1u);
    m_menus->MenuMgrSetUserWord(kSet, 77);
    EXPECT_EQ(m_menus->MenuMgrGetUserWord(kSet), 77u);
    // Set 64 is out of range, so the word is not stored and 0 is read back.
    m_menus->MenuMgrSetUserWord(64, 5);
    EXPECT_EQ(m_menus->MenuMgrGetUserWord(64), 0u);

    // A new bar menu takes the number behind the last one (Far is not
    // counted) and goes in front of the trailing entry.
    char16_t label[] = u"Extra";
    MENUITEM extra{};
    extra.menu = kMenuBar;
    extra.label = label;
    // The bar menus are -2, -3 and -4, with Far's -95 not counted, so the next number is 5; the
    // item gets -5 and Extra lands before Help.
    EXPECT_EQ(m_menus->MenuMgrAddBarMenu(kSet, &extra), 5);
    EXPECT_EQ(extra.item, -5);
    rows = Rows(kSet);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(Text(rows[4]->label), u"Extra");
    EXPECT_EQ(Text(rows[5]->label), u"Help");

    char16_t last[] = u"Inserted";
    MENUITEM ins{};
    ins.menu = 2;
    ins.item = 1;
    ins.label = last;
    // The menu-2 record lands between A and B, raising the row count to nine.
    EXPECT_TRUE(m_menus->MenuMgrInsertItem(kSet, &ins));
    rows = Rows(kSet);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(Text(rows[7]->label), u"Inserted");
    EXPECT_EQ(Text(rows[8]->label), u"B");
    // Set 9 has no records, so nothing is inserted.
    EXPECT_FALSE(m_menus->MenuMgrInsertItem(9, &ins));

    // A set without a bar: the record goes behind the terminator.
    EXPECT_TRUE(Parse(u"2,1,0,A,,a;\r\n"));
    MENUITEM lone{};
    lone.item = -9;
    // With no bar entries the return is 0, the item is reset to 0, and Rows, which stops at the
    // terminator, still shows one row.
    EXPECT_EQ(m_menus->MenuMgrAddBarMenu(kSet, &lone), 0);
    EXPECT_EQ(lone.item, 0);
    EXPECT_EQ(Rows(kSet).size(), 1u);
}

TEST_F(MenuMgrTest, FilesLoadOnlyWhenEnumeratedAsMatchingFiles)
{
    char dir[] = "/tmp/kvmenuXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/t.mnu";
    // Binary mode writes CRLF exactly as given.
    std::ofstream(file, std::ios::binary) << "7 disk menus\r\n2,1,0,Disk,,d;\r\n";
    const std::u16string path(file.begin(), file.end());
    const std::u16string missing = path + u"x";
    const struct {
        const char16_t* path;
        uint32_t bits;
        bool loaded;
    } cases[] = {
        {path.c_str(), SYSFILE_FILE, true},
        {path.c_str(), SYSFILE_FOLDER_START, false},
        {missing.c_str(), SYSFILE_FILE, false},
        {nullptr, SYSFILE_FILE, false},
    };
    for (const auto& c : cases) {
        MSGS_SysFileFound found{c.path, c.bits, 0};
        EXPECT_EQ(m_menus->MenuMgrLoadFile(&found), c.loaded);
        EXPECT_EQ(Rows(7).size(), c.loaded ? 1u : 0u);
        // Emptying set 7 after each case keeps every row count tied to its own case.
        m_menus->MenuMgrParse(u"7 empty again\r\n");
    }
    // A null notice loads nothing.
    EXPECT_FALSE(m_menus->MenuMgrLoadFile(nullptr));
    std::system(("rm -rf " + std::string(dir)).c_str());
}

TEST_F(MenuMgrTest, PackEntriesLoadWhenStoredPlainly)
{
    const char text[] = "8 pack\r\n2,1,0,Packed,,p;\r\n";
    // The stored size differs from the full size, so the entry counts as compressed and is
    // ignored.
    MSGS_PackOnEntry compressed{nullptr, text, sizeof text - 1, sizeof text + 10};
    m_menus->Msg(MSG_PackOnEntry, &compressed);
    EXPECT_EQ(m_menus->MenuMgrGetSet(8), nullptr);
    // The data need not end with two zero bytes.
    MSGS_PackOnEntry plain{nullptr, text, sizeof text - 1, sizeof text - 1};
    m_menus->Msg(MSG_PackOnEntry, &plain);
    ASSERT_EQ(Rows(8).size(), 1u);
    EXPECT_EQ(Text(Rows(8)[0]->label), u"Packed");
}

TEST_F(MenuMgrTest, TheShippedMenusLoadFromTheEmbeddedPack)
{
    // Set 5: fourteen bar entries, File to Help, behind the navigation entry.
    std::vector<std::u16string> bar;
    // The navigation entry is skipped so that only the fourteen visible bar labels are counted.
    for (MENUITEM* r : Menu(5, kMenuBar))
        if (r->id != kMenuIdNavigation)
            bar.emplace_back(r->label);
    ASSERT_EQ(bar.size(), 14u);
    EXPECT_EQ(bar.front(), u"File");
    EXPECT_EQ(bar.back(), u"Help");

    // Its File menu: 17 rows and the accelerators ^O, ^P, ^S, ^A.
    std::vector<MENUITEM*> file;
    for (MENUITEM* r : Menu(5, 2))
        if (r->id != kMenuIdNavigation)
            file.push_back(r);
    EXPECT_EQ(file.size(), 17u);
    std::vector<uint16_t> ctrlKeys;
    for (MENUITEM* r : file)
        if (r->accelText && r->accelText[0] == u'^')
            ctrlKeys.push_back(r->key);
    // The letters minus 0x40: ^O 0x0F, ^P 0x10, ^S 0x13, ^A 0x01.
    for (uint16_t key : {0x0F, 0x10, 0x13, 0x01})
        EXPECT_NE(std::find(ctrlKeys.begin(), ctrlKeys.end(), key), ctrlKeys.end()) << key;
    // Icons named by the files come from the pack.
    EXPECT_NE(file[1]->image, nullptr);

    // Here the navigation entry is counted, giving 15 records.
    EXPECT_EQ(Menu(2, kMenuBar).size(), 15u);   // fourteen entries behind the navigation entry
    EXPECT_EQ(Menu(1, kMenuBar).size(), 3u);   // File, Help and Draw
    EXPECT_EQ(Menu(1, kMenuCaption).size(), 2u);
    // Menus 201, 301 and 199 exist in set 1 only, and not in sets 2 or 5.
    for (uint32_t set : {1u, 2u, 5u})
        for (int32_t menu : {201, 301, 199})
            EXPECT_EQ(Menu(set, menu).empty(), set == 1) << set << " " << menu;
}

} // namespace
