// The shell services: launchers and document types as the desktop reads
// them back, what is handed to the opener and what is refused, internet
// shortcut files, file pictures and window pictures. The test run has a
// home and XDG folders of its own; programs are never started: the service
// under test gets a runner that records its argument vectors.

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../window/WinFixture.h"
#include "hostkit/Folders.h"
#include "hostkit/KeyState.h"
#include "hostkit/Utf.h"
#include "panekit/render/IDraw.h"
#include "panekit/shell/IShellSvc.h"
#include "shell/CShellSvc.h"
#include "shell/DesktopFiles.h"

// posix_spawnp below hands the checker programs the test's own environment through this.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// One call to the recording runner: the program, its argument vector, and whether the service
// asked to wait for it.
struct HelperRun {
    std::string program;
    std::vector<std::string> args;
    bool wait;
};

std::string ReadAll(const std::string& path)
{
    // A missing file reads as an empty string, so later key lookups fail their assertions instead
    // of throwing here.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& text, mode_t mode = 0644)
{
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the chmod below applies the
    // mode to the complete file; 0755 is how a test makes a file executable.
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}

// Runs a checker program and answers its exit status; -1 when it is not
// installed.
int Check(const std::vector<std::string>& argv)
{
    std::vector<char*> v;
    for (const auto& a : argv)
        v.push_back(const_cast<char*>(a.c_str()));
    v.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH for v[0]. A failed start reads as not installed, and a child that
    // did not exit normally answers -2.
    if (::posix_spawnp(&pid, v[0], nullptr, nullptr, v.data(), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// The value lines of a desktop entry by "[group]key"; each key is counted
// so that an injected second line shows.
std::map<std::string, std::vector<std::string>> EntryKeys(const std::string& text)
{
    // The group header line, brackets and all, prefixes each key: after "[Desktop Entry]", the
    // line "Exec=a" adds "a" under "[Desktop Entry]Exec". A line without '=' counts as a key with
    // an empty value.
    std::map<std::string, std::vector<std::string>> keys;
    std::string group;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            group = line;
            continue;
        }
        const size_t eq = line.find('=');
        keys[group + line.substr(0, eq)].push_back(eq == std::string::npos ? "" : line.substr(eq + 1));
    }
    return keys;
}

// A reader of Exec values as the desktop reads them: the string escapes
// first, then the quoting of each argument, "%%" for "%".
std::vector<std::string> ReadExec(const std::string& value)
{
    std::string line;
    for (size_t i = 0; i < value.size(); ++i) {
        // The first pass undoes the string escapes: \s, \n, \t and \r become their characters, any
        // other escaped character stands for itself, and a lone final backslash is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            line += value[i];
            continue;
        }
        const char e = value[++i];
        line += e == 's' ? ' ' : e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
    }
    std::vector<std::string> args;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i == line.size())
            break;
        std::string arg;
        // A quoted argument runs to the next quote, and a backslash takes the following character
        // literally; the ++i after the loop skips the closing quote. Unquoted arguments end at a
        // space and keep their backslashes. For example, "a b" c gives "a b" and "c".
        if (line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size())
                    ++i;
                arg += line[i];
            }
            ++i;
        } else {
            for (; i < line.size() && line[i] != ' '; ++i)
                arg += line[i];
        }
        std::string plain;
        // Only a doubled %% collapses, so "%f" stays "%f", and a literal "%%f" reads back the same
        // as a field code.
        for (size_t k = 0; k < arg.size(); ++k) {
            plain += arg[k];
            if (arg[k] == '%' && k + 1 < arg.size() && arg[k + 1] == '%')
                ++k;
        }
        args.push_back(plain);
    }
    return args;
}

