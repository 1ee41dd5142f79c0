#pragma once
// "$REQPICKSS", "$REQPICKSSRO", "$REQPICKM", "$REQPICKMRO": several drawing
// objects gathered by clicks (every object under the pick box), windows
// drawn from empty space, all at once (Ctrl+A), by colour (Ctrl+C), by
// object id ('#'), by typed coordinates and by script text after '$'.
// Gathered objects carry the Selected flag; at the end the set variants
// move them into a selection set for the parent, the mark variants leave
// them selected and report their number. The script manager is held while
// the user picks.

#include "requests/CCmdReq.h"

class CCmdReqPickSS : public CCmdReq {
public:
    CCmdReqPickSS(bool editableOnly, bool markOnly);
    ~CCmdReqPickSS() override;

private:
    enum Mode : int32_t { kPick = 0, kWindow = 1, kByColor = 2, kById = 3 };

    void* OnCmdText(MSGP) override;
    void* OnCmdKey(MSGP) override;
    void* OnCmdMouse(MSGP) override;
    void* OnCmdRestore(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnAbort(MSGP) override;
    void* OnCmdAllowRClick(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* d) override;
    void* OnCmdColor(MSGP) override;   // pick by colour
    void* OnCmdInt(MSGP) override;     // pick by object id
    void* Finish();
    void* AbortClearing();

    // The objects a pick looks at: the shown sheet's or the document's; a
    // new enumerator or null.
    IDbEnumObj* PickScope();
    void Mark(IMObject* o);
    bool Skipped(IMObject* o) const;
    // False when the request ended.
    bool PointPick();
    bool WindowPick();
    void PickIn(IDbEnumObj* walk, IGeoProc* pick, bool intoSubLists, int depth);
    bool SelectAll();
    // A character for the typed coordinates: 1 taken, 0 not taken, -1 the
    // request ended.
    int CoordKey(char16_t k);
    void CollectScriptKey(char16_t k);
    bool ShiftDown() const;

    IMObject* m_doc = nullptr;           // the document picked in, not held
    GPOINT3D m_csrPt{};
    GPOINT3D m_corner{};
    int32_t m_count = 0;
    int32_t m_changes = 0;
    int32_t m_mode = kPick;
    uint8_t m_editableOnly;
    uint8_t m_deselect = 0;
    uint8_t m_markOnly;
    int32_t m_pressX = 0;
    int32_t m_pressY = 0;
    IGeoProc* m_engine = nullptr;        // the overlay engine of the last mouse event, not held
    ObjRef<IStr> m_scriptText;
    bool m_typingCoords = false;
    ObjRef<IStr> m_coordText;
};

IMObject* StartCmdReqPickSS();
IMObject* StartCmdReqPickSSRO();
IMObject* StartCmdReqPickM();
IMObject* StartCmdReqPickMRO();
