#pragma once
// OPENTOOLBAR: asks for a toolbar name and has the tools manager open its
// tool window (or bring the open one to the mouse); an unknown name is
// reported in an alert.
//
// It stands on CCmd's handlers alone: it neither builds a drawing object
// from points nor changes picked objects in one undo step, so no rung above
// CCmd fits it.

#include <drawkit.h>

class CCmdToolbar : public CCmd {
public:
    CCmdToolbar();

    // The longest name the failure text quotes whole.
    static constexpr size_t kMaxQuotedName = 900;
    static constexpr size_t kFailTextChars = 1024;

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdText(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
};