class ShellFixture : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        // The runner records each call and answers success, so nothing the service asks to run is
        // ever started.
        m_svc = new CShellSvc([this](const std::string& p, const std::vector<std::string>& a, bool w) {
            runs.push_back({p, a, w});
            return true;
        });
        m_home = hk::HomeFolder();
        m_data = hk::DataHome();
        // The applications folder under the data home is where launchers and document-type entries
        // are expected.
        m_menu = m_data + "/applications";
        m_desktop = hk::UserFolder("DESKTOP");
    }
    void TearDown() override
    {
        m_svc->Release();
        std::error_code ec;
        // The error code keeps remove_all from throwing when a folder was never made; the home
        // folder itself is not removed.
        for (const std::string& p : {m_menu, m_desktop, m_data + "/mime", hk::UserFolder("DOCUMENTS")})
            fs::remove_all(p, ec);
        WinFixture::TearDown();
    }

    // Msg takes a non-const pointer, so the const parameter is cast only for sending.
    void* Send(uint32_t id, const void* parm) { return m_svc->Msg(id, const_cast<void*>(parm)); }
    void Open(const std::u16string& text) { Send(MSG_WinMgrShellOpen, text.c_str()); }
    std::u16string Resolve(const std::string& path)
    {
        char16_t out[kShellResolveRoom];
        // out is filled with '#' and cut after its first character, so an untouched buffer reads
        // as u"#" and any write by the service shows.
        std::fill(std::begin(out), std::end(out), u'#');
        out[1] = 0;
        const std::u16string p = hk::Utf8ToUtf16(path);
        MSGS_WinMgrResolveShortcut m{p.c_str(), out};
        Send(MSG_WinMgrResolveShortcut, &m);
        return out;
    }

    IMObject* m_svc = nullptr;
    std::vector<HelperRun> runs;
    std::string m_home, m_data, m_menu, m_desktop;
};

// ---- Launchers -------------------------------------------------------------------

struct LauncherCase {
    const char* label;
    const char16_t* description;
    const char16_t* target;
    const char16_t* arguments;
    std::vector<std::string> argv;   // what the desktop starts
};

TEST_F(ShellFixture, LaunchersReadBackAsTheirNameAndArgumentVectorAndValidate)
{
    // Each case writes the same case.desktop anew. The names and targets carry blanks, quotes,
    // shell marks, backslashes, a newline and non-ASCII text, and argv is what ReadExec must give
    // back from the Exec line.
    const LauncherCase cases[] = {
        {"plain", u"Korvane", u"/opt/kv/korvane", nullptr, {"/opt/kv/korvane"}},
        {"blanks", u"My Drawing Tool", u"/opt/my tools/kv", u"\"a b\" c", {"/opt/my tools/kv", "a b", "c"}},
        {"quotes and shell marks", u"Say \"hi\" $HOME `id`", u"/opt/kv/it's \"q\"", u"\"$x\" `y` %f",
         {"/opt/kv/it's \"q\"", "$x", "`y`", "%f"}},
        {"backslashes", u"back\\slash", u"/opt/kv/a\\b", nullptr, {"/opt/kv/a\\b"}},
        {"a newline cannot add a key", u"Name\nExec=/bin/evil", u"/opt/kv/tool\nExec=/bin/evil", nullptr,
         {"/opt/kv/tool\nExec=/bin/evil"}},
        {"non-ASCII", u"Zeichnung – Ärger ✓", u"/opt/kv/prüfen", nullptr, {"/opt/kv/prüfen"}},
        {"leading blank", u" spaced", u"/opt/kv/tool", nullptr, {"/opt/kv/tool"}},
    };
    for (const LauncherCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = m_desktop + "/case.desktop";
        const std::u16string link = hk::Utf8ToUtf16(path);
        MSGS_WinMgrMakeShortcut m{link.c_str(), c.description, c.target, c.arguments};
        EXPECT_EQ(Send(MSG_WinMgrMakeShortcut, &m), nullptr);
        const auto keys = EntryKeys(ReadAll(path));
        // The newline case reads back as one Exec line whose single argument holds the newline, so
        // the service wrote it escaped rather than as a line of its own.
        ASSERT_EQ(keys.count("[Desktop Entry]Exec"), 1u);
        ASSERT_EQ(keys.at("[Desktop Entry]Exec").size(), 1u);
        ASSERT_EQ(keys.at("[Desktop Entry]Name").size(), 1u);
        EXPECT_EQ(keys.size(), 4u);   // Type, Name, Exec, Terminal and nothing injected
        EXPECT_EQ(ReadExec(keys.at("[Desktop Entry]Exec")[0]), c.argv);
        // The name only has to read back as at least one argument.
        EXPECT_EQ(ReadExec(keys.at("[Desktop Entry]Name")[0]).size() > 0, true);
        const int valid = Check({"desktop-file-validate", path});
        // The validator runs only where it is installed; -1 skips the check.
        if (valid >= 0) {
            EXPECT_EQ(valid, 0) << ReadAll(path);
        }
    }
    // Making launchers starts no program.
    EXPECT_TRUE(runs.empty());
}

