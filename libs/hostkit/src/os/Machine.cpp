/*
 * Reads host facts from Linux sources: memory figures from sysinfo and /proc/self/statm, the host
 * name, interface addresses from getifaddrs, and the mounted file systems from /proc/self/mounts,
 * each sorted into a MountKind. Failures show as false, 0 or an empty result rather than errors.
 */
#include "hostkit/Machine.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <mntent.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <string_view>

namespace hk {

namespace {

constexpr uint64_t kUserAddressSpace = 1ull << 47;
constexpr uint32_t kLoopback = 0x7F000001u;

// statm's first field is the process's total size in pages; an unreadable file leaves it 0.
uint64_t ProcessVirtualSize()
{
    std::ifstream in("/proc/self/statm");
    uint64_t pages = 0;
    in >> pages;
    return pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// Order matters: network and optical types win before the device check, so an NFS share is Network
// although its source is not under /dev/; a tmpfs or proc mount becomes Other and Mounts drops it.
MountKind KindOf(std::string_view device, std::string_view dir, std::string_view type)
{
    for (std::string_view net : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "sshfs", "9p"}) {
        if (type == net)
            return MountKind::Network;
    }
    if (type == "iso9660" || type == "udf")
        return MountKind::Optical;
    if (!StartsWith(device, "/dev/"))
        return MountKind::Other;
    if (StartsWith(dir, "/media/") || StartsWith(dir, "/run/media/"))
        return MountKind::Removable;
    return MountKind::Fixed;
}

} // namespace

bool GetMemoryStatus(MemoryStatus* out)
{
    struct sysinfo si;
    if (::sysinfo(&si) != 0)
        return false;
    // mem_unit scales every sysinfo count; a zero unit is taken as 1.
    const uint64_t unit = si.mem_unit ? si.mem_unit : 1;
    out->totalPhys = si.totalram * unit;
    out->availPhys = (si.freeram + si.bufferram) * unit;
    if (out->availPhys > out->totalPhys)
        out->availPhys = out->totalPhys;
    out->totalPageFile = out->totalPhys + si.totalswap * unit;
    out->availPageFile = out->availPhys + si.freeswap * unit;
    out->totalVirtual = kUserAddressSpace;
    const uint64_t used = ProcessVirtualSize();
    out->availVirtual = used < kUserAddressSpace ? kUserAddressSpace - used : 0;
    // Example: 8 GiB total and 2 GiB available give (6 * 100) / 8 = 75.
    out->loadPercent = out->totalPhys
        ? static_cast<uint32_t>((out->totalPhys - out->availPhys) * 100 / out->totalPhys)
        : 0;
    return true;
}

std::string ComputerName()
{
    char buf[HOST_NAME_MAX + 1] = {};
    // One byte less than the buffer is passed, so a truncated name still ends with the zeroed last
    // byte.
    if (::gethostname(buf, sizeof buf - 1) != 0)
        return {};
    return buf;
}

uint32_t FirstIpv4Address()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return 0;
    uint32_t found = 0;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        if ((a->ifa_flags & (IFF_UP | IFF_RUNNING)) != (IFF_UP | IFF_RUNNING))
            continue;
        uint32_t addr = ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
        if (addr != 0 && addr != kLoopback)
            found = addr;
    }
    ::freeifaddrs(list);
    return found;
}

// Appends to *out without clearing it; interfaces need not be up, and false comes only from
// getifaddrs failing.
bool HardwareAddresses(std::vector<std::array<uint8_t, 6>>* out)
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        if (ll->sll_halen != 6)
            continue;
        std::array<uint8_t, 6> mac;
        std::memcpy(mac.data(), ll->sll_addr, 6);
        out->push_back(mac);
    }
    ::freeifaddrs(list);
    return true;
}

std::vector<Mount> Mounts()
{
    // The root is always listed first as Fixed, even when the mount table cannot be read, and
    // later "/" entries are skipped so it appears once.
    std::vector<Mount> out{{"/", MountKind::Fixed}};
    FILE* f = ::setmntent("/proc/self/mounts", "r");
    if (!f)
        return out;
    mntent entry;
    char buf[4096];
    while (::getmntent_r(f, &entry, buf, sizeof buf)) {
        std::string_view dir = entry.mnt_dir;
        if (dir == "/")
            continue;
        MountKind kind = KindOf(entry.mnt_fsname, dir, entry.mnt_type);
        if (kind != MountKind::Other)
            out.push_back({std::string(dir), kind});
    }
    ::endmntent(f);
    return out;
}

} // namespace hk
