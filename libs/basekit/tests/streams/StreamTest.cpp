#include <KvCoreFixture.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// Holds a reference for the length of a test.
template <class T>
struct Ref {
    T* p;
    explicit Ref(T* o) : p(o) {}
    ~Ref()
    {
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
};

class StreamTest : public KvCoreFixture {
protected:
    // Compressible bytes: text-like with some noise.
    static std::vector<uint8_t> Sample(size_t n, uint32_t seed = 7)
    {
        std::mt19937 rng(seed);
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i)
            v[i] = uint8_t((i % 61) + (rng() % 4 == 0 ? rng() % 7 : 0));
        return v;
    }

    // Runs data through a filter into a memory block; answers the sink's result size.
    static uint32_t Run(IDStream* filter, const std::vector<uint8_t>& in, std::vector<uint8_t>* out,
                        uint32_t* status = nullptr)
    {
        Ref<IDStream> src(MakeDSMemSource(in.data(), uint32_t(in.size()), false));
        Ref<IDStream> sink(MakeDSMemSink(out->data(), uint32_t(out->size())));
        filter->DSConnect(src.p);
        sink->DSConnect(filter);
        src->DSBegin();
        if (status)
            *status = src->DSStatus();
        return sink->DSResultSize();
    }

    static std::vector<uint8_t> Compress(const std::vector<uint8_t>& in)
    {
        std::vector<uint8_t> out(in.size() + 1024);
        Ref<IDStream> c(MakeCompressZLib());
        out.resize(Run(c.p, in, &out));
        return out;
    }

    std::u16string TempPath(const char* name)
    {
        std::string p = std::string(getenv("HOME")) + "/" + name;
        return std::u16string(p.begin(), p.end());
    }
};

TEST_F(StreamTest, CompressAndRestore)
{
    std::vector<uint8_t> in = Sample(100000);
    std::vector<uint8_t> packed(200000);
    Ref<IDStream> c(MakeCompressZLib());
    uint32_t n = Run(c.p, in, &packed);
    ASSERT_GT(n, 0u);
    EXPECT_LT(n, in.size());
    packed.resize(n);

    std::vector<uint8_t> back(in.size());
    Ref<IDStream> u(MakeUncompressZLib());
    uint32_t status = 99;
    EXPECT_EQ(Run(u.p, packed, &back, &status), in.size());
    EXPECT_EQ(status, DSSTATUS_OK);
    EXPECT_EQ(back, in);

    // The one-shot forms read and write the same zlib stream.
    std::vector<uint8_t> oneShot(in.size());
    EXPECT_EQ(UnCompressZLib(packed.data(), n, oneShot.data(), uint32_t(oneShot.size())), in.size());
    EXPECT_EQ(oneShot, in);
    std::vector<uint8_t> packed2(200000);
    uint32_t n2 = CompressZLib(in.data(), uint32_t(in.size()), packed2.data(), uint32_t(packed2.size()));
    ASSERT_GT(n2, 0u);
    std::vector<uint8_t> back2(in.size());
    Ref<IDStream> u2(MakeUncompressZLib());
    packed2.resize(n2);
    EXPECT_EQ(Run(u2.p, packed2, &back2), in.size());
    EXPECT_EQ(back2, in);

    // A run may be repeated after its end.
    std::vector<uint8_t> again(200000);
    EXPECT_EQ(Run(c.p, in, &again), n);
}

TEST_F(StreamTest, FullSinkStopsTheRun)
{
    std::vector<uint8_t> in = Sample(100000);
    std::vector<uint8_t> small(10);
    Ref<IDStream> c(MakeCompressZLib());
    uint32_t status = 0;
    EXPECT_EQ(Run(c.p, in, &small, &status), 0u);
    EXPECT_EQ(status, DSSTATUS_FULL);
}

TEST_F(StreamTest, DecompressionFailures)
{
    std::vector<uint8_t> in = Sample(50000);
    std::vector<uint8_t> packed = Compress(in);
    std::vector<uint8_t> out(in.size());

    // Bytes after the end of the compressed stream are accepted and ignored.
    std::vector<uint8_t> extra = packed;
    extra.insert(extra.end(), {1, 2, 3, 4, 5});
    Ref<IDStream> u(MakeUncompressZLib());
    uint32_t status = 99;
    EXPECT_EQ(Run(u.p, extra, &out, &status), in.size());
    EXPECT_EQ(status, DSSTATUS_OK);
    EXPECT_EQ(out, in);

    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    std::vector<uint8_t> damaged = packed;
    damaged[packed.size() / 2] ^= 0x55;
    damaged[packed.size() / 2 + 1] ^= 0xAA;
    const Case cases[] = {
        {"cut short", std::vector<uint8_t>(packed.begin(), packed.end() - 10)},
        {"only the header", std::vector<uint8_t>(packed.begin(), packed.begin() + 2)},
        {"empty", {}},
        {"not zlib", std::vector<uint8_t>(100, 0x42)},
        {"damaged", damaged},
    };
    for (const Case& c : cases) {
        Ref<IDStream> f(MakeUncompressZLib());
        std::vector<uint8_t> o(in.size() + 100);
        uint32_t st = 0;
        EXPECT_EQ(Run(f.p, c.data, &o, &st), 0u) << c.what;
        EXPECT_NE(st, DSSTATUS_OK) << c.what;
        EXPECT_EQ(UnCompressZLib(c.data.data(), uint32_t(c.data.size()), o.data(), uint32_t(o.size())), 0u) << c.what;
    }

    // Too small a target fails both one-shot forms.
    std::vector<uint8_t> tiny(16);
    EXPECT_EQ(CompressZLib(in.data(), uint32_t(in.size()), tiny.data(), uint32_t(tiny.size())), 0u);
    EXPECT_EQ(UnCompressZLib(packed.data(), uint32_t(packed.size()), tiny.data(), uint32_t(tiny.size())), 0u);
}

