/*
 * Tests the code-tools object: line classification, matching and token reading at a cursor, module
 * lookup, turning a signature into a record, signature parsing, doc-block reading, section search,
 * walking a class's inline members and finding a class in a file group. The CodeTools fixture
 * creates the object after KvCoreFixture setup, and the object sits in pgp[hCodeTools]. Cursor
 * methods take a pointer to a const char16_t* and move it through the text; tests check the offset
 * moved. SignatureParts, WalkClass and FindClass add output arrays, output strings or temporary
 * header files on top of that fixture.
 */
#include <basekit.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "KvCoreFixture.h"
#include "KvTestText.h"

namespace fs = std::filesystem;

namespace {

// Converts UTF-16 text to std::string so results compare with plain literals and read in trace
// messages.
std::string Narrow(const char16_t* s)
{
    return KvNarrow(s);
}

std::string Narrow(IStr* s)
{
    return KvNarrow(s->StrText());
}

class CodeTools : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        m_tools = MakeCodeTools();
        ASSERT_NE(m_tools, nullptr);
        // Scratch output string reused by cases that need a result string.
        m_out = MakeStr();
    }
    void TearDown() override
    {
        m_out->Release();
        // Releases only if the slot still holds the object, since LivesInItsSlot releases it
        // itself and the slot then reads null.
        if (pgp[hCodeTools])
            pgp[hCodeTools]->Release();
        KvCoreFixture::TearDown();
    }

    ICodeTools* m_tools = nullptr;
    IStr* m_out = nullptr;
};

TEST_F(CodeTools, LivesInItsSlot)
{
    EXPECT_EQ(pgp[hCodeTools], m_tools);
    EXPECT_TRUE(m_tools->CodeIs());
    // An unknown message id is answered with null.
    EXPECT_EQ(m_tools->Msg(0x54FF, nullptr), nullptr);
    m_tools->Release();
    EXPECT_EQ(pgp[hCodeTools], nullptr);
}

TEST_F(CodeTools, ReadLineClassifiesLines)
{
    struct Case {
        const char16_t* text;
        bool skipBlanks;
        uint32_t kind;
        const char* out;        // expected out, or null when left unchanged
        size_t advance;         // cursor movement
    };
    // With skipBlanks, "\n\n  // ===\nx" skips both blank lines, returns a title rule and leaves
    // the cursor at 11, just past that line; a comment line yields its text after "//" and leading
    // blanks but keeps trailing blanks, as "some text  " shows.
    const Case cases[] = {
        {u"\n\n  // ===\nx", true, CODELINE_TITLERULE, nullptr, 11},
        {u"  // ---- group\n", true, CODELINE_BLOCKRULE, nullptr, 16},
        {u"//   some text  \nnext", false, CODELINE_COMMENT, "some text  ", 17},
        {u"  int a;\nnext", false, CODELINE_CODE, "  int a;", 9},
        {u"  int a;\nnext", true, CODELINE_CODE, "int a;", 9},
        {u"last line", false, CODELINE_CODE, "last line", 9},
        {u"  \n \t \n", true, CODELINE_END, nullptr, 7},
        {u"", false, CODELINE_END, nullptr, 0},
        {u"  // x\n", false, CODELINE_CODE, "  // x", 7},   // without skipping, blanks make it code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        m_out->StrSet(u"unchanged");
        const char16_t* cursor = c.text;
        int32_t count = 0;
        EXPECT_EQ(m_tools->CodeReadLine(&cursor, m_out, &count, c.skipBlanks), c.kind);
        EXPECT_EQ(Narrow(m_out), c.out ? c.out : "unchanged");
        EXPECT_EQ(static_cast<size_t>(cursor - c.text), c.advance);
        // The count grows by one per line returned, not per blank line skipped, and stays 0 at the
        // end.
        EXPECT_EQ(count, c.kind == CODELINE_END ? 0 : 1);
    }
    const char16_t* cursor = u"a\nb\n";
    // Null output and count pointers are accepted, and a null cursor pointer yields the end.
    EXPECT_EQ(m_tools->CodeReadLine(&cursor, nullptr, nullptr, false), CODELINE_CODE);
    EXPECT_EQ(m_tools->CodeReadLine(nullptr, m_out, nullptr, false), CODELINE_END);
}

