/*
 * Tests the byte-stream objects: memory, array, string and file sources and sinks, the zlib
 * compress and uncompress filters, and the one-shot zlib calls. A chain is built by connecting
 * each consumer to its producer. One DSBegin on the source then pushes all the data through to the
 * sink, whose DSResultSize gives the bytes delivered. A run's outcome is read with DSStatus. A
 * status set on a producer is adopted by its consumer, and a full sink shows up as the source's
 * status. The fixture's helpers make repeatable sample data and put a filter between a memory
 * source and a memory sink.
 */
#include <KvCoreFixture.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {


class StreamTest : public KvCoreFixture {
protected:
    // Compressible bytes: text-like with some noise.
    static std::vector<uint8_t> Sample(size_t n, uint32_t seed = 7)
    {
        // The fixed seed makes Sample repeatable, so calls with the same n and seed give equal
        // vectors; CompressAndRestore relies on this when it compares sizes from two runs.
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
        // false: the source does not own in's bytes, so in must outlive the run; OwnedSourceData
        // shows the owning form.
        ObjRef<IDStream> src(MakeDSMemSource(in.data(), uint32_t(in.size()), false));
        ObjRef<IDStream> sink(MakeDSMemSink(out->data(), uint32_t(out->size())));
        // The filter is joined to the source and the sink to the filter, giving the order source,
        // filter, sink; nothing runs until DSBegin.
        filter->DSConnect(src.Get());
        sink->DSConnect(filter);
        // This one call drives the whole run. Afterwards the source holds the run's status, for
        // example DSSTATUS_FULL when the sink ran out of room.
        src->DSBegin();
        if (status)
            *status = src->DSStatus();
        // A failed or full run gives 0 here, not a partial count, as FullSinkStopsTheRun and
        // DecompressionFailures expect.
        return sink->DSResultSize();
    }

    static std::vector<uint8_t> Compress(const std::vector<uint8_t>& in)
    {
        // 1024 bytes beyond the input leave room even when compression does not shrink the data,
        // so the memory sink does not fill.
        std::vector<uint8_t> out(in.size() + 1024);
        ObjRef<IDStream> c(MakeCompressZLib());
        // Shrinks out to the compressed length, so callers get exactly one zlib stream with no
        // trailing zeros.
        out.resize(Run(c.Get(), in, &out));
        return out;
    }

    std::u16string TempPath(const char* name)
    {
        // Files go under the HOME folder; TempPath widens each byte to one UTF-16 unit, which
        // holds only for ASCII paths.
        std::string p = std::string(getenv("HOME")) + "/" + name;
        return std::u16string(p.begin(), p.end());
    }
};

TEST_F(StreamTest, CompressAndRestore)
{
    std::vector<uint8_t> in = Sample(100000);
    // 200000 bytes, twice the input, so the compressor cannot hit DSSTATUS_FULL.
    std::vector<uint8_t> packed(200000);
    ObjRef<IDStream> c(MakeCompressZLib());
    uint32_t n = Run(c.Get(), in, &packed);
    ASSERT_GT(n, 0u);
    // The sample must actually shrink; this proves compression happened, not just a copy.
    EXPECT_LT(n, in.size());
    packed.resize(n);

    std::vector<uint8_t> back(in.size());
    ObjRef<IDStream> u(MakeUncompressZLib());
    // 99 is neither OK nor a failure code used here, so the check below proves Run wrote the
    // status.
    uint32_t status = 99;
    EXPECT_EQ(Run(u.Get(), packed, &back, &status), in.size());
    EXPECT_EQ(status, DSSTATUS_OK);
    EXPECT_EQ(back, in);

    // The one-shot forms read and write the same zlib stream.
    std::vector<uint8_t> oneShot(in.size());
    // Checks that the streaming compressor's output decodes with the one-shot call; the next lines
    // check the reverse direction.
    EXPECT_EQ(UnCompressZLib(packed.data(), n, oneShot.data(), uint32_t(oneShot.size())), in.size());
    EXPECT_EQ(oneShot, in);
    std::vector<uint8_t> packed2(200000);
    uint32_t n2 = CompressZLib(in.data(), uint32_t(in.size()), packed2.data(), uint32_t(packed2.size()));
    ASSERT_GT(n2, 0u);
    std::vector<uint8_t> back2(in.size());
    ObjRef<IDStream> u2(MakeUncompressZLib());
    packed2.resize(n2);
    EXPECT_EQ(Run(u2.Get(), packed2, &back2), in.size());
    EXPECT_EQ(back2, in);

    // A run may be repeated after its end.
    std::vector<uint8_t> again(200000);
    // The compressor is reused without being rebuilt. Getting the same n shows no state from the
    // first run changes the second run's output.
    EXPECT_EQ(Run(c.Get(), in, &again), n);
}

