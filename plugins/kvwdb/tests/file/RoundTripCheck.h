#pragma once
// Whether a drawing file settles when it is read, written and read again:
// written in version 25 and in version 49, each image read back writes the
// same bytes. Below version 40 the header's older form settles at the first
// reading (colours it cannot hold), and tables, which keep no ids there,
// take fresh ones at every reading above the header's counter: there the
// second image is the one that stays, its counter aside. The container
// fuzz target and the tests of hostile drawings ask the same question.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CommonSheetDouble.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"

namespace kvwroundtrip {

inline std::vector<uint8_t> Bytes(IArray* image)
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

// The image read into a new document and written again; empty when it did
// not read.
inline std::vector<uint8_t> ReadAndWrite(const std::vector<uint8_t>& image, uint32_t version)
{
    auto* doc = new KvwCommonSheetFile();
    std::vector<uint8_t> out;
    if (ReadDrawingImage(doc, image.data(), image.size()))
        out = Bytes(BuildDrawingImage(doc, version));
    doc->Release();
    if (pgp[hCurDoc] == doc)
        pgp[hCurDoc] = nullptr;
    return out;
}

inline std::string Differs(const char* what, uint32_t version, const std::vector<uint8_t>& a,
                           const std::vector<uint8_t>& b)
{
    auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return std::string(what) + " of version " + std::to_string(version) + " differs at byte " +
        std::to_string(at.first - a.begin()) + " (" + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
        " bytes)";
}

// What keeps the drawing from settling, or empty when it settles (or does
// not read at all).
inline std::string Fault(const uint8_t* data, size_t size)
{
    auto* doc = new KvwCommonSheetFile();
    std::string fault;
    if (ReadDrawingImage(doc, data, size)) {
        for (uint32_t version : {25u, 49u}) {
            std::vector<uint8_t> first = Bytes(BuildDrawingImage(doc, version));
            if (first.empty()) {
                fault = "no image of version " + std::to_string(version);
                break;
            }
            std::vector<uint8_t> second = ReadAndWrite(first, version);
            if (version >= 40) {
                if (second != first)
                    fault = Differs("the second image", version, first, second);
                continue;
            }
            std::vector<uint8_t> third = ReadAndWrite(second, version);
            if (third.size() != second.size() || third.size() < kOldNextIdAt + 4) {
                fault = Differs("the third image", version, second, third);
                break;
            }
            std::copy(second.begin() + kOldNextIdAt, second.begin() + kOldNextIdAt + 4, third.begin() + kOldNextIdAt);
            if (third != second) {
                fault = Differs("the third image", version, second, third);
                break;
            }
        }
    }
    doc->Release();
    if (pgp[hCurDoc] == doc)
        pgp[hCurDoc] = nullptr;
    return fault;
}

} // namespace kvwroundtrip
