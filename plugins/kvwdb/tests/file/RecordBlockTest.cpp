// Writing a drawing builds each record in a block of the record's own size:
// only the document's two packed blocks (object cache and named index) start
// at a megabyte, however many records the drawing holds.

#include <gtest/gtest.h>

#include <DrawGen.h>

#include <cstdint>
#include <vector>

#include "../support/KvwDocFixture.h"
#include "CommonSheetDouble.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"

namespace {

constexpr size_t kMegabyte = size_t{1} << 20;

// Stands in for the system object: hands every message on to it and counts
// the blocks of a megabyte and more asked for, fresh or grown.
class BlockCounter : public ISystem {
public:
    explicit BlockCounter(ISystem* real) : m_real(real) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_SysAlloc && reinterpret_cast<uintptr_t>(parm) >= kMegabyte)
            ++large;
        if (id == MSG_SysRealloc && parm && static_cast<MSGS_SysRealloc*>(parm)->size >= kMegabyte)
            ++large;
        return m_real->Msg(id, parm);
    }
    size_t large = 0;

private:
    ISystem* m_real;
};

class RecordBlock : public KvwDocFixture {};

TEST_F(RecordBlock, ADrawingIsWrittenWithoutAMegabyteForEachRecord)
{
    struct Case {
        uint32_t version;
        uint32_t groups;
    };
    const Case cases[] = {{49, 1}, {49, 200}, {25, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << ", " << c.groups << " groups");
        const std::vector<uint8_t> file = kvdrawgen::LinesDrawing(c.version, c.groups);
        auto* d = new KvwCommonSheetFile();
        ASSERT_TRUE(ReadDrawingImage(d, file.data(), file.size()));
        ISystem* real = System();
        BlockCounter counter(real);
        pgp[hSystem] = &counter;
        IArray* image = BuildDrawingImage(d, c.version);
        pgp[hSystem] = real;
        ASSERT_NE(image, nullptr);
        EXPECT_GT(image->ArrayCount(), file.size() / 2);
        EXPECT_LE(counter.large, 2u);
        image->Release();
        d->Release();
        if (pgp[hCurDoc] == d)
            pgp[hCurDoc] = nullptr;
    }
}

} // namespace
