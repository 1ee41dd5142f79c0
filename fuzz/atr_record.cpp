// Attribute record readers over arbitrary bytes: every kind the library
// makes (the table of registered makers), the present record read against
// its size word and the older body read against its end. A record that reads
// is written again, and that record reads back to the same bytes.
//
// Input: byte 0 picks the kind (the row of the makers' table for that kind,
// or for another value the row it gives modulo the rows), byte 1 the form
// (even: a whole record, its size word first; odd: an older body); the rest
// is the record or body. A record whose size word claims more than the input
// holds is one the drawing reader refuses before any attribute sees it.
#include <drawkit.h>
#include "FuzzCore.h"

#include <algorithm>
#include <vector>

namespace {

size_t MakerRows()
{
    size_t n = 0;
    while (AtrMakers()[n].maker)
        ++n;
    return n;
}

// Seeds name their kind, so they keep it when rows are added to the table.
size_t RowOf(uint8_t pick, size_t rows)
{
    for (size_t i = 0; i < rows; ++i)
        if (AtrMakers()[i].kind == pick)
            return i;
    return pick % rows;
}

IAttribute* MakeKind(IEntity* owner, size_t row)
{
    return static_cast<IAttribute*>(AtrMakers()[row].maker(static_cast<IMObject*>(owner)));
}

std::vector<uint8_t> Written(IAttribute* a)
{
    std::vector<uint8_t> rec(a->AtrRecSize());
    FuzzCheck(rec.size() >= ATR_RECHEAD);
    FuzzCheck(a->AtrWriteRec(rec.data()) == rec.data() + rec.size());
    return rec;
}

// Reads the record written from a into a fresh attribute of the same kind
// and checks that it writes the same bytes.
void CheckStable(IEntity* owner, size_t row, IAttribute* a)
{
    const std::vector<uint8_t> rec = Written(a);
    IAttribute* again = MakeKind(owner, row);
    FuzzCheck(again->AtrReadRec(rec.data()));
    FuzzCheck(Written(again) == rec);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    const size_t rows = MakerRows();
    if (size < 2 || rows == 0)
        return 0;
    const size_t row = RowOf(data[0], rows);
    const bool old = (data[1] & 1) != 0;
    data += 2;
    size -= 2;

    auto* owner = new CDbEntity(nullptr, nullptr);
    IAttribute* a = MakeKind(owner, row);
    FuzzCheck(a != nullptr);
    if (old) {
        // Exactly the body's bytes, so that a read past them is caught.
        std::vector<uint8_t> body(data, data + size);
        const uint8_t* cursor = body.data();
        const uint8_t* end = body.data() + body.size();
        if (a->AtrReadOld(&cursor, end)) {
            FuzzCheck(cursor >= body.data() && cursor <= end);
            CheckStable(owner, row, a);
        }
    } else if (size >= 4) {
        const uint32_t stated = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 24;
        if (stated <= size) {
            std::vector<uint8_t> rec(data, data + std::max<size_t>(stated, 4));
            if (a->AtrReadRec(rec.data()))
                CheckStable(owner, row, a);
        }
    }
    owner->Release();
    return 0;
}
