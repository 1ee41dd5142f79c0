#pragma once
// The command manager (slot 24): owns the command names and the command
// line, runs commands by name, routes keys and mouse packets to the running
// command and passes the prompt-box messages on to the prompt box.

#include <drawkit.h>

#include <string>

#include "cmd/CmdSend.h"

class CCmdMgr : public ICmdMgr {
public:
    // Registers the commands and makers the library brings with the new
    // manager. The manager knows no command: whoever makes it passes the
    // registration, which runs at its place among the manager's parts.
    using BuiltinCmdsFn = void (*)(ICmdMgr* mgr);

    explicit CCmdMgr(BuiltinCmdsFn registerBuiltins);
    ~CCmdMgr() override;

    void* Msg(MSGDISPATCH) override;

    // Where the typed line came from since it was last entered.
    enum TypingSource : uint32_t {
        TYPED_NONE = 0,
        TYPED_USER = 1,
        TYPED_SCRIPT = 2,
    };

private:
    void AddControlKeywords();

    void* OnShutdown();
    void* OnBackToBase();
    void* OnUndoRedo(uint32_t mlMsg);
    void* OnClearCanvasRefs();
    void* OnFlushBackup();
    void* OnRunCmd(MSGP);
    void* OnRegister(INameTree* registry, MSGP);
    void* OnAddMaker(MSGP);
    void* OnMake(MSGP);
    void* OnAbortAll();
    void* OnRunImmediate(MSGP);
    void* OnScreenCap();
    void* OnUpdate();
    void* OnFocus();
    void* OnAlert(MSGP);
    void* OnPromptAt(MSGP);
    void* OnShowPrompt();
    void AlertNoMainToolbar();
    void* OnShowMsg(MSGP);
    void* OnPromptSwitch(uint32_t id, bool off);
    void* OnClearLine();
    void* OnScriptRestore(MSGP);
    void* OnCtlShow(MSGP);
    void* OnScriptStarted();
    void* OnAutoSaveTick();
    void* OnWebRunCmd(MSGP);
    void* OnAskResult(MSGP);
    void* OnRightPress();
    void* OnMouse(MSGP);

    // Key handling, shared by user keys and script characters.
    void* OnKey(uint32_t key, TypingSource source);
    void ShowPromptForTyping();
    void EnterLine();
    void TypeKey(uint32_t key);
    // Backspace takes the line's last character; any other key adds itself.
    void LineKey(char16_t key);
    bool RunAccelerator(uint32_t key, TypingSource source);
    void EnterKeyword(const char16_t* keyword);
    void PasteClipboard();
    void RunImmediateKeyword(uint32_t index);

    // Runs text as a script now, or after the user confirmed it in an ask box.
    void RunScriptText(const char16_t* text, bool confirm, uint32_t questionId);
    // Aborts the running commands down to stop(); false when one refused to end.
    template <class Stop>
    bool AbortDownTo(Stop stop);

    void* ToPrompt(uint32_t id, void* parm = nullptr);
    IMObject* CurCmd() const { return pgp[hCurCmd]; }

    INameTree* m_registry = nullptr;
    INameTree* m_immediate = nullptr;
    INameTree* m_makers = nullptr;      // late-bound service makers by name
    // The typed line, kept here rather than in a string object: every typed
    // character passes through it, and each message to a string object
    // would cost as much as the edit itself.
    std::u16string m_line;
    cmdeng::KeywordMemo m_immediateKeywords;
    TypingSource m_typing = TYPED_NONE;
    TypingSource m_entering = TYPED_NONE;   // the line being handed to a command
    int32_t m_promptX = 0;
    int32_t m_promptY = 0;
    bool m_promptOff = false;
    bool m_backupPending = false;
    // Script text that waits for the user's yes in an ask box.
    ObjRef<IStr> m_pendingScript;
};
