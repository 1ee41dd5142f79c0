#include "docsvc/CXmlParser.h"

#include "basekit/strings/IStr.h"

namespace {

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsNameStart(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u':' || c == u'_';
}

bool IsNameChar(char16_t c)
{
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

// The five references every XML reader knows, each between "&" and ";".
struct Reference {
    const char16_t* name;
    uint32_t length;
    char16_t ch;
};
constexpr Reference kReferences[] = {
    {u"lt", 2, u'<'}, {u"gt", 2, u'>'}, {u"quot", 4, u'"'}, {u"apos", 4, u'\''}, {u"amp", 3, u'&'},
};

constexpr char16_t kDoctype[] = u"DOCTYPE";

} // namespace

XMLERROR ParseXML(IMObject* receiver, IStr* text, XMLERROR* error)
{
    const char16_t* s = text ? text->StrText() : nullptr;
    uint32_t length = s ? text->StrLength() : 0;
    XMLERROR result = XMLERR_NO_TEXT;
    if (s && length && s[0]) {
        // The text ends at its length or at a 0 unit inside it, whichever comes first.
        const char16_t* end = s;
        while (end < s + length && *end)
            ++end;
        CXmlParser parser(receiver, s, end);
        result = parser.Run();
    }
    if (error)
        *error = result;
    return result;
}

CXmlParser::CXmlParser(IMObject* receiver, const char16_t* text, const char16_t* end)
    : m_receiver(receiver), m_pos(text), m_end(end)
{
}

void CXmlParser::Send(uint32_t id, const void* parm)
{
    if (m_receiver)
        m_receiver->Msg(id, const_cast<void*>(parm));
}

// --- the top level ---------------------------------------------------------------

XMLERROR CXmlParser::Run()
{
    while (m_pos < m_end) {
        Token t = Next();
        bool ok = true;
        if (t == TOK_ERROR) {
            m_error = XMLERR_TOP_LEVEL;
            break;
        }
        if (t == TOK_PI_OPEN)
            ok = ParsePI();
        else if (t == TOK_DECL_OPEN)
            ok = ParseDoctype();
        else if (t == TOK_OPEN)
            ok = ParseElement();
        else
            m_error = XMLERR_TOP_LEVEL;   // a stray token: noted, and reading goes on
        if (!ok)
            break;
        SkipBlanks();
    }
    MSGS_XmlDone done{m_error, m_pos};
    Send(MSG_XmlDone, &done);
    return m_error;
}

bool CXmlParser::Expected(Token got, XMLERROR error)
{
    if (got != TOK_ERROR)
        m_error = error;
    return false;
}

// --- elements --------------------------------------------------------------------

// After "<": the element and everything inside it, up to its end tag.
bool CXmlParser::ParseElement()
{
    m_open.clear();
    for (;;) {
        bool empty = false;
        if (!ParseStartTag(&empty))
            return false;
        if (empty) {
            if (m_open.empty())
                return true;
        }
        // Content, token by token, until a child starts or the innermost element ends.
        for (;;) {
            Token t = Next();
            if (t == TOK_ERROR)
                return false;
            if (t == TOK_OPEN)
                break;
            if (t == TOK_END_OPEN) {
                if (!ParseEndTag())
                    return false;
                if (m_open.empty())
                    return true;
                continue;
            }
            // Content is written as quoted strings; any other token repeats the last value.
            SendText(MSG_XmlText, m_value);
        }
    }
}

bool CXmlParser::ParseStartTag(bool* empty)
{
    Token t = Next();
    if (t != TOK_NAME)
        return Expected(t, XMLERR_NAME_EXPECTED);
    std::u16string name = m_name;
    SendText(MSG_XmlElemStart, name);
    if (!ParseAttributes())
        return false;
    t = Next();
    if (t == TOK_EMPTY_CLOSE) {
        SendText(MSG_XmlElemEnd, name);
        *empty = true;
        return true;
    }
    if (t != TOK_CLOSE)
        return Expected(t, XMLERR_START_NOT_CLOSED);
    m_open.push_back(std::move(name));
    *empty = false;
    return true;
}

// After "</": the name of the innermost open element, then ">".
bool CXmlParser::ParseEndTag()
{
    Token t = Next();
    if (t != TOK_NAME)
        return Expected(t, XMLERR_NAME_EXPECTED);
    if (m_name != m_open.back()) {
        m_error = XMLERR_END_MISMATCH;
        return false;
    }
    t = Next();
    if (t != TOK_CLOSE)
        return Expected(t, XMLERR_END_NOT_CLOSED);
    SendText(MSG_XmlElemEnd, m_open.back());
    m_open.pop_back();
    return true;
}

// name = "value" pairs for as long as names follow; the first other token is
// left for the caller.
bool CXmlParser::ParseAttributes()
{
    for (;;) {
        Token t = Next();
        if (t != TOK_NAME) {
            PushBack();
            return true;
        }
        std::u16string name = m_name;
        t = Next();
        if (t != TOK_EQ)
            return Expected(t, XMLERR_EQ_EXPECTED);
        t = Next();
        if (t != TOK_STRING)
            return Expected(t, XMLERR_VALUE_EXPECTED);
        MSGS_XmlAttr attr{name.c_str(), m_value.c_str()};
        Send(MSG_XmlAttr, &attr);
    }
}

// After "<?": a target name, attributes, "?>".
bool CXmlParser::ParsePI()
{
    Token t = Next();
    if (t != TOK_NAME)
        return Expected(t, XMLERR_NAME_EXPECTED);
    std::u16string target = m_name;
    SendText(MSG_XmlPIStart, target);
    if (!ParseAttributes())
        return false;
    t = Next();
    if (t != TOK_PI_CLOSE)
        return Expected(t, XMLERR_PI_NOT_CLOSED);
    SendText(MSG_XmlPIEnd, target);
    return true;
}

// After "<!": DOCTYPE, the root name, then names and strings up to ">".
bool CXmlParser::ParseDoctype()
{
    Token t = Next();
    if (t != TOK_NAME || m_name != kDoctype)
        return Expected(t, XMLERR_NOT_DOCTYPE);
    t = Next();
    if (t != TOK_NAME)
        return Expected(t, XMLERR_DOCTYPE_NAME);
    std::u16string root = m_name;
    SendText(MSG_XmlDoctypeStart, root);
    for (;;) {
        t = Next();
        if (t == TOK_CLOSE)
            break;
        if (t == TOK_NAME)
            SendText(MSG_XmlDoctypeWord, m_name);
        else if (t == TOK_STRING)
            SendText(MSG_XmlDoctypeString, m_value);
        else
            return Expected(t, XMLERR_DOCTYPE_BODY);
    }
    SendText(MSG_XmlDoctypeEnd, root);
    return true;
}

// --- tokens ----------------------------------------------------------------------

CXmlParser::Token CXmlParser::Next()
{
    if (m_pushed) {
        m_pushed = false;
        return m_token;
    }
    // A comment is reported where it stands and the token after it read in its place.
    do
        m_token = ReadToken();
    while (m_token == TOK_COMMENT);
    return m_token;
}

void CXmlParser::SkipBlanks()
{
    while (m_pos < m_end && IsBlank(*m_pos))
        ++m_pos;
}

CXmlParser::Token CXmlParser::Fail(XMLERROR error)
{
    m_error = error;
    return TOK_ERROR;
}

CXmlParser::Token CXmlParser::ReadToken()
{
    SkipBlanks();
    if (m_pos >= m_end)
        return Fail(XMLERR_BAD_CHAR);   // the end of the text starts no token
    char16_t c = *m_pos++;
    switch (c) {
    case u'<': return ReadAfterLt();
    case u'/':
        if (m_pos < m_end && *m_pos == u'>') {
            ++m_pos;
            return TOK_EMPTY_CLOSE;
        }
        return Fail(XMLERR_SLASH);
    case u'?':
        if (m_pos < m_end && *m_pos == u'>') {
            ++m_pos;
            return TOK_PI_CLOSE;
        }
        return Fail(XMLERR_QUESTION);
    case u'=': return TOK_EQ;
    case u'>': return TOK_CLOSE;
    case u'"':
    case u'\'': return ReadQuoted(c);
    }
    --m_pos;
    if (IsNameStart(c))
        return ReadName();
    return Fail(XMLERR_BAD_CHAR);
}

CXmlParser::Token CXmlParser::ReadAfterLt()
{
    if (m_pos >= m_end)
        return Fail(XMLERR_LT_AT_END);
    switch (*m_pos) {
    case u'!':
        ++m_pos;
        if (m_pos < m_end && *m_pos == u'-') {
            if (m_pos + 1 < m_end && m_pos[1] == u'-') {
                m_pos += 2;
                return ReadComment();
            }
            return Fail(XMLERR_BAD_COMMENT);
        }
        return TOK_DECL_OPEN;
    case u'/': ++m_pos; return TOK_END_OPEN;
    case u'?': ++m_pos; return TOK_PI_OPEN;
    }
    return TOK_OPEN;
}

// After "<!--": the text up to "-->", reported at once.
CXmlParser::Token CXmlParser::ReadComment()
{
    for (const char16_t* p = m_pos; p + 2 < m_end; ++p) {
        if (p[0] == u'-' && p[1] == u'-' && p[2] == u'>') {
            m_comment.assign(m_pos, p);
            m_pos = p + 3;
            SendText(MSG_XmlComment, m_comment);
            return TOK_COMMENT;
        }
    }
    m_pos = m_end;
    return Fail(XMLERR_BAD_COMMENT);
}

// After the opening quote: the value up to the same quote, with the five
// references replaced; anything else, a lone "&" included, is kept as it stands.
CXmlParser::Token CXmlParser::ReadQuoted(char16_t quote)
{
    m_value.clear();
    while (m_pos < m_end) {
        char16_t c = *m_pos++;
        if (c == quote)
            return TOK_STRING;
        if (c == u'&') {
            for (const Reference& r : kReferences) {
                const char16_t* semi = m_pos + r.length;
                if (semi < m_end && *semi == u';' && std::u16string_view(m_pos, r.length) == r.name) {
                    c = r.ch;
                    m_pos = semi + 1;
                    break;
                }
            }
        }
        m_value.push_back(c);
    }
    return Fail(XMLERR_OPEN_QUOTE);
}

CXmlParser::Token CXmlParser::ReadName()
{
    const char16_t* start = m_pos;
    while (m_pos < m_end && IsNameChar(*m_pos))
        ++m_pos;
    m_name.assign(start, m_pos);
    return TOK_NAME;
}
