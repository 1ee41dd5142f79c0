#pragma once
// The copy arrays: copies of a selection, or of the objects of a part file
// placed first with the dynamic tracker, laid out in rows and columns or in
// rings about a centre. Three flags make the six commands (REPEAT, CARY,
// CARYM, PARY, CPARY, CPARYM). Each answer moves the command to its next
// question; UNDO steps back one question; the copies are previewed as the
// answers come. The run is the one undo step the start marked; Esc takes it
// back. A run that would make more objects than one run may is refused
// before anything is made, and the question is asked again.

#include <drawkit.h>
#include <panekit.h>

#include "drawkit/cmd/CEditCmd.h"

class CCmdCopyArray final : public CEditCmd {
public:
    CCmdCopyArray(bool part, bool circular, bool ringQuestions);
    ~CCmdCopyArray() override;

    // The 2-pi and the pi of the angles, as the arrays have always used them.
    static constexpr double kFullTurn = 6.283185307;
    static constexpr double kHalfTurn = 3.141592654;

private:
    // The first question, once the run's step is marked: the objects, or
    // the part file.
    void OnBegin() override;
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdRestore(MSGP) override;
    void* OnAbort(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    // UNDO typed between the questions goes back one question (OnUndo);
    // before the first and after the last it is CCmd's. REDO is ignored.
    void* OnCmdUndo(MSGP) override;
    void* OnCmdRedo(MSGP) override;
    void* OnUndo();
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdGPoint2(MSGP) override;
    void* OnCmdGPoint3(MSGP) override;
    void* OnCmdSelSet(MSGP) override;
    void* OnCmdInt(MSGP) override;
    void* OnCmdDbl(MSGP) override;
    void* OnEachMember(MSGP);
    void* OnMatrixChanged(MSGP);
    void* OnFileResult(MSGP);
    void* OnFileCancel();

    // Starts the request of the current state.
    void Ask();
    // The next state after the count of state s (1, 2, 5 or 6) is known;
    // false when the run would be too large (the count is then put back).
    bool AfterCount(int32_t s, int32_t previous);
    void AfterCentre(const GPOINT2D& c);
    void FinishOrAskRings();
    void MakeCopies();
    void End();

    uint32_t Copies() const;
    uint32_t Objects() const;
    void CopyMatrix(uint32_t i, TMATD* m) const;
    void DrawCopies(IGeoProc* engine, bool oneCopy);
    double StepFrom(const GPOINT2D& s) const;
    double RingDistanceFrom(const GPOINT2D& r) const;
    GPOINT2D Centre2() const;

    uint8_t fPart = 0;
    uint8_t fCircular = 0;
    uint8_t fRing = 0;
    ISelSet* m_set = nullptr;          // owned
    IStr* m_text = nullptr;            // owned
    TMATD m_matrix{};
    GPOINT3D m_base{};
    double m_dx = 0.0, m_dy = 0.0, m_dz = 0.0;
    GPOINT2D m_angleRef{};
    double m_step = 0.0;
    double m_defaultStep = 0.0;
    GPOINT2D m_ringRef{};
    double m_ringDist = 0.0;
    double m_ringCos = 1.0, m_ringSin = 0.0;
    IMObject* m_part = nullptr;        // owned
    IDialog* m_dialog = nullptr;       // counted while it is open
    IMObject* m_group = nullptr;       // the group of the part copy being made
    TMATD m_placement{};
    IDynTrak* m_tracker = nullptr;     // owned until the part is placed
};

IMObject* StartCmdRepeat();
IMObject* StartCmdCAry();
IMObject* StartCmdCAryM();
IMObject* StartCmdPAry();
IMObject* StartCmdCPAry();
IMObject* StartCmdCPAryM();
