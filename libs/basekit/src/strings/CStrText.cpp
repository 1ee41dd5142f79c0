// The string's conversions in place: line ends, the line editor, web and
// HTML text, file names and paths.
#include <cstring>
#include <string>

#include "basekit/services/Services.h"
#include "strings/CStr.h"
#include "strings/StrChars.h"
#include "strings/SvcCall.h"
#include "basekit/services/SvcExpandedPath.h"

namespace {



// Length of the line end at text[i] (CR CR LF, CR LF, CR or LF), 0 when none.
uint32_t LineEndAt(const char16_t* text, uint32_t len, uint32_t i)
{
    if (text[i] == u'\n')
        return 1;
    if (text[i] != u'\r')
        return 0;
    // CR CR LF is tested before CR LF so the three units count as one end: in "a\r\r\nb" the end
    // at index 1 is 3 units long. A CR as the last unit is a 1-unit end.
    if (i + 2 < len && text[i + 1] == u'\r' && text[i + 2] == u'\n')
        return 3;
    if (i + 1 < len && text[i + 1] == u'\n')
        return 2;
    return 1;
}

// True when text at i starts with the ASCII word, letters folded.
bool MatchNoCase(const char16_t* text, uint32_t len, uint32_t i, const char* word)
{
    // Fails as soon as the text runs out before the word does, so it never reads past len. Folding
    // both sides lets "&GT;" match "&gt;".
    for (uint32_t k = 0; word[k]; ++k) {
        if (i + k >= len || FoldUpper(text[i + k]) != FoldUpper(static_cast<char16_t>(word[k])))
            return false;
    }
    return true;
}

const char kHexUpper[] = "0123456789ABCDEF";

void AppendPercentByte(std::u16string& out, uint8_t b)
{
    // Writes two uppercase hex digits, high nibble first: 0x2F gives "%2F".
    out += u'%';
    out += static_cast<char16_t>(kHexUpper[b >> 4]);
    out += static_cast<char16_t>(kHexUpper[b & 0xF]);
}

} // namespace

void* CStr::OnSwapBytes()
{
    // Exchanges the two bytes of each unit, so 0x1234 becomes 0x3412. A second call restores the
    // text.
    for (uint32_t i = 0; i < m_len; ++i)
        m_buf[i] = static_cast<char16_t>((m_buf[i] >> 8) | ((m_buf[i] & 0xFF) << 8));
    return IM_RTN_NOTHING;
}

void* CStr::OnCountLines()
{
    // CR LF is one line end, and any other CR or LF is one by itself. A last line without an end
    // counts too: "a\r\nb" gives 1 end plus 1, "a\n" gives 1, and an empty text gives 0.
    uint32_t ends = 0;
    uint32_t i = 0;
    bool endedByLineEnd = false;
    while (i < m_len) {
        if (m_buf[i] == u'\n' || m_buf[i] == u'\r') {
            i += (m_buf[i] == u'\r' && i + 1 < m_len && m_buf[i + 1] == u'\n') ? 2 : 1;
            ++ends;
            endedByLineEnd = true;
        } else {
            ++i;
            endedByLineEnd = false;
        }
    }
    return MRTNVAL(ends + ((m_len > 0 && !endedByLineEnd) ? 1 : 0));
}

void* CStr::OnIsWide()
{
    // Answers true as soon as one unit is above 255, the largest value a byte holds.
    for (uint32_t i = 0; i < m_len; ++i)
        if (m_buf[i] > 255)
            return IM_RTN_TRUE;
    return IM_RTN_FALSE;
}

void* CStr::OnSetLineEnds(MSGP)
{
    const char16_t* repl = nullptr;
    // Both CR LF kinds write CR LF. An unknown kind leaves the text as it is.
    switch (MsgU32(MPPTR)) {
    case STR_LE_CRLF:
    case STR_LE_CRLF2: repl = u"\r\n"; break;
    case STR_LE_LF: repl = u"\n"; break;
    case STR_LE_CR: repl = u"\r"; break;
    default: return IM_RTN_NOTHING;
    }
    // Built in one pass rather than by deleting and inserting each line end.
    std::u16string out;
    out.reserve(m_len);
    for (uint32_t i = 0; i < m_len;) {
        // Every form LineEndAt knows is replaced, so "a\r\r\nb" with STR_LE_LF becomes "a\nb".
        uint32_t le = LineEndAt(m_buf, m_len, i);
        if (le) {
            out += repl;
            i += le;
        } else {
            out += m_buf[i++];
        }
    }
    // When Need cannot make room, the text stays unchanged. The closing 0 is written after the
    // copy.
    if (Need(static_cast<uint32_t>(out.size()))) {
        std::memcpy(m_buf, out.data(), out.size() * sizeof(char16_t));
        m_len = static_cast<uint32_t>(out.size());
        m_buf[m_len] = 0;
    }
    return IM_RTN_NOTHING;
}

