#pragma once
// The script manager: the stack of scripts with their playing positions,
// the switches of the translation, the pause and the variables.

#include <cstdint>
#include <string>
#include <vector>

#include "basekit/core/MsgVocab.h"
#include "basekit/scripts/IScriptMgr.h"

class CScriptMgr : public IScriptMgr {
public:
    CScriptMgr();
    ~CScriptMgr() override;

    void* Msg(MSGDISPATCH) override;

private:
    struct Script {
        IStr* text;
        uint32_t pos;   // the playing position
    };

    void* OnRunText(MSGP);
    void* OnRunFile(MSGP);
    void* OnEndStmt();
    void* OnStep();
    void* OnChar(MSGP);
    void* OnContinue();
    void* OnSetVar(MSGP);
    void* OnExpandVars(MSGP);
    void* OnGoto(MSGP);

    void Push(IStr* text);
    void PostStep();
    void Drop();
    void DropAll();
    IMObject* StepTarget();
    // A pause directive at the cursor begins a pause; true when it did.
    bool PauseAt(Script& s);
    void EndPause();
    // The next character to send, or false when the script ended or the
    // character is dropped (*ended tells which).
    bool NextChar(Script& s, char16_t* out, bool* ended);
    static bool AtEnd(const Script& s);
    static char16_t CharAt(const Script& s, uint32_t pos);

    std::vector<Script> m_stack;
    IMObject* m_target = nullptr;
    IMObject* m_stepTarget = nullptr;
    bool m_paused = false;
    bool m_hold = false;
    bool m_raw = false;
    bool m_quoted = false;
    bool m_skipLine = false;
    INameTree* m_vars;
    IStr* m_prompt;
    std::u16string m_line;
};
