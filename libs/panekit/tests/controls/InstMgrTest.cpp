// The installation manager as the metadata manager sees it: its keys in
// order with their types, the time-zone delta from the system's bias, the
// installation folder after the first report, and edits that stay in memory.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "KvCoreFixture.h"

namespace {

// The logical program folder the double returns for %LogicalPgmPath; the reported Install Path
// must equal it.
constexpr char16_t kLogical[] = u"/opt/logical/korvane";

// Stands in for the system object where a test must choose the answer:
// the time-zone bias, the computer's name and the program's logical
// folder; everything else goes to the real one.
class SystemDouble : public ISystem {
public:
    // Every message the double does not answer goes to real, which must outlive it; the bias is
    // kept in minutes.
    SystemDouble(IMObject* real, int64_t biasMinutes) : m_real(real), m_bias(biasMinutes) {}
    void* Msg(uint32_t id, void* parm) override
    {
        // Writes the bias into the caller's int64 in kUnitsPerMinute steps, so -60 minutes becomes
        // -36,000,000,000.
        if (id == MSG_SysTzBias) {
            *static_cast<int64_t*>(parm) = m_bias * kUnitsPerMinute;
            return IM_RTN_TRUE;
        }
        if (id == MSG_SysComputerName) {
            // Copies the name's 11 characters and ends them at index 11, so the caller's buffer
            // needs room for 12.
            std::u16string(u"drafting-01").copy(static_cast<char16_t*>(parm), 11);
            static_cast<char16_t*>(parm)[11] = 0;
            return nullptr;
        }
        if (id == MSG_SysNamedPath) {
            auto* m = static_cast<MSGS_SysNamedPath*>(parm);
            // Only this name is answered here; every other named path falls through to the real
            // system.
            if (std::u16string_view(m->name) == u"%LogicalPgmPath")
                return const_cast<char16_t*>(kLogical);
        }
        return m_real->Msg(id, parm);
    }
    // The bias message works in these units, 600,000,000 to the minute.
    static constexpr int64_t kUnitsPerMinute = 600000000;

private:
    IMObject* m_real;
    int64_t m_bias;
};

std::u16string Text(void* strField)
{
    IStr* s = *static_cast<IStr**>(strField);
    return s ? std::u16string(s->StrText(), s->StrLength()) : u"<none>";
}

} // namespace

class InstMgr : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // Fields goes through the metadata manager, so setup stops if it cannot be made.
        pgp[hMetadata] = MakeMetadata();
        ASSERT_NE(pgp[hMetadata], nullptr);
    }
    void TearDown() override
    {
        if (pgp[hInstallInfoMgr])
            pgp[hInstallInfoMgr]->Release();
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvCoreFixture::TearDown();
    }
    // Makes the manager while the system double answers for the system.
    IMObject* Make(int64_t biasMinutes)
    {
        // The double lives in this stack frame, so it fills the system slot only while MakeInstMgr
        // runs, and the real object is back before returning; the bias and host name the tests
        // check are what the manager took from the double then.
        IMObject* real = pgp[hSystem];
        SystemDouble sys(real, biasMinutes);
        pgp[hSystem] = &sys;
        IMObject* mgr = MakeInstMgr();
        pgp[hSystem] = real;
        return mgr;
    }
    std::vector<MDMFIELD> Fields(IMObject* mgr)
    {
        // Each MDMFIELD is copied out with its data pointer, which the tests read and edit while
        // mgr is alive.
        ObjRef<IArray> list(GPObj<IMetadata>(hMetadata)->MDMObjGetFields(mgr, true, false, false, false));
        std::vector<MDMFIELD> out;
        // No list means no fields, so a test fails on the count or on a missing key rather than
        // crashing.
        if (!list)
            return out;
        for (uint32_t i = 0; i < list->ArrayCount(); ++i)
            out.push_back(*static_cast<MDMFIELD*>(list->ArrayAt(i)));
        return out;
    }
    std::u16string Expand(const char16_t* spec)
    {
        // The buffer starts zeroed, so if the service writes nothing the result is an empty
        // string.
        char16_t out[kSvcMaxPath] = {};
        MSGS_SvcExpandPath m{out, spec};
        Services()->Msg(MSG_SvcExpandPath, &m);
        return out;
    }
};

