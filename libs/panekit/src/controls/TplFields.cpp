// Template fields. Numbers, locations and yes/no words go through the
// services object's parsers; strings and words are read here into strings
// that grow, so that no template text is cut at a buffer's end.
#include "panekit/controls/TplFields.h"

#include "basekit/services/Services.h"
#include "basekit/strings/Blanks.h"
#include "basekit/strings/NoCase.h"

using kvtext::IsBlank;
using kvtext::SkipBlanks;

// The value is written only on success, and a null out still parses.
bool TplInt(const char16_t** cursor, int32_t* out)
{
    int32_t value = 0;
    if (!SvcParse<MSGS_SvcParseInt>(MSG_SvcParseInt, cursor, &value))
        return false;
    if (out)
        *out = value;
    return true;
}

bool TplYesNo(const char16_t** cursor, bool* out)
{
    int32_t value = 0;
    // Read through the yes/no parser into an int; any nonzero value is true.
    if (!SvcParse<MSGS_SvcParseInt>(MSG_SvcParseBool, cursor, &value))
        return false;
    if (out)
        *out = value != 0;
    return true;
}

bool TplLoc(const char16_t** cursor, CTRLLOC* out)
{
    IMObject* svc = KvServices();
    // Unlike the other readers, a location needs its out; a missing services object also fails.
    if (!svc || !cursor || !*cursor || !out)
        return false;
    MSGS_SvcParseCtlLoc m{cursor, out, nullptr};
    return MsgBool(svc->Msg(MSG_SvcParseCtlLoc, &m));
}

// A word runs to a blank, a comma, a bracket, a line break or the end of the text; blanks after it
// are skipped, one comma, bracket or line feed is consumed, and CR LF counts as one break.
// Example: "OK, next" gives OK with the cursor at " next".
bool TplWord(const char16_t** cursor, std::u16string* out)
{
    if (!cursor || !*cursor)
        return false;
    const char16_t* p = SkipBlanks(*cursor);
    std::u16string word;
    for (;; ++p) {
        const char16_t c = *p;
        if (c == 0)
            break;
        if (IsBlank(c)) {
            p = SkipBlanks(p);
            break;
        }
        if (c == u',' || c == u'(' || c == u')' || c == u'\n') {
            ++p;
            break;
        }
        if (c == u'\r') {
            p += p[1] == u'\n' ? 2 : 1;
            break;
        }
        word += c;
    }
    // An empty word, as at a comma straight after blanks, fails and leaves the cursor where it
    // was.
    if (word.empty())
        return false;
    *cursor = p;
    if (out)
        *out = std::move(word);
    return true;
}

// A quoted string: a doubled quote gives one quote, backslash n and r give line feed and return,
// and a backslash before any other character gives that character.
bool TplString(const char16_t** cursor, std::u16string* out)
{
    if (!cursor || !*cursor)
        return false;
    const char16_t* p = SkipBlanks(*cursor);
    if (*p != u'"')
        return false;
    ++p;
    std::u16string text;
    for (;;) {
        char16_t c = *p;
        // The end of the text or a line break before the closing quote fails, with the cursor
        // unmoved.
        if (c == 0 || c == u'\r' || c == u'\n')
            return false;
        if (c == u'"') {
            if (p[1] != u'"') {
                ++p;
                break;
            }
            p += 2;
        } else if (c == u'\\') {
            const char16_t e = p[1];
            if (e == 0 || e == u'\r' || e == u'\n')
                return false;
            c = e == u'n' ? u'\n' : e == u'r' ? u'\r' : e;
            p += 2;
        } else {
            ++p;
        }
        text += c;
    }
    // Whatever single character follows the closing quote is consumed; unless it was a comma,
    // blanks after it are skipped too.
    const char16_t stop = *p;
    if (stop)
        ++p;
    if (stop != u',')
        p = SkipBlanks(p);
    *cursor = p;
    if (out)
        *out = std::move(text);
    return true;
}

// Both sides are folded to upper case and the option is found anywhere in the word, so one word
// can carry several options; a null or empty option gives false.
bool TplHasOption(const std::u16string& word, const char16_t* option)
{
    if (!option || !*option)
        return false;
    std::u16string needle;
    for (const char16_t* o = option; *o; ++o)
        needle += kvtext::FoldUpper(*o);
    std::u16string hay;
    hay.reserve(word.size());
    for (char16_t c : word)
        hay += kvtext::FoldUpper(c);
    return hay.find(needle) != std::u16string::npos;
}
