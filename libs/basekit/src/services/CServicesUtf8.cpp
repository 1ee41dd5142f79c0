// The services object's UTF-8 conversions and its hex dump.
#include <algorithm>
#include <cstring>
#include <string>

#include "services/CServices.h"
#include "services/SvcNumText.h"

using namespace svcnum;

namespace {

constexpr size_t kDumpBytesPerLine = 16;
// The bytes as hex fill a field of this width; their characters start at
// kDumpTextColumn of it.
constexpr size_t kDumpField = 66;
constexpr size_t kDumpTextColumn = 50;
constexpr uint32_t kDumpOffsetWidth = 10;
constexpr uint32_t kMinRecord = 4;

const char kHexUpper[] = "0123456789ABCDEF";

// The length of the record that starts at pos: the 32-bit value there, 4
// when that is 0 (a record holds at least its own length word).
uint64_t RecordLength(const uint8_t* bytes, size_t count, size_t pos)
{
    uint32_t length = 0;
    if (count - pos >= sizeof length)
        std::memcpy(&length, bytes + pos, sizeof length);
    return length ? length : kMinRecord;
}

void DumpLine(std::u16string& text, uint64_t offset, const uint8_t* bytes, size_t n)
{
    char16_t head[kSvcMaxNumText];
    text.append(head, PutHex(head, offset, kDumpOffsetWidth));
    text += u":  ";
    char16_t field[kDumpField];
    std::fill_n(field, kDumpField, u' ');
    for (size_t i = 0; i < n; ++i) {
        field[3 * i] = static_cast<char16_t>(kHexUpper[bytes[i] >> 4]);
        field[3 * i + 1] = static_cast<char16_t>(kHexUpper[bytes[i] & 0xF]);
        field[kDumpTextColumn + i] = bytes[i] < 32 ? u'.' : static_cast<char16_t>(bytes[i]);
    }
    text.append(field, kDumpField);
    text += u"\r\n";
}

} // namespace

void* CServices::OnHexDump(MSGP)
{
    MPARMPTR(MSGS_SvcHexDump*, m);
    if (!m->out || (!m->data && m->count))
        return IM_RTN_NOTHING;
    const uint8_t* bytes = static_cast<const uint8_t*>(m->data);
    size_t count = m->count;
    uint64_t shown = m->offset < 0 ? reinterpret_cast<uintptr_t>(m->data) : static_cast<uint64_t>(m->offset);
    // With records, a line never runs past the end of one; the next length
    // is read where a record ends, and an empty line parts the records.
    bool records = m->group >= 0;
    uint64_t left = !records ? 0 : m->group == 0 ? RecordLength(bytes, count, 0) : static_cast<uint64_t>(m->group);
    std::u16string text;
    for (size_t pos = 0; pos < count;) {
        size_t n = std::min(kDumpBytesPerLine, count - pos);
        if (records)
            n = static_cast<size_t>(std::min<uint64_t>(n, left));
        DumpLine(text, shown + pos, bytes + pos, n);
        pos += n;
        if (records && (left -= n) == 0 && pos < count) {
            left = RecordLength(bytes, count, pos);
            text += u"\r\n";
        }
    }
    m->out->StrAppendN(text.c_str(), static_cast<uint32_t>(text.size()));
    CompactResult(m->out);
    return IM_RTN_NOTHING;
}
