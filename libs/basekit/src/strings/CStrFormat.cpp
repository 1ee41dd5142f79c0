// Appending formatted values to a string, and the typed text forms that
// write object fields to text and read them back.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "basekit/core/ObjRef.h"
#include "basekit/geometry/GeomTypes.h"
#include "basekit/services/Services.h"
#include "services/SvcNumText.h"
#include "strings/CStr.h"
#include "strings/SvcCall.h"

namespace {

// One "%g" or "%*.*f" conversion gives at most this many units.
constexpr size_t kMaxConversion = 255;

// Indexed by a value from 0 to 15 to give its lower-case digit, as OnAppendHexByte does for each
// half of a byte.
const char kHexLower[] = "0123456789abcdef";

// The metadata type codes of the typed text forms.
enum TypedForm : uint32_t {
    // Each code names the layout of the field that AppendTypedValue and ScanTypedValue write and
    // read; codes that share a case there, such as the eight unsigned 32-bit forms, are handled
    // identically in this file.
    TF_U32 = 2, TF_TEXT = 3, TF_FLAG = 10, TF_I8 = 11, TF_U8 = 12, TF_I16 = 13, TF_U16 = 14,
    TF_I32 = 15, TF_U32B = 16, TF_I64 = 17, TF_U64 = 18, TF_ENUM = 19, TF_IPV4 = 20, TF_HEX = 21,
    TF_TIME = 22, TF_FLAGBITS = 23, TF_FLOAT = 30, TF_DOUBLE = 31, TF_ANGLE = 32, TF_ANGLE2 = 33,
    TF_DOUBLE2 = 34, TF_PT2 = 40, TF_PT3 = 41, TF_PT2B = 42, TF_PT3B = 43, TF_STR = 50, TF_PATH = 51,
    TF_MATRIX = 52, TF_QUAD = 53, TF_TEXTQ = 55, TF_HEX2 = 60, TF_U32C = 61, TF_U32D = 62,
    TF_U32E = 63, TF_U32F = 64, TF_FLOAT2 = 65, TF_U32G = 66, TF_U32H = 67, TF_PTS2 = 205, TF_PTS3 = 206,
};

// Two zero-terminated words in a row, closed by the array's own final zero, for ScanWordIn: "no"
// is found as position 1 and "yes" as 2, which TF_FLAG turns into 0 and 1.
constexpr char16_t kYesNo[] = u"no\0yes\0";

// printf's "%g": six significant digits, trailing zeros dropped.
std::string FormatG(double v)
{
    // The buffer is ample for the general form with six significant digits: 1234567.0 gives
    // "1.23457e+06" and 0.5 gives "0.5".
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

// printf's "%*.*f": a negative width pads on the right, a negative precision
// means six digits. The result is cut to one conversion's length.
std::string FormatFixed(double v, int32_t width, int32_t precision)
{
    // 400 units leave room for up to 300 digits after the point. A value whose fixed text still
    // doesn't fit makes to_chars fail, and the text is then emptied rather than partly kept.
    std::string out(400, '\0');
    // A negative precision means six, as in printf, and anything above 300 is held to 300.
    auto r = std::to_chars(out.data(), out.data() + out.size(), v, std::chars_format::fixed, precision < 0 ? 6 : std::min(precision, 300));
    out.resize(r.ec == std::errc() ? static_cast<size_t>(r.ptr - out.data()) : 0);
    // The width's magnitude is taken in 64 bits so that INT32_MIN has one, and it is capped at one
    // conversion. For 2.5 at precision 2, width -8 gives "2.50    " and width 8 gives "    2.50".
    size_t w = std::min<size_t>(width < 0 ? -static_cast<int64_t>(width) : width, kMaxConversion);
    if (out.size() < w)
        out.insert(width < 0 ? out.size() : 0, w - out.size(), ' ');
    // Long text from a large value or precision is cut at its end, so the leading digits are kept.
    if (out.size() > kMaxConversion)
        out.resize(kMaxConversion);
    return out;
}

} // namespace

// ---- Numbers ------------------------------------------------------------------------

void CStr::AppendUInt64(uint64_t v)
{
    // 24 chars hold the 20 digits of the largest uint64_t.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof(buf), v);
    AppendNA(buf, static_cast<uint32_t>(r.ptr - buf));
}

void CStr::AppendInt64(int64_t v)
{
    // The magnitude as unsigned, so that the most negative value has one.
    if (v < 0) {
        AppendChar(u'-');
        AppendUInt64(0 - static_cast<uint64_t>(v));
    } else {
        AppendUInt64(static_cast<uint64_t>(v));
    }
}

void CStr::AppendHex(uint64_t v, uint32_t width)
{
    // The buffer is sized by kSvcMaxNumText, and PutHex's returned pointer minus the start is
    // taken as the unit count it wrote.
    char16_t text[kSvcMaxNumText];
    AppendN(text, static_cast<uint32_t>(svcnum::PutHex(text, v, width) - text));
}

void CStr::AppendG(double v)
{
    AppendAscii(FormatG(v).c_str());
}

void CStr::AppendFixed(double v, int32_t width, int32_t precision)
{
    AppendAscii(FormatFixed(v, width, precision).c_str());
}

void CStr::AppendDoubles(const double* v, uint32_t n)
{
    // Values are joined by commas with no blanks, so {1.5, 2} gives "1.5,2", the form that
    // ScanDoubles reads back.
    for (uint32_t i = 0; i < n; ++i) {
        if (i)
            AppendChar(u',');
        AppendG(v[i]);
    }
}

void CStr::AppendAngle(double radians)
{
    // Radians become degrees with six significant digits, so pi/2 gives "90". The unit 0xB0
    // follows, and OnScanAngle skips it after the number.
    AppendG(radians * 180 / kGeomPi);
    AppendChar(0xB0);
}

void CStr::AppendIPv4(uint32_t a)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        uint32_t b = (a >> shift) & 0xFF;
        char digits[4] = {static_cast<char>('0' + b / 100), static_cast<char>('0' + b / 10 % 10), static_cast<char>('0' + b % 10), 0};
        AppendAscii(digits);
        if (shift)
            AppendChar(u'.');
    }
}

