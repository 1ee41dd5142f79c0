#pragma once
// A built plug-in as a process meets it for the first time. The loader maps
// a library once per process and runs its start-up (the plug-in object made,
// its names registered) only then, so a case that loads the plug-in loads a
// copy under a name no earlier case of the process loaded.

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

// Copies the library at `built` into the case's home; answers the copy's
// path, empty when it could not be written.
inline std::string FreshPluginCopy(const char* built)
{
    static int copies = 0;
    const char* home = std::getenv("HOME");
    const std::string path = std::string(home ? home : "/tmp") + "/plugin-" + std::to_string(getpid()) + "-" +
                             std::to_string(++copies) + ".xp";
    std::ifstream in(built, std::ios::binary);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    out.close();
    return in && out ? path : std::string();
}
