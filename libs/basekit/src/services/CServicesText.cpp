// The services object's string primitives and word lists.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "basekit/geometry/GeomTypes.h"
#include "basekit/strings/IStr.h"
#include "services/CServices.h"
#include "services/SvcText.h"

using namespace svctext;

namespace {

// Wraps a size or count as the message's return value.
void* RtnSize(size_t n) { return MsgParm(n); }
void* RtnCmp(int c) { return MsgResult(c); }

// Carriage return and line feed both end a line; stepping over a CRLF pair as one end is left to
// the callers.
bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

// Searches a counted byte text for a counted pattern. "*" tries the rest of
// the pattern at successive positions and accepts a match only when no line
// feed lies between the star's place and the end of that match. What a star
// finds from a given place does not depend on how the text got there, so the
// answers are kept: a pattern with several stars stays a bounded search.
class ByteSearch {
public:
    // Stores only pointers to the counted text and pattern, so both buffers must outlive the
    // object; either may hold zero bytes.
    ByteSearch(const char* text, size_t n, const char* pat, size_t m) : m_text(text), m_n(n), m_pat(pat), m_m(m) {}

    // The end of the first match that starts at a start position, or -1.
    intptr_t Find()
    {
        // Starts are tried from left to right, so the earliest start wins; an empty text offers no
        // start and so never matches, even against an empty pattern.
        for (size_t s = 0; s < m_n; ++s) {
            intptr_t e = MatchAt(s, 0);
            if (e >= 0)
                return e;
        }
        return -1;
    }

private:
    // Compares pattern bytes with text bytes after FoldUpper, so case is ignored; "?" takes any
    // one byte but still needs one, and the first "*" hands the rest to StarAt. Answers the text
    // index just past the match.
    intptr_t MatchAt(size_t t, size_t p)
    {
        while (p < m_m) {
            if (m_pat[p] == '*')
                return StarAt(t, p);
            if (t == m_n)
                return -1;
            if (m_pat[p] != '?' && FoldUpper(m_pat[p]) != FoldUpper(m_text[t]))
                return -1;
            ++p;
            ++t;
        }
        return static_cast<intptr_t>(t);
    }

    intptr_t StarAt(size_t t, size_t p)
    {
        // The text place fills the upper 32 bits and the pattern place the lower, e.g. t = 5, p =
        // 2 gives (5 << 32) | 2.
        uint64_t key = (static_cast<uint64_t>(t) << 32) | p;
        auto found = m_known.find(key);
        if (found != m_known.end())
            return found->second;
        intptr_t answer = -1;
        // q runs up to m_n inclusive, so the star may take nothing or all that remains. The break
        // below keeps the star's own span t..q free of line feeds, and the memchr keeps q..e free
        // of them, so no line feed lies anywhere from t to e.
        for (size_t q = t; q <= m_n; ++q) {
            intptr_t e = MatchAt(q, p + 1);
            if (e >= 0 && !std::memchr(m_text + q, '\n', static_cast<size_t>(e) - q)) {
                answer = e;
                break;
            }
            // Every later place would take this line feed into the match.
            if (q < m_n && m_text[q] == '\n')
                break;
        }
        // Failures are stored as -1 too, so a dead end is never walked twice.
        m_known.emplace(key, answer);
        return answer;
    }

    const char* m_text;
    size_t m_n;
    const char* m_pat;
    size_t m_m;
    std::unordered_map<uint64_t, intptr_t> m_known;
};

} // namespace

// ---- Strings and comparisons ----------------------------------------------

void* CServices::OnWLen(MSGP)
{
    MPARMPTR(const char16_t*, text);
    return RtnSize(WLen(text));
}

void* CServices::OnALen(MSGP)
{
    MPARMPTR(const char*, text);
    return RtnSize(ALen(text));
}

// A null source copies as an empty string; dst needs room for the source and its terminator.
void* CServices::OnWCopy(MSGP)
{
    MPARMPTR(MSGS_SvcWCopy*, m);
    size_t n = WLen(m->src);
    std::memcpy(m->dst, m->src ? m->src : u"", (n + 1) * sizeof(char16_t));
    return IM_RTN_NOTHING;
}

void* CServices::OnACopy(MSGP)
{
    MPARMPTR(MSGS_SvcACopy*, m);
    size_t n = ALen(m->src);
    std::memcpy(m->dst, m->src ? m->src : "", n + 1);
    return IM_RTN_NOTHING;
}

