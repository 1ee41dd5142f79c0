// The event attribute's record readers over arbitrary bytes: the present
// record read against its size word and the body alone read against its end,
// in both body forms. A record that reads is written again, and that record
// reads back to the same bytes; whatever was read is never trusted.
//
// Input: byte 0 picks the form (even: a whole record, its size word first;
// odd: a body alone); the rest is the record or body. A record whose size
// word claims more than the input holds is one the drawing reader refuses
// before any attribute sees it.
#include <drawkit.h>
#include "FuzzCore.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<uint8_t> Written(IAttribute* a)
{
    std::vector<uint8_t> rec(a->AtrRecSize());
    FuzzCheck(rec.size() >= ATR_RECHEAD);
    FuzzCheck(a->AtrWriteRec(rec.data()) == rec.data() + rec.size());
    return rec;
}

void CheckRead(IEntity* owner, IAttribute* a)
{
    FuzzCheck(a->Msg(MSG_AtrIsTrusted, nullptr) == nullptr);
    const std::vector<uint8_t> rec = Written(a);
    IAttribute* again = MakeAtrEvent(owner);
    FuzzCheck(again->AtrReadRec(rec.data()));
    FuzzCheck(Written(again) == rec);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    if (size < 1)
        return 0;
    const bool bodyAlone = (data[0] & 1) != 0;
    data += 1;
    size -= 1;

    auto* owner = new CDbEntity(nullptr, nullptr);
    IAttribute* a = MakeAtrEvent(owner);
    FuzzCheck(a != nullptr);
    if (bodyAlone) {
        // Exactly the body's bytes, so that a read past them is caught.
        std::vector<uint8_t> body(data, data + size);
        const uint8_t* cursor = body.data();
        const uint8_t* end = body.data() + body.size();
        if (a->AtrReadOld(&cursor, end)) {
            FuzzCheck(cursor >= body.data() && cursor <= end);
            CheckRead(owner, a);
        }
    } else if (size >= 4) {
        const uint32_t stated = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 24;
        if (stated <= size) {
            std::vector<uint8_t> rec(data, data + std::max<size_t>(stated, 4));
            if (a->AtrReadRec(rec.data()))
                CheckRead(owner, a);
        }
    }
    owner->Release();
    return 0;
}
