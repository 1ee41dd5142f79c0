// Mail messages: composed ones written in MIME form, received ones read
// field by field and part by part, and the encodings between.
#include <KvCoreFixture.h>

#include <cstring>
#include <regex>
#include <string>

#include "basekit/protocol/NetMsgs.h"
#include "mail/CEMail.h"
#include "mail/MimeText.h"
#include "service/CWirehub.h"

namespace {

// Each test gets a fresh CWirehub to compose mail through; TearDown gives up the fixture's
// reference to it.
class MailTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        net = new CWirehub();
    }
    void TearDown() override
    {
        net->Release();
        KvCoreFixture::TearDown();
    }
    // The composed mail comes back as the reply to MSG_NetEMailNew, and the caller owns it.
    IMObject* Compose(const char16_t* subject, const char16_t* body)
    {
        MSGS_NetEMailNew m{subject, body};
        return static_cast<IMObject*>(net->Msg(MSG_NetEMailNew, &m));
    }
    // Writes the mail with the given To and optional CC into a string. Each UTF-16 unit is
    // narrowed to one char, which the checks rely on since written mail is ASCII.
    static std::string Written(IMObject* mail, const char16_t* to, const char16_t* cc)
    {
        ObjRef<IStr> out(MakeStr());
        ObjRef<IStr> toS(MakeStr(to));
        // A null CC reaches the mail as a null string, which leaves the CC field out.
        ObjRef<IStr> ccS(cc ? MakeStr(cc) : nullptr);
        MSGS_NetEMailWrite w{out.Get(), toS.Get(), ccS.Get()};
        mail->Msg(MSG_NetEMailWrite, &w);
        std::string s;
        for (uint32_t i = 0; i < out->StrLength(); ++i)
            s += char(out->StrText()[i]);
        return s;
    }
    // Builds a received mail straight from raw bytes, the way a fetched message is parsed.
    static IMObject* Received(const std::string& raw)
    {
        return new CEMail(reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
    }
    // Takes over the string a field query returns; "<null>" marks a missing answer, so it cannot
    // be mistaken for an empty field.
    static std::u16string Take(void* answer)
    {
        ObjRef<IStr> s(static_cast<IStr*>(answer));
        return s ? std::u16string(s->StrText(), s->StrLength()) : u"<null>";
    }
    static std::string Ascii(const std::u16string& s) { return std::string(s.begin(), s.end()); }

    CWirehub* net = nullptr;
};

// The body's lines that start with "." are doubled on the wire, including the body's own last line
// ".", which becomes ".." ahead of the terminating "\r\n.\r\n".
TEST_F(MailTest, PlainMessageEndsWithTheDataEnd)
{
    ObjRef<IMObject> mail(Compose(u"Plans", u"Line one\r\n.hidden\r\n."));
    const std::string m = Written(mail.Get(), u"a@example.org", nullptr);
    // An rfind at position 0 tests whether the text starts with this line.
    EXPECT_EQ(m.rfind("MIME-Version: 1.0\r\n", 0), 0u);
    EXPECT_NE(m.find("\r\nSubject: Plans\r\nTo: a@example.org\r\n"), std::string::npos);
    EXPECT_EQ(m.find("CC:"), std::string::npos);
    EXPECT_TRUE(std::regex_search(m, std::regex("\r\nDate: [A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} "
                                                "[0-9]{2}:[0-9]{2}:[0-9]{2} \\+0000\r\n")));
    EXPECT_TRUE(std::regex_search(m, std::regex("\r\nMessage-ID: <[0-9a-f]{16}\\.[0-9]+@[A-Za-z0-9.-]+>\r\n")));
    EXPECT_NE(m.find("Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"),
              std::string::npos);
    // Lines that begin with "." are doubled; a lone "." cannot end the data.
    EXPECT_NE(m.find("\r\nLine one\r\n..hidden\r\n..\r\n.\r\n"), std::string::npos);
    // The distance from the last "\r\n.\r\n" to the end being 5 means the terminator is the very
    // last thing written.
    EXPECT_EQ(m.size() - m.rfind("\r\n.\r\n"), 5u);
}

