/*
 * Tests file groups. A group gathers the files that match its specs, each a folder path plus a
 * wildcard pattern searched through subfolders, and keeps only writable files whose text contains
 * every text added with FGrpAddText, compared ignoring case. FGrpBuild reads each kept file into
 * an entry holding its path, its text with line ends turned to LF, an index and two marks. Search
 * messages set the marks, and cursor walks visit marked entries in order. FGrpSaveChanged writes
 * entries flagged changed back with CRLF line ends and answers how many writes failed. The fixture
 * works in a folder under HOME that it wipes before and after each test.
 */
#include <basekit.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "KvCoreFixture.h"
#include "KvTestText.h"

namespace fs = std::filesystem;

namespace {

class FileGroup : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // Cleared before the test too, so files left by an earlier run cannot join the group.
        m_root = fs::path(std::getenv("HOME")) / "src";
        fs::remove_all(m_root);
        m_group = MakeFileGroup();
        ASSERT_NE(m_group, nullptr);
    }
    void TearDown() override
    {
        // The group is a plain pointer released by hand; the check covers a SetUp that failed
        // before making it.
        if (m_group)
            m_group->Release();
        fs::remove_all(m_root);
        KvCoreFixture::TearDown();
    }

    void AddSpec(const fs::path& folder, const char* pattern)
    {
        // A spec is one wide string that joins the folder and the pattern with a slash.
        m_group->FGrpAddSpec(KvWide(folder.string() + "/" + pattern).c_str());
    }

    std::set<std::string> EntryPaths()
    {
        std::set<std::string> paths;
        for (uint32_t i = 0; i < m_group->FGrpCount(); ++i)
            paths.insert(KvNarrow(m_group->FGrpEntry(i)->path->StrText()));
        return paths;
    }

    // A built group of n files "fN.h", each holding its number.
    void BuildNumbered(int n)
    {
        // Each file holds "file N" and a newline, which is unique, so a search can pick out a
        // single entry by its number.
        for (int i = 0; i < n; ++i)
            KvWriteBytes(m_root / std::string("f").append(std::to_string(i)).append(".h"),
                         std::string("file ").append(std::to_string(i)).append("\n"));
        AddSpec(m_root, "*.h");
        // With no required text, every matching file is kept.
        ASSERT_EQ(m_group->FGrpBuild(), static_cast<uint32_t>(n));
    }

    fs::path m_root;
    IFileGroup* m_group = nullptr;
};

