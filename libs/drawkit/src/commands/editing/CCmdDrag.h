#pragma once
// Dragging entities with the mouse. The members of the set are replaced by
// duplicates as the drag starts (or by new objects when a member is a
// factory, or by copies when Ctrl is held), the replacements follow the
// cursor dimmed, and the release places them; in the drop forms they are
// offered to the object under the cursor, which may take them in, send
// them back or keep a copy, and a drop into another drawing of the same
// document handler copies them there. Every change of a drag lies in the
// one undo step marked when the drag starts; ending the command by key
// mid-drag takes that step back.

#include <drawkit.h>

#include "drawkit/cmd/CEditCmd.h"

// The per-member steps: the command walks its set with MSG_SSForEach and
// gets one of these with each member as parameter. Only the command sends
// them, and only to itself.
enum : uint32_t {
    MSG_DragFactoryCopy = 0x1401,
    MSG_DragHideEnt = 0x1402,
    MSG_DragPlaceEnt = 0x1403,
    MSG_DragDropEnt = 0x1404,
};

class CCmdDrag : public CEditCmd {
public:
    CCmdDrag(CMDTYPE type, bool drop);
    ~CCmdDrag() override;

    // The three ways in: a set to pick, a set picked already (the press is
    // still to come), one entity pressed on (whoever starts the drag then
    // hands it the press as MSG_CmdMouse).
    void PickSet();
    void TakeSet(ISelSet* set);
    void TakeEntity(IMObject* entity);

private:
    void* OnOther(MSGDISPATCH) override;
    enum Phase : uint32_t {
        PHASE_PICK = 0,
        PHASE_WAIT = 1,
        PHASE_PRESSED = 2,
    };

    void* OnCmdSelSet(MSGP) override;
    void* OnCmdRestore(MSGP) override;
    void* OnCmdMouse(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdKey(MSGP) override;
    void* OnAbort(MSGP) override;
    void* OnCmdAllowRClick(MSGP) override;
    void* OnTargetHitTest(MSGP);
    void* OnFactoryCopy(MSGP);
    void* OnHideEnt(MSGP);
    void* OnPlaceEnt(MSGP);
    void* OnDropEnt(MSGP);

    void DragStart(MOUSEPKT* p);
    void DragUpdate(MOUSEPKT* p);
    void Drop();
    // The world point under the packet's pixel, snapped to the grid of the
    // view's overlay; false without an overlay engine.
    bool WorldPoint(MOUSEPKT* p, GPOINT3D* out);
    // Whether doc is the press document or, for the drop forms, another
    // document of its document handler.
    bool PlacesInto(IMObject* doc);
    void ForEachMember(uint32_t msg);
    // Translation matrices of the step since the last placement and of the
    // way back to the start.
    void StepMatrices();
    void GoBack(IMObject* m, bool redrawWhenEditRedraw);
    IMObject* SearchTarget(IMObject* m);
    IMObject* CrossDocumentDrop(IMObject* m, IMObject* target, IMObject* over);
    static void DiscardCopy(IMObject* copy, IMObject* doc);
    void DrawForeignMark(IGeoProc* engine, GPOINT3D* point);

    IMObject* m_pressDoc = nullptr;   // not counted
    ISelSet* m_set = nullptr;         // owned
    IGeoProc* m_engine = nullptr;     // of the last cursor drawing
    IMObject* m_csrDoc = nullptr;     // where the cursor was last drawn
    IMObject* m_target = nullptr;     // the drop target of the first member
    GPOINT3D m_start{};
    GPOINT3D m_disp{};
    GPOINT3D m_prevDisp{};
    TMATD m_step{};
    TMATD m_return{};
    uint32_t m_phase = PHASE_PICK;
    int32_t m_pressX = 0;
    int32_t m_pressY = 0;
    uint8_t m_dragging = 0;
    uint8_t m_drop = 0;
    uint8_t m_firstMember = 0;
    uint8_t m_fromFactory = 0;
    uint8_t m_copy = 0;
};

// Registered under "DRAG" and "DROP": the set is picked first.
IMObject* StartCmdDrag();
IMObject* StartCmdDrop();
// MSELECT hands its set over (the command takes its reference); the drag
// waits for the press.
IMObject* StartCmdDragSet(ISelSet* set);
// The base command's press on the active object at rest, reached through
// the command manager's makers (kMakerCmdDragEnt): the entity, no asker.
// The drag waits pressed; the caller hands it the press next.
IMObject* StartCmdDragEnt(IMObject* entity, IMObject* asker);
