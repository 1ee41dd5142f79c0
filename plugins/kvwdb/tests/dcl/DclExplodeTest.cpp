// The decompressor on hand-built streams: the published example, the
// results of each kind of damaged or refused stream, and how output is cut
// into blocks.
#include "DclTestImplode.h"
#include "DclTestIo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds n bytes by cycling through chunk, which must not be empty because the index is taken
// modulo its size; for example, Repeat("ab", 5) gives "ababa".
std::vector<uint8_t> Repeat(const std::string& chunk, size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(chunk[i % chunk.size()]);
    return v;
}

TEST(DclExplode, DecodesThePublishedExample)
{
    DclTestSource src{{0x00, 0x04, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f}};
    DclTestSink sink;
    EXPECT_EQ(DclTestExplode(src, sink), kDclOk);
    EXPECT_EQ(sink.Text(), "AIAIAIAIAIAIA");
}

TEST(DclExplode, CodedLiteralsFollowThePublishedCodes)
{
    // Some published literal codes, as they travel (first bit first).
    struct Code {
        char c;
        const char* bits;
    };
    const Code codes[] = {
        {' ', "1111"},      {'E', "11101"},     {'a', "11100"},     {'e', "11011"},
        {'u', "10011"},     {'-', "100101"},    {'1', "100100"},    {'p', "010010"},
        {'\n', "0100011"}, {'\r', "0100010"}, {'(', "0100001"},   {'P', "0010010"},
    };
    DclTestImplode w({1, 4});
    // The header is written by hand because only Implode writes one. The constructor's options
    // decide only how PutLiteral and PutMatch encode, so they are not used for these tokens.
    w.PutBits(1, 8);
    w.PutBits(4, 8);
    std::string expected;
    for (const Code& code : codes) {
        // The 0 flag bit marks a literal token, as PutLiteral writes it. The code's bits then go
        // out one call at a time, so they travel in the order listed.
        w.PutBits(0, 1);
        for (const char* b = code.bits; *b; ++b)
            w.PutBits(*b == '1' ? 1 : 0, 1);
        expected += code.c;
    }
    // PutEnd writes a match flag and the end length, and Bytes pads the last partial byte with
    // zero bits.
    w.PutEnd();
    DclTestSource src{w.Bytes()};
    DclTestSink sink;
    EXPECT_EQ(DclTestExplode(src, sink), kDclOk);
    EXPECT_EQ(sink.Text(), expected);
}

// A stream built token by token, and what decoding it must give.
struct DclHandCase {
    const char* name;
    std::vector<uint8_t> stream;
    int result;
    std::string output;
};

