// The settings manager: look-ups that add what is missing, the file written
// back whole, the program identity, and texts that would break the file.

#include <KvCoreFixture.h>
#include <KvTestText.h>

#include <cstdlib>
#include <string>

namespace {

// The application's answers that the settings record at the end.
class AppDouble : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        switch (id) {
        case MSG_AppGetName: return const_cast<char16_t*>(u"Korvane");
        case MSG_AppGetVersion: return const_cast<char16_t*>(u"8.1");
        case MSG_AppGetBuildDate: return const_cast<char*>("Dec 14 2026");
        }
        return nullptr;
    }
};

class SettingsTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        m_file = std::string(std::getenv("HOME")) + "/cfg/test.ini";
    }
    ISettingsMgr* Open() { return MakeSettingsMgr(KvWide(m_file).c_str()); }
    std::string m_file;
};

} // namespace

TEST_F(SettingsTest, MissingKeysAreAddedWithTheirDefaultAndWrittenAtTheEnd)
{
    KvWriteBytes(m_file, "; a comment\r\n[View]\r\nzoom=3\r\n[Grid]\r\nOn=1\r\n");
    ISettingsMgr* s = Open();
    EXPECT_EQ(KvNarrow(s->StgGetText(u"VIEW", u"ZOOM", u"1")), "3");
    EXPECT_EQ(KvNarrow(s->StgGetText(u"view", u"Pan", u"0,0")), "0,0");
    EXPECT_EQ(KvNarrow(s->StgGetText(u"view", u"pan", u"9")), "0,0");
    EXPECT_EQ(KvNarrow(s->StgGetText(u"Print", u"Copies", u"2")), "2");
    s->StgSetText(u"grid", u"on", u"0");
    s->StgSetText(u"Grid", u"Step", u"10");
    s->Release();
    // The comment is gone, the new key follows the last row of its section,
    // the new section comes last.
    EXPECT_EQ(KvReadBytes(m_file),
              "[View]\r\nzoom=3\r\nPan=0,0\r\n[Grid]\r\nOn=0\r\nStep=10\r\n[Print]\r\nCopies=2\r\n");
}

TEST_F(SettingsTest, NumbersAreReadInTheCLocale)
{
    ISettingsMgr* s = Open();
    int32_t i = 0;
    int64_t big = 0;
    double d = 0;
    EXPECT_TRUE(s->StgGetInt(u"N", u"i", u"-42", &i));
    EXPECT_EQ(i, -42);
    EXPECT_TRUE(s->StgGetInt64(u"N", u"big", u"8589934592", &big));
    EXPECT_EQ(big, 8589934592LL);
    EXPECT_TRUE(s->StgGetDbl(u"N", u"d", u"2.5", &d));
    EXPECT_EQ(d, 2.5);
    // The services reader does the work: it stores what it read even when
    // no digit came, and takes a hexadecimal form.
    i = 7;
    EXPECT_FALSE(s->StgGetInt(u"N", u"word", u"none", &i));
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(s->StgGetInt(u"N", u"hex", u"0x1F", &i));
    EXPECT_EQ(i, 31);
    EXPECT_EQ(MsgI32(s->Msg(MSG_StgGetInt2, nullptr)), 0);
    s->Release();
}

TEST_F(SettingsTest, AWideValueMakesTheFileUtf16WithItsMark)
{
    ISettingsMgr* s = Open();
    s->StgSetText(u"Text", u"Omega", u"\u03A9");
    s->Release();
    const std::string bytes = KvReadBytes(m_file);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE"));
}

TEST_F(SettingsTest, TextsThatWouldSplitTheFileAreRefused)
{
    ISettingsMgr* s = Open();
    s->StgSetText(u"Safe", u"Value", u"a\r\n[Evil]\r\nx=1");
    s->StgSetText(u"Safe", u"a=b", u"1");
    s->StgSetText(u"Sa]fe", u"k", u"1");
    EXPECT_EQ(KvNarrow(s->StgGetText(u"Safe", u"Other", u"two\nlines")), "two\nlines");
    s->StgSetText(u"Safe", u"Kept", u"yes");
    s->Release();
    EXPECT_EQ(KvReadBytes(m_file), "[Safe]\r\nKept=yes\r\n");
}

TEST_F(SettingsTest, TheProgramsManagerRecordsTheApplicationEveryRun)
{
    AppDouble app;
    pgp[hApplication] = &app;
    ISettingsMgr* s = MakeSettingsMgr();
    EXPECT_EQ(pgp[hSettingsMgr], s);
    s->Release();
    pgp[hApplication] = nullptr;
    EXPECT_EQ(pgp[hSettingsMgr], nullptr);
    const std::string cfg = std::string(std::getenv("XDG_CONFIG_HOME"));
    const std::string text = KvReadBytes(cfg + "/settings.ini");
    EXPECT_NE(text.find("[Application]\r\nName=Korvane\r\nVersion=8.1\r\nDate=Dec 14 2026\r\n"), std::string::npos) << text;
}
