// Every entry of every shipped menu file runs a command the command manager
// knows once the start-up has loaded the drawing plug-ins, or one that an
// issue of this round still brings (the list below, which each such issue
// empties of its rows). A menu file added to the resource folder is read
// without a change here.
//
// An entry runs its command text as typed script: leading Esc marks
// ("|"), then the command's name up to the Enter (";") or a blank, which
// at rest also ends the name. The name is typed into the real command
// manager here, as the menu's script would type it, and the manager's
// "Unknown command" alert tells that nothing takes it.

#include "../../../../libs/drawkit/tests/cmd/CmdFixture.h"

#include <KvTestText.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <drawkit/cmd/CmdRecords.h>

namespace {

namespace fs = std::filesystem;

// The issues of this round that bring commands the shipped menus run, by
// their titles.
[[maybe_unused]] constexpr const char* kPictureCommands =
    "Pictures in and out, document objects, tool palettes and data grids: IMAGE, WRIMGFILE, WRIMGCLIP, CALENDAR, "
    "DGRID, INDEX, TOOLPALETTE, PAGE, BOOK, MAKEFACTORY and the sound commands";

// Commands the shipped menus run that are still to come, each with the
// issue that builds it. An issue that registers a command takes its row
// out; the list ends empty.
struct ToCome {
    const char16_t* name;
    const char* issue;
};
const std::vector<ToCome> kToCome = {
};

// Menus whose entries go first to the object that opened the menu: their
// whole command text is looked up in its word list (without regard to
// case), and only a text it does not take reaches the command manager.
// The more particular rows come first; the first row that holds the menu
// decides.
constexpr char16_t kObjectWords[] =
    u"EDIT;\0ERASE;\0FACTORY;\0MAKERSC;\0IMPORT;\0EXPORT;\0RUN;\0\n\0RESIZE;\0TXEDIT;\0FACTORY1;\0ZEXT;\0ZOBJ;\0"
    u"ZOBJWIN;\0TOOLTIP;\0LCLICK;\0MCLICK;\0RCLICK;\0DBLCLICK;\0DROPRCV;\0DROPON;\0TAG;\0OPENALL;\0NAMETOOLBAR;\0"
    // The text objects' own: the text-edit dialog of a multi-line text.
    u"EDITTEXT;\0";
struct Opener {
    int32_t firstMenu;
    int32_t lastMenu;
    const char16_t* words;
};
// The paragraph text, the book and the page take their own commands too;
// the paragraph text's menu opens the windows of calendar days as well.
constexpr char16_t kPTextWords[] = u"EDIT;\0FACTORY;\0TXEDIT;\0RTL;\0OUTLINE;\0AUTOSIZE;\0CLIPTXT;\0ZOBJWIN;\0";
constexpr char16_t kBookWords[] =
    u"EDIT;\0FACTORY;\0RTL;\0OUTLINE;\0QEDIT;\0PRINTBKGND;\0NEXTPAGE;\0PRIORPAGE;\0ADDPAGE;\0FIRSTPAGE;\0"
    u"LASTPAGE;\0NAMEDPAGE;\0MAKEINDEX;\0PRINTALL;\0PRINTPAGE;\0SHOWMARGIN;\0";
constexpr char16_t kPageWords[] = u"EDIT;\0FACTORY;\0RTL;\0OUTLINE;\0QEDIT;\0SHOWMARGIN;\0";
// The image object takes its picture commands.
constexpr char16_t kImageWords[] =
    u"EDIT;\0FACTORY;\0RESIZE;\0ZOBJWIN;\0IMGRELOAD;\0IMGEXTRACT;\0CLIPIMG;\0";
const Opener kOpeners[] = {
    {122, 122, kImageWords},                                          // the image object
    {107, 107, kPTextWords},                                          // the paragraph text
    {114, 114, kBookWords},                                           // the book
    {115, 115, kPageWords},                                           // the page
    {105, 105, u"NEWLYR;\0DELLYR;\0NESTLYR;\0UNNESTLYR;\0"},          // the layer grid
    {108, 108, u"INSTPROP;\0SESSIONPROP;\0DOCPROP;\0VIEWPROP;\0"},   // the drawing document
    {119, 119, u"NEWSHEET;\0DELSHEET;\0"},                             // the sheets grid
    {100, 122, kObjectWords},                                         // the drawing object
    {199, 199, kObjectWords},                                         // its event kinds
};

// Menus no reader opens: the files park lines there.
constexpr int32_t kParkedMenus[] = {999, 9108};

// One entry that runs a command through the command manager.
struct Entry {
    std::string where;   // file, set, menu and label, for the failure text
    std::u16string name;
};

// The position (from 1) of text in a NUL-separated list, letters compared
// without regard to case; 0 when it is not there.
uint32_t FindWord(const char16_t* list, const std::u16string& text)
{
    MSGS_SvcFindStr m{list, text.c_str()};
    return MsgU32(pgp[hServices]->Msg(MSG_SvcFindStr, &m));
}

// The name a command text starts: after its leading Esc marks, up to the
// Enter or a blank.
std::u16string CommandName(const char16_t* command)
{
    const std::u16string_view text(command);
    const size_t start = text.find_first_not_of(u'|');
    if (start == std::u16string_view::npos)
        return {};
    const size_t end = text.find_first_of(u"; ", start);
    return std::u16string(text.substr(start, end == std::u16string_view::npos ? end : end - start));
}

bool TakenByOpener(int32_t menu, const char16_t* command)
{
    for (const Opener& o : kOpeners)
        if (menu >= o.firstMenu && menu <= o.lastMenu)
            return FindWord(o.words, command) != 0;
    return false;
}

// The shipped menu files: every ".mnu" below the resource folder, in a
// fixed order.
std::vector<fs::path> ShippedMenuFiles()
{
    std::vector<fs::path> files;
    const char* src = std::getenv("KV_SOURCE_DIR");
    if (!src)
        return files;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(fs::path(src) / "rsc", ec))
        if (e.is_regular_file() && e.path().extension() == ".mnu")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The file's entries that reach the command manager, read by the real menu
// manager.
std::vector<Entry> CommandEntries(const fs::path& file)
{
    std::vector<Entry> entries;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 8-bit text, one unit a byte, as the manager reads it.
    const std::u16string text(bytes.begin(), bytes.end());
    ObjRef<IMenuMgr> menus(MakeMenuMgr());
    menus->MenuMgrParse(text.c_str());
    for (uint32_t set = kMenuSetFirstFile; set <= kMenuSetLastFile; ++set) {
        const MENUITEM* e = menus->MenuMgrGetSet(set);
        for (; e && e->menu; ++e) {
            if (!e->command || !*e->command)
                continue;
            if (std::find(std::begin(kParkedMenus), std::end(kParkedMenus), e->menu) != std::end(kParkedMenus))
                continue;
            if (TakenByOpener(e->menu, e->command))
                continue;
            const std::u16string name = CommandName(e->command);
            if (name.empty())
                continue;
            entries.push_back({file.filename().string() + " set " + std::to_string(set) + " menu " +
                                   std::to_string(e->menu) + " \"" + KvNarrow(e->label ? e->label : u"") + "\"",
                               name});
        }
    }
    return entries;
}

// The system object in front of the real one, keeping the program's end to
// itself: EXIT and QUIT, typed to see whether they are known, would
// otherwise end the run.
class QuitKeeper : public ISystem {
public:
    explicit QuitKeeper(IMObject* real) : m_real(real) {}
    void* Msg(uint32_t id, void* parm) override
    {
        return id == MSG_SysQuit ? nullptr : m_real->Msg(id, parm);
    }

private:
    IMObject* m_real;
};

class ShippedMenuCommands : public CmdFixture {
protected:
    void SetUp() override
    {
        CmdFixture::SetUp();
        // Every plug-in of the built plug-in folder, loaded through the
        // plug-in manager as the start-up script's LOADXP loads them; their
        // objects go into the plug-in list, which the real master list
        // makes in place of the fixture's double.
        pgp[hDbMasterList] = nullptr;
        ml = DbInitMasterList();
        ASSERT_NE(ml, nullptr);
        // The program makes the plug-in manager before the command manager,
        // and the new manager clears the command slots: the fixture's
        // command manager keeps its base command through it.
        IMObject* base = pgp[hBaseCmd];
        IMObject* current = pgp[hCurCmd];
        plugins = MakeXPMgr();
        pgp[hBaseCmd] = base;
        pgp[hCurCmd] = current;
        pgp[hXPMgr] = plugins;
        std::vector<fs::path> files;
        for (const fs::directory_entry& e : fs::directory_iterator(KV_PLUGIN_DIR))
            if (e.path().extension() == ".xp")
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files)
            ASSERT_NE(plugins->XPLoad(KvWide(file.string()).c_str(), kXPLoadNow), nullptr) << file;
    }
    void TearDown() override
    {
        if (mgr)
            mgr->CmdMgrAbortAll();
        if (pgp[hXPMgr] == plugins && plugins)
            plugins->Release();
        pgp[hXPMgr] = &xpMgr;
        if (ml)
            ml->Release();
        CmdFixture::TearDown();
    }

