// A whole run of the core: the start-up fills the slots in its order, the
// shutdown tells the outer managers and releases the services in its own.

#include <basekit.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records the order in which the shutdown reaches the outer managers.
class Outer : public IMObject {
public:
    Outer(size_t slot, std::vector<size_t>* told, std::vector<size_t>* released)
        : m_slot(slot), m_told(told), m_released(released) {}
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_SysShutdown)
            m_told->push_back(m_slot);
        return nullptr;
    }
    void Release() override
    {
        m_released->push_back(m_slot);
        // As every object that can be reached from another thread does when it
        // goes: the shutdown has cleared its slot, and cancelling on the main
        // queue waits for a wake-up (the timer thread's clock posts wake the
        // window manager's slot) that read the slot before.
        if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
            mq->MQCancel(this, 0);
        delete this;
    }
private:
    size_t m_slot;
    std::vector<size_t>* m_told;
    std::vector<size_t>* m_released;
};

// Stands in a service's slot, passing every message on, and notes when the
// shutdown releases it.
class Proxy : public IMObject {
public:
    Proxy(size_t slot, IMObject* real, std::vector<size_t>* released) : m_slot(slot), m_real(real), m_released(released) {}
    void* Msg(uint32_t id, void* parm) override { return m_real->Msg(id, parm); }
    void Release() override
    {
        m_released->push_back(m_slot);
        m_real->Release();
        delete this;
    }
private:
    size_t m_slot;
    IMObject* m_real;
    std::vector<size_t>* m_released;
};

// A plug-in object that, told of the shutdown, asks for the end once more.
class EagerPlugin : public CDbObject {
public:
    EagerPlugin(std::vector<size_t>* told) : CDbObject(pgp[hXPList], 4700), m_told(told) {}
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MRTNVAL(kXPObjectType);
        case MSG_SysShutdown:
            m_told->push_back(hXPList);
            pgp[hSystem]->Msg(MSG_SysEndLib, nullptr);
            pgp[hSystem]->Msg(MSG_SysQuit, nullptr);
            return IM_RTN_NOTHING;
        }
        return MSGFWDBASE(CDbObject, MSGID);
    }
private:
    std::vector<size_t>* m_told;
};

class CoreRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetGPAdr();
        InitGPPtrs();
    }
    void TearDown() override { InitGPPtrs(); }
};

} // namespace

TEST_F(CoreRun, StartUpFillsTheCoreSlots)
{
    ISystem* sys = InitConApp();
    ASSERT_EQ(pgp[hSystem], sys);
    EXPECT_EQ(sys->SysInstance(), 0);
    const size_t filled[] = {hSystem, hServices, hPaletteMgr, hRscMgr, hScriptMgr, hXPMgr, hMsgQueue, hGCurve,
                             hPackMgr, hLogMgr, hAtrMgr, hSettingsMgr, hDbMasterList, hCtlList, hXPList, hCmdList,
                             hDocList, hImageList, hIntFontList, hIntFaceList, hUIStyleList, hRefList, hTimeMgr,
                             hEnumMgr, hMetadata, hCodeTools};
    for (size_t slot : filled)
        EXPECT_NE(pgp[slot], nullptr) << "slot " << slot;
    EXPECT_EQ(pgp[hWinMgr], nullptr);
    // Services made earlier serve those made later: the resource manager
    // read the script of the pack linked into this program.
    EXPECT_EQ(std::u16string(RscText(2)), u"linked at start");
    EXPECT_EQ(GPObj<IXPMgr>(hXPMgr)->XPSlot(3), 3);
    EXPECT_EQ(GPObj<IRefList>(hRefList)->RefListGet(kRefListSlots - 1), nullptr);
    EXPECT_EQ(GPObj<IRefList>(hRefList)->RefListGet(kRefListSlots), nullptr);

    sys->SysEndLib();
    for (size_t slot : filled)
        EXPECT_EQ(pgp[slot], nullptr) << "slot " << slot;
}

TEST_F(CoreRun, ShutdownTellsTheOuterManagersAndReleasesInOrder)
{
    ISystem* sys = MakeCSystemM(5);
    EXPECT_EQ(sys->SysInstance(), 5);
    std::vector<size_t> told;
    std::vector<size_t> released;
    for (size_t slot : {hCmdMgr, hWinMgr, hDocMgr, hApplication, hGEngine, hReserved21, hCurTooltip})
        pgp[slot] = new Outer(slot, &told, &released);
    new EagerPlugin(&told);
    const size_t services[] = {hSettingsMgr, hIntFaceList, hTimeMgr, hScriptMgr, hPackMgr, hRscMgr, hRefList,
                               hMetadata, hCodeTools, hAtrMgr, hLogMgr, hGCurve, hEnumMgr, hPaletteMgr, hXPMgr,
                               hServices, hDbMasterList};
    std::vector<size_t> made;
    for (size_t slot : services) {
        if (pgp[slot]) {
            made.push_back(slot);
            pgp[slot] = new Proxy(slot, pgp[slot], &released);
        }
    }

    sys->SysEndLib();   // no quit message: the run ends as a library's would

    EXPECT_EQ(told, (std::vector<size_t>{hCmdMgr, hWinMgr, hDocMgr, hXPList, hApplication}));
    std::vector<size_t> expected = {hCurTooltip, hSettingsMgr, hApplication, hGEngine, hReserved21, hIntFaceList,
                                    hWinMgr};
    for (size_t slot : {hTimeMgr, hScriptMgr, hPackMgr, hRscMgr, hRefList, hMetadata, hCodeTools, hAtrMgr, hLogMgr,
                        hGCurve, hEnumMgr, hPaletteMgr, hXPMgr, hServices, hDbMasterList}) {
        if (std::find(made.begin(), made.end(), slot) != made.end())
            expected.push_back(slot);
    }
    EXPECT_EQ(released, expected);
    EXPECT_EQ(pgp[hSystem], nullptr);
    EXPECT_EQ(pgp[hMsgQueue], nullptr);
    // The command and document managers are not the core's to release.
    pgp[hCmdMgr]->Release();
    pgp[hDocMgr]->Release();
}