TEST_F(ShellFixture, NamedLaunchersLandInTheDesktopAndMenuFoldersWithTheExpandedTargetAndGoAgain)
{
    const struct {
        uint32_t make, remove;
        std::string folder;
    } places[] = {
        {MSG_WinMgrDesktopShortcut, MSG_WinMgrRemoveDesktopShortcut, m_desktop},
        {MSG_WinMgrStartMenuShortcut, MSG_WinMgrRemoveStartMenuShortcut, m_menu},
    };
    char16_t out[kSvcMaxPath] = {};
    // The expected Exec target is the services' own expansion of %AppData, which must come out as
    // an absolute path.
    MSGS_SvcExpandPath expand{out, u"%AppData/bin/kv"};
    pgp[hServices]->Msg(MSG_SvcExpandPath, &expand);
    const std::string expanded = hk::Utf16ToUtf8(out);
    ASSERT_EQ(expanded.front(), '/');
    for (const auto& p : places) {
        MSGS_WinMgrNamedShortcut m{u"Korvane Drafting", u"%AppData/bin/kv"};
        KvWinMgr()->Msg(p.make, &m);
        // The file takes the shortcut's name plus ".desktop", and its Name line holds the name
        // verbatim. The matching remove message deletes the file again.
        const std::string file = p.folder + "/Korvane Drafting.desktop";
        const auto keys = EntryKeys(ReadAll(file));
        ASSERT_EQ(keys.count("[Desktop Entry]Exec"), 1u) << file;
        EXPECT_EQ(ReadExec(keys.at("[Desktop Entry]Exec")[0]), std::vector<std::string>{expanded});
        EXPECT_EQ(keys.at("[Desktop Entry]Name")[0], "Korvane Drafting");
        KvWinMgr()->Msg(p.remove, &m);
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(ShellFixture, ANameThatIsNoSinglePathPartMakesAndRemovesNothing)
{
    WriteAll(m_home + "/victim.desktop", "[Desktop Entry]\n");
    // Empty, dot, dot-dot, a parent step, a slash and a backslash are each sent to both make
    // messages and to the remove message. victim.desktop in the home folder must survive the
    // remove of "../victim".
    for (const char16_t* name : {u"", u".", u"..", u"../victim", u"sub/name", u"back\\slash"}) {
        SCOPED_TRACE(hk::Utf16ToUtf8(name));
        MSGS_WinMgrNamedShortcut m{name, u"/opt/kv/tool"};
        Send(MSG_WinMgrDesktopShortcut, &m);
        Send(MSG_WinMgrStartMenuShortcut, &m);
        Send(MSG_WinMgrRemoveDesktopShortcut, &m);
        // Each folder is either absent or empty, so nothing was made under any of the names.
        EXPECT_FALSE(fs::exists(m_desktop) && !fs::is_empty(m_desktop));
        EXPECT_FALSE(fs::exists(m_menu) && !fs::is_empty(m_menu));
    }
    EXPECT_TRUE(fs::exists(m_home + "/victim.desktop"));
}

// ---- Document types -----------------------------------------------------------------

TEST_F(ShellFixture, ADocumentTypeGivesAValidPackageAndEntryWithOpenAndPrintOnceEvenWhenRegisteredTwice)
{
    const std::string program = "/opt/kv tools/korvane";
    const std::u16string prog16 = hk::Utf8ToUtf16(program);
    MSGS_WinMgrFileType m{u".kvdwg", u"Korvane.Drawing", prog16.c_str()};
    KvWinMgr()->Msg(MSG_WinMgrRegisterFileType, &m);   // through the window manager: the real runner
    Send(MSG_WinMgrRegisterFileType, &m);
    Send(MSG_WinMgrRegisterFileType, &m);

    const std::string mimeFile = m_data + "/mime/packages/korvane-kvdwg.xml";
    const std::string entryFile = m_menu + "/korvane-Korvane.Drawing.desktop";
    // Three registrations still leave one package file in the packages folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_data + "/mime/packages"), fs::directory_iterator()), 1);
    const std::string xml = ReadAll(mimeFile);
    // The type name is lowercased into application/x-korvane.drawing, and the extension becomes
    // the glob *.kvdwg.
    EXPECT_NE(xml.find("<mime-type type=\"application/x-korvane.drawing\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<glob pattern=\"*.kvdwg\"/>"), std::string::npos) << xml;

    const auto keys = EntryKeys(ReadAll(entryFile));
    ASSERT_EQ(keys.count("[Desktop Entry]MimeType"), 1u);
    EXPECT_EQ(keys.at("[Desktop Entry]MimeType")[0], "application/x-korvane.drawing;");
    // The program path holds a blank, yet it reads back as one argument. The Open action repeats
    // the main Exec, and Print adds /P before the file code.
    EXPECT_EQ(ReadExec(keys.at("[Desktop Entry]Exec")[0]), (std::vector<std::string>{program, "%f"}));
    EXPECT_EQ(ReadExec(keys.at("[Desktop Action Open]Exec")[0]), (std::vector<std::string>{program, "%f"}));
    EXPECT_EQ(ReadExec(keys.at("[Desktop Action Print]Exec")[0]), (std::vector<std::string>{program, "/P", "%f"}));
    const int valid = Check({"desktop-file-validate", entryFile});
    if (valid >= 0) {
        EXPECT_EQ(valid, 0);
    }
    // The desktop's own tool takes the package and learns the extension.
    const int mime = Check({"update-mime-database", m_data + "/mime"});
    if (mime >= 0) {
        EXPECT_EQ(mime, 0);
        // globs2 is written by update-mime-database itself, so finding the pair there shows the
        // package was read.
        EXPECT_NE(ReadAll(m_data + "/mime/globs2").find("application/x-korvane.drawing:*.kvdwg"), std::string::npos);
    }

    // Each registration told both databases, waiting for them.
    const std::vector<HelperRun> once = {
        {CShellSvc::kMimeUpdater, {m_data + "/mime"}, true},
        {CShellSvc::kEntryUpdater, {m_menu}, true},
    };
    // Only the two registrations sent to this service reach the recording runner. The runs
    // therefore alternate: even indexes are the MIME updater, odd ones the entry updater.
    ASSERT_EQ(runs.size(), 4u);
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].program, once[i % 2].program);
        EXPECT_EQ(runs[i].args, once[i % 2].args);
        EXPECT_TRUE(runs[i].wait);
    }

    runs.clear();
    Send(MSG_WinMgrUnregisterFileType, &m);
    EXPECT_FALSE(fs::exists(mimeFile));
    EXPECT_FALSE(fs::exists(entryFile));
    // Unregistering deletes the package and the entry and runs two helpers.
    EXPECT_EQ(runs.size(), 2u);
}