// Copies at most n units; a shorter source brings its own terminator, otherwise one is written at
// dst[n], so dst needs n + 1 units.
void* CServices::OnWCopyN(MSGP)
{
    MPARMPTR(MSGS_SvcWCopyN*, m);
    for (uint32_t i = 0; i < m->n; ++i) {
        m->dst[i] = m->src[i];
        if (m->src[i] == 0)
            return IM_RTN_NOTHING;
    }
    m->dst[m->n] = 0;
    return IM_RTN_NOTHING;
}

// Stops at the terminator or at the first stop unit, which is not copied; e.g. "a,b" with stop ','
// gives "a" and answers 1.
void* CServices::OnCopyUntil(MSGP)
{
    MPARMPTR(MSGS_SvcCopyUntil*, m);
    size_t n = 0;
    for (; m->src[n] && m->src[n] != m->stop; ++n)
        m->dst[n] = m->src[n];
    m->dst[n] = 0;
    return RtnSize(n);
}

void* CServices::OnWCat(MSGP)
{
    MPARMPTR(MSGS_SvcWCat*, m);
    size_t n = WLen(m->src);
    // The source lands on the destination's current terminator, overwriting it.
    std::memcpy(m->dst + WLen(m->dst), m->src ? m->src : u"", (n + 1) * sizeof(char16_t));
    return IM_RTN_NOTHING;
}

void* CServices::OnWildMatch(MSGP)
{
    MPARMPTR(MSGS_SvcWildMatch*, m);
    return MsgParmBool(WildMatch(m->pattern, m->text));
}

// Answers the 1-based place of the first match at or after start, so null means none; e.g. text
// "abcabc", needle "ca", start 1 matches at i = 2 and answers 3.
void* CServices::OnFindText(MSGP)
{
    MPARMPTR(MSGS_SvcFindText*, m);
    if (!m->text || !m->needle)
        return IM_RTN_NULL;
    size_t len = WLen(m->text);
    size_t need = WLen(m->needle);
    // start is tested first so that len - start cannot wrap below zero.
    if (m->start > len || need > len - m->start)
        return IM_RTN_NULL;
    for (size_t i = m->start; i + need <= len; ++i) {
        if (std::memcmp(m->text + i, m->needle, need * sizeof(char16_t)) == 0)
            return RtnSize(i + 1);
    }
    return IM_RTN_NULL;
}

void* CServices::OnHasWild(MSGP)
{
    MPARMPTR(const char16_t*, text);
    // A null text has no wildcards.
    for (const char16_t* p = text; p && *p; ++p) {
        if (*p == u'*' || *p == u'?')
            return IM_RTN_TRUE;
    }
    return IM_RTN_FALSE;
}

void* CServices::OnContains(MSGP)
{
    MPARMPTR(MSGS_SvcContains*, m);
    return MsgParmBool(Contains(m->string, m->text, m->start));
}

void* CServices::OnSubStr(MSGP)
{
    MPARMPTR(MSGS_SvcSubStr*, m);
    m->dst[0] = 0;
    size_t n = std::min<size_t>(m->count, WLen(m->src));
    if (n <= m->start)
        return IM_RTN_NOTHING;
    // n characters from start, ending early after a copied terminator; the
    // caller terminates a full copy.
    for (size_t i = 0; i < n; ++i) {
        m->dst[i] = m->src[m->start + i];
        if (m->dst[i] == 0)
            break;
    }
    return IM_RTN_NOTHING;
}

// Answers the length of the line at the cursor without its end and moves the cursor past that end,
// stepping over CRLF as one. At the terminator the cursor stays put, so later calls keep answering
// 0.
void* CServices::OnCountLines(MSGP)
{
    MPARMPTR(const char16_t**, cursor);
    if (!cursor || !*cursor)
        return IM_RTN_NULL;
    const char16_t* p = *cursor;
    size_t n = 0;
    while (p[n] && !IsLineEnd(p[n]))
        ++n;
    const char16_t* next = p + n;
    if (*next == u'\r' && next[1] == u'\n')
        next += 2;
    else if (*next)
        ++next;
    *cursor = next;
    return RtnSize(n);
}

void* CServices::OnGetLine(MSGP)
{
    // Copies one line without its end into out and answers a pointer to the terminator written
    // there; a null text gives an empty line.
    MPARMPTR(MSGS_SvcGetLine*, m);
    size_t n = 0;
    for (; m->text && m->text[n] && !IsLineEnd(m->text[n]); ++n)
        m->out[n] = m->text[n];
    m->out[n] = 0;
    return m->out + n;
}

