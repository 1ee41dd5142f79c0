#pragma once
// The base class of every control and of the top-level window: its place in
// the parent and the rectangles computed from it, visibility, layout and
// focus flags, the cached window and draw context, the notify targets, the
// dialog marks, the tooltip text and four colour words. Derived controls in
// every deliverable call the handlers directly.

#include <cstdint>
#include <vector>

#include <basekit.h>

#include "panekit/controls/IControl.h"
#include "panekit/core/Export.h"

class PANEKIT_API CControl : public IControl {
public:
    CControl(IMObject* parent, uint32_t id);
    ~CControl() override;

    void* Msg(MSGDISPATCH) override;

    void* OnResize(MSGP);
    void* OnLocate(MSGP);
    void* OnFindXY(MSGP);
    void* OnKey(MSGP);
    void* OnDraw();
    void* OnShow(MSGP);
    void* OnSetLoc(MSGP);
    void* OnSRect(MSGP);
    void* OnRefresh();
    void* OnTooltip(MSGP);
    void* OnSetTooltip(MSGP);
    void* OnAttach(MSGP);
    void* OnDetach();
    void* OnParentChanged();
    void* OnSetEndDlg(MSGP);
    void* OnSetDefault(MSGP);
    void* OnSetNotify(MSGP);
    void* OnSetDelNotify(MSGP);
    void* OnCtlWindow();
    void* OnCtlUpdate();
    void* OnAskClosing();
    void* OnSetColor(MSGP);
    void* OnCtlChanged(MSGP);
    void* OnCtlCanDraw(MSGP);
    void* OnCtlReframeParent();
    void* OnReqDlgEnd();
    void* OnReqDlgTab();
    void* OnClose();
    void* OnGetDraw();
    void* OnRelocate();
    void* OnIsDrawable();
    void* OnMouse(MSGP);
    void* OnBeginDraw();
    void* OnEndDraw();
    void* OnInvalidateLoc();
    void* OnPresent();
    void* OnDlgRedraw();
    // Controls that host a system window: none exist on this platform, which
    // has no child windows of its own, so both answer 0 and change nothing.
    void* ChildMove(void* hostWindow, int32_t dx, int32_t dy);
    void* ChildLocate(void* hostWindow);
    // Lets the control drag its top-level window (dialog captions, menu bars).
    void* DoWinDrag(MSGP);
    // Tree messages that move this control among its siblings or to another
    // parent (insert, move to first or last, remove), and those that change
    // its own children (append, take over, delete): the parents' hit tables
    // are renewed.
    void* OnTreeMove(uint32_t id, MSGP);
    void* OnTreeChildren(uint32_t id, MSGP);

    // The default strip size when the location gives none and there is no
    // draw context.
    static constexpr uint32_t kDefaultStripNoDraw = 20;
    // Added to the interface font's line height for the default strip size.
    static constexpr uint32_t kStripPad = 9;

protected:
    // The parent as the tree keeps it; null for a root.
    IMObject* Parent() const { return m_parent; }
    // Sends msg to every direct child, in list order.
    void SendChildren(uint32_t msg, void* parm);
    // Every change of the control's rectangle goes through here: the parent
    // keeps a copy of it for the hit test.
    void SetRect(const RECT& r);
    // For a control whose class answers the hit test itself instead of
    // leaving it to OnFindXY (the tooltip answers wherever the point is):
    // its parent then asks it by message whatever its rectangle and flags.
    void SetOwnHitTest();
    // Shows the arrow cursor, as a control does when the mouse is over it.
    void ShowArrow();
    // Takes the mouse for this control, or gives it back.
    void CaptureMouse(bool on);
    // A control marked to end its dialog ends it at once, giving its id. The
    // dialog and this control may be gone afterwards: always the last step.
    void EndDialogIfMarked();

    // Read freely; written only through SetRect.
    RECT m_rect{};
    uint8_t m_focus = 0;
    uint8_t m_shown = 1;
    uint8_t m_located = 0;
    uint8_t m_laidOut = 0;
    uint8_t m_endDlg = 0;
    uint8_t m_default = 0;
    uint8_t m_dragging = 0;
    uint8_t m_useStyle = 0;
    uint8_t m_closing = 0;
    RECT m_inner{};
    RECT m_childArea{};
    IMObject* m_draw = nullptr;           // the renderer, not held
    IMObject* m_notify = nullptr;
    IMObject* m_delNotify = nullptr;
    uint32_t m_userData = 0;
    CTRLLOC m_loc{};
    uint32_t m_tag = 0;
    IMObject* m_window = nullptr;         // the enclosing window, not held
    int32_t m_frameStyle = 5;
    uint32_t m_color4 = 0x30;
    uint32_t m_color3 = 0xFF000000u;
    uint32_t m_color1 = 0x30;
    uint32_t m_color0 = 0xFF000000u;
    IStr* m_tooltip = nullptr;

private:
    // The classes a hit test found among the children, each with whether it
    // derives from CControl (defined with the hit test).
    struct ControlTypes;
    // What the hit test needs of the children, in the order it asks them
    // (last child first), kept in one block of memory instead of being read
    // from each child: a window may hold thousands of controls and a mouse
    // move tests them all. Children that leave the hit test to the base and
    // have no children of their own are tested by their rectangle (`rects`,
    // `plain`); the others are asked by message, each before the plain
    // child at its index `at`. Hidden plain children are left out.
    struct HitTable {
        struct Asked {
            uint32_t at;
            CControl* child;
        };
        std::vector<RECT> rects;
        std::vector<CControl*> plain;
        std::vector<Asked> asked;
        uint32_t builds = 0;   // counts rebuilds, so a walk notices one made under it
        // kStale: rebuilt by the next hit test; kKept: current; kWalk: the
        // children include objects that are not controls, which are asked
        // by message in the tree's order until the children change.
        enum State : uint8_t { kStale, kKept, kWalk } state = kStale;
    };

    // The answer OnFindXY would give for a child that leaves its hit test to
    // the base and has no children of its own, read without a message: the
    // child when it is shown and holds the point, else null. False when the
    // child must be asked by message (another kind of child).
    static bool PlainChildHit(CDbObject* child, const MSGS_CtlFindXY& pt, void*& hit, ControlTypes& types);
    // The hit test over the tree's links, from `from` back to the first
    // child.
    void* WalkChildren(CDbObject* from, MSGS_CtlFindXY* pt);
    void* WalkTable(MSGS_CtlFindXY* pt);
    void RebuildHitTable();
    // The children of `node` changed, or one of them moved, resized, showed
    // or hid: its hit table is rebuilt when next needed. Nothing for a node
    // that is not a control.
    static void HitTableChanged(IMObject* node);
    // The same for this control's parent, while this control is in the tree.
    void ParentHitTableChanged();

    HitTable m_hits;
    uint8_t m_ownHitTest = 0;
    uint8_t m_gone = 0;   // being destroyed: no hit table keeps it
};