TEST_F(ShellFixture, ExtensionsAndTypeNamesOutsideThePlainCharactersWriteNothing)
{
    // Each pair has one part outside the plain characters: XML marks, a blank, a path step, an
    // empty part, "..", an entity or a newline. None may create the mime or menu folder.
    const struct {
        const char16_t* ext;
        const char16_t* type;
    } cases[] = {
        {u".kv\"/><x", u"Kv.Doc"}, {u".kvdwg", u"Kv Doc"}, {u".kvdwg", u"../Kv"}, {u"", u"Kv.Doc"},
        {u".kvdwg", u""},          {u"..", u"Kv.Doc"},     {u".kv&amp;", u"Kv.Doc"}, {u".kvdwg", u"Kv\nDoc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hk::Utf16ToUtf8(c.ext) + " " + hk::Utf16ToUtf8(c.type));
        MSGS_WinMgrFileType m{c.ext, c.type, u"/opt/kv/korvane"};
        Send(MSG_WinMgrRegisterFileType, &m);
        EXPECT_FALSE(fs::exists(m_data + "/mime"));
        EXPECT_FALSE(fs::exists(m_menu));
    }
    EXPECT_TRUE(runs.empty());
}

TEST_F(ShellFixture, TheUninstallEntryAnswersZeroAndWritesNothing)
{
    // Entries under home are counted before and after, so any file written by the uninstall
    // messages would show.
    const auto before = std::distance(fs::recursive_directory_iterator(m_home), fs::recursive_directory_iterator());
    MSGS_WinMgrUninstall m{u"Korvane", 0, u"/opt/kv/uninstall"};
    EXPECT_EQ(KvWinMgr()->Msg(MSG_WinMgrRegisterUninstall, &m), nullptr);
    EXPECT_EQ(KvWinMgr()->Msg(MSG_WinMgrUnregisterUninstall, &m), nullptr);
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(m_home), fs::recursive_directory_iterator()), before);
}

