// The decompressor against Debian's libdynamite on the same streams, made by
// the test compressor in both literal modes and all dictionary sizes, on
// text, binary data, long runs and literals only; and on streams cut short
// or followed by other bytes.
#include "DclTestImplode.h"
#include "DclTestIo.h"

#include <gtest/gtest.h>

extern "C" {
#include <libdynamite.h>
}

#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <random>
#include <string>
#include <vector>

namespace {

struct DynamiteRun {
    int result;   // a DynamiteResult, or kDynamiteLooped
    std::vector<uint8_t> out;
};

// libdynamite does not take a reader's 0 as the end of the input: on a
// stream cut short it asks again for ever. It runs in a child process whose
// reader gives up after many answers of 0, so that the test can tell.
constexpr int kDynamiteLooped = 100;
constexpr size_t kDynamiteEndAnswers = 1000;

struct DynamiteCookie {
    const std::vector<uint8_t>* in;
    size_t at;
    size_t endAnswers;
    int pipe;
};

size_t DynamiteRead(void* buffer, size_t size, void* cookie)
{
    auto* c = static_cast<DynamiteCookie*>(cookie);
    const size_t n = std::min(size, c->in->size() - c->at);
    if (n == 0 && ++c->endAnswers > kDynamiteEndAnswers)
        _exit(kDynamiteLooped);
    std::memcpy(buffer, c->in->data() + c->at, n);
    c->at += n;
    return n;
}

size_t DynamiteWrite(void* buffer, size_t size, void* cookie)
{
    auto* c = static_cast<DynamiteCookie*>(cookie);
    const auto* b = static_cast<const uint8_t*>(buffer);
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(c->pipe, b + done, size - done);
        if (n <= 0)
            return done;
        done += size_t(n);
    }
    return size;
}

