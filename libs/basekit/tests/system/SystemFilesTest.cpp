// Files, folders, drives, modules and programs through the system object.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "SysTestSupport.h"

using namespace systest;
namespace fs = std::filesystem;

namespace {

// Adds a helper that writes a file in the test's scratch folder and answers its path in UTF-16.
class SystemFiles : public SysTest {
protected:
    std::u16string Make(const std::string& leaf, const std::string& text)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is used.
        std::ofstream(Dir() + "/" + leaf) << text;
        return Dir16(leaf);
    }
};

TEST_F(SystemFiles, ExistenceSizeAndReadOnly)
{
    const std::u16string file = Make("a.txt", "hello");
    const std::u16string missing = Dir16("missing.txt");
    ISystem* sys = System();
    EXPECT_TRUE(sys->SysFileExists(file.c_str()));
    EXPECT_TRUE(sys->SysFileExists(Dir16().c_str()));          // a folder counts
    // Wildcards are accepted in the last part of the path; "?.*" matches a.txt through its
    // one-letter name.
    EXPECT_TRUE(sys->SysFileExists(Dir16("*.txt").c_str()));
    EXPECT_TRUE(sys->SysFileExists(Dir16("?.*").c_str()));
    EXPECT_FALSE(sys->SysFileExists(Dir16("*.png").c_str()));
    EXPECT_FALSE(sys->SysFileExists(missing.c_str()));
    // "hello" is 5 bytes, and a missing file answers 0 instead of failing.
    EXPECT_EQ(sys->SysFileSize(file.c_str()), 5u);
    EXPECT_EQ(sys->SysFileSize(missing.c_str()), 0u);
    EXPECT_FALSE(sys->SysIsReadOnly(file.c_str()));
    EXPECT_TRUE(sys->SysIsReadOnly(missing.c_str()));          // missing counts as read-only
    // Removing every write bit makes the existing file read-only.
    chmod((Dir() + "/a.txt").c_str(), 0444);
    EXPECT_TRUE(sys->SysIsReadOnly(file.c_str()));
    EXPECT_TRUE(sys->SysIsFolder(Dir16().c_str()));
    EXPECT_FALSE(sys->SysIsFolder(file.c_str()));
}

TEST_F(SystemFiles, BackslashesAreReadAsSlashes)
{
    Make("b.txt", "x");
    std::u16string path = Dir16("b.txt");
    std::replace(path.begin(), path.end(), u'/', u'\\');
    EXPECT_TRUE(System()->SysFileExists(path.c_str()));
}

TEST_F(SystemFiles, ReadWriteSeekAndClose)
{
    ISystem* sys = System();
    const std::u16string path = Dir16("rw.bin");
    // The handle from SysCreateFile can also read, as the reads below show.
    SysHandle h = sys->SysCreateFile(path.c_str());
    ASSERT_NE(h, kSysInvalidHandle);
    EXPECT_TRUE(sys->SysWriteFile(h, "abcdef", 6));
    // Origin 0 counts from the start, so from position 2 the next three bytes are "cde".
    EXPECT_TRUE(sys->SysSeek(h, 2, 0));
    char buf[8] = {};
    EXPECT_EQ(sys->SysReadFile(h, buf, 3), 3u);
    EXPECT_STREQ(buf, "cde");
    // Origin 1 counts from the current place. After reading up to 5, -1 gives 4, which leaves only
    // "ef" of the 6 bytes.
    EXPECT_TRUE(sys->SysSeek(h, -1, 1));                       // back from the current place
    EXPECT_EQ(sys->SysReadFile(h, buf, 8), 2u);                // asks more than is left
    EXPECT_EQ(std::string(buf, 2), "ef");
    // Origin 2 counts from the end: 6 minus 6 is 0, the first byte.
    EXPECT_TRUE(sys->SysSeek(h, -6, 2));
    EXPECT_EQ(sys->SysReadFile(h, buf, 1), 1u);
    EXPECT_EQ(buf[0], 'a');
    EXPECT_FALSE(sys->SysSeek(h, -100, 0));                    // before the start
    sys->SysCloseFile(h);
    sys->SysCloseFile(kSysInvalidHandle);                      // ignored

    // Creating again truncates.
    h = sys->SysCreateFile(path.c_str());
    ASSERT_NE(h, kSysInvalidHandle);
    sys->SysCloseFile(h);
    EXPECT_EQ(sys->SysFileSize(path.c_str()), 0u);
}