void* CStr::OnKey(MSGP)
{
    // TRUE tells the caller the line is finished or cancelled; FALSE means editing goes on.
    // Backspace on an empty text does nothing.
    char16_t ch = static_cast<char16_t>(MsgU32(MPPTR));
    switch (ch) {
    case 8:
        if (m_len)
            TruncateTo(m_len - 1);
        return IM_RTN_FALSE;
    case 10:
    case 13: AppendChar(u'\n'); return IM_RTN_TRUE;
    case 27:
        // Esc drops the whole line and leaves a single 27 unit as its mark.
        TruncateTo(0);
        AppendChar(27);
        return IM_RTN_TRUE;
    }
    AppendChar(ch);
    return IM_RTN_FALSE;
}

void* CStr::OnLineStart(MSGP)
{
    uint32_t n = MsgU32(MPPTR);
    uint32_t i = 0;
    for (uint32_t line = 0; line < n; ++line) {
        while (i < m_len && m_buf[i] != u'\n')
            ++i;
        if (i >= m_len)
            return Len();
        ++i;
    }
    return MRTNVAL(i);
}

void* CStr::OnLineOf(MSGP)
{
    // The 0-based line of index is the number of LFs before it. An index past the end counts the
    // whole text.
    uint32_t index = MsgU32(MPPTR);
    uint32_t lines = 0;
    for (uint32_t i = 0; i < index && i < m_len; ++i)
        if (m_buf[i] == u'\n')
            ++lines;
    return MRTNVAL(lines);
}

// ---- Case and blanks --------------------------------------------------------

void* CStr::OnToLower()
{
    for (uint32_t i = 0; i < m_len; ++i)
        m_buf[i] = FoldLower(m_buf[i]);
    return Buffer();
}

void* CStr::OnToUpper()
{
    for (uint32_t i = 0; i < m_len; ++i)
        m_buf[i] = FoldUpper(m_buf[i]);
    return Buffer();
}

void* CStr::OnCompactBlanks()
{
    // Tabs become blanks first so the run rules below treat both alike.
    for (uint32_t i = 0; i < m_len; ++i)
        if (m_buf[i] == u'\t')
            m_buf[i] = u' ';
    uint32_t out = 0;
    bool quoted = false;
    for (uint32_t i = 0; i < m_len; ++i) {
        char16_t c = m_buf[i];
        // Each single quote switches quoting, and inside quotes blank runs are kept. Elsewhere a
        // blank is dropped while nothing is kept yet or when another blank follows, so a run keeps
        // its last blank: "  a  b 'x  y' " becomes "a b 'x  y'" once the trailing blank is
        // trimmed.
        if (c == u'\'')
            quoted = !quoted;
        else if (c == u' ' && (out == 0 || (!quoted && i + 1 < m_len && m_buf[i + 1] == u' ')))
            continue;
        m_buf[out++] = c;
    }
    while (out > 0 && m_buf[out - 1] == u' ')
        --out;
    TruncateTo(out);
    return IM_RTN_NOTHING;
}

// ---- File names and paths -------------------------------------------------------

void* CStr::OnFileName()
{
    return SvcCall(MSG_SvcFileName, m_buf);
}

void* CStr::OnFileExt()
{
    auto* ext = static_cast<char16_t*>(SvcCall(MSG_SvcFileExt, m_buf));
    return (ext && *ext) ? ext : IM_RTN_NULL;
}

void* CStr::OnStripExt()
{
    // The answer is used as a position in m_buf, and the text is cut where it points. Without the
    // services object the text is left whole.
    if (auto* ext = static_cast<char16_t*>(SvcCall(MSG_SvcFileExt, m_buf)))
        TruncateTo(static_cast<uint32_t>(ext - m_buf));
    return Buffer();
}