TEST_F(StreamTest, FullSinkStopsTheRun)
{
    std::vector<uint8_t> in = Sample(100000);
    // Ten bytes cannot hold the zlib output of 100000 sample bytes, so the sink must fill.
    std::vector<uint8_t> small(10);
    ObjRef<IDStream> c(MakeCompressZLib());
    uint32_t status = 0;
    // A full sink yields 0 rather than the bytes that did fit, and the sink's FULL is what the
    // source reports.
    EXPECT_EQ(Run(c.Get(), in, &small, &status), 0u);
    EXPECT_EQ(status, DSSTATUS_FULL);
}

TEST_F(StreamTest, DecompressionFailures)
{
    std::vector<uint8_t> in = Sample(50000);
    std::vector<uint8_t> packed = Compress(in);
    std::vector<uint8_t> out(in.size());

    // Bytes after the end of the compressed stream are accepted and ignored.
    std::vector<uint8_t> extra = packed;
    // Five extra bytes after a complete stream; decoding must stop at the stream's end and still
    // report OK.
    extra.insert(extra.end(), {1, 2, 3, 4, 5});
    ObjRef<IDStream> u(MakeUncompressZLib());
    uint32_t status = 99;
    EXPECT_EQ(Run(u.Get(), extra, &out, &status), in.size());
    EXPECT_EQ(status, DSSTATUS_OK);
    EXPECT_EQ(out, in);

    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    std::vector<uint8_t> damaged = packed;
    // XOR flips several bits in two adjacent bytes at the middle, so the damage lands inside the
    // compressed data, not in the header.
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
        // A fresh filter for each case, so a failure left by one case cannot affect the next.
        ObjRef<IDStream> f(MakeUncompressZLib());
        // 100 bytes more than the original size, so a failure here comes from the data and never
        // from lack of room.
        std::vector<uint8_t> o(in.size() + 100);
        uint32_t st = 0;
        EXPECT_EQ(Run(f.Get(), c.data, &o, &st), 0u) << c.what;
        EXPECT_NE(st, DSSTATUS_OK) << c.what;
        // The one-shot call must reject the same inputs with 0, matching the streaming filter.
        EXPECT_EQ(UnCompressZLib(c.data.data(), uint32_t(c.data.size()), o.data(), uint32_t(o.size())), 0u) << c.what;
    }

    // Too small a target fails both one-shot forms.
    std::vector<uint8_t> tiny(16);
    // 50000 sample bytes cannot compress into 16, and the one-shot call returns 0 instead of a
    // truncated stream.
    EXPECT_EQ(CompressZLib(in.data(), uint32_t(in.size()), tiny.data(), uint32_t(tiny.size())), 0u);
    EXPECT_EQ(UnCompressZLib(packed.data(), uint32_t(packed.size()), tiny.data(), uint32_t(tiny.size())), 0u);
}

TEST_F(StreamTest, BlocksAndEmptyRuns)
{
    // A compressor fed block by block makes one stream of all the blocks.
    std::vector<uint8_t> in = Sample(300000, 3);
    // The array sink grows as needed, so block writes of any total size fit.
    ObjRef<IArray> packed(MakeArray(0u));
    ObjRef<IDStream> c(MakeCompressZLib());
    ObjRef<IDStream> sink(MakeDSArySink(packed.Get()));
    sink->DSConnect(c.Get());
    // No source here: the compressor is begun directly and fed by DSWrite, and it passes its
    // output to the connected sink.
    c->DSBegin();
    for (size_t at = 0; at < in.size(); at += 70000) {
        // Blocks start at 0, 70000, 140000, 210000 and 280000. The last one is min(70000, 300000 -
        // 280000) = 20000 bytes, so a short final block is covered too.
        uint32_t n = uint32_t(std::min<size_t>(70000, in.size() - at));
        EXPECT_EQ(c->DSWrite(in.data() + at, n), n);
    }
    // The stream is finished by DSEnd, and the sink is checked only after it, so the result must
    // be one complete zlib stream.
    c->DSEnd();
    ASSERT_EQ(sink->DSResultSize(), packed->ArrayCount());
    std::vector<uint8_t> back(in.size());
    EXPECT_EQ(UnCompressZLib(packed->ArrayData(), packed->ArrayCount(), back.data(), uint32_t(back.size())), in.size());
    EXPECT_EQ(back, in);

    // No bytes at all still make a whole, empty stream.
    std::vector<uint8_t> none;
    std::vector<uint8_t> emptyPacked = Compress(none);
    // A zlib stream always carries a header and a checksum, so compressing nothing still gives
    // bytes.
    ASSERT_FALSE(emptyPacked.empty());
    std::vector<uint8_t> o(8);
    ObjRef<IDStream> u(MakeUncompressZLib());
    uint32_t status = 99;
    EXPECT_EQ(Run(u.Get(), emptyPacked, &o, &status), 0u);
    // An empty result with OK status is a success; the failure cases also give 0 but with a non-OK
    // status.
    EXPECT_EQ(status, DSSTATUS_OK);
}

