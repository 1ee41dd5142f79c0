// The check that files steering what the program loads pass: the file as
// opened (not a link, a plain file of the user's or root's that nobody else
// may write) and every folder above it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "hostkit/FileSafe.h"
#include "hostkit/Modules.h"

namespace {

namespace fs = std::filesystem;

std::string TrustHome()
{
    return std::string(std::getenv("HOME"));
}

void PutFile(const std::string& path, mode_t mode)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "END\n";
    ::chmod(path.c_str(), mode);
}

} // namespace

TEST(HostTrust, TheFileAndEveryFolderAboveItDecide)
{
    const std::string home = TrustHome();
    const struct Case {
        const char* name;
        const char* folder;    // below HOME
        mode_t folderMode;
        mode_t fileMode;
        hk::FileTrust trust;
    } cases[] = {
        {"own file in own folder", "own", 0700, 0600, hk::FileTrust::kTrusted},
        {"readable by all", "own2", 0755, 0644, hk::FileTrust::kTrusted},
        {"group may write the file", "own3", 0700, 0620, hk::FileTrust::kWritableByOthers},
        {"others may write the file", "own4", 0700, 0602, hk::FileTrust::kWritableByOthers},
        {"others may write the folder", "open", 0777, 0600, hk::FileTrust::kUnsafeFolder},
        {"the group may write the folder", "group", 0770, 0600, hk::FileTrust::kUnsafeFolder},
        {"a sticky folder anyone may write holds it", "sticky", 01777, 0600, hk::FileTrust::kUnsafeFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = home + "/" + c.folder;
        const std::string file = folder + "/korvane.ini";
        PutFile(file, c.fileMode);
        ::chmod(folder.c_str(), c.folderMode);
        std::string real;
        EXPECT_EQ(hk::JudgeFileTrust(file, &real), c.trust);
        if (c.trust == hk::FileTrust::kTrusted) {
            EXPECT_EQ(real, fs::canonical(file).string());
        }
        ::chmod(folder.c_str(), 0700);
    }
}

TEST(HostTrust, ASafeFolderBelowAStickyOneIsTrusted)
{
    // /tmp-like folders higher up cannot rename the user's own folder away.
    const std::string sticky = TrustHome() + "/shared";
    fs::create_directories(sticky + "/mine");
    ::chmod(sticky.c_str(), 01777);
    ::chmod((sticky + "/mine").c_str(), 0700);
    PutFile(sticky + "/mine/korvane.ini", 0600);
    EXPECT_EQ(hk::JudgeFileTrust(sticky + "/mine/korvane.ini", nullptr), hk::FileTrust::kTrusted);
    ::chmod(sticky.c_str(), 0777);   // without the sticky bit anyone may rename it
    EXPECT_EQ(hk::JudgeFileTrust(sticky + "/mine/korvane.ini", nullptr), hk::FileTrust::kUnsafeFolder);
    ::chmod(sticky.c_str(), 0700);
}

TEST(HostTrust, LinksFifosFoldersAndMissingFilesAreRefused)
{
    const std::string home = TrustHome() + "/odd";
    PutFile(home + "/target.ini", 0600);
    fs::create_symlink(home + "/target.ini", home + "/link.ini");
    ASSERT_EQ(::mkfifo((home + "/fifo.ini").c_str(), 0600), 0);
    fs::create_directories(home + "/folder.ini");
    EXPECT_EQ(hk::JudgeFileTrust(home + "/link.ini", nullptr), hk::FileTrust::kNotRegular);
    EXPECT_EQ(hk::JudgeFileTrust(home + "/fifo.ini", nullptr), hk::FileTrust::kNotRegular);   // and no hang
    EXPECT_EQ(hk::JudgeFileTrust(home + "/folder.ini", nullptr), hk::FileTrust::kNotRegular);
    EXPECT_EQ(hk::JudgeFileTrust(home + "/absent.ini", nullptr), hk::FileTrust::kMissing);
    EXPECT_EQ(hk::JudgeFileTrust("", nullptr), hk::FileTrust::kMissing);
    // A link among the folders is resolved; what counts is the folder it names.
    fs::create_directory_symlink(home, TrustHome() + "/via");
    EXPECT_EQ(hk::JudgeFileTrust(TrustHome() + "/via/target.ini", nullptr), hk::FileTrust::kTrusted);
}

TEST(HostTrust, AnotherUsersFileOrFolderIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a file another user's needs root";
    const std::string home = TrustHome() + "/theirs";
    PutFile(home + "/korvane.ini", 0600);
    ASSERT_EQ(::chown((home + "/korvane.ini").c_str(), 12345, 12345), 0);
    EXPECT_EQ(hk::JudgeFileTrust(home + "/korvane.ini", nullptr), hk::FileTrust::kForeignOwner);
    ASSERT_EQ(::chown((home + "/korvane.ini").c_str(), 0, 0), 0);
    ASSERT_EQ(::chown(home.c_str(), 12345, 12345), 0);
    EXPECT_EQ(hk::JudgeFileTrust(home + "/korvane.ini", nullptr), hk::FileTrust::kUnsafeFolder);
}

TEST(HostTrust, WhatIsOpenedIsWhatWasChecked)
{
    const std::string file = TrustHome() + "/opened/korvane.ini";
    PutFile(file, 0600);
    int fd = -1;
    ASSERT_EQ(hk::OpenTrustedFile(file, &fd), hk::FileTrust::kTrusted);
    ASSERT_GE(fd, 0);
    // Replaced under its name after the check: the descriptor still reads
    // the file that passed.
    fs::rename(file, file + ".old");
    std::ofstream(file) << "other\n";
    std::ifstream in(hk::FdPath(fd));
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "END");
    ::close(fd);
}

TEST(HostTrust, AStateFileWrittenUnderALooseUmaskIsPrivateAndPassesTheCheck)
{
    // Under umask 002 a file made with the usual bits is writable by the
    // group, and the program's own check would then refuse its own file.
    const std::string folder = TrustHome() + "/state";
    fs::create_directories(folder);
    const std::string file = folder + "/docset.ini";
    const mode_t old = ::umask(002);
    const std::string text = "LOADDOC /d/a.kvdwg 1 2 3 4 0\nEND\n";
    const bool made = hk::ReplaceFileContents(file, text.data(), text.size(), hk::FileAccess::kPrivate);
    ::chmod(file.c_str(), 0664);   // an older copy with loose bits is tightened on the next save
    const bool saved = hk::ReplaceFileContents(file, text.data(), text.size(), hk::FileAccess::kPrivate);
    ::umask(old);
    ASSERT_TRUE(made);
    ASSERT_TRUE(saved);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(hk::JudgeFileTrust(file, nullptr), hk::FileTrust::kTrusted);
    // A file written the usual way keeps the umask's bits.
    const std::string shared = folder + "/notes.txt";
    ::umask(002);
    hk::ReplaceFileContents(shared, text.data(), text.size());
    ::umask(old);
    ASSERT_EQ(::stat(shared.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
}
