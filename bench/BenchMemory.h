#pragma once
// The process's resident memory as the benchmarks of documents report it:
// the current size and the peak since the last reset, from /proc.

#include <cstdlib>
#include <fstream>
#include <string>

// Resident memory in kB by its /proc line ("VmRSS:", "VmHWM:").
inline long BenchStatusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + std::string(key).size(), nullptr, 10);
    return 0;
}

// The peak is counted afresh from now on.
inline void BenchResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