void* CServices::OnAToW(MSGP)
{
    MPARMPTR(MSGS_SvcAToW*, m);
    // A zero count means the input's own length; bytes widen as unsigned, so 0xE9 becomes U+00E9
    // rather than a negative value.
    size_t n = !m->in ? 0 : m->n ? m->n : ALen(m->in);
    for (size_t i = 0; i < n; ++i)
        m->out[i] = static_cast<unsigned char>(m->in[i]);
    m->out[n] = 0;
    return RtnSize(n);
}

void* CServices::OnWToA(MSGP)
{
    MPARMPTR(MSGS_SvcWToA*, m);
    // Narrow turns each unit above 255 into '_'; out needs n + 1 bytes.
    size_t n = !m->in ? 0 : m->n ? m->n : WLen(m->in);
    Narrow(m->in, n, m->out);
    m->out[n] = 0;
    return RtnSize(n);
}

void* CServices::OnWCmpI(MSGP)
{
    MPARMPTR(MSGS_SvcWCmpI*, m);
    return RtnCmp(WCmpI(m->s1, m->s2));
}

void* CServices::OnWCmp(MSGP)
{
    MPARMPTR(MSGS_SvcWCmp*, m);
    return RtnCmp(WCmp(m->s1, m->s2));
}

void* CServices::OnWCmpN(MSGP)
{
    MPARMPTR(MSGS_SvcWCmpN*, m);
    return RtnCmp(WCmpN(m->s1, m->s2, m->n));
}

void* CServices::OnACmpI(MSGP)
{
    MPARMPTR(MSGS_SvcACmp*, m);
    return RtnCmp(ACmp(m->s1, m->s2, true));
}

void* CServices::OnACmp(MSGP)
{
    MPARMPTR(MSGS_SvcACmp*, m);
    return RtnCmp(ACmp(m->s1, m->s2, false));
}

void* CServices::OnACmpNI(MSGP)
{
    MPARMPTR(MSGS_SvcACmpNI*, m);
    return RtnCmp(ACmp(m->s1, m->s2, true, m->n));
}

void* CServices::OnWildMatchBytes(MSGP)
{
    MPARMPTR(MSGS_SvcWildMatchBytes*, m);
    // Answers a pointer just past the first match, or null when there is none or either buffer is
    // null.
    if (!m->text || !m->pattern)
        return IM_RTN_NULL;
    ByteSearch search(m->text, m->textLength, m->pattern, m->patternLength);
    intptr_t end = search.Find();
    return end < 0 ? IM_RTN_NULL : const_cast<char*>(m->text + end);
}

void* CServices::OnReplace(MSGP)
{
    MPARMPTR(MSGS_SvcReplace*, m);
    IStr* text = MakeStr(m->text);
    // When the string cannot be made, out is left as it was.
    if (!text)
        return IM_RTN_NOTHING;
    text->StrReplace(m->what, m->with, m->start, m->max);
    text->StrCopyTo(m->out);
    text->Release();
    return IM_RTN_NOTHING;
}

void* CServices::OnAtLineStart(MSGP)
{
    MPARMPTR(MSGS_SvcAtLineStart*, m);
    // position[-1] is read only when position lies past textStart, thanks to the short-circuit.
    bool atStart = m->position == m->textStart || IsLineEnd(m->position[-1]);
    return MsgParmBool(atStart);
}

void* CServices::OnPtInRect(MSGP)
{
    MPARMPTR(MSGS_SvcPtInRect*, m);
    const RECT& r = *m->rect;
    // Edges count as inside, so a point on the right or bottom edge is in the rectangle.
    return MsgParmBool(m->x >= r.left && m->x <= r.right && m->y >= r.top && m->y <= r.bottom);
}

void* CServices::OnRectInRect(MSGP)
{
    MPARMPTR(MSGS_SvcRectInRect*, m);
    const RECT& o = *m->outer;
    const RECT& i = *m->inner;
    return MsgParmBool(i.left >= o.left && i.right <= o.right && i.top >= o.top && i.bottom <= o.bottom);
}

void* CServices::OnRectsOverlap(MSGP)
{
    MPARMPTR(MSGS_SvcRectsOverlap*, m);
    const RECT& a = *m->r1;
    const RECT& b = *m->r2;
    // Edges are inclusive, so rectangles that only touch overlap: a.right = 10 and b.left = 10
    // give true.
    return MsgParmBool(a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom);
}

