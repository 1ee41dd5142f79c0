/*
 * Wraps POSIX file and folder calls for the rest of the program: existence and attribute queries,
 * wildcard name matching, opening files under advisory locks, reads and writes that retry
 * interrupted calls, modification times as file-time ticks, moves that refuse to overwrite, and
 * folder creation and listing. Descriptors from OpenFile carry a flock that lasts until CloseFile
 * closes them. Times go through the Clock conversions and temporary names through TempFolder.
 * ListFolder drives AnyMatchExists, which matches only the last path component.
 */
#include "hostkit/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "hostkit/Clock.h"
#include "hostkit/Folders.h"

namespace hk {

namespace {

// A path is read-only only when no write bit is set for owner, group or others, whatever the
// caller's own rights are.
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

bool StatPath(const std::string& path, struct stat* st)
{
    // An empty path fails before stat; stat follows symbolic links, so the queries below describe
    // the link's target.
    return !path.empty() && ::stat(path.c_str(), st) == 0;
}

} // namespace

bool PathExists(const std::string& path)
{
    struct stat st;
    return StatPath(path, &st);
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return StatPath(path, &st) && S_ISDIR(st.st_mode);
}

bool IsReadOnly(const std::string& path)
{
    struct stat st;
    return StatPath(path, &st) && (st.st_mode & kAnyWrite) == 0;
}

bool FileSize(const std::string& path, uint64_t* size)
{
    struct stat st;
    // Folders report no size; other kinds of file report st_size as stat gives it.
    if (!StatPath(path, &st) || S_ISDIR(st.st_mode))
        return false;
    *size = static_cast<uint64_t>(st.st_size);
    return true;
}

bool WildcardMatch(const std::string& pattern, const std::string& name)
{
    // The pattern *.* matches every name, even one without a dot.
    if (pattern == "*.*")
        return true;
    // Iterative match with one back-track point for the last '*'.
    size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // After a mismatch the last star swallows one more name character and matching
            // resumes: a*c against abdc retries from b, then d, until c lines up.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so abc* matches abc.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool AnyMatchExists(const std::string& pattern)
{
    size_t slash = pattern.rfind('/');
    std::string leaf = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    // Without wildcards in the last component the pattern is checked as a plain path; wildcards in
    // folder components are never expanded.
    if (leaf.find_first_of("*?") == std::string::npos)
        return PathExists(pattern);
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : pattern.substr(0, slash));
    bool found = false;
    ListFolder(folder, [&](const FolderEntry& e) {
        if (!found && WildcardMatch(leaf, e.name))
            found = true;
    });
    return found;
}

int OpenFile(const std::string& path, OpenMode mode)
{
    if (path.empty())
        return -1;
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::ReadWrite: flags |= O_RDWR; break;
    case OpenMode::Read: flags |= O_RDONLY; break;
    case OpenMode::Create: flags |= O_RDWR | O_CREAT; break;
    }
    // With Create, a new file gets 0666 less the umask.
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0)
        return -1;
    // A file being written is nobody else's; a file being read may be read by
    // others at the same time (two runs of the program reading one font or
    // script), but not written.
    const int lock = mode == OpenMode::Read ? LOCK_SH : LOCK_EX;
    struct stat st;
    // The lock is non-blocking, so a file another descriptor holds fails at once instead of
    // waiting; folders are refused here because open succeeds on them for reading.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || ::flock(fd, lock | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    // Truncate only once the file is ours, so that a refused open of a file
    // in use leaves its contents alone.
    if (mode == OpenMode::Create && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void CloseFile(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool ReadPlainFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>* out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // Only regular files within maxBytes are read; O_NONBLOCK keeps the open from hanging on a
    // FIFO before the type check.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
        static_cast<uint64_t>(st.st_size) <= maxBytes;
    if (ok) {
        out->resize(static_cast<size_t>(st.st_size));
        // A file that grows after the size was taken is read to that size.
        ok = ReadFile(fd, out->data(), out->size()) == static_cast<int64_t>(out->size());
    }
    ::close(fd);
    // A file that shrank after fstat yields fewer bytes and fails the size comparison.
    return ok;
}

int64_t ReadFile(int fd, void* buffer, uint64_t size)
{
    uint64_t done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < size) {
        ssize_t n = ::read(fd, p + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        // End of file stops early, so a count below size means the file ended.
        if (n == 0)
            break;
        done += static_cast<uint64_t>(n);
    }
    return static_cast<int64_t>(done);
}

bool WriteFile(int fd, const void* buffer, uint64_t size)
{
    uint64_t done = 0;
    auto* p = static_cast<const char*>(buffer);
    while (done < size) {
        ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, which keeps the loop from spinning.
        if (n <= 0)
            return false;
        done += static_cast<uint64_t>(n);
    }
    return true;
}

bool SeekFile(int fd, int64_t offset, int origin)
{
    // Origin 1 seeks from the current position and 2 from the end; any other value, 0 included,
    // seeks from the start.
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return ::lseek(fd, offset, whence) >= 0;
}

bool GetFileWriteTime(const std::string& path, uint64_t* time)
{
    // The time is read through an open descriptor, so the file must be readable, not just present.
    int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok)
        *time = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    ::close(fd);
    return ok;
}

