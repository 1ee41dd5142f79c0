// The drawing file reader over arbitrary bytes: it never reads outside the
// file, never loops, and whatever it opens it writes into an image that
// reads back and is written again unchanged.
//
// Input: a whole drawing file.
#include <drawkit.h>
#include "FuzzCore.h"

#include <vector>

#include "document/CKvwFile.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzCore core;
    auto* doc = new CKvwFile();
    if (ReadDrawingImage(doc, data, size)) {
        for (uint32_t version : {25u, 49u}) {
            std::vector<uint8_t> first = Bytes(BuildDrawingImage(doc, version));
            FuzzCheck(!first.empty());
            auto* again = new CKvwFile();
            FuzzCheck(ReadDrawingImage(again, first.data(), first.size()));
            FuzzCheck(Bytes(BuildDrawingImage(again, version)) == first);
            again->Release();
        }
    }
    doc->Release();
    if (pgp[hCurDoc] == doc)
        pgp[hCurDoc] = nullptr;
    return 0;
}
