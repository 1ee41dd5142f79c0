/*
 * Answers messages that read C++ source held in strings. It finds a class declaration in a file
 * group and walks its body to report inline members with their comments. It also reads
 * documentation blocks and titled sections, and matches lines, words and tokens at a caller's
 * cursor. Construction registers the object under hCodeTools in the global table, and destruction
 * removes it. ReadLine, FindOnLine, ReadToken and MatchAt wrap a record and send it to whatever is
 * registered at hCodeTools, falling back to this object, and the higher-level messages build on
 * them. The two owned strings m_scratch and m_line are work areas that several messages overwrite.
 */
#include "codetools/CCodeTools.h"

#include <initializer_list>
#include <new>
#include <string>

#include "basekit/arrays/IArray.h"
#include "basekit/core/GPTable.h"
#include "basekit/core/ObjRef.h"
#include "services/SvcText.h"

using svctext::IsBlank;
using kvtext::SkipBlanks;

namespace {

// Tab, newline, space, the terminator and the listed punctuation end a token; any other unit, a
// carriage return included, continues it.
bool IsDelimiter(char16_t c)
{
    switch (c) {
    case 0: case u'\t': case u'\n': case u' ': case u'(': case u')': case u',': case u'.':
    case u':': case u';': case u'[': case u']': case u'{': case u'|': case u'}':
        return true;
    }
    return false;
}

// The length of text when p begins with it (letters folded), else -1. The
// comparison stops at p's terminator, which never equals a unit of text.
ptrdiff_t MatchFolded(const char16_t* p, const char16_t* text)
{
    ptrdiff_t i = 0;
    // For example, "Class X" against "class " answers 6.
    for (; text[i]; ++i) {
        if (FoldUpper(p[i]) != FoldUpper(text[i]))
            return -1;
    }
    return i;
}

const char16_t* LineEnd(const char16_t* p)
{
    // Stops on the newline or terminator without passing it, leaving the caller to step over the
    // newline.
    while (*p && *p != u'\n')
        ++p;
    return p;
}

// A comment line: after blanks, "//". Answers the text after "//" and the
// blanks that follow, or null for any other line.
const char16_t* CommentText(const char16_t* line)
{
    const char16_t* p = SkipBlanks(line);
    // The second SkipBlanks drops the blanks after the slashes, so "//  note" answers "note".
    return (p[0] == u'/' && p[1] == u'/') ? SkipBlanks(p + 2) : nullptr;
}

bool StartsWith(const char16_t* p, const char16_t* prefix)
{
    return MatchFolded(p, prefix) >= 0;
}

size_t Length(const char16_t* s)
{
    return std::char_traits<char16_t>::length(s);
}

// The three matching messages begin alike: the caller's cursor moves past
// blanks and stays there unless a match moves it further. Null for a record
// that cannot be used.
const char16_t* MatchStart(MSGS_CodeMatch* m)
{
    if (!m || !m->cursor || !*m->cursor)
        return nullptr;
    const char16_t* p = SkipBlanks(*m->cursor);
    *m->cursor = p;
    // The cursor has already moved past blanks even when a null text makes the answer null.
    return m->text ? p : nullptr;
}

bool AppendObject(IArray* array, IStr* s)
{
    // The pointer value itself is the single element appended; a null result from the append means
    // failure.
    return array->ArrayAppend(&s, 1) != nullptr;
}

} // namespace

CCodeTools* CCodeTools::Make()
{
    // The tools take the strings only once both exist and the object is made; until the Detach
    // calls, the holders keep them.
    ObjRef<IStr> scratch(MakeStr());
    ObjRef<IStr> line(MakeStr());
    if (!scratch || !line)
        return nullptr;
    CCodeTools* tools = new (std::nothrow) CCodeTools(scratch.Get(), line.Get());
    if (tools) {
        // The tools hold both now.
        scratch.Detach();
        line.Detach();
    }
    return tools;
}

CCodeTools::CCodeTools(IStr* scratch, IStr* line) : m_scratch(scratch), m_line(line)
{
    // The global table is fetched first when not yet set up, because the constructor writes into
    // it.
    if (!pgp)
        GetGPAdr();
    pgp[hCodeTools] = this;
}

