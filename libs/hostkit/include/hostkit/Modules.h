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

} // namespace hk

namespace hk {

// The handle of the loaded module that holds the address (its load base),
// or null when no module holds it.
void* ModuleOfAddress(const void* address);

} // namespace hk
