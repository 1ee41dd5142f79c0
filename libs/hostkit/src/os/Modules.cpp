#include "hostkit/Modules.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace hk {

FileTrust JudgeFileTrust(const std::string& path, std::string* real)
{
    if (path.empty())
        return FileTrust::kMissing;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return FileTrust::kMissing;
    struct stat st;
    if (::stat(resolved, &st) != 0)
        return FileTrust::kMissing;
    if (!S_ISREG(st.st_mode))
        return FileTrust::kNotRegular;
    if (st.st_uid != 0 && st.st_uid != ::getuid())
        return FileTrust::kForeignOwner;
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return FileTrust::kWritableByOthers;
    if (real)
        *real = resolved;
    return FileTrust::kTrusted;
}

std::string TrustedModulePath(const std::string& path)
{
    std::string real;
    return JudgeFileTrust(path, &real) == FileTrust::kTrusted ? real : std::string();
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
