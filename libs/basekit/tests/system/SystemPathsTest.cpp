// Named paths and the command line.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "SysTestSupport.h"
#include "hostkit/Folders.h"

using namespace systest;
namespace fs = std::filesystem;

namespace {

class SystemPaths : public SysTest {
protected:
    // The system object answers a UTF-16 path; converting it to UTF-8 lets it be compared with
    // std::string and filesystem results.
    std::string Named(const char16_t* name) { return U8(System()->SysNamedPath(name)); }
};

TEST_F(SystemPaths, PathsOfTheUserAndTheProgram)
{
    const std::string home = std::getenv("HOME");
    const std::string exe = fs::read_symlink("/proc/self/exe").string();
    // %AppPath is the program file itself, and %InstalledAt is its folder; outside a build folder
    // the logical program path is the same folder.
    EXPECT_EQ(Named(u"%AppPath"), exe);
    EXPECT_EQ(Named(u"%InstalledAt"), fs::path(exe).parent_path().string());
    EXPECT_EQ(Named(u"%LogicalPgmPath"), Named(u"%InstalledAt"));
    EXPECT_EQ(Named(u"%UserAppData"), home + "/.config");
    EXPECT_EQ(Named(u"%AppData"), home + "/.local/share");
    // The resources staged at the top of the build tree, two folders above
    // the test program; the installed place beside the program otherwise.
    const fs::path staged = fs::path(exe).parent_path() / "../../share/korvane";
    EXPECT_EQ(Named(u"%RscPath"), fs::is_directory(staged) ? fs::canonical(staged).string()
                                                           : fs::path(exe).parent_path().string() + "/../share/korvane");
    EXPECT_EQ(Named(u"%Documents"), home + "/Documents");
    EXPECT_EQ(Named(u"%Desktop"), home + "/Desktop");
    // With no product folders set, each name answers its plain per-user or system folder.
    EXPECT_EQ(Named(u"%StartMenu"), home + "/.local/share/applications");
    EXPECT_EQ(Named(u"%Fonts"), "/usr/share/fonts");
    EXPECT_EQ(Named(u"%InstallTo"), "/opt");
}

TEST_F(SystemPaths, LookupIgnoresCaseAndHomeIsTheUsersData)
{
    const std::string user = Named(u"%UserAppData");
    // Lookup ignores case, and %Home answers whatever %UserAppData answers.
    for (const char16_t* name : {u"%Home", u"%HOME", u"%home", u"%hOmE"})
        EXPECT_EQ(Named(name), user) << U8(name);
    EXPECT_EQ(Named(u"%userappdata"), user);
    // A name the table does not hold comes back as given; %BundleName counts as unknown while its
    // slot is null.
    EXPECT_EQ(Named(u"%Nowhere"), "%Nowhere");
    EXPECT_EQ(Named(u"%BundleName"), "%BundleName");
    // A path that starts with a known name is not expanded, because only whole names are looked
    // up.
    EXPECT_EQ(Named(u"%Home/x"), "%Home/x");       // whole names only
}

TEST_F(SystemPaths, CopyIntoTheCallersBufferAnswersItsEnd)
{
    // The copy form fills the caller's buffer and answers a pointer to its terminating zero, so a
    // caller can append after it.
    char16_t out[kSysPathMax];
    const char16_t* end = System()->SysNamedPath(u"%UserAppData", out);
    EXPECT_EQ(U8(out), Named(u"%UserAppData"));
    EXPECT_EQ(*end, 0);
    EXPECT_EQ(end, out + std::char_traits<char16_t>::length(out));
    end = System()->SysNamedPath(u"%Unknown", out);
    EXPECT_EQ(U8(out), "%Unknown");
    // An unknown name is copied as given: "%Unknown" is 8 units, so the end is out + 8.
    EXPECT_EQ(end, out + 8);
}

TEST_F(SystemPaths, ATooLongValueLeavesTheBufferEmpty)
{
    // 300 extra characters make the value longer than the kSysPathMax buffer the test uses.
    const std::string longHome = std::string(std::getenv("HOME")) + "/" + std::string(300, 'x');
    setenv("XDG_CONFIG_HOME", longHome.c_str(), 1);
    // SysInitPaths reads the environment again, so the new XDG_CONFIG_HOME replaces the folder
    // computed at startup.
    System()->SysInitPaths();
    EXPECT_EQ(Named(u"%UserAppData"), longHome);   // kept whole
    char16_t out[kSysPathMax] = {u'?', 0};
    const char16_t* end = System()->SysNamedPath(u"%UserAppData", out);
    // A value that does not fit is not cut short; the buffer is left empty and the end equals its
    // start.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(end, out);
}

TEST_F(SystemPaths, ProductFoldersFromTheTable)
{
    const std::string home = std::getenv("HOME");
    const std::string resources = Named(u"%RscPath");
    // The bundle name is given with '/' and the install folder with '\'; both end up as one
    // "korvane" folder under the data folders. Both slots are reset to null at the end so that
    // later tests see the plain folders.
    pgp[pszBundleName] = reinterpret_cast<IMObject*>(const_cast<char16_t*>(u"/korvane"));
    pgp[pszInstallDir] = reinterpret_cast<IMObject*>(const_cast<char16_t*>(u"\\korvane"));
    fs::create_directories(home + "/.local/share/fonts");
    // The user-dirs file moves Documents to $HOME/Papers, with $HOME expanded; the product folder
    // is then added below it.
    std::ofstream(home + "/.config/user-dirs.dirs") << "# user folders\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    // The paths are worked out here, so the slots and files must be set up before this call.
    System()->SysInitPaths();
    EXPECT_EQ(Named(u"%UserAppData"), home + "/.config/korvane");
    EXPECT_EQ(Named(u"%AppData"), home + "/.local/share/korvane");
    EXPECT_EQ(Named(u"%RscPath"), resources) << "the installed resources do not follow the user's folders";
    EXPECT_EQ(Named(u"%Documents"), home + "/Papers/korvane");
    // Once ~/.local/share/fonts exists, %Fonts answers it instead of /usr/share/fonts.
    EXPECT_EQ(Named(u"%Fonts"), home + "/.local/share/fonts");
    pgp[pszBundleName] = nullptr;
    pgp[pszInstallDir] = nullptr;
}

TEST_F(SystemPaths, ArgumentsOfTheProcess)
{
    // count starts at -1 to show that the call writes it; the list ends with a null entry after
    // count items.
    int count = -1;
    char16_t** argv = System()->SysArgv(&count);
    ASSERT_NE(argv, nullptr);
    ASSERT_GE(count, 1);
    EXPECT_EQ(argv[count], nullptr);
    EXPECT_EQ(fs::path(U8(argv[0])).filename(), "basekit_system");
    // A null count is allowed, and the same stored array comes back on every call.
    EXPECT_EQ(System()->SysArgv(nullptr), argv);   // read once and kept
}

// Runs a copy of this test program from a build folder below a project
// folder that holds "debug.ini"; the copy checks its own paths in
// SystemPathsChild below.
TEST_F(SystemPaths, BuildFolderAndDebugPaths)
{
    // The library's folder goes into LD_LIBRARY_PATH so that the copied program can still load it
    // from its new place.
    const std::string lib = BasekitLibrary();
    ASSERT_FALSE(lib.empty());
    const std::string project = Dir() + "/proj";
    const std::string build = project + "/vc10/Release";
    fs::create_directories(build);
    fs::copy_file("/proc/self/exe", build + "/basekit_system");
    fs::permissions(build + "/basekit_system", fs::perms::owner_all);
    // The first run has no debug.ini and the second run creates one, so the child checks both
    // cases against the same build folder.
    for (bool debug : {false, true}) {
        if (debug)
            std::ofstream(project + "/debug.ini") << "";
        const std::string cmd = "LD_LIBRARY_PATH='" + fs::path(lib).parent_path().string() + "' KV_CHILD_PROJECT='" + project
            + "' KV_CHILD_DEBUG=" + (debug ? "1" : "0") + " '" + build
            + "/basekit_system' --gtest_also_run_disabled_tests --gtest_filter=SystemPathsChild.* > '" + Dir() + "/child.log' 2>&1";
        // A zero exit alone is not enough, since a filter that matches nothing also exits 0; the
        // log must show exactly one passed test.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(Dir() + "/child.log").rdbuf();
        std::stringstream log;
        log << std::ifstream(Dir() + "/child.log").rdbuf();
        EXPECT_NE(log.str().find("[  PASSED  ] 1 test"), std::string::npos) << log.str();
    }
}

// Disabled in normal runs: only the copy runs it.
TEST(SystemPathsChild, DISABLED_SeesItsProjectFolder)
{
    const char* project = std::getenv("KV_CHILD_PROJECT");
    ASSERT_NE(project, nullptr);
    const bool debug = std::string(std::getenv("KV_CHILD_DEBUG")) == "1";
    // Without a fixture the child sets up the global pointer table itself and makes its own system
    // object with instance 0, then releases it.
    GetGPAdr();
    InitGPPtrs();
    ISystem* sys = MakeSystemObject(0);
    auto named = [&](const char16_t* n) { return U8(sys->SysNamedPath(n)); };
    EXPECT_EQ(named(u"%InstalledAt"), std::string(project) + "/vc10/Release");
    // Run from project/vc10/Release, the logical program path is the project folder two levels
    // above the build folder.
    EXPECT_EQ(named(u"%LogicalPgmPath"), project);
    if (debug) {
        // With debug.ini present, every data folder answers the project folder, and resources come
        // from its Rsc folder.
        for (const char16_t* n : {u"%AppData", u"%UserAppData", u"%Documents", u"%Home"})
            EXPECT_EQ(named(n), project) << U8(n);
        EXPECT_EQ(named(u"%RscPath"), std::string(project) + "/Rsc");
    } else {
        EXPECT_EQ(named(u"%UserAppData"), std::string(std::getenv("HOME")) + "/.config");
    }
    sys->Release();
}

} // namespace

