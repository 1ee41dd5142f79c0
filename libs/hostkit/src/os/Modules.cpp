#include "hostkit/Modules.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace hk {

namespace {

bool OwnedByUserOrRoot(const struct stat& st)
{
    return st.st_uid == 0 || st.st_uid == ::getuid();
}

// Every folder from the file's own up to the root must be one that nobody
// but the user or root can change: otherwise another user could rename the
// checked file away and put another in its place. A folder anyone may write
// is refused where it holds the file itself, even with the sticky bit (the
// file's name is then anybody's to take first); higher up, a sticky folder
// (/tmp) is safe, since only the owner of the folder below may rename it.
bool FoldersAreSafe(const std::string& folder)
{
    std::string dir = folder;
    bool holdsTheFile = true;
    for (;;) {
        struct stat st;
        if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !OwnedByUserOrRoot(st))
            return false;
        const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (othersWrite && (holdsTheFile || !(st.st_mode & S_ISVTX)))
            return false;
        if (dir == "/")
            return true;
        const size_t slash = dir.find_last_of('/');
        dir = slash == 0 ? std::string("/") : dir.substr(0, slash);
        holdsTheFile = false;
    }
}

FileTrust JudgeOpenFile(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return FileTrust::kMissing;
    if (!S_ISREG(st.st_mode))
        return FileTrust::kNotRegular;
    if (!OwnedByUserOrRoot(st))
        return FileTrust::kForeignOwner;
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return FileTrust::kWritableByOthers;
    return FileTrust::kTrusted;
}

} // namespace

FileTrust OpenTrustedFile(const std::string& path, int* fd)
{
    *fd = -1;
    if (path.empty())
        return FileTrust::kMissing;
    // Links in the folders are resolved once; the file itself is opened
    // without following a link, so what is checked is what is read.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char resolved[PATH_MAX];
    if (name.empty() || !::realpath(folder.c_str(), resolved))
        return FileTrust::kMissing;
    const std::string real = std::string(resolved) + (resolved[1] ? "/" : "") + name;
    const int opened = ::open(real.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (opened < 0) {
        struct stat st;
        if (::lstat(real.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            return FileTrust::kNotRegular;   // a link where the file should be
        return FileTrust::kMissing;
    }
    FileTrust trust = JudgeOpenFile(opened);
    if (trust == FileTrust::kTrusted && !FoldersAreSafe(resolved))
        trust = FileTrust::kUnsafeFolder;
    if (trust != FileTrust::kTrusted) {
        ::close(opened);
        return trust;
    }
    // Reads from here on block as usual.
    ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
    *fd = opened;
    return FileTrust::kTrusted;
}

std::string FdPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

FileTrust JudgeFileTrust(const std::string& path, std::string* real)
{
    int fd = -1;
    const FileTrust trust = OpenTrustedFile(path, &fd);
    if (fd >= 0) {
        char resolved[PATH_MAX];
        const ssize_t n = ::readlink(FdPath(fd).c_str(), resolved, sizeof resolved - 1);
        if (real && n > 0)
            real->assign(resolved, size_t(n));
        ::close(fd);
    }
    return trust;
}

std::string TrustedModulePath(const std::string& path)
{
    std::string real;
    return JudgeFileTrust(path, &real) == FileTrust::kTrusted ? real : std::string();
}

void* LoadModule(const std::string& path)
{
    int fd = -1;
    if (OpenTrustedFile(path, &fd) != FileTrust::kTrusted)
        return nullptr;
    // The module is loaded by its resolved name, not through the descriptor:
    // the loader finds a module's own libraries relative to the folder it
    // was loaded from ($ORIGIN), which a descriptor's name does not have.
    // Nobody else can change that name's folders (checked above), and the
    // file loaded is compared with the one checked before it is kept.
    char resolved[PATH_MAX];
    const ssize_t n = ::readlink(FdPath(fd).c_str(), resolved, sizeof resolved - 1);
    struct stat checked;
    const bool named = n > 0 && ::fstat(fd, &checked) == 0;
    ::close(fd);
    if (!named)
        return nullptr;
    resolved[n] = '\0';
    void* module = ::dlopen(resolved, RTLD_NOW);
    struct stat loaded;
    if (module && (::stat(resolved, &loaded) != 0 || loaded.st_dev != checked.st_dev ||
                   loaded.st_ino != checked.st_ino)) {
        ::dlclose(module);
        return nullptr;
    }
    return module;
}

void FreeModule(void* module)
{
    if (module)
        ::dlclose(module);
}

} // namespace hk

namespace hk {

void* ModuleOfAddress(const void* address)
{
    Dl_info info;
    if (!address || ::dladdr(address, &info) == 0)
        return nullptr;
    return info.dli_fbase;
}

} // namespace hk
