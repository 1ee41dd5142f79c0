// Replacing a file whole or not at all: each step that can fail is made to
// fail through the file-operations seam and must leave the old file as it
// was with no temporary file behind; the old file kept under another name
// by a link, or a copy where links fail; symbolic links followed; a new
// file written only where nothing is.
#include <gtest/gtest.h>

#include <hostkit/FileSafe.h>

#include <KvCutShortSave.h>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <csignal>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A missing or unreadable file gives an empty string, because the stream fails at once.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& text)
{
    // The temporary stream is flushed and closed at the end of the statement, so the bytes are on
    // disk before the next line runs.
    std::ofstream(path, std::ios::binary) << text;
}

// A folder that cannot be opened gives an empty set.
std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> out;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                out.insert(e->d_name);
        ::closedir(d);
    }
    return out;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Keeps only the permission bits with setuid, setgid and sticky. A failed stat leaves st
    // zeroed, so a missing path reads as 0.
    return st.st_mode & 07777;
}

// The system's operations with one of them failing on demand.
struct Faults {
    // Each value names the single operation made to fail. kRenamePrior fails only renames whose
    // destination contains ".prior", so the keep-old step fails while the final rename still
    // succeeds.
    enum Which { kNone, kTemp, kShortWrite, kWriteError, kSync, kLink, kRenamePrior, kRenameAll };
    // which and writes are static because the FileOps table holds plain function pointers with no
    // context. SetUp resets both before each test.
    static Which which;
    static int writes;
    static int MakeTemp(char* p, mode_t m)
    {
        if (which == kTemp) {
            errno = EACCES;
            return -1;
        }
        return hk::SystemFileOps().makeTemp(p, m);
    }
    static ssize_t Write(int fd, const void* d, size_t n)
    {
        // Half of the first block goes, then the disk takes nothing more.
        if (which == kShortWrite)
            return writes++ == 0 ? hk::SystemFileOps().write(fd, d, n / 2) : 0;
        if (which == kWriteError) {
            errno = ENOSPC;
            return -1;
        }
        return hk::SystemFileOps().write(fd, d, n);
    }
    static int Sync(int fd)
    {
        if (which == kSync) {
            errno = EIO;
            return -1;
        }
        return hk::SystemFileOps().sync(fd);
    }
    static int Link(const char* a, const char* b)
    {
        if (which == kLink) {
            errno = EPERM;
            return -1;
        }
        return hk::SystemFileOps().link(a, b);
    }
    static int Rename(const char* a, const char* b)
    {
        // EXDEV is the error rename gives across file systems.
        if (which == kRenameAll || (which == kRenamePrior && std::string(b).find(".prior") != std::string::npos)) {
            errno = EXDEV;
            return -1;
        }
        return hk::SystemFileOps().rename(a, b);
    }
};
Faults::Which Faults::which = Faults::kNone;
int Faults::writes = 0;
// One table of the faulting functions, passed to ReplaceFile through ReplaceOptions::ops.
constexpr hk::FileOps kFaultOps{Faults::MakeTemp, Faults::Write, Faults::Sync, Faults::Link, Faults::Rename};

class ReplaceFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kvreplaceXXXXXX";
        // mkdtemp overwrites the six X's in place, so pattern then holds the name of the folder it
        // made.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        Faults::which = Faults::kNone;
        Faults::writes = 0;
    }
    void TearDown() override
    {
        ::chmod(dir.c_str(), 0700);
        // The folder's mode is reset first because the refusal test leaves it at 0500, where rm
        // could not delete its entries. The single quotes keep the folder name one shell word.
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string dir;
};

} // namespace