TEST_F(SystemFiles, OpenFailuresAnswerTheInvalidHandle)
{
    ISystem* sys = System();
    EXPECT_EQ(sys->SysOpenRead(Dir16("none").c_str()), kSysInvalidHandle);
    EXPECT_EQ(sys->SysOpenRW(Dir16("none").c_str()), kSysInvalidHandle);
    EXPECT_EQ(sys->SysCreateFile(Dir16("no/such/folder/f").c_str()), kSysInvalidHandle);
    EXPECT_EQ(sys->SysOpenRead(Dir16().c_str()), kSysInvalidHandle);   // a folder is no file
    // A create sent as a message without its record fails with the invalid answer instead of a
    // handle.
    EXPECT_EQ(Send(MSG_SysCreateFile, nullptr), IM_RTN_INVALID);
}

TEST_F(SystemFiles, AnOpenFileIsSharedOnlyAmongReaders)
{
    ISystem* sys = System();
    const std::u16string path = Make("shared.txt", "keep");
    // While a read-write handle is open, no other open or create on the file succeeds.
    SysHandle first = sys->SysOpenRW(path.c_str());
    ASSERT_NE(first, kSysInvalidHandle);
    EXPECT_EQ(sys->SysOpenRead(path.c_str()), kSysInvalidHandle);
    EXPECT_EQ(sys->SysCreateFile(path.c_str()), kSysInvalidHandle);
    EXPECT_EQ(sys->SysFileSize(path.c_str()), 4u);             // the refused create did not truncate
    sys->SysCloseFile(first);
    // Readers share the file with each other, never with a writer.
    SysHandle again = sys->SysOpenRead(path.c_str());
    EXPECT_NE(again, kSysInvalidHandle);
    SysHandle second = sys->SysOpenRead(path.c_str());
    EXPECT_NE(second, kSysInvalidHandle);
    EXPECT_EQ(sys->SysOpenRW(path.c_str()), kSysInvalidHandle);
    EXPECT_EQ(sys->SysCreateFile(path.c_str()), kSysInvalidHandle);
    sys->SysCloseFile(second);
    sys->SysCloseFile(again);
}

TEST_F(SystemFiles, WriteAnswersZeroWhenNotAllBytesWereWritten)
{
    ISystem* sys = System();
    const std::u16string path = Make("ro.txt", "x");
    SysHandle h = sys->SysOpenRead(path.c_str());
    ASSERT_NE(h, kSysInvalidHandle);
    // The handle was opened for reading only, so the write fails.
    EXPECT_FALSE(sys->SysWriteFile(h, "abc", 3));
    sys->SysCloseFile(h);

    // Every write to this device fails for lack of space, so the check runs only where the device
    // exists and can be opened for writing.
    if (access("/dev/full", W_OK) == 0) {
        SysHandle full = sys->SysOpenRW(u"/dev/full");
        ASSERT_NE(full, kSysInvalidHandle);
        EXPECT_FALSE(sys->SysWriteFile(full, "abc", 3));
        sys->SysCloseFile(full);
    }
}

TEST_F(SystemFiles, FileTimesRoundTrip)
{
    ISystem* sys = System();
    const std::u16string path = Make("t.txt", "x");
    // 2020-01-01 00:00:00 UTC on the file-time scale, with a 100-ns remainder.
    uint64_t set = 132223104000000000ull + 1234567;
    // The 100-ns remainder survives the set and the get, so the time is kept finer than whole
    // seconds.
    EXPECT_TRUE(sys->SysSetFileTime(path.c_str(), &set));
    uint64_t got = 0;
    EXPECT_TRUE(sys->SysGetFileTime(path.c_str(), &got));
    EXPECT_EQ(got, set);
    struct stat st;
    ASSERT_EQ(stat((Dir() + "/t.txt").c_str(), &st), 0);
    // The whole seconds seen by stat match the same instant on the Unix scale, so the time is
    // converted between scales rather than passed through.
    EXPECT_EQ(st.st_mtim.tv_sec, 1577836800);
    EXPECT_FALSE(sys->SysGetFileTime(Dir16("none").c_str(), &got));
    EXPECT_FALSE(sys->SysSetFileTime(Dir16("none").c_str(), &set));
}

