// The start-up script: which lines run, which fail the script, what the
// document manager and the loaders are asked, and the document set written
// back.

#include "IniFixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Builds a placement with the reserved field zero, in the field order SamePlace compares: x, y,
// width, height, then flags.
WINPLACE Place(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags)
{
    return WINPLACE{0, x, y, w, h, flags};
}

// Compares all six fields one by one, so two placements match only if every field does, reserved
// included.
bool SamePlace(const WINPLACE& a, const WINPLACE& b)
{
    return a.reserved == b.reserved && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
        a.flags == b.flags;
}

} // namespace

using IniScript = IniFixture;

// Each case runs its script alone, and ran is what ProcessIniFile must answer. A comment counts
// only from the first column: " // a note" fails. A line holding only blanks and tabs also fails,
// while an empty line is skipped and blanks before a keyword are allowed. "X10" is taken as a
// number.
TEST_F(IniScript, LinesAreSkippedAcceptedOrFailTheScriptByTheirFirstWord)
{
    const struct Case {
        const char* name;
        const char* script;
        bool ran;
    } cases[] = {
        {"END alone", "END\n", true},
        {"END without a line end", "END", true},
        {"no END", "LOADDOC /d/a.kvdwg 1 2 3 4 0\n", false},
        {"comment in the first column", "// a note\nEND\n", true},
        {"comment after a blank", " // a note\nEND\n", false},
        {"lower-case keyword", "end\n", true},
        {"mixed-case keyword with arguments", "LoadDoc /d/a.kvdwg 1 2 3 4 0\nEnd\n", true},
        {"empty line", "\n\nEND\n", true},
        {"line of blanks and tabs", " \t \nEND\n", false},
        {"leading blanks before a keyword", "  \tEND\n", true},
        {"unknown keyword", "LOADFOO x\nEND\n", false},
        {"keyword ended by a comma", "END,\n", true},
        {"CR LF line ends", "// note\r\nLOADDOC /d/a.kvdwg 1 2 3 4 0\r\nEND\r\n", true},
        {"bad number", "LOADDOC /d/a.kvdwg 1 2 x 4 0\nEND\n", false},
        {"missing number", "LOADDOC /d/a.kvdwg 1 2 3 4\nEND\n", false},
        {"missing path", "LOADDOC\nEND\n", false},
        {"unclosed quote", "LOADDOC \"/d/a.kvdwg 1 2 3 4 0\nEND\n", false},
        {"lines after END are not read", "END\nLOADFOO\n", true},
        {"hexadecimal number", "LOADDOC /d/a.kvdwg X10 2 3 4 0\nEND\n", true},
    };
    // SCOPED_TRACE puts the case's name into any failure, so the cases of one loop can be told
    // apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunScript(c.script), c.ran);
    }
}

TEST_F(IniScript, AnEmptyOrMissingScriptFails)
{
    // An empty file fails even though none of its lines is wrong.
    EXPECT_FALSE(RunScript(""));
    EXPECT_FALSE(ProcessIniFile(KvWide(m_dir + "/absent.ini").c_str()));
}

TEST_F(IniScript, AScriptOthersCouldHaveWrittenIsNotRun)
{
    // 0620 carries the group's write bit and 0602 the others' write bit; 0644 shows that read bits
    // for others do not refuse a script.
    EXPECT_FALSE(RunScript("END\n", 0620));
    EXPECT_FALSE(RunScript("END\n", 0602));
    EXPECT_TRUE(RunScript("END\n", 0644));
}

