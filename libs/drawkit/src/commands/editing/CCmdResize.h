#pragma once
// RESIZE: an object's size changes by dragging one of its resize handles.
// Typed, the command asks for the object and then waits for presses on its
// handles, each drag its own undo step; started from the object's popup
// ("RESIZE;") it ends with the first release. The object resized is a
// duplicate put in place of the old one, so one undo brings it back.

#include <drawkit.h>

#include "drawkit/cmd/CEditCmd.h"

class CCmdResize : public CEditCmd {
public:
    CCmdResize();
    ~CCmdResize() override;

    // The command for one object, as its popup starts it.
    void TakeEntity(IMObject* entity);

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdRestore(MSGP) override;
    void* OnCmdMouse(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void Hold(IMObject* entity);
    void Begin(MOUSEPKT* p);
    void DragStep(MOUSEPKT* p);

    IMObject* m_doc = nullptr;        // not counted
    IMObject* m_entity = nullptr;     // not counted: the drawing's
    GPOINT3D m_start{};
    GPOINT3D m_current{};
    uint8_t m_resizing = 0;
    uint8_t m_fromObject = 0;
    CDbEntity::ResizeRec m_drag{};    // what the entity's resize helpers work on
};

// Registered under "RESIZE": asks for the object first.
IMObject* StartCmdResize();
// The late-bound maker "StartCmdResize": the command for entity (as the
// typed command when entity is null).
IMObject* StartCmdResizeEnt(IMObject* entity, IMObject* asker);
