#include "hostkit/FileSafe.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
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

} // namespace

NewFileResult WriteNewFile(const std::string& path, const void* data, uint64_t size, FileAccess access)
{
    const bool priv = access == FileAccess::kPrivate;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, priv ? kPrivateFileMode : kNewFileMode);
    if (fd < 0)
        return errno == EEXIST ? NewFileResult::kTaken : NewFileResult::kFailed;
    // The umask may only take bits away; the private bits are set exactly.
    if (priv && ::fchmod(fd, kPrivateFileMode) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return NewFileResult::kFailed;
    }
    if (FinishFile(fd, data, size))
        return NewFileResult::kWritten;
    // A file cut short is never left under the name.
    ::unlink(path.c_str());
    return NewFileResult::kFailed;
}

bool ReplaceFileContents(const std::string& path, const void* data, uint64_t size, FileAccess access)
{
    ReplaceOptions options;
    options.access = access;
    return ReplaceFile(path, data, size, options).replaced;
}

namespace {

constexpr int kTempTries = 100;
constexpr size_t kRandomChars = 6;

int SystemMakeTemp(char* pattern, mode_t mode)
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device rd;
    std::uniform_int_distribution<size_t> pick(0, sizeof(kChars) - 2);
    size_t len = std::char_traits<char>::length(pattern);
    if (len < kRandomChars) {
        errno = EINVAL;
        return -1;
    }
    for (int i = 0; i < kTempTries; ++i) {
        for (size_t k = len - kRandomChars; k < len; ++k)
            pattern[k] = kChars[pick(rd)];
        int fd = ::open(pattern, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

ssize_t SystemWrite(int fd, const void* data, size_t n)
{
    return ::write(fd, data, n);
}

int SystemSync(int fd)
{
    return ::fsync(fd);
}

// A link to the file a symbolic link names, never to the link.
int SystemLink(const char* from, const char* to)
{
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

int SystemRename(const char* from, const char* to)
{
    return ::rename(from, to);
}

constexpr FileOps kSystemOps{SystemMakeTemp, SystemWrite, SystemSync, SystemLink, SystemRename};

// One replace: the failure is noted with its step and errno.
class Replace {
public:
    Replace(const FileOps& ops, ReplaceResult* result) : m_ops(ops), m_r(result) {}

    bool Fail(ReplaceStep step, int error)
    {
        m_r->failed = step;
        m_r->error = error;
        return false;
    }
    bool WriteAll(int fd, const void* data, uint64_t size)
    {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            ssize_t n = m_ops.write(fd, p, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return Fail(ReplaceStep::kWrite, n == 0 ? ENOSPC : errno);
            p += n;
            size -= static_cast<uint64_t>(n);
        }
        return true;
    }
    // Writes, flushes and closes the temporary file.
    bool Finish(int fd, const void* data, uint64_t size)
    {
        bool ok = WriteAll(fd, data, size);
        if (ok && m_ops.sync(fd) != 0)
            ok = Fail(ReplaceStep::kSync, errno);
        if (::close(fd) != 0 && ok)
            ok = Fail(ReplaceStep::kSync, errno);
        return ok;
    }
    const FileOps& ops() const { return m_ops; }

private:
    const FileOps& m_ops;
    ReplaceResult* m_r;
};

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name with the extension of its last component replaced (appended
// when it has none).
std::string WithExtension(const std::string& path, const std::string& ext)
{
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    if (dot == std::string::npos || dot < base)
        return path + ext;
    return path.substr(0, dot) + ext;
}

// A temporary file's lock, held from its making until it is renamed or
// removed: a save still writing is never taken for one that was cut short.
// The lock sits on a second descriptor of the file, so that closing the one
// written through keeps it.
struct TempLock {
    explicit TempLock(int fd) : held(::dup(fd))
    {
        if (held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) != 0) {
            ::close(held);
            held = -1;
        }
    }
    ~TempLock()
    {
        if (held >= 0)
            ::close(held);
    }
    TempLock(const TempLock&) = delete;
    TempLock& operator=(const TempLock&) = delete;
    int held;
};

// The characters the system puts in place of the six X of a temporary name.
bool IsTempTail(const char* tail)
{
    size_t n = 0;
    for (; tail[n]; ++n) {
        const char c = tail[n];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return n == 6;
}

// Removes the temporary files an earlier save of the same target left when
// it was cut short (killed, or the machine stopped): files named stem and
// six characters, plain files of the user's own that no live save holds
// locked. Anything else under such a name is left alone.
void RemoveStaleTemps(const std::string& stem)
{
    const std::string folder = FolderOf(stem);
    const size_t slash = stem.rfind('/');
    const std::string prefix = slash == std::string::npos ? stem : stem.substr(slash + 1);
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 ||
            !IsTempTail(name.c_str() + prefix.size()))
            continue;
        const std::string path = folder + "/" + name;
        struct stat before {};
        if (::lstat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_uid != ::geteuid())
            continue;
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        // The file opened must be the one looked at, and no save may hold it.
        if (::fstat(fd, &opened) == 0 && opened.st_ino == before.st_ino && opened.st_dev == before.st_dev &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(d);
}

bool SyncFolder(const FileOps& ops, const std::string& path, int* error)
{
    int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    bool ok = ops.sync(fd) == 0;
    *error = ok ? 0 : errno;
    ::close(fd);
    return ok;
}

// Copies the file into a new temporary file beside `to`; its name, or "".
std::string CopyToTemp(const FileOps& ops, const std::string& from, const std::string& to, mode_t mode, int* error)
{
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        *error = errno;
        return {};
    }
    std::string temp = to + ".XXXXXX";
    int out = ops.makeTemp(temp.data(), mode);
    if (out < 0) {
        *error = errno;
        ::close(in);
        return {};
    }
    ReplaceResult scratch;
    Replace copy(ops, &scratch);
    bool ok = ::fchmod(out, mode) == 0;
    char buf[65536];
    while (ok) {
        ssize_t n = ::read(in, buf, sizeof(buf));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        ok = copy.WriteAll(out, buf, static_cast<uint64_t>(n));
    }
    int saved = scratch.error ? scratch.error : errno;
    ::close(in);
    ok = copy.Finish(out, nullptr, 0) && ok;
    if (!ok) {
        *error = scratch.error ? scratch.error : saved;
        ::unlink(temp.c_str());
        return {};
    }
    return temp;
}

// Keeps the old file under `as`: a link (or a copy) under a temporary name,
// renamed over `as`. The old file is not touched.
bool KeepOld(const FileOps& ops, const std::string& old, const std::string& as, mode_t mode, int* error)
{
    std::string temp;
    for (int i = 0; i < kTempTries && temp.empty(); ++i) {
        // A free name: made exclusively, then given up for the link, which
        // itself never replaces a name that exists.
        std::string name = as + ".XXXXXX";
        int fd = ops.makeTemp(name.data(), 0600);
        if (fd < 0) {
            *error = errno;
            return false;
        }
        ::close(fd);
        ::unlink(name.c_str());
        if (ops.link(old.c_str(), name.c_str()) == 0) {
            temp = name;
        } else if (errno != EEXIST) {
            // Where the file system makes no links, a copy does.
            temp = CopyToTemp(ops, old, as, mode, error);
            if (temp.empty())
                return false;
        }
    }
    if (temp.empty()) {
        *error = EEXIST;
        return false;
    }
    if (ops.rename(temp.c_str(), as.c_str()) != 0) {
        *error = errno;
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

const FileOps& SystemFileOps()
{
    return kSystemOps;
}

ReplaceResult ReplaceFile(const std::string& path, const void* data, uint64_t size, const ReplaceOptions& options)
{
    ReplaceResult result;
    Replace step(options.ops ? *options.ops : kSystemOps, &result);
    const FileOps& ops = step.ops();
    if (path.empty() || (size > 0 && !data)) {
        step.Fail(ReplaceStep::kTarget, EINVAL);
        return result;
    }
    std::string target = path;
    // A link that is replaced rather than followed counts as no old file:
    // the new file is made private or usual as a new one is.
    const bool replaceLink = !options.followLink && IsSymbolicLink(path);
    if (!replaceLink && IsSymbolicLink(path)) {
        target = ResolvedPath(path);
        if (target.empty()) {
            step.Fail(ReplaceStep::kTarget, ENOENT);
            return result;
        }
    }
    const bool plain = options.tempExtension.empty() && options.keepOldAs.empty() && !options.ops;
    struct stat old {};
    bool exists = !replaceLink && ::stat(target.c_str(), &old) == 0;
    if (!exists && !replaceLink) {
        if (errno != ENOENT) {
            step.Fail(ReplaceStep::kTarget, errno);
            return result;
        }
        if (plain) {
            const NewFileResult made = WriteNewFile(target, data, size, options.access);
            if (made != NewFileResult::kTaken) {
                result.replaced = made == NewFileResult::kWritten;
                if (!result.replaced)
                    step.Fail(ReplaceStep::kWrite, EIO);
                return result;
            }
            // Someone made the file meanwhile: replace it like any other.
            exists = ::stat(target.c_str(), &old) == 0;
            if (!exists) {
                step.Fail(ReplaceStep::kTarget, errno);
                return result;
            }
        }
    }
    result.hadOld = exists;
    if (exists && !S_ISREG(old.st_mode)) {
        step.Fail(ReplaceStep::kTarget, EISDIR);
        return result;
    }
    if (exists && options.needWritable && ::access(target.c_str(), W_OK) != 0) {
        step.Fail(ReplaceStep::kNoWrite, errno);
        return result;
    }

    const bool priv = options.access == FileAccess::kPrivate;
    const mode_t newMode = priv ? kPrivateFileMode : kNewFileMode;
    std::string temp = options.tempExtension.empty() ? target + "." : WithExtension(target, options.tempExtension);
    // A temporary name of its own kind is the target's alone: what earlier
    // saves of it left behind goes before this one makes its own.
    if (!options.tempExtension.empty())
        RemoveStaleTemps(temp);
    temp += "XXXXXX";
    int fd = ops.makeTemp(temp.data(), newMode);
    if (fd < 0) {
        step.Fail(ReplaceStep::kTemp, errno);
        return result;
    }
    const TempLock lock(fd);
    // The new file takes the old one's bits and, where allowed, its owner;
    // a private file is the user's alone whatever the old bits were. A new
    // file keeps the usual bits less the umask.
    if (exists || priv) {
        const mode_t bits = priv ? kPrivateFileMode : (old.st_mode & 07777);
        if (::fchmod(fd, bits) != 0) {
            step.Fail(ReplaceStep::kTemp, errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return result;
        }
        if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
            (void)::fchown(fd, old.st_uid, old.st_gid);
    }
    if (!step.Finish(fd, data, size)) {
        ::unlink(temp.c_str());
        return result;
    }
    if (exists && !options.keepOldAs.empty()) {
        result.keptOld = KeepOld(ops, target, options.keepOldAs, old.st_mode & 07777, &result.keepError);
    }
    if (ops.rename(temp.c_str(), target.c_str()) != 0) {
        step.Fail(ReplaceStep::kRename, errno);
        ::unlink(temp.c_str());
        return result;
    }
    result.replaced = true;
    // The new name is in place; a folder that cannot be flushed is reported
    // but the file is the new one.
    int folderError = 0;
    if (!SyncFolder(ops, target, &folderError)) {
        result.failed = ReplaceStep::kFolderSync;
        result.error = folderError;
    }
    return result;
}

void RemoveLeftoverTemps(const std::string& path, const std::string& tempExtension)
{
    const std::string target = IsSymbolicLink(path) ? ResolvedPath(path) : path;
    if (target.empty() || tempExtension.empty())
        return;
    RemoveStaleTemps(WithExtension(target, tempExtension));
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