TEST_F(MailTest, HeaderValuesStayOnOneLine)
{
    ObjRef<IMObject> mail(Compose(u"Hi\r\nBcc: victim@example.org", u"x"));
    const std::string m = Written(mail.Get(), u"a@example.org\r\nBcc: b@example.org", u"c@example.org\nX: y");
    EXPECT_EQ(m.find("\r\nBcc:"), std::string::npos);
    EXPECT_EQ(m.find("\r\nX: y"), std::string::npos);
    EXPECT_NE(m.find("Subject: Hi  Bcc: victim@example.org\r\n"), std::string::npos);
    EXPECT_NE(m.find("CC: c@example.org X: y\r\n"), std::string::npos);
}

TEST_F(MailTest, NonAsciiSubjectAndBody)
{
    ObjRef<IMObject> mail(Compose(u"Gr\u00fc\u00dfe \u2014 Plan", u"Ma\u00dfe = 3 m \r\nend "));
    const std::string m = Written(mail.Get(), u"a@example.org", nullptr);
    // "Grüße — Plan" in UTF-8, Base64 in one encoded word.
    EXPECT_NE(m.find("Subject: =?UTF-8?B?R3LDvMOfZSDigJQgUGxhbg==?=\r\n"), std::string::npos) << m;
    // Quoted-printable body: "ß" becomes =C3=9F, "=" becomes =3D, and a blank right before a line
    // end becomes =20 so that it survives.
    EXPECT_NE(m.find("\r\n\r\nMa=C3=9Fe =3D 3 m=20\r\nend=20\r\n"), std::string::npos) << m;
}

// Each case pairs a header value with what DecodedWords shows. Any word that cannot be fully
// decoded stays exactly as written, next to its decoded neighbours.
TEST(MimeWords, EncodedWordsAreReadAndDamagedOnesStayAsTheyCame)
{
    const struct Case {
        const char16_t* raw;
        const char16_t* shown;
    } cases[] = {
        {u"=?UTF-8?B?R3LDvMOfZSDigJQgUGxhbg==?=", u"Gr\u00fc\u00dfe \u2014 Plan"},
        {u"=?iso-8859-1?q?caf=E9_au_lait?=", u"caf\u00e9 au lait"},
        {u"=?utf-8?Q?=C3=A9t=C3=A9?= plan", u"\u00e9t\u00e9 plan"},
        {u"=?us-ascii?Q?plain?=", u"plain"},
        {u"=?UTF-8*en?Q?tagged?=", u"tagged"},
        {u"=?UTF-8?Q?a?= \t =?UTF-8?Q?b?=", u"ab"},               // blanks between words go
        {u"x =?UTF-8?Q?a?= y", u"x a y"},                         // blanks beside plain text stay
        {u"=?UTF-8?B?ww==?= =?UTF-8?B?qQ==?=", u"\u00e9"},          // a character split between words
        {u"=?ISO-8859-1?Q?a?= =?UTF-8?Q?=C3=A9?=", u"a\u00e9"},
        {u"=?UTF-8?Q?=EF=BF=BD?=", u"\ufffd"},                     // a replacement character spelled out
        {u"=?UTF-8?B?***?=", u"=?UTF-8?B?***?="},                  // not Base64
        {u"=?UTF-8?Q?=ZZ?=", u"=?UTF-8?Q?=ZZ?="},                  // not hex
        {u"=?UTF-8?Q?=E?=", u"=?UTF-8?Q?=E?="},                    // cut short
        {u"=?UTF-8?Q?=FF?= ok", u"=?UTF-8?Q?=FF?= ok"},            // no UTF-8
        {u"=?koi8-r?B?0LA=?=", u"=?koi8-r?B?0LA=?="},              // a character set not known
        {u"=?UTF-8?X?abc?=", u"=?UTF-8?X?abc?="},                  // no such encoding
        {u"=?UTF-8?Q?a b?=", u"=?UTF-8?Q?a b?="},                  // a blank ends a word
        {u"=?UTF-8?B?abc", u"=?UTF-8?B?abc"},                      // never ended
        {u"a = b ?= c =?", u"a = b ?= c =?"},
        {u"", u""},
    };
    // The message turns the UTF-16 input into chars only for the failure output.
    for (const Case& c : cases)
        EXPECT_EQ(mimetext::DecodedWords(c.raw), c.shown) << std::string(c.raw, c.raw + std::char_traits<char16_t>::length(c.raw));

    // Hostile lengths: a word that never ends and a value of starts only
    // come back as they were, at once.
    const std::u16string endless = u"=?UTF-8?Q?" + std::u16string(300, u'a') + u"?=";
    EXPECT_EQ(mimetext::DecodedWords(endless), endless);
    std::u16string starts;
    for (int i = 0; i < 200000; ++i)
        starts += u"=?";
    EXPECT_EQ(mimetext::DecodedWords(starts), starts);
    // The first 60000 units are 30000 starts, well within any bound, and must also come back
    // unchanged.
    const std::u16string withinBound = starts.substr(0, 60000);
    EXPECT_EQ(mimetext::DecodedWords(withinBound), withinBound);
}