    // Whether typing the name at rest starts something rather than the
    // "Unknown command" alert. Whatever started is aborted again.
    bool Knows(const std::u16string& name)
    {
        const auto known = m_known.find(name);
        if (known != m_known.end())
            return known->second;
        IMObject* real = pgp[hSystem];
        QuitKeeper system(real);
        pgp[hSystem] = &system;
        ClearAlert();
        Type(name);
        const bool unknown = AlertText() == std::u16string(RscText(kRscCmdUnknown)) + name;
        mgr->CmdMgrAbortAll();
        pgp[hSystem] = real;
        m_known[name] = !unknown;
        return !unknown;
    }

    IDbMasterList* ml = nullptr;
    IXPMgr* plugins = nullptr;

private:
    std::map<std::u16string, bool> m_known;
};

TEST_F(ShippedMenuCommands, EveryEntryRunsARegisteredCommandOrOneAnIssueOfThisRoundBrings)
{
    const std::vector<fs::path> files = ShippedMenuFiles();
    ASSERT_FALSE(files.empty());
    ASSERT_FALSE(Knows(u"NOSUCHCOMMAND")) << "the probe must tell an unknown name";
    ASSERT_TRUE(Knows(u"LINE")) << "the drawing-commands plug-in must have registered its commands";

    std::u16string toCome;   // the names, NUL-separated, for the look-up
    for (const ToCome& row : kToCome)
        toCome.append(row.name).push_back(u'\0');
    std::vector<bool> named(kToCome.size(), false);

    size_t checked = 0;
    for (const fs::path& file : files) {
        for (const Entry& e : CommandEntries(file)) {
            ++checked;
            const uint32_t row = FindWord(toCome.c_str(), e.name);
            if (row)
                named[row - 1] = true;
            if (!Knows(e.name) && !row)
                ADD_FAILURE() << e.where << " runs " << KvNarrow(e.name.c_str())
                              << ", which nothing registers and no issue of this round brings";
        }
    }
    EXPECT_GT(checked, 0u);
    for (size_t i = 0; i < kToCome.size(); ++i) {
        const ToCome& row = kToCome[i];
        EXPECT_FALSE(Knows(row.name)) << KvNarrow(row.name) << " is registered now: its row (\"" << row.issue
                                      << "\") goes";
        EXPECT_TRUE(named[i]) << KvNarrow(row.name) << ": no shipped menu runs it any more, so its row goes";
    }
}

// Each submenu opens with one "Back" (or "Main") line naming its number; two
// submenus given the same number would show as one menu holding both lists.
TEST(ShippedMenuFiles, EachSubmenuNumberBelongsToOneSubmenu)
{
    const std::vector<fs::path> files = ShippedMenuFiles();
    ASSERT_FALSE(files.empty()) << "KV_SOURCE_DIR must name the source folder";
    size_t submenus = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::map<std::string, int> heads;
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> fields;
            std::string field;
            std::istringstream parts(line);
            while (std::getline(parts, field, ','))
                fields.push_back(field);
            if (fields.size() >= 5 && fields[2] == "1" && (fields[4] == "back" || fields[4] == "main"))
                ++heads[fields[0]];
        }
        submenus += heads.size();
        for (const auto& [menu, count] : heads)
            EXPECT_EQ(count, 1) << file.filename().string() << ": menu " << menu << " is opened by " << count
                                << " submenus";
    }
    EXPECT_GT(submenus, 0u) << "no submenu was found: the files' form has changed";
}

}  // namespace
