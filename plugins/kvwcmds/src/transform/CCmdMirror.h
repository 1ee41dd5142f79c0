#pragma once
// MIRROR and MIRCPY: the picked objects reflect across a line through two
// points. While the second point is sought the reflected objects follow
// the cursor, drawn by the selection set under the matrix (nothing is
// copied), and the dynamic tracker's keys and mouse modes turn and scale
// the result about the first point. MIRROR replaces the objects, MIRCPY
// adds reflected copies; either way the run is one undo step, and Esc or
// an empty Enter rolls it back.

#include <drawkit.h>

class CCmdMirror final : public CEditCmd {
public:
    explicit CCmdMirror(bool copy);
    ~CCmdMirror() override;

private:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdSelSet(MSGP) override;
    void* OnCmdGPoint2(MSGP) override;
    void* OnAbort(MSGP) override;
    void* OnOther(MSGDISPATCH) override;
    void* OnTrackerChanged(MSGP);
    void OnFirstPoint(const GPOINT2D& p1);
    void OnSecondPoint(const GPOINT2D& p2);
    // tmMirror from the line and the tracker's turn and scale.
    void BuildMatrix();

    ISelSetEx* pSetEx = nullptr;   // owned
    uint8_t fCopy;
    GPOINT2D ptLine1{};
    GPOINT2D ptLine2{};
    TMATD tmMirror{};
    IDynTrak* pTracker = nullptr;  // owned
    DYNTRAKREC dtState{};          // the tracker's record as it last announced it
};

IMObject* StartCmdMirror();
IMObject* StartCmdMirCpy();