void* CStr::OnSetExt(MSGP)
{
    // The new extension is appended as given, with no dot added. A null one only strips.
    OnStripExt();
    MPARMPTR(const char16_t*, ext);
    if (ext)
        AppendN(ext, static_cast<uint32_t>(std::char_traits<char16_t>::length(ext)));
    return Buffer();
}

void* CStr::OnToFolder()
{
    if (auto* name = static_cast<char16_t*>(SvcCall(MSG_SvcFileName, m_buf)))
        TruncateTo(static_cast<uint32_t>(name - m_buf));
    return Buffer();
}

void* CStr::OnToFileName()
{
    // Only ASCII letters and these ten units stay. Any other unit, digits included, becomes '_'.
    static constexpr char16_t kKept[] = u" ()+-.[]_|";
    for (uint32_t i = 0; i < m_len; ++i) {
        char16_t c = m_buf[i];
        if (!IsAsciiLetter(c) && !std::char_traits<char16_t>::find(kKept, 10, c))
            m_buf[i] = u'_';
    }
    return IM_RTN_NOTHING;
}

void* CStr::OnExpandPath()
{
    // Without the services object the text stays as it was. The expansion is
    // a string of its own, so it may be longer than the text and any path.
    if (!pgp || !pgp[hServices])
        return IM_RTN_NOTHING;
    const std::u16string spec(m_buf, m_len);
    const std::u16string path = SvcExpandedPath(spec.c_str());
    SetN(path.c_str(), static_cast<uint32_t>(path.size()));
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendToFile(MSGP)
{
    // The parameter is the file path and this string is the text written. A null path or a failed
    // write answers FALSE.
    MSGS_SvcWriteText m{static_cast<const char16_t*>(MPPTR), this};
    return m.path ? (SvcCall(MSG_SvcWriteText, &m) ? IM_RTN_TRUE : IM_RTN_FALSE) : IM_RTN_FALSE;
}

// ---- Web and HTML text ----------------------------------------------------------

void* CStr::OnDecodeHtml()
{
    // The names are 0-separated and in the same order as kUnits. The services answer is taken as a
    // 1-based position, so "lt", the fifth name, gives kUnits[4]. "nbsp" decodes to a plain blank.
    static constexpr char16_t kNames[] = u"quot\0amp\0copy\0reg\0lt\0gt\0nbsp\0";
    static constexpr char16_t kUnits[] = {0x22, 0x26, 0xA9, 0xAE, 0x3C, 0x3E, 0x20};
    std::u16string out;
    out.reserve(m_len);
    uint32_t i = 0;
    while (i < m_len) {
        char16_t c = m_buf[i];
        if (c != u'&') {
            out += c;
            ++i;
            continue;
        }
        // A decimal reference: "&#65;" gives 'A'. The value is kept to 16 bits at each digit, and
        // the unit after the digits is dropped whatever it is.
        if (At(i + 1) == u'#' && At(i + 2) >= u'0' && At(i + 2) <= u'9') {
            uint32_t v = 0;
            i += 2;
            while (i < m_len && m_buf[i] >= u'0' && m_buf[i] <= u'9')
                v = (v * 10 + (m_buf[i++] - u'0')) & 0xFFFF;
            out += static_cast<char16_t>(v);
            if (i < m_len)
                ++i;   // the unit after the digits, normally ";"
            continue;
        }
        // Otherwise the name runs to the next ';' or the text's end. An unknown name is kept
        // without its '&': "&foo;" becomes "foo;", and "&#x41;" becomes "#x41;".
        uint32_t start = i + 1;
        uint32_t end = start;
        while (end < m_len && m_buf[end] != u';')
            ++end;
        std::u16string name(m_buf + start, end - start);
        MSGS_SvcFindStr m{kNames, name.c_str()};
        uint32_t found = MsgU32(SvcCall(MSG_SvcFindStr, &m));
        if (found >= 1 && found <= 7) {
            out += kUnits[found - 1];
        } else {
            out += name;
            if (end < m_len)
                out += u';';
        }
        i = end < m_len ? end + 1 : end;
    }
    // Each reference loses at least its '&', so out is never longer than the text and fits in the
    // buffer.
    std::memcpy(m_buf, out.data(), out.size() * sizeof(char16_t));
    TruncateTo(static_cast<uint32_t>(out.size()));
    return IM_RTN_NOTHING;
}

void* CStr::OnUrlEncode()
{
    // Form encoding that no user text can break out of: everything outside
    // the unreserved characters goes as the %XX of its UTF-8 bytes, so "&",
    // "=" and "+" in a value never start a new field. A blank is "+".
    std::u16string out;
    out.reserve(m_len);
    for (uint32_t i = 0; i < m_len; ++i) {
        char16_t c = m_buf[i];
        // Unreserved units pass as they are, and a blank becomes '+'.
        if (IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u'_' || c == u'~') {
            out += c;
            continue;
        }
        if (c == u' ') {
            out += u'+';
            continue;
        }
        uint32_t cp = c;
        // A high surrogate followed by a low one is one code point: D83D DE00 gives 0x1F600,
        // written as "%F0%9F%98%80".
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < m_len && m_buf[i + 1] >= 0xDC00 && m_buf[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((c - 0xD800) << 10) + (m_buf[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            cp = 0xFFFD;   // a lone surrogate has no UTF-8 form
        }
        // The UTF-8 byte count follows the code point: one byte below 0x80, two below 0x800 ("é",
        // 0xE9, gives "%C3%A9"), three below 0x10000, and four above that.
        if (cp < 0x80) {
            AppendPercentByte(out, static_cast<uint8_t>(cp));
        } else if (cp < 0x800) {
            AppendPercentByte(out, static_cast<uint8_t>(0xC0 | (cp >> 6)));
            AppendPercentByte(out, static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            AppendPercentByte(out, static_cast<uint8_t>(0xE0 | (cp >> 12)));
            AppendPercentByte(out, static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            AppendPercentByte(out, static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else {
            AppendPercentByte(out, static_cast<uint8_t>(0xF0 | (cp >> 18)));
            AppendPercentByte(out, static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
            AppendPercentByte(out, static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            AppendPercentByte(out, static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        }
    }
    TruncateTo(0);
    AppendN(out.data(), static_cast<uint32_t>(out.size()));
    return IM_RTN_NOTHING;
}

void* CStr::OnUnescapeWeb()
{
    struct Entity {
        const char* text;
        char16_t unit;
    };
    // Each match replaces the entity with one unit, so the write position out never passes the
    // read position i and the work is done in place. Matching ignores case.
    static constexpr Entity kPercent[] = {{"%20", u' '}, {"%40", u'@'}};
    static constexpr Entity kAmp[] = {{"&gt;", u'>'},    {"&lt;", u'<'},    {"&apos;", u'\''},
                                      {"&amp;", u'&'},   {"&nbsp;", u' '},  {"&copy;", 0xA9}};
    uint32_t out = 0;
    uint32_t i = 0;
    while (i < m_len) {
        bool replaced = false;
        if (m_buf[i] == u'%' || m_buf[i] == u'&') {
            const Entity* list = m_buf[i] == u'%' ? kPercent : kAmp;
            size_t count = m_buf[i] == u'%' ? std::size(kPercent) : std::size(kAmp);
            // This is one pass only: "&amp;lt;" becomes "&lt;", not "<". A '%' or '&' that starts
            // no listed entity is copied unchanged.
            for (size_t k = 0; k < count && !replaced; ++k) {
                if (MatchNoCase(m_buf, m_len, i, list[k].text)) {
                    m_buf[out++] = list[k].unit;
                    i += static_cast<uint32_t>(std::strlen(list[k].text));
                    replaced = true;
                }
            }
        }
        if (!replaced)
            m_buf[out++] = m_buf[i++];
    }
    TruncateTo(out);
    return IM_RTN_NOTHING;
}

void* CStr::OnEscapeWeb()
{
    std::u16string out;
    out.reserve(m_len);
    for (uint32_t i = 0; i < m_len; ++i) {
        // Only the blank and '@' are escaped, the two percent forms that OnUnescapeWeb turns back.
        if (m_buf[i] == u' ')
            out += u"%20";
        else if (m_buf[i] == u'@')
            out += u"%40";
        else
            out += m_buf[i];
    }
    TruncateTo(0);
    AppendN(out.data(), static_cast<uint32_t>(out.size()));
    return IM_RTN_NOTHING;
}

void* CStr::OnBase64ToArray()
{
    // Units above 255 are outside the alphabet: they become a byte the
    // decoder refuses.
    std::string text(m_len, '\0');
    for (uint32_t i = 0; i < m_len; ++i)
        text[i] = static_cast<char>(m_buf[i] > 255 ? 0xFF : m_buf[i]);
    return MakeArrayFromBase64(text.data(), m_len);
}
