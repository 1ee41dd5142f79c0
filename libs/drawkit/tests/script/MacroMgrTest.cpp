// The macro manager: macro text read into the table, files found by path
// (plain bytes, UTF-16, any line ends), the trusted default file, running a
// macro through the script manager, and the error flag.

#include <KvCoreFixture.h>
#include <KvTestText.h>
#include <drawkit.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "drawkit/script/IMacroMgr.h"

namespace {

namespace fs = std::filesystem;

// Stands in for the script manager: keeps each text it is asked to run.
class MacroScriptDouble : public IScriptMgr {
public:
    // Only script-run requests are kept, narrowed from the UTF-16 text they point at. Every other
    // message id is ignored and answered with nullptr.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_ScriptRunText)
            ran.push_back(KvNarrow(static_cast<const char16_t*>(parm)));
        return nullptr;
    }
    std::vector<std::string> ran;
};

class MacroTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // The script manager slot points at the double, so any macro the manager runs lands in
        // m_scripts.ran instead of being executed.
        pgp[hScriptMgr] = &m_scripts;
        ASSERT_NE(MakeMacroMgr(), nullptr);
        // The process id in the folder name keeps test programs running side by side from sharing
        // or deleting each other's files.
        m_dir = fs::temp_directory_path() / ("kvmacro" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        pgp[hMacroMgr]->Release();
        // Release is expected to empty the macro manager's slot itself; the check proves it.
        EXPECT_EQ(pgp[hMacroMgr], nullptr);
        // The double is a fixture member, so the slot must not outlive it.
        pgp[hScriptMgr] = nullptr;
        fs::remove_all(m_dir);
        KvCoreFixture::TearDown();
    }
    IMacroMgr* Macros() { return GPObj<IMacroMgr>(hMacroMgr); }
    // The body a macro runs, or "-" when the name runs nothing.
    std::string Body(const char16_t* name)
    {
        m_scripts.ran.clear();
        // A run counts only if exactly one text reached the double. A true result with no text, or
        // a false result with a text, fails here.
        const bool ran = Macros()->MacroRun(name);
        EXPECT_EQ(ran, m_scripts.ran.size() == 1);
        return ran && !m_scripts.ran.empty() ? m_scripts.ran.back() : "-";
    }
    // Writes the bytes into the per-test folder and hands back the full path, widened for
    // MacroLoadFile.
    std::u16string Write(const std::string& name, const std::string& bytes)
    {
        KvWriteBytes(m_dir / name, bytes);
        return KvWide((m_dir / name).string());
    }

    MacroScriptDouble m_scripts;
    fs::path m_dir;
};