DynamiteRun RunDynamite(const std::vector<uint8_t>& stream)
{
    DynamiteRun run{-1, {}};
    int fds[2];
    if (pipe(fds) != 0)
        return run;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        DynamiteCookie cookie{&stream, 0, 0, fds[1]};
        const DynamiteResult r = dynamite_explode(DynamiteRead, DynamiteWrite, &cookie);
        _exit(int(r));
    }
    close(fds[1]);
    uint8_t buf[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        run.out.insert(run.out.end(), buf, buf + n);
    }
    close(fds[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.result = WEXITSTATUS(status);
    return run;
}

std::vector<uint8_t> TextData(size_t n)
{
    static const char* const words[] = {"line", "arc", "circle", "Layer", "0", "1.25", "LINETYPE",
                                        "dimension", "  ", "\r\n", "Text", "(x, y)", "=", "hatch"};
    std::mt19937 rng(7);
    std::vector<uint8_t> v;
    while (v.size() < n) {
        const char* w = words[rng() % (sizeof words / sizeof words[0])];
        v.insert(v.end(), w, w + std::strlen(w));
        v.push_back(' ');
    }
    v.resize(n);
    return v;
}

std::vector<uint8_t> BinaryData(size_t n)
{
    // Records of little-endian numbers with some repetition, as drawing data is.
    std::mt19937 rng(11);
    std::vector<uint8_t> v;
    while (v.size() < n) {
        const uint32_t kind = rng() % 4;
        const uint32_t x = kind == 0 ? rng() : rng() % 300;
        for (int k = 0; k < 4; ++k)
            v.push_back(uint8_t(x >> (8 * k)));
        v.push_back(uint8_t(kind));
        v.push_back(0);
    }
    v.resize(n);
    return v;
}

std::vector<uint8_t> RandomData(size_t n)
{
    std::mt19937 rng(3);
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = uint8_t(rng());
    return v;
}

std::vector<uint8_t> RunsData(size_t n)
{
    // Long runs of one byte and of short patterns, longer than one match.
    std::vector<uint8_t> v;
    uint8_t c = 0;
    while (v.size() < n) {
        v.insert(v.end(), 1500, c);
        for (int k = 0; k < 700; ++k)
            v.push_back(uint8_t(c + k % 3));
        c = uint8_t(c + 37);
    }
    v.resize(n);
    return v;
}

struct DclDataKind {
    const char* name;
    std::vector<uint8_t> (*make)(size_t);
    size_t size;
};

const DclDataKind kKinds[] = {
    {"text", TextData, 20000},   {"binary", BinaryData, 30000}, {"random", RandomData, 9000},
    {"runs", RunsData, 50000},   {"small text", TextData, 5},   {"one window", TextData, 4096},
    {"empty", TextData, 0},
};

// libdynamite decodes coded literals (literal mode 1) not at all: it answers
// "not implemented" before any output. On those streams there is nothing to
// compare; the literal code is checked against the published codes instead.
void ExpectSameAsDynamite(unsigned mode, const DynamiteRun& theirs, const std::vector<uint8_t>& ours)
{
    if (mode == 1 && theirs.result == DYNAMITE_NOT_IMPLEMENTED) {
        EXPECT_TRUE(theirs.out.empty());
        return;
    }
    EXPECT_EQ(theirs.result, DYNAMITE_SUCCESS);
    EXPECT_TRUE(theirs.out == ours) << "libdynamite gives " << theirs.out.size() << " bytes, we " << ours.size();
}

std::vector<uint8_t> OursOn(const std::vector<uint8_t>& stream, int& result)
{
    DclTestSource src{stream, 777};
    DclTestSink sink;
    result = DclTestExplode(src, sink);
    return sink.data;
}

TEST(DclDynamite, AgreesOnEveryModeDictionaryAndData)
{
    for (const DclDataKind& kind : kKinds) {
        const std::vector<uint8_t> data = kind.make(kind.size);
        for (unsigned mode : {0u, 1u}) {
            for (unsigned dict : {4u, 5u, 6u}) {
                for (bool matches : {true, false}) {
                    SCOPED_TRACE(std::string(kind.name) + ", mode " + std::to_string(mode) + ", dictionary " +
                                 std::to_string(dict) + (matches ? ", greedy matches" : ", literals only"));
                    const std::vector<uint8_t> stream = DclTestImplode({mode, dict, matches}).Implode(data);
                    int result = 0;
                    const std::vector<uint8_t> ours = OursOn(stream, result);
                    const DynamiteRun theirs = RunDynamite(stream);
                    EXPECT_EQ(result, kDclOk);
                    EXPECT_TRUE(ours == data) << "ours differs from the input";
                    ExpectSameAsDynamite(mode, theirs, ours);
                }
            }
        }
    }
}

TEST(DclDynamite, AgreesOnTrailingBytes)
{
    const std::vector<uint8_t> data = TextData(6000);
    for (unsigned mode : {0u, 1u}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        std::vector<uint8_t> stream = DclTestImplode({mode, 5}).Implode(data);
        stream.insert(stream.end(), {0xFF, 0x00, 0xA5, 0x5A, 0xFF, 0xFF});
        int result = 0;
        const std::vector<uint8_t> ours = OursOn(stream, result);
        const DynamiteRun theirs = RunDynamite(stream);
        EXPECT_EQ(result, kDclOk);
        EXPECT_TRUE(ours == data);
        ExpectSameAsDynamite(mode, theirs, ours);
    }
}

TEST(DclDynamite, AgreesOnStreamsCutShort)
{
    // We end with "input ended" and deliver exactly the tokens decoded
    // before the cut: a start of the data. libdynamite never reports
    // success on them either, but it does not take the reader's 0 as the
    // end: it goes on decoding bytes that are no longer input and delivers
    // output the stream does not hold. The stream ends only at its end code,
    // so only the part both decoded from real input is compared.
    const std::vector<uint8_t> data = TextData(12000);
    for (unsigned mode : {0u, 1u}) {
        const std::vector<uint8_t> stream = DclTestImplode({mode, 6}).Implode(data);
        for (size_t cut : {size_t(2), size_t(3), stream.size() / 3, stream.size() / 2, stream.size() - 2}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", cut to " + std::to_string(cut) + " of " +
                         std::to_string(stream.size()) + " bytes");
            const std::vector<uint8_t> shortStream(stream.begin(), stream.begin() + ptrdiff_t(cut));
            int result = 0;
            const std::vector<uint8_t> ours = OursOn(shortStream, result);
            EXPECT_EQ(result, kDclInputEnded);
            ASSERT_LE(ours.size(), data.size());
            EXPECT_TRUE(std::equal(ours.begin(), ours.end(), data.begin()));
            const DynamiteRun theirs = RunDynamite(shortStream);
            EXPECT_NE(theirs.result, int(DYNAMITE_SUCCESS));
            const size_t common = std::min(ours.size(), theirs.out.size());
            EXPECT_TRUE(std::equal(ours.begin(), ours.begin() + ptrdiff_t(common), theirs.out.begin()));
        }
    }
}

} // namespace