// Twelve repeats of the non-ASCII phrase are too long for one encoded word, so the writer must
// fold across several.
TEST_F(MailTest, ASentSubjectAndNamedFieldsReadBackDecoded)
{
    // A subject long enough for several folded words comes back whole.
    std::u16string subject;
    for (int i = 0; i < 12; ++i)
        subject += u"Gr\u00fc\u00dfe \u2014 Plan ";
    ObjRef<IMObject> sent(Compose(subject.c_str(), u"x"));
    const std::string written = Written(sent.Get(), u"a@example.org", nullptr);
    // A fold ends one encoded word, breaks the line, and opens the next word after a leading
    // blank.
    ASSERT_NE(written.find("?=\r\n =?UTF-8?B?"), std::string::npos) << written;
    // Reading the written text back must join the folded words without the blanks between them and
    // restore the subject exactly.
    ObjRef<IMObject> back(Received(written));
    EXPECT_EQ(Take(back->Msg(MSG_NetEMailSubject, nullptr)), subject);

    // From and To decode their encoded display names, in UTF-8 and in ISO-8859-1, and keep the
    // address part as it was.
    ObjRef<IMObject> mail(Received("From: =?UTF-8?Q?J=C3=B6rg?= <j@example.org>\r\n"
                                   "To: =?ISO-8859-1?Q?Ren=E9?= <r@example.org>\r\n"
                                   "Subject: =?UTF-8?B?w6l0w6k=?=\r\n\r\nbody"));
    EXPECT_EQ(Take(mail->Msg(MSG_NetEMailFrom, nullptr)), u"J\u00f6rg <j@example.org>");
    EXPECT_EQ(Take(mail->Msg(MSG_NetEMailTo, nullptr)), u"Ren\u00e9 <r@example.org>");
    EXPECT_EQ(Take(mail->Msg(MSG_NetEMailSubject, nullptr)), u"\u00e9t\u00e9");
    // The header text itself is what came.
    auto* header = static_cast<IStr*>(mail->Msg(MSG_NetEMailHeader, nullptr));
    ASSERT_TRUE(header);
    EXPECT_NE(std::u16string(header->StrText()).find(u"=?UTF-8?B?w6l0w6k=?="), std::u16string::npos);
}

TEST_F(MailTest, QuotedPrintableRoundTrip)
{
    const std::string cases[] = {
        "", "plain", "a=b", "tab\tend\t", std::string(200, 'x'), "\xc3\xa9t\xc3\xa9\r\nline two \r\n",
        "=3D literal", ".dot",
    };
    for (const std::string& c : cases) {
        const std::string qp = mimetext::QuotedPrintable(c);
        // at jumps past each CRLF; a last line without one runs to the end of the text.
        for (size_t at = 0, eol; at < qp.size(); at = eol + 2) {
            eol = qp.find("\r\n", at);
            if (eol == std::string::npos)
                eol = qp.size();
            EXPECT_LE(eol - at, 76u) << c;
        }
        std::string back = mimetext::FromQuotedPrintable(qp);
        EXPECT_EQ(back, c) << qp;
    }
}

// Base64Lines ends every non-empty output with CRLF and gives nothing for empty input. FromBase64
// returns an empty optional-like value on bad input.
TEST_F(MailTest, Base64OfTheStandardVectors)
{
    // The vectors of the Base64 standard's test section.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [in, out] : cases) {
        std::string lines = mimetext::Base64Lines(in.data(), in.size());
        EXPECT_EQ(lines, out.empty() ? "" : out + "\r\n") << in;
        auto back = mimetext::FromBase64(std::u16string(out.begin(), out.end()));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, in);
    }
    EXPECT_FALSE(mimetext::FromBase64(u"Zm9v!"));
    // Data after the padding is refused, not merely ignored.
    EXPECT_FALSE(mimetext::FromBase64(u"Zg==Zg"));
    // Lines of 72 characters.
    const std::string many(100, 'a');
    // 100 bytes encode to 136 characters, so the first line break must come after 72 of them.
    EXPECT_EQ(mimetext::Base64Lines(many.data(), many.size()).find("\r\n"), 72u);
}

