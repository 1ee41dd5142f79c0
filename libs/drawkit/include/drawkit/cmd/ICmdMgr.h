#pragma once
// The command manager (slot 24): the two registries of command names, the
// running of commands by name, the immediate keywords that work inside any
// command, the command line the user types, and the prompt-box messages it
// passes on to the prompt box (slot 40).

#include <cstdint>

#include <basekit.h>

#include "drawkit/cmd/CmdRecords.h"
#include "drawkit/core/Export.h"

class DRAWKIT_API ICmdMgr : public IMObject {
public:
    // Registration.
    void CmdMgrRegister(const char16_t* name, CmdStartFn start)
    {
        MSGS_CmdMgrRegister m{name, start};
        Msg(MSG_CmdMgrRegister, &m);
    }
    void CmdMgrRegisterImm(const char16_t* name, CmdStartFn start)
    {
        MSGS_CmdMgrRegister m{name, start};
        Msg(MSG_CmdMgrRegisterImm, &m);
    }
    // Running.
    void* CmdMgrRunCmd(const char16_t* name) { return Msg(MSG_CmdMgrRunCmd, const_cast<char16_t*>(name)); }
    bool CmdMgrRunImmediate(const char16_t* text)
    {
        return MsgBool(Msg(MSG_CmdMgrRunImmediate, const_cast<char16_t*>(text)));
    }
    void CmdMgrAbortAll() { Msg(MSG_CmdMgrAbortAll, nullptr); }
    const char16_t* CmdMgrGetName() { return static_cast<const char16_t*>(Msg(MSG_CmdMgrGetName, nullptr)); }
    const char16_t* CmdMgrGetPriorName()
    {
        return static_cast<const char16_t*>(Msg(MSG_CmdMgrGetPriorName, nullptr));
    }
    void CmdMgrUndo() { Msg(MSG_CmdUndo, nullptr); }
    void CmdMgrRedo() { Msg(MSG_CmdRedo, nullptr); }
    void CmdMgrClearCanvasRefs() { Msg(MSG_CmdClearCanvasRefs, nullptr); }
    void CmdMgrFlushBackup() { Msg(MSG_CmdFlushBackup, nullptr); }
    void CmdMgrScreenCap() { Msg(MSG_CmdMgrScreenCap, nullptr); }
    // The scanner's record belongs to the scanner; it passes through unchanged.
    uint32_t CmdMgrScan(void* scan) { return MsgU32(Msg(MSG_CmdMgrScan, scan)); }
    // The command line.
    const char16_t* CmdMgrGetLine() { return static_cast<const char16_t*>(Msg(MSG_CmdMgrGetLine, nullptr)); }
    void CmdMgrClearLine() { Msg(MSG_CmdMgrClearLine, nullptr); }
    void CmdMgrKey(uint32_t key) { Msg(MSG_CtlKey, MsgParm(key)); }
    void CmdMgrScriptChar(uint32_t ch) { Msg(MSG_ScriptChar, MsgParm(ch)); }
    void CmdMgrMouse(MOUSEPKT* pkt) { Msg(MSG_CtlMouse, pkt); }
    bool CmdMgrRightPress() { return MsgBool(Msg(MSG_CmdMgrRightPress, nullptr)); }
    // The prompt box.
    void CmdMgrUpdate() { Msg(MSG_CmdMgrUpdate, nullptr); }
    void CmdMgrFocus() { Msg(MSG_CmdMgrFocus, nullptr); }
    void CmdMgrPrompt(const char16_t* text) { Msg(MSG_CmdMgrPrompt, const_cast<char16_t*>(text)); }
    void CmdMgrEcho(const char16_t* text) { Msg(MSG_CmdMgrEcho, const_cast<char16_t*>(text)); }
    void CmdMgrAlert(const char16_t* text)
    {
        MSGS_CmdMgrAlert m{text};
        Msg(MSG_CmdMgrAlert, &m);
    }
    void CmdMgrShowMsg(const char16_t* text, bool clearEcho)
    {
        MSGS_CmdMgrShowMsg m{text, static_cast<uint8_t>(clearEcho ? 1 : 0)};
        Msg(MSG_CmdMgrShowMsg, &m);
    }
    bool CmdMgrClearMsg() { return MsgBool(Msg(MSG_CmdMgrClearMsg, nullptr)); }
    void CmdMgrShowProgress(void* rec) { Msg(MSG_CmdMgrShowProgress, rec); }
    void CmdMgrPromptAt(IMObject* control, int32_t x, int32_t y)
    {
        MSGS_CmdMgrPromptAt m{control, x, y};
        Msg(MSG_CmdMgrPromptAt, &m);
    }
    bool CmdMgrMovePrompt(IMObject* control, int32_t x, int32_t y)
    {
        MSGS_CmdMgrPromptAt m{control, x, y};
        return MsgBool(Msg(MSG_CmdMgrMovePrompt, &m));
    }
    void CmdMgrShowPrompt() { Msg(MSG_CmdMgrShowPrompt, nullptr); }
    void CmdMgrHidePrompt() { Msg(MSG_CmdMgrHidePrompt, nullptr); }
    void CmdMgrShowPt2(void* rec) { Msg(MSG_CmdMgrShowPt2, rec); }
    void CmdMgrShowPt3(void* rec) { Msg(MSG_CmdMgrShowPt3, rec); }
    GPOINT3D* CmdMgrGetLastPt() { return static_cast<GPOINT3D*>(Msg(MSG_CmdMgrGetLastPt, nullptr)); }
    void CmdMgrSetLastPt(const GPOINT3D* pt) { Msg(MSG_CmdMgrSetLastPt, const_cast<GPOINT3D*>(pt)); }
    void CmdMgrPromptOn() { Msg(MSG_CmdMgrPromptOn, nullptr); }
    void CmdMgrPromptOff() { Msg(MSG_CmdMgrPromptOff, nullptr); }
    bool CmdMgrIsPromptOn() { return MsgBool(Msg(MSG_CmdMgrIsPromptOn, nullptr)); }
    bool CmdMgrClearMsgHide() { return MsgBool(Msg(MSG_CmdMgrClearMsgHide, nullptr)); }
    void CmdMgrKeepPrompt() { Msg(MSG_CmdMgrKeepPrompt, nullptr); }
    // Commands from web pages: the page address buffer is written into.
    bool CmdMgrWebRunCmd(char16_t* url) { return MsgBool(Msg(MSG_WebRunCmd, url)); }
};

