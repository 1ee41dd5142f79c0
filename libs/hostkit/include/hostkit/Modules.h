#pragma once
// Loadable modules. A module loads only from a file that is owned by root or
// the user and that neither the group nor others may write, checked on the
// resolved path, so that nobody else can put code into the process.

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
};
// *real receives the resolved path when the file is trusted.
FileTrust JudgeFileTrust(const std::string& path, std::string* real);

} // namespace hk

namespace hk {

// The handle of the loaded module that holds the address (its load base),
// or null when no module holds it.
void* ModuleOfAddress(const void* address);

} // namespace hk
