// The command manager's makers of late-bound services: asked by name, they
// make what a later part of the system registered, or nothing.

#include "CmdFixture.h"

namespace {

struct MakerCall {
    IMObject* object = nullptr;
    IMObject* asker = nullptr;
    int calls = 0;
};
MakerCall g_first, g_second;

IMObject* FirstMaker(IMObject* object, IMObject* asker)
{
    g_first = {object, asker, g_first.calls + 1};
    return object;
}

IMObject* SecondMaker(IMObject* object, IMObject* asker)
{
    g_second = {object, asker, g_second.calls + 1};
    return asker;
}

using CmdMakers = CmdFixture;

constexpr const char16_t* kTestMakerName = u"MakeTestPart";

} // namespace

TEST_F(CmdMakers, ARegisteredMakerIsCalledByNameAndALaterOneReplacesIt)
{
    g_first = {};
    g_second = {};
    ObjRef<IMObject> entity(MakeStr());
    ObjRef<IMObject> asker(MakeStr());
    // Nothing registered: not available. (The editors' own names are
    // registered by the command manager itself.)
    EXPECT_EQ(CmdMgrMake(kTestMakerName, entity.Get(), asker.Get()), nullptr);

    MSGS_CmdMgrAddMaker add{kTestMakerName, FirstMaker};
    pgp[hCmdMgr]->Msg(MSG_CmdMgrAddMaker, &add);
    EXPECT_EQ(CmdMgrMake(u"maketestpart", entity.Get(), asker.Get()), entity.Get());   // case-blind
    EXPECT_EQ(g_first.calls, 1);
    EXPECT_EQ(g_first.object, entity.Get());
    EXPECT_EQ(g_first.asker, asker.Get());
    EXPECT_EQ(CmdMgrMake(u"MakeOtherPart", entity.Get()), nullptr);   // another name

    MSGS_CmdMgrAddMaker again{kTestMakerName, SecondMaker};
    pgp[hCmdMgr]->Msg(MSG_CmdMgrAddMaker, &again);
    EXPECT_EQ(CmdMgrMake(kTestMakerName, entity.Get(), asker.Get()), asker.Get());
    EXPECT_EQ(g_first.calls, 1);
    EXPECT_EQ(g_second.calls, 1);

    // Malformed requests make nothing.
    EXPECT_EQ(CmdMgrMake(nullptr, entity.Get()), nullptr);
    EXPECT_EQ(pgp[hCmdMgr]->Msg(MSG_CmdMgrMake, nullptr), nullptr);
    pgp[hCmdMgr]->Msg(MSG_CmdMgrAddMaker, nullptr);
}
