#pragma once
// MTEXT: a multi-line text in a box. The user gives two corners, in either
// order, and then types straight into the box: Enter starts a new line, and
// Shift+Enter, Esc, the right button or an empty Enter ends the command with
// the text as typed. A left click while typing drags the new text elsewhere.
// The run is one undo step, marked when the command starts.

#include <cstdint>

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>
#include "basekit/protocol/ObjKinds.h"

class CCmdMText final : public CDrawCmd<GPOINT2D> {
public:
    // doc: the current canvas's document, which the text goes into.
    explicit CCmdMText(IMObject* doc);
    ~CCmdMText() override;

    // Marks the undo step, makes the text and asks for the first corner;
    // false when the command has ended.
    bool Start();

protected:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnCmdMouse(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnCmdKey(MSGP) override;
    void* OnCmdAllowRClick(MSGP) override;

private:
    // The box from the first corner to p, its corners put in order.
    void Box(const GPOINT2D& p);
    void Finish();
    void EraseCursor();

    GPOINT2D m_leftTop{};
    GPOINT2D m_rightBottom{};
    GPOINT2D m_anchor{};
    GSIZE2 m_size{};
    IStr* m_text = nullptr;   // the new text's own string, not counted
};

IMObject* StartCmdMText();
