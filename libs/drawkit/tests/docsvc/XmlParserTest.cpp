// The XML reader against whole event sequences: each case gives a text, the
// events it must send and the result it must return.
#include "XmlRecorder.h"

#include <KvCoreFixture.h>

#include <string>
#include <vector>

namespace {

// One table row: the text given to the parser, every event the recorder must hold in order, and
// the result code the parse must end with.
struct ParseCase {
    const char* label;
    std::u16string text;
    std::vector<std::string> events;
    // The same code appears as the number on the closing "done" event, so "done 9" in a row pairs
    // with XMLERR_END_MISMATCH.
    XMLERROR result;
};

class XmlParserTest : public KvCoreFixture {
protected:
    // Both the returned code and the one written through result are checked to agree, so each case
    // tests both ways the outcome leaves the parser; result must not be null here because it is
    // read after the call.
    std::vector<std::string> Parse(const std::u16string& text, XMLERROR* result)
    {
        ObjRef<IStr> s(MakeStr(text.c_str()));
        XmlRecorder rec;
        // The recorder is new for each call, so events never leak from one case into the next.
        XMLERROR returned = ParseXML(&rec, s.Get(), result);
        EXPECT_EQ(returned, *result);
        return rec.events;
    }
};

// A failing parse stops sending events at the error and then sends its done event, as in "<a></b>"
// giving only "start a" before "done 9". A stray top-level token does not stop it: "> <a/>" still
// sends the start and end of a before reporting XMLERR_TOP_LEVEL.
const std::vector<ParseCase> kCases = {
    {"empty text sends nothing", u"", {}, XMLERR_NO_TEXT},
    {"empty element with an attribute", u"<a b=\"1\"/>", {"start a", "attr b=1", "end a", "done 0"}, XMLERR_NONE},
    {"the ampersand reference in content",
     u"<a> \"x &amp; y\" </a>",
     {"start a", "text x & y", "end a", "done 0"},
     XMLERR_NONE},
    {"a lone &lt stays as written", u"<a b=\"&lt\"/>", {"start a", "attr b=&lt", "end a", "done 0"}, XMLERR_NONE},
    {"all five references", u"<a b='&lt;&gt;&quot;&apos;&amp;'/>",
     {"start a", "attr b=<>\"'&", "end a", "done 0"}, XMLERR_NONE},
    {"a lone ampersand", u"<a b=\"x & y\"/>", {"start a", "attr b=x & y", "end a", "done 0"}, XMLERR_NONE},
    {"mismatched end tag", u"<a></b>", {"start a", "done 9"}, XMLERR_END_MISMATCH},
    {"end tag names compare with case", u"<a></A>", {"start a", "done 9"}, XMLERR_END_MISMATCH},
    {"whitespace only", u" \r\n\t ", {"done 21"}, XMLERR_TOP_LEVEL},
    {"a bare word after the root", u"<a/> x", {"start a", "end a", "done 21"}, XMLERR_TOP_LEVEL},
    {"nested elements and their text",
     u"<?xml version=\"1.0\"?>\r\n<d n = \"f\">\r\n  <e id=\"1\"t=\"L\">\r\n    <k> \"v\" </k>\r\n  </e>\r\n</d>\r\n",
     {"pi xml", "attr version=1.0", "/pi xml", "start d", "attr n=f", "start e", "attr id=1", "attr t=L", "start k",
      "text v", "end k", "end e", "end d", "done 0"},
     XMLERR_NONE},
    {"a bare word in content repeats the last value", u"<a b=\"q\">w</a>",
     {"start a", "attr b=q", "text q", "end a", "done 0"}, XMLERR_NONE},
    {"doctype with words and strings", u"<!DOCTYPE r SYSTEM \"x.dtd\"><r/>",
     {"doctype r", "word SYSTEM", "string x.dtd", "/doctype r", "start r", "end r", "done 0"}, XMLERR_NONE},
    {"comments are reported where they stand", u"<a><!-- c - d --></a>",
     {"start a", "comment  c - d ", "end a", "done 0"}, XMLERR_NONE},
    {"text ends after <", u"<a><", {"start a", "done 1"}, XMLERR_LT_AT_END},
    {"an unreadable token at the top level", u"<", {"done 21"}, XMLERR_TOP_LEVEL},
    {"<!- without a second minus", u"<a><!-x></a>", {"start a", "done 2"}, XMLERR_BAD_COMMENT},
    {"comment without its end", u"<a><!-- open", {"start a", "done 2"}, XMLERR_BAD_COMMENT},
    {"unclosed quoted value", u"<a b=\"1/>", {"start a", "done 3"}, XMLERR_OPEN_QUOTE},
    {"slash without >", u"<a/ >", {"start a", "done 4"}, XMLERR_SLASH},
    {"question mark without >", u"<?p ? >", {"pi p", "done 5"}, XMLERR_QUESTION},
    {"a character that starts no token", u"<a>#</a>", {"start a", "done 6"}, XMLERR_BAD_CHAR},
    {"element without a name", u"<=>", {"done 8"}, XMLERR_NAME_EXPECTED},
    {"end tag not closed", u"<a></a =", {"start a", "done 10"}, XMLERR_END_NOT_CLOSED},
    {"start tag not closed", u"<a b=\"1\" = >", {"start a", "attr b=1", "done 11"}, XMLERR_START_NOT_CLOSED},
    {"attribute without =", u"<a b \"1\">", {"start a", "done 12"}, XMLERR_EQ_EXPECTED},
    {"attribute without a value", u"<a b=c>", {"start a", "done 13"}, XMLERR_VALUE_EXPECTED},
    {"instruction not closed", u"<?p a=\"1\">", {"pi p", "attr a=1", "done 17"}, XMLERR_PI_NOT_CLOSED},
    {"doctype without a root name", u"<!DOCTYPE \"r\">", {"done 18"}, XMLERR_DOCTYPE_NAME},
    {"doctype holding something else", u"<!DOCTYPE r = >", {"doctype r", "done 19"}, XMLERR_DOCTYPE_BODY},
    {"<! with another name", u"<!ELEMENT r>", {"done 20"}, XMLERR_NOT_DOCTYPE},
    {"doctype name compares with case", u"<!doctype r>", {"done 20"}, XMLERR_NOT_DOCTYPE},
    {"text ends inside an element", u"<a><b>", {"start a", "start b", "done 6"}, XMLERR_BAD_CHAR},
    {"a stray top-level token does not stop the parse", u"> <a/>",
     {"start a", "end a", "done 21"}, XMLERR_TOP_LEVEL},
};

TEST_F(XmlParserTest, EachTextSendsItsEventsAndResult)
{
    // All cases share one test, so the label streamed after each check names the case that failed.
    for (const ParseCase& c : kCases) {
        // Starting from XMLERR_NONE means a case that expects an error passes only if the parser
        // really writes one.
        XMLERROR result = XMLERR_NONE;
        std::vector<std::string> events = Parse(c.text, &result);
        EXPECT_EQ(events, c.events) << c.label;
        EXPECT_EQ(result, c.result) << c.label;
    }
}

// A null string is treated like the empty one: XMLERR_NO_TEXT, and not even a done event reaches
// the receiver.
TEST_F(XmlParserTest, NullTextIsNoTextAndSendsNothing)
{
    XmlRecorder rec;
    XMLERROR result = XMLERR_NONE;
    EXPECT_EQ(ParseXML(&rec, nullptr, &result), XMLERR_NO_TEXT);
    EXPECT_EQ(result, XMLERR_NO_TEXT);
    EXPECT_TRUE(rec.events.empty());
}

// Values, names and comments beyond the sizes a fixed buffer would have held
// come through whole.
TEST_F(XmlParserTest, LongValuesNamesAndCommentsReadBackWhole)
{
    std::u16string value(40000, u'v');
    std::u16string name(1000, u'n');
    std::u16string comment(20000, u'c');
    std::u16string text = u"<" + name + u" k=\"" + value + u"\"><!--" + comment + u"--></" + name + u">";
    XMLERROR result = XMLERR_NONE;
    std::vector<std::string> events = Parse(text, &result);
    ASSERT_EQ(result, XMLERR_NONE);
    // Five events are start, attr, comment, end and done; only the first three carry the long
    // texts, so only those are compared.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0], "start " + std::string(1000, 'n'));
    EXPECT_EQ(events[1], "attr k=" + std::string(40000, 'v'));
    EXPECT_EQ(events[2], "comment " + std::string(20000, 'c'));
}

TEST_F(XmlParserTest, DeepNestingIsReadWithoutRecursion)
{
    // Each level sends one start and one end, so the expected count is 2 × 200000 + 1 = 400001
    // including the done event.
    constexpr int kDepth = 200000;
    std::u16string text;
    for (int i = 0; i < kDepth; ++i)
        text += u"<a>";
    for (int i = 0; i < kDepth; ++i)
        text += u"</a>";
    // Starting from an error value means success has to be written by the parser, not left over
    // from the initial value.
    XMLERROR result = XMLERR_NO_TEXT;
    std::vector<std::string> events = Parse(text, &result);
    EXPECT_EQ(result, XMLERR_NONE);
    EXPECT_EQ(events.size(), 2u * kDepth + 1);
}

TEST_F(XmlParserTest, DoneReportsWhereParsingStopped)
{
    // A receiver that keeps only the position carried by the done event and ignores every other
    // message.
    struct StopAt : IMObject {
        const char16_t* at = nullptr;
        void* Msg(uint32_t id, void* parm) override
        {
            if (id == MSG_XmlDone)
                at = static_cast<MSGS_XmlDone*>(parm)->at;
            return nullptr;
        }
    } rec;
    ObjRef<IStr> s(MakeStr(u"<a></b> tail"));
    // No result pointer is passed, so the parse must run without one; its return value is not used
    // here.
    ParseXML(&rec, s.Get(), nullptr);
    ASSERT_NE(rec.at, nullptr);
    // Counting the units <, a, >, <, /, b puts offset 6 on the > of the bad end tag, so " tail" is
    // never read; the pointer is measured inside the string's own buffer from StrText.
    EXPECT_EQ(rec.at - s->StrText(), 6);   // just after the mismatched name
}

} // namespace
