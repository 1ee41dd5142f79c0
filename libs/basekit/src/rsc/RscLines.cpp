/*
 * Splits a resource script into lines and walks the fields of one statement line. RscLines hands
 * out views into the text it was given, so the text must outlive them. Pos lets a caller take a
 * raw span across several lines. RscFields moves a single cursor along a NUL-terminated line, and
 * each method starts where the last one stopped. Calls must therefore follow the statement's field
 * order.
 */
#include "rsc/RscLines.h"

#include "basekit/services/Services.h"
#include "services/SvcText.h"
#include "strings/SvcCall.h"

using svctext::IsBlank;

bool RscLines::Next(std::u16string_view* line)
{
    if (m_pos >= m_text.size())
        return false;
    // "a\r\nb" gives "a", moves past both CR and LF to position 3, and then gives "b".
    size_t end = m_text.find_first_of(u"\r\n", m_pos);
    if (end == std::u16string_view::npos)
        end = m_text.size();
    *line = m_text.substr(m_pos, end - m_pos);
    // The next line starts behind the line end; the last line may have none.
    if (end == m_text.size())
        m_pos = end;
    else if (m_text[end] == u'\r' && end + 1 < m_text.size() && m_text[end + 1] == u'\n')
        m_pos = end + 2;
    else
        m_pos = end + 1;
    return true;
}

int RscFields::Keyword(const char16_t* const* words, int count)
{
    while (IsBlank(*m_p))
        ++m_p;
    const char16_t* start = m_p;
    // A word ends at a blank, a comma or the line's end, so "VAR,5" still yields "VAR".
    while (*m_p && !IsBlank(*m_p) && *m_p != u',')
        ++m_p;
    const std::u16string word(start, m_p);
    for (int i = 0; i < count; ++i) {
        MSGS_SvcWCmpI m{word.c_str(), words[i]};
        // The comparison service ignores case, so "end" matches END.
        if (MsgI32(SvcCall(MSG_SvcWCmpI, &m)) == 0)
            return i;
    }
    return -1;
}

bool RscFields::Int(int32_t* out)
{
    const char16_t* cursor = m_p;
    char16_t stop = 0;
    MSGS_SvcParseInt m{&cursor, out, &stop};
    if (MsgI32(SvcCall(MSG_SvcParseInt, &m)) == 0)
        return false;
    // The reader steps over the character that ended the number; the
    // statement still needs it as its separator.
    m_p = stop ? cursor - 1 : cursor;
    return true;
}

bool RscFields::Number(uint32_t* out, uint32_t max)
{
    int32_t v = 0;
    if (!Int(&v) || v < 0 || static_cast<uint32_t>(v) > max)
        return false;
    *out = static_cast<uint32_t>(v);
    return true;
}

std::u16string_view RscFields::RestAfterSeparator()
{
    // Skips exactly one character, whatever it is. After "5,Hello" that is the comma, and the rest
    // is "Hello". Leading blanks in the rest are kept.
    if (*m_p)
        ++m_p;
    std::u16string_view rest(m_p);
    m_p += rest.size();
    return rest;
}

bool RscFields::Quoted(std::u16string* out)
{
    // Blanks and commas before the opening quote are skipped. A missing closing quote refuses the
    // field.
    while (IsBlank(*m_p) || *m_p == u',')
        ++m_p;
    if (*m_p != u'"')
        return false;
    const char16_t* start = ++m_p;
    while (*m_p && *m_p != u'"')
        ++m_p;
    if (*m_p != u'"')
        return false;
    out->assign(start, m_p);
    ++m_p;
    return true;
}