// ---- Word lists -----------------------------------------------------------

void* CServices::OnCopyList(MSGP)
{
    // A word list is zero-terminated words followed by one more zero, an empty word. ListSize
    // counts that final zero, so the whole list is copied; a null source gives an empty list.
    MPARMPTR(MSGS_SvcCopyList*, m);
    if (!m->src) {
        m->dst[0] = 0;
        return IM_RTN_NOTHING;
    }
    std::memcpy(m->dst, m->src, ListSize(m->src) * sizeof(char16_t));
    return IM_RTN_NOTHING;
}

void* CServices::OnNthStr(MSGP)
{
    MPARMPTR(MSGS_SvcNthStr*, m);
    return const_cast<char16_t*>(NthStr(m->list, m->n));
}

void* CServices::OnFindStr(MSGP)
{
    MPARMPTR(MSGS_SvcFindStr*, m);
    return RtnSize(FindStr(m->list, m->string));
}

void* CServices::OnListAdd(MSGP)
{
    MPARMPTR(MSGS_SvcListAdd*, m);
    if (!m->list)
        return IM_RTN_NULL;
    // end is the list's closing zero; e.g. "ab\0\0" has size 4, so end = list + 3, and adding "c"
    // gives "ab\0c\0\0". An empty string only rewrites the closing zeros and adds no word.
    char16_t* end = m->list + ListSize(m->list) - 1;
    size_t n = WLen(m->string);
    if (n)
        std::memcpy(end, m->string, n * sizeof(char16_t));
    end[n] = 0;
    end[n + 1] = 0;
    return RtnSize(CountStr(m->list));
}

void* CServices::OnListAppendLast(MSGP)
{
    MPARMPTR(MSGS_SvcListAppendLast*, m);
    if (!m->list)
        return IM_RTN_NULL;
    // The final empty word's place; the last word's terminator sits just
    // before it, and the text goes there.
    char16_t* at = m->list + ListSize(m->list) - 1;
    // In an empty list the only zero is the list's start, so the text becomes the first word
    // there; otherwise it joins the last word, e.g. "ab\0\0" with "c" becomes "abc\0\0".
    if (at != m->list)
        --at;
    size_t n = WLen(m->text);
    if (n)
        std::memcpy(at, m->text, n * sizeof(char16_t));
    at[n] = 0;
    at[n + 1] = 0;
    return RtnSize(CountStr(m->list) + 1);
}

void* CServices::OnNextStr(MSGP)
{
    MPARMPTR(const char16_t*, word);
    // Null at the closing empty word; otherwise the next word, which may itself be that empty
    // word.
    if (!word || !*word)
        return IM_RTN_NULL;
    return const_cast<char16_t*>(word + WLen(word) + 1);
}

void* CServices::OnCountStr(MSGP)
{
    MPARMPTR(const char16_t*, list);
    return RtnSize(CountStr(list));
}

void* CServices::OnListFindText(MSGP)
{
    MPARMPTR(MSGS_SvcListFindText*, m);
    // Places are 1-based; with oddOnly, words at odd places are skipped, so only places 2, 4 and
    // so on are searched.
    uint32_t index = 1;
    for (const char16_t* p = m->list; p && *p; p += WLen(p) + 1, ++index) {
        if (m->oddOnly && (index & 1))
            continue;
        if (Contains(m->text, p, 0))
            return RtnSize(index);
    }
    return IM_RTN_NULL;
}

void* CServices::OnListSize(MSGP)
{
    MPARMPTR(const char16_t*, list);
    return RtnSize(ListSize(list));
}

void* CServices::OnEnumText(MSGP)
{
    MPARMPTR(MSGS_SvcEnumText*, m);
    // Without a table the value is itself the 0-based word index.
    int32_t index = m->value;
    if (m->table) {
        index = -1;
        // The table ends at its first negative entry, and the value's place in it picks the word;
        // e.g. table {3, 7, -1} and value 7 give index 1, the second word.
        for (int32_t i = 0; m->table[i] >= 0; ++i) {
            if (m->table[i] == m->value) {
                index = i;
                break;
            }
        }
    }
    // A value missing from the table, or a negative value without one, answers null; NthStr also
    // answers null past the last word.
    if (index < 0)
        return IM_RTN_NULL;
    return const_cast<char16_t*>(NthStr(m->list, static_cast<uint32_t>(index)));
}
