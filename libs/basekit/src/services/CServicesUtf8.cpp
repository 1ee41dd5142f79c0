// The services object's UTF-8 conversions and its hex dump.
#include <algorithm>
#include <cstring>
#include <string>

#include "basekit/arrays/IArray.h"
#include "basekit/nametree/TextEncoding.h"
#include "basekit/strings/IStr.h"
#include "services/CServices.h"
#include "services/SvcNumText.h"
#include "services/SvcText.h"

using namespace svcnum;
using namespace svctext;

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

// ---- Hex dump -------------------------------------------------------------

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

// ---- UTF-8 ----------------------------------------------------------------

namespace {

// Bytes a UTF-16 unit may need at most: three, or four for a pair of two.
constexpr size_t kMaxUtf8PerUnit = 3;
constexpr char16_t kReplacement = 0xFFFD;
constexpr uint32_t kUtf8ArrayGrow = 1024;

// UTF-8 to UTF-16; a sequence that is ill-formed or cut short at the end
// becomes U+FFFD for its first byte and decoding goes on after it.
std::u16string DecodeUtf8(const char* bytes, size_t n)
{
    std::u16string out(n, u'\0');   // never more units than bytes
    const char* s = bytes;
    const char* end = bytes + n;
    char16_t* d = out.data();
    while (s < end) {
        UTFRESULT r = Utf8ToUtf16(&s, end, &d, out.data() + out.size());
        if (r == UTF_DONE)
            break;
        *d++ = kReplacement;
        ++s;
    }
    out.resize(static_cast<size_t>(d - out.data()));
    return out;
}

// UTF-16 to UTF-8 into at most room bytes; a surrogate left alone at the end
// becomes U+FFFD. Answers the bytes written.
size_t EncodeUtf8(const char16_t* text, size_t n, char* out, size_t room)
{
    const char16_t* s = text;
    const char16_t* end = text + n;
    char* d = out;
    while (s < end) {
        UTFRESULT r = Utf16ToUtf8(&s, end, &d, out + room);
        if (r != UTF_PARTIAL)
            break;
        const char16_t lone = kReplacement;
        const char16_t* l = &lone;
        if (Utf16ToUtf8(&l, l + 1, &d, out + room) != UTF_DONE)
            break;
        ++s;
    }
    return static_cast<size_t>(d - out);
}

IStr* MakeStrFrom(const std::u16string& text)
{
    return MakeStr(text.c_str(), static_cast<uint32_t>(text.size()));
}

} // namespace

void* CServices::OnStrToUtf8(MSGP)
{
    MPARMPTR(IStr*, text);
    IArray* bytes = MakeArray(1u, kUtf8ArrayGrow, 0u);
    if (!bytes)
        return IM_RTN_NULL;
    size_t n = text ? text->StrLength() : 0;
    std::string utf8(n * kMaxUtf8PerUnit + 1, '\0');
    size_t used = n ? EncodeUtf8(text->StrText(), n, utf8.data(), utf8.size() - 1) : 0;
    bytes->ArrayAppend(utf8.data(), static_cast<uint32_t>(used + 1));
    return bytes;
}

void* CServices::OnUtf8ArrayToStr(MSGP)
{
    MPARMPTR(IArray*, bytes);
    if (!bytes)
        return MakeStr();
    const char* data = static_cast<const char*>(bytes->ArrayData());
    size_t n = data ? bytes->ArrayByteSize() : 0;
    // A zero byte, as the encoder puts at the end, ends the text.
    if (const void* zero = n ? std::memchr(data, 0, n) : nullptr)
        n = static_cast<size_t>(static_cast<const char*>(zero) - data);
    return MakeStrFrom(DecodeUtf8(data, n));
}

void* CServices::OnUtf8ToStr(MSGP)
{
    MPARMPTR(MSGS_SvcUtf8ToStr*, m);
    if (!m || !m->bytes)
        return MakeStr();
    return MakeStrFrom(DecodeUtf8(m->bytes, m->length));
}

void* CServices::OnWToUtf8(MSGP)
{
    MPARMPTR(MSGS_SvcWToUtf8*, m);
    if (!m->out || m->size == 0)
        return IM_RTN_NULL;
    size_t used = EncodeUtf8(m->in ? m->in : u"", WLen(m->in), m->out, m->size - 1);
    m->out[used] = 0;
    return MsgParm(used);
}

void* CServices::OnUtf8ToW(MSGP)
{
    MPARMPTR(MSGS_SvcUtf8ToW*, m);
    if (!m->out || m->size == 0)
        return IM_RTN_NULL;
    std::u16string text = DecodeUtf8(m->in ? m->in : "", ALen(m->in));
    size_t n = std::min<size_t>(text.size(), m->size - 1);
    // A pair is not split at the end of the room.
    if (n && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    std::copy_n(text.data(), n, m->out);
    m->out[n] = 0;
    return MsgParm(n);
}

void* CServices::OnWildMatchA(MSGP)
{
    MPARMPTR(MSGS_SvcWildMatchA*, m);
    std::u16string name = DecodeUtf8(m->name ? m->name : "", ALen(m->name));
    return MsgParmBool(WildMatch(m->pattern, name.c_str()));
}
