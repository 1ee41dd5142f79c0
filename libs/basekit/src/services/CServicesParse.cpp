// The services object's cursor parsers: numbers, points, angles, words,
// quoted strings, path tokens, keywords and control locations. A parser that
// fails leaves the caller's cursor where it was.
#include <charconv>
#include <cstring>
#include <type_traits>

#include "basekit/geometry/GeomTypes.h"
#include "basekit/strings/IStr.h"
#include "services/CServices.h"
#include "services/SvcText.h"

using namespace svctext;
using kvtext::SkipBlanks;

namespace {

// The number reader sees at most this many units from the cursor on.
constexpr size_t kNumberWindow = 255;

constexpr char16_t kBoolWords[] = u"1\0" u"0\0" u"true\0" u"false\0" u"yes\0" u"no\0";
constexpr char16_t kSideWords[] = u"OUTSIDE\0" u"LEFT\0" u"TOP\0" u"RIGHT\0" u"BOTTOM\0";
constexpr char16_t kLocWords[] = u"PARENT\0" u"SCALED\0" u"LEFT\0" u"TOP\0" u"RIGHT\0" u"BOTTOM\0" u"ALL\0" u"CENTERED\0" u"ARECT\0";
constexpr int32_t kLocKinds[] = {16, 17, 1, 2, 3, 4, 0, 5, 19};

// The character at p ends the item: it is reported and, unless it is the
// terminator, consumed.
void Finish(const char16_t** cursor, const char16_t* p, char16_t* end)
{
    if (end)
        *end = *p;
    *cursor = *p ? p + 1 : p;
}

bool Readable(const char16_t* const* cursor) { return cursor && *cursor; }

int DigitValue(char16_t c, unsigned base)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (base == 16 && c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Decimal digits, with an "x" anywhere switching to hexadecimal; the value
// wraps silently at the integer's width. The value is stored even when no
// digit was read.
template <class T>
bool ParseInteger(const char16_t** cursor, T* out, char16_t* end)
{
    using U = std::make_unsigned_t<T>;
    if (!Readable(cursor))
        return false;
    const char16_t* p = SkipBlanks(*cursor);
    bool negative = false;
    if (*p == u'+' || *p == u'-')
        negative = *p++ == u'-';
    U value = 0;
    unsigned base = 10;
    int digits = 0;
    for (;; ++p) {
        if (*p == u'x' || *p == u'X') {
            base = 16;
            continue;
        }
        int d = DigitValue(*p, base);
        if (d < 0)
            break;
        value = static_cast<U>(value * base + static_cast<U>(d));
        ++digits;
    }
    if (negative)
        value = static_cast<U>(U(0) - value);
    if (out)
        *out = static_cast<T>(value);
    if (!digits)
        return false;
    Finish(cursor, p, end);
    return true;
}

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Digits, signs, points, exponents and the letters of "inf" and "nan(...)".
bool IsNumberChar(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'+' || c == u'-' ||
           c == u'.' || c == u'_' || c == u'(' || c == u')';
}

// A decimal floating-point number in the C locale after any white space,
// read from the 8-bit form of the text; hexadecimal forms are not numbers
// here, and a value beyond the range of a double is refused.
bool ParseDouble(const char16_t** cursor, double* out, char16_t* end)
{
    if (!Readable(cursor))
        return false;
    const char16_t* text = *cursor;
    // Only white space and what a number can be made of are narrowed: any
    // other character ends the number anyway.
    char buf[kNumberWindow + 1];
    size_t n = 0;
    for (; n < kNumberWindow && text[n] < 128 && IsCSpace(static_cast<char>(text[n])); ++n)
        buf[n] = static_cast<char>(text[n]);
    for (; n < kNumberWindow && IsNumberChar(text[n]); ++n)
        buf[n] = static_cast<char>(text[n]);
    size_t i = 0;
    while (i < n && IsCSpace(buf[i]))
        ++i;
    bool negative = false;
    if (i < n && (buf[i] == '+' || buf[i] == '-'))
        negative = buf[i++] == '-';
    if (i < n && (buf[i] == '+' || buf[i] == '-'))
        return false;
    double v = 0;
    auto r = std::from_chars(buf + i, buf + n, v, std::chars_format::general);
    if (r.ec != std::errc())
        return false;
    if (out)
        *out = negative ? -v : v;
    Finish(cursor, text + (r.ptr - buf), end);
    return true;
}

// Copies units into out (cap units with the terminator) until stop says
// the item ends. A item that does not fit fails.
bool PutUnit(char16_t* out, size_t cap, size_t& n, char16_t c)
{
    if (n + 1 >= cap)
        return false;
    out[n++] = c;
    return true;
}

// A word: blanks and tabs first; it ends at the terminator (not consumed),
// at a blank or tab (all of them consumed, end character a blank), at LF,
// "(", ")" or "," (consumed), or at CR (consumed with a following LF).
bool ParseWordInto(const char16_t** cursor, char16_t* out, size_t cap, char16_t* end)
{
    if (!Readable(cursor) || !out)
        return false;
    const char16_t* p = SkipBlanks(*cursor);
    size_t n = 0;
    char16_t stop = 0;
    for (;; ++p) {
        char16_t c = *p;
        if (c == 0)
            break;
        if (IsBlank(c)) {
            p = SkipBlanks(p);
            stop = u' ';
            break;
        }
        if (c == u'\n' || c == u'(' || c == u')' || c == u',') {
            ++p;
            stop = c;
            break;
        }
        if (c == u'\r') {
            p += p[1] == u'\n' ? 2 : 1;
            stop = c;
            break;
        }
        if (!PutUnit(out, cap, n, c)) {
            out[0] = 0;
            return false;
        }
    }
    out[n] = 0;
    if (n == 0)
        return false;
    *cursor = p;
    if (end)
        *end = stop;
    return true;
}

// A double-quoted string: "" stands for one quote, a backslash before n or r
// for LF or CR and before anything else for that character. The character
// after the closing quote ends it; unless that is ",", blanks follow.
bool ParseQuotedString(const char16_t** cursor, char16_t* out, size_t cap, char16_t* end)
{
    if (!Readable(cursor) || !out)
        return false;
    const char16_t* p = SkipBlanks(*cursor);
    if (*p != u'"' || p[1] == 0)
        return false;
    ++p;
    size_t n = 0;
    for (;;) {
        char16_t c = *p;
        if (c == 0 || c == u'\r' || c == u'\n') {
            out[0] = 0;
            return false;
        }
        if (c == u'"' && p[1] != u'"') {
            ++p;
            break;
        }
        if (c == u'"') {
            p += 2;
        } else if (c == u'\\') {
            char16_t e = p[1];
            if (e == 0 || e == u'\r' || e == u'\n') {
                out[0] = 0;
                return false;
            }
            c = e == u'n' ? u'\n' : e == u'r' ? u'\r' : e;
            p += 2;
        } else {
            ++p;
        }
        if (!PutUnit(out, cap, n, c)) {
            out[0] = 0;
            return false;
        }
    }
    out[n] = 0;
    char16_t stop = *p;
    if (stop)
        ++p;
    if (stop != u',')
        p = SkipBlanks(p);
    *cursor = p;
    if (end)
        *end = stop;
    return true;
}

// A path token, quoted (to the closing quote, blanks included) or bare (to
// a blank, tab, CR, LF, quote or the end). After a bare token the blanks
// and tabs that end it are consumed together, as after a word; the end
// character is the first of them, as it stands. The token has any length.
bool ParsePathToken(const char16_t** cursor, std::u16string& token, char16_t* end)
{
    if (!Readable(cursor))
        return false;
    const char16_t* p = SkipBlanks(*cursor);
    token.clear();
    char16_t stop;
    if (*p == u'"') {
        ++p;
        for (; *p && *p != u'"' && *p != u'\r' && *p != u'\n'; ++p)
            token += *p;
        if (*p != u'"')
            return false;
        ++p;
        stop = *p;
        if (stop)
            ++p;
    } else {
        for (; *p && !IsBlank(*p) && *p != u'\r' && *p != u'\n' && *p != u'"'; ++p)
            token += *p;
        stop = *p;
        if (IsBlank(stop))
            p = SkipBlanks(p);
        else if (stop)
            ++p;
    }
    if (token.empty())
        return false;
    *cursor = p;
    if (end)
        *end = stop;
    return true;
}

} // namespace

// ---- Numbers --------------------------------------------------------------

void* CServices::OnParseInt(MSGP)
{
    MPARMPTR(MSGS_SvcParseInt*, m);
    return MsgParmBool(ParseInteger(m->cursor, m->out, m->end));
}

void* CServices::OnParseInt64(MSGP)
{
    MPARMPTR(MSGS_SvcParseInt64*, m);
    return MsgParmBool(ParseInteger(m->cursor, m->out, m->end));
}

void* CServices::OnParseDbl(MSGP)
{
    MPARMPTR(MSGS_SvcParseDbl*, m);
    return MsgParmBool(ParseDouble(m->cursor, m->out, m->end));
}

void* CServices::OnParseAngle(MSGP)
{
    MPARMPTR(MSGS_SvcParseDbl*, m);
    double degrees = 0;
    if (!ParseDouble(m->cursor, &degrees, m->end))
        return IM_RTN_FALSE;
    if (m->out)
        *m->out = degrees * kGeomPi / 180;
    return IM_RTN_TRUE;
}

void* CServices::OnParsePt2(MSGP)
{
    MPARMPTR(MSGS_SvcParsePt2*, m);
    double v[3] = {};
    uint32_t n = ParseCoords(m->cursor, v, 2, m->end);
    if (m->out && n >= 1)
        m->out->x = v[0];
    if (m->out && n >= 2)
        m->out->y = v[1];
    return MsgParm(n);
}

void* CServices::OnParsePt3(MSGP)
{
    MPARMPTR(MSGS_SvcParsePt3*, m);
    double v[3] = {};
    uint32_t n = ParseCoords(m->cursor, v, 3, m->end);
    if (m->out && n >= 1)
        m->out->x = v[0];
    if (m->out && n >= 2) {
        m->out->y = v[1];
        m->out->z = v[2];
    }
    return MsgParm(n);
}

uint32_t CServices::ParseCoords(const char16_t** cursor, double* v, uint32_t max, char16_t* end)
{
    // Each further value follows only when the one before it ended in ",".
    uint32_t n = 0;
    char16_t stop = 0;
    while (n < max && (n == 0 || stop == u',') && ParseDouble(cursor, &v[n], &stop))
        ++n;
    if (n && end)
        *end = stop;
    return n;
}

void* CServices::OnParseDotted(MSGP)
{
    MPARMPTR(MSGS_SvcParseDotted*, m);
    if (!Readable(m->cursor))
        return IM_RTN_FALSE;
    const char16_t* p = SkipBlanks(*m->cursor);
    uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        if (part && *p++ != u'.')
            return IM_RTN_FALSE;
        uint32_t value = 0;
        int digits = 0;
        for (; *p >= u'0' && *p <= u'9'; ++p, ++digits) {
            value = value * 10 + static_cast<uint32_t>(*p - u'0');
            if (value > 255)
                return IM_RTN_FALSE;
        }
        if (!digits)
            return IM_RTN_FALSE;
        address = address << 8 | value;
    }
    if (*p == u'.')
        return IM_RTN_FALSE;
    if (m->out)
        *m->out = address;
    Finish(m->cursor, p, m->end);
    return IM_RTN_TRUE;
}

