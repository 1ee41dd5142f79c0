// Reading a string at its scan cursor: blanks, words, numbers, points,
// quoted strings, paths, lines, sections and INI edits. No reader moves the
// cursor past the terminator; a cursor left beyond a shortened text reads
// as the end.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "basekit/core/ObjRef.h"
#include "basekit/geometry/GeomTypes.h"
#include "basekit/services/Services.h"
#include "strings/CStr.h"
#include "strings/StrChars.h"
#include "strings/SvcCall.h"
#include "basekit/services/SvcExpandedPath.h"

namespace {

// The longest number text a double reader looks at.
constexpr uint32_t kMaxNumberUnits = 512;
// The longest path a path reader collects: the services' path buffer.
constexpr uint32_t kMaxPathUnits = kSvcMaxPath - 1;
// A variable expansion that keeps finding references (a value that names
// itself) stops after this many.
constexpr uint32_t kMaxExpansions = 10000;
// The services message that reads a date and time at a text pointer.
constexpr uint32_t kSvcScanDateTime = 0x674;

// The arguments of the services date-time reader: the address of the text pointer, which the
// reader moves past what it read, the value to fill, and the address of a copy of the caller's
// parameter.
struct SvcScanDateTime {
    const char16_t** text;
    void* value;
    void** parm;
};




// The white space the C conversion " %lf" skips.
bool IsCSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}


// The string a reader writes into: the one held at the caller's variable.
CStr* OutOf(void* parm)
{
    auto** out = static_cast<IStr**>(parm);
    // The result is null when either the variable's address or the string in it is missing, and
    // readers then scan without keeping the text.
    return (out && *out) ? AsCStr(*out) : nullptr;
}

void Empty(CStr* s)
{
    // Clearing accepts a null string, so readers can empty their output first whether or not one
    // was given.
    if (s)
        s->Clear();
}

} // namespace

// ---- The cursor ----------------------------------------------------------------

bool CStr::IsBlank(char16_t c) const
{
    // CR and LF count as blanks only in line mode, so in that mode SkipBlanks also crosses line
    // ends.
    return c == u' ' || c == u'\t' || (m_lineMode && (c == u'\r' || c == u'\n'));
}

void CStr::SkipBlanks()
{
    while (m_pos < m_len && IsBlank(m_buf[m_pos]))
        ++m_pos;
}

void* CStr::OnPosPtr()
{
    // The cursor may lie beyond a text that was shortened. Clamping it first gives a pointer at
    // the terminator rather than past it.
    if (m_pos > m_len)
        m_pos = m_len;
    return m_buf + m_pos;
}

void* CStr::OnSetPos(MSGP)
{
    uint32_t index = MsgU32(MPPTR);
    // An index past the end puts the cursor at the end.
    m_pos = index < m_len ? index : m_len;
    return IM_RTN_NOTHING;
}

void* CStr::OnScanChar(MSGP)
{
    // No blanks are skipped, and the cursor moves only on a match.
    if (m_pos < m_len && m_buf[m_pos] == static_cast<char16_t>(MsgU32(MPPTR))) {
        ++m_pos;
        return IM_RTN_TRUE;
    }
    return IM_RTN_FALSE;
}

void* CStr::OnScanMatchNoCase(MSGP)
{
    MPARMPTR(const char16_t*, word);
    SkipBlanks();
    if (!word)
        return IM_RTN_FALSE;
    // Each unit is compared case-folded. The cursor moves only when the whole word matched, and an
    // empty word matches without moving it.
    uint32_t n = WLen(word);
    for (uint32_t i = 0; i < n; ++i)
        if (FoldUpper(At(m_pos + i)) != FoldUpper(word[i]) || m_pos + i >= m_len)
            return IM_RTN_FALSE;
    m_pos += n;
    return IM_RTN_TRUE;
}

void* CStr::OnNextLine()
{
    while (m_pos < m_len && m_buf[m_pos] != u'\n' && m_buf[m_pos] != u'\r')
        ++m_pos;
    // A CR LF pair counts as one line end, as does a lone CR or LF. At the end of the text the
    // cursor stays where it is.
    if (m_pos < m_len)
        m_pos += (m_buf[m_pos] == u'\r' && At(m_pos + 1) == u'\n') ? 2 : 1;
    return IM_RTN_NOTHING;
}

