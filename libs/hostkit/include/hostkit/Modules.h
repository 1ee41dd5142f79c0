#pragma once
// Loadable modules and the files that steer what the program loads. Such a
// file is opened once, without following a link in its last component, and
// checked as opened: a regular file owned by root or the user that neither
// the group nor others may write, in folders that nobody else can change.
// Text is then read through the open descriptor; a module is loaded by its
// resolved name (its own libraries are found beside it) and compared with
// the checked file, so nobody else can put code or commands into the process.

#include <string>

namespace hk {

void* LoadModule(const std::string& path);   // null on failure
void FreeModule(void* module);               // null is ignored
// The check LoadModule makes before it opens a file: the resolved path, or
// "" when the file may not be loaded.
std::string TrustedModulePath(const std::string& path);

// The same check, telling why a file is refused, so that the user can be
// told what to change.
enum class FileTrust {
    kTrusted,
    kMissing,            // no such file, or its path cannot be resolved
    kNotRegular,         // a folder, device or other non-file
    kForeignOwner,       // owned by somebody other than the user or root
    kWritableByOthers,   // its group or others may write it
    kUnsafeFolder,       // a folder on its path is another user's, or others may write it
};
// *real receives the resolved path when the file is trusted.
FileTrust JudgeFileTrust(const std::string& path, std::string* real);
// Opens the file for reading when it passes the check; *fd is the open
// descriptor (the caller closes it), -1 when refused.
FileTrust OpenTrustedFile(const std::string& path, int* fd);
// The name under which the process reaches an open descriptor's file.
std::string FdPath(int fd);

} // namespace hk

namespace hk {

// The handle of the loaded module that holds the address (its load base),
// or null when no module holds it.
void* ModuleOfAddress(const void* address);

} // namespace hk