void CStr::Append2Digits(uint32_t n)
{
    // Only the last two decimal digits are written: 5 gives "05" and 123 gives "23".
    AppendChar(static_cast<char16_t>(u'0' + n / 10 % 10));
    AppendChar(static_cast<char16_t>(u'0' + n % 10));
}

void CStr::AppendQuoted(const char16_t* s)
{
    // A null string appends nothing, not even the quotation marks.
    if (!s)
        return;
    AppendChar(u'"');
    // Line breaks, quotation marks and backslashes are escaped so that the text stays on one line,
    // and ScanQuotedInto undoes each of these escapes.
    for (; *s; ++s) {
        switch (*s) {
        case u'\n': AppendAscii("\\n"); break;
        case u'\r': AppendAscii("\\r"); break;
        case u'"': AppendAscii("\\\""); break;
        case u'\\': AppendAscii("\\\\"); break;
        default: AppendChar(*s); break;
        }
    }
    AppendChar(u'"');
}

void* CStr::OnAppendInt(MSGP)
{
    // The 32 bits are read as signed, so 0xFFFFFFFF gives "-1", while OnAppendUInt gives
    // "4294967295".
    AppendInt64(static_cast<int32_t>(MsgU32(MPPTR)));
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendInt64(MSGP)
{
    MPARMPTR(MSGS_StrAppend64*, m);
    // The value arrives as two 32-bit halves: high 1 and low 2 give 4294967298.
    if (m)
        AppendInt64(static_cast<int64_t>((static_cast<uint64_t>(m->high) << 32) | m->low));
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendUInt(MSGP)
{
    AppendUInt64(MsgU32(MPPTR));
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendUInt64(MSGP)
{
    MPARMPTR(MSGS_StrAppend64*, m);
    if (m)
        AppendUInt64((static_cast<uint64_t>(m->high) << 32) | m->low);
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendHexByte(MSGP)
{
    // Only the low byte counts, and it always takes two lower-case digits: 0x1AB gives "ab" and 7
    // gives "07".
    uint32_t b = MsgU32(MPPTR) & 0xFF;
    AppendChar(static_cast<char16_t>(kHexLower[b >> 4]));
    AppendChar(static_cast<char16_t>(kHexLower[b & 0xF]));
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendHex(MSGP)
{
    MPARMPTR(MSGS_StrAppendHex*, m);
    if (m)
        AppendHex(m->value, m->width);
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendHex64(MSGP)
{
    MPARMPTR(MSGS_StrAppendHex64*, m);
    if (m)
        AppendHex((static_cast<uint64_t>(m->high) << 32) | m->low, m->width);
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendDouble(MSGP)
{
    if (MPPTR)
        AppendG(*static_cast<const double*>(MPPTR));
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendFixed(MSGP)
{
    MPARMPTR(MSGS_StrAppendFixed*, m);
    if (m)
        AppendFixed(m->value, m->width, m->precision);
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendPt2(MSGP)
{
    double v[2];
    if (MPPTR) {
        // memcpy reads the doubles whatever the parameter's alignment; a null parameter appends
        // nothing.
        std::memcpy(v, MPPTR, sizeof(v));
        AppendDoubles(v, 2);
    }
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendPt3(MSGP)
{
    double v[3];
    if (MPPTR) {
        std::memcpy(v, MPPTR, sizeof(v));
        AppendDoubles(v, 3);
    }
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendIPv4(MSGP)
{
    AppendIPv4(MsgU32(MPPTR));
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendAngle(MSGP)
{
    if (MPPTR)
        AppendAngle(*static_cast<const double*>(MPPTR));
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendTimeText(uint32_t strMsg, MSGP)
{
    // Any message other than the time or the date one gets the combined date-and-time text.
    uint32_t svcMsg = strMsg == MSG_StrAppendTime ? MSG_SvcTimeText : strMsg == MSG_StrAppendDate ? MSG_SvcDateText : MSG_SvcDateTimeText;
    // The services object writes the time over the whole of a string: it
    // gets a string of its own, and the text is appended, so that what this
    // string held before stays.
    if (!MPPTR)
        return IM_RTN_NOTHING;
    IStr* text = MakeStr();
    if (!text)
        return IM_RTN_NOTHING;
    // The services object gets the helper string together with the pointer to the 64-bit time
    // value held at the parameter.
    MSGS_SvcTimeText m{text, static_cast<const int64_t*>(MPPTR)};
    SvcCall(svcMsg, &m);
    AppendN(AsCStr(text)->m_buf, AsCStr(text)->m_len);
    // The helper's text is copied in before the helper is released.
    text->Release();
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendQuoted(MSGP)
{
    AppendQuoted(static_cast<const char16_t*>(MPPTR));
    return IM_RTN_NOTHING;
}

void* CStr::OnAppend2Digits(MSGP)
{
    Append2Digits(MsgU32(MPPTR));
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendFloat(MSGP)
{
    if (MPPTR)
        AppendG(*static_cast<const float*>(MPPTR));
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendPt2F(MSGP)
{
    float f[2];
    if (MPPTR) {
        std::memcpy(f, MPPTR, sizeof(f));
        // Floats are widened to double so that their points go through the same double formatting
        // as points of doubles.
        double v[2] = {f[0], f[1]};
        AppendDoubles(v, 2);
    }
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendPt3F(MSGP)
{
    float f[3];
    if (MPPTR) {
        std::memcpy(f, MPPTR, sizeof(f));
        double v[3] = {f[0], f[1], f[2]};
        AppendDoubles(v, 3);
    }
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendAngleF(MSGP)
{
    if (MPPTR)
        AppendAngle(*static_cast<const float*>(MPPTR));
    return IM_RTN_NOTHING;
}

// ---- Typed text forms ------------------------------------------------------------

void* CStr::OnAppendTyped(MSGP)
{
    MPARMPTR(MSGS_StrTyped*, m);
    // A missing message or field gives null and appends nothing.
    if (!m || !m->field)
        return IM_RTN_NULL;
    // Unknown type codes also give null. On success the string's Buffer() result is returned.
    return AppendTypedValue(m->type, m->field, m->aux1, m->aux2) ? Buffer() : IM_RTN_NULL;
}

bool CStr::AppendTypedValue(uint32_t type, void* field, const char16_t* aux1, const void* aux2)
{
    // Both readers copy with memcpy, so a field needn't be aligned. f64(i) reads the i-th double
    // of an array of doubles, at byte offset 8i.
    auto u32 = [&] { uint32_t v; std::memcpy(&v, field, 4); return v; };
    auto f64 = [&](size_t i) { double v; std::memcpy(&v, static_cast<uint8_t*>(field) + i * 8, 8); return v; };
    switch (type) {
    case TF_U32: case TF_U32B: case TF_U32C: case TF_U32D: case TF_U32E: case TF_U32F: case TF_U32G: case TF_U32H:
        AppendUInt64(u32());
        return true;
    case TF_HEX:
    case TF_HEX2: AppendHex(u32(), 10); return true;
    // The field holds the text itself, zero-terminated.
    case TF_TEXT: AppendN(static_cast<const char16_t*>(field), static_cast<uint32_t>(std::char_traits<char16_t>::length(static_cast<const char16_t*>(field)))); return true;
    case TF_TEXTQ: {
        // Never read past the field's stated capacity, terminated or not.
        const auto* text = static_cast<const char16_t*>(field);
        const auto capacity = reinterpret_cast<uintptr_t>(aux2);
        uint32_t n = 0;
        while ((capacity == 0 || n < capacity) && text[n])
            ++n;
        AppendN(text, n);
        return true;
    }
    // Any nonzero byte reads as "yes".
    case TF_FLAG: AppendAscii(*static_cast<uint8_t*>(field) ? "yes" : "no"); return true;
    case TF_I8: AppendInt64(*static_cast<int8_t*>(field)); return true;
    case TF_U8: AppendUInt64(*static_cast<uint8_t*>(field)); return true;
    case TF_I16: { int16_t v; std::memcpy(&v, field, 2); AppendInt64(v); return true; }
    case TF_U16: { uint16_t v; std::memcpy(&v, field, 2); AppendUInt64(v); return true; }
    case TF_I32: AppendInt64(static_cast<int32_t>(u32())); return true;
    case TF_I64:
    case TF_U64: { uint64_t v; std::memcpy(&v, field, 8); AppendUInt64(v); return true; }
    case TF_ENUM: {
        // The value, the optional value table in aux2 and the name list in aux1 go to the services
        // object, which returns the matching name. When no name comes back, nothing is appended,
        // yet the result stays true.
        MSGS_SvcEnumText e{static_cast<int32_t>(u32()), static_cast<const int32_t*>(aux2), aux1};
        auto* name = static_cast<const char16_t*>(SvcCall(MSG_SvcEnumText, &e));
        if (name)
            AppendN(name, static_cast<uint32_t>(std::char_traits<char16_t>::length(name)));
        return true;
    }
    case TF_IPV4: AppendIPv4(u32()); return true;
    // The field is the 64-bit time value itself, passed on as the message parameter.
    case TF_TIME: OnAppendTimeText(MSG_StrAppendDateTime, field); return true;
    // aux2 carries a bit mask in the pointer value itself, not an address. The result is "yes"
    // when any masked bit is set, so mask 0x6 with a field of 0x4 gives "yes".
    case TF_FLAGBITS: AppendAscii((u32() & static_cast<uint32_t>(reinterpret_cast<uintptr_t>(aux2))) ? "yes" : "no"); return true;
    case TF_FLOAT:
    case TF_FLOAT2: AppendG(*static_cast<float*>(field)); return true;
    case TF_DOUBLE:
    case TF_DOUBLE2: AppendG(f64(0)); return true;
    case TF_ANGLE:
    case TF_ANGLE2: AppendAngle(f64(0)); return true;
    case TF_PT2:
    case TF_PT2B: OnAppendPt2(field); return true;
    case TF_PT3:
    case TF_PT3B: OnAppendPt3(field); return true;
    case TF_STR:
    case TF_PATH: {
        // The field holds a string pointer. A null pointer appends nothing; otherwise the text
        // goes out quoted and escaped.
        IStr* s = *static_cast<IStr**>(field);
        if (s)
            AppendQuoted(AsCStr(s)->m_buf);
        return true;
    }
    case TF_MATRIX:
        // Sixteen doubles in row order, four to a line, with each row ending in CR LF: row r takes
        // elements 4r to 4r+3.
        for (size_t row = 0; row < 4; ++row) {
            double v[4] = {f64(row * 4), f64(row * 4 + 1), f64(row * 4 + 2), f64(row * 4 + 3)};
            AppendDoubles(v, 4);
            AppendAscii("\r\n");
        }
        return true;
    case TF_QUAD: {
        double v[4] = {f64(0), f64(1), f64(2), f64(3)};
        AppendDoubles(v, 4);
        return true;
    }
    case TF_PTS2:
    case TF_PTS3: {
        // The field holds an array pointer whose elements are points of doubles. Each one is
        // formatted by sending this string the matching point message, one point per line, and a
        // null array appends nothing.
        IArray* points = *static_cast<IArray**>(field);
        for (uint32_t i = 0; points && i < points->ArrayCount(); ++i) {
            Msg(type == TF_PTS2 ? MSG_StrAppendPt2 : MSG_StrAppendPt3, points->ArrayAt(i));
            AppendAscii("\r\n");
        }
        return true;
    }
    }
    // Unknown codes append nothing.
    return false;
}

void* CStr::OnScanTyped(MSGP)
{
    MPARMPTR(MSGS_StrTyped*, m);
    // A missing message or field gives the false result.
    if (!m || !m->field)
        return IM_RTN_FALSE;
    return ScanTypedValue(m->type, m->field, m->aux1, m->aux2) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

bool CStr::ScanTypedValue(uint32_t type, void* field, const char16_t* aux1, const void* aux2)
{
    int64_t v = 0;
    // ScanInt64 always stores a value, so the field is written even when no digit was found, and
    // it then gets 0. For example, TF_U8 with "300" stores the low byte 0x2C, which is 44.
    auto scanInto = [&](bool isSigned, size_t width) {
        bool ok = ScanInt64(&v, isSigned);
        std::memcpy(field, &v, width);   // the low bytes, little-endian
        return ok;
    };
    switch (type) {
    case TF_U32: case TF_U32B: case TF_U32C: case TF_U32D: case TF_U32E: case TF_U32F: case TF_U32G: case TF_U32H:
    case TF_HEX: case TF_HEX2: return scanInto(false, 4);
    case TF_I8: return scanInto(true, 1);
    case TF_U8: return scanInto(false, 1);
    case TF_I16: return scanInto(true, 2);
    case TF_U16: return scanInto(false, 2);
    case TF_I32: return scanInto(true, 4);
    case TF_I64: return scanInto(true, 8);
    case TF_U64: return scanInto(false, 8);
    case TF_FLAG: {
        // ScanWordIn gives the 1-based position of the word in the list, or 0 when it isn't there.
        // "no" stores 0 and "yes" stores 1, and no match leaves the field as it was.
        int32_t p = ScanWordIn(kYesNo);
        if (p)
            *static_cast<uint8_t*>(field) = static_cast<uint8_t>(p - 1);
        return p != 0;
    }
    case TF_ENUM: {
        int32_t p = ScanWordIn(aux1);
        if (!p)
            return false;
        // With a value table in aux2, the position selects its entry, so the third name stores
        // aux2[2]; without a table the stored value is the position less one.
        int32_t value = aux2 ? static_cast<const int32_t*>(aux2)[p - 1] : p - 1;
        std::memcpy(field, &value, 4);
        return true;
    }
    case TF_FLAGBITS: {
        int32_t p = ScanWordIn(aux1);
        if (!p)
            return false;
        uint32_t mask = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(aux2));
        uint32_t bits;
        std::memcpy(&bits, field, 4);
        // The first name clears the masked bits and any later name sets them; no other bit
        // changes.
        bits = p == 1 ? bits & ~mask : bits | mask;
        std::memcpy(field, &bits, 4);
        return true;
    }
    // The message-handler readers are reused by passing the field as their parameter, and MsgBool
    // turns their result back into a bool.
    case TF_IPV4: return MsgBool(OnScanIPv4(field));
    case TF_TIME: OnScanService(field); return false;
    case TF_FLOAT:
    case TF_FLOAT2: {
        double d;
        // A double is read and then narrowed; on failure the field is untouched.
        if (!ScanDouble(&d))
            return false;
        *static_cast<float*>(field) = static_cast<float>(d);
        return true;
    }
    case TF_DOUBLE:
    case TF_DOUBLE2: return MsgBool(OnScanDouble(field));
    case TF_ANGLE:
    case TF_ANGLE2: return MsgBool(OnScanAngle(field));
    case TF_PT2:
    case TF_PT2B: return MsgBool(OnScanPt2(field));
    case TF_PT3:
    case TF_PT3B: return MsgBool(OnScanPt3(field));
    case TF_STR: return MsgBool(OnScanQuoted(field));
    case TF_PATH: return MsgBool(OnScanPath(field));
    case TF_MATRIX:
    case TF_QUAD: {
        // The array holds the matrix's 16 values, and the quad uses its first 4. Commas between
        // values are optional, and the field changes only after every value has been read.
        double d[16];
        uint32_t n = type == TF_MATRIX ? 16 : 4;
        if (!ScanDoubles(d, n, true))
            return false;
        std::memcpy(field, d, n * sizeof(double));
        return true;
    }
    case TF_TEXTQ: {
        // Text kept in the field itself: the second aid states the field's
        // capacity in units, as a metadata table does. Longer text is cut to
        // fit; a field of no stated capacity takes nothing.
        const auto capacity = reinterpret_cast<uintptr_t>(aux2);
        if (capacity == 0 || capacity > UINT32_MAX)
            return false;
        ObjRef<IStr> text(MakeStr());
        if (!text || !ScanQuotedInto(AsCStr(text.Get())))
            return false;
        const CStr* t = AsCStr(text.Get());
        // One unit is kept for the terminator: with capacity 8, text of 10 units stores 7 units
        // and a zero.
        const uint32_t n = std::min<uint32_t>(t->m_len, uint32_t(capacity) - 1);
        std::memcpy(field, t->m_buf, n * sizeof(char16_t));
        static_cast<char16_t*>(field)[n] = 0;
        return true;
    }
    case TF_PTS2:
    case TF_PTS3: {
        IArray* points = *static_cast<IArray**>(field);
        uint32_t n = type == TF_PTS2 ? 2 : 3;
        // Points are read in turn into the array's existing elements, and the count is not
        // changed. A failure part way leaves the earlier points already written.
        for (uint32_t i = 0; points && i < points->ArrayCount(); ++i) {
            double d[3];
            if (!ScanDoubles(d, n, false))
                return false;
            std::memcpy(points->ArrayAt(i), d, n * sizeof(double));
            // An optional comma between points is skipped; within a point the coordinates need
            // their commas.
            if (At(m_pos) == u',' && m_pos < m_len)
                ++m_pos;
        }
        // A null array reads nothing and fails.
        return points != nullptr;
    }
    }
    return false;
}