namespace {

TEST_F(SystemPaths, EnvironmentValuesAsNewStrings)
{
    // The value is UTF-8 in the environment and comes back as the matching UTF-16 units.
    setenv("KV_SYS_TEST", "gr\xc3\xbc\xc3\x9f", 1);
    IStr* value = System()->SysGetEnv(u"KV_SYS_TEST");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::u16string(value->StrText()), u"gr\u00fc\u00df");
    value->Release();
    // An unset or empty name still answers a new, empty string that the caller must release.
    for (const char16_t* name : {u"KV_SYS_UNSET", u""}) {
        IStr* none = System()->SysGetEnv(name);
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(std::u16string(none->StrText()), u"");
        none->Release();
    }
}

TEST_F(SystemPaths, CommandLineTextAndDump)
{
    int count = 0;
    char16_t** argv = System()->SysArgv(&count);
    std::u16string expected;
    // Each argument is followed by one space, the last one too, so the text ends with a space.
    for (int i = 0; i < count; ++i)
        expected += std::u16string(argv[i]) + u" ";
    IStr* line = System()->SysCmdLineText();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::u16string(line->StrText()), expected);
    line->Release();

    // The dump is appended to the string it is given: "head", then the command line, then each
    // named path as "name = value", ending with the %Fonts line and a blank line.
    IStr* dump = MakeStr(u"head");
    Send(MSG_SysDumpInfo, dump);
    const std::string text = U8(dump->StrText());
    dump->Release();
    const std::string user = Named(u"%UserAppData");
    EXPECT_EQ(text.rfind("head\nCOMMAND LINE:\n", 0), 0u);
    EXPECT_NE(text.find("\n\nNAMED PATHS:\n%InstalledAt = " + Named(u"%InstalledAt") + "\n"), std::string::npos);
    EXPECT_NE(text.find("\n%BundleName = %BundleName\n"), std::string::npos);
    EXPECT_NE(text.find("\n%Home = " + user + "\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - (std::string("\n%Fonts = ") + Named(u"%Fonts") + "\n\n").size()),
              "\n%Fonts = " + Named(u"%Fonts") + "\n\n");
    // A null string must be accepted without a dump.
    Send(MSG_SysDumpInfo, nullptr);
}

} // namespace
