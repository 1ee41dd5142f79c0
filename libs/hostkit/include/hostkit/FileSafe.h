#pragma once
// Saving and deleting without harm to what is already there: a file is
// replaced whole or not at all, and a walk that deletes can tell a symbolic
// link from what it points to. Paths are UTF-8.

#include <cstdint>
#include <string>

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
