// The plug-in manager: slots, the hand-over values, and the whole road of a
// plug-in from its file to its object in the "XP Plug-Ins" list and back.

#include <KvCoreFixture.h>
#include <KvTestText.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <atomic>
#include <string>
#include <thread>

#include "../../../../tests/plugins/testxp/TestXp.h"

namespace {

std::string TestPluginPath()
{
    return KV_TESTXP_PATH;
}

// A plug-in object of the test itself, taking offers whose first word is its id.
class LocalPlugin : public CDbObject {
public:
    explicit LocalPlugin(uint32_t id) : CDbObject(pgp[hXPList], id) {}
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MRTNVAL(kXPObjectType);
        case MSG_XPOffer: ++offers; return MRTNVAL(static_cast<MSGS_XPOffer*>(MPPTR)->word1 == DbId());
        case MSG_TestXpPing: ++pings; return IM_RTN_NOTHING;
        }
        return MSGFWDBASE(CDbObject, MSGID);
    }
    int offers = 0;
    int pings = 0;
};

class XPMgrTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        ASSERT_NE(DbInitMasterList(), nullptr);
        m_mgr = MakeXPMgr();
        pgp[hXPMgr] = m_mgr;
    }
    void TearDown() override
    {
        if (pgp[hXPMgr])
            pgp[hXPMgr]->Release();
        EXPECT_EQ(pgp[hXPMgr], nullptr);
        pgp[hDbMasterList]->Release();
        KvCoreFixture::TearDown();
    }
    IXPMgr* m_mgr = nullptr;
};

} // namespace

TEST_F(XPMgrTest, SlotsKeepFixedIdsAndShareTheRestInOrderOfAsking)
{
    EXPECT_EQ(m_mgr->XPSlot(5), 5);
    EXPECT_EQ(m_mgr->XPSlot(16), 16);      // the id 16 takes a slot like any other
    EXPECT_EQ(m_mgr->XPSlot(4096), 17);
    EXPECT_EQ(m_mgr->XPSlot(16), 16);
    EXPECT_EQ(m_mgr->XPSlot(4096), 17);
    for (uint32_t id = 5000; id < 5000 + kXPSharedSlots - 2; ++id)
        EXPECT_EQ(m_mgr->XPSlot(id), static_cast<int32_t>(18 + id - 5000));
    EXPECT_EQ(m_mgr->XPSlot(9999), -1);    // the 241st distinct id
    EXPECT_EQ(m_mgr->XPSlot(4096), 17);
}

TEST_F(XPMgrTest, HandOverValuesAreTakenOnceAndBothTakenResets)
{
    int a = 0, b = 0;
    m_mgr->XPPutFirst(&a);
    m_mgr->XPPutSecond(&b);
    EXPECT_EQ(m_mgr->XPTakeFirst(), &a);
    EXPECT_EQ(m_mgr->XPTakeFirst(), nullptr);
    EXPECT_FALSE(m_mgr->XPBothTaken());    // and the flags are cleared
    m_mgr->XPTakeFirst();
    EXPECT_EQ(m_mgr->XPTakeSecond(), &b);
    EXPECT_TRUE(m_mgr->XPBothTaken());
    EXPECT_FALSE(m_mgr->XPBothTaken());
}

TEST_F(XPMgrTest, AboutTextAndBuildDate)
{
    EXPECT_NE(KvNarrow(m_mgr->XPAboutText()).find("version 0381"), std::string::npos);
    EXPECT_EQ(KvNarrow(m_mgr->XPBuildDate()), "May 11 2017");
}

TEST_F(XPMgrTest, OffersStopAtTheFirstTakerAndBroadcastsReachEveryone)
{
    auto* p1 = new LocalPlugin(7001);
    auto* p2 = new LocalPlugin(7002);
    auto* p3 = new LocalPlugin(7003);
    EXPECT_TRUE(m_mgr->XPOffer(7002, 0));
    EXPECT_EQ(p1->offers, 1);
    EXPECT_EQ(p2->offers, 1);
    EXPECT_EQ(p3->offers, 0);
    EXPECT_FALSE(m_mgr->XPOffer(1, 0));
    EXPECT_EQ(p3->offers, 1);

    m_mgr->XPBroadcast(MSG_TestXpPing);
    EXPECT_EQ(p1->pings + p2->pings + p3->pings, 3);
    EXPECT_EQ(m_mgr->XPFind(7003), p3);
    EXPECT_EQ(m_mgr->XPFind(7004), nullptr);
    // The manager releases the plug-in objects when it goes.
}

