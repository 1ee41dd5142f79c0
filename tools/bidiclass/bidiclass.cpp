// The build's bidirectional class table generator:
//
//   bidiclass <UnicodeData.txt> <DerivedAge.txt> <out.dat>
//
// writes 65,536 bytes, byte u holding the bidirectional class code of the
// UTF-16 code unit u. The codes are the layout's own (none 0, L 1, R 2, EN 3,
// ES 4, ET 5, AN 6, CS 7, B 8, S 9, WS 10, ON 11, BN 12, NSM 13, AL 14, LRO 15,
// RLO 16, LRE 17, RLE 18, PDF 19).
//
// The table describes the characters of Unicode 5.0: a code point that later
// versions assigned (its age in DerivedAge.txt is above 5.0) counts as
// unassigned. Unassigned code points in the right-to-left blocks take the
// default class of their block (R or AL); every other unassigned code point,
// the surrogates and the noncharacters are 0. Characters that 5.0 had and
// whose class changed since keep their 5.0 class (kClassesOf50).

#include <array>
#include <memory>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t kUnits = 0x10000;
// The newest version whose characters the table describes, as major * 100 + minor.
constexpr int kTableVersion = 500;

struct ClassName {
    std::string_view name;
    uint8_t code;
};

// Classes added after 5.0 (the isolates) have no code; their characters are
// younger than 5.0 and never reach this list.
constexpr ClassName kClasses[] = {
    {"L", 1},   {"R", 2},    {"EN", 3},   {"ES", 4},   {"ET", 5},   {"AN", 6},   {"CS", 7},
    {"B", 8},   {"S", 9},    {"WS", 10},  {"ON", 11},  {"BN", 12},  {"NSM", 13}, {"AL", 14},
    {"LRO", 15}, {"RLO", 16}, {"LRE", 17}, {"RLE", 18}, {"PDF", 19},
};

constexpr uint8_t kR = 2;
constexpr uint8_t kAL = 14;

struct Block {
    uint32_t first;
    uint32_t last;
    uint8_t code;
};

// The right-to-left blocks of the Basic Multilingual Plane and the class their
// unassigned code points default to.
constexpr Block kRtlDefaults[] = {
    {0x0590, 0x05FF, kR},  {0x0600, 0x07BF, kAL}, {0x07C0, 0x08FF, kR},
    {0xFB1D, 0xFB4F, kR},  {0xFB50, 0xFDFF, kAL}, {0xFE70, 0xFEFF, kAL},
};

struct Reclassified {
    uint32_t unit;
    std::string_view name;
};

// Characters of Unicode 5.0 whose class later releases changed, with the
// class they had in 5.0. The table describes 5.0, so these override the
// current data in this one place. The list covers the changes known; a
// character found reclassified later belongs here too.
constexpr Reclassified kClassesOf50[] = {
    {0x06DE, "NSM"}, {0x070F, "BN"},  {0x0CF1, "ON"},  {0x0CF2, "ON"},  {0x1734, "NSM"},
    {0x17B4, "L"},   {0x17B5, "L"},   {0x180E, "WS"},  {0x1885, "L"},   {0x1886, "L"},
    {0x1A1B, "L"},   {0x302E, "NSM"}, {0x302F, "NSM"},
};

bool IsNonCharacter(uint32_t u) { return (u >= 0xFDD0 && u <= 0xFDEF) || (u & 0xFFFE) == 0xFFFE; }
bool IsSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDFFF; }

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t semi = line.find(';', start);
        out.push_back(line.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
        if (semi == std::string_view::npos)
            return out;
        start = semi + 1;
    }
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool ParseHex(std::string_view s, uint32_t* out)
{
    s = Trim(s);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), *out, 16);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "5.0" -> 500; -1 when the text is no version.
