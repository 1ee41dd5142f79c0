// The purge of empty sub-lists over arbitrary images: it never reads or
// writes past the image, it answers false exactly when the record lengths
// do not chain to the end, an image it purged holds no empty sub-list any
// more and purging it again changes nothing.
//
// Input: byte 0 picks the header size (even: 16, odd: 128); the rest is
// the image, copied into a buffer of exactly its size.
#include <drawkit.h>
#include "FuzzCore.h"

#include <cstring>
#include <vector>

#include "file/PurgeScan.h"

namespace {

// Whether the record lengths chain exactly from the header to the end.
bool Chains(const std::vector<uint8_t>& image, size_t header)
{
    size_t pos = header;
    while (pos < image.size()) {
        if (image.size() - pos < 4)
            return false;
        uint32_t len = ReadLE32(image.data() + pos);
        if (len == 0 || len > image.size() - pos)
            return false;
        pos += len;
    }
    return pos == image.size() && image.size() >= header;
}

bool HasEmptySubList(const std::vector<uint8_t>& image, size_t header)
{
    static constexpr uint8_t kEmpty[] = {5, 0, 0, 0, 0, 5, 0, 0, 0, 1};
    size_t pos = header;
    while (pos + 4 <= image.size()) {
        uint32_t len = ReadLE32(image.data() + pos);
        if (image.size() - pos >= sizeof(kEmpty) && std::memcmp(image.data() + pos, kEmpty, sizeof(kEmpty)) == 0)
            return true;
        pos += len;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t header = (data[0] & 1) ? 128 : 16;
    std::vector<uint8_t> image(data + 1, data + size);
    const bool sound = Chains(image, header);
    size_t n = image.size();
    const bool ok = KvwPurgeImage(image.data(), &n, header);
    FuzzCheck(ok == sound);
    if (!ok)
        return 0;
    FuzzCheck(n <= image.size() && n >= header);
    image.resize(n);
    FuzzCheck(Chains(image, header));
    FuzzCheck(!HasEmptySubList(image, header));
    std::vector<uint8_t> again = image;
    size_t m = again.size();
    FuzzCheck(KvwPurgeImage(again.data(), &m, header));
    FuzzCheck(m == image.size() && again == image);
    return 0;
}