// AddPart accepts a string, a byte array, and an image whose name has a known image extension,
// answering 1 for each. It answers 0 for a plain data value and for an image named ".xyz".
TEST_F(MailTest, PartsAreWrittenWithDistinctBoundaries)
{
    ObjRef<IMObject> mail(Compose(u"Drawing", u"See attached."));
    ObjRef<IStr> note(MakeStr(u"a note"));
    MSGS_NetEMailAddPart text{note.Get(), u"note.txt"};
    EXPECT_EQ(MsgU32(mail->Msg(MSG_NetEMailAddPart, &text)), 1u);
    const uint8_t bytes[] = {0, 1, 2, 250, 251};
    ObjRef<IArray> file(MakeArrayCopy(bytes, sizeof bytes));
    MSGS_NetEMailAddPart data{file.Get(), u"plan\"\r\nX: y.kvdwg"};
    EXPECT_EQ(MsgU32(mail->Msg(MSG_NetEMailAddPart, &data)), 1u);
    ObjRef<IData> other(MakeData());
    MSGS_NetEMailAddPart bad{other.Get(), u"x"};
    EXPECT_EQ(MsgU32(mail->Msg(MSG_NetEMailAddPart, &bad)), 0u);
    ObjRef<IImage> img(MakeImage(2, 2));
    MSGS_NetEMailAddPart noType{img.Get(), u"pic.xyz"};
    EXPECT_EQ(MsgU32(mail->Msg(MSG_NetEMailAddPart, &noType)), 0u);
    MSGS_NetEMailAddPart pic{img.Get(), u"pic.png"};
    EXPECT_EQ(MsgU32(mail->Msg(MSG_NetEMailAddPart, &pic)), 1u);

    const std::string one = Written(mail.Get(), u"a@example.org", u"b@example.org");
    const std::string two = Written(mail.Get(), u"a@example.org", nullptr);
    std::smatch m1, m2;
    const std::regex boundary("boundary=\"([^\"]+)\"");
    ASSERT_TRUE(std::regex_search(one, m1, boundary));
    ASSERT_TRUE(std::regex_search(two, m2, boundary));
    // Writing the same mail twice must give two different boundaries.
    EXPECT_NE(m1[1].str(), m2[1].str());
    const std::string b = m1[1].str();
    EXPECT_EQ(b.rfind("------------", 0), 0u);
    EXPECT_NE(one.find("CC: b@example.org\r\n"), std::string::npos);
    EXPECT_NE(one.find("Content-Type: text/plain; charset=UTF-8; name=\"note.txt\"\r\n"), std::string::npos);
    EXPECT_NE(one.find("Content-Disposition: inline; filename=\"note.txt\"\r\n"), std::string::npos);
    // A name cannot break out of its quotes or its line.
    EXPECT_NE(one.find("attachment; filename=\"plan  X: y.kvdwg\"\r\n\r\nAAEC+vs=\r\n"), std::string::npos) << one;
    EXPECT_NE(one.find("Content-Type: image/png; name=\"pic.png\""), std::string::npos);
    EXPECT_NE(one.find("--" + b + "--\r\n.\r\n"), std::string::npos);

    // What was written reads back: the body part and three parts more.
    ObjRef<IMObject> back(Received(one.substr(0, one.size() - 3)));
    EXPECT_EQ(MsgU32(back->Msg(MSG_NetEMailPartCount, nullptr)), 4u);
    // Index 0 is the body text; the added parts follow from index 1.
    ObjRef<IData> p1(static_cast<IData*>(back->Msg(MSG_NetEMailPart, MsgParm(1))));
    ASSERT_TRUE(p1);
    ASSERT_EQ(p1->DataGetKind(), DT_STRING);
    EXPECT_EQ(std::u16string(p1->DataGetStr()->StrText()), u"a note");
    // The part's file name is carried in the data's error string.
    EXPECT_EQ(std::u16string(p1->DataGetError()->StrText()), u"note.txt");
    ObjRef<IData> p2(static_cast<IData*>(back->Msg(MSG_NetEMailPart, MsgParm(2))));
    ASSERT_TRUE(p2);
    ASSERT_EQ(p2->DataGetKind(), DT_ARRAY);
    ASSERT_EQ(p2->DataGetArray()->ArrayCount(), sizeof bytes);
    EXPECT_EQ(std::memcmp(p2->DataGetArray()->ArrayData(), bytes, sizeof bytes), 0);
    ObjRef<IData> p3(static_cast<IData*>(back->Msg(MSG_NetEMailPart, MsgParm(3))));
    ASSERT_TRUE(p3);
    EXPECT_EQ(p3->DataGetKind(), DT_IMAGE);
    // One past the last part gives no data.
    EXPECT_EQ(back->Msg(MSG_NetEMailPart, MsgParm(4)), nullptr);
}