// Makes the command manager into slot 24 with its registries, prompt box,
// base command, macro and tools managers and scanner; answers slot 24.
DRAWKIT_API IMObject* MakeCmdMgr();

// The wrappers command sources use; each sends one message to slot 24.
inline void* CmdMgrRunCmd(const char16_t* name)
{
    IMObject* m = pgp[hCmdMgr];
    return m ? m->Msg(MSG_CmdMgrRunCmd, const_cast<char16_t*>(name)) : nullptr;
}
inline void CmdMgrUpdate()
{
    if (IMObject* m = pgp[hCmdMgr])
        m->Msg(MSG_CmdMgrUpdate, nullptr);
}
inline void CmdMgrFocus()
{
    if (IMObject* m = pgp[hCmdMgr])
        m->Msg(MSG_CmdMgrFocus, nullptr);
}
inline void CmdMgrPrompt(const char16_t* text)
{
    if (IMObject* m = pgp[hCmdMgr])
        m->Msg(MSG_CmdMgrPrompt, const_cast<char16_t*>(text));
}
// A message for the user on the command line, shown even at rest; it stays
// until the next line typed or Esc.
inline void CmdMgrShowMsg(const char16_t* text)
{
    MSGS_CmdMgrShowMsg msg{text, 1};
    if (IMObject* m = pgp[hCmdMgr])
        m->Msg(MSG_CmdMgrShowMsg, &msg);
}