CCodeTools::~CCodeTools()
{
    // The slot is cleared only while it names this object, so a later registration outlives this
    // one.
    if (pgp[hCodeTools] == this)
        pgp[hCodeTools] = nullptr;
    m_line->Release();
    m_scratch->Release();
}

void* CCodeTools::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CodeIs: return IM_RTN_TRUE;
    case MSG_CodeFindClass: return OnFindClass(MPPTR);
    case MSG_CodeWalkClass: return OnWalkClass(MPPTR);
    case MSG_CodeReadDoc: return OnReadDoc(MPPTR);
    case MSG_CodeFindSection: return OnFindSection(MPPTR);
    case MSG_CodeModuleOf: return OnModuleOf(MPPTR);
    case MSG_CodeReadLine: return OnReadLine(MPPTR);
    case MSG_CodeMatchAt: return OnMatchAt(MPPTR);
    case MSG_CodeMatchWord: return OnMatchWord(MPPTR);
    case MSG_CodeFindOnLine: return OnFindOnLine(MPPTR);
    case MSG_CodeReadToken: return OnReadToken(MPPTR);
    case MSG_CodeParseSignature: return OnParseSignature(MPPTR);
    case MSG_CodeSigToStruct: return OnSigToStruct(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CCodeTools::SendSelf(uint32_t id, void* parm)
{
    // Goes through the object registered at hCodeTools when there is one, else through this one.
    IMObject* self = pgp[hCodeTools] ? pgp[hCodeTools] : this;
    return self->Msg(id, parm);
}

uint32_t CCodeTools::ReadLine(const char16_t** cursor, IStr* out, bool skipBlanks)
{
    // The record's third field, the line counter, is null, so nothing is counted.
    MSGS_CodeReadLine m{cursor, out, nullptr, static_cast<uint8_t>(skipBlanks ? 1 : 0)};
    return MsgU32(SendSelf(MSG_CodeReadLine, &m));
}

bool CCodeTools::FindOnLine(const char16_t** cursor, const char16_t* text)
{
    MSGS_CodeMatch m{cursor, text};
    return MsgBool(SendSelf(MSG_CodeFindOnLine, &m));
}

char16_t CCodeTools::ReadToken(const char16_t** cursor, IStr* out)
{
    MSGS_CodeReadToken m{cursor, out};
    return static_cast<char16_t>(MsgU32(SendSelf(MSG_CodeReadToken, &m)));
}

bool CCodeTools::MatchAt(const char16_t** cursor, const char16_t* text)
{
    MSGS_CodeMatch m{cursor, text};
    return MsgBool(SendSelf(MSG_CodeMatchAt, &m));
}

// ---- Finding and walking a class ------------------------------------------

void* CCodeTools::OnFindClass(MSGP)
{
    MPARMPTR(MSGS_CodeFindClass*, pmsg);
    if (!pmsg || !pmsg->group || !pmsg->name)
        return MRTNVAL(-1);
    // Tried in order, stopping at the first that marks any file: "class Name :", then "class
    // DLLEXPORT Name", then "class Name:".
    static const char16_t* const kPatterns[][2] = {
        {u"class ", u" :"},
        {u"class DLLEXPORT ", u""},
        {u"class ", u":"},
    };
    IFileGroup* group = pmsg->group;
    group->FGrpClearMarkA();
    bool marked = false;
    for (const auto& pattern : kPatterns) {
        m_scratch->StrSet(pattern[0]);
        m_scratch->StrAppend(pmsg->name);
        m_scratch->StrAppend(pattern[1]);
        if (group->FGrpMarkA(m_scratch->StrText()) > 0) {
            marked = true;
            break;
        }
    }
    if (!marked)
        return MRTNVAL(-1);
    int32_t cursor = 0;
    // Only the first marked file is used. The answer is the offset in its text of the pattern left
    // in m_scratch, and m_found keeps that file.
    m_found = group->FGrpNextMarkA(&cursor);
    if (!m_found)
        return MRTNVAL(-1);
    const int32_t pos = m_found->text->StrFind(m_scratch->StrText(), 0);
    if (pos < 0)
        return MRTNVAL(-1);
    if (pmsg->found)
        *pmsg->found = m_found;
    return MRTNVAL(pos);
}

namespace {

// Reads the lines of a class body one by one through the text's own scan
// cursor (line mode off), numbering them as it goes.
class BodyReader {
public:
    BodyReader(IStr* text, IStr* line, uint32_t start) : m_text(text), m_line(line)
    {
        // The line holding start seeds the numbering; each Next reports that number and then
        // counts on.
        m_next = text->StrLineOf(start);
        text->StrSetLineMode(false);
        text->StrSetPos(start);
    }

    // The next line into the line string; false at the end of the text.
    bool Next()
    {
        if (m_text->StrGetPos() >= m_text->StrLength())
            return false;
        m_text->StrScanLine(m_line);
        m_number = m_next++;
        return true;
    }

    uint32_t Number() const { return m_number; }
    uint32_t Pos() const { return m_text->StrGetPos(); }

private:
    IStr* m_text;
    IStr* m_line;
    uint32_t m_next;
    uint32_t m_number = 0;
};

} // namespace

void* CCodeTools::OnWalkClass(MSGP)
{
    MPARMPTR(MSGS_CodeMember*, m);
    if (!m || !m->receiver || !m->text || !m->comment || !m->brief || !m->group || !m->declaration)
        return IM_RTN_FALSE;
    IStr* text = m->text;
    m->group->StrClear();
    m->comment->StrClear();
    m->brief->StrClear();

    const uint32_t start = text->StrLineStart(m->line > 0 ? static_cast<uint32_t>(m->line) : 0);
    // The body ends at the first "\n};" after the start, a closing brace at the start of a line;
    // without one there is nothing to walk.
    const int32_t close = text->StrFind(u"\n};", start);
    if (close < 0)
        return IM_RTN_FALSE;
    const uint32_t last = text->StrLineOf(static_cast<uint32_t>(close));

    // Lines of the body pass through a string of the walk's own, so that a
    // receiver may use the service while it is being told of a member.
    ObjRef<IStr> line(MakeStr());
    if (!line)
        return IM_RTN_FALSE;
    BodyReader body(text, line.Get(), start);
    bool any = false;
    bool newComment = true;
    // Lines past the one holding the closing brace end the walk.
    while (body.Next() && body.Number() <= last) {
        if (const char16_t* note = CommentText(line->StrText())) {
            // For example, the lines "// ----", "// Drawing" and "// ----" set the group to
            // "Drawing", and the closing rule is read past unchecked.
            if (StartsWith(note, u"----")) {
                // A group title block: title line, then a closing rule.
                if (!body.Next() || body.Number() > last)
                    break;
                if (const char16_t* title = CommentText(line->StrText())) {
                    m->group->StrSet(title);
                    body.Next();
                    continue;
                }
                // Not a comment after all: a code line, handled below.
            } else if (StartsWith(note, u"====")) {
                continue;
            } else {
                // Comment lines in a row form one comment: the first line is also the brief, and
                // later lines follow after newlines.
                if (newComment) {
                    m->brief->StrSet(note);
                    m->comment->StrSet(note);
                    newComment = false;
                } else {
                    m->comment->StrAppendChar(u'\n');
                    m->comment->StrAppend(note);
                }
                continue;
            }
        }

        newComment = true;
        // Only lines holding "inline " are members. Other code lines leave the held comment in
        // place and only make the next comment line start afresh.
        const int32_t at = line->StrFind(u"inline ", 0);
        if (at < 0)
            continue;
        // The position recorded is the one after the line just read. The offset at + 6 lands on
        // the space after "inline", which SkipBlanks drops.
        m->line = static_cast<int32_t>(body.Pos());
        m->declaration->StrSet(SkipBlanks(line->StrText() + at + 6));
        // The declaration runs on until a line read ends with ")".
        while (line->StrLength() == 0 || line->StrCharAt(line->StrLength() - 1) != u')') {
            if (!body.Next())
                break;
            m->declaration->StrAppendStr(line.Get());
        }
        m->declaration->StrCompactBlanks();
        m->receiver->Msg(MSG_CodeMember, m);
        any = true;
        // Everything is cleared after each report, so a group title applies only to the member
        // that follows it.
        m->comment->StrClear();
        m->brief->StrClear();
        m->group->StrClear();
    }
    return any ? IM_RTN_TRUE : IM_RTN_FALSE;
}

// ---- Documentation blocks and sections ------------------------------------

void* CCodeTools::OnReadDoc(MSGP)
{
    MPARMPTR(MSGS_CodeReadDoc*, m);
    if (!m || !m->text || !m->title || !m->body || !m->handle)
        return IM_RTN_FALSE;
    m->title->StrClear();
    m->body->StrClear();
    m->handle->StrClear();

    const char16_t* c = m->text->StrText();
    // A block must open with a title rule and then a comment line holding the title; any other
    // start answers false with the outputs cleared.
    if (ReadLine(&c, m_line, true) != CODELINE_TITLERULE)
        return IM_RTN_FALSE;
    if (ReadLine(&c, m_line, true) != CODELINE_COMMENT)
        return IM_RTN_FALSE;
    const char16_t* t = m_line->StrText();
    // A title with a "-" keeps only what follows it and its blanks; for example, "CRefList - the
    // list" gives "the list".
    if (FindOnLine(&t, u"-"))
        m->title->StrSet(t);
    else
        m->title->StrSetStr(m_line);

    uint32_t kind = ReadLine(&c, m_line, true);
    // An opening block rule must be followed by comment lines and a closing block rule. Without
    // the closing rule the answer is true, with a title but an empty body.
    if (kind == CODELINE_BLOCKRULE) {
        do
            kind = ReadLine(&c, m_line, true);
        while (kind == CODELINE_COMMENT);
        if (kind != CODELINE_BLOCKRULE)
            return IM_RTN_TRUE;
    }

    // The body repeats the title, then each following comment line, all ended with CRLF, up to the
    // first line that is not a comment.
    m->body->StrSetStr(m->title);
    m->body->StrAppendCRLF();
    for (kind = ReadLine(&c, m_line, true); kind == CODELINE_COMMENT; kind = ReadLine(&c, m_line, true)) {
        m->body->StrAppendStr(m_line);
        m->body->StrAppendCRLF();
        // The token after "singleton handle" becomes the handle. ReadToken clears it first, so a
        // later such line replaces an earlier one.
        const int32_t at = m_line->StrFind(u"singleton handle", 0);
        if (at >= 0) {
            const char16_t* h = m_line->StrText() + at + Length(u"singleton handle");
            ReadToken(&h, m->handle);
        }
    }
    return IM_RTN_TRUE;
}

void* CCodeTools::OnFindSection(MSGP)
{
    MPARMPTR(MSGS_CodeFindSection*, m);
    if (!m || !m->cursor || !*m->cursor || !m->name)
        return IM_RTN_FALSE;
    // A section is a title rule, then a comment whose first n units compare equal to name, then
    // another title rule. The caller's cursor moves past the second rule only on success.
    const uint32_t n = static_cast<uint32_t>(Length(m->name));
    const char16_t* c = *m->cursor;
    for (;;) {
        const uint32_t kind = ReadLine(&c, m_line, true);
        if (kind == CODELINE_END)
            return IM_RTN_FALSE;
        if (kind != CODELINE_TITLERULE)
            continue;
        const uint32_t title = ReadLine(&c, m_line, true);
        if (title == CODELINE_END)
            return IM_RTN_FALSE;
        if (title != CODELINE_COMMENT || m_line->StrCompareN(m->name, n) != 0)
            continue;
        const uint32_t rule = ReadLine(&c, m_line, true);
        if (rule == CODELINE_END)
            return IM_RTN_FALSE;
        if (rule == CODELINE_TITLERULE) {
            *m->cursor = c;
            return IM_RTN_TRUE;
        }
    }
}

void* CCodeTools::OnModuleOf(MSGP)
{
    MPARMPTR(IStr*, text);
    if (!text)
        return IM_RTN_NOTHING;
    // basekit is checked first, so text naming both modules answers 1.
    if (text->StrFind(u"basekit", 0) >= 0)
        return MRTNVAL(1);
    if (text->StrFind(u"panekit", 0) >= 0)
        return MRTNVAL(2);
    return MRTNVAL(3);
}

// ---- Lines and tokens at a cursor -----------------------------------------

void* CCodeTools::OnReadLine(MSGP)
{
    MPARMPTR(MSGS_CodeReadLine*, m);
    if (!m || !m->cursor || !*m->cursor)
        return MRTNVAL(CODELINE_END);
    const char16_t* p = *m->cursor;
    // Empty lines are always passed over, but a line of blanks is passed over only when skipBlanks
    // is set; otherwise it comes back as a code line.
    for (;;) {
        if (m->skipBlanks)
            p = SkipBlanks(p);
        if (*p != u'\n')
            break;
        ++p;   // an empty line is passed over and not counted
    }
    if (*p == 0) {
        *m->cursor = p;
        return MRTNVAL(CODELINE_END);
    }
    const char16_t* end = LineEnd(p);
    uint32_t kind = CODELINE_CODE;
    const char16_t* from = p;
    // Only "//" at the line's start counts, after any skipped blanks. A "-" after it marks a block
    // rule and a "=" a title rule. Rules put nothing in out, yet they are counted.
    if (p[0] == u'/' && p[1] == u'/') {
        from = SkipBlanks(p + 2);
        kind = *from == u'-' ? CODELINE_BLOCKRULE : *from == u'=' ? CODELINE_TITLERULE : CODELINE_COMMENT;
    }
    if ((kind == CODELINE_CODE || kind == CODELINE_COMMENT) && m->out)
        m->out->StrSetN(from, static_cast<uint32_t>(end - from));
    *m->cursor = *end ? end + 1 : end;
    if (m->count)
        ++*m->count;
    return MRTNVAL(kind);
}

void* CCodeTools::OnMatchAt(MSGP)
{
    MPARMPTR(MSGS_CodeMatch*, m);
    const char16_t* p = MatchStart(m);
    // An empty text is refused, since it would match anywhere without moving.
    if (!p || !*m->text)
        return IM_RTN_FALSE;
    const ptrdiff_t n = MatchFolded(p, m->text);
    if (n < 0)
        return IM_RTN_FALSE;
    *m->cursor = SkipBlanks(p + n);
    return IM_RTN_TRUE;
}

void* CCodeTools::OnMatchWord(MSGP)
{
    MPARMPTR(MSGS_CodeMatch*, m);
    const char16_t* p = MatchStart(m);
    if (!p)
        return IM_RTN_FALSE;
    // Source token and word must end at the same index. For example, word "int" matches "int x"
    // and leaves the cursor at "x", but does not match "integer". The cursor steps over the
    // source's delimiter unless it is the terminator.
    for (size_t i = 0;; ++i) {
        const bool tokenEnds = IsDelimiter(p[i]);
        const bool wordEnds = m->text[i] == 0 || IsDelimiter(m->text[i]);
        if (tokenEnds && wordEnds) {
            *m->cursor = p[i] ? p + i + 1 : p + i;
            return IM_RTN_TRUE;
        }
        if (tokenEnds || wordEnds || FoldUpper(p[i]) != FoldUpper(m->text[i]))
            return IM_RTN_FALSE;
    }
}

void* CCodeTools::OnFindOnLine(MSGP)
{
    MPARMPTR(MSGS_CodeMatch*, m);
    const char16_t* p = MatchStart(m);
    if (!p)
        return IM_RTN_FALSE;
    // The search stops at the newline or terminator, so only the rest of the current line is
    // searched.
    for (const char16_t* q = p;; ++q) {
        const ptrdiff_t n = MatchFolded(q, m->text);
        if (n >= 0) {
            *m->cursor = SkipBlanks(q + n);
            return IM_RTN_TRUE;
        }
        if (*q == 0 || *q == u'\n')
            return IM_RTN_FALSE;
    }
}

void* CCodeTools::OnReadToken(MSGP)
{
    MPARMPTR(MSGS_CodeReadToken*, m);
    if (!m || !m->cursor || !*m->cursor)
        return IM_RTN_NOTHING;
    if (m->out)
        m->out->StrClear();
    const char16_t* p = SkipBlanks(*m->cursor);
    const char16_t* from = p;
    // The token is the run of non-delimiters; an empty run leaves out cleared. Blanks after the
    // delimiter are skipped. The answer is the delimiter, with tab given as space, and 0 at the
    // end of the text.
    while (!IsDelimiter(*p))
        ++p;
    if (p > from && m->out)
        m->out->StrSetN(from, static_cast<uint32_t>(p - from));
    const char16_t delimiter = *p;
    if (delimiter)
        p = SkipBlanks(p + 1);
    *m->cursor = p;
    return MRTNVAL(delimiter == u'\t' ? u' ' : delimiter);
}

// ---- Signatures -----------------------------------------------------------

void* CCodeTools::OnParseSignature(MSGP)
{
    MPARMPTR(MSGS_CodeParseSignature*, m);
    if (!m || !m->text || !m->types || !m->names)
        return IM_RTN_FALSE;
    // The arrays hold string pointers; any other element size would cut them.
    if (m->types->ArrayElemSize() != sizeof(IStr*) || m->names->ArrayElemSize() != sizeof(IStr*))
        return IM_RTN_FALSE;
    m->types->ArrayClear();
    m->names->ArrayClear();

    const char16_t* c = m->text->StrText();
    char16_t delimiter = 0;
    // For example, "int Add(int a, int b)" puts "int" in types and "Add" in names, and ends on the
    // "(" delimiter.
    for (IArray* into : {m->types, m->names}) {
        ObjRef<IStr> s(MakeStr());
        if (!s)
            return IM_RTN_FALSE;
        delimiter = ReadToken(&c, s.Get());
        if (!AppendObject(into, s.Get()))
            return IM_RTN_FALSE;
        s.Detach();   // the array holds it now
    }
    // Blanks between the name and "(" come back from ReadToken as a space, so "(" is then matched
    // on its own.
    if (delimiter != u'(' && !(delimiter == u' ' && MatchAt(&c, u"(")))
        return IM_RTN_FALSE;

    for (;;) {
        ObjRef<IStr> type(MakeStr());
        ObjRef<IStr> name(MakeStr());
        // Each parameter is a type token ended by a blank, then a name ended by "," or ")". So
        // "int a, int b)" gives (int, a) and (int, b), while "const int x" answers false because
        // "int" ends with a blank.
        if (!type || !name || ReadToken(&c, type.Get()) != u' ')
            return IM_RTN_FALSE;
        delimiter = ReadToken(&c, name.Get());
        if (delimiter != u',' && delimiter != u')')
            return IM_RTN_FALSE;
        if (!AppendObject(m->types, type.Get()))
            return IM_RTN_FALSE;
        if (!AppendObject(m->names, name.Get())) {
            m->types->ArrayAddCount(-1);   // the type leaves with its name
            return IM_RTN_FALSE;
        }
        // The arrays hold both now.
        type.Detach();
        name.Detach();
        if (delimiter == u')')
            return IM_RTN_TRUE;
    }
}

void* CCodeTools::OnSigToStruct(MSGP)
{
    MPARMPTR(IStr*, text);
    if (!text)
        return IM_RTN_FALSE;
    std::u16string s(text->StrText(), text->StrLength());
    // The first token (the return type) and the blanks after it go.
    size_t skip = 0;
    while (skip < s.size() && !IsBlank(s[skip]))
        ++skip;
    while (skip < s.size() && IsBlank(s[skip]))
        ++skip;
    // Only text up to the first ")" is converted; "};" is added at the very end. For example,
    // "void Add(int a, int b)" becomes "struct MSGS_Add{int a; int b;};".
    for (size_t i = skip; i < s.size(); ++i) {
        if (s[i] == u'(') {
            s[i] = u'{';
        } else if (s[i] == u',') {
            s[i] = u';';
        } else if (s[i] == u')') {
            s[i] = u';';
            break;
        }
    }
    s += u"};";
    text->StrSet((u"struct MSGS_" + s.substr(skip)).c_str());
    return IM_RTN_TRUE;
}

ICodeTools* MakeCodeTools()
{
    return CCodeTools::Make();
}
