// The session settings: what session.ini holds becomes the record, the
// record is written back at the end, and junk in the file changes nothing
// it should not.

#include <gtest/gtest.h>

#include <basekit.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "KvCoreFixture.h"
#include "basekit/strings/IStr.h"
#include "basekit/metadata/IMetadata.h"
#include "panekit/session/ISessionMgr.h"

namespace {

std::string IniPath()
{
    // Reads XDG_CONFIG_HOME afresh at each call and puts session.ini in a korvane folder under it.
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/korvane/session.ini";
}

void WriteIni(const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(IniPath()).parent_path());
    // Binary mode keeps \r and other bytes as written. The temporary stream closes at the end of
    // the statement, so the file is complete before Make reads it.
    std::ofstream(IniPath(), std::ios::binary) << text;
}

std::string ReadIni()
{
    // A missing file gives an empty string.
    std::ifstream in(IniPath(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::u16string Text(IStr* s)
{
    // A null string reads as empty, so a field left unset compares equal to u"".
    return s ? std::u16string(s->StrText()) : std::u16string();
}

} // namespace

class Session : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        static const char16_t bundle[] = u"/korvane";
        // The array is static, so the pointer stored in the slot stays valid for the whole test;
        // SysInitPaths runs only after the slot is set.
        pgp[pszBundleName] = reinterpret_cast<IMObject*>(const_cast<char16_t*>(bundle));
        System()->SysInitPaths();
        // Each test starts without a session file.
        std::filesystem::remove(IniPath());
    }
    void TearDown() override
    {
        Drop();
        pgp[pszBundleName] = nullptr;
        KvCoreFixture::TearDown();
    }
    SESSIONDATA* Make()
    {
        // The old manager goes first, because its release is where the file may be written. The
        // returned data belongs to the new manager and is gone after the next Drop.
        Drop();
        m_mgr = MakeSessionMgr();
        EXPECT_NE(m_mgr, nullptr);
        return m_mgr ? static_cast<SESSIONDATA*>(m_mgr->Msg(MSG_SessGetData, nullptr)) : nullptr;
    }
    void Drop()
    {
        if (m_mgr)
            m_mgr->Release();
        m_mgr = nullptr;
    }
    IMObject* m_mgr = nullptr;
};

TEST_F(Session, KeysTheFileHoldsChangeTheirFieldsAndNothingElse)
{
    // The rows show the reading rules. A key sets only its own field (ttWaitMs keeps 200), and
    // hex, blanks around the value and a missing line ending are all read. An empty value gives 0.
    // A key after ENDX is ignored, so textHeight stays 18. Lowercase keys are not matched, a value
    // past int32 clamps to 0x7FFFFFFF, and junk lines are skipped.
    const struct Case {
        const char* file;
        // The member pointer picks the one field each case checks.
        int32_t SESSIONDATA::*field;
        int32_t want;
    } cases[] = {
        {"TEXTHEIGHT=24\nEND\n", &SESSIONDATA::textHeight, 24},
        {"TEXTHEIGHT=24\nEND\n", &SESSIONDATA::ttWaitMs, 200},
        {"ROLLOVERDELAY=1\n", &SESSIONDATA::rolloverDelay, 400},
        {"ROLLOVERDELAY=0\n", &SESSIONDATA::rolloverDelay, 0},
        {"TTWAITMS=0x1F\n", &SESSIONDATA::ttWaitMs, 31},
        {"  \tTTSHOWMS=  77\r\n", &SESSIONDATA::ttShowMs, 77},
        {"MAINMENU=\n", &SESSIONDATA::mainMenu, 0},
        {"ENDX=5\nTEXTHEIGHT=30\n", &SESSIONDATA::textHeight, 18},
        {"RBTYPE=2", &SESSIONDATA::rbType, 2},
        {"rbtype=2\n", &SESSIONDATA::rbType, 1},
        {"CLIPBDWIDTH=99999999999999999999\n", &SESSIONDATA::clipbdWidth, 0x7FFFFFFF},
        {"garbage\n\n=\n\x01\x02\nWEEKSTARTS=1\n", &SESSIONDATA::weekStarts, 1},
    };
    for (const Case& c : cases) {
        WriteIni(c.file);
        // Make drops the previous manager without allowing a save, so the file each case wrote is
        // what the new manager reads.
        SESSIONDATA* d = Make();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->*c.field, c.want) << c.file;
    }
}

TEST_F(Session, StringsAndNumbersOfOtherKinds)
{
    // In the file, UIDOC holds backslash pairs for \\, \" and \n, which decode to a backslash, a
    // quote and a newline; NEWSDATE has no quotes.
    WriteIni("ASAVEMIN=2.5\nUISTYLENAME=\"Light Blue\"\nNEWSDATE=plain\nUIDOC=\"a\\\\b\\\"c\\nd\"\n");
    SESSIONDATA* d = Make();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->aSaveMin, 2.5);
    EXPECT_EQ(Text(d->uiStyleName), u"Light Blue");
    EXPECT_EQ(Text(d->newsDate), u"") << "a value without its opening quote is empty";
    EXPECT_EQ(Text(d->uiDoc), u"a\\b\"c\nd");
    WriteIni("ASAVEMIN=soon\n");
    d = Make();
    EXPECT_EQ(d->aSaveMin, 1.0) << "a number that does not parse keeps the value";
}

