// The information file read as the update and news check reads it, the
// build compare, and which pages a notice may offer.

#include <gtest/gtest.h>

#include <string>

#include "update/UpdateInfo.h"

TEST(UpdateInfo, TheSectionAndItsValuesAreReadAsTheFileFormatSays)
{
    // Each case's expected UpdateInfo lists curVersion, newsDate, newsUrl and updateUrl in that
    // order, matching the four checks below; {} expects all four empty, so any case that must
    // yield nothing at all uses it.
    const struct Case {
        const char* name;
        std::u16string text;
        UpdateInfo want;
    } cases[] = {
        {"no section", u"[Other]\r\nCurVersion=0999\r\n*\r\n", {}},
        {"the section twice: the first counts",
         u"[Korvane8]\r\nCurVersion=0500\r\n*\r\n[Korvane8]\r\nCurVersion=0600\r\n*\r\n",
         {u"0500", u"", u"", u""}},
        {"a body that no line starting with * ends", u"[Korvane8]\r\nCurVersion=0500\r\nNewsDate=d\r\n", {}},
        {"a * that does not start a line ends nothing", u"[Korvane8]\r\nCurVersion=0500*\r\n", {}},
        {"keys in any order",
         u"[Korvane8]\r\nNewsURL=https://n/\r\nWin32UpdateURL=u\r\nNewsDate=12-01-26\r\nCurVersion=0382\r\n*\r\n",
         {u"0382", u"12-01-26", u"https://n/", u"u"}},
        {"a repeated key: the first counts", u"[Korvane8]\r\nNewsDate=one\r\nNewsDate=two\r\n*\r\n",
         {u"", u"one", u"", u""}},
        {"a value ended by LF alone is empty", u"[Korvane8]\nNewsDate=lf\nNewsURL=x\r\n*", {u"", u"", u"x", u""}},
        {"a value no CR follows is empty", u"[Korvane8]\r\nCurVersion=0382\n*", {}},
        {"the rest of the head line is skipped", u"xx[Korvane8] CurVersion=0999\r\nCurVersion=0100\r\n*",
         {u"0100", u"", u"", u""}},
        {"values are not trimmed and keys are exact",
         u"[Korvane8]\r\ncurversion=0999\r\nNewsDate= d \r\n*\r\n", {u"", u" d ", u"", u""}},
        {"a key after the body's end is not taken", u"[Korvane8]\r\nNewsDate=a\r\n*\r\nCurVersion=0999\r\n",
         {u"", u"a", u"", u""}},
        {"a head at the very end", u"[Korvane8]", {}},
        {"empty text", u"", {}},
    };
    // The four fields are compared one by one, so a failure names the field that differs, and
    // SCOPED_TRACE adds the case's name to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UpdateInfo got = ParseUpdateInfo(c.text);
        EXPECT_EQ(got.curVersion, c.want.curVersion);
        EXPECT_EQ(got.newsDate, c.want.newsDate);
        EXPECT_EQ(got.newsUrl, c.want.newsUrl);
        EXPECT_EQ(got.updateUrl, c.want.updateUrl);
    }
}

// IsNewerBuild takes only the version text, so the build it is compared with is fixed inside it.
TEST(UpdateInfo, OnlyALaterBuildThanOursIsNewer)
{
    const struct Case {
        std::u16string version;
        bool newer;
    } cases[] = {
        {u"0381", false}, {u"0300", false}, {u"", false},   {u"0382", true}, {u"1000", true},
        {u"03810", true}, {u"038", false},  {u"038a", true}, {u"038A", true}, {u"0380z", false},
    };
    // Every case here agrees with comparing code units in order against 0381: 0382 and 1000 are
    // later, 03810 is later because it extends 0381, 038a and 038A sort after it, while 038, 0380z
    // and an empty text do not.
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerBuild(c.version), c.newer) << std::string(c.version.begin(), c.version.end());
}

TEST(UpdateInfo, TheShownBuildKeepsSixteenPrintableUnits)
{
    EXPECT_EQ(ShownBuild(u"0382"), u"0382");
    // Carriage returns, line feeds, a tab and an escape unit are dropped, and the printable units
    // keep their order.
    EXPECT_EQ(ShownBuild(u"0\r\n3\t8\x1b" u"2"), u"0382");
    // Nineteen printable units are cut to the first sixteen, so XYZ is lost.
    EXPECT_EQ(ShownBuild(u"0123456789abcdefXYZ"), u"0123456789abcdef");
}

TEST(UpdateInfo, APageIsOfferedOnlyOverHttpsOnTheConfiguredHost)
{
    // The host is passed in rather than read from an address, so these cases test the page rule
    // alone.
    const std::u16string host = u"korvane.example";
    const struct Case {
        const char* name;
        std::u16string url;
        bool offered;
    } cases[] = {
        {"https on the host", u"https://korvane.example/news.html", true},
        {"host case-blind", u"HTTPS://Korvane.Example/news", true},
        {"the default port written out", u"https://korvane.example:443/n", true},
        {"host alone", u"https://korvane.example", true},
        {"plain http", u"http://korvane.example/news.html", false},
        {"another host", u"https://other.example/news.html", false},
        {"a host that only starts like ours", u"https://korvane.example.evil/", false},
        {"a user part", u"https://korvane.example@other/", false},
        {"a user part before our host", u"https://x@korvane.example/", false},
        {"another port", u"https://korvane.example:8443/", false},
        {"a file", u"file:///etc/passwd", false},
        {"a blank", u"https://korvane.example/a b", false},
        {"a line break", u"https://korvane.example/a\nb", false},
        {"a backslash", u"https://korvane.example\\@other/", false},
        {"empty", u"", false},
    };
    // The case name is streamed into the failure message, because this loop has no SCOPED_TRACE.
    for (const Case& c : cases)
        EXPECT_EQ(IsOfferedPage(c.url, host), c.offered) << c.name;
    // With an empty host no page is offered, not even an https one.
    EXPECT_FALSE(IsOfferedPage(u"https://korvane.example/", u""));
}

TEST(UpdateInfo, TheConfiguredHostIsTheInformationFileAddressHost)
{
    // UrlHost drops the scheme, the port and the path, and keeps only the host.
    EXPECT_EQ(UrlHost(u"http://korvane.example/info.txt"), u"korvane.example");
    EXPECT_EQ(UrlHost(u"https://korvane.example:8080/info.txt"), u"korvane.example");
    EXPECT_EQ(UrlHost(u"http://127.0.0.1:5000"), u"127.0.0.1");
    // A user part yields an empty host, so by the case above no page would be offered with such an
    // address.
    EXPECT_EQ(UrlHost(u"http://user@korvane.example/"), u"");
    // Only http and https addresses yield a host here; ftp yields an empty one.
    EXPECT_EQ(UrlHost(u"ftp://korvane.example/"), u"");
    EXPECT_EQ(UrlHost(u""), u"");
}
