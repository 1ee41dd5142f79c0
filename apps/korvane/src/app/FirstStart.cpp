/*
 * Copies the installed start-up script to the user's path, but only when nothing exists there yet.
 * Missing parent folders are made for the owner alone, and the source is read whole. The target is
 * then created exclusively and written fully, or removed again.
 */
#include "app/FirstStart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace {

// The user's data folders are private to the user.
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// Makes each prefix that ends before a '/' and then the whole path, one level at a time; a level
// that already exists counts as made. Example: "/a/b" makes "/a", then "/a/b".
bool MakeFolders(const std::string& folder)
{
    for (size_t at = 1; at != std::string::npos && at <= folder.size();) {
        at = folder.find('/', at);
        const std::string part = folder.substr(0, at);
        if (!part.empty() && ::mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST)
            return false;
        if (at != std::string::npos)
            ++at;
    }
    return true;
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write cut short by a signal is tried again; any other zero or negative count fails the
        // copy.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool CopyOnFirstStart(const std::string& from, const std::string& to)
{
    struct stat st;
    // lstat, not stat, so a link (even one that points nowhere) counts as already there.
    if (::lstat(to.c_str(), &st) == 0)
        return true;
    const size_t cut = to.rfind('/');
    // cut > 0 keeps a file directly under "/" from asking for an empty folder name.
    if (cut != std::string::npos && cut > 0 && !MakeFolders(to.substr(0, cut)))
        return false;
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    // O_EXCL: a file that appeared meanwhile is left alone.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    // A file that another process made between the lstat and here still counts as success.
    if (fd < 0)
        return errno == EEXIST;
    const bool written = WriteAll(fd, bytes);
    const bool closed = ::close(fd) == 0;
    if (written && closed)
        return true;
    // A half-written copy would fail every later start: it goes.
    ::unlink(to.c_str());
    return false;
}
