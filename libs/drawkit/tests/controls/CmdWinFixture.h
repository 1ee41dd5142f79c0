#pragma once
// A windowed framework on the display (the window manager, a document
// window) with the command manager as the program makes it, so that typed
// commands take the mouse and keys through the real routing.

#include <drawkit.h>

#include <string>

#include "../../../panekit/tests/window/WinFixture.h"

class CmdWinFixture : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        for (size_t slot : {hCmdRcvr, hMacroMgr})
            if (!pgp[slot])
                Install(slot, new Recorder());
        MakeCmdMgr();
        ASSERT_NE(pgp[hCmdMgr], nullptr);
    }
    void TearDown() override
    {
        if (auto* mgr = GPObj<ICmdMgr>(hCmdMgr)) {
            mgr->CmdMgrAbortAll();
            pgp[hCmdMgr] = nullptr;
            mgr->Release();
        }
        if (IMObject* base = pgp[hBaseCmd]) {
            pgp[hBaseCmd] = nullptr;
            base->Release();
        }
        pgp[hCurCmd] = nullptr;
        WinFixture::TearDown();
    }

    // Types a line and Enter, as the user would.
    void Type(const std::u16string& text)
    {
        auto* mgr = GPObj<ICmdMgr>(hCmdMgr);
        for (char16_t c : text)
            mgr->CmdMgrKey(c);
        mgr->CmdMgrKey(13);
    }
    bool AtRest() { return pgp[hCurCmd] == pgp[hBaseCmd]; }
};