TEST_F(SystemFiles, DeleteMoveAndFolders)
{
    ISystem* sys = System();
    const std::u16string a = Make("a", "1");
    const std::u16string b = Make("b", "2");
    const std::u16string c = Dir16("c");
    // The move does not replace an existing file; a moves only to the free name c.
    EXPECT_FALSE(sys->SysMoveFile(a.c_str(), b.c_str()));      // the target exists
    EXPECT_TRUE(sys->SysMoveFile(a.c_str(), c.c_str()));
    EXPECT_FALSE(sys->SysFileExists(a.c_str()));
    EXPECT_EQ(sys->SysFileSize(c.c_str()), 1u);
    EXPECT_TRUE(sys->SysDeleteFile(c.c_str()));
    // Deleting twice fails the second time, and the same holds below for creating or removing one
    // folder twice.
    EXPECT_FALSE(sys->SysDeleteFile(c.c_str()));

    const std::u16string sub = Dir16("sub");
    EXPECT_TRUE(sys->SysCreateDir(sub.c_str()));
    EXPECT_FALSE(sys->SysCreateDir(sub.c_str()));
    EXPECT_FALSE(sys->SysDeleteFile(sub.c_str()));             // folders are not files
    EXPECT_TRUE(sys->SysRemoveDir(sub.c_str()));
    EXPECT_FALSE(sys->SysRemoveDir(sub.c_str()));
    // The scratch folder still holds b, so it cannot be removed.
    EXPECT_FALSE(sys->SysRemoveDir(Dir16().c_str()));          // not empty
}

TEST_F(SystemFiles, CurrentFolder)
{
    ISystem* sys = System();
    const std::string before = U8(sys->SysGetCurDir());
    // At first the answer is the process's current folder.
    EXPECT_EQ(before, fs::current_path().string());
    EXPECT_TRUE(sys->SysSetCurDir(Dir16().c_str()));
    // After the change the answer is the canonical path, which can differ from Dir() where the
    // home path passes through a link.
    EXPECT_EQ(U8(sys->SysGetCurDir()), fs::canonical(Dir()).string());
    EXPECT_FALSE(sys->SysSetCurDir(Dir16("none").c_str()));
    // Setting the old folder back keeps later tests from starting in the scratch folder.
    EXPECT_TRUE(sys->SysSetCurDir(U16(before).c_str()));
}

TEST_F(SystemFiles, TempFileNamesAreNewPrivateFiles)
{
    char16_t first[kSysPathMax];
    char16_t second[kSysPathMax];
    ASSERT_TRUE(System()->SysTempFileName(first));
    ASSERT_TRUE(System()->SysTempFileName(second));
    const std::string a = U8(first), b = U8(second);
    // Two calls give different names, each starting with "KIT" and each an empty file that only
    // its owner may read and write.
    EXPECT_NE(a, b);
    EXPECT_EQ(fs::path(a).filename().string().rfind("KIT", 0), 0u);
    struct stat st;
    ASSERT_EQ(stat(a.c_str(), &st), 0);                        // made, not only named
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    fs::remove(a);
    fs::remove(b);
    EXPECT_FALSE(System()->SysTempFileName(nullptr));
}