void* CStr::OnSkipTo(MSGP)
{
    MPARMPTR(const char16_t*, what);
    if (!what || m_pos > m_len)
        return IM_RTN_FALSE;
    // The search starts at the cursor. On failure the cursor stays; on success it lands just after
    // the found text. An empty string is found at the cursor and leaves it in place.
    size_t at = std::u16string_view(m_buf, m_len).find(what, m_pos);
    if (at == std::u16string_view::npos)
        return IM_RTN_FALSE;
    m_pos = static_cast<uint32_t>(at + WLen(what));
    return IM_RTN_TRUE;
}

void* CStr::OnScanUpTo(MSGP)
{
    MPARMPTR(MSGS_StrScanUpTo*, m);
    if (!m)
        return IM_RTN_FALSE;
    CStr* out = OutOf(m->out);
    // The output is emptied before any check, so a failed search leaves it empty.
    Empty(out);
    if (!m->what || m_pos > m_len)
        return IM_RTN_FALSE;
    size_t at = std::u16string_view(m_buf, m_len).find(m->what, m_pos);
    if (at == std::u16string_view::npos)
        return IM_RTN_FALSE;
    // The text between the cursor and the match goes out without the match itself: with the cursor
    // at "a=1;b" and ";" as the target, the output is "a=1" and the cursor ends on "b".
    if (out)
        out->AppendN(m_buf + m_pos, static_cast<uint32_t>(at - m_pos));
    m_pos = static_cast<uint32_t>(at + WLen(m->what));
    return IM_RTN_TRUE;
}

void* CStr::OnGetChar()
{
    // At the end the cursor stays, and whatever At gives there is returned.
    char16_t c = At(m_pos);
    if (m_pos < m_len)
        ++m_pos;
    return MRTNVAL(c);
}

void* CStr::OnAtEnd(MSGP)
{
    // A parameter whose low byte is zero asks for the plain end. Otherwise blanks and at most one
    // line end (CR, LF or CR LF) may remain, so "  \r\n" counts as the end but "\n\n" does not.
    // The cursor never moves.
    if (!(reinterpret_cast<uintptr_t>(MPPTR) & 0xFF))
        return m_pos >= m_len ? IM_RTN_TRUE : IM_RTN_FALSE;
    uint32_t i = m_pos;
    while (i < m_len && (m_buf[i] == u' ' || m_buf[i] == u'\t'))
        ++i;
    if (At(i) == u'\r' && i < m_len)
        ++i;
    if (At(i) == u'\n' && i < m_len)
        ++i;
    return i >= m_len ? IM_RTN_TRUE : IM_RTN_FALSE;
}

// ---- Numbers --------------------------------------------------------------------

bool CStr::ScanInt64(int64_t* out, bool isSigned)
{
    SkipBlanks();
    bool negative = false;
    // Only the signed readers take a sign, so the unsigned ones fail on "-5" and leave the cursor
    // on the sign.
    if (isSigned && (At(m_pos) == u'+' || At(m_pos) == u'-') && m_pos < m_len)
        negative = m_buf[m_pos++] == u'-';
    // Wraps silently on overflow, as unsigned arithmetic does.
    uint64_t value = 0;
    uint64_t base = 10;
    bool digits = false;
    while (m_pos < m_len) {
        // An X anywhere in the number switches to base 16 from there on, with no leading 0 needed:
        // "0x1F" gives 31, and "12x3" gives 12 × 16 + 3 = 195.
        char16_t c = FoldUpper(m_buf[m_pos]);
        if (c == u'X') {
            base = 16;
        } else if (IsDigit(c)) {
            value = value * base + (c - u'0');
            digits = true;
        } else if (base == 16 && c >= u'A' && c <= u'F') {
            // c - 55 maps the folded letters 'A' to 'F' onto 10 to 15.
            value = value * 16 + (c - 55);
            digits = true;
        } else {
            break;
        }
        ++m_pos;
    }
    *out = static_cast<int64_t>(negative ? 0 - value : value);
    // The sign is applied by unsigned negation. The value is stored even when no digit was read,
    // and it is then 0; the return tells whether any digit was seen.
    return digits;
}