TEST_F(FileGroup, BuildKeepsWritableFilesWithEveryRequiredText)
{
    KvWriteBytes(m_root / "a.h", "// Maker Co\r\nclass A;\r\n");
    KvWriteBytes(m_root / "b.h", "// Maker Co\nclass B;\n");
    KvWriteBytes(m_root / "c.h", "class C;\n");                 // lacks the required text
    KvWriteBytes(m_root / "sub/d.h", "// maker co and more\n");  // found recursively, case folded
    KvWriteBytes(m_root / "e.cpp", "// Maker Co\n");             // does not match the pattern
    // A name starting with a dot is not taken, even though it matches the pattern and holds the
    // text.
    KvWriteBytes(m_root / ".hidden.h", "// Maker Co\n");
    // Read-only for everyone, so the build leaves it out despite its text.
    fs::permissions(m_root / "b.h", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    AddSpec(m_root, "*.h");
    m_group->FGrpAddText(u"Maker Co");

    EXPECT_TRUE(m_group->FGrpIs());
    // Only a.h and sub/d.h remain: c.h lacks the text, e.cpp misses the pattern, .hidden.h is
    // hidden and b.h cannot be written.
    EXPECT_EQ(m_group->FGrpBuild(), 2u);
    EXPECT_EQ(EntryPaths(), (std::set<std::string>{(m_root / "a.h").string(), (m_root / "sub/d.h").string()}));
    for (uint32_t i = 0; i < 2; ++i) {
        FGRPENTRY* e = m_group->FGrpEntry(i);
        // The index equals the entry's position; a fresh entry starts with both marks set and the
        // changed flag clear.
        EXPECT_EQ(e->index, static_cast<int32_t>(i));
        EXPECT_EQ(e->markA, 1);
        EXPECT_EQ(e->markB, 1);
        EXPECT_EQ(e->changed, 0);
        EXPECT_EQ(KvNarrow(e->text->StrText()).find('\r'), std::string::npos);   // line ends made LF
    }
    EXPECT_EQ(m_group->FGrpEntry(2), nullptr);
    // The total is the sum of the entries' texts after CRLF becomes LF: 21 bytes from each file,
    // 42 in all.
    EXPECT_EQ(m_group->FGrpTotalLen(), std::string("// Maker Co\nclass A;\n// maker co and more\n").size());

    // A second build reads nothing again.
    KvWriteBytes(m_root / "f.h", "// Maker Co\n");
    // f.h would match, yet the count stays at 2.
    EXPECT_EQ(m_group->FGrpBuild(), 2u);
    EXPECT_EQ(m_group->FGrpCount(), 2u);
}

TEST_F(FileGroup, ARequiredTextAcrossALineEndMatchesAsTheEntryHoldsItAndAfterASave)
{
    // Saved back, an LF file gets CRLF line ends: the required text, looked
    // for in the text with LF line ends, still finds it.
    KvWriteBytes(m_root / "a.h", "one\ntwo\n");
    // a.h has LF ends and b.h has CRLF; both are read as LF text, so the required text with a bare
    // newline is found in each.
    KvWriteBytes(m_root / "b.h", "one\r\ntwo\r\n");
    AddSpec(m_root, "*.h");
    m_group->FGrpAddText(u"one\ntwo");
    ASSERT_EQ(m_group->FGrpBuild(), 2u);
    for (uint32_t i = 0; i < 2; ++i)
        m_group->FGrpMarkChanged(m_group->FGrpEntry(i));
    ASSERT_EQ(m_group->FGrpSaveChanged(), 0u);
    // The LF file comes back with CRLF line ends.
    EXPECT_EQ(KvReadBytes(m_root / "a.h"), "one\r\ntwo\r\n");

    // A new group is built from scratch, because a second build of the first group would not read
    // the files again.
    IFileGroup* again = MakeFileGroup();
    again->FGrpAddSpec(KvWide((m_root / "*.h").string()).c_str());
    again->FGrpAddText(u"one\ntwo");
    EXPECT_EQ(again->FGrpBuild(), 2u);
    again->Release();
}

TEST_F(FileGroup, SpecsExpandPathMacros)
{
    char16_t userData[kSvcMaxPath] = {};
    MSGS_SvcExpandPath expand{userData, u"%UserAppData"};
    // The services object fills userData with the expanded macro path; rfind with position 0
    // checks that this path starts with HOME.
    Services()->Msg(MSG_SvcExpandPath, &expand);
    ASSERT_EQ(KvNarrow(userData).rfind(std::getenv("HOME"), 0), 0u);
    fs::path conf = fs::path(KvNarrow(userData)) / "code";
    KvWriteBytes(conf / "x.h", "x\n");
    // The group expands the same macro itself when a spec starts with it.
    m_group->FGrpAddSpec(u"%UserAppData/code/*.h");
    EXPECT_EQ(m_group->FGrpBuild(), 1u);
    EXPECT_EQ(EntryPaths(), std::set<std::string>{(conf / "x.h").string()});
    // Removed here because the fixture wipes only its own folder.
    fs::remove_all(conf);
}

TEST_F(FileGroup, UnbuiltGroupAnswersNothing)
{
    KvWriteBytes(m_root / "a.h", "text\n");
    AddSpec(m_root, "*.h");
    IStr* path = MakeStr(KvWide((m_root / "a.h").string()).c_str());
    int32_t cursor = 0;
    // Before FGrpBuild the spec is known but no file has been read, so every query answers zero or
    // null.
    EXPECT_EQ(m_group->FGrpCount(), 0u);
    EXPECT_EQ(m_group->FGrpEntry(0), nullptr);
    EXPECT_EQ(m_group->FGrpFind(path), nullptr);
    EXPECT_EQ(m_group->FGrpMarkA(u"text"), 0u);
    EXPECT_EQ(m_group->FGrpNextMarkA(&cursor), nullptr);
    EXPECT_EQ(m_group->FGrpTotalLen(), 0u);
    EXPECT_EQ(m_group->FGrpSaveChanged(), 0u);
    path->Release();
}

TEST_F(FileGroup, MarksAreSetBySearchAndWalkedInOrder)
{
    BuildNumbered(5);
    // Pairs each mark kind with its entry field, as a member pointer, and its three message ids,
    // so one loop checks marks A and B alike.
    struct Marks {
        const char* name;
        uint8_t FGRPENTRY::*field;
        uint32_t clearId, markId, nextId;
    };
    const Marks kinds[] = {
        {"A", &FGRPENTRY::markA, MSG_FGrpClearMarkA, MSG_FGrpMarkA, MSG_FGrpNextMarkA},
        {"B", &FGRPENTRY::markB, MSG_FGrpClearMarkB, MSG_FGrpMarkB, MSG_FGrpNextMarkB},
    };
    for (const Marks& k : kinds) {
        SCOPED_TRACE(k.name);
        // Every entry starts marked: a search that matches nothing counts them all.
        EXPECT_EQ(MsgU32(m_group->Msg(k.markId, const_cast<char16_t*>(u"no such text"))), 5u);

        // Clears this kind of mark on every entry, so the next searches start from none.
        m_group->Msg(k.clearId, nullptr);
        EXPECT_EQ(MsgU32(m_group->Msg(k.markId, const_cast<char16_t*>(u"FILE 2"))), 1u);   // case folded
        EXPECT_EQ(MsgU32(m_group->Msg(k.markId, const_cast<char16_t*>(u"file 4"))), 2u);   // marks stay

        m_group->Msg(k.clearId, nullptr);
        // Marks are plain entry fields, set directly here to lay out a known pattern: entries 1
        // and 3.
        m_group->FGrpEntry(1)->*k.field = 1;
        m_group->FGrpEntry(3)->*k.field = 1;
        int32_t cursor = 0;
        // The walk answers the next marked entry at or after the cursor and leaves the cursor one
        // past it: entry 1 leaves 2, and entry 3 leaves 4.
        EXPECT_EQ(m_group->Msg(k.nextId, &cursor), m_group->FGrpEntry(1));
        EXPECT_EQ(cursor, 2);
        EXPECT_EQ(m_group->Msg(k.nextId, &cursor), m_group->FGrpEntry(3));
        EXPECT_EQ(cursor, 4);
        // At the end it answers null and the cursor stays where it was.
        EXPECT_EQ(m_group->Msg(k.nextId, &cursor), nullptr);
        EXPECT_EQ(cursor, 4);
        cursor = -7;   // a cursor before the start counts from the first entry
        EXPECT_EQ(m_group->Msg(k.nextId, &cursor), m_group->FGrpEntry(1));
        // A null cursor answers null.
        EXPECT_EQ(m_group->Msg(k.nextId, nullptr), nullptr);
    }
}

TEST_F(FileGroup, FindIgnoresLetterCaseOfThePath)
{
    BuildNumbered(3);
    std::string upper = (m_root / "F1.H").string();
    IStr* path = MakeStr(KvWide(upper).c_str());
    FGRPENTRY* e = m_group->FGrpFind(path);
    ASSERT_NE(e, nullptr);
    // The entry keeps the path as found on disk, not as it was asked for.
    EXPECT_EQ(KvNarrow(e->path->StrText()), (m_root / "f1.h").string());
    // The same file name in another folder is not a match.
    path->StrSet(u"/nowhere/f1.h");
    EXPECT_EQ(m_group->FGrpFind(path), nullptr);
    EXPECT_EQ(m_group->FGrpFind(nullptr), nullptr);
    path->Release();
}

TEST_F(FileGroup, SaveChangedWritesCrLfAndKeepsLfInMemory)
{
    KvWriteBytes(m_root / "a.h", "one\ntwo\n");
    KvWriteBytes(m_root / "b.h", "three\n");
    AddSpec(m_root, "*.h");
    ASSERT_EQ(m_group->FGrpBuild(), 2u);
    IStr* path = MakeStr(KvWide((m_root / "a.h").string()).c_str());
    FGRPENTRY* a = m_group->FGrpFind(path);
    path->Release();
    ASSERT_NE(a, nullptr);
    // Edits go straight into the entry's text string; the group acts on them only once the entry
    // is marked changed.
    a->text->StrAppend(u"four\n");
    // A copy of the record names the entry by its index.
    FGRPENTRY copy = *a;
    // Marking through the copy flags the group's own entry a.
    m_group->FGrpMarkChanged(&copy);
    EXPECT_EQ(a->changed, 1);

    EXPECT_EQ(m_group->FGrpSaveChanged(), 0u);
    // A successful save clears the flag.
    EXPECT_EQ(a->changed, 0);
    // Written with CRLF line ends, while the text in memory keeps LF.
    EXPECT_EQ(KvReadBytes(m_root / "a.h"), "one\r\ntwo\r\nfour\r\n");
    EXPECT_EQ(KvNarrow(a->text->StrText()), "one\ntwo\nfour\n");
    EXPECT_EQ(KvReadBytes(m_root / "b.h"), "three\n");   // unchanged entries are not written

    // An entry index outside the group is ignored.
    copy.index = 9;
    m_group->FGrpMarkChanged(&copy);
    copy.index = -1;
    m_group->FGrpMarkChanged(&copy);
    m_group->FGrpMarkChanged(nullptr);
    // Out-of-range indexes and null mark nothing, so the save has nothing to write and no failure
    // to count.
    EXPECT_EQ(m_group->FGrpSaveChanged(), 0u);
}

TEST_F(FileGroup, FailedSaveKeepsTheChangedFlagAndReportsIt)
{
    KvWriteBytes(m_root / "sub/a.h", "one\n");
    AddSpec(m_root, "*.h");
    ASSERT_EQ(m_group->FGrpBuild(), 1u);
    FGRPENTRY* a = m_group->FGrpEntry(0);
    a->changed = 1;
    fs::remove_all(m_root / "sub");   // the file's folder is gone: the write cannot succeed

    // One failed write is counted; the flag stays set so a later save tries again, and the text is
    // untouched.
    EXPECT_EQ(m_group->FGrpSaveChanged(), 1u);
    EXPECT_EQ(a->changed, 1);
    EXPECT_EQ(KvNarrow(a->text->StrText()), "one\n");

    fs::create_directories(m_root / "sub");   // once it can be written, it is
    // The same entry is tried again and now succeeds.
    EXPECT_EQ(m_group->FGrpSaveChanged(), 0u);
    EXPECT_EQ(a->changed, 0);
    EXPECT_EQ(KvReadBytes(m_root / "sub/a.h"), "one\r\n");
}

} // namespace