TEST_F(ReplaceFileTest, EveryFailingStepLeavesTheOldFileAndNoTemporaryFile)
{
    const struct {
        Faults::Which fault;
        hk::ReplaceStep step;
    } cases[] = {
        {Faults::kTemp, hk::ReplaceStep::kTemp},
        {Faults::kShortWrite, hk::ReplaceStep::kWrite},
        {Faults::kWriteError, hk::ReplaceStep::kWrite},
        {Faults::kSync, hk::ReplaceStep::kSync},
        {Faults::kRenameAll, hk::ReplaceStep::kRename},
    };
    const std::string target = dir + "/plan.kvdwg";
    // Under kShortWrite the first write stores half of what it was asked and every later write
    // stores nothing, so the write step must notice a write that makes no progress.
    const std::string newBytes(100000, 'n');
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        WriteAll(target, "old contents");
        ::chmod(target.c_str(), 0640);
        // writes is reset for each case, so the short-write fault's first call again stores half.
        Faults::which = c.fault;
        Faults::writes = 0;
        hk::ReplaceOptions o;
        o.tempExtension = ".$$$";
        o.ops = &kFaultOps;
        hk::ReplaceResult r = hk::ReplaceFile(target, newBytes.data(), newBytes.size(), o);
        EXPECT_FALSE(r.replaced);
        EXPECT_EQ(r.failed, c.step);
        EXPECT_NE(r.error, 0);
        EXPECT_EQ(ReadAll(target), "old contents");
        // The mode check shows a failed replace leaves the old file's permissions as they were.
        EXPECT_EQ(ModeOf(target), 0640u);
        // Only the target remains, so no temporary file with the ".$$$" extension was left behind.
        EXPECT_EQ(Names(dir), (std::set<std::string>{"plan.kvdwg"}));
    }
}

TEST_F(ReplaceFileTest, TheNewFileTakesTheOldModeAndNoTemporaryFileIsLeft)
{
    const std::string target = dir + "/plan.kvdwg";
    WriteAll(target, "old");
    ::chmod(target.c_str(), 0604);
    hk::ReplaceOptions o;
    o.tempExtension = ".$$$";
    hk::ReplaceResult r = hk::ReplaceFile(target, "new!", 4, o);
    EXPECT_TRUE(r.replaced);
    EXPECT_EQ(r.failed, hk::ReplaceStep::kNone);
    EXPECT_EQ(ReadAll(target), "new!");
    // The 0604 mode of the old file carries over to the file written in its place.
    EXPECT_EQ(ModeOf(target), 0604u);
    EXPECT_EQ(Names(dir), (std::set<std::string>{"plan.kvdwg"}));
    // A file that was not there is made.
    const std::string fresh = dir + "/fresh";
    // A path with nothing at it is written as a new file.
    EXPECT_TRUE(hk::ReplaceFile(fresh, "x", 1, o).replaced);
    EXPECT_EQ(ReadAll(fresh), "x");
}

TEST_F(ReplaceFileTest, TheOldFileIsKeptByALinkOrACopyAndAFailureThereDoesNotStopTheReplace)
{
    const std::string target = dir + "/plan.kvdwg";
    const std::string prior = dir + "/plan.prior.kvdwg";
    const struct {
        Faults::Which fault;
        // Both cases keep the old file: with no fault by a link, and with link failing with EPERM
        // by a copy. Either way the earlier "older" prior is replaced by "old".
        bool kept;
    } cases[] = {{Faults::kNone, true}, {Faults::kLink, true}};
    for (const auto& c : cases) {
        WriteAll(target, "old");
        WriteAll(prior, "older");
        Faults::which = c.fault;
        hk::ReplaceOptions o;
        o.keepOldAs = prior;
        o.ops = &kFaultOps;
        hk::ReplaceResult r = hk::ReplaceFile(target, "new", 3, o);
        EXPECT_TRUE(r.replaced);
        EXPECT_EQ(r.keptOld, c.kept);
        EXPECT_EQ(ReadAll(target), "new");
        EXPECT_EQ(ReadAll(prior), "old");
        EXPECT_EQ(Names(dir), (std::set<std::string>{"plan.kvdwg", "plan.prior.kvdwg"}));
    }
    // Keeping fails (its rename), the new file still goes in place and the
    // prior copy that was there stays.
    WriteAll(target, "old2");
    // Renames onto a ".prior" name now fail, so keeping the old file fails but the replace still
    // goes through. keepError carries the error, and prior still holds "old" from the loop's last
    // case.
    Faults::which = Faults::kRenamePrior;
    hk::ReplaceOptions o;
    o.keepOldAs = prior;
    o.ops = &kFaultOps;
    hk::ReplaceResult r = hk::ReplaceFile(target, "new2", 4, o);
    EXPECT_TRUE(r.replaced);
    EXPECT_FALSE(r.keptOld);
    EXPECT_NE(r.keepError, 0);
    EXPECT_EQ(ReadAll(target), "new2");
    EXPECT_EQ(ReadAll(prior), "old");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"plan.kvdwg", "plan.prior.kvdwg"}));
}

