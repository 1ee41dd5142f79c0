#pragma once
// The core objects with the pack manager and the resource manager in their
// slots, so that panekit's embedded pack and its resource script are loaded
// (the bidirectional class table among them).

#include <KvCoreFixture.h>
#include <panekit.h>

class PackRscFixture : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        DbInitMasterList();
        pgp[hXPMgr] = MakeXPMgr();
        pgp[hPackMgr] = MakePackMgr();
        MakeRscMgr();
        ASSERT_NE(pgp[hRscMgr], nullptr);
    }
    void TearDown() override
    {
        for (size_t slot : {hRscMgr, hPackMgr, hXPMgr, hDbMasterList}) {
            if (pgp[slot])
                pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
        KvCoreFixture::TearDown();
    }
};