// The To field is folded, field names vary in case, and a BCC line is present. There is also a
// preamble, and a boundary token with no quotes. The third part carries path-like names in both
// Content-Type and Content-Disposition.
const char kReceived[] =
    "Return-Path: <x@example.org>\r\n"
    "In-Reply-To: <old@example.org>\r\n"
    "Reply-To: answers@example.org\r\n"
    "From: Ann <ann@example.org>\r\n"
    "To: bob@example.org,\r\n"
    "  carl@example.org\r\n"
    "BCC: hidden@example.org\r\n"
    "Cc: dora@example.org\r\n"
    "Subject: Three parts\r\n"
    "content-type: Multipart/Mixed;\r\n"
    " boundary=plainToken42\r\n"
    "\r\n"
    "preamble\r\n"
    "--plainToken42\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "\r\n"
    "Gr=C3=BC=C3=9Fe, soft=\r\n"
    "break\r\n"
    "--plainToken42\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "\r\n"
    "w6l0w6k=\r\n"
    "--plainToken42\r\n"
    "Content-Type: application/octet-stream; name=\"../../.bashrc\"\r\n"
    "Content-Transfer-Encoding: 8bit\r\n"
    "Content-Disposition: attachment; filename=\"..\\\\evil/../x.bin\"\r\n"
    "\r\n"
    "raw bytes\r\n"
    "--plainToken42--\r\n";

TEST_F(MailTest, ReceivedFieldsMatchWholeNamesAndUnfold)
{
    ObjRef<IMObject> mail(Received(kReceived));
    // Reply-To is found only under its own whole name, not inside In-Reply-To or Return-Path.
    EXPECT_EQ(Take(mail->Msg(MSG_NetEMailReplyTo, nullptr)), u"answers@example.org");
    EXPECT_EQ(Take(mail->Msg(MSG_NetEMailFrom, nullptr)), u"Ann <ann@example.org>");
    // The fold's CRLF and leading blanks collapse into a single blank.
    EXPECT_EQ(Take(mail->Msg(MSG_NetEMailTo, nullptr)), u"bob@example.org, carl@example.org");
    // "Cc:" matches and "BCC:" does not, although both end in "CC".
    EXPECT_EQ(Take(mail->Msg(MSG_NetEMailCC, nullptr)), u"dora@example.org");
    EXPECT_EQ(Take(mail->Msg(MSG_NetEMailSubject, nullptr)), u"Three parts");
    auto* header = static_cast<IStr*>(mail->Msg(MSG_NetEMailHeader, nullptr));
    ASSERT_TRUE(header);
    // The header text keeps the empty line that ends it.
    EXPECT_EQ(std::u16string(header->StrText()).rfind(u"\r\n\r\n"), header->StrLength() - 4);
    // The body is everything after the header, starting with the preamble.
    EXPECT_EQ(Take(mail->Msg(MSG_NetEMailBody, nullptr)).rfind(u"preamble\r\n", 0), 0u);

    ObjRef<IMObject> noCc(Received("From: a@example.org\r\nBCC: b@example.org\r\n\r\nbody"));
    EXPECT_EQ(Take(noCc->Msg(MSG_NetEMailCC, nullptr)), u"");
    // Without a multipart content type, the mail has no parts.
    EXPECT_EQ(MsgU32(noCc->Msg(MSG_NetEMailPartCount, nullptr)), 0u);
}

