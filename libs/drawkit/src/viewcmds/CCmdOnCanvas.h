#pragma once
// A transparent view command that asks for input on the current canvas and
// changes that canvas's view when the answer comes: it keeps the canvas and
// hears when the canvas goes away, which aborts every running command (the
// request it waits on is drawn in that canvas). ZCEN and ZWIN.
//
// It stands on CCmd's handlers alone: it neither builds a drawing object
// from points nor changes picked objects in one undo step, so no rung above
// CCmd fits it.

#include <drawkit.h>

#include "viewcmds/ViewTarget.h"

class CCmdOnCanvas : public CCmd {
public:
    // Takes the current canvas and asks to hear of its deletion.
    CCmdOnCanvas();
    ~CCmdOnCanvas() override;

protected:
    void* OnOther(MSGDISPATCH) override;
    void* OnRestore(uint32_t promptId);
    void* OnCanvasGone(MSGP);
    viewcmds::ViewTarget Target() const { return viewcmds::TargetOf(m_canvas); }

private:
    IMObject* m_canvas = nullptr;   // not counted: the deletion notice clears it
};
