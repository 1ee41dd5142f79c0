#include "hostkit/FileSafe.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hk {

namespace {

constexpr mode_t kNewFileMode = 0666;   // less the umask, as every new file
constexpr mode_t kPrivateFileMode = 0600;

bool WriteAll(int fd, const void* data, uint64_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<uint64_t>(n);
    }
    return true;
}

// Writes, flushes and closes; false when any step fails (the file is closed
// in every case).
bool FinishFile(int fd, const void* data, uint64_t size)
{
    bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// No old file to keep: make the file exclusively with the usual bits, and
// take it away again when the write fails.
int WriteNewFile(const std::string& path, const void* data, uint64_t size, FileAccess access)
{
    const bool priv = access == FileAccess::kPrivate;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, priv ? kPrivateFileMode : kNewFileMode);
    if (fd < 0)
        return errno == EEXIST ? -1 : 0;
    // The umask may only take bits away; the private bits are set exactly.
    if (priv && ::fchmod(fd, kPrivateFileMode) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return 0;
    }
    if (FinishFile(fd, data, size))
        return 1;
    ::unlink(path.c_str());
    return 0;
}

} // namespace

bool ReplaceFileContents(const std::string& path, const void* data, uint64_t size, FileAccess access)
{
    if (path.empty() || (size > 0 && !data))
        return false;
    std::string target = path;
    if (IsSymbolicLink(path)) {
        target = ResolvedPath(path);
        if (target.empty())
            return false;
    }
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) {
        if (errno != ENOENT)
            return false;
        int made = WriteNewFile(target, data, size, access);
        if (made >= 0)
            return made == 1;
        // Someone made the file meanwhile: replace it like any other.
        if (::stat(target.c_str(), &old) != 0)
            return false;
    }
    if (!S_ISREG(old.st_mode))
        return false;

    std::string temp = target + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    // The new file takes the old one's bits and, where allowed, its owner;
    // a private file is the user's alone whatever the old bits were.
    const mode_t bits = access == FileAccess::kPrivate ? kPrivateFileMode : (old.st_mode & 07777);
    if (::fchmod(fd, bits) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
        (void)::fchown(fd, old.st_uid, old.st_gid);
    if (!FinishFile(fd, data, size) || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string ResolvedPath(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return {};
    std::string out = real;
    std::free(real);
    return out;
}

bool IsSymbolicLink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool RemoveSymbolicLink(const std::string& path)
{
    return IsSymbolicLink(path) && ::unlink(path.c_str()) == 0;
}

} // namespace hk

namespace hk {

bool IsOwnPlainFile(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

int OpenPrivateAppend(const std::string& path)
{
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, kPrivateFileMode);
    if (fd < 0 && errno == EEXIST) {
        fd = ::open(path.c_str(), kFlags | O_NONBLOCK);
        struct stat st;
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
                        ::ftruncate(fd, 0) != 0)) {
            ::close(fd);
            return -1;
        }
    }
    if (fd < 0)
        return -1;
    if (::fchmod(fd, kPrivateFileMode) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool AppendToFile(int fd, const void* data, uint64_t size)
{
    return fd >= 0 && WriteAll(fd, data, size);
}

bool WritePrivateFile(const std::string& path, const void* data, uint64_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = WriteAll(fd, data, size);
    return ::close(fd) == 0 && ok;
}

} // namespace hk
