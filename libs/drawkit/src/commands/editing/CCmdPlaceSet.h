#pragma once
// What COPY and MOVE share: the user picks a set, gives a base point, and
// the set follows the cursor under the dynamic tracker's transform while
// the target is chosen. The tracker publishes every change of its record
// to the command, which keeps a copy and hands the copy's matrix to the
// set. The two commands differ in what a point does, their prompts (the
// row's, by phase), what the cursor shows and how an early end leaves the
// drawing.

#include <drawkit.h>

#include "drawkit/cmd/CEditCmd.h"

class CCmdPlaceSet : public CEditCmd {
public:
    explicit CCmdPlaceSet(const EditCmdRow& row);
    ~CCmdPlaceSet() override;

protected:
    // The phase is the rung's state.
    enum Phase : int32_t {
        PHASE_PICK = 0,
        PHASE_BASE = 1,
        PHASE_TARGET = 2,
    };

    virtual void OnPoint(const GPOINT3D& p) = 0;
    virtual void DrawCursor(IGeoProc* engine, GPOINT3D* point) = 0;
    // Esc, Enter, or a result the command does not take.
    virtual void OnEarlyEnd() = 0;

    // Runs the target request with the tracker attached, making the tracker
    // first when there is none; the request starts its rubber band at the
    // base point when fromBase is set.
    void AskTarget(bool fromBase);
    // The line from where the base point now lies to the cursor, by the
    // tracker's mode: none after a snapped turn or a scaling.
    void DrawRubberBand(IGeoProc* engine, GPOINT3D* point);
    TMATD* Matrix() { return &m_rec.matrix; }

    ISelSetEx* m_sel = nullptr;      // owned
    GPOINT3D m_base{};
    IDynTrak* m_tracker = nullptr;   // owned
    DYNTRAKREC m_rec{};              // the tracker's last published record

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdSelSet(MSGP) override;
    void* OnCmdGPoint3(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnMatrixChanged(MSGP);
    // Esc, an empty Enter and any other request result (a typed number at
    // a point prompt) end the command.
    void* OnAbort(MSGP) override;
    void* OnOtherResult(MSGDISPATCH) override;
    void* OnEnd();
};
