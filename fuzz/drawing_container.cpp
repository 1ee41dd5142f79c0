// The drawing file reader over arbitrary bytes: it never reads outside the
// file, never loops, and whatever it opens it writes into an image that
// reads back and is written again unchanged. Below version 40 the header's
// older form settles at the first reading (colours it cannot hold), and
// tables, which keep no ids there, take fresh ones at every reading above
// the header's counter: there the second image is the one that stays, its
// counter aside.
//
// Input: a whole drawing file.
#include <drawkit.h>
#include "FuzzCore.h"

#include <algorithm>
#include <vector>

#include "document/CKvwFile.h"
// The document's own taking of a stored COMMON sheet comes with its sheets;
// the tests' stand-in serves here until then.
#include "../plugins/kvwdb/tests/file/CommonSheetDouble.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"

namespace {

std::vector<uint8_t> Bytes(IArray* image)
{
    std::vector<uint8_t> b;
    if (image) {
        auto* p = static_cast<const uint8_t*>(image->ArrayData());
        b.assign(p, p + image->ArrayCount());
        image->Release();
    }
    return b;
}

// The header's counter in an image of the 128-byte header: the header's
// record comes first, with its six-byte head.
constexpr size_t kOldNextIdAt = 128 + 6 + 94;

std::vector<uint8_t> ReadAndWrite(const std::vector<uint8_t>& image, uint32_t version)
{
    auto* doc = new KvwCommonSheetFile();
    FuzzCheck(ReadDrawingImage(doc, image.data(), image.size()));
    std::vector<uint8_t> out = Bytes(BuildDrawingImage(doc, version));
    doc->Release();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzCore core;
    auto* doc = new KvwCommonSheetFile();
    if (ReadDrawingImage(doc, data, size)) {
        for (uint32_t version : {25u, 49u}) {
            std::vector<uint8_t> first = Bytes(BuildDrawingImage(doc, version));
            FuzzCheck(!first.empty());
            std::vector<uint8_t> second = ReadAndWrite(first, version);
            if (version >= 40) {
                FuzzCheck(second == first);
                continue;
            }
            std::vector<uint8_t> third = ReadAndWrite(second, version);
            FuzzCheck(third.size() == second.size() && third.size() >= kOldNextIdAt + 4);
            std::copy(second.begin() + kOldNextIdAt, second.begin() + kOldNextIdAt + 4, third.begin() + kOldNextIdAt);
            FuzzCheck(third == second);
        }
    }
    doc->Release();
    if (pgp[hCurDoc] == doc)
        pgp[hCurDoc] = nullptr;
    return 0;
}