void* CStr::OnScanInt(MSGP)
{
    int64_t v = 0;
    bool ok = ScanInt64(&v, true);
    // Only the low 32 bits are kept, so "4294967295" stores -1. The target is written even on
    // failure.
    if (MPPTR)
        *static_cast<int32_t*>(MPPTR) = static_cast<int32_t>(static_cast<uint32_t>(v));
    return ok ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CStr::OnScanInt64(MSGP)
{
    int64_t v = 0;
    bool ok = ScanInt64(&v, true);
    if (MPPTR)
        *static_cast<int64_t*>(MPPTR) = v;
    return ok ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CStr::OnScanUInt(MSGP)
{
    int64_t v = 0;
    bool ok = ScanInt64(&v, false);
    if (MPPTR)
        *static_cast<uint32_t*>(MPPTR) = static_cast<uint32_t>(v);
    return ok ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CStr::OnScanUInt64(MSGP)
{
    int64_t v = 0;
    bool ok = ScanInt64(&v, false);
    if (MPPTR)
        *static_cast<uint64_t*>(MPPTR) = static_cast<uint64_t>(v);
    return ok ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CStr::OnScanIPv4(MSGP)
{
    SkipBlanks();
    uint32_t address = 0;
    for (uint32_t part = 0; part < 4; ++part) {
        uint32_t value = 0;
        bool digits = false;
        while (m_pos < m_len && IsDigit(m_buf[m_pos])) {
            // Once the value passes 999 it stops growing, so a long run of digits cannot overflow
            // and still fails the 255 test.
            value = value < 1000 ? value * 10 + (m_buf[m_pos] - u'0') : value;
            digits = true;
            ++m_pos;
        }
        if (!digits || value > 255)
            return IM_RTN_FALSE;
        address = (address << 8) | value;
        if (part < 3) {
            // On any failure the cursor stays where reading stopped, and the target is untouched.
            if (At(m_pos) != u'.' || m_pos >= m_len)
                return IM_RTN_FALSE;
            ++m_pos;
        } else if (At(m_pos) == u'.' && m_pos < m_len) {
            ++m_pos;   // a fourth "." is read, and fails
            return IM_RTN_FALSE;
        }
    }
    if (MPPTR)
        *static_cast<uint32_t*>(MPPTR) = address;
    return IM_RTN_TRUE;
}

bool CStr::ScanDouble(double* out)
{
    // C white space is skipped whatever the line mode, line ends included.
    while (m_pos < m_len && IsCSpace(m_buf[m_pos]))
        ++m_pos;
    // Decimal numbers in the C locale only: the text is narrowed to ASCII
    // and read with from_chars, which knows no hexadecimal floats.
    char text[kMaxNumberUnits + 1];
    uint32_t n = 0;
    // The first non-ASCII unit ends the copied text, and at most kMaxNumberUnits units are looked
    // at.
    while (n < kMaxNumberUnits && m_pos + n < m_len && m_buf[m_pos + n] < 128)
        text[n] = static_cast<char>(m_buf[m_pos + n]), ++n;
    text[n] = 0;
    // from_chars takes no leading plus, so a single "+" is stepped over unless another sign
    // follows it; "+-5" and "++5" keep it and fail. The cursor later advances past the plus too,
    // so "+2.5" moves it four units.
    uint32_t start = (n > 0 && text[0] == '+' && text[1] != '-' && text[1] != '+') ? 1 : 0;
    double value = 0;
    auto r = std::from_chars(text + start, text + n, value);
    // When nothing was parsed, the cursor stays after the skipped white space and out is
    // untouched.
    if (r.ptr == text + start)
        return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: infinity, or 0 for a tiny number.
        std::string_view used(text, static_cast<size_t>(r.ptr - text));
        size_t e = used.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < used.size() && used[e + 1] == '-';
        // "1e400" gives infinity and "-1e400" gives minus infinity. An exponent with a minus sign
        // marks a tiny number, so "1e-400" gives zero.
        value = tiny ? 0.0 : (text[0] == '-' ? -HUGE_VAL : HUGE_VAL);
    }
    m_pos += static_cast<uint32_t>(r.ptr - text);
    *out = value;
    return true;
}

bool CStr::ScanDoubles(double* out, uint32_t n, bool commaOptional)
{
    // With commas required, each value but the last must be followed by one, and a comma after the
    // last is taken too: reading two values from "1,2,3" leaves the cursor at "3". With commas
    // optional, white space alone can separate the values.
    for (uint32_t i = 0; i < n; ++i) {
        if (!ScanDouble(out + i))
            return false;
        bool comma = At(m_pos) == u',' && m_pos < m_len;
        if (comma)
            ++m_pos;
        else if (!commaOptional && i + 1 < n)
            return false;
    }
    return true;
}

void* CStr::OnScanDouble(MSGP)
{
    double v;
    if (!MPPTR || !ScanDouble(&v))
        return IM_RTN_FALSE;
    *static_cast<double*>(MPPTR) = v;
    return IM_RTN_TRUE;
}

void* CStr::OnScanAngle(MSGP)
{
    double v;
    if (!MPPTR || !ScanDouble(&v))
        return IM_RTN_FALSE;
    // Degrees are read and turned into radians. The unit 0xB0 that AppendAngle writes may follow
    // the number and is skipped.
    if (At(m_pos) == 0xB0 && m_pos < m_len)
        ++m_pos;
    *static_cast<double*>(MPPTR) = v * kGeomPi / 180;
    return IM_RTN_TRUE;
}

void* CStr::OnScanPt2(MSGP)
{
    double v[2];
    // The target is written only when every coordinate was read.
    if (!MPPTR || !ScanDoubles(v, 2, false))
        return IM_RTN_FALSE;
    std::memcpy(MPPTR, v, sizeof(v));
    return IM_RTN_TRUE;
}

void* CStr::OnScanPt3(MSGP)
{
    double v[3];
    if (!MPPTR || !ScanDoubles(v, 3, false))
        return IM_RTN_FALSE;
    std::memcpy(MPPTR, v, sizeof(v));
    return IM_RTN_TRUE;
}

// ---- Words ----------------------------------------------------------------------

void* CStr::OnScanIdent(MSGP)
{
    CStr* out = OutOf(MPPTR);
    Empty(out);
    SkipBlanks();
    char16_t c = At(m_pos);
    // An identifier starts with an ASCII letter or underscore and goes on with letters, digits and
    // underscores, so "_a1b-c" gives "_a1b".
    if (!(IsAsciiLetter(c) || c == u'_') || m_pos >= m_len)
        return IM_RTN_FALSE;
    uint32_t start = m_pos;
    while (m_pos < m_len && (IsAsciiLetter(m_buf[m_pos]) || IsDigit(m_buf[m_pos]) || m_buf[m_pos] == u'_'))
        ++m_pos;
    if (out)
        out->AppendN(m_buf + start, m_pos - start);
    return IM_RTN_TRUE;
}

uint32_t CStr::ScanKeywordIn(const char16_t* list, bool exact)
{
    SkipBlanks();
    if (!list || m_pos >= m_len)
        return 0;
    // The list is zero-terminated words ending with an empty one. Words are tried in list order,
    // the first that matches the text at the cursor wins, and what follows the match isn't
    // checked: with the list "in", "int", the text "int" returns 1 and leaves the cursor on "t".
    uint32_t number = 1;
    for (const char16_t* word = list; *word; word += WLen(word) + 1, ++number) {
        uint32_t n = WLen(word);
        // A word longer than the rest of the text can't match; the sum is taken in 64 bits so it
        // cannot wrap.
        if (m_pos + static_cast<uint64_t>(n) > m_len)
            continue;
        bool same = true;
        for (uint32_t i = 0; i < n && same; ++i)
            same = exact ? m_buf[m_pos + i] == word[i] : FoldUpper(m_buf[m_pos + i]) == FoldUpper(word[i]);
        if (same) {
            m_pos += n;
            return number;
        }
    }
    return 0;
}

void* CStr::OnScanKeyword(MSGP)
{
    // Case must match exactly. The result is the word's 1-based number, or 0 for no match.
    return MRTNVAL(ScanKeywordIn(static_cast<const char16_t*>(MPPTR), true));
}

void* CStr::OnScanBool(MSGP)
{
    static constexpr char16_t kWords[] = u"false\0true\0";
    uint32_t k = ScanKeywordIn(kWords, true);
    if (!k)
        return IM_RTN_FALSE;
    if (MPPTR)
        *static_cast<uint8_t*>(MPPTR) = static_cast<uint8_t>(k - 1);
    return IM_RTN_TRUE;
}

int32_t CStr::ScanWordIn(const char16_t* names)
{
    // The word runs to CR, LF, "," or the end; its blanks belong to it.
    uint32_t start = m_pos < m_len ? m_pos : m_len;
    uint32_t end = start;
    while (end < m_len && m_buf[end] != u'\r' && m_buf[end] != u'\n' && m_buf[end] != u',')
        ++end;
    // The cursor rests on the CR, LF or comma, which is not consumed, and it moves even when there
    // is no name list.
    m_pos = end;
    if (!names)
        return 0;
    std::u16string word(m_buf + start, end - start);
    MSGS_SvcFindStr m{names, word.c_str()};
    // The services object looks the word up in the zero-separated names, and its result is passed
    // back as the position.
    return MsgI32(SvcCall(MSG_SvcFindStr, &m));
}

void* CStr::OnScanService(MSGP)
{
    // The services object reads a date and time and leaves the text pointer
    // after what it read; a pointer it leaves outside the text is ignored.
    const char16_t* text = m_buf + (m_pos < m_len ? m_pos : m_len);
    void* parm = MPPTR;
    SvcScanDateTime m{&text, MPPTR, &parm};
    SvcCall(kSvcScanDateTime, &m);
    if (text >= m_buf + m_pos && text <= m_buf + m_len)
        m_pos = static_cast<uint32_t>(text - m_buf);
    return IM_RTN_NOTHING;
}

void* CStr::OnScanField(MSGP)
{
    MPARMPTR(char16_t*, out);
    // The caller's buffer must have room for everything up to the next comma plus a terminator.
    // Blanks before the field are skipped, while those inside and after it are kept.
    if (m_pos >= m_len || !out)
        return IM_RTN_NULL;
    SkipBlanks();
    uint32_t n = 0;
    while (m_pos < m_len && m_buf[m_pos] != u',')
        out[n++] = m_buf[m_pos++];
    out[n] = 0;
    // The comma is consumed. The return is the number of units copied, 0 for an empty field.
    if (m_pos < m_len)
        ++m_pos;
    return MRTNVAL(n);
}

// ---- Quoted strings, paths, tokens --------------------------------------------

bool CStr::ScanQuotedInto(CStr* out)
{
    // The output is emptied first, and a failure may leave part of the text in it.
    Empty(out);
    SkipBlanks();
    if (At(m_pos) != u'"' || m_pos >= m_len)
        return false;
    ++m_pos;
    while (m_pos < m_len) {
        char16_t c = m_buf[m_pos];
        // A quoted string can't span lines: a CR or LF before the closing mark fails.
        if (c == u'\n' || c == u'\r')
            return false;
        ++m_pos;
        if (c == u'"') {
            if (At(m_pos) != u'"' || m_pos >= m_len)
                return true;
            ++m_pos;   // two quotation marks stand for one
        } else if (c == u'\\') {
            if (m_pos >= m_len)
                return false;
            c = m_buf[m_pos++];
            c = c == u'n' ? u'\n' : c == u'r' ? u'\r' : c;
        }
        if (out)
            out->AppendChar(c);
    }
    // The text ended before the closing quotation mark.
    return false;
}

void* CStr::OnScanQuoted(MSGP)
{
    return ScanQuotedInto(OutOf(MPPTR)) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

bool CStr::ScanPathInto(CStr* out)
{
    SkipBlanks();
    bool quoted = At(m_pos) == u'"' && m_pos < m_len;
    if (quoted)
        ++m_pos;
    uint32_t start = m_pos;
    while (m_pos < m_len) {
        char16_t c = m_buf[m_pos];
        // A tab, a line end or a quotation mark ends any path; a blank ends only an unquoted one.
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u'"' || (!quoted && c == u' '))
            break;
        ++m_pos;
    }
    uint32_t end = m_pos;
    // An unquoted path may end with the text; a quoted one needs its mark.
    if (m_pos < m_len)
        ++m_pos;
    else if (quoted || end == start)
        return false;
    // The limit applies to the text as written, before expansion.
    if (end - start > kMaxPathUnits)
        return false;
    std::u16string path(m_buf + start, end - start);
    // Expanded at any length: a short name under a long folder stays whole.
    if (pgp && pgp[hServices])
        path = SvcExpandedPath(path.c_str());
    // The output is set only on success; on failure it keeps what it held.
    if (out)
        out->SetN(path.c_str(), static_cast<uint32_t>(path.size()));
    return true;
}

void* CStr::OnScanPath(MSGP)
{
    return ScanPathInto(OutOf(MPPTR)) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CStr::OnScanToken(MSGP)
{
    CStr* out = OutOf(MPPTR);
    Empty(out);
    SkipBlanks();
    bool any = false;
    while (m_pos < m_len) {
        char16_t c = m_buf[m_pos];
        // Parentheses, commas and line ends end a token and are left at the cursor for the caller.
        if (c == u'(' || c == u')' || c == u',' || c == u'\n')
            break;
        if (c == u'\r') {
            if (At(m_pos + 1) == u'\n')
                ++m_pos;   // CR LF: the cursor rests on the LF
            break;
        }
        if (c == u' ' || c == u'\t') {
            // The cursor rests on the last blank after the token.
            while (m_pos + 1 < m_len && (m_buf[m_pos + 1] == u' ' || m_buf[m_pos + 1] == u'\t'))
                ++m_pos;
            break;
        }
        if (out)
            out->AppendChar(c);
        any = true;
        ++m_pos;
    }
    // An empty token, as at a "(", gives false with the cursor unmoved.
    return any ? IM_RTN_TRUE : IM_RTN_FALSE;
}

// ---- Lines ------------------------------------------------------------------------

uint32_t CStr::ScanLineInto(CStr* out)
{
    Empty(out);
    // The return is the line's length without its line end, so an empty line and the end of the
    // text both give 0.
    uint32_t start = m_pos < m_len ? m_pos : m_len;
    uint32_t end = start;
    while (end < m_len && m_buf[end] != u'\n' && m_buf[end] != u'\r')
        ++end;
    if (out)
        out->AppendN(m_buf + start, end - start);
    m_pos = end;
    // OnNextLine steps over the CR, LF or CR LF that ends the line.
    OnNextLine();
    return end - start;
}

void* CStr::OnScanLine(MSGP)
{
    MPARMPTR(IStr*, out);
    return MRTNVAL(ScanLineInto(out ? AsCStr(out) : nullptr));
}

void* CStr::OnFindValue(MSGP)
{
    MPARMPTR(MSGS_StrFindValue*, m);
    if (!m)
        return IM_RTN_FALSE;
    if (m->rewind)
        m_pos = 0;
    // The key is found anywhere after the cursor, not only at a line start, and the value is the
    // rest of that line after blanks: key "width=" in "width= 12\n" gives "12". An empty rest
    // counts as not found.
    if (!OnSkipTo(const_cast<char16_t*>(m->key))) {
        Empty(OutOf(m->value));
        return IM_RTN_FALSE;
    }
    SkipBlanks();
    return ScanLineInto(OutOf(m->value)) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CStr::OnAppendKeyLine(MSGP)
{
    MPARMPTR(MSGS_StrAppendKeyLine*, m);
    if (!m)
        return IM_RTN_NOTHING;
    // Label and value are written as given with no separator between them, and a LF ends the line.
    if (m->label)
        AppendN(m->label, WLen(m->label));
    if (m->value)
        AppendN(AsCStr(m->value)->m_buf, AsCStr(m->value)->m_len);
    AppendChar(u'\n');
    return IM_RTN_NOTHING;
}

void* CStr::OnScanKeyEq(MSGP)
{
    MPARMPTR(MSGS_StrScanKeyEq*, m);
    if (!m || !m->key)
        return IM_RTN_FALSE;
    CStr* key = AsCStr(m->key);
    CStr* value = m->value ? AsCStr(m->value) : nullptr;
    uint32_t saved = m_pos;
    // The key string serves as the line buffer. The part after the first "=" is copied out before
    // the key is cut there, so "a=b=c" gives key "a" and value "b=c".
    ScanLineInto(key);
    int32_t eq = -1;
    for (uint32_t i = 0; i < key->m_len && eq < 0; ++i)
        if (key->m_buf[i] == u'=')
            eq = static_cast<int32_t>(i);
    if (eq < 0) {
        // A line without "=" is put back: the cursor returns to the line start and both outputs
        // are emptied.
        m_pos = saved;
        key->Clear();
        Empty(value);
        return IM_RTN_FALSE;
    }
    if (value)
        value->SetN(key->m_buf + eq + 1, key->m_len - eq - 1);
    key->TruncateTo(static_cast<uint32_t>(eq));
    // A line such as "=x" still moves the cursor and sets the value, but its empty key gives
    // false.
    return key->m_len ? IM_RTN_TRUE : IM_RTN_FALSE;
}

uint32_t CStr::ScanCodeLineInto(CStr* out)
{
    Empty(out);
    while (m_pos < m_len) {
        uint32_t start = m_pos;
        // m_lineMark keeps the start of the line being returned, which OnIniGet uses to insert and
        // replace text in place.
        m_lineMark = start;
        uint32_t end = start;
        while (end < m_len && m_buf[end] != u'\n' && m_buf[end] != u'\r')
            ++end;
        // A comment runs from "//" to the line end.
        uint32_t code = start;
        while (code < end && !(m_buf[code] == u'/' && code + 1 < end && m_buf[code + 1] == u'/'))
            ++code;
        // Lines that are empty, blank or only a comment are skipped. The first line with code
        // before any "//" is returned with its leading blanks and the blanks before its comment: "
        // // note" followed by " x=1 // c" gives " x=1 ".
        bool qualifies = false;
        for (uint32_t i = start; i < code && !qualifies; ++i)
            qualifies = m_buf[i] != u' ' && m_buf[i] != u'\t';
        m_pos = end;
        OnNextLine();
        if (qualifies) {
            if (out)
                out->AppendN(m_buf + start, code - start);
            return code - start;
        }
    }
    // No line with code remained, and the cursor is at the end.
    return 0;
}

void* CStr::OnScanCodeLine(MSGP)
{
    MPARMPTR(IStr*, out);
    return MRTNVAL(ScanCodeLineInto(out ? AsCStr(out) : nullptr));
}

// ---- Text blocks --------------------------------------------------------------------

void* CStr::OnGetSection(MSGP)
{
    MPARMPTR(MSGS_StrGetSection*, m);
    if (!m || !m->name)
        return IM_RTN_NULL;
    if (m->out)
        m->out->StrClear();
    // The header must follow a LF, so a section on the text's first line isn't found. The search
    // always starts from the beginning of the text.
    std::u16string marker = u"\n[";
    marker += m->name;
    marker += u']';
    m_pos = 0;
    if (!OnSkipTo(marker.data()))
        return IM_RTN_NULL;
    // The body begins on the line after the header, so a header on the last line has none.
    OnNextLine();
    uint32_t body = m_pos;
    if (body >= m_len)
        return IM_RTN_NULL;
    // The body ends with the LF before the next line that starts with "[".
    uint32_t end = body;
    while (end < m_len && !(m_buf[end] == u'[' && (end == 0 || m_buf[end - 1] == u'\n')))
        ++end;
    // The cursor moves past the "[" of the next header, or to the end.
    m_pos = end < m_len ? end + 1 : m_len;
    if (end == body)
        return IM_RTN_NULL;   // a header followed at once by the next one: no body
    // The body goes into the caller's string when one is given, otherwise into a new one. m->out
    // was cleared above, so any failure leaves it empty.
    IStr* out = m->out ? m->out : MakeStr();
    if (out)
        out->StrSetN(m_buf + body, end - body);
    return out;
}

void* CStr::OnExpandVars(MSGP)
{
    MPARMPTR(IMObject*, provider);
    if (!provider)
        return IM_RTN_NOTHING;
    ObjRef<IStr> name(MakeStr());
    ObjRef<IStr> value(MakeStr());
    // Each pass replaces the first "$(" reference in the whole text, so a value that itself holds
    // "$(" is expanded on a later pass. With x = "1", "a$(x)b" becomes "a1b". An unclosed "$("
    // ends the expansion.
    for (uint32_t pass = 0; name && value && pass < kMaxExpansions; ++pass) {
        std::u16string_view text(m_buf, m_len);
        size_t open = text.find(u"$(");
        size_t close = open == std::u16string_view::npos ? open : text.find(u')', open + 2);
        if (close == std::u16string_view::npos)
            break;
        name->StrSetN(m_buf + open + 2, static_cast<uint32_t>(close - open - 2));
        value->StrClear();
        MSGS_StrGetVar m{name.Get(), value.Get()};
        // The provider fills value for the name; a value left empty removes the reference.
        provider->Msg(MSG_StrGetVar, &m);
        DeleteN(static_cast<uint32_t>(open), static_cast<uint32_t>(close - open + 1));
        InsertN(AsCStr(value.Get())->m_buf, static_cast<int32_t>(open), AsCStr(value.Get())->m_len);
    }
    return IM_RTN_NOTHING;
}

void* CStr::OnUnescape()
{
    uint32_t out = 0;
    for (uint32_t i = 0; i < m_len; ++i) {
        char16_t c = m_buf[i];
        if (c == u'\r' || c == u'\n')
            continue;
        if (c == u'\\' && i + 1 < m_len) {
            char16_t next = m_buf[i + 1];
            if (next == u'n' || next == u'r' || next == u'\\') {
                m_buf[out++] = next == u'n' ? u'\n' : next == u'r' ? u'\r' : u'\\';
                ++i;
                continue;
            }
        }
        m_buf[out++] = c;
    }
    TruncateTo(out);
    return IM_RTN_NOTHING;
}

void* CStr::OnIniGet(MSGP)
{
    MPARMPTR(MSGS_StrIniGet*, m);
    // Sets key=value in the named section, adding the section or the line when needed.
    if (!m || !m->section || !m->key)
        return IM_RTN_NOTHING;
    std::u16string key = m->key;
    std::u16string value = m->value ? m->value : u"";
    std::u16string entry = key + u'=' + value + u'\n';
    std::u16string marker = u"\n[";
    marker += m->section;
    marker += u']';
    m_pos = 0;
    if (!OnSkipTo(marker.data())) {
        // A missing section is inserted as "\n[section]\nkey=value\n" where FindExact finds
        // "\n[END]".
        std::u16string block = marker + u'\n' + entry;
        int32_t end = FindExact(u"\n[END]");
        InsertN(block.data(), end, static_cast<uint32_t>(block.size()));
        return IM_RTN_NOTHING;
    }
    std::u16string keyEq = key + u'=';
    ObjRef<CStr> held(AsCStr(MakeStr()));
    if (!held)
        return IM_RTN_NOTHING;
    CStr* line = held.Get();
    // Walks the section's code lines. A line starting with "[" begins the next section, and the
    // new entry goes in front of it at m_lineMark.
    while (ScanCodeLineInto(line)) {
        if (line->m_buf[0] == u'[') {
            InsertN(entry.data(), static_cast<int32_t>(m_lineMark), static_cast<uint32_t>(entry.size()));
            return IM_RTN_NOTHING;
        }
        MSGS_SvcWCmpN cmp{line->m_buf, keyEq.c_str(), static_cast<uint32_t>(keyEq.size())};
        // A key matches only at the very start of a line, compared over the length of "key=", with
        // a zero result from the services compare counting as equal. Everything after "key=" up to
        // the line end, a trailing comment included, is replaced by the value.
        if (line->m_len >= keyEq.size() && MsgI32(SvcCall(MSG_SvcWCmpN, &cmp)) == 0) {
            uint32_t from = m_lineMark + static_cast<uint32_t>(keyEq.size());
            uint32_t to = from;
            while (to < m_len && m_buf[to] != u'\n' && m_buf[to] != u'\r')
                ++to;
            DeleteN(from, to - from);
            InsertN(value.data(), static_cast<int32_t>(from), static_cast<uint32_t>(value.size()));
            return IM_RTN_NOTHING;
        }
    }
    // The new line starts on a line of its own, even after a last line
    // without its line end.
    if (m_len > 0 && m_buf[m_len - 1] != u'\n' && m_buf[m_len - 1] != u'\r')
        AppendChar(u'\n');
    // The key was not in the section, which runs to the end of the text, so the entry is appended
    // there.
    AppendN(entry.data(), static_cast<uint32_t>(entry.size()));
    return IM_RTN_NOTHING;
}
