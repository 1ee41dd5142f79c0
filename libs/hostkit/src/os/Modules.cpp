#include "hostkit/Modules.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace hk {

std::string TrustedModulePath(const std::string& path)
{
    if (path.empty())
        return {};
    char real[PATH_MAX];
    if (!::realpath(path.c_str(), real))
        return {};
    struct stat st;
    if (::stat(real, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    if (st.st_uid != 0 && st.st_uid != ::getuid())
        return {};
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return {};
    return real;
}

void* LoadModule(const std::string& path)
{
    std::string real = TrustedModulePath(path);
    if (real.empty())
        return nullptr;
    return ::dlopen(real.c_str(), RTLD_NOW);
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
