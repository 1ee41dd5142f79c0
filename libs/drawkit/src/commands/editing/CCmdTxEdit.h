#pragma once
// In-place text editing: the editor in slot 33 takes the keys and the
// mouse while the object's duplicate, put in its place after an undo mark,
// is hidden from the views' normal drawing and drawn as the command's
// cursor with the editor's caret. Ending puts everything back; one undo
// brings the object back with its earlier text.

#include <drawkit.h>

#include "drawkit/cmd/CEditCmd.h"

class CCmdTxEdit : public CEditCmd {
public:
    CCmdTxEdit(IMObject* entity, IStr* text);
    ~CCmdTxEdit() override;

    // Editing begins; false when the editor ended it at once (the command
    // has then been released).
    bool Begin(bool enterEnds);

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdRestore(MSGP) override;
    void* OnCmdMouse(MSGP) override;
    void* OnCmdKey(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdAllowRClick(MSGP) override;
    void* OnSetColor(MSGP);
    void* OnViewClosing(MSGP);
    IGTextEdit* Editor() const;

    IMObject* m_entity;               // not counted: the drawing's
    IMObject* m_entityDoc = nullptr;  // not counted
    IStr* m_text;                     // not counted: the entity's
};