TEST_F(ReplaceFileTest, ASymbolicLinkIsFollowedAndStaysALink)
{
    const std::string real = dir + "/real.kvdwg";
    const std::string link = dir + "/plan.kvdwg";
    WriteAll(real, "old");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    hk::ReplaceOptions o;
    o.tempExtension = ".$$$";
    o.keepOldAs = dir + "/plan.prior.kvdwg";
    hk::ReplaceResult r = hk::ReplaceFile(link, "new", 3, o);
    EXPECT_TRUE(r.replaced);
    EXPECT_TRUE(hk::IsSymbolicLink(link));
    EXPECT_EQ(ReadAll(real), "new");
    // The kept old file is a regular file holding the old bytes, not a second link to the real
    // file.
    EXPECT_FALSE(hk::IsSymbolicLink(dir + "/plan.prior.kvdwg"));
    EXPECT_EQ(ReadAll(dir + "/plan.prior.kvdwg"), "old");
}

// Written where others may have put a link: the link itself gives way to a
// private file, dangling or not, and what it pointed to is untouched.
TEST_F(ReplaceFileTest, ALinkThatIsNotFollowedIsReplacedByAPrivateFile)
{
    const std::string real = dir + "/elsewhere.txt";
    WriteAll(real, "theirs");
    ::chmod(real.c_str(), 0644);
    struct Case {
        const char* name;
        std::string pointsTo;
    };
    // One link points to an existing file, the other to a name that does not exist.
    const Case cases[] = {{"/kept.txt", real}, {"/dangling.txt", dir + "/missing.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = dir + c.name;
        ASSERT_EQ(::symlink(c.pointsTo.c_str(), link.c_str()), 0);
        hk::ReplaceOptions o;
        o.access = hk::FileAccess::kPrivate;
        // With followLink off and private access, the link itself gives way to a regular file with
        // mode 0600.
        o.followLink = false;
        hk::ReplaceResult r = hk::ReplaceFile(link, "mine", 4, o);
        EXPECT_TRUE(r.replaced);
        EXPECT_FALSE(hk::IsSymbolicLink(link));
        EXPECT_EQ(ReadAll(link), "mine");
        EXPECT_EQ(ModeOf(link), 0600u);
    }
    EXPECT_EQ(ReadAll(real), "theirs");
    EXPECT_EQ(ModeOf(real), 0644u);
    // The dangling link's target was not created by writing through it.
    EXPECT_FALSE(::access((dir + "/missing.txt").c_str(), F_OK) == 0);
    EXPECT_EQ(Names(dir), (std::set<std::string>{"dangling.txt", "elsewhere.txt", "kept.txt"}));
}

// Permissions hold for an ordinary user only; the super-user may write anything.
TEST_F(ReplaceFileTest, AFileOrFolderTheUserMayNotWriteIsRefused)
{
    // The super-user passes every permission check, so the refusals below cannot happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the super-user is never refused";
    const std::string target = dir + "/plan.kvdwg";
    WriteAll(target, "old");
    ::chmod(target.c_str(), 0444);
    hk::ReplaceOptions o;
    // needWritable makes the 0444 target be refused at kNoWrite, and the old bytes stay.
    o.needWritable = true;
    hk::ReplaceResult r = hk::ReplaceFile(target, "new", 3, o);
    EXPECT_FALSE(r.replaced);
    EXPECT_EQ(r.failed, hk::ReplaceStep::kNoWrite);
    EXPECT_EQ(ReadAll(target), "old");
    ::chmod(target.c_str(), 0644);
    ::chmod(dir.c_str(), 0500);
    // The file is writable again, but in the 0500 folder no temporary file can be made, so this
    // refusal comes at kTemp.
    r = hk::ReplaceFile(target, "new", 3, o);
    EXPECT_FALSE(r.replaced);
    EXPECT_EQ(r.failed, hk::ReplaceStep::kTemp);
    EXPECT_EQ(ReadAll(target), "old");
}

// A new file never takes the place of anything at its path, a link that
// points nowhere included, and a failure leaves nothing behind.
TEST_F(ReplaceFileTest, ANewFileIsWrittenOnlyWhereNothingIs)
{
    enum What { kNothing, kFile, kLink, kDanglingLink, kNoFolder };
    struct Case {
        const char* what;
        What there;
        hk::NewFileResult result;
        std::set<std::string> names;   // the folder's names afterwards
    };
    // Under kTaken nothing is written: the link case keeps real.pdf with its old bytes, and the
    // dangling link stays as the only entry without its target being made.
    const Case cases[] = {
        {"nothing there", kNothing, hk::NewFileResult::kWritten, {"new.pdf"}},
        {"a file there", kFile, hk::NewFileResult::kTaken, {"new.pdf"}},
        {"a link to a file there", kLink, hk::NewFileResult::kTaken, {"new.pdf", "real.pdf"}},
        {"a link to nothing there", kDanglingLink, hk::NewFileResult::kTaken, {"new.pdf"}},
        {"no such folder", kNoFolder, hk::NewFileResult::kFailed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Entries left by the previous case are removed. unlink removes a link itself, not what it
        // points to.
        for (const std::string& n : Names(dir))
            ::unlink((dir + "/" + n).c_str());
        const std::string path = dir + "/new.pdf";
        const std::string real = dir + "/real.pdf";
        if (c.there == kFile)
            WriteAll(path, "old");
        if (c.there == kLink)
            WriteAll(real, "old");
        if (c.there == kLink || c.there == kDanglingLink) {
            ASSERT_EQ(::symlink(real.c_str(), path.c_str()), 0);
        }
        // The missing subfolder makes the write fail with kFailed and leaves dir empty.
        const std::string target = c.there == kNoFolder ? dir + "/none/new.pdf" : path;
        EXPECT_EQ(hk::WriteNewFile(target, "new", 3), c.result);
        EXPECT_EQ(Names(dir), c.names);
        if (c.result == hk::NewFileResult::kWritten) {
            EXPECT_EQ(ReadAll(path), "new");
        }
        if (c.there == kFile || c.there == kLink) {
            EXPECT_EQ(ReadAll(path), "old");
        }
    }
}

// A save that was killed left its temporary file; the next save of the same
// drawing takes away such leftovers of the user's own, and nothing else: not
// one a live save still holds, not other names, links or folders.
TEST_F(ReplaceFileTest, ASaveRemovesTheTemporaryFilesEarlierSavesOfItLeft)
{
    const std::string target = dir + "/plan.kvdwg";
    WriteAll(target, "old");
    // Only this name and the killed save's file fit a leftover: the drawing's stem, the extension,
    // then exactly six characters. "notes" has five and "ab12CDE" has seven.
    WriteAll(dir + "/plan.$$$ab12CD", "left by a crash");
    WriteAll(dir + "/plan.$$$notes", "not a temporary name");
    WriteAll(dir + "/plan.$$$ab12CDE", "seven characters");
    WriteAll(dir + "/other.$$$ab12CD", "another drawing's");
    // A link and a folder with a leftover's name must survive, because only regular files are
    // taken away.
    ASSERT_EQ(::symlink(target.c_str(), (dir + "/plan.$$$LINK00").c_str()), 0);
    ASSERT_EQ(::mkdir((dir + "/plan.$$$DIR000").c_str(), 0700), 0);

    int killedReady = 0;
    pid_t killed = StartCutShortSave(dir + "/plan.$$$Kill3d", &killedReady);
    ASSERT_GT(killed, 0);
    ASSERT_TRUE(killedReady);
    // This save is ended before ReplaceFile runs, so its temporary file is a leftover of a save
    // that no longer lives.
    EndCutShortSave(killed);
    int liveReady = 0;
    pid_t live = StartCutShortSave(dir + "/plan.$$$Live42", &liveReady);
    ASSERT_GT(live, 0);
    ASSERT_TRUE(liveReady);

    hk::ReplaceOptions o;
    o.tempExtension = ".$$$";
    hk::ReplaceResult r = hk::ReplaceFile(target, "new", 3, o);
    // The live save is ended only after ReplaceFile returns, so it held its temporary file all
    // through the replace.
    EndCutShortSave(live);
    EXPECT_TRUE(r.replaced);
    EXPECT_EQ(ReadAll(target), "new");
    // Of the leftovers, only plan.$$$ab12CD and the killed save's plan.$$$Kill3d are gone.
    EXPECT_EQ(Names(dir), (std::set<std::string>{"plan.kvdwg", "plan.$$$notes", "plan.$$$ab12CDE", "other.$$$ab12CD",
                              "plan.$$$LINK00", "plan.$$$DIR000", "plan.$$$Live42"}));
}