TEST_F(StreamTest, Sinks)
{
    // A string sink takes whole UTF-16 units; an odd last byte is dropped.
    ObjRef<IStr> str(MakeStr());
    ObjRef<IDStream> strSink(MakeDSStrSink(str.Get()));
    strSink->DSBegin();
    const uint8_t bytes[] = {0x00, 0x41, 0x00, 0x42, 0x00, 0x43};
    // Starting one byte in, the 5 bytes make two whole units plus one spare byte. The write
    // reports all 5 taken, yet the text is only two units long.
    EXPECT_EQ(strSink->DSWrite(bytes + 1, 5), 5u);   // an odd address as well
    EXPECT_EQ(std::u16string(str->StrText()), u"AB");
    EXPECT_EQ(strSink->DSResultSize(), 2u);
    // A new DSBegin empties the string, so each run starts from no text.
    strSink->DSBegin();
    EXPECT_EQ(str->StrLength(), 0u);
    // A 0 unit ends the text: a terminator never becomes a character.
    const char16_t withEnd[] = u"XY";
    // sizeof includes the terminator, so 6 bytes arrive but only the 2 units before the 0 are
    // kept.
    EXPECT_EQ(strSink->DSWrite(withEnd, sizeof withEnd), sizeof withEnd);
    EXPECT_EQ(strSink->DSResultSize(), 2u);

    // An array sink grows by each block; a new run starts empty.
    ObjRef<IArray> arr(MakeArray(0u));
    ObjRef<IDStream> arySink(MakeDSArySink(arr.Get()));
    arySink->DSBegin();
    EXPECT_EQ(arySink->DSWrite(bytes, 6), 6u);
    EXPECT_EQ(arySink->DSWrite(bytes, 2), 2u);
    // 6 + 2 = 8 bytes: each write appends to the array.
    EXPECT_EQ(arySink->DSResultSize(), 8u);
    arySink->DSBegin();
    EXPECT_EQ(arySink->DSResultSize(), 0u);

    // A memory sink refuses a block that does not fit, and keeps refusing.
    uint8_t mem[4];
    ObjRef<IDStream> memSink(MakeDSMemSink(mem, 4));
    memSink->DSBegin();
    EXPECT_EQ(memSink->DSWrite(bytes, 3), 3u);
    // 3 bytes are used, so a 2-byte block needs 5 of the 4 bytes and is refused whole, with none
    // of it copied.
    EXPECT_EQ(memSink->DSWrite(bytes, 2), 0u);
    EXPECT_EQ(memSink->DSStatus(), DSSTATUS_FULL);
    // Once full, the sink reports 0 even though 3 bytes were written; the memcmp below shows those
    // bytes are still in mem.
    EXPECT_EQ(memSink->DSResultSize(), 0u);
    EXPECT_EQ(std::memcmp(mem, bytes, 3), 0);
    // Sources take no writes.
    ObjRef<IDStream> src(MakeDSMemSource(bytes, 6, false));
    // A source rejects writes with 0 and has no result of its own.
    EXPECT_EQ(src->DSWrite(bytes, 6), 0u);
    EXPECT_EQ(src->DSResultSize(), 0u);
}

TEST_F(StreamTest, StatusTravelsDownTheChain)
{
    uint8_t mem[64];
    ObjRef<IDStream> c(MakeCompressZLib());
    ObjRef<IDStream> sink(MakeDSMemSink(mem, sizeof mem));
    sink->DSConnect(c.Get());
    EXPECT_EQ(c->DSStatus(), DSSTATUS_OK);
    // Given an argument, DSStatus sets the status and returns it.
    EXPECT_EQ(c->DSStatus(DSSTATUS_DEFLATE), DSSTATUS_DEFLATE);
    // Setting a status on the producer is enough for the sink connected to it to report the same
    // status.
    EXPECT_EQ(sink->DSStatus(), DSSTATUS_DEFLATE);   // adopted by the consumer
    EXPECT_EQ(sink->DSResultSize(), 0u);
}