TEST_F(CodeTools, MatchingAtTheCursor)
{
    enum Op { At, Word, OnLine };
    struct Case {
        Op op;
        const char16_t* text;
        const char16_t* given;
        bool found;
        size_t cursorAfter;
    };
    // At compares case-insensitively after leading blanks and on a match also passes the following
    // blanks ("  Foo  bar" ends at 7); on a miss the cursor stops after the leading blanks. Word
    // needs the match to end the identifier, so "foobar" fails, and passes one delimiter: "foo(x"
    // ends at 4. OnLine searches only the current line, ending past the match and its blanks (6 in
    // "  a - b").
    const Case cases[] = {
        {At, u"  Foo  bar", u"foo", true, 7},
        {At, u"  Foo  bar", u"bar", false, 2},
        {At, u"  Foo", u"", false, 2},
        {At, u"Fo", u"Foo", false, 0},
        {Word, u"foo(x", u"Foo", true, 4},
        {Word, u" foobar", u"Foo", false, 1},
        {Word, u"fo", u"Foo", false, 0},
        {Word, u"foo", u"Foo", true, 3},
        {Word, u"foo:bar", u"FOO:x", true, 4},
        {OnLine, u"  a - b", u"-", true, 6},
        {OnLine, u"  a b\n- c", u"-", false, 2},
        {OnLine, u"abc", u"BC", true, 3},
        {OnLine, u"abc", u"bcd", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text) + " / " + Narrow(c.given));
        const char16_t* cursor = c.text;
        bool found = c.op == At ? m_tools->CodeMatchAt(&cursor, c.given)
                   : c.op == Word ? m_tools->CodeMatchWord(&cursor, c.given)
                                  : m_tools->CodeFindOnLine(&cursor, c.given);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(static_cast<size_t>(cursor - c.text), c.cursorAfter);
    }
}

TEST_F(CodeTools, ReadTokenAnswersItsDelimiter)
{
    struct Case {
        const char16_t* text;
        const char* token;
        char16_t delimiter;
        size_t cursorAfter;
    };
    // The answer is the character after the token, with blanks after it reported as ' ' and
    // skipped, so "int\t  x" ends at 6 on "x"; running off the text answers 0.
    const Case cases[] = {
        {u"  Foo(bar", "Foo", u'(', 6},
        {u"int\t  x", "int", u' ', 6},
        {u"name", "name", 0, 4},
        {u"  ", "", 0, 2},
        {u"(a", "", u'(', 1},
        {u"a.b", "a", u'.', 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        const char16_t* cursor = c.text;
        m_out->StrSet(u"old");
        EXPECT_EQ(m_tools->CodeReadToken(&cursor, m_out), c.delimiter);
        EXPECT_EQ(Narrow(m_out), c.token);
        EXPECT_EQ(static_cast<size_t>(cursor - c.text), c.cursorAfter);
    }
}

TEST_F(CodeTools, ModuleOfATextByItsLibraryName)
{
    struct Case {
        const char16_t* text;
        uint32_t module;
    };
    // Library names match regardless of case, and text naming both panekit and basekit gives 1.
    const Case cases[] = {
        {u"#include <BaseKit/x.h>", 1}, {u"panekit and basekit", 1}, {u"libs/panekit/src", 2}, {u"drawkit", 3},
    };
    for (const Case& c : cases) {
        IStr* s = MakeStr(c.text);
        EXPECT_EQ(m_tools->CodeModuleOf(s), c.module) << Narrow(c.text);
        s->Release();
    }
    // A null string gives module 0.
    EXPECT_EQ(m_tools->CodeModuleOf(nullptr), 0u);
}

TEST_F(CodeTools, SignatureToRecord)
{
    struct Case {
        const char16_t* sig;
        const char* record;
    };
    // The word before "(" becomes MSGS_ plus that word, and each comma-separated parameter becomes
    // a field ending in ";"; an empty list yields "{;}", and a tab works as a separator.
    const Case cases[] = {
        {u"int Foo(int a, int b)", "struct MSGS_Foo{int a; int b;};"},
        {u"void Bar(long x)", "struct MSGS_Bar{long x;};"},
        {u"void\tBaz()", "struct MSGS_Baz{;};"},
    };
    for (const Case& c : cases) {
        IStr* s = MakeStr(c.sig);
        m_tools->CodeSigToStruct(s);
        EXPECT_EQ(Narrow(s), c.record);
        s->Release();
    }
}

class SignatureParts : public CodeTools {
protected:
    void SetUp() override
    {
        CodeTools::SetUp();
        m_types = MakeObjArray(0, true);
        m_names = MakeObjArray(0, true);
    }
    void TearDown() override
    {
        m_types->Release();
        m_names->Release();
        CodeTools::TearDown();
    }
    std::vector<std::string> Words(IArray* a)
    {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < a->ArrayCount(); ++i)
            out.push_back(Narrow(*static_cast<IStr**>(a->ArrayAt(i))));
        return out;
    }
    bool Parse(const char16_t* sig)
    {
        IStr* s = MakeStr(sig);
        bool ok = m_tools->CodeParseSignature(s, m_types, m_names);
        s->Release();
        return ok;
    }
    IArray* m_types = nullptr;
    IArray* m_names = nullptr;
};

