#pragma once
// The fixed codes of the implode format: the literal code of the text mode
// (256 symbols), the length code (16 symbols) and the distance code (64
// symbols). Each is given as the format publishes it, a compact list of code
// lengths; the decoding tables are built from those lists by the compiler.
//
// A compact list byte stands for (high nibble + 1) consecutive symbols that
// all have the code length in its low nibble. Codes are canonical (shorter
// codes first, within one length in symbol order) and travel with every bit
// inverted, first bit first, in a stream whose bytes are read least
// significant bit first. The tables below are indexed by the next stream bits
// in that order (the first bit is bit 0 of the index), so one look-up with
// the longest code's worth of bits gives the symbol and its code length.
#include <array>
#include <cstddef>
#include <cstdint>

namespace dcl {

// Code lengths of the literal code: the bytes that text uses most get the
// shortest codes (space 4 bits; E, a, e, i, l, n, o, r, s, t, u 5 bits).
inline constexpr uint8_t kLitCompact[] = {
    11, 124, 8, 7, 28, 7, 188, 13, 76, 4, 10, 8, 12, 10, 12, 10, 8, 23, 8,
    9, 7, 6, 7, 8, 7, 6, 55, 8, 23, 24, 12, 11, 7, 9, 11, 12, 6, 7, 22, 5,
    7, 24, 6, 11, 9, 6, 7, 22, 7, 11, 38, 7, 9, 8, 25, 11, 8, 11, 9, 12,
    8, 12, 5, 38, 5, 38, 5, 11, 7, 5, 6, 21, 6, 10, 53, 8, 7, 24, 10, 27,
    44, 253, 253, 253, 252, 252, 252, 13, 12, 45, 12, 45, 12, 61, 12, 45,
    44, 173};
inline constexpr uint8_t kLenCompact[] = {2, 35, 36, 53, 38, 23};
inline constexpr uint8_t kDistCompact[] = {2, 20, 53, 230, 247, 151, 248};

// The length symbols in code order: the shortest code stands for length 3,
// the next for length 2. Symbol 15 with all eight extra bits set (519) is
// the end of the stream.
inline constexpr uint16_t kLenBase[16] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
inline constexpr uint8_t kLenExtra[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
inline constexpr unsigned kEndLength = 519;
inline constexpr unsigned kMaxLength = kEndLength - 1;

inline constexpr unsigned kLitSymbols = 256;
inline constexpr unsigned kLenSymbols = 16;
inline constexpr unsigned kDistSymbols = 64;
inline constexpr unsigned kLitMaxBits = 13;
inline constexpr unsigned kLenMaxBits = 7;
inline constexpr unsigned kDistMaxBits = 8;

// The code length of every symbol, expanded from a compact list.
template <unsigned Symbols, size_t N>
constexpr std::array<uint8_t, Symbols> ExpandLengths(const uint8_t (&compact)[N])
{
    std::array<uint8_t, Symbols> lengths{};
    unsigned symbol = 0;
    for (uint8_t b : compact) {
        for (unsigned k = 0; k <= unsigned(b >> 4); ++k) {
            if (symbol < Symbols)
                lengths[symbol] = uint8_t(b & 15);
            ++symbol;
        }
    }
    return lengths;
}

// How many symbols a compact list names: a list that names more or fewer
// than its code has is a typing slip the compiler refuses below.
template <size_t N>
constexpr unsigned CompactSymbols(const uint8_t (&compact)[N])
{
    unsigned n = 0;
    for (uint8_t b : compact)
        n += unsigned(b >> 4) + 1;
    return n;
}

static_assert(CompactSymbols(kLitCompact) == kLitSymbols);
static_assert(CompactSymbols(kLenCompact) == kLenSymbols);
static_assert(CompactSymbols(kDistCompact) == kDistSymbols);

inline constexpr auto kLitLengths = ExpandLengths<kLitSymbols>(kLitCompact);
inline constexpr auto kLenLengths = ExpandLengths<kLenSymbols>(kLenCompact);
inline constexpr auto kDistLengths = ExpandLengths<kDistSymbols>(kDistCompact);

// The canonical code of every symbol (as a number, first bit most
// significant, before the inversion the stream applies).
template <unsigned Symbols>
constexpr std::array<uint16_t, Symbols> CanonicalCodes(const std::array<uint8_t, Symbols>& lengths)
{
    unsigned count[16] = {};
    for (uint8_t len : lengths)
        ++count[len];
    count[0] = 0;
    unsigned next[16] = {};
    unsigned code = 0;
    for (unsigned len = 1; len < 16; ++len) {
        code = (code + count[len - 1]) << 1;
        next[len] = code;
    }
    std::array<uint16_t, Symbols> codes{};
    for (unsigned s = 0; s < Symbols; ++s)
        if (lengths[s])
            codes[s] = uint16_t(next[lengths[s]]++);
    return codes;
}

// How a code travels: its bits inverted, first bit (the most significant)
// in bit 0 of the result.
constexpr unsigned StreamBits(unsigned code, unsigned len)
{
    unsigned v = 0;
    for (unsigned i = 0; i < len; ++i)
        v |= (1u - ((code >> (len - 1 - i)) & 1u)) << i;
    return v;
}

// True when the lengths make a complete prefix code: every bit sequence of
// the longest length starts with exactly one code, which is what lets the
// decoder take any input without a "no such code" case.
template <unsigned Symbols>
constexpr bool IsComplete(const std::array<uint8_t, Symbols>& lengths, unsigned maxBits)
{
    unsigned long total = 0;
    for (uint8_t len : lengths) {
        if (len == 0 || len > maxBits)
            return false;
        total += 1ul << (maxBits - len);
    }
    return total == (1ul << maxBits);
}

static_assert(IsComplete<kLitSymbols>(kLitLengths, kLitMaxBits));
static_assert(IsComplete<kLenSymbols>(kLenLengths, kLenMaxBits));
static_assert(IsComplete<kDistSymbols>(kDistLengths, kDistMaxBits));

// One decoding table: for every pattern of maxBits stream bits, the symbol
// whose code begins it and that code's length.
struct DclCodeEntry {
    uint8_t symbol;
    uint8_t bits;
};

template <unsigned Symbols, unsigned MaxBits>
constexpr std::array<DclCodeEntry, (1u << MaxBits)> DecodeTable(const std::array<uint8_t, Symbols>& lengths)
{
    std::array<DclCodeEntry, (1u << MaxBits)> table{};
    const auto codes = CanonicalCodes<Symbols>(lengths);
    for (unsigned s = 0; s < Symbols; ++s) {
        const unsigned len = lengths[s];
        for (unsigned i = StreamBits(codes[s], len); i < (1u << MaxBits); i += 1u << len)
            table[i] = DclCodeEntry{uint8_t(s), uint8_t(len)};
    }
    return table;
}

// The length code folded together with its extra bits' count and its base,
// so that one look-up gives everything but the extra bits' value.
struct DclLenEntry {
    uint16_t base;
    uint8_t bits;
    uint8_t extra;
};

constexpr std::array<DclLenEntry, (1u << kLenMaxBits)> LenTable()
{
    std::array<DclLenEntry, (1u << kLenMaxBits)> table{};
    const auto codes = DecodeTable<kLenSymbols, kLenMaxBits>(kLenLengths);
    for (unsigned i = 0; i < table.size(); ++i)
        table[i] = DclLenEntry{kLenBase[codes[i].symbol], codes[i].bits, kLenExtra[codes[i].symbol]};
    return table;
}

inline constexpr auto kLitCodes = CanonicalCodes<kLitSymbols>(kLitLengths);
inline constexpr auto kLenCodes = CanonicalCodes<kLenSymbols>(kLenLengths);
inline constexpr auto kDistCodes = CanonicalCodes<kDistSymbols>(kDistLengths);

inline constexpr auto kLitTable = DecodeTable<kLitSymbols, kLitMaxBits>(kLitLengths);
inline constexpr auto kLenTable = LenTable();
inline constexpr auto kDistTable = DecodeTable<kDistSymbols, kDistMaxBits>(kDistLengths);

} // namespace dcl
