#pragma once
// A transparent view command that takes the mouse while it runs: DYNPAN and
// RTPAN. It shows its prompt as it starts and on every restore, shows the
// hand while the mouse moves over a view and the arrow again when it ends;
// Enter, Esc and '~' end it, and every key is consumed so that none reaches
// the command line meanwhile. What a mouse event does is the command's own.
//
// It stands on CCmd's handlers alone: it neither builds a drawing object
// from points nor changes picked objects in one undo step, so no rung above
// CCmd fits it.

#include <drawkit.h>

class CCmdMouseView : public CCmd {
public:
    explicit CCmdMouseView(uint32_t promptId);
    ~CCmdMouseView() override;

protected:
    virtual void OnViewMouse(const MOUSEPKT& pkt) = 0;
    // The wheel zooms the engine's view about the mouse pixel, in for a
    // turn forward and out for one back, and the canvas is drawn again.
    static void ZoomAtWheel(IGeoProc* engine, IMObject* canvas, const MOUSEPKT& pkt);

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdKey(MSGP) override;
    void* OnCmdMouse(MSGP) override;

    uint32_t m_promptId;
};