TEST_F(SignatureParts, SplitsTypesAndNames)
{
    EXPECT_TRUE(Parse(u"int Foo(int a, char16_t* b)"));
    // types begins with the return type and names with the function name, so entries at the same
    // index pair up.
    EXPECT_EQ(Words(m_types), (std::vector<std::string>{"int", "int", "char16_t*"}));
    EXPECT_EQ(Words(m_names), (std::vector<std::string>{"Foo", "a", "b"}));

    EXPECT_TRUE(Parse(u"void Bar (long x)"));   // a blank before "(" is allowed
    // Only Bar's names remain after the second parse, so each parse empties both arrays before
    // appending.
    EXPECT_EQ(Words(m_names), (std::vector<std::string>{"Bar", "x"}));
}

TEST_F(SignatureParts, FailuresKeepWhatWasAppended)
{
    struct Case {
        const char16_t* sig;
        std::vector<std::string> types, names;
    };
    // An empty parameter list, a missing "(", a parameter without a name and a missing ")" all
    // fail, leaving whatever was appended before the failure.
    const Case cases[] = {
        {u"void Bar()", {"void"}, {"Bar"}},
        {u"int Foo x", {"int"}, {"Foo"}},
        {u"int Foo(int a, b)", {"int", "int"}, {"Foo", "a"}},
        {u"int Foo(int a", {"int"}, {"Foo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.sig));
        EXPECT_FALSE(Parse(c.sig));
        EXPECT_EQ(Words(m_types), c.types);
        EXPECT_EQ(Words(m_names), c.names);
    }
    // Arrays whose elements cannot hold a string pointer are refused.
    IArray* narrow = MakeArray(4, 0, 0);
    IStr* s = MakeStr(u"int Foo(int a)");
    EXPECT_FALSE(m_tools->CodeParseSignature(s, narrow, m_names));
    // The refused array gains no elements.
    EXPECT_EQ(narrow->ArrayCount(), 0u);
    s->Release();
    narrow->Release();
}

TEST_F(CodeTools, ReadDocBlock)
{
    IStr* text = MakeStr(
        u"// ==========\n"
        u"// Widgets - The widget maker\n"
        u"// ----------\n"
        u"// summary line\n"
        u"// ----------\n"
        u"// Makes widgets.\n"
        u"//   Its singleton handle  hWidgets, in slot 9.\n"
        u"int x;\n"
        u"// not part of it\n");
    IStr* title = MakeStr();
    IStr* body = MakeStr();
    IStr* handle = MakeStr();
    // The title is taken from the line after the opening "=" rule, after its "Name - " part. The
    // summary between the two "-" rules is dropped, and the body is the title plus each later
    // comment line, trimmed and CRLF-ended. It stops at the first code line, and the handle is the
    // name from the "singleton handle" line.
    EXPECT_TRUE(m_tools->CodeReadDoc(text, title, body, handle));
    EXPECT_EQ(Narrow(title), "The widget maker");
    EXPECT_EQ(Narrow(body), "The widget maker\r\nMakes widgets.\r\nIts singleton handle  hWidgets, in slot 9.\r\n");
    EXPECT_EQ(Narrow(handle), "hWidgets");

    struct Case {
        const char16_t* text;
        bool ok;
        const char* title;
        const char* body;
    };
    // Without "-" rules the line after the title is dropped. A leading "-" rule or a code line in
    // place of the title fails with empty outputs. When code arrives before a summary's closing
    // rule, the call succeeds with an empty body.
    const Case cases[] = {
        {u"// ===\n// Plain title\n// dropped\n// body\n", true, "Plain title", "Plain title\r\nbody\r\n"},
        {u"// ===\n// T\n// ===\n// body\n", true, "T", "T\r\nbody\r\n"},
        {u"// ---\n// T\n", false, "", ""},
        {u"// ===\nint x;\n", false, "", ""},
        {u"// ===\n// T\n// ---\n// a\nint x;\n", true, "T", ""},
        {u"// ===\n// T\n// ---\n// ---\nint x;\n", true, "T", "T\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        text->StrSet(c.text);
        EXPECT_EQ(m_tools->CodeReadDoc(text, title, body, handle), c.ok);
        EXPECT_EQ(Narrow(title), c.title);
        EXPECT_EQ(Narrow(body), c.body);
        // No case has a handle line, so the handle comes back empty each time.
        EXPECT_EQ(Narrow(handle), "");
    }
    for (IStr* s : {text, title, body, handle})
        s->Release();
}

TEST_F(CodeTools, FindSectionMovesPastTheTitleBlock)
{
    const char16_t* text =
        u"// ====\n"
        u"// Drawing helpers\n"
        u"int a;\n"            // no closing rule: not a title block
        u"// ====\n"
        u"// Drawing\n"
        u"// ====\n"
        u"int b;\n";
    const char16_t* cursor = text;
    // Only a title block closed by a second "=" rule counts, so "Drawing helpers" is passed over.
    // The name matches regardless of case, and the cursor lands just after the closing rule.
    EXPECT_TRUE(m_tools->CodeFindSection(&cursor, u"drawing"));
    EXPECT_EQ(Narrow(cursor), "int b;\n");

    cursor = text;
    EXPECT_FALSE(m_tools->CodeFindSection(&cursor, u"Printing"));
    // When no section matches, the cursor is left where it started.
    EXPECT_EQ(cursor, text);
}

// Collects what the walk reports.
class MemberLog : public IMObject {
public:
    struct Member {
        std::string comment, brief, group, declaration;
        int32_t line;
    };
    // Records every MSG_CodeMember report as plain strings and answers null.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_CodeMember) {
            auto* m = static_cast<MSGS_CodeMember*>(parm);
            members.push_back({Narrow(m->comment), Narrow(m->brief), Narrow(m->group), Narrow(m->declaration), m->line});
        }
        return nullptr;
    }
    std::vector<Member> members;
};

class WalkClass : public CodeTools {
protected:
    void SetUp() override
    {
        CodeTools::SetUp();
        for (IStr** s : {&m_comment, &m_brief, &m_groupTitle, &m_decl})
            *s = MakeStr();
    }
    void TearDown() override
    {
        for (IStr* s : {m_comment, m_brief, m_groupTitle, m_decl})
            s->Release();
        CodeTools::TearDown();
    }
    bool Walk(const char16_t* header, int32_t line)
    {
        IStr* text = MakeStr(header);
        // The log receives the reports; the four output strings and the starting line are passed
        // along with the header text.
        MSGS_CodeMember m{&m_log, text, m_comment, m_brief, m_groupTitle, m_decl, line};
        bool any = m_tools->CodeWalkClass(&m);
        text->Release();
        return any;
    }
    MemberLog m_log;
    IStr* m_comment = nullptr;
    IStr* m_brief = nullptr;
    IStr* m_groupTitle = nullptr;
    IStr* m_decl = nullptr;
};

TEST_F(WalkClass, ReportsInlineMembersWithTheirCommentsAndGroup)
{
    const char16_t* header =
        u"#pragma once\n"                                   // 0
        u"class IThing : public IMObject {\n"               // 1
        u"public:\n"                                        // 2
        u"    // ----------------\n"                        // 3
        u"    // Drawing\n"                                 // 4
        u"    // ----------------\n"                        // 5
        u"    // Draws the thing.\n"                        // 6
        u"    // Twice if asked.\n"                         // 7
        u"    INLINE   void Draw(int  a)\n"                 // 8
        u"    { Msg(1, 0); }\n"                             // 9
        u"    // ==== ignored\n"                            // 10
        u"    // Sizes it.\n"                               // 11
        u"    int m_x;\n"                                   // 12
        u"    inline bool Size(int w,\n"                    // 13
        u"                     int   h,\n"                  // 14
        u"                     int d)\n"                    // 15
        u"    { return true; }\n"                           // 16
        u"};\n"                                             // 17
        u"inline void After()\n";                           // 18
    ASSERT_TRUE(Walk(header, 1));
    ASSERT_EQ(m_log.members.size(), 2u);
    const auto& draw = m_log.members[0];
    // The group comes from the text between the two "-" rules that come before Draw.
    EXPECT_EQ(draw.group, "Drawing");
    EXPECT_EQ(draw.brief, "Draws the thing.");
    // The brief is the first comment line, and the comment joins all lines with "\n". The
    // declaration drops INLINE and collapses runs of blanks.
    EXPECT_EQ(draw.comment, "Draws the thing.\nTwice if asked.");
    EXPECT_EQ(draw.declaration, "void Draw(int a)");
    // The reported line is checked against the character offset of Draw's body line in the header.
    EXPECT_EQ(draw.line, static_cast<int32_t>(std::u16string(header).find(u"    { Msg")));
    const auto& size = m_log.members[1];
    // After the "====" line, Size is reported with an empty group.
    EXPECT_EQ(size.group, "");
    EXPECT_EQ(size.brief, "Sizes it.");   // the data member between does not end the comment's use
    // Parameters spread over three lines are joined into one declaration with single blanks.
    EXPECT_EQ(size.declaration, "bool Size(int w, int h, int d)");
    // The declaration string passed in is left holding the last member's declaration.
    EXPECT_EQ(Narrow(m_decl), "bool Size(int w, int h, int d)");
}

TEST_F(WalkClass, NothingWithoutAClosingBrace)
{
    // The walk fails when the class never closes and also when it closes without any inline
    // member; nothing is reported either way.
    EXPECT_FALSE(Walk(u"class A {\n  inline void F()\n", 0));
    EXPECT_FALSE(Walk(u"class A {\n  int x;\n};\n", 0));
    EXPECT_TRUE(m_log.members.empty());
}

class FindClass : public CodeTools {
protected:
    void SetUp() override
    {
        CodeTools::SetUp();
        // Three headers under $HOME/hdr give one each of "Name: Base", "Name : Base" after a blank
        // line, and an extra word between "class" and the name.
        m_root = fs::path(std::getenv("HOME")) / "hdr";
        KvWriteBytes(m_root / "one.h", "// one\nclass Foo: public Bar {\n};\n");
        KvWriteBytes(m_root / "two.h", "// two\n\nclass Baz : public Bar {\n};\n");
        KvWriteBytes(m_root / "three.h", "class DLLEXPORT Qux\n{\n};\n");
        m_group = MakeFileGroup();
        m_group->FGrpAddSpec(KvWide(m_root.string() + "/*.h").c_str());
        ASSERT_EQ(m_group->FGrpBuild(), 3u);
    }
    void TearDown() override
    {
        m_group->Release();
        fs::remove_all(m_root);
        CodeTools::TearDown();
    }
    fs::path m_root;
    IFileGroup* m_group = nullptr;
};

TEST_F(FindClass, EachPatternInTurn)
{
    struct Case {
        const char16_t* name;
        const char* file;
        int32_t pos;
    };
    const Case cases[] = {
        {u"Foo", "one.h", 7},
        {u"baz", "two.h", 8},
        {u"Qux", "three.h", 0},
        {u"Missing", nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        FGRPENTRY* found = nullptr;
        // The result is the offset of the "class" line: 7 past "// one\n" and 8 past "// two\n\n".
        // Names match regardless of case, and a missing class gives -1 with no entry.
        EXPECT_EQ(m_tools->CodeFindClass(m_group, c.name, &found), c.pos);
        if (c.file) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(Narrow(found->path), (m_root / c.file).string());
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
    // A null group gives -1 even when the entry pointer is null.
    EXPECT_EQ(m_tools->CodeFindClass(nullptr, u"Foo", nullptr), -1);
}

} // namespace
