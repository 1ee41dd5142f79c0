// The services object's whole files, text files and deleting a tree.
#include "SvcFixture.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

std::u16string Wide(const std::string& s)
{
    // Each byte is widened to one UTF-16 unit, so the path comes out right only when every byte is
    // below 0x80.
    return std::u16string(s.begin(), s.end());
}

std::string Bytes(const fs::path& p)
{
    // The whole file is read as bytes, and a missing file gives an empty string.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& p, const std::string& bytes)
{
    // The bytes are written as they are, creating or truncating the file, and the stream closes at
    // the end of the statement.
    std::ofstream(p, std::ios::binary) << bytes;
}

class SvcFileTest : public SvcTest {
protected:
    void SetUp() override
    {
        SvcTest::SetUp();
        m_dir = fs::path(std::getenv("HOME")) / "svcfiles";
        // Each test gets a fresh, empty folder under HOME; removing it first clears leftovers so
        // that entry counts start from nothing.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }

    void TearDown() override
    {
        fs::remove_all(m_dir);
        SvcTest::TearDown();
    }

    fs::path At(const char* name) { return m_dir / name; }
    std::u16string WAt(const char* name) { return Wide(At(name).string()); }

    bool Write(const std::u16string& path, const std::string& bytes)
    {
        MSGS_SvcWriteFile m{path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size())};
        // MsgBool of the reply tells whether the write succeeded.
        return MsgBool(Send(MSG_SvcWriteFile, &m));
    }

    // Reads through the services; "" with ok false on failure.
    std::string Read(const std::u16string& path, bool* ok)
    {
        // data starts non-null so a failed read can be seen to set it to null. On success the
        // buffer must be followed by two zero bytes, enough to end it as narrow or UTF-16 text,
        // and it is freed with SysFree.
        void* data = reinterpret_cast<void*>(1);
        uint32_t size = 0;
        *ok = SvcReadFile(path.c_str(), &data, &size);
        if (!*ok) {
            EXPECT_EQ(data, nullptr);
            return {};
        }
        std::string bytes(static_cast<char*>(data), size);
        EXPECT_EQ(static_cast<char*>(data)[size], 0);
        EXPECT_EQ(static_cast<char*>(data)[size + 1], 0);
        SysFree(data);
        return bytes;
    }

    std::u16string ReadText(const std::u16string& path)
    {
        // The reply is a new string that the caller releases, or null on failure, which is shown
        // as "<null>".
        IStr* text = static_cast<IStr*>(Send(MSG_SvcReadText, path.c_str()));
        if (!text)
            return u"<null>";
        std::u16string s = text->StrText();
        text->Release();
        return s;
    }

    // The same helper drives MSG_SvcWriteOwnText when its id is passed, and the string is released
    // once the message returns.
    bool WriteText(const std::u16string& path, const char16_t* content, uint32_t id = MSG_SvcWriteText)
    {
        IStr* text = MakeStr(content);
        MSGS_SvcWriteText m{path.c_str(), text};
        bool ok = MsgBool(Send(id, &m));
        text->Release();
        return ok;
    }

    size_t EntriesIn(const fs::path& dir)
    {
        // Only entries directly in the folder are counted, so a temporary file left beside the
        // target would show as one more.
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    fs::path m_dir;
};

} // namespace

TEST_F(SvcFileTest, WholeFilesRoundTrip)
{
    // The bytes include a zero and 0xFF, so a write that stopped at a zero or treated the data as
    // text would not match.
    std::string bytes("a\0b\xff", 4);
    ASSERT_TRUE(Write(WAt("data.bin"), bytes));
    EXPECT_EQ(Bytes(At("data.bin")), bytes);
    bool ok = false;
    EXPECT_EQ(Read(WAt("data.bin"), &ok), bytes);
    EXPECT_TRUE(ok);

    // Replacing keeps no leftovers beside the file.
    ASSERT_TRUE(Write(WAt("data.bin"), "shorter"));
    // The shorter content fully replaces the longer one, and only the one file remains in the
    // folder.
    EXPECT_EQ(Bytes(At("data.bin")), "shorter");
    EXPECT_EQ(EntriesIn(m_dir), 1u);
}

TEST_F(SvcFileTest, EmptyAndMissingFiles)
{
    // An empty write still creates a zero-length file, but reading that file fails just as reading
    // a missing one does.
    ASSERT_TRUE(Write(WAt("empty"), ""));
    EXPECT_TRUE(fs::exists(At("empty")));
    EXPECT_EQ(fs::file_size(At("empty")), 0u);
    bool ok = true;
    Read(WAt("empty"), &ok);
    EXPECT_FALSE(ok);
    Read(WAt("missing"), &ok);
    EXPECT_FALSE(ok);
    // A write into a folder that does not exist fails rather than creating the folders.
    EXPECT_FALSE(Write(WAt("no/such/folder/x"), "x"));
    EXPECT_EQ(ReadText(WAt("missing")), u"<null>");
}

TEST_F(SvcFileTest, FailedWriteLeavesTheOldFile)
{
    Put(At("keep.txt"), "old content");
    // Files may not grow past 16 bytes, so the new content cannot be written.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored so that going over RLIMIT_FSIZE makes the write fail instead of ending
    // the process; the limit and the signal are restored before any check so later writes are
    // unaffected.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    bool ok = Write(WAt("keep.txt"), std::string(100, 'n'));
    bool okNew = Write(WAt("new.txt"), std::string(100, 'n'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);

    // Both writes fail, the old file keeps its content, no new file appears, and nothing else is
    // left in the folder.
    EXPECT_FALSE(ok);
    EXPECT_FALSE(okNew);
    EXPECT_EQ(Bytes(At("keep.txt")), "old content");
    EXPECT_FALSE(fs::exists(At("new.txt")));
    EXPECT_EQ(EntriesIn(m_dir), 1u);
}

TEST_F(SvcFileTest, ReplacingKeepsModeAndWritesThroughLinks)
{
    Put(At("real.txt"), "before");
    // The target is set to owner read-write and group read so the check can show that replacing
    // the file keeps its mode.
    fs::permissions(At("real.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(At("real.txt"), At("link.txt"));
    // Writing through the link changes the file it points to and leaves the link in place.
    ASSERT_TRUE(Write(WAt("link.txt"), "after"));
    EXPECT_TRUE(fs::is_symlink(At("link.txt")));
    EXPECT_EQ(Bytes(At("real.txt")), "after");
    EXPECT_EQ(fs::status(At("real.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A command's own file in a shared folder: always a new private file, a
// link at the name is replaced (what it points to keeps its content), and a
// write that fails keeps the old file.
TEST_F(SvcFileTest, OwnTextIsANewPrivateFileThatReplacesALink)
{
    Put(At("theirs.txt"), "theirs");
    // The link's target is readable by others and open.txt has every permission bit, so the check
    // shows that each new file gets owner read and write only, whatever was there before.
    fs::permissions(At("theirs.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::create_symlink(At("theirs.txt"), At("link.txt"));
    Put(At("open.txt"), "old");
    fs::permissions(At("open.txt"), fs::perms::all);
    for (const char* name : {"link.txt", "open.txt", "new.txt"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WriteText(WAt(name), u"mine", MSG_SvcWriteOwnText));
        EXPECT_FALSE(fs::is_symlink(At(name)));
        EXPECT_EQ(Bytes(At(name)), "mine");
        EXPECT_EQ(fs::status(At(name)).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
    // Replacing the link leaves the file it pointed to untouched.
    EXPECT_EQ(Bytes(At("theirs.txt")), "theirs");

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // A two-byte limit makes the longer text fail, and open.txt still reads "mine" from the loop.
    small.rlim_cur = 2;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = WriteText(WAt("open.txt"), u"a longer text", MSG_SvcWriteOwnText);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Bytes(At("open.txt")), "mine");
    // The four entries are theirs.txt, link.txt, open.txt and new.txt, so no temporary file is
    // left behind.
    EXPECT_EQ(EntriesIn(m_dir), 4u);
    EXPECT_FALSE(WriteText(u"", u"x", MSG_SvcWriteOwnText));
}

TEST_F(SvcFileTest, CopyFile)
{
    Put(At("from.bin"), "copied bytes");
    std::u16string from = WAt("from.bin");
    std::u16string to = WAt("to.bin");
    MSGS_SvcCopyFile m{from.c_str(), to.c_str()};
    // The copy has the same bytes as the source, and a missing source fails.
    EXPECT_TRUE(MsgBool(Send(MSG_SvcCopyFile, &m)));
    EXPECT_EQ(Bytes(At("to.bin")), "copied bytes");
    std::u16string missing = WAt("missing");
    MSGS_SvcCopyFile bad{missing.c_str(), to.c_str()};
    EXPECT_FALSE(MsgBool(Send(MSG_SvcCopyFile, &bad)));
}

TEST_F(SvcFileTest, TextFilesDecodeByTheirMark)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string text;
    };
    // FF FE starts little-endian UTF-16 and FE FF big-endian; without either mark, each byte is
    // one character, so E9 reads as é. An odd trailing byte is dropped, and a mark alone reads as
    // an empty text.
    const Case cases[] = {
        {"le.txt", std::string("\xff\xfe" "A\0\x00\x01", 6), u"A\u0100"},
        {"be.txt", std::string("\xfe\xff\0A\x01\x00", 6), u"A\u0100"},
        {"latin.txt", "caf\xe9", u"caf\u00e9"},
        {"odd.txt", std::string("\xff\xfe" "A\0B", 5), u"AB"},   // a half unit at the end
        {"markonly.txt", "\xff\xfe", u""},
    };
    for (const Case& c : cases) {
        Put(At(c.name), c.bytes);
        EXPECT_EQ(ReadText(WAt(c.name)), c.text) << c.name;
    }

    // MSG_SvcBytesToStr takes a zero-terminated buffer and decodes by the same mark: the wide text
    // ends at a zero unit and the narrow one at a zero byte.
    const char bytes[] = "\xff\xfe" "h\0i\0\0\0";
    IStr* s = static_cast<IStr*>(Send(MSG_SvcBytesToStr, bytes));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::u16string(s->StrText()), u"hi");
    s->Release();
    IStr* narrow = static_cast<IStr*>(Send(MSG_SvcBytesToStr, "plain\0\0"));
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(std::u16string(narrow->StrText()), u"plain");
    narrow->Release();
}

TEST_F(SvcFileTest, TextFilesAreWrittenWideOnlyWhenNeeded)
{
    // A text whose characters are all at or below U+00FF is written one byte per character; any
    // character above that makes the file little-endian UTF-16 with its mark.
    ASSERT_TRUE(WriteText(WAt("abc.txt"), u"abc"));
    EXPECT_EQ(Bytes(At("abc.txt")), "abc");
    ASSERT_TRUE(WriteText(WAt("latin.txt"), u"\u00e9"));
    EXPECT_EQ(Bytes(At("latin.txt")), "\xe9");
    ASSERT_TRUE(WriteText(WAt("wide.txt"), u"a\u0100"));
    EXPECT_EQ(Bytes(At("wide.txt")), std::string("\xff\xfe" "a\0\x00\x01", 6));
    EXPECT_EQ(ReadText(WAt("wide.txt")), u"a\u0100");
    // An empty text writes an empty file.
    ASSERT_TRUE(WriteText(WAt("none.txt"), u""));
    EXPECT_EQ(fs::file_size(At("none.txt")), 0u);
}

TEST_F(SvcFileTest, ATextBeginningAsAByteOrderMarkReadsBackAsItWas)
{
    // One byte per character would make these a mark and read as UTF-16.
    for (const char16_t* text : {u"\u00ff\u00feab", u"\u00fe\u00ff", u"\u00ff\u00fe"}) {
        ASSERT_TRUE(WriteText(WAt("mark.txt"), text));
        EXPECT_EQ(ReadText(WAt("mark.txt")), text);
    }
    // A single U+00FF cannot look like a two-byte mark, so it stays one byte.
    ASSERT_TRUE(WriteText(WAt("one.txt"), u"\u00ff"));
    EXPECT_EQ(Bytes(At("one.txt")), "\xff");
}

TEST_F(SvcFileTest, FileKindByExtension)
{
    struct Case {
        const char16_t* path;
        uint32_t kind;
    };
    // Kinds go by the last extension, in any case; "txt" with no dot, and a dot only in a folder
    // name, both give kSvcKindOther.
    const Case cases[] = {
        {u"/a/page.HTML", kSvcKindText}, {u"x.htm", kSvcKindText},   {u"x.txt", kSvcKindText},
        {u"x.xml", kSvcKindText},        {u"x.Json", kSvcKindText},  {u"x.png", kSvcKindImage},
        {u"x.JPEG", kSvcKindImage},      {u"x.jpg", kSvcKindImage},  {u"x.bmp", kSvcKindImage},
        {u"x.ico", kSvcKindImage},       {u"x.gif", kSvcKindImage},  {u"x.kvd", kSvcKindOther},
        {u"txt", kSvcKindOther},         {u"/a.txt/x", kSvcKindOther},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MsgU32(Send(MSG_SvcFileKind, c.path)), c.kind);
}

TEST_F(SvcFileTest, DeleteTreeRemovesEverythingInsideAndNothingOutside)
{
    // The tree holds a file without a dot, a hidden file deep down, a link to a folder outside it
    // and a link to a file outside it.
    fs::path tree = At("tree");
    fs::create_directories(tree / "sub" / "deeper");
    Put(tree / "README", "no dot");
    Put(tree / "a.txt", "a");
    Put(tree / "sub" / "b.bin", "b");
    Put(tree / "sub" / "deeper" / ".hidden", "h");
    fs::path outside = At("outside");
    fs::create_directories(outside);
    Put(outside / "precious.txt", "keep");
    fs::create_directory_symlink(outside, tree / "sub" / "to-outside");
    fs::create_symlink(outside / "precious.txt", tree / "file-link");

    std::u16string path = Wide(tree.string());
    // Links inside the tree are removed as links, not followed, so the outside file survives;
    // symlink_status checks that nothing, not even a link, is left at the tree's path.
    EXPECT_TRUE(MsgBool(Send(MSG_SvcDeleteTree, path.c_str())));
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_EQ(Bytes(outside / "precious.txt"), "keep");
}

TEST_F(SvcFileTest, DeleteTreeRefusesALinkAndAMissingFolder)
{
    fs::path outside = At("outside");
    fs::create_directories(outside);
    Put(outside / "precious.txt", "keep");
    // A path that is itself a link to a folder is refused and the link's target is left alone; a
    // missing folder also fails.
    fs::create_directory_symlink(outside, At("link"));
    std::u16string link = WAt("link");
    EXPECT_FALSE(MsgBool(Send(MSG_SvcDeleteTree, link.c_str())));
    EXPECT_EQ(Bytes(outside / "precious.txt"), "keep");
    std::u16string missing = WAt("missing");
    EXPECT_FALSE(MsgBool(Send(MSG_SvcDeleteTree, missing.c_str())));
}

TEST_F(SvcFileTest, DeleteTreeItemOutsideAWalkDeletesOneEntry)
{
    Put(At("one.txt"), "1");
    fs::create_directories(At("empty"));
    std::u16string file = WAt("one.txt");
    std::u16string folder = WAt("empty");
    // Outside a walk, the folder-before step deletes nothing yet succeeds, a file is deleted even
    // with an extra flag bit set, and the folder-after step removes the now empty folder.
    MSGS_SvcDeleteTreeItem before{folder.c_str(), kSvcTreeFolderBefore};
    EXPECT_TRUE(MsgBool(Send(MSG_SvcDeleteTreeItem, &before)));
    EXPECT_TRUE(fs::exists(At("empty")));
    MSGS_SvcDeleteTreeItem f{file.c_str(), kSvcTreeFile | 0x10};
    EXPECT_TRUE(MsgBool(Send(MSG_SvcDeleteTreeItem, &f)));
    EXPECT_FALSE(fs::exists(At("one.txt")));
    MSGS_SvcDeleteTreeItem d{folder.c_str(), kSvcTreeFolderAfter};
    EXPECT_TRUE(MsgBool(Send(MSG_SvcDeleteTreeItem, &d)));
    EXPECT_FALSE(fs::exists(At("empty")));
}