TEST_F(XPMgrTest, LoadsNothingWithoutTheLoadFlag)
{
    const std::u16string path = KvWide(TestPluginPath());
    EXPECT_EQ(m_mgr->XPLoad(path.c_str(), 0), nullptr);
    EXPECT_EQ(m_mgr->XPLoad(path.c_str(), 7), nullptr);
    EXPECT_EQ(m_mgr->XPFind(kTestXpid), nullptr);
}

TEST_F(XPMgrTest, ThePluginLoadsRegistersAndUnloads)
{
    const std::string file = TestPluginPath();
    void* module = m_mgr->XPLoad(KvWide(file).c_str(), kXPLoadNow);
    ASSERT_NE(module, nullptr);

    IMObject* obj = m_mgr->XPFind(kTestXpid);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(static_cast<IDbObject*>(obj)->DbOType(), kXPObjectType);
    // Its own pgp points at the same table, and it was given the first shared slot.
    EXPECT_EQ(obj->Msg(MSG_TestXpPgp, nullptr), GetGPAdr());
    EXPECT_EQ(MsgI32(obj->Msg(MSG_TestXpSlot, nullptr)), 16);
    EXPECT_EQ(m_mgr->XPSlot(kTestXpid), 16);
    EXPECT_TRUE(m_mgr->XPOffer(kTestXpid, 1));
    m_mgr->XPBroadcast(MSG_TestXpPing);
    EXPECT_EQ(MsgI32(obj->Msg(MSG_TestXpPings, nullptr)), 1);

    pgp[hXPMgr] = nullptr;
    m_mgr->Release();
    EXPECT_EQ(static_cast<IDbObject*>(pgp[hXPList])->DbFindChildId(kTestXpid), nullptr);
    // Nothing holds the library any more: it is gone from the process.
    EXPECT_EQ(dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(XPMgrTest, FilesOthersMayWriteAreNotLoaded)
{
    namespace fs = std::filesystem;
    const std::string home = std::getenv("HOME");
    const std::string open = home + "/writable.xp";
    fs::copy_file(TestPluginPath(), open, fs::copy_options::overwrite_existing);
    struct Case { const char* what; mode_t mode; } cases[] = {
        {"group may write", 0775},
        {"anyone may write", 0757},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(chmod(open.c_str(), c.mode), 0);
        EXPECT_EQ(m_mgr->XPLoad(KvWide(open).c_str(), kXPLoadNow), nullptr) << c.what;
        // A link of the user's own does not hide the file it resolves to.
        const std::string link = home + "/link.xp";
        fs::remove(link);
        fs::create_symlink(open, link);
        EXPECT_EQ(m_mgr->XPLoad(KvWide(link).c_str(), kXPLoadNow), nullptr) << c.what;
    }
    EXPECT_EQ(m_mgr->XPFind(kTestXpid), nullptr);
    EXPECT_EQ(m_mgr->XPLoad(u"%AppData/missing.xp", kXPLoadNow), nullptr);
}

TEST_F(XPMgrTest, APlugInInAFolderOthersMayChangeIsNotLoadedEvenWhileItIsSwapped)
{
    namespace fs = std::filesystem;
    const std::string shared = std::string(std::getenv("HOME")) + "/shared";
    fs::create_directories(shared);
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    fs::copy_file(TestPluginPath(), shared + "/a.xp", fs::copy_options::overwrite_existing);
    fs::copy_file(TestPluginPath(), shared + "/b.xp", fs::copy_options::overwrite_existing);
    chmod((shared + "/a.xp").c_str(), 0755);
    chmod((shared + "/b.xp").c_str(), 0755);
    // Another user of the folder swaps the files while the program loads:
    // whatever name the loader meets, nothing from that folder runs.
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        for (int i = 0; i < 2000 && !stop; ++i) {
            std::error_code ec;
            fs::rename(shared + "/a.xp", shared + "/t.xp", ec);
            fs::rename(shared + "/b.xp", shared + "/a.xp", ec);
            fs::rename(shared + "/t.xp", shared + "/b.xp", ec);
        }
    });
    int loaded = 0;
    for (int i = 0; i < 200; ++i)
        loaded += m_mgr->XPLoad(KvWide(shared + "/a.xp").c_str(), kXPLoadNow) != nullptr;
    stop = true;
    swapper.join();
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(m_mgr->XPFind(kTestXpid), nullptr);

    // The same file in a folder only the user can change loads.
    const std::string own = std::string(std::getenv("HOME")) + "/own";
    fs::create_directories(own);
    ASSERT_EQ(chmod(own.c_str(), 0700), 0);
    fs::copy_file(TestPluginPath(), own + "/p.xp", fs::copy_options::overwrite_existing);
    chmod((own + "/p.xp").c_str(), 0755);
    EXPECT_NE(m_mgr->XPLoad(KvWide(own + "/p.xp").c_str(), kXPLoadNow), nullptr);
}

