#pragma once
// Files and folders. Paths are UTF-8; a file is named by its descriptor
// (-1 when none). Failures answer false or -1 and keep no error code.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hk {

// What a path names. Symbolic links are followed.
bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);
// True when the path names something with no write permission for anyone.
bool IsReadOnly(const std::string& path);
bool FileSize(const std::string& path, uint64_t* size);

// True when any entry of the folder matches the last part of the path, which
// may hold the wildcards * and ? ("*.*" matches every name).
bool AnyMatchExists(const std::string& pattern);
// The wildcard rule of AnyMatchExists: * any run, ? one character.
bool WildcardMatch(const std::string& pattern, const std::string& name);

enum class OpenMode { ReadWrite, Read, Create };
// Opens a file for this process alone: a second open of the same file by any
// holder of an exclusive open fails until the first is closed. Read and
// ReadWrite need an existing file; Create makes or truncates one.
int OpenFile(const std::string& path, OpenMode mode);
void CloseFile(int fd);
// Reads until size bytes have arrived or the file ends; -1 on error.
int64_t ReadFile(int fd, void* buffer, uint64_t size);
// True only when every byte was written.
bool WriteFile(int fd, const void* buffer, uint64_t size);
// Reads a whole file named by outside data: opened without blocking (a
// FIFO or a device never holds the caller up), and only a regular file of
// at most maxBytes is read. False for anything else.
bool ReadPlainFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>* out);
// origin 0 the start, 1 the current place, 2 the end.
bool SeekFile(int fd, int64_t offset, int origin);
// Last-write time in 100-ns steps since 1601-01-01 UTC. Reading opens the
// file for reading, setting opens it for reading and writing; neither takes
// the file for itself, so a file another holder has open can be asked.
bool GetFileWriteTime(const std::string& path, uint64_t* time);
bool SetFileWriteTime(const std::string& path, uint64_t time);

bool DeleteFile(const std::string& path);        // files only, not folders
// Moves or renames a file or folder; fails when the target exists.
bool MovePath(const std::string& from, const std::string& to);
// Creates a new empty file with a unique name (the prefix and random
// characters) in the temporary folder, only the user may read or write it.
bool MakeTempFile(const std::string& prefix, std::string* path);

std::string CurrentFolder();                     // "" when it cannot be read
bool SetCurrentFolder(const std::string& path);
bool CreateFolder(const std::string& path);      // one level
// Creates every missing folder of the path, each one only the user may
// read; true when the whole path is a folder afterwards.
bool MakePrivateFolders(const std::string& path);
// What a folder must be before anything private goes into it: made when
// missing (0700, one level), no link, the user's own and closed to everybody
// else. A folder of the user's that others may enter is closed (0700) when
// tighten is set, else refused; another user's folder is always refused.
bool OwnPrivateFolder(const std::string& path, bool tighten);
bool RemoveFolder(const std::string& path);      // must be empty

struct FolderEntry {
    std::string name;
    bool isFolder = false;      // a folder, or a link to one
    bool isLink = false;        // a symbolic link (never walked into)
    bool hidden = false;        // the name begins with "."
    bool readOnly = false;
    bool system = false;        // neither a file nor a folder (device, pipe, socket)
};
// Calls visit for each entry other than "." and "..", in the order the
// system lists them; false when the folder cannot be opened.
bool ListFolder(const std::string& folder, const std::function<void(const FolderEntry&)>& visit);

} // namespace hk