// ---- Words, strings and paths ---------------------------------------------

void* CServices::OnParseWord(MSGP)
{
    MPARMPTR(MSGS_SvcParseText*, m);
    return MsgParmBool(ParseWordInto(m->cursor, m->out, kSvcMaxWord, m->end));
}

void* CServices::OnParseStr(MSGP)
{
    MPARMPTR(MSGS_SvcParseText*, m);
    return MsgParmBool(ParseQuotedString(m->cursor, m->out, kSvcMaxWord, m->end));
}

// The fixed-buffer form: a path that does not fit the caller's kSvcMaxPath
// units fails and leaves the cursor where it was.
void* CServices::OnParseQuoted(MSGP)
{
    MPARMPTR(MSGS_SvcParseText*, m);
    if (!m->out)
        return IM_RTN_FALSE;
    std::u16string path;
    const char16_t* p = nullptr;
    char16_t stop = 0;
    if (!ParseExpandedPath(m->cursor, &p, &path, &stop) || path.size() >= kSvcMaxPath)
        return IM_RTN_FALSE;
    std::memcpy(m->out, path.c_str(), (path.size() + 1) * sizeof(char16_t));
    *m->cursor = p;
    if (m->end)
        *m->end = stop;
    return IM_RTN_TRUE;
}

void* CServices::OnParsePath(MSGP)
{
    MPARMPTR(MSGS_SvcParsePath*, m);
    if (!m)
        return nullptr;
    std::u16string path;
    const char16_t* p = nullptr;
    char16_t stop = 0;
    if (!ParseExpandedPath(m->cursor, &p, &path, &stop))
        return nullptr;
    IStr* out = MakeStr(path.c_str(), static_cast<uint32_t>(path.size()));
    if (!out)
        return nullptr;
    *m->cursor = p;
    if (m->end)
        *m->end = stop;
    return out;
}

