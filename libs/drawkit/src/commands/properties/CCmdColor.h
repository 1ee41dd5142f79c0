#pragma once
// LCOLOR, FCOLOR, TCOLOR, BKGND, MCOLOR and COLOR: ask for a colour while
// any command runs and make it one of the current drawing's colours.
//
// They stand on CCmd's handlers alone: they run inside another command and
// change one of the drawing's settings, not its objects, so no rung above
// CCmd fits them.

#include <drawkit.h>

class CCmdColor : public CCmd {
public:
    // Which colour of the drawing (the document's colour selectors).
    enum Selector : int32_t {
        kLine = 0,
        kFill = 1,
        kText = 3,
        kBackground = 4,
        kLineAndFill = 5,
        kHeader = 6,
    };

    explicit CCmdColor(Selector selector);

    // Runs the colour request, opened on the drawing's colour.
    void Begin();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdColor(MSGP) override;

    Selector m_selector;
    IMObject* m_doc;           // not held
    uint32_t m_color = 0;
};

// Registers the six commands in the command manager's immediate registry.
void RegisterColorCmds(IMObject* cmdMgr);