TEST_F(SystemFiles, EnumFilesReportsFoldersAroundTheirContents)
{
    fs::create_directories(Dir() + "/tree/sub/deeper");
    std::ofstream(Dir() + "/tree/one.txt") << "1";
    std::ofstream(Dir() + "/tree/two.png") << "2";
    std::ofstream(Dir() + "/tree/sub/three.txt") << "3";
    std::ofstream(Dir() + "/tree/.hidden.txt") << "4";
    // The link points back at the scratch folder, so a walk that followed it would go round the
    // tree without end.
    fs::create_symlink(Dir(), Dir() + "/tree/sub/loop");   // a link back up the tree

    Recorder rec;
    const std::u16string folder = Dir16("tree");
    // The patterns are separated by ';', so "loop" names the link. The 1 makes the walk go into
    // subfolders, and 0 is the level reported for the top folder's entries.
    MSGS_SysEnumFiles m{&rec, Recorder::kFound, folder.c_str(), u"*.txt;loop", 1, 0};
    EXPECT_EQ(System()->SysEnumFiles(&m), 0);

    // Finds the first record for a path below the tree whose bits include the given kind, or null
    // if there is none.
    auto find = [&](const std::string& leaf, uint32_t kind) -> const Recorder::Entry* {
        for (auto& e : rec.entries)
            if (e.path == Dir() + "/tree/" + leaf && (e.bits & kind))
                return &e;
        return nullptr;
    };
    // Gives a record's position in the order the records arrived.
    auto index = [&](const Recorder::Entry* e) { return e - rec.entries.data(); };
    // Folders are reported even though "sub" matches no pattern. Each folder gets one record on
    // entering and one on leaving, with its contents in between, one level deeper.
    const auto* subStart = find("sub", SYSFILE_FOLDER_START);
    const auto* subEnd = find("sub", SYSFILE_FOLDER_END);
    const auto* three = find("sub/three.txt", SYSFILE_FILE);
    ASSERT_TRUE(subStart && subEnd && three);
    EXPECT_LT(index(subStart), index(three));
    EXPECT_LT(index(three), index(subEnd));
    EXPECT_EQ(subStart->level, 0);
    EXPECT_EQ(three->level, 1);
    EXPECT_EQ(subStart->bits, SYSFILE_FOLDER_START);
    EXPECT_EQ(subEnd->bits, SYSFILE_FOLDER_END);
    EXPECT_TRUE(find("one.txt", SYSFILE_FILE));
    EXPECT_FALSE(find("two.png", SYSFILE_FILE));               // not in the patterns
    const auto* hidden = find(".hidden.txt", SYSFILE_FILE);
    ASSERT_TRUE(hidden);
    // A name starting with a dot gets the hidden bit added to the file bit.
    EXPECT_EQ(hidden->bits, SYSFILE_FILE + SYSFILE_HIDDEN);
    EXPECT_TRUE(find("sub/deeper", SYSFILE_FOLDER_START));
    // The link is a file entry; the walk does not go through it.
    EXPECT_TRUE(find("sub/loop", SYSFILE_FILE));
    EXPECT_FALSE(find("sub/loop", SYSFILE_FOLDER_START));
    // No recorded path goes through the link, so nothing was visited through it.
    for (auto& e : rec.entries)
        EXPECT_EQ(e.path.find("/loop/"), std::string::npos) << e.path;
}

TEST_F(SystemFiles, EnumFilesWithoutRecursionStaysAtItsLevel)
{
    fs::create_directories(Dir() + "/flat/sub");
    std::ofstream(Dir() + "/flat/sub/x.txt") << "x";
    Recorder rec;
    const std::u16string folder = Dir16("flat") + u"/";
    // The folder ends with a slash and the level starts at 7. Without recursion only the
    // subfolder's start and end records arrive, the first at level 7, and the walk answers 7.
    MSGS_SysEnumFiles m{&rec, Recorder::kFound, folder.c_str(), u"*.*", 0, 7};
    EXPECT_EQ(System()->SysEnumFiles(&m), 7);
    ASSERT_EQ(rec.entries.size(), 2u);                         // sub before and after
    EXPECT_EQ(rec.entries[0].path, Dir() + "/flat/sub");
    EXPECT_EQ(rec.entries[0].level, 7);
    EXPECT_EQ(rec.entries[1].bits, SYSFILE_FOLDER_END);
}

TEST_F(SystemFiles, EnumFilesExpandsPathMacros)
{
    const std::string home = std::getenv("HOME");
    // The file sits below $HOME/.config, and the walk of %UserAppData/mac finds it, so the macro
    // expands to that folder.
    fs::create_directories(home + "/.config/mac");
    std::ofstream(home + "/.config/mac/m.txt") << "m";
    Recorder rec;
    MSGS_SysEnumFiles m{&rec, Recorder::kFound, u"%UserAppData/mac", u"*.txt", 0, 0};
    System()->SysEnumFiles(&m);
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(fs::path(rec.entries[0].path).filename(), "m.txt");
    EXPECT_TRUE(fs::exists(rec.entries[0].path));
}

