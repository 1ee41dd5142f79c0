#pragma once
// The state of one ParseXML call: the tokenizer over the text and the
// grammar of the top level, elements, processing instructions and DOCTYPE
// declarations. Element nesting is kept in a stack of names rather than in
// recursion, so that a deeply nested text cannot exhaust the call stack.

#include <cstdint>
#include <string>
#include <vector>

#include "drawkit/docsvc/XmlParser.h"

class CXmlParser {
public:
    CXmlParser(IMObject* receiver, const char16_t* text, const char16_t* end);

    XMLERROR Run();

private:
    enum Token : uint32_t {
        TOK_PI_OPEN = 1,      // "<?"
        TOK_DECL_OPEN = 2,    // "<!", not a comment
        TOK_END_OPEN = 3,     // "</"
        TOK_OPEN = 4,         // "<"
        TOK_PI_CLOSE = 5,     // "?>"
        TOK_EMPTY_CLOSE = 6,  // "/>"
        TOK_COMMENT = 7,      // a comment, already reported
        TOK_CLOSE = 8,        // ">"
        TOK_NAME = 9,
        TOK_STRING = 10,
        TOK_EQ = 11,
        TOK_ERROR = 12,
    };

    Token Next();
    void PushBack() { m_pushed = true; }
    Token ReadToken();
    Token ReadAfterLt();
    Token ReadComment();
    Token ReadQuoted(char16_t quote);
    Token ReadName();
    Token Fail(XMLERROR error);
    void SkipBlanks();

    bool ParseElement();
    bool ParseStartTag(bool* empty);
    bool ParseEndTag();
    bool ParseAttributes();
    bool ParsePI();
    bool ParseDoctype();
    // Records the error unless the tokenizer already gave a more precise one.
    bool Expected(Token got, XMLERROR error);

    void Send(uint32_t id, const void* parm);
    void SendText(uint32_t id, const std::u16string& s) { Send(id, s.c_str()); }

    IMObject* m_receiver;
    const char16_t* m_pos;
    const char16_t* m_end;
    XMLERROR m_error = XMLERR_NONE;
    bool m_pushed = false;
    Token m_token = TOK_ERROR;
    std::u16string m_name;      // the last name read
    std::u16string m_value;     // the decoded value of the last quoted string
    std::u16string m_comment;
    std::vector<std::u16string> m_open;   // names of the open elements
};
