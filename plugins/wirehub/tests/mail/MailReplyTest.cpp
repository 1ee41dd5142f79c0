// Where mail servers' replies end, whatever pieces they come in.
#include <gtest/gtest.h>

#include <string>

#include "mail/MailReply.h"

namespace mailreplytest {

// SmtpEnd counts bytes through the line end of the first line whose code is not followed by "-",
// or gives 0 until that line ends. SmtpCode reads the first three digits and gives 0 when they are
// not digits. Example: three 7-byte lines, "250-a", "250-b" and "250 c", end at 7+7+7 = 21.
TEST(MailReply, SmtpRepliesEndAtTheirFinalLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        size_t end;
        int32_t code;
    };
    const Case cases[] = {
        {"one line", "250 ok\r\nnext", 8, 250},
        {"lines up to the final one", "250-a\r\n250-b\r\n250 c\r\n", 21, 250},
        {"a final line without text", "221\r\n", 5, 221},
        {"a continuation not yet whole", "250-a\r\n250 c", 0, 250},
        {"no line end yet", "220 rea", 0, 220},
        {"a bare LF ends a line", "354 go\n", 7, 354},
        {"garbage is a final line", "hello\r\n", 7, 0},
        {"more than three digits", "2500 x\r\n", 8, 250},
    };
    for (const Case& c : cases) {
        // The "2500 x" row shows that only three digits are read: the fourth character is not "-",
        // so the line is final and its code is 250.
        EXPECT_EQ(mailreply::SmtpEnd(c.bytes), c.end) << c.name;
        EXPECT_EQ(mailreply::SmtpCode(c.bytes), c.code) << c.name;
    }
}

// SmtpHas matches a keyword at the start of an EHLO line regardless of case, and can hand back
// what follows it, whether after "=" or a blank.
TEST(MailReply, EhloKeywordsAreFoundCaseBlindWithTheirRest)
{
    const std::string ehlo = "250-mail.test\r\n250-starttls\r\n250-AUTH=LOGIN\r\n250 AUTH PLAIN LOGIN\r\n";
    std::string rest;
    EXPECT_TRUE(mailreply::SmtpHas(ehlo, "STARTTLS"));
    EXPECT_TRUE(mailreply::SmtpHas(ehlo, "AUTH", &rest));
    EXPECT_EQ(rest, "LOGIN");   // the first line that names it
    EXPECT_FALSE(mailreply::SmtpHas(ehlo, "SIZE"));
    // A keyword must stand whole, so a longer word that begins with it does not count.
    EXPECT_FALSE(mailreply::SmtpHas("250 STARTTLSX\r\n", "STARTTLS"));
}

// Pop3MultiEnd gives the offset just past the ".\r\n" line, leaving later bytes alone. Example:
// 7+5+3+5+3 = 23 for the stuffed case. Pop3Message drops the status line and that end line, and
// strips one leading dot from each line.
TEST(MailReply, Pop3AnswersEndAtTheDotLineAndAreUnstuffed)
{
    struct Case {
        const char* name;
        std::string bytes;
        size_t end;
        const char* message;
    };
    const Case cases[] = {
        {"an empty message", "+OK\r\n.\r\n", 8, ""},
        {"stuffed lines", "+OK m\r\n..a\r\nb\r\n...\r\n.\r\nX", 23, ".a\r\nb\r\n..\r\n"},
        {"a dot inside a line stays", "+OK\r\na.b\r\n.\r\n", 13, "a.b\r\n"},
        {"not ended yet", "+OK\r\nline\r\n", 0, nullptr},
        {"the end split before its LF", "+OK\r\nx\r\n.\r", 0, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mailreply::Pop3MultiEnd(c.bytes), c.end) << c.name;
        if (c.message) {
            // Only the bytes up to the end are passed in, so the trailing "X" never reaches
            // Pop3Message.
            EXPECT_EQ(mailreply::Pop3Message(c.bytes.substr(0, c.end)), c.message) << c.name;
        }
    }
}

// Pop3Count reads the message count after "+OK" and fails on "-ERR", on a missing or non-numeric
// count, and on any count above the bound of 100000, including one too long for 32 bits.
TEST(MailReply, StatCountsAreReadWithinTheirBound)
{
    struct Case {
        std::string reply;
        bool ok;
        uint32_t count;
    };
    const Case cases[] = {
        {"+OK 2 320\r\n", true, 2},  {"+OK 0 0\r\n", true, 0},     {"+OK 100000 1\r\n", true, 100000},
        {"+OK 100001 1\r\n", false, 0}, {"+OK 99999999999999999999 1", false, 0}, {"-ERR 2 3\r\n", false, 0},
        {"+OK\r\n", false, 0},       {"+OK x 1\r\n", false, 0},
    };
    for (const Case& c : cases) {
        // Starting at 7 lets the "+OK 0 0" row prove that a zero was really written; n is checked
        // only on success.
        uint32_t n = 7;
        EXPECT_EQ(mailreply::Pop3Count(c.reply, 100000, &n), c.ok) << c.reply;
        if (c.ok) {
            EXPECT_EQ(n, c.count) << c.reply;
        }
    }
}

} // namespace mailreplytest
