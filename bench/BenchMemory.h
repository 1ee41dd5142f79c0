#pragma once
// The process's resident memory as the benchmarks of documents report it:
// the current size and the peak since the last reset, from /proc.

#include <malloc.h>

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

// The heap's free pages go back to the system, so that what a step takes
// shows as resident memory gained instead of reusing what an earlier step
// (or a warm-up) freed. Called where timing is paused, it keeps the cost of
// giving back out of the next step's time.
inline void BenchGiveBackHeap()
{
    malloc_trim(0);
}

inline long BenchTrimmedRssKb()
{
    BenchGiveBackHeap();
    return BenchStatusKb("VmRSS:");
}

// One measured step's memory: the resident size when it starts, after the
// heap has given its free pages back, and the peak counted afresh from
// there. Made where the step begins.
class BenchMemoryStep {
public:
    BenchMemoryStep() : m_before(BenchTrimmedRssKb()) { BenchResetPeak(); }
    // What the step still holds.
    long HeldKb() const { return BenchStatusKb("VmRSS:") - m_before; }
    // The most it reached.
    long PeakKb() const { return BenchStatusKb("VmHWM:") - m_before; }

private:
    long m_before;
};

// The counters every document benchmark reports: "doc_MB" what the opened
// document holds, "peak_MB" the highest resident memory above the start of
// a step, and the drawing's lines as the items processed.
template <class State>
void BenchReportDocMemory(State& state, long docKb, long peakKb, int64_t lines)
{
    state.counters["doc_MB"] = static_cast<double>(docKb) / 1024.0;
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * lines);
}
