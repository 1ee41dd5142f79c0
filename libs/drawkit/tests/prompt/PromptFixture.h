/*
 * Builds a fixture on the window fixture for testing the prompt box. SetUp puts two recorders into
 * the global command-manager and current-command slots, makes the box, and keeps the pointer that
 * MakeCmdRcvr leaves in its slot. TearDown hides the box's timed message and prompt, releases it,
 * checks that its slot was emptied, and only then clears the other slots. Tests reach the box only
 * through Send and its helpers. TrackDoc answers the tracking-mode query with its mode field.
 */
#pragma once
// The prompt box in a windowed framework: a command manager and a running
// command that record what the box tells them, and a document that answers
// its tracking mode.

#include "../../../panekit/tests/window/WinFixture.h"

#include <string>

#include "../../src/prompt/CCmdRcvr.h"
#include "basekit/protocol/CmdScriptMsgs.h"
#include "drawkit/cmd/CmdRecords.h"
#include "drawkit/controls/ICanvas.h"
#include "drawkit/prompt/CmdRcvr.h"
#include "panekit/controls/IControl.h"

class TrackDoc : public IMObject {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_DocGetTrackMode ? MRTNVAL(mode) : nullptr; }
    int32_t mode = 0;
};

class PromptFixture : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        pgp[hCmdMgr] = &m_cmdMgr;
        pgp[hCurCmd] = &m_cmd;
        ASSERT_NE(MakeCmdRcvr(), nullptr);
        // MakeCmdRcvr leaves the box in the hCmdRcvr slot, and the fixture reads it from there.
        m_box = static_cast<CCmdRcvr*>(pgp[hCmdRcvr]);
    }
    void TearDown() override
    {
        m_box->Msg(MSG_CmdMgrClearMsgHide, nullptr);
        m_box->Msg(MSG_CmdMgrHidePrompt, nullptr);
        m_box->Release();
        // Releasing the box is expected to clear hCmdRcvr, so a box left behind fails the test
        // here.
        EXPECT_EQ(pgp[hCmdRcvr], nullptr);
        pgp[hCmdMgr] = nullptr;
        pgp[hCurCmd] = nullptr;
        pgp[hCsrDoc] = nullptr;
        WinFixture::TearDown();
    }
    void* Send(uint32_t id, const void* parm = nullptr) { return m_box->Msg(id, const_cast<void*>(parm)); }
    IWindow* BoxWindow() { return static_cast<IWindow*>(Send(MSG_CtlWindow)); }
    std::u16string Shown() { return m_box->DisplayText(); }
    // One tick of the box's hide timer, so a test can run a timed hide without waiting.
    void Tick() { Send(MSG_TimeTick, MsgParm(CCmdRcvr::kHideTimer)); }

    Recorder m_cmdMgr;
    Recorder m_cmd;
    CCmdRcvr* m_box = nullptr;
};
