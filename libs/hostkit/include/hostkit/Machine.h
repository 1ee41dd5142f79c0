#pragma once
// The machine: memory, its name, its network addresses and its mounted
// file systems.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hk {

struct MemoryStatus {
    uint32_t loadPercent = 0;      // share of physical memory in use
    uint64_t totalPhys = 0;
    uint64_t availPhys = 0;
    uint64_t totalPageFile = 0;    // memory plus swap
    uint64_t availPageFile = 0;
    uint64_t totalVirtual = 0;     // the process's address space
    uint64_t availVirtual = 0;
};
bool GetMemoryStatus(MemoryStatus* out);

std::string ComputerName();        // "" when it cannot be read

// The first IPv4 address of an interface that is up and running, other than
// 0 and 127.0.0.1, first octet in the highest byte; 0 when there is none.
uint32_t FirstIpv4Address();

// The 6-byte hardware addresses of the network adapters (loopback left
// out), in the system's order; false when the adapters cannot be listed.
bool HardwareAddresses(std::vector<std::array<uint8_t, 6>>* out);

enum class MountKind { Other = 0, Removable = 1, Fixed = 2, Optical = 3, Network = 4 };
struct Mount {
    std::string root;
    MountKind kind;
};
// The root "/" first, then every other mounted device or network share.
std::vector<Mount> Mounts();

} // namespace hk
