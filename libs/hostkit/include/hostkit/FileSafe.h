#pragma once
// Saving and deleting without harm to what is already there: a file is
// replaced whole or not at all, and a walk that deletes can tell a symbolic
// link from what it points to. Paths are UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace hk {

// Writes size bytes as the file's whole content. The bytes go to a new file
// made exclusively beside it, which is flushed and then renamed over the old
// one, so a failure at any step leaves the old file as it was and answers
// false. An existing file keeps its permission bits; a file that did not
// exist is made with the usual bits less the umask. A path that is a
// symbolic link has the file it points to replaced.
// A private file (the program's own state: session, document set,
// settings) is made, and kept, readable and writable by the user alone,
// whatever the umask or the old file's bits.
enum class FileAccess { kUsual, kPrivate };
bool ReplaceFileContents(const std::string& path, const void* data, uint64_t size,
                         FileAccess access = FileAccess::kUsual);

// Writes size bytes as a new file that must not exist yet: it is made
// exclusively (anything at the path, a symbolic link included, makes it
// taken), so nothing already there is ever written over; a failed write
// takes the file away again.
enum class NewFileResult { kWritten, kTaken, kFailed };
NewFileResult WriteNewFile(const std::string& path, const void* data, uint64_t size,
                           FileAccess access = FileAccess::kUsual);

// The file operations a replace makes, one function each, so that a test can
// make any one of them fail. Each answers as the system call of its name.
struct FileOps {
    // Makes a new file exclusively from a pattern ending in six X, which it
    // replaces; the file gets mode less the umask. The descriptor, or -1.
    int (*makeTemp)(char* pattern, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t n);
    int (*sync)(int fd);                                   // fsync
    int (*link)(const char* from, const char* to);         // a link to the file itself, never to a symbolic link
    int (*rename)(const char* from, const char* to);
};
const FileOps& SystemFileOps();

// Where a replace failed; kNone when it did not.
enum class ReplaceStep { kNone, kTarget, kNoWrite, kTemp, kWrite, kSync, kRename, kFolderSync };

struct ReplaceOptions {
    FileAccess access = FileAccess::kUsual;
    // An existing file the user may not write is refused rather than
    // replaced by renaming over it.
    bool needWritable = false;
    // When not empty, the temporary file is named after the target with its
    // extension replaced by this one, then six random characters.
    std::string tempExtension;
    // When not empty and the old file exists, it is kept under this name
    // first: linked to a temporary name that is renamed over this one (a
    // copy where the file system makes no links). The old file itself is
    // not touched; a failure here does not stop the replace.
    std::string keepOldAs;
    // False: a symbolic link at the path is itself replaced by the new file,
    // and what it points to is left alone (for files written where others
    // may have put a link).
    bool followLink = true;
    const FileOps* ops = nullptr;                          // null: the system's
};

struct ReplaceResult {
    bool replaced = false;
    ReplaceStep failed = ReplaceStep::kNone;
    int error = 0;                                         // errno of the failed step
    bool hadOld = false;                                   // there was a file to replace
    bool keptOld = false;
    int keepError = 0;                                     // errno when keeping the old file failed
};

// ReplaceFileContents with its options: the new bytes go to a temporary file
// beside the target (a symbolic link is followed unless the options say
// otherwise), which is flushed, renamed
// over the target, and the folder flushed. On any failure the temporary file
// is removed and the old file is left as it was.
ReplaceResult ReplaceFile(const std::string& path, const void* data, uint64_t size, const ReplaceOptions& options);

// Removes what replaces of the file with that temporary extension left beside
// it when they were cut short (killed, or the machine stopped): plain files
// of the user's own named as their temporary files, which no live replace
// holds locked. A symbolic link at the path is followed, as a replace
// follows it. Nothing else is touched.
void RemoveLeftoverTemps(const std::string& path, const std::string& tempExtension);

// The path with every link and "." or ".." resolved; "" when it does not exist.
std::string ResolvedPath(const std::string& path);
// True when the path itself is a symbolic link (the link is not followed).
bool IsSymbolicLink(const std::string& path);
// Removes a symbolic link itself; false when the path is no link.
bool RemoveSymbolicLink(const std::string& path);

} // namespace hk

namespace hk {

// True when the path itself (a link is not followed) is a regular file of
// the user's own.
bool IsOwnPlainFile(const std::string& path);
// Writes size bytes as the file's whole content into a file only the user
// may read or write: made with mode 0600 when new, never through a symbolic
// link at the path. False on any failure.
bool WritePrivateFile(const std::string& path, const void* data, uint64_t size);
// Opens a file only the user may read or write, emptied, for appending: made
// exclusively with mode 0600 when new; an existing one must be a plain file
// of the user's own (a link at the path is not followed) and is set to 0600.
// The descriptor, or -1.
int OpenPrivateAppend(const std::string& path);
// Writes all the bytes at the end of a file opened for appending.
bool AppendToFile(int fd, const void* data, uint64_t size);

} // namespace hk