// ---- Opening -------------------------------------------------------------------------

TEST_F(ShellFixture, TheOpenerGetsOneArgumentAndNothingThatCouldRunCode)
{
    const std::string docs = hk::UserFolder("DOCUMENTS");
    // "run me" is an executable script, notes.txt a plain file and launch.desktop a desktop entry;
    // these three decide most of the cases below.
    WriteAll(docs + "/run me", "#!/bin/sh\n", 0755);
    WriteAll(docs + "/notes.txt", "notes\n");
    WriteAll(docs + "/launch.desktop", "[Desktop Entry]\n");
    // Accepted texts reach the opener as one argument: web and mail addresses verbatim with blanks
    // and '&', a plain file by path, "%Documents" expanded, a decoded file URL, and a path full of
    // shell marks unchanged. Refused are empty text, a leading '-', other schemes, the executable
    // and desktop files however reached, other hosts, broken escapes and ".." steps. "//" and
    // "/./" are folded, "./-x" passes, and "file:" without slashes becomes a "./" path.
    const struct {
        std::u16string text;
        std::string opened;   // "" when refused
    } cases[] = {
        {u"http://example.org/a b?q=1&r=2", "http://example.org/a b?q=1&r=2"},
        {u"HTTPS://example.org/", "HTTPS://example.org/"},
        {u"mailto:someone@example.org", "mailto:someone@example.org"},
        {hk::Utf8ToUtf16(docs + "/notes.txt"), docs + "/notes.txt"},
        {u"%Documents/notes.txt", docs + "/notes.txt"},
        {hk::Utf8ToUtf16("file://" + docs + "/notes.txt"), docs + "/notes.txt"},
        {u"/tmp/x; rm -rf ~ $(id)", "/tmp/x; rm -rf ~ $(id)"},
        {u"", ""},
        {u"-x", ""},
        {u"--help", ""},
        {u"javascript:alert(1)", ""},
        {u"ftp://example.org/", ""},
        {u"smb://host/share", ""},
        {hk::Utf8ToUtf16(docs + "/run me"), ""},
        {u"%Documents/run me", ""},
        {hk::Utf8ToUtf16("file://" + docs + "/run%20me"), ""},
        {hk::Utf8ToUtf16("file://localhost" + docs + "/run%20me"), ""},
        {hk::Utf8ToUtf16(docs + "/launch.desktop"), ""},
        {hk::Utf8ToUtf16("file://" + docs + "/launch.DESKTOP"), ""},
        {u"file://otherhost/etc/passwd", ""},
        {u"file:///tmp/broken%2", ""},
        // A query or fragment would hide the name's ending from the checks
        // while the opener drops it and opens the file itself.
        {hk::Utf8ToUtf16("file://" + docs + "/run%20me?x.txt"), ""},
        {hk::Utf8ToUtf16("file://" + docs + "/launch.desktop#notes.txt"), ""},
        {hk::Utf8ToUtf16("file://" + docs + "/notes.txt?"), ""},
        {hk::Utf8ToUtf16("file://" + docs + "/notes.txt#top"), ""},
        {hk::Utf8ToUtf16("file://" + docs + "/notes%3F.txt"), docs + "/notes?.txt"},
        // A trailing "/" or "/." would hide the name's ending as well, while
        // the opener drops it; the opener gets the path that was judged.
        {hk::Utf8ToUtf16(docs + "/launch.desktop/"), ""},
        {hk::Utf8ToUtf16(docs + "/launch.desktop/."), ""},
        {hk::Utf8ToUtf16(docs + "/launch.desktop//./"), ""},
        {hk::Utf8ToUtf16("file://" + docs + "/launch.desktop/"), ""},
        {hk::Utf8ToUtf16("file://" + docs + "/launch.desktop/."), ""},
        {hk::Utf8ToUtf16(docs + "/run me/"), ""},
        {hk::Utf8ToUtf16("file://" + docs + "/run%20me/"), ""},
        {hk::Utf8ToUtf16("file://" + docs + "/run%20me%2F."), ""},
        {hk::Utf8ToUtf16(docs + "/../" + docs.substr(docs.rfind('/') + 1) + "/notes.txt"), ""},
        {hk::Utf8ToUtf16("file://" + docs + "/x/../run%20me"), ""},
        {hk::Utf8ToUtf16(docs + "//notes.txt/"), docs + "/notes.txt"},
        {hk::Utf8ToUtf16("file://" + docs + "/./notes.txt/."), docs + "/notes.txt"},
        {u"./-x", "./-x"},
        {u"file:javascript:alert(1)", "./javascript:alert(1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hk::Utf16ToUtf8(c.text));
        runs.clear();
        Open(c.text);
        // An empty expected argument marks a refusal: the runner must not have been called at all.
        if (c.opened.empty()) {
            EXPECT_TRUE(runs.empty());
            continue;
        }
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].program, CShellSvc::kOpener);
        EXPECT_EQ(runs[0].args, std::vector<std::string>{c.opened});
        // The opener is started without waiting, unlike the database helpers.
        EXPECT_FALSE(runs[0].wait);
    }
}

