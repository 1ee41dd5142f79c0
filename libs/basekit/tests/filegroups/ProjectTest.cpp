/*
 * Tests the project object, which owns a header group and a source group of files. On the first
 * request with the folder switch set, each group is built from the folder stored under section
 * "source", key "FOLDER", of the settings manager found in the global pgp slot, keeping only files
 * that carry the required text. Later requests answer the same built group. ProjSave writes text
 * to any path and, when the path belongs to a group entry, updates that entry as well. The fixture
 * writes a small tree under HOME and installs its own settings manager in pgp for the length of
 * each test.
 */
#include <basekit.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "KvCoreFixture.h"
#include "KvTestText.h"

namespace fs = std::filesystem;

namespace {

class Project : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        m_root = fs::path(std::getenv("HOME")) / "kvsrc";
        fs::remove_all(m_root);
        KvWriteBytes(m_root / "a.h", "// Brightmoor Labs\nclass A;\n");
        KvWriteBytes(m_root / "lib/b.h", "// Brightmoor Labs\nclass B;\n");
        KvWriteBytes(m_root / "other.h", "// someone else\n");
        KvWriteBytes(m_root / "a.cpp", "// Brightmoor Labs\nint a;\n");
        // The developer's settings name the source folder.
        m_settings = MakeSettingsMgr(KvWide((m_root.parent_path() / "dev-settings.ini").string()).c_str());
        ASSERT_NE(m_settings, nullptr);
        m_settings->StgSetText(u"source", u"FOLDER", KvWide(m_root.string()).c_str());
        // The project reads the folder through this global slot, which TearDown clears before
        // releasing the manager.
        pgp[hSettingsMgr] = m_settings;
        m_proj = MakeProject(u"/projects/korvane");
        ASSERT_NE(m_proj, nullptr);
    }
    void TearDown() override
    {
        if (m_proj)
            m_proj->Release();
        // Cleared first, so nothing can reach the released manager through the slot.
        pgp[hSettingsMgr] = nullptr;
        m_settings->Release();
        fs::remove_all(m_root);
        KvCoreFixture::TearDown();
    }

    fs::path m_root;
    ISettingsMgr* m_settings = nullptr;
    IProject* m_proj = nullptr;
};

TEST_F(Project, GroupsComeFromTheSourceFolderSettingOnFirstUse)
{
    EXPECT_TRUE(m_proj->ProjIs());
    IFileGroup* headers = m_proj->ProjHeaders(true);
    ASSERT_NE(headers, nullptr);
    EXPECT_EQ(headers->FGrpCount(), 2u);   // other.h lacks the maker's name
    IFileGroup* sources = m_proj->ProjSources(true);
    ASSERT_NE(sources, nullptr);
    // Headers and sources are separate groups; a.cpp is the only source file with the text, and
    // lib/b.h shows that subfolders are searched.
    EXPECT_NE(sources, headers);
    EXPECT_EQ(sources->FGrpCount(), 1u);

    // Later calls answer the same groups without building them again.
    KvWriteBytes(m_root / "c.h", "// Brightmoor Labs\n");
    // c.h appeared after the first build and stays unseen.
    EXPECT_EQ(m_proj->ProjHeaders(true), headers);
    EXPECT_EQ(headers->FGrpCount(), 2u);
}

TEST_F(Project, WithoutAFolderTheGroupsStayEmpty)
{
    // No folder switch: nothing is searched.
    EXPECT_EQ(m_proj->ProjHeaders(false)->FGrpCount(), 0u);
    // No settings manager: no folder either.
    pgp[hSettingsMgr] = nullptr;
    // With the slot empty the folder cannot be looked up, so even with the switch set nothing is
    // found.
    EXPECT_EQ(m_proj->ProjSources(true)->FGrpCount(), 0u);
}

TEST_F(Project, SaveWritesTheFileAndUpdatesTheEntry)
{
    IFileGroup* headers = m_proj->ProjHeaders(true);
    IStr* path = MakeStr(KvWide((m_root / "lib/b.h").string()).c_str());
    IStr* text = MakeStr(u"// Brightmoor Labs\nclass B2;\n");
    // ProjSave writes the text as given and keeps its LF ends, unlike FGrpSaveChanged, which
    // writes CRLF.
    EXPECT_TRUE(m_proj->ProjSave(path, text));
    EXPECT_EQ(KvReadBytes(m_root / "lib/b.h"), "// Brightmoor Labs\nclass B2;\n");
    FGRPENTRY* e = headers->FGrpFind(path);
    ASSERT_NE(e, nullptr);
    // The entry now holds the saved text and is not flagged changed.
    EXPECT_EQ(e->text->StrCompare(text->StrText()), 0);
    EXPECT_EQ(e->changed, 0);

    // A path of neither group is written too.
    path->StrSet(KvWide((m_root / "new.txt").string()).c_str());
    EXPECT_TRUE(m_proj->ProjSave(path, text));
    EXPECT_EQ(KvReadBytes(m_root / "new.txt"), "// Brightmoor Labs\nclass B2;\n");

    // A write that cannot happen answers 0.
    path->StrSet(KvWide((m_root / "missing/folder/x.h").string()).c_str());
    EXPECT_FALSE(m_proj->ProjSave(path, text));
    // A null path fails too.
    EXPECT_FALSE(m_proj->ProjSave(nullptr, text));
    path->Release();
    text->Release();
}

} // namespace
