#pragma once
// "$REQTEXT" and "$REQTEXTLINE": a word (Space ends it like Enter) or a
// whole line typed on the command line. The line request lets a script
// hand it spaces and semicolons through the script manager's raw reading;
// a "$(name)" answer is taken as that script variable's text.

#include "requests/CCmdReqLine.h"

class CCmdReqText : public CCmdReqLine {
public:
    explicit CCmdReqText(bool wholeLine);
    ~CCmdReqText() override;

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdText(MSGP) override;
    void* OnCmdMouse(MSGP) override;
    void* OnCmdBreak(MSGP) override;

    uint8_t m_wholeLine;
};

IMObject* StartCmdReqText();
IMObject* StartCmdReqTextLine();