// ---- Internet shortcut files ------------------------------------------------------------

TEST_F(ShellFixture, AnInternetShortcutGivesItsAddressOrLeavesTheOutputAlone)
{
    // A target of kShellResolveRoom characters leaves no room for the terminating zero, while one
    // character less just fits.
    const std::string longTarget(kShellResolveRoom, 'a');
    const std::string fits(kShellResolveRoom - 1, 'b');
    // Output is written only for .url files, in either case of the extension, whose URL line ends
    // in a line break. An empty value writes an empty string, while a missing URL key, an
    // unterminated line, another extension or a missing file leave out alone.
    const struct {
        const char* name;
        std::string text;
        std::u16string out;   // u"#" when unwritten
    } cases[] = {
        {"site.url", "[InternetShortcut]\r\nURL=http://example.org/\r\n", u"http://example.org/"},
        {"site.URL", "URL=http://example.org/x\nIconIndex=0\n", u"http://example.org/x"},
        {"empty.url", "URL=\r\n", u""},
        {"fits.url", "URL=" + fits + "\r\n", hk::Utf8ToUtf16(fits)},
        {"long.url", "URL=" + longTarget + "\r\n", u"#"},
        {"noeq.url", "[InternetShortcut]\r\n", u"#"},
        {"noend.url", "URL=http://example.org/", u"#"},
        {"site.lnk", "URL=http://example.org/\r\n", u"#"},
        {"site.txt", "URL=http://example.org/\r\n", u"#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_home + "/" + c.name;
        WriteAll(path, c.text);
        EXPECT_EQ(Resolve(path), c.out);
    }
    EXPECT_EQ(Resolve(m_home + "/missing.url"), u"#");
}

// A desktop link entry stands for its URL, a local file's as the path. The
// answer tells whether out was written.
TEST_F(ShellFixture, ADesktopLinkEntryGivesItsTargetAndTheAnswerSaysSo)
{
    const struct {
        const char* name;
        std::string text;
        std::u16string out;   // u"#" when unwritten
    } cases[] = {
        {"site.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org/a\n", u"https://example.org/a"},
        {"doc.desktop", "[Desktop Entry]\nURL=file:///home/u/My%20Plan.kvdwg\nType=Link\n", u"/home/u/My Plan.kvdwg"},
        {"upper.DESKTOP", "[Desktop Entry]\r\nType=Link\r\nURL=FILE:///tmp/x\r\n", u"/tmp/x"},
        {"escaped.desktop", "[Desktop Entry]\nType=Link\nURL=/tmp/a\\sb\\\\c\n", u"/tmp/a b\\c"},
        {"localised.desktop", "[Desktop Entry]\nType=Link\nURL[de]=https://de.example.org/\nURL=https://example.org/\n",
         u"https://example.org/"},
        {"app.desktop", "[Desktop Entry]\nType=Application\nExec=/bin/sh\nURL=https://example.org/\n", u"#"},
        {"othergroup.desktop", "[Desktop Entry]\nType=Link\n[Desktop Action x]\nURL=https://example.org/\n", u"#"},
        {"nourl.desktop", "[Desktop Entry]\nType=Link\n", u"#"},
        {"long.desktop", "[Desktop Entry]\nType=Link\nURL=/" + std::string(kShellResolveRoom, 'l') + "\n", u"#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_home + "/" + c.name;
        WriteAll(path, c.text);
        char16_t out[kShellResolveRoom];
        std::fill(std::begin(out), std::end(out), u'#');
        out[1] = 0;
        const std::u16string p = hk::Utf8ToUtf16(path);
        MSGS_WinMgrResolveShortcut m{p.c_str(), out};
        // The answer is non-null exactly when out was written; a target too long for out gives
        // neither.
        const bool answered = Send(MSG_WinMgrResolveShortcut, &m) != nullptr;
        EXPECT_EQ(std::u16string(out), c.out);
        EXPECT_EQ(answered, c.out != u"#");
    }
}

// ---- Pictures -----------------------------------------------------------------------------

TEST_F(ShellFixture, FilesGetAPictureOfTheirKindAndMissingFilesNone)
{
    WriteAll(m_home + "/a.txt", "x");
    WriteAll(m_home + "/b.kvdwg", "x");
    // The home folder, a text file and a drawing each get an image of non-zero width, and ObjRef
    // releases each image after its check.
    for (const std::string& path : {m_home, m_home + "/a.txt", m_home + "/b.kvdwg"}) {
        SCOPED_TRACE(path);
        const std::u16string p = hk::Utf8ToUtf16(path);
        ObjRef<IImage> icon(static_cast<IImage*>(KvWinMgr()->Msg(MSG_WinMgrGetFileIcon, const_cast<char16_t*>(p.c_str()))));
        ASSERT_TRUE(icon);
        EXPECT_GT(icon->ImgGetBits()->width, 0u);
    }
    EXPECT_EQ(Send(MSG_WinMgrGetFileIcon, u"/no/such/file.txt"), nullptr);
}

TEST_F(ShellFixture, AWindowsPictureIsSavedAsScreenPngInTheDocumentsFolder)
{
    const std::string file = hk::UserFolder("DOCUMENTS") + "/screen.png";
    MSGS_WinMgrSaveScreenPng none{nullptr, 0};
    // With no window given and no window under the mouse, nothing is saved.
    pgp[hMouseWin] = nullptr;
    Send(MSG_WinMgrSaveScreenPng, &none);
    EXPECT_FALSE(fs::exists(file));

    MSGS_WinMgrSaveScreenPng m{m_win, 0};
    // Saving through the window manager writes screen.png at the size of the window's drawing
    // image.
    KvWinMgr()->Msg(MSG_WinMgrSaveScreenPng, &m);
    const std::u16string f16 = hk::Utf8ToUtf16(file);
    ObjRef<IImage> saved(MakeImage(f16.c_str()));
    ASSERT_TRUE(saved);
    auto* shown = static_cast<IImage*>(m_win->Msg(MSG_DrawGetImage, nullptr));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(saved->ImgGetBits()->width, shown->ImgGetBits()->width);
    EXPECT_EQ(saved->ImgGetBits()->height, shown->ImgGetBits()->height);
}

TEST_F(ShellFixture, CtrlShiftWSavesThePictureOfTheWindowUnderTheMouse)
{
    const std::string file = hk::UserFolder("DOCUMENTS") + "/screen.png";
    constexpr uint32_t kCtrlW = 0x17;   // Ctrl+W as the key code arrives
    // The window under the mouse is the fixture's window, whose picture the key below saves.
    pgp[hMouseWin] = m_win;
    hk::SetKeyDown(hk::VKEY_SHIFT, true);
    hk::SetKeyDown(hk::VKEY_CONTROL, true);
    const bool taken = KvWinMgr()->WinMgrKey(kCtrlW);
    // The keys and the mouse window are put back right after the key is handled, so no later test
    // sees them set.
    hk::SetKeyDown(hk::VKEY_SHIFT, false);
    hk::SetKeyDown(hk::VKEY_CONTROL, false);
    pgp[hMouseWin] = nullptr;
    EXPECT_TRUE(taken);
    EXPECT_TRUE(fs::exists(file));
}

} // namespace
