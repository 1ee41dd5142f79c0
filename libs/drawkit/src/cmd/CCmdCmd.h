#pragma once
// The base command (slot 102): current whenever no other command runs. It
// resolves every line typed at rest (the current document's own names, the
// immediate keywords and commands, its own keywords, the command registry),
// repeats the prior command on an empty Enter and handles the mouse at rest.
//
// It is the ground of the chain, not a command the user runs: it stands on
// CCmd's handlers alone, and no rung above CCmd fits it.

#include <string>

#include <drawkit.h>

#include "cmd/CmdSend.h"

class CCmdCmd : public CCmd {
public:
    CCmdCmd();

    void* Msg(MSGDISPATCH) override;

private:
    void* OnText(MSGP);
    void* OnMouse(MSGP);
    void* OnRestore();
    void* OnBreak();
    void* OnUndoRedo(uint32_t mlMsg);

    // Runs the name buffer; 1 when something ran.
    void* RunName();
    void* RunKeyword(uint32_t index, IMObject* lastDocWindow);
    void* StartStatus(void* r);
    bool SaveAllOrAsk();

    void LeftClick(MOUSEPKT* p);
    void RightClick(MOUSEPKT* p);
    void StartDrag(MOUSEPKT* p);
    IMObject* HitUnderCursor();

    std::u16string m_name;        // the name being run
    std::u16string m_prior;       // the name run before: prompt and repeat
    bool m_repeat = true;
    // The prompt as last formatted, and the format and prior name it was
    // made from: the base command is restored after every command, and the
    // prompt changes only with them.
    std::u16string m_prompt;
    std::u16string m_promptFormat;
    std::u16string m_promptPrior;
    cmdeng::KeywordMemo m_keywords;   // the base keywords
};