int ParseVersion(std::string_view s)
{
    s = Trim(s);
    const size_t dot = s.find('.');
    if (dot == std::string_view::npos)
        return -1;
    int major = 0, minor = 0;
    const auto a = std::from_chars(s.data(), s.data() + dot, major);
    const auto b = std::from_chars(s.data() + dot + 1, s.data() + s.size(), minor);
    if (a.ec != std::errc() || b.ec != std::errc() || b.ptr != s.data() + s.size())
        return -1;
    return major * 100 + minor;
}

int ClassCode(std::string_view name)
{
    for (const ClassName& c : kClasses)
        if (c.name == name)
            return c.code;
    return -1;
}

// Marks the code units that Unicode 5.0 had assigned.
bool ReadAges(const char* path, std::vector<bool>* assigned)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        std::string_view l(line);
        l = l.substr(0, l.find('#'));
        if (Trim(l).empty())
            continue;
        const auto f = Fields(l);
        if (f.size() < 2)
            return false;
        const std::string_view range = Trim(f[0]);
        const size_t dots = range.find("..");
        uint32_t first, last;
        if (!ParseHex(range.substr(0, dots), &first))
            return false;
        last = first;
        if (dots != std::string_view::npos && !ParseHex(range.substr(dots + 2), &last))
            return false;
        const int version = ParseVersion(f[1]);
        if (version < 0 || last < first)
            return false;
        if (version > kTableVersion)
            continue;
        for (uint32_t u = first; u <= last && u < kUnits; ++u)
            (*assigned)[u] = true;
    }
    return true;
}

// Fills the classes of every code unit that UnicodeData.txt lists, ranges
// ("<..., First>" and "<..., Last>") included.
bool ReadClasses(const char* path, std::array<int, kUnits>* classes)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    uint32_t rangeFirst = 0;
    bool inRange = false;
    while (std::getline(in, line)) {
        if (Trim(line).empty())
            continue;
        const auto f = Fields(line);
        uint32_t cp;
        if (f.size() < 5 || !ParseHex(f[0], &cp))
            return false;
        const int code = ClassCode(Trim(f[4]));
        const std::string_view name = f[1];
        if (name.size() > 8 && name.substr(name.size() - 6) == "First>") {
            rangeFirst = cp;
            inRange = true;
            continue;
        }
        uint32_t first = cp;
        if (inRange) {
            if (name.size() < 6 || name.substr(name.size() - 5) != "Last>" || cp < rangeFirst)
                return false;
            first = rangeFirst;
            inRange = false;
        }
        for (uint32_t u = first; u <= cp && u < kUnits; ++u)
            (*classes)[u] = code < 0 ? 0 : code;
    }
    return !inRange;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bidiclass <UnicodeData.txt> <DerivedAge.txt> <out.dat>\n");
        return 2;
    }
    std::vector<bool> assigned(kUnits, false);
    auto classes = std::make_unique<std::array<int, kUnits>>();
    classes->fill(-1);
    if (!ReadAges(argv[2], &assigned)) {
        std::fprintf(stderr, "bidiclass: cannot read %s\n", argv[2]);
        return 1;
    }
    if (!ReadClasses(argv[1], classes.get())) {
        std::fprintf(stderr, "bidiclass: cannot read %s\n", argv[1]);
        return 1;
    }

    std::vector<uint8_t> table(kUnits, 0);
    for (uint32_t u = 0; u < kUnits; ++u) {
        if (IsSurrogate(u) || IsNonCharacter(u))
            continue;
        if (assigned[u] && (*classes)[u] > 0) {
            table[u] = static_cast<uint8_t>((*classes)[u]);
            continue;
        }
        for (const Block& b : kRtlDefaults)
            if (u >= b.first && u <= b.last)
                table[u] = b.code;
    }
    for (const Reclassified& r : kClassesOf50) {
        const int code = ClassCode(r.name);
        if (code <= 0 || !assigned[r.unit]) {
            std::fprintf(stderr, "bidiclass: the 5.0 class of %04X does not fit the data\n", unsigned(r.unit));
            return 1;
        }
        table[r.unit] = static_cast<uint8_t>(code);
    }

    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "bidiclass: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