TEST_F(XPMgrTest, AFoundNameIsLoadedAsFoundNotExpandedIntoAnotherPath)
{
    namespace fs = std::filesystem;
    // A file named "..\\elsewhere\\p.xp" in the folder: expanding it again
    // would turn it into ../elsewhere/p.xp, outside the folder.
    const std::string home = std::string(std::getenv("HOME"));
    fs::create_directories(home + "/plugins");
    fs::create_directories(home + "/elsewhere");
    fs::copy_file(TestPluginPath(), home + "/elsewhere/p.xp", fs::copy_options::overwrite_existing);
    chmod((home + "/elsewhere/p.xp").c_str(), 0755);
    const std::u16string found = KvWide(home + "/plugins/..\\elsewhere\\p.xp");
    EXPECT_EQ(m_mgr->XPLoad(found.c_str(), kXPLoadNow), nullptr);
    EXPECT_EQ(m_mgr->XPFind(kTestXpid), nullptr);
}

// The log tells what became of each plug-in named to it, by the name as it
// was found: one that is not loaded is logged as refused, and a name that
// holds a backslash is shown with it, not as a path it would be read as.
TEST_F(XPMgrTest, TheLogSaysWhichPlugInsWereRefusedByTheirNamesAsFound)
{
    namespace fs = std::filesystem;
    const std::string home = std::getenv("HOME");
    fs::create_directories(home + "/own");
    ASSERT_EQ(chmod((home + "/own").c_str(), 0700), 0);
    fs::copy_file(TestPluginPath(), home + "/own/p.xp", fs::copy_options::overwrite_existing);
    chmod((home + "/own/p.xp").c_str(), 0755);
    fs::copy_file(TestPluginPath(), home + "/own/open.xp", fs::copy_options::overwrite_existing);
    chmod((home + "/own/open.xp").c_str(), 0777);
    fs::create_directories(home + "/elsewhere");
    fs::copy_file(TestPluginPath(), home + "/elsewhere/q.xp", fs::copy_options::overwrite_existing);
    chmod((home + "/elsewhere/q.xp").c_str(), 0755);

    struct Case {
        std::string name;
        bool loads;
    };
    const Case cases[] = {
        {home + "/own/open.xp", false},                 // anyone may write it
        {home + "/own/missing.xp", false},
        {home + "/own/..\\elsewhere\\q.xp", false},     // one name, not a path up and over
        {home + "/own/p.xp", true},
    };
    pgp[hLogMgr] = MakeLogMgr();
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        void* module = m_mgr->XPLoad(KvWide(c.name).c_str(), kXPLoadNow);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(module != nullptr, c.loads) << c.name;
        EXPECT_NE(log.find("Loading .xp file: " + c.name + "\r\n"), std::string::npos) << log;
        EXPECT_EQ(log.find("Refused .xp file (not loaded): " + c.name + "\r\n") != std::string::npos, !c.loads)
            << log;
    }
    pgp[hLogMgr]->Release();
}
