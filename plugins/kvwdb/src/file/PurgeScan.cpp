#include "file/PurgeScan.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <drawkit.h>

namespace {

// The two five-byte records of a sub-list.
constexpr uint8_t kOpenRec[] = {5, 0, 0, 0, 0};
constexpr uint8_t kCloseRec[] = {5, 0, 0, 0, 1};
constexpr size_t kSubListRec = sizeof(kOpenRec);

bool Is(const uint8_t* at, const uint8_t (&rec)[kSubListRec])
{
    return std::memcmp(at, rec, kSubListRec) == 0;
}

} // namespace

bool KvwPurgeImage(uint8_t* data, size_t* size, size_t header)
{
    if (!data || !size || *size < header)
        return false;
    const size_t end = *size;
    size_t r = header;
    size_t w = header;
    // Where the open records that are still open went in the output.
    std::vector<size_t> open;
    while (r < end) {
        if (end - r < sizeof(uint32_t))
            return false;
        uint32_t len = ReadLE32(data + r);
        if (len == 0 || len > end - r)
            return false;
        const uint8_t* rec = data + r;
        if (len == kSubListRec && Is(rec, kCloseRec) && !open.empty() && open.back() + kSubListRec == w) {
            // The open record just written and this close make an empty
            // sub-list: both go, and the parent's may now be empty too.
            w -= kSubListRec;
            open.pop_back();
            r += len;
            continue;
        }
        bool opens = len == kSubListRec && Is(rec, kOpenRec);
        bool closes = len == kSubListRec && Is(rec, kCloseRec);
        if (w != r)
            std::memmove(data + w, rec, len);
        if (opens)
            open.push_back(w);
        else if (closes && !open.empty())
            open.pop_back();
        w += len;
        r += len;
    }
    *size = w;
    return true;
}