TEST_F(StreamTest, BlocksAndEmptyRuns)
{
    // A compressor fed block by block makes one stream of all the blocks.
    std::vector<uint8_t> in = Sample(300000, 3);
    Ref<IArray> packed(MakeArray(0u));
    Ref<IDStream> c(MakeCompressZLib());
    Ref<IDStream> sink(MakeDSArySink(packed.p));
    sink->DSConnect(c.p);
    c->DSBegin();
    for (size_t at = 0; at < in.size(); at += 70000) {
        uint32_t n = uint32_t(std::min<size_t>(70000, in.size() - at));
        EXPECT_EQ(c->DSWrite(in.data() + at, n), n);
    }
    c->DSEnd();
    ASSERT_EQ(sink->DSResultSize(), packed->ArrayCount());
    std::vector<uint8_t> back(in.size());
    EXPECT_EQ(UnCompressZLib(packed->ArrayData(), packed->ArrayCount(), back.data(), uint32_t(back.size())), in.size());
    EXPECT_EQ(back, in);

    // No bytes at all still make a whole, empty stream.
    std::vector<uint8_t> none;
    std::vector<uint8_t> emptyPacked = Compress(none);
    ASSERT_FALSE(emptyPacked.empty());
    std::vector<uint8_t> o(8);
    Ref<IDStream> u(MakeUncompressZLib());
    uint32_t status = 99;
    EXPECT_EQ(Run(u.p, emptyPacked, &o, &status), 0u);
    EXPECT_EQ(status, DSSTATUS_OK);
}

TEST_F(StreamTest, Sinks)
{
    // A string sink takes whole UTF-16 units; an odd last byte is dropped.
    Ref<IStr> str(MakeStr());
    Ref<IDStream> strSink(MakeDSStrSink(str.p));
    strSink->DSBegin();
    const uint8_t bytes[] = {0x00, 0x41, 0x00, 0x42, 0x00, 0x43};
    EXPECT_EQ(strSink->DSWrite(bytes + 1, 5), 5u);   // an odd address as well
    EXPECT_EQ(std::u16string(str->StrText()), u"AB");
    EXPECT_EQ(strSink->DSResultSize(), 2u);
    strSink->DSBegin();
    EXPECT_EQ(str->StrLength(), 0u);
    // A 0 unit ends the text: a terminator never becomes a character.
    const char16_t withEnd[] = u"XY";
    EXPECT_EQ(strSink->DSWrite(withEnd, sizeof withEnd), sizeof withEnd);
    EXPECT_EQ(strSink->DSResultSize(), 2u);

    // An array sink grows by each block; a new run starts empty.
    Ref<IArray> arr(MakeArray(0u));
    Ref<IDStream> arySink(MakeDSArySink(arr.p));
    arySink->DSBegin();
    EXPECT_EQ(arySink->DSWrite(bytes, 6), 6u);
    EXPECT_EQ(arySink->DSWrite(bytes, 2), 2u);
    EXPECT_EQ(arySink->DSResultSize(), 8u);
    arySink->DSBegin();
    EXPECT_EQ(arySink->DSResultSize(), 0u);

    // A memory sink refuses a block that does not fit, and keeps refusing.
    uint8_t mem[4];
    Ref<IDStream> memSink(MakeDSMemSink(mem, 4));
    memSink->DSBegin();
    EXPECT_EQ(memSink->DSWrite(bytes, 3), 3u);
    EXPECT_EQ(memSink->DSWrite(bytes, 2), 0u);
    EXPECT_EQ(memSink->DSStatus(), DSSTATUS_FULL);
    EXPECT_EQ(memSink->DSResultSize(), 0u);
    EXPECT_EQ(std::memcmp(mem, bytes, 3), 0);
    // Sources take no writes.
    Ref<IDStream> src(MakeDSMemSource(bytes, 6, false));
    EXPECT_EQ(src->DSWrite(bytes, 6), 0u);
    EXPECT_EQ(src->DSResultSize(), 0u);
}

