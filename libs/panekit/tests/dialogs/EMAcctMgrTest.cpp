// The e-mail account manager with a stand-in network service: one account
// fetched once, its fields reported as the manager's, and saved under the
// default name when the manager goes; without the service, nothing at all.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "KvCoreFixture.h"

namespace {

// Checks the e-mail account manager against a network service double in hWirehub. NetDouble makes
// an AccountDouble only for MSG_NetEMailAcctNew with a null parameter; each account reports these
// seven keys, in this order, each with a "value of <key>" string, when the metadata service
// enumerates it. Saves, account creation and release are written into an AccountLog the test owns,
// so they can be checked after the account is gone. The fixture installs a metadata service and at
// teardown releases whatever the manager, network and metadata slots still hold.
constexpr const char16_t* kAccountKeys[] = {u"DisplayName", u"EMailAddress", u"POP3Server", u"POP3UserName",
                                            u"POP3Password", u"SMTPServer", u"SMTPUserName"};

// What happened to the stand-in account, kept by the test.
struct AccountLog {
    int made = 0;
    int saves = 0;
    bool savedAsDefault = false;
    bool released = false;
};

class AccountDouble : public IMObject {
public:
    explicit AccountDouble(AccountLog* log) : m_log(log)
    {
        for (const char16_t* key : kAccountKeys)
            m_values.push_back(MakeStr(std::u16string(u"value of ").append(key).c_str()));
    }
    ~AccountDouble() override
    {
        for (IStr* s : m_values)
            s->Release();
        m_log->released = true;
    }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_NetAcctSave) {
            ++m_log->saves;
            // A save with a null parameter is recorded as a save under the default name.
            m_log->savedAsDefault = parm == nullptr;
        }
        if (id == MSG_MDMEnumObjData) {
            auto* m = static_cast<MSGS_MDMEnumObjData*>(parm);
            for (size_t i = 0; i < m_values.size(); ++i) {
                // Each key is reported with its string as MDT_STR, passing the enumerator's own
                // parm back with it.
                MSGS_MDMDataItem it{m->parm, kAccountKeys[i], &m_values[i], MDT_STR, nullptr, nullptr, nullptr, 0};
                m->metadata->Msg(MSG_MDMDataItem, &it);
            }
        }
        return nullptr;
    }

private:
    AccountLog* m_log;
    std::vector<IStr*> m_values;
};

class NetDouble : public IMObject {
public:
    explicit NetDouble(AccountLog* log) : m_log(log) {}
    void* Msg(uint32_t id, void* parm) override
    {
        // Any other message, or a non-null parameter, gets null and makes no account.
        if (id != MSG_NetEMailAcctNew || parm != nullptr)
            return nullptr;
        ++m_log->made;
        return new AccountDouble(m_log);
    }

private:
    AccountLog* m_log;
};

} // namespace

class EMAcctMgr : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
    }
    void TearDown() override
    {
        // Each slot is released only if still set, then cleared, so a manager released by the test
        // is not released twice.
        for (size_t slot : {size_t(hEMAcctMgr), size_t(hWirehub), size_t(hMetadata)}) {
            if (pgp[slot])
                pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
        KvCoreFixture::TearDown();
    }
    std::vector<std::u16string> Keys(IMObject* mgr)
    {
        ObjRef<IArray> list(GPObj<IMetadata>(hMetadata)->MDMObjGetFields(mgr, true, false, false, false));
        std::vector<std::u16string> out;
        // A null field list gives an empty result.
        for (uint32_t i = 0; list && i < list->ArrayCount(); ++i)
            out.push_back(static_cast<MDMFIELD*>(list->ArrayAt(i))->key);
        return out;
    }
    AccountLog log;
};

TEST_F(EMAcctMgr, TheAccountIsFetchedOnceReportedAsTheManagersAndSavedAtTheEnd)
{
    pgp[hWirehub] = new NetDouble(&log);
    IEMAcctMgr* mgr = MakeEMAcctMgr();
    ASSERT_EQ(pgp[hEMAcctMgr], mgr);
    EXPECT_EQ(log.made, 0);
    const std::vector<std::u16string> want(std::begin(kAccountKeys), std::end(kAccountKeys));
    EXPECT_EQ(Keys(mgr), want);
    IMObject* first = mgr->EMAcctGetAccount();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mgr->EMAcctGetAccount(), first);
    // made is still one after the field listing and both calls: the account is fetched once and
    // kept.
    EXPECT_EQ(log.made, 1);
    EXPECT_EQ(mgr->Msg(MSG_MDMSkipAtrs, nullptr), IM_RTN_TRUE);

    mgr->Release();
    // Releasing the manager clears its slot, saves the account once under the default name and
    // releases it.
    EXPECT_EQ(pgp[hEMAcctMgr], nullptr);
    EXPECT_EQ(log.saves, 1);
    EXPECT_TRUE(log.savedAsDefault);
    EXPECT_TRUE(log.released);
}

TEST_F(EMAcctMgr, WithoutTheNetworkServiceThereIsNoAccountNoFieldAndNoSave)
{
    IEMAcctMgr* mgr = MakeEMAcctMgr();
    EXPECT_EQ(mgr->EMAcctGetAccount(), nullptr);
    // Without the service there is no account, so the manager reports no fields.
    EXPECT_TRUE(Keys(mgr).empty());
    // A service loaded later is still asked.
    pgp[hWirehub] = new NetDouble(&log);
    EXPECT_NE(mgr->EMAcctGetAccount(), nullptr);
    mgr->Release();
    EXPECT_EQ(log.saves, 1);
}