bool SetFileWriteTime(const std::string& path, uint64_t time)
{
    // The file must open for reading and writing, so a file without write permission fails even
    // for its owner.
    int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct timespec ts[2];
    ts[0].tv_sec = 0;
    ts[0].tv_nsec = UTIME_OMIT;   // the access time stays
    // With UTIME_OMIT the seconds of ts[0] are ignored; ts[1] receives the converted modification
    // time.
    UnixFromFileTime(time, &ts[1].tv_sec, &ts[1].tv_nsec);
    bool ok = ::futimens(fd, ts) == 0;
    ::close(fd);
    return ok;
}

bool DeleteFile(const std::string& path)
{
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool MovePath(const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty())
        return false;
    // RENAME_NOREPLACE fails with EEXIST instead of replacing an existing target.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only EINVAL and ENOSYS mean the flag is unsupported; any other error, EEXIST included, is
    // final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace flag: a hard link refuses an
    // existing target; folders take the plain rename after a check.
    if (::link(from.c_str(), to.c_str()) == 0)
        return ::unlink(from.c_str()) == 0;
    if (PathExists(to))
        return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool MakeTempFile(const std::string& prefix, std::string* path)
{
    std::string tmpl = TempFolder() + "/" + prefix + "XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());   // created exclusively, mode 0600
    if (fd < 0)
        return false;
    ::close(fd);
    *path = buf.data();
    return true;
}

std::string CurrentFolder()
{
    std::vector<char> buf(4096);
    // The buffer doubles from 4096 on ERANGE up to 1 MiB; past that, or on any other error, an
    // empty string is returned.
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE || buf.size() >= (1u << 20))
            return {};
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

bool SetCurrentFolder(const std::string& path)
{
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

bool CreateFolder(const std::string& path)
{
    return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
}

bool MakePrivateFolders(const std::string& path)
{
    if (path.empty())
        return false;
    // Each prefix ending before a slash is tried, starting past position 0 so a leading slash is
    // not its own component: /a/b tries /a, then /a/b.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        // Existing folders are passed over and new ones get 0700 less the umask; EEXIST covers one
        // made meanwhile, and a file in the way makes a later step or the final check fail.
        if (!part.empty() && !IsFolder(part) && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return IsFolder(path);
    }
}

bool OwnPrivateFolder(const std::string& path, bool tighten)
{
    constexpr mode_t kPrivate = 0700, kOthers = 077;
    // An existing entry gets past mkdir; the checks below decide whether it is accepted.
    if (path.empty() || (::mkdir(path.c_str(), kPrivate) != 0 && errno != EEXIST))
        return false;
    // Judged and changed through one descriptor: what was checked is what
    // is closed, even if the name is swapped meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // The folder must belong to the effective user; O_NOFOLLOW refuses a symbolic link as the last
    // component.
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // With group or other bits set, the folder is accepted only when tighten is true and the
    // change to 0700 succeeds.
    if (ok && (st.st_mode & kOthers) != 0)
        ok = tighten && ::fchmod(fd, kPrivate) == 0;
    ::close(fd);
    return ok;
}

bool RemoveFolder(const std::string& path)
{
    return !path.empty() && ::rmdir(path.c_str()) == 0;
}

bool ListFolder(const std::string& folder, const std::function<void(const FolderEntry&)>& visit)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    const int dfd = ::dirfd(dir);
    while (const dirent* d = ::readdir(dir)) {
        std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        FolderEntry e;
        e.name = name;
        e.hidden = name[0] == '.';
        struct stat lst;
        if (::fstatat(dfd, d->d_name, &lst, AT_SYMLINK_NOFOLLOW) != 0)
            continue;   // gone since it was listed
        struct stat st = lst;
        if (S_ISLNK(lst.st_mode)) {
            e.isLink = true;
            // A link is followed for the folder and read-only flags, while isLink still records
            // that it is a link.
            if (::fstatat(dfd, d->d_name, &st, 0) != 0)
                st = lst;   // a dangling link is listed as what it is
        }
        e.isFolder = S_ISDIR(st.st_mode);
        // system marks devices, FIFOs and sockets; a dangling link keeps its link mode and so is
        // not marked.
        e.system = !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode);
        e.readOnly = (st.st_mode & kAnyWrite) == 0;
        visit(e);
    }
    ::closedir(dir);
    return true;
}

} // namespace hk
