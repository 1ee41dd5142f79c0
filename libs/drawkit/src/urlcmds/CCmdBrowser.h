#pragma once
// BROWSER: ask for a web address and open it, in a window of the web-browser
// service when one is present, else with the desktop's opener. The address
// is kept for the next run; an empty one opens nothing.
//
// It stands on CCmd's handlers alone: it hands an address to another
// program and changes nothing in a drawing, so no rung above CCmd fits it.

#include <drawkit.h>

#include <string>

class CCmdBrowser : public CCmd {
public:
    explicit CCmdBrowser(IMObject* document);

    // Marks the undo step, shows the prompt and runs the text request.
    void Begin();

private:
    void* OnCmdText(MSGP) override;
    void* OnCmdRestore(MSGP) override;
    // An empty Enter opens the address of the last run.
    void* OnCmdBreak(MSGP) override;
    void OpenInBrowserService();

    [[maybe_unused]] IMObject* m_doc;   // not held
    std::u16string m_prompt;

    // The address opened last, offered in brackets; empty at program start.
    static std::u16string s_lastAddress;
};