TEST_F(StreamTest, StatusTravelsDownTheChain)
{
    uint8_t mem[64];
    Ref<IDStream> c(MakeCompressZLib());
    Ref<IDStream> sink(MakeDSMemSink(mem, sizeof mem));
    sink->DSConnect(c.p);
    EXPECT_EQ(c->DSStatus(), DSSTATUS_OK);
    EXPECT_EQ(c->DSStatus(DSSTATUS_DEFLATE), DSSTATUS_DEFLATE);
    EXPECT_EQ(sink->DSStatus(), DSSTATUS_DEFLATE);   // adopted by the consumer
    EXPECT_EQ(sink->DSResultSize(), 0u);
}

TEST_F(StreamTest, OwnedSourceData)
{
    auto* data = static_cast<uint8_t*>(SysAlloc(5));
    std::memcpy(data, "hello", 5);
    Ref<IArray> arr(MakeArray(0u));
    {
        Ref<IDStream> src(MakeDSMemSource(data, 5, true));   // freed with the source
        Ref<IDStream> sink(MakeDSArySink(arr.p));
        sink->DSConnect(src.p);
        src->DSBegin();
        src->DSBegin();   // a second run delivers the same bytes
    }
    ASSERT_EQ(arr->ArrayCount(), 5u);
    EXPECT_EQ(std::memcmp(arr->ArrayData(), "hello", 5), 0);
}

TEST_F(StreamTest, FileSinksAndSources)
{
    std::u16string bin = TempPath("stream.bin");
    std::vector<uint8_t> in = Sample(300000, 11);
    {
        Ref<IDStream> src(MakeDSMemSource(in.data(), uint32_t(in.size()), false));
        Ref<IDStream> c(MakeCompressZLib());
        Ref<IDStream> sink(MakeDSFileSink(bin.c_str(), false));
        c->DSConnect(src.p);
        sink->DSConnect(c.p);
        src->DSBegin();
        EXPECT_GT(sink->DSResultSize(), 0u);
    }
    {
        Ref<IDStream> src(MakeDSFileSource(bin.c_str(), false));
        EXPECT_EQ(src->DSStatus(), DSSTATUS_OK);
        Ref<IDStream> u(MakeUncompressZLib());
        Ref<IArray> arr(MakeArray(0u));
        Ref<IDStream> sink(MakeDSArySink(arr.p));
        u->DSConnect(src.p);
        sink->DSConnect(u.p);
        src->DSBegin();
        ASSERT_EQ(sink->DSResultSize(), in.size());
        EXPECT_EQ(std::memcmp(arr->ArrayData(), in.data(), in.size()), 0);
    }

    // Text: the source delivers the units with their terminator, and a text
    // file sink writes them back.
    std::u16string txt = TempPath("stream.txt");
    std::u16string copy = TempPath("copy.txt");
    const char16_t text[] = u"line one\nline two \u0152\n";
    {
        Ref<IStr> s(MakeStr(text));
        MSGS_SvcWriteText w{txt.c_str(), s.p};
        ASSERT_TRUE(MsgBool(Services()->Msg(MSG_SvcWriteText, &w)));
    }
    {
        Ref<IDStream> src(MakeDSFileSource(txt.c_str(), true));
        Ref<IDStream> sink(MakeDSFileSink(copy.c_str(), true));
        sink->DSConnect(src.p);
        src->DSBegin();
        EXPECT_EQ(sink->DSResultSize(), std::char_traits<char16_t>::length(text));
    }
    Ref<IStr> back(static_cast<IStr*>(Services()->Msg(MSG_SvcReadText, const_cast<char16_t*>(copy.c_str()))));
    ASSERT_NE(back.p, nullptr);
    EXPECT_EQ(std::u16string(back->StrText()), std::u16string(text));
}

TEST_F(StreamTest, UnreadableSourceWritesNoFile)
{
    std::u16string missing = TempPath("no-such-file.bin");
    std::u16string target = TempPath("target.bin");
    Ref<IDStream> src(MakeDSFileSource(missing.c_str(), false));
    ASSERT_NE(src.p, nullptr);
    EXPECT_EQ(src->DSStatus(), DSSTATUS_FILE);
    Ref<IDStream> sink(MakeDSFileSink(target.c_str(), false));
    sink->DSConnect(src.p);
    src->DSBegin();
    EXPECT_EQ(src->DSStatus(), DSSTATUS_FILE);
    EXPECT_EQ(sink->DSResultSize(), 0u);
    EXPECT_FALSE(std::filesystem::exists(std::string(getenv("HOME")) + "/target.bin"));

    // A file that cannot be written is a failed run.
    uint8_t b[3] = {1, 2, 3};
    std::u16string bad = TempPath("no-such-folder/x.bin");
    Ref<IDStream> src2(MakeDSMemSource(b, 3, false));
    Ref<IDStream> sink2(MakeDSFileSink(bad.c_str(), false));
    sink2->DSConnect(src2.p);
    src2->DSBegin();
    EXPECT_EQ(sink2->DSResultSize(), 0u);
    EXPECT_NE(sink2->DSStatus(), DSSTATUS_OK);
}

} // namespace