TEST_F(InstMgr, TheTimeZoneDeltaIsTheBiasInHoursEast)
{
    const struct {
        int64_t biasMinutes;
        double hours;
    } cases[] = {{-60, 1.0}, {330, -5.5}, {0, 0.0}, {-345, 5.75}, {720, -12.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.biasMinutes);
        IMObject* mgr = Make(c.biasMinutes);
        ASSERT_NE(mgr, nullptr);
        bool found = false;
        for (const MDMFIELD& f : Fields(mgr)) {
            if (std::u16string_view(f.key) == u"time zone delta") {
                EXPECT_EQ(*static_cast<double*>(f.data), c.hours);
                found = true;
            }
        }
        EXPECT_TRUE(found);
        mgr->Release();
    }
}

TEST_F(InstMgr, ItReportsItsValuesInOrderWithTheirTypesAndTheCurrentFolders)
{
    IMObject* mgr = Make(-60);
    ASSERT_NE(mgr, nullptr);
    const struct {
        const char16_t* key;
        uint32_t type;
    } want[] = {
        {u"Version", MDT_STR},        {u"BuildDate", MDT_STR},    {u"Install Path", MDT_STR},
        {u"Host Name", MDT_STR},      {u"ipadr", MDT_IPV4},       {u"time zone delta", MDT_DOUBLE},
        {u"%AppData", MDT_STR},       {u"%UserAppData", MDT_STR}, {u"%Documents", MDT_STR},
        {u"%InstalledAt", MDT_STR},   {u"%RscPath", MDT_STR},     {u"Cmd Parm", MDT_STR},
    };
    const std::vector<MDMFIELD> fields = Fields(mgr);
    // A wrong count stops the test before the loop can index past want.
    ASSERT_EQ(fields.size(), std::size(want));
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(std::u16string_view(fields[i].key), want[i].key) << i;
        EXPECT_EQ(fields[i].type, want[i].type) << i;
        EXPECT_EQ(fields[i].flags, 0x1u) << i;
        EXPECT_EQ(fields[i].depth, 0) << i;
    }
    // Install Path and Host Name are what the double answered while it stood in for the system.
    EXPECT_EQ(Text(fields[2].data), kLogical);
    EXPECT_EQ(Text(fields[3].data), u"drafting-01");
    // Until its first report the manager held the program's folder there;
    // the report shows the installation folder itself.
    EXPECT_NE(Expand(u"%InstalledAt"), kLogical);
    EXPECT_EQ(Text(fields[9].data), Expand(u"%InstalledAt"));
    EXPECT_EQ(Text(fields[6].data), Expand(u"%AppData"));
    EXPECT_EQ(Text(fields[10].data), Expand(u"%RscPath"));
    // The command-line field must be non-empty and must not end in a space.
    EXPECT_FALSE(Text(fields[11].data).empty());
    EXPECT_NE(Text(fields[11].data).back(), u' ');
    mgr->Release();
}

TEST_F(InstMgr, AnEditedHostNameChangesTheManagersStringAndNothingElse)
{
    IMObject* mgr = Make(0);
    ASSERT_NE(mgr, nullptr);
    std::vector<MDMFIELD> fields = Fields(mgr);
    ASSERT_GT(fields.size(), 3u);
    // The IStr reached through the field is the manager's own, so StrSet edits it in place and the
    // next Fields shows the new text.
    IStr* host = *static_cast<IStr**>(fields[3].data);
    host->StrSet(u"renamed-host");
    EXPECT_EQ(mgr->Msg(MSG_EntDataChanged, fields[3].data), nullptr);
    fields = Fields(mgr);
    EXPECT_EQ(Text(fields[3].data), u"renamed-host");
    // Skipping attributes answers true; a message id the manager does not know answers null.
    EXPECT_EQ(mgr->Msg(MSG_MDMSkipAtrs, nullptr), IM_RTN_TRUE);
    EXPECT_EQ(mgr->Msg(0x1234, nullptr), nullptr);
    mgr->Release();
}