// Reads a path token at the cursor and expands it; the cursor itself moves
// only when the caller accepts the result (after is where it would go).
bool CServices::ParseExpandedPath(const char16_t** cursor, const char16_t** after, std::u16string* path, char16_t* stop)
{
    const char16_t* p = Readable(cursor) ? *cursor : nullptr;
    std::u16string token;
    if (!ParsePathToken(&p, token, stop))
        return false;
    *path = ExpandPath(token.c_str());
    *after = p;
    return true;
}

bool CServices::ReadWord(const char16_t** cursor, char16_t* end)
{
    if (!ParseWordInto(cursor, m_lastWord, kSvcMaxWord, end))
        return false;
    m_parseCursor = *cursor;
    return true;
}

uint32_t CServices::ReadKeyword(const char16_t** cursor, const char16_t* list, char16_t* end)
{
    if (!Readable(cursor))
        return 0;
    const char16_t* p = *cursor;
    char16_t stop = 0;
    if (!ReadWord(&p, &stop))
        return 0;
    uint32_t index = FindStr(list, m_lastWord);
    if (index == 0)
        return 0;
    *cursor = p;
    if (end)
        *end = stop;
    return index;
}

void* CServices::OnNextWord(MSGP)
{
    MPARMPTR(MSGS_SvcNextWord*, m);
    return MsgParmBool(m && ReadWord(m->cursor, m->end));
}