std::vector<DclHandCase> HandCases()
{
    // Each case pairs a stream with its expected result and the output delivered before that
    // result. The refused cases expect empty output.
    std::vector<DclHandCase> cases;
    {
        DclTestImplode w({0, 6});
        w.PutBits(0, 8);
        w.PutBits(6, 8);
        w.PutEnd();
        cases.push_back({"header then end code gives nothing", w.Bytes(), kDclOk, ""});
    }
    // The mode byte is valid but the dictionary code lies outside 4, 5 and 6, so decoding stops
    // before any token.
    cases.push_back({"dictionary code 7 is refused", {0x00, 0x07, 0xFF, 0xFF}, kDclBadDictionary, ""});
    cases.push_back({"dictionary code 3 is refused", {0x01, 0x03, 0xFF, 0xFF}, kDclBadDictionary, ""});
    cases.push_back({"literal mode 2 is refused", {0x02, 0x06, 0xFF}, kDclBadMode, ""});
    // Only one byte is present, yet the result is a bad mode rather than an early end, which pins
    // down the order of the header checks.
    cases.push_back({"literal mode is checked before the size is read", {0x02}, kDclBadMode, ""});
    cases.push_back({"empty input ends early", {}, kDclInputEnded, ""});
    cases.push_back({"a lone mode byte ends early", {0x00}, kDclInputEnded, ""});
    cases.push_back({"a header without tokens ends early", {0x00, 0x06}, kDclInputEnded, ""});
    for (unsigned mode : {0u, 1u}) {
        DclTestImplode w({mode, 4});
        w.PutBits(mode, 8);
        w.PutBits(4, 8);
        w.PutLiteral('x');
        // Distance 1 copies the byte just written, and each copy feeds the next: one 'x' plus a
        // length of 10 gives 11 bytes.
        w.PutMatch(10, 1);
        w.PutEnd();
        cases.push_back({mode ? "distance 1 repeats a coded literal" : "distance 1 repeats a raw literal", w.Bytes(),
                         kDclOk, std::string(11, 'x')});
    }
    {
        DclTestImplode w({0, 5});
        w.PutBits(0, 8);
        w.PutBits(5, 8);
        w.PutLiteral('a');
        w.PutLiteral('b');
        // Trace: "ab", then length 2 at distance 2 gives "abab". Length 5 at distance 3 starts at
        // index 1 and reads bytes it has just written, appending "babba". A length-2 match uses 2
        // low distance bits, not dictBits.
        w.PutMatch(2, 2);
        w.PutMatch(5, 3);
        w.PutEnd();
        cases.push_back({"length 2 and overlapping copies", w.Bytes(), kDclOk, "ababbabba"});
    }
    {
        DclTestImplode w({0, 6});
        w.PutBits(0, 8);
        w.PutBits(6, 8);
        w.PutLiteral('a');
        w.PutMatch(3, 2);
        w.PutEnd();
        // Distance 2 with one byte of output reaches before the start. The 'a' decoded earlier
        // must still have been delivered.
        cases.push_back({"a reference before the first byte is refused", w.Bytes(), kDclBadDistance, "a"});
    }
    {
        DclTestImplode w({1, 6});
        w.PutBits(1, 8);
        w.PutBits(6, 8);
        w.PutLiteral('q');
        w.PutLiteral('r');
        std::vector<uint8_t> s = w.Bytes();
        // No end code is written, so both literals decode and then the input runs out.
        cases.push_back({"a stream cut after whole tokens ends early", s, kDclInputEnded, "qr"});
    }
    {
        DclTestImplode w({1, 6});
        w.PutBits(1, 8);
        w.PutBits(6, 8);
        w.PutLiteral('q');
        w.PutMatch(300, 1);
        std::vector<uint8_t> s = w.Bytes();
        s.pop_back(); // the match's distance bits are lost
        cases.push_back({"a token cut in half is not applied", s, kDclInputEnded, "q"});
    }
    {
        DclTestImplode w({0, 4});
        w.PutBits(0, 8);
        w.PutBits(4, 8);
        w.PutLiteral('z');
        w.PutEnd();
        std::vector<uint8_t> s = w.Bytes();
        // Decoding stops at the end code, so these bytes are never read as tokens.
        s.insert(s.end(), {0x12, 0x34, 0x56});
        cases.push_back({"bytes after the end code are ignored", s, kDclOk, "z"});
    }
    return cases;
}

TEST(DclExplode, HandBuiltStreamsGiveTheirResults)
{
    for (const DclHandCase& c : HandCases()) {
        // The same stream is fed 1 byte, 3 bytes or all at once per read, so results must not
        // depend on where reads split it.
        for (size_t chunk : {size_t(1), size_t(3), SIZE_MAX}) {
            SCOPED_TRACE(std::string(c.name) + ", input chunks of " + std::to_string(chunk));
            DclTestSource src{c.stream, chunk};
            DclTestSink sink;
            EXPECT_EQ(DclTestExplode(src, sink), c.result);
            EXPECT_EQ(sink.Text(), c.output);
        }
    }
}

TEST(DclExplode, OutputLeavesInWholeWindows)
{
    struct Case {
        size_t size;
        std::vector<size_t> blocks;
    };
    // Output goes out in blocks of 4096 bytes with one shorter final block, for example 10000 =
    // 4096 + 4096 + 1808. No bytes means no block at all.
    const Case cases[] = {
        {0, {}}, {1, {1}}, {4095, {4095}}, {4096, {4096}}, {4097, {4096, 1}}, {8192, {4096, 4096}},
        {10000, {4096, 4096, 1808}},
    };
    for (const Case& c : cases) {
        for (bool matches : {false, true}) {
            SCOPED_TRACE(std::to_string(c.size) + (matches ? " bytes with matches" : " bytes of literals"));
            const std::vector<uint8_t> data = Repeat("block boundaries ", c.size);
            DclTestSource src{DclTestImplode({1, 6, matches}).Implode(data)};
            DclTestSink sink;
            EXPECT_EQ(DclTestExplode(src, sink), kDclOk);
            EXPECT_EQ(sink.blocks, c.blocks);
            EXPECT_EQ(sink.data, data);
        }
    }
}