TEST_F(MacroTest, MacroTextIsReadIntoTheTable)
{
    struct Case {
        const char* text;
        bool whole;
        std::map<std::u16string, std::string> bodies;   // "-": not defined
    };
    // Cases traced from the table: later definitions replace earlier ones (A ends as "Y\n"). Names
    // match without regard to case (zz). A stray line outside a block makes the parse fail and
    // stops it, so B after it stays undefined. A block with no ENDM defines nothing but still
    // counts as whole. "MACROS" names S with no space needed. A name starting with a digit, or a
    // missing name, fails the parse. Lone CR and CRLF both become "\n".
    const Case cases[] = {
        {"MACRO ZZ\nZOUT;\nZOUT;\nENDM\n", true, {{u"ZZ", "ZOUT;\nZOUT;\n"}, {u"zz", "ZOUT;\nZOUT;\n"}}},
        {"macro A rest ignored\n  ZIN;\nendm trailing\n", true, {{u"A", "  ZIN;\n"}}},
        {"MACRO A\nX\nENDM\nMACRO A\nY\nENDM\n", true, {{u"A", "Y\n"}}},
        {"// head\n\n   \nMACRO A\n// inside\nX\n  // indented\nENDM\n// between\nMACRO B\nY\nENDM", true,
         {{u"A", "X\n"}, {u"B", "Y\n"}}},
        {"MACRO A\nX\nENDM\nstray\nMACRO B\nY\nENDM\n", false, {{u"A", "X\n"}, {u"B", "-"}}},
        {"MACRO A\nX\n", true, {{u"A", "-"}}},
        {"MACRO\nX\nENDM\n", false, {{u"X", "-"}}},
        {"MACRO 9A\nX\nENDM\n", false, {{u"A", "-"}}},
        {"MACROS\nX\nENDMX\n", true, {{u"S", "X\n"}}},
        {"\tMACRO _a1\tnote\nX\n\tENDM\n", true, {{u"_a1", "X\n"}}},
        // An empty line in a block stays in the body, and the file goes on.
        {"MACRO A\nX\n\nY\nENDM\nMACRO B\nZ\nENDM\n", true, {{u"A", "X\n\nY\n"}, {u"B", "Z\n"}}},
        {"MACRO A\r\nX\r\rY\rENDM\r\n", true, {{u"A", "X\n\nY\n"}}},
        {"", true, {{u"A", "-"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // MakeMacroMgr leaves an occupied slot alone, so the old manager is released first to get
        // an empty table.
        pgp[hMacroMgr]->Release();   // a fresh table
        ASSERT_NE(MakeMacroMgr(), nullptr);
        EXPECT_EQ(Macros()->MacroParse(KvWide(c.text).c_str()), c.whole);
        for (const auto& [name, body] : c.bodies)
            EXPECT_EQ(Body(name.c_str()), body) << KvNarrow(name.c_str());
    }
}

TEST_F(MacroTest, UnknownNamesRunNothing)
{
    EXPECT_EQ(Body(u"ZZ"), "-");
    // A null or empty name, like null text, runs or parses nothing and reports false.
    EXPECT_FALSE(Macros()->MacroRun(nullptr));
    EXPECT_FALSE(Macros()->MacroRun(u""));
    EXPECT_FALSE(Macros()->MacroParse(nullptr));
}

TEST_F(MacroTest, FilesAreReadInEitherEncoding)
{
    // CRLF line ends in a file are read as "\n" in the body.
    EXPECT_TRUE(Macros()->MacroLoadFile(Write("a.mac", "MACRO ZZ\r\nZOUT;\r\nENDM\r\n").c_str()));
    EXPECT_EQ(Body(u"ZZ"), "ZOUT;\n");

    // A UTF-16LE file is built as the FF FE byte-order mark, then each ASCII byte followed by a
    // zero byte.
    std::string wide = "\xFF\xFE";
    for (char c : std::string("MACRO W\nZIN;\nENDM\n"))
        wide += std::string{c, '\0'};
    EXPECT_TRUE(Macros()->MacroLoadFile(Write("w.mac", wide).c_str()));
    EXPECT_EQ(Body(u"W"), "ZIN;\n");

    // A file that exists is loaded whatever its text holds.
    EXPECT_TRUE(Macros()->MacroLoadFile(Write("bad.mac", "not a macro\n").c_str()));
    EXPECT_TRUE(Macros()->MacroLoadFile(Write("empty.mac", "").c_str()));
    // Loading the unreadable and empty files did not clear the table: ZZ from the first file still
    // runs.
    EXPECT_EQ(Body(u"ZZ"), "ZOUT;\n");

    // A missing path, an empty path and null all report false.
    EXPECT_FALSE(Macros()->MacroLoadFile(KvWide((m_dir / "none.mac").string()).c_str()));
    EXPECT_FALSE(Macros()->MacroLoadFile(u""));
    EXPECT_FALSE(Macros()->MacroLoadFile(nullptr));
}

TEST_F(MacroTest, LongPathsAreNotCutShort)
{
    std::string folder;
    // Each "subfolderN/" is 11 characters for N below 10 and 12 from then on. That gives 10×11 +
    // 20×12 = 350 characters, past the 260 asserted next.
    for (int k = 0; k < 30; ++k)
        folder += "subfolder" + std::to_string(k) + "/";
    ASSERT_GT(folder.size(), 260u);
    EXPECT_TRUE(Macros()->MacroLoadFile(Write(folder + "deep.mac", "MACRO D\nX\nENDM\n").c_str()));
    EXPECT_EQ(Body(u"D"), "X\n");
}

TEST_F(MacroTest, TheErrorFlagIsKept)
{
    EXPECT_FALSE(Macros()->MacroGetErr());
    Macros()->MacroSetErr(true);
    EXPECT_TRUE(Macros()->MacroGetErr());
    EXPECT_EQ(Macros()->Msg(MSG_MacroGetErr, nullptr), MsgParm(1));
    Macros()->MacroSetErr(false);
    EXPECT_FALSE(Macros()->MacroGetErr());
    // For an id at offset 0x20 in the macro message range, the test expects a nullptr answer.
    EXPECT_EQ(Macros()->Msg(MSGC_MACRO + 0x20, nullptr), nullptr);
}

// The resource folder of a program in a build tree is <build>/share/korvane,
// two folders above this test program.
class DefaultMacroTest : public MacroTest {
protected:
    void SetUp() override
    {
        // The running program is found through /proc/self/exe, so this fixture needs Linux.
        const fs::path program = fs::read_symlink("/proc/self/exe");
        m_rsc = program.parent_path() / "../../share/korvane";
        // The folder is removed at teardown only if this setup created it.
        m_made = !fs::exists(m_rsc);
        fs::create_directories(m_rsc);
        m_file = m_rsc / "default.mac";
        // The build stages the shipped file here: it is put aside and back.
        m_saved = m_rsc / "default.mac.kvtest";
        if (fs::exists(m_file))
            fs::rename(m_file, m_saved);
        // The base setup runs last, so the macro manager is made only after the resource folder
        // and default file are in their test state.
        MacroTest::SetUp();
    }
    void TearDown() override
    {
        // The test's own file goes first, then any staged file is moved back into its place.
        fs::remove(m_file);
        if (fs::exists(m_saved))
            fs::rename(m_saved, m_file);
        if (m_made)
            fs::remove_all(m_rsc);
        MacroTest::TearDown();
    }
    fs::path m_rsc;
    fs::path m_file;
    fs::path m_saved;
    bool m_made = false;
};

TEST_F(DefaultMacroTest, TheDefaultFileLoadsOnlyWhenNobodyElseCanWriteIt)
{
    EXPECT_FALSE(Macros()->MacroLoadDefault()) << "missing: silent";
    KvWriteBytes(m_file, "MACRO ZZ\nZOUT;\nENDM\n");
    ::chmod(m_file.c_str(), 0666);
    // A file anyone may write (0666) is refused, and nothing from it enters the table. Mode 0644
    // is accepted.
    EXPECT_FALSE(Macros()->MacroLoadDefault());
    EXPECT_EQ(Body(u"ZZ"), "-");
    ::chmod(m_file.c_str(), 0644);
    EXPECT_TRUE(Macros()->MacroLoadDefault());
    EXPECT_EQ(Body(u"ZZ"), "ZOUT;\n");
}

} // namespace

namespace {

TEST_F(MacroTest, MakingAgainLeavesTheSlotsOccupantAlone)
{
    IMObject* first = pgp[hMacroMgr];
    // A second make returns nullptr and leaves the first manager in the slot.
    EXPECT_EQ(MakeMacroMgr(), nullptr);
    EXPECT_EQ(pgp[hMacroMgr], first);
}

} // namespace