TEST_F(StreamTest, OwnedSourceData)
{
    auto* data = static_cast<uint8_t*>(SysAlloc(5));
    std::memcpy(data, "hello", 5);
    ObjRef<IArray> arr(MakeArray(0u));
    {
        ObjRef<IDStream> src(MakeDSMemSource(data, 5, true));   // freed with the source
        ObjRef<IDStream> sink(MakeDSArySink(arr.Get()));
        sink->DSConnect(src.Get());
        src->DSBegin();
        // The array still holds 5 bytes, not 10, after two runs, so each run restarts the array
        // sink from empty.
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
        ObjRef<IDStream> src(MakeDSMemSource(in.data(), uint32_t(in.size()), false));
        ObjRef<IDStream> c(MakeCompressZLib());
        // false selects binary mode; the text form with true is used further down.
        ObjRef<IDStream> sink(MakeDSFileSink(bin.c_str(), false));
        c->DSConnect(src.Get());
        sink->DSConnect(c.Get());
        src->DSBegin();
        // The inner scope ends before the file is read back, so the sink is released by then.
        EXPECT_GT(sink->DSResultSize(), 0u);
    }
    {
        ObjRef<IDStream> src(MakeDSFileSource(bin.c_str(), false));
        // The source opens its file when made, so its status is known before any run.
        EXPECT_EQ(src->DSStatus(), DSSTATUS_OK);
        ObjRef<IDStream> u(MakeUncompressZLib());
        ObjRef<IArray> arr(MakeArray(0u));
        ObjRef<IDStream> sink(MakeDSArySink(arr.Get()));
        u->DSConnect(src.Get());
        sink->DSConnect(u.Get());
        src->DSBegin();
        ASSERT_EQ(sink->DSResultSize(), in.size());
        EXPECT_EQ(std::memcmp(arr->ArrayData(), in.data(), in.size()), 0);
    }

    // Text: the source delivers the units with their terminator, and a text
    // file sink writes them back.
    std::u16string txt = TempPath("stream.txt");
    std::u16string copy = TempPath("copy.txt");
    // U+0152 lies above Latin-1, so the round trip checks units wider than a byte, not only ASCII.
    const char16_t text[] = u"line one\nline two \u0152\n";
    {
        ObjRef<IStr> s(MakeStr(text));
        MSGS_SvcWriteText w{txt.c_str(), s.Get()};
        ASSERT_TRUE(MsgBool(Services()->Msg(MSG_SvcWriteText, &w)));
    }
    {
        ObjRef<IDStream> src(MakeDSFileSource(txt.c_str(), true));
        ObjRef<IDStream> sink(MakeDSFileSink(copy.c_str(), true));
        sink->DSConnect(src.Get());
        src->DSBegin();
        // The count excludes the terminator: the text mode sink keeps only the units before the 0,
        // as the string sink does.
        EXPECT_EQ(sink->DSResultSize(), std::char_traits<char16_t>::length(text));
    }
    // Reading the copy back through the text service shows the file sink's text matches what the
    // write service produced.
    ObjRef<IStr> back(static_cast<IStr*>(Services()->Msg(MSG_SvcReadText, const_cast<char16_t*>(copy.c_str()))));
    ASSERT_NE(back.Get(), nullptr);
    EXPECT_EQ(std::u16string(back->StrText()), std::u16string(text));
}

TEST_F(StreamTest, UnreadableSourceWritesNoFile)
{
    std::u16string missing = TempPath("no-such-file.bin");
    std::u16string target = TempPath("target.bin");
    ObjRef<IDStream> src(MakeDSFileSource(missing.c_str(), false));
    ASSERT_NE(src.Get(), nullptr);
    // A missing file is already reported as DSSTATUS_FILE when the source is made, before any run.
    EXPECT_EQ(src->DSStatus(), DSSTATUS_FILE);
    ObjRef<IDStream> sink(MakeDSFileSink(target.c_str(), false));
    sink->DSConnect(src.Get());
    src->DSBegin();
    EXPECT_EQ(src->DSStatus(), DSSTATUS_FILE);
    EXPECT_EQ(sink->DSResultSize(), 0u);
    // The sink must not create its file when its source delivers nothing.
    EXPECT_FALSE(std::filesystem::exists(std::string(getenv("HOME")) + "/target.bin"));

    // A file that cannot be written is a failed run.
    uint8_t b[3] = {1, 2, 3};
    // The folder does not exist, so the sink cannot open its file and the run must fail even
    // though the source has data.
    std::u16string bad = TempPath("no-such-folder/x.bin");
    ObjRef<IDStream> src2(MakeDSMemSource(b, 3, false));
    ObjRef<IDStream> sink2(MakeDSFileSink(bad.c_str(), false));
    sink2->DSConnect(src2.Get());
    src2->DSBegin();
    EXPECT_EQ(sink2->DSResultSize(), 0u);
    EXPECT_NE(sink2->DSStatus(), DSSTATUS_OK);
}

} // namespace