TEST_F(Session, TheEndOfTheSessionWritesWhatTheNextOneReads)
{
    SESSIONDATA* d = Make();
    ASSERT_NE(d, nullptr);
    Drop();
    EXPECT_FALSE(std::filesystem::exists(IniPath())) << "nothing is written before saving is allowed";

    d = Make();
    d->textHeight = 22;
    d->ttShowMs = 0;
    d->uiDoc->StrSet(u"%Documents/with \"quote\" and \\ and\nline.kvdwg");
    // Saving must be allowed before the Drop that writes the file.
    m_mgr->Msg(MSG_SessAllowSave, nullptr);
    Drop();
    const std::string ini = ReadIni();
    // rfind from position 0 is a starts-with test: the written file opens with these three lines
    // and, as checked below, ends with an END line.
    EXPECT_EQ(ini.rfind("RBTYPE=1\nMBTYPE=1\nMAINMENU=1\n", 0), 0u) << ini;
    EXPECT_NE(ini.find("\nASAVEMIN=1\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("\nTEXTHEIGHT=22\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.substr(ini.size() - 5), "\nEND\n");

    d = Make();
    EXPECT_EQ(d->textHeight, 22);
    EXPECT_EQ(d->ttShowMs, 0);
    // The string with a quote, a backslash and a newline must survive writing and reading
    // unchanged.
    EXPECT_EQ(Text(d->uiDoc), u"%Documents/with \"quote\" and \\ and\nline.kvdwg");
}

TEST_F(Session, ElapsedTimeCountsTenthsOfASecondFromTheStart)
{
    SESSIONDATA* d = Make();
    ASSERT_NE(d, nullptr);
    uint32_t tenths = 10;
    uint64_t at = 0;
    MSGS_SessTimeAt m{&tenths, &at};
    m_mgr->Msg(MSG_SessTimeAt, &m);
    // Ten tenths are 10000000 units, so one unit is 100 nanoseconds, and the 900000000 units below
    // are 90 seconds.
    EXPECT_EQ(at, d->startTime + 10000000u);
    d->startTime -= 900000000u;   // as if 90 seconds had passed
    uint32_t elapsed = 0;
    m_mgr->Msg(MSG_SessGetElapsed, &elapsed);
    // 900 tenths are those 90 seconds; the bound of 950 leaves five seconds for the test itself.
    EXPECT_GE(elapsed, 900u);
    EXPECT_LT(elapsed, 950u);
}

namespace {

// Keeps what the session manager reports: key, type and nesting level.
class FieldList : public IMObject {
public:
    struct Field {
        std::u16string key;
        uint32_t type;
        int32_t depth;
        uint32_t group;
        uint32_t flags;
    };
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_MDMDataItem) {
            const auto* it = static_cast<const MSGS_MDMDataItem*>(parm);
            // The item's nesting depth and struct flag are copied from the shared MDPARM at the
            // moment the item is reported.
            fields.push_back({it->key, it->type, it->parm->depth, it->parm->structFlag, it->flags});
        }
        return nullptr;
    }
    std::vector<Field> fields;
};

} // namespace

TEST_F(Session, TheFieldReportGroupsTheFieldsUnderTheirHeadings)
{
    ASSERT_NE(Make(), nullptr);
    FieldList list;
    MDPARM parm{};
    // The manager reports each field to list through MSG_MDMDataItem and tracks nesting in parm,
    // which is back to depth 0 once every group has closed.
    MSGS_MDMEnumObjData m{&parm, &list};
    m_mgr->Msg(MSG_MDMEnumObjData, &m);
    EXPECT_EQ(parm.depth, 0) << "every group closes";
    std::vector<std::u16string> headings;
    for (const auto& f : list.fields) {
        // Type 199 marks a heading at depth 0; every other field sits one level below.
        if (f.type == 199) {
            headings.push_back(f.key);
            EXPECT_EQ(f.depth, 0) << std::string(f.key.begin(), f.key.end());
        } else {
            EXPECT_EQ(f.depth, 1) << std::string(f.key.begin(), f.key.end());
        }
    }
    EXPECT_EQ(headings, (std::vector<std::u16string>{u"Controls", u"Behavior", u"Options", u"Effects", u"Preferences",
                                                     u"Information"}));
    ASSERT_GE(list.fields.size(), 2u);
    EXPECT_EQ(list.fields[1].key, u"Untitled_Windows");
    const auto start = std::find_if(list.fields.begin(), list.fields.end(),
                                    [](const FieldList::Field& f) { return f.key == u"startTime"; });
    ASSERT_NE(start, list.fields.end());
    EXPECT_EQ(start->type, 22u);
    EXPECT_EQ(start->group, 1u) << "the information group is shown expanded";
    EXPECT_EQ(start->flags, 1u);
    EXPECT_EQ(MsgU32(m_mgr->Msg(MSG_MDMSkipAtrs, nullptr)), 1u);
}
