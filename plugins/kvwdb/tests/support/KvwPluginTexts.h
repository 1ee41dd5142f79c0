#pragma once
// The plug-in's own resource script loaded under the plug-in's text base,
// for tests that read the names and texts the plug-in shows. The test
// program defines KV_KVWDB_RSC, the script's path.

#include <gtest/gtest.h>

#include <string>

#include "KvwDocFixture.h"
#include "base/KvwText.h"

// Makes the plug-in manager and the resource manager and loads the script;
// a failure stops the calling set-up (wrap the call in
// ASSERT_NO_FATAL_FAILURE).
inline void LoadKvwPluginTexts()
{
    pgp[hXPMgr] = MakeXPMgr();
    const int32_t slot = AsView<IXPMgr>(pgp[hXPMgr])->XPSlot(kKvwDbXPId);
    ASSERT_GE(slot, 0);
    KvwTextBase() = static_cast<uint32_t>(slot) << 16;
    IRscMgr* rsc = MakeRscMgr();
    ASSERT_NE(rsc, nullptr);
    const std::string path = KV_KVWDB_RSC;
    ASSERT_TRUE(rsc->RscLoadFile(std::u16string(path.begin(), path.end()).c_str()));
}

// Releases both managers and forgets the text base.
inline void UnloadKvwPluginTexts()
{
    for (size_t slot : {size_t{hRscMgr}, size_t{hXPMgr}}) {
        if (pgp[slot])
            pgp[slot]->Release();
        pgp[slot] = nullptr;
    }
    KvwTextBase() = 0;
}