// Part 0 joins the soft break "=\r\n" into "softbreak", and part 1 decodes "w6l0w6k=" to "été".
// The 8-bit part stays raw bytes and its name comes back as "x.bin", with no directory or
// Content-Type name.
TEST_F(MailTest, ReceivedPartsAreDecoded)
{
    ObjRef<IMObject> mail(Received(kReceived));
    ASSERT_EQ(MsgU32(mail->Msg(MSG_NetEMailPartCount, nullptr)), 3u);
    struct Case {
        uint32_t part;
        DATATYPE kind;
        std::u16string text;
        std::u16string name;
    };
    const Case cases[] = {
        {0, DT_STRING, u"Gr\u00fc\u00dfe, softbreak", u""},
        {1, DT_STRING, u"\u00e9t\u00e9", u""},
        {2, DT_ARRAY, u"raw bytes", u"x.bin"},
    };
    for (const Case& c : cases) {
        ObjRef<IData> d(static_cast<IData*>(mail->Msg(MSG_NetEMailPart, MsgParm(c.part))));
        ASSERT_TRUE(d) << c.part;
        ASSERT_EQ(d->DataGetKind(), c.kind) << c.part;
        std::u16string got;
        if (c.kind == DT_STRING) {
            got = d->DataGetStr()->StrText();
        } else {
            IArray* a = d->DataGetArray();
            for (uint32_t i = 0; i < a->ArrayCount(); ++i)
                got += char16_t(static_cast<const uint8_t*>(a->ArrayData())[i]);
        }
        EXPECT_EQ(got, c.text) << c.part;
        EXPECT_EQ(std::u16string(d->DataGetError()->StrText()), c.name) << c.part;
    }
}

// The damaged cases are a missing type, a missing encoding, an unclosed quote, bad Base64, image
// bytes that do not make a PNG, and a part with no blank line. In each case part 0 and an
// out-of-range part both give null, not a partial result.
TEST_F(MailTest, DamagedPartsGiveNothing)
{
    const std::string head = "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n";
    const std::string cases[] = {
        head + "--B\r\nContent-Transfer-Encoding: base64\r\n\r\nAAAA\r\n--B--\r\n",          // no type
        head + "--B\r\nContent-Type: text/plain\r\n\r\ntext\r\n--B--\r\n",                   // no encoding
        head + "--B\r\nContent-Type: text/plain; name=\"open\r\nContent-Transfer-Encoding: 7bit\r\n\r\nx\r\n--B--\r\n",
        head + "--B\r\nContent-Type: application/x\r\nContent-Transfer-Encoding: base64\r\n\r\n!!\r\n--B--\r\n",
        head + "--B\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\nAAAA\r\n--B--\r\n",
        head + "--B\r\nno blank line at all--B--\r\n",
    };
    for (const std::string& raw : cases) {
        ObjRef<IMObject> mail(Received(raw));
        EXPECT_EQ(mail->Msg(MSG_NetEMailPart, MsgParm(0)), nullptr) << raw;
        EXPECT_EQ(mail->Msg(MSG_NetEMailPart, MsgParm(7)), nullptr);
    }
    // No header at all: the whole text is the body.
    ObjRef<IMObject> bare(Received("just text"));
    EXPECT_EQ(Take(bare->Msg(MSG_NetEMailBody, nullptr)), u"just text");
    // With no header, fields such as Subject are empty, not missing.
    EXPECT_EQ(Take(bare->Msg(MSG_NetEMailSubject, nullptr)), u"");
}

// Null subject and body in MSG_NetEMailNew read back as empty strings. The setters take plain
// UTF-16 text, and a composed mail has an empty From.
TEST_F(MailTest, SettersReplaceSubjectAndBody)
{
    ObjRef<IMObject> mail(Compose(nullptr, nullptr));
    EXPECT_EQ(Take(mail->Msg(MSG_NetEMailSubject, nullptr)), u"");
    mail->Msg(MSG_NetEMailSetSubject, const_cast<char16_t*>(u"New"));
    mail->Msg(MSG_NetEMailSetBody, const_cast<char16_t*>(u"Text"));
    EXPECT_EQ(Take(mail->Msg(MSG_NetEMailSubject, nullptr)), u"New");
    EXPECT_EQ(Take(mail->Msg(MSG_NetEMailBody, nullptr)), u"Text");
    EXPECT_EQ(Take(mail->Msg(MSG_NetEMailFrom, nullptr)), u"");
}

} // namespace