void* CServices::OnWordIs(MSGP)
{
    MPARMPTR(const char16_t*, text);
    return MsgParmBool(Contains(text, m_lastWord, 0));
}

void* CServices::OnParseKeyword(MSGP)
{
    MPARMPTR(MSGS_SvcParseKeyword*, m);
    uint32_t index = ReadKeyword(m->cursor, m->list, m->end);
    if (index && m->index)
        *m->index = static_cast<int32_t>(index);
    return MsgParmBool(index != 0);
}

void* CServices::OnParseBool(MSGP)
{
    MPARMPTR(MSGS_SvcParseInt*, m);
    uint32_t index = ReadKeyword(m->cursor, kBoolWords, m->end);
    if (index && m->out)
        *m->out = index & 1;
    return MsgParmBool(index != 0);
}

void* CServices::OnParseSide(MSGP)
{
    MPARMPTR(MSGS_SvcParseInt*, m);
    uint32_t index = ReadKeyword(m->cursor, kSideWords, m->end);
    if (index && m->out)
        *m->out = static_cast<int32_t>(index - 1);
    return MsgParmBool(index != 0);
}

void* CServices::OnParseCtlLoc(MSGP)
{
    MPARMPTR(MSGS_SvcParseCtlLoc*, m);
    if (!Readable(m->cursor) || !m->loc)
        return IM_RTN_FALSE;
    const char16_t* p = *m->cursor;
    char16_t stop = 0;
    uint32_t kind = ReadKeyword(&p, kLocWords, &stop);
    double v[4];
    int32_t size = 0;
    if (!kind)
        return IM_RTN_FALSE;
    for (double& value : v) {
        if (!ParseDouble(&p, &value, &stop))
            return IM_RTN_FALSE;
    }
    if (!ParseInteger(&p, &size, &stop))
        return IM_RTN_FALSE;
    // A third and fourth number that are not negative are a width and a
    // height; negative ones are kept as they stand.
    CTRLLOC& loc = *m->loc;
    loc.type = kLocKinds[kind - 1];
    loc.x1 = static_cast<float>(v[0]);
    loc.y1 = static_cast<float>(v[1]);
    loc.x2 = static_cast<float>(v[2] >= 0 ? v[0] + v[2] : v[2]);
    loc.y2 = static_cast<float>(v[3] >= 0 ? v[1] + v[3] : v[3]);
    loc.size = size;
    *m->cursor = p;
    if (m->end)
        *m->end = stop;
    return IM_RTN_TRUE;
}

void* CServices::OnSkipSpace(MSGP)
{
    MPARMPTR(const char16_t**, cursor);
    if (!Readable(cursor))
        return IM_RTN_TRUE;
    const char16_t* p = *cursor;
    for (;;) {
        if (IsBlank(*p) || *p == u'\r' || *p == u'\n') {
            ++p;
        } else if (p[0] == u'/' && p[1] == u'/') {
            while (*p && *p != u'\r' && *p != u'\n')
                ++p;
        } else if (p[0] == u'/' && p[1] == u'*') {
            p += 2;
            while (*p && !(p[0] == u'*' && p[1] == u'/'))
                ++p;
            if (*p)
                p += 2;
        } else {
            break;
        }
    }
    *cursor = p;
    return MsgParmBool(*p == 0);
}