TEST_F(IniScript, AFailedRunSaysWhyAndASuccessfulOneClearsTheReason)
{
    const struct Case {
        const char* name;
        const char* script;
        mode_t mode;
        // Checked as a substring with find, so the text around it can change freely.
        const char16_t* says;   // a part of the reason
    } cases[] = {
        {"writable by the group", "END\n", 0620, u"is writable by other users; korvane reads only start-up scripts"},
        {"writable by others", "END\n", 0602, u"only you or root can change"},
        {"empty", "", 0600, u"is empty"},
        {"no END", "// only a note\n", 0600, u"ends without an END line"},
        {"unknown keyword", "// note\nLOADFOO x\nEND\n", 0600, u"line 2 is not understood: LOADFOO x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(RunScript(c.script, c.mode));
        // IniFailure answers the reason left by the last run of the script.
        const std::u16string why = AsView<IIniMgr>(pgp[hIniMgr])->IniFailure();
        EXPECT_NE(why.find(c.says), std::u16string::npos) << KvNarrow(why.c_str());
        // A good run after each failure must empty the reason, so an old reason cannot carry over
        // into the next case.
        EXPECT_TRUE(RunScript("END\n"));
        EXPECT_EQ(AsView<IIniMgr>(pgp[hIniMgr])->IniFailure(), u"");
    }
    EXPECT_FALSE(ProcessIniFile(KvWide(m_dir + "/absent.ini").c_str()));
    EXPECT_NE(AsView<IIniMgr>(pgp[hIniMgr])->IniFailure().find(u"does not exist"), std::u16string::npos);
}

// In every case each load is asked with MSG_DMgrLoadDoc, open 1 and a placement, even when the
// script's last number is 0. DFLTDOC loads only when no LOADDOC ran before it; when it comes
// first, both load in script order.
TEST_F(IniScript, DocumentsLoadAtTheirPlacementAndDefaultsOnlyWithoutEarlierOnes)
{
    const struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> loaded;
    } cases[] = {
        {"LOADDOC", "LOADDOC \"/d/a b.kvdwg\" 10 20 300 400 1\nEND\n", {"/d/a b.kvdwg"}},
        {"DFLTDOC alone", "DFLTDOC /d/b.kvdwg 10 20 300 400 1\nEND\n", {"/d/b.kvdwg"}},
        {"DFLTDOC after LOADDOC", "LOADDOC /d/a.kvdwg 1 2 3 4 0\nDFLTDOC /d/b.kvdwg 1 2 3 4 0\nEND\n", {"/d/a.kvdwg"}},
        {"DFLTDOC before LOADDOC",
         "DFLTDOC /d/b.kvdwg 1 2 3 4 0\nLOADDOC /d/a.kvdwg 1 2 3 4 0\nEND\n",
         {"/d/b.kvdwg", "/d/a.kvdwg"}},
        {"slashes stay", "LOADDOC /d/sub/c.kvdwg 1 2 3 4 0\nEND\n", {"/d/sub/c.kvdwg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document manager double stays the same across runs, so its record is cleared before
        // each case.
        m_docs->loads.clear();
        ASSERT_TRUE(RunScript(c.script));
        ASSERT_EQ(m_docs->loads.size(), c.loaded.size());
        for (size_t i = 0; i < c.loaded.size(); ++i) {
            EXPECT_EQ(m_docs->loads[i].id, MSG_DMgrLoadDoc);
            EXPECT_EQ(KvNarrow(m_docs->loads[i].path.c_str()), c.loaded[i]);
            EXPECT_EQ(m_docs->loads[i].open, 1);
            EXPECT_TRUE(m_docs->loads[i].placed);
        }
    }
    m_docs->loads.clear();
    ASSERT_TRUE(RunScript("LOADDOC /d/a.kvdwg 10 -20 300 400 1\nEND\n"));
    ASSERT_EQ(m_docs->loads.size(), 1u);
    // The placement arrives as written: a negative y is kept, and the last number becomes the
    // flags.
    EXPECT_TRUE(SamePlace(m_docs->loads[0].place, Place(10, -20, 300, 400, 1)));
    // curDocResets is never cleared between runs, so only a lower bound is checked.
    EXPECT_GE(m_docs->curDocResets, 1);
}

TEST_F(IniScript, TheCommandLineDocumentReplacesTheScriptsDocuments)
{
    const struct Case {
        const char* name;
        std::vector<std::u16string> args;
        // The last argument that is not an option counts, even when options follow it; the first
        // argument, the program's name, is never taken.
        const char* cmdDoc;   // null: none
    } cases[] = {
        {"no arguments", {u"korvane"}, nullptr},
        {"options only", {u"korvane", u"-a", u"-b"}, nullptr},
        {"the last non-option counts", {u"korvane", u"/d/x.kvdwg", u"-a", u"/d/y.kvdwg", u"-b"}, "/d/y.kvdwg"},
    };
    // Written through Put with mode 0600, so the set passes the check that refuses files others
    // could write.
    const std::string set = Put("docset.ini", "LOADDOC \"/d/s.kvdwg\"\n");
    const std::string script = "LOADDOC /d/a.kvdwg 1 2 3 4 0\nLOADDOCSET \"" + set + "\"\nEND\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_system->SetArgs(c.args);
        m_docs->loads.clear();
        m_docs->sets.clear();
        ASSERT_TRUE(RunScript(script));
        // With no command-line document, the script's LOADDOC and its set both reach the manager,
        // once each.
        if (!c.cmdDoc) {
            ASSERT_EQ(m_docs->loads.size(), 1u);
            EXPECT_EQ(m_docs->sets.size(), 1u);
            continue;
        }
        // Only the command-line document loads, in its own window.
        EXPECT_TRUE(m_docs->sets.empty());
        ASSERT_EQ(m_docs->loads.size(), 1u);
        // The command-line document comes as a copy load at 100,100, sized 1060 by 844, with flags
        // 0. The set and the script's documents are not asked for.
        EXPECT_EQ(m_docs->loads[0].id, MSG_DMgrLoadDocCopy);
        EXPECT_EQ(KvNarrow(m_docs->loads[0].path.c_str()), c.cmdDoc);
        EXPECT_TRUE(SamePlace(m_docs->loads[0].place, Place(100, 100, 1060, 844, 0)));
        EXPECT_EQ(m_docs->loads[0].open, 1);
    }
    // The script's lines are still read: a bad number fails it.
    m_system->SetArgs({u"korvane", u"/d/y.kvdwg"});
    // A bad number still fails the script while a command-line document is present.
    EXPECT_FALSE(RunScript("LOADDOC /d/a.kvdwg 1 2 x 4 0\nEND\n"));
}

TEST_F(IniScript, TheDocumentSetAppliesUnlessShiftIsHeldAndDecidesTheDefaults)
{
    const std::string set = Put("docset.ini", "LOADDOC \"/d/s.kvdwg\"\n");
    const std::string script =
        "LOADDOCSET \"" + set + "\"\nDFLTDOC /d/dflt.kvdwg 1 2 3 4 0\nEND\n";
    const struct Case {
        const char* name;
        bool shift;
        intptr_t answer;
        size_t applied;
        // answer is what the manager double returns for the set. Case "refused": the set is
        // passed, the answer 0 comes back, and so DFLTDOC still loads. Case "Shift held": the set
        // is never passed, and the default loads.
        bool defaultLoads;
    } cases[] = {
        {"applied", false, 1, 1, false},
        {"refused by the manager", false, 0, 1, true},
        {"Shift held", true, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_wm->shift = c.shift;
        m_docs->setAnswer = c.answer;
        m_docs->sets.clear();
        m_docs->loads.clear();
        ASSERT_TRUE(RunScript(script));
        ASSERT_EQ(m_docs->sets.size(), c.applied);
        if (c.applied) {
            EXPECT_EQ(m_docs->sets[0], "LOADDOC \"/d/s.kvdwg\"\n");
        }
        EXPECT_EQ(m_docs->loads.size(), c.defaultLoads ? 1u : 0u);
    }
}

TEST_F(IniScript, AMissingOrForeignDocumentSetIsSkipped)
{
    // Mode 0666 makes the set writable by others, so it is skipped like an absent one, and DFLTDOC
    // then loads.
    const std::string open = Put("open.ini", "LOADDOC \"/d/s.kvdwg\"\n", 0666);
    for (const std::string& set : {m_dir + "/absent.ini", open}) {
        SCOPED_TRACE(set);
        m_docs->sets.clear();
        m_docs->loads.clear();
        ASSERT_TRUE(RunScript("LOADDOCSET \"" + set + "\"\nDFLTDOC /d/dflt.kvdwg 1 2 3 4 0\nEND\n"));
        EXPECT_TRUE(m_docs->sets.empty());
        EXPECT_EQ(m_docs->loads.size(), 1u);
    }
}

TEST_F(IniScript, TheDocumentSetIsWrittenWhereTheScriptOrTheCommandLineSaid)
{
    // Without a document-set line nothing is written.
    ASSERT_TRUE(RunScript("END\n"));
    // IniSaveDocSet writes whatever the manager appends for MSG_DMgrWriteDocSet, which is the text
    // in m_docs->written.
    Ini()->IniSaveDocSet();
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/set.ini"));

    const std::string set = m_dir + "/set.ini";
    ASSERT_TRUE(RunScript("LOADDOCSET \"" + set + "\"\nEND\n"));
    Ini()->IniSaveDocSet();
    EXPECT_EQ(KvReadBytes(set), "LOADDOC \"/d/one.kvdwg\"\n");
    // Written again: the new set replaces the old one.
    m_docs->written = u"LOADDOC \"/d/two.kvdwg\"\nVIEW 1\n";
    // The second write must replace the file, not append to it.
    Ini()->IniSaveDocSet();
    EXPECT_EQ(KvReadBytes(set), "LOADDOC \"/d/two.kvdwg\"\nVIEW 1\n");

    // On a first run its folders do not exist yet: they are made, private.
    const std::string fresh = m_dir + "/config/korvane/set.ini";
    ASSERT_TRUE(RunScript("LOADDOCSET \"" + fresh + "\"\nEND\n"));
    Ini()->IniSaveDocSet();
    EXPECT_EQ(KvReadBytes(fresh), "LOADDOC \"/d/two.kvdwg\"\nVIEW 1\n");
    struct stat st {};
    ASSERT_EQ(stat((m_dir + "/config/korvane").c_str(), &st), 0);
    // Checks that the folder made for the set has mode 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A set that cannot be written (a file stands where its folder would)
    // leaves nothing behind and no crash.
    const std::string lost = set + "/folder/set.ini";
    ASSERT_TRUE(RunScript("LOADDOCSET \"" + lost + "\"\nEND\n"));
    Ini()->IniSaveDocSet();
    EXPECT_FALSE(std::filesystem::exists(lost));
}

TEST_F(IniScript, LoadersGetEveryMatchingFileOfTheFolder)
{
    for (const char* name : {"a.rsc", "b.rsc", "m.mnu", "p.xp", "q.xp", "notes.txt"})
        Put(std::string("load/") + name, "x");
    // A folder whose name matches *.rsc. The resource recorder keeps every path it gets, so the
    // script processor itself must leave this folder out.
    std::filesystem::create_directories(m_dir + "/load/sub.rsc");
    ASSERT_TRUE(RunScript("LOADRSC \"" + m_dir + "/load/*.rsc\"\nLOADMENU " + m_dir + "/load/*.mnu\nLOADXP \"" +
        m_dir + "/load/*.xp\"\nLOADRSC " + m_dir + "/load/*.none\nEND\n"));
    // Sorted, because the order in which files are found in a folder is not fixed.
    std::vector<std::string> rsc = m_rsc->paths, xp = m_xp->paths;
    std::sort(rsc.begin(), rsc.end());
    std::sort(xp.begin(), xp.end());
    EXPECT_EQ(rsc, (std::vector<std::string>{m_dir + "/load/a.rsc", m_dir + "/load/b.rsc"}));
    EXPECT_EQ(m_menus->paths, std::vector<std::string>{m_dir + "/load/m.mnu"});
    EXPECT_EQ(xp, (std::vector<std::string>{m_dir + "/load/p.xp", m_dir + "/load/q.xp"}));
    // The standard blocks follow every LOADRSC, also one that matched nothing.
    EXPECT_EQ(m_rsc->Count(MSG_RscAllocStd), 2u);
    // The UI document is asked for at the start and again after the plug-ins.
    EXPECT_EQ(m_docs->dataDocLoads, 2);
}

TEST_F(IniScript, PathsOfAThousandUnitsReachEveryLoaderWhole)
{
    // Nested folders of 200 units each, past any fixed path buffer.
    std::string deep = m_dir;
    // Each step adds 200 units, one slash and 199 letters. Five steps reach exactly 1000 past
    // m_dir, so the resize only guards the length.
    while (deep.size() < m_dir.size() + 1000)
        deep += "/" + std::string(199, 'd');
    deep.resize(m_dir.size() + 1000);
    std::filesystem::create_directories(deep);
    // Strips m_dir and its slash, because Put puts them back in front of the name.
    const std::string rel = deep.substr(m_dir.size() + 1);
    for (const char* name : {"a.rsc", "m.mnu", "p.xp"})
        Put(rel + "/" + name, "x");
    const std::string doc = deep + "/a b.kvdwg";
    ASSERT_GE(doc.size(), 1000u);

    // DFLTDOC comes before LOADDOC here, so both load, and both must carry the whole path.
    ASSERT_TRUE(RunScript("LOADRSC \"" + deep + "/*.rsc\"\nLOADMENU " + deep + "/*.mnu\nLOADXP \"" + deep +
        "/*.xp\"\nDFLTDOC \"" + doc + "\" 1 2 3 4 0\nLOADDOC \"" + doc + "\" 1 2 3 4 0\nEND\n"));
    EXPECT_EQ(m_rsc->paths, std::vector<std::string>{deep + "/a.rsc"});
    EXPECT_EQ(m_menus->paths, std::vector<std::string>{deep + "/m.mnu"});
    EXPECT_EQ(m_xp->paths, std::vector<std::string>{deep + "/p.xp"});
    ASSERT_EQ(m_docs->loads.size(), 2u);
    for (const auto& load : m_docs->loads)
        EXPECT_EQ(KvNarrow(load.path.c_str()), doc);

    // The document set is read from and written back to its long path.
    const std::string set = Put(rel + "/docset.ini", "LOADDOC \"/d/s.kvdwg\"\n");
    m_docs->sets.clear();
    ASSERT_TRUE(RunScript("LOADDOCSET \"" + set + "\"\nEND\n"));
    ASSERT_EQ(m_docs->sets.size(), 1u);
    EXPECT_EQ(m_docs->sets[0], "LOADDOC \"/d/s.kvdwg\"\n");
    m_docs->written = u"LOADDOC \"/d/long.kvdwg\"\n";
    Ini()->IniSaveDocSet();
    EXPECT_EQ(KvReadBytes(set), "LOADDOC \"/d/long.kvdwg\"\n");
}

TEST_F(IniScript, TheInstalledScriptRunsToItsEnd)
{
    // The test needs KV_SOURCE_DIR to find the installed script in the source tree.
    const char* source = std::getenv("KV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string installed = KvReadBytes(std::string(source) + "/apps/korvane/share/korvane.ini");
    ASSERT_FALSE(installed.empty());
    ASSERT_TRUE(RunScript(installed));
    // Its resource line asked for the standard blocks; no document set is
    // there yet, and the set's place is remembered for writing.
    EXPECT_EQ(m_rsc->Count(MSG_RscAllocStd), 1u);
    EXPECT_TRUE(m_docs->sets.empty());
    Ini()->IniSaveDocSet();
    // Expands kIniDocSetPath through the services object to find the file that IniSaveDocSet
    // wrote. It must hold the manager double's default text.
    char16_t set[kSvcMaxPath] = {};
    MSGS_SvcExpandPath expand{set, kIniDocSetPath};
    Services()->Msg(MSG_SvcExpandPath, &expand);
    EXPECT_EQ(KvReadBytes(KvNarrow(set)), "LOADDOC \"/d/one.kvdwg\"\n");
}