TEST(DclExplode, InputEndingMidwayKeepsWhatWasDecoded)
{
    // 10000 bytes of literals cut after the 9000th: two windows have gone
    // out, and the part of the third decoded so far follows.
    const std::vector<uint8_t> data = Repeat("0123456789abcdef", 10000);
    std::vector<uint8_t> stream = DclTestImplode({0, 6, false}).Implode(data);
    // Each raw literal takes 9 bits, so 9000 literals take 81000 bits, exactly 10125 bytes. The
    // cut lands on a token boundary at 10127 bytes.
    const size_t cut = 2 + (9000 * 9) / 8; // header, then 9 bits per literal
    stream.resize(cut);
    DclTestSource src{stream, 1000};
    DclTestSink sink;
    EXPECT_EQ(DclTestExplode(src, sink), kDclInputEnded);
    // The third block holds the 9000 - 8192 = 808 bytes decoded before the input ended.
    ASSERT_EQ(sink.blocks.size(), 3u);
    EXPECT_EQ(sink.blocks[0], 4096u);
    EXPECT_EQ(sink.blocks[1], 4096u);
    EXPECT_EQ(sink.data.size(), 9000u);
    EXPECT_TRUE(std::equal(sink.data.begin(), sink.data.end(), data.begin()));
}

TEST(DclExplode, ReferencesMayReachAWholeWindowBackOnceOneWentOut)
{
    // 4096 distinct-ish bytes, then a copy of the first of them from exactly
    // 4096 back: refused before the first window went out, taken after.
    std::vector<uint8_t> data(4096);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7 + (i >> 8));
    DclTestImplode w({0, 6});
    w.PutBits(0, 8);
    w.PutBits(6, 8);
    for (uint8_t c : data)
        w.PutLiteral(c);
    // With dictionary code 6 the largest distance is 64 << 6 = 4096. At position 4096 this copies
    // bytes 0 to 19, which are no longer in the current window but lie within reach of the whole
    // previous one.
    w.PutMatch(20, 4096);
    w.PutEnd();
    DclTestSource src{w.Bytes()};
    DclTestSink sink;
    EXPECT_EQ(DclTestExplode(src, sink), kDclOk);
    ASSERT_EQ(sink.data.size(), 4116u);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 20, sink.data.begin() + 4096));

    DclTestImplode early({0, 6});
    early.PutBits(0, 8);
    early.PutBits(6, 8);
    // With only 4095 bytes before it, distance 4096 points before the first byte, so the match is
    // refused after the 4095 literals are delivered.
    for (size_t i = 0; i < 4095; ++i)
        early.PutLiteral(data[i]);
    early.PutMatch(20, 4096);
    early.PutEnd();
    DclTestSource src2{early.Bytes()};
    DclTestSink sink2;
    EXPECT_EQ(DclTestExplode(src2, sink2), kDclBadDistance);
    EXPECT_EQ(sink2.data.size(), 4095u);
}

TEST(DclExplode, RefusedOutputStopsAtOnce)
{
    const std::vector<uint8_t> data = Repeat("refused ", 10000);
    const std::vector<uint8_t> stream = DclTestImplode({1, 5}).Implode(data);
    struct Case {
        size_t failAt;
        std::vector<size_t> blocks;
    };
    // The second window refused: nothing more is offered. The final,
    // partial window refused: the stream still ends with the failure.
    const Case cases[] = {{0, {4096}}, {1, {4096, 4096}}, {2, {4096, 4096, 1808}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("block " + std::to_string(c.failAt) + " refused");
        DclTestSource src{stream};
        DclTestSink sink;
        sink.failAtBlock = c.failAt;
        EXPECT_EQ(DclTestExplode(src, sink), kDclOutputFailed);
        EXPECT_EQ(sink.blocks, c.blocks);
    }
}

TEST(DclExplode, NoInputIsAskedForAfterTheInputSaidItEnded)
{
    // The header is mode 0 with dictionary code 6, followed by one zero byte; reads of one byte
    // each let the source count every request.
    DclTestSource src{{0x00, 0x06, 0x00}, 1};
    DclTestSink sink;
    EXPECT_EQ(DclTestExplode(src, sink), kDclInputEnded);
    EXPECT_EQ(src.calls, 4u); // three bytes, then the one answer of 0
}

} // namespace