TEST_F(SystemFiles, DrivesBeginWithTheFixedRoot)
{
    Recorder rec;
    // The first drive reported is the root, as a fixed drive, and every kind reported is at most
    // the network kind.
    EXPECT_TRUE(System()->SysEnumDrives(&rec));
    ASSERT_FALSE(rec.entries.empty());
    EXPECT_EQ(rec.entries[0].id, MSG_SysDriveFound);
    EXPECT_EQ(rec.entries[0].path, "/");
    EXPECT_EQ(rec.entries[0].bits, static_cast<uint32_t>(SYSDRIVE_FIXED));
    for (auto& e : rec.entries)
        EXPECT_LE(e.bits, static_cast<uint32_t>(SYSDRIVE_NETWORK));
    // Without a target the call fails.
    EXPECT_FALSE(System()->SysEnumDrives(nullptr));
}

TEST_F(SystemFiles, ModulesLoadOnlyFromFilesOthersCannotWrite)
{
    // zlib is on every Debian system and harmless to load twice.
    const std::string lib = "/usr/lib/x86_64-linux-gnu/libz.so.1";
    ASSERT_TRUE(fs::exists(lib));
    const std::string copy = Dir() + "/copy.so";
    // The copy in the scratch folder has mode 0755, so only its owner may write it, and it loads.
    fs::copy_file(lib, copy);
    chmod(copy.c_str(), 0755);
    void* module = System()->SysLoadLibrary(U16(copy).c_str());
    EXPECT_NE(module, nullptr);
    System()->SysFreeLibrary(module);
    // A link at the name is not followed: what is checked must be what loads.
    EXPECT_EQ(System()->SysLoadLibrary(U16(lib).c_str()), nullptr);
    module = System()->SysLoadLibrary(U16(fs::canonical(lib).string()).c_str());
    EXPECT_NE(module, nullptr);
    System()->SysFreeLibrary(module);

    // Write permission for the group, or for anybody, makes the same file refused.
    chmod(copy.c_str(), 0775);                                  // the group may write
    EXPECT_EQ(System()->SysLoadLibrary(U16(copy).c_str()), nullptr);
    chmod(copy.c_str(), 0757);                                  // anybody may write
    EXPECT_EQ(System()->SysLoadLibrary(U16(copy).c_str()), nullptr);
    // A missing file and a folder are both refused, and freeing null is ignored.
    EXPECT_EQ(System()->SysLoadLibrary(Dir16("none.so").c_str()), nullptr);
    EXPECT_EQ(System()->SysLoadLibrary(Dir16().c_str()), nullptr);   // a folder
    System()->SysFreeLibrary(nullptr);
}

TEST_F(SystemFiles, LibraryPathsAreExpanded)
{
    // %AppData expands to $HOME/.local/share, where the copy is placed.
    const std::string data = std::string(std::getenv("HOME")) + "/.local/share";
    fs::create_directories(data);
    fs::copy_file("/usr/lib/x86_64-linux-gnu/libz.so.1", data + "/z.xp");
    // Mode 0644 also loads, so the file needs no execute bit; the refusals above come from write
    // permission for group or others.
    chmod((data + "/z.xp").c_str(), 0644);
    void* module = System()->SysLoadLibrary(u"%AppData/z.xp");
    EXPECT_NE(module, nullptr);
    System()->SysFreeLibrary(module);
}

TEST_F(SystemFiles, ProgramsGetTheirArgumentsWithoutAShell)
{
    ISystem* sys = System();
    // The name holds a space and a semicolon, and quoted it must reach touch as a single argument.
    const std::string marker = Dir() + "/a b; touch injected";
    const std::u16string args = std::u16string(u"\"").append(U16(marker)).append(u"\"");
    EXPECT_TRUE(sys->SysRunProgram(u"/usr/bin/touch", args.c_str(), true));
    EXPECT_TRUE(fs::exists(marker));                            // one argument, as quoted
    // A file named "injected" would appear in the current folder if a shell had run the text after
    // the semicolon.
    EXPECT_FALSE(fs::exists("injected"));                       // nothing read it as a command

    EXPECT_TRUE(sys->SysRunProgram(u"/bin/true", nullptr, true));
    // A bare name is looked up on the search path.
    EXPECT_TRUE(sys->SysRunProgram(u"true", nullptr, false));   // found on the search path
    // A missing program fails, and so does a null name.
    EXPECT_FALSE(sys->SysRunProgram(Dir16("no-such-program").c_str(), nullptr, true));
    EXPECT_FALSE(sys->SysRunProgram(nullptr, nullptr, true));
}

} // namespace
