#pragma once
// CONNECT: a selection moved so that two of its points land on two target
// points. The first pair (A to B) moves it; the second pair turns and
// scales it about B so that C lands on D. The objects are replaced by
// copies that follow each stage; the previews show the copies where the
// cursor would put them. The run is one undo step; Esc, or an empty Enter,
// takes it back (REDO can bring the move again).

#include <drawkit.h>

class CCmdConnect final : public CEditCmd {
public:
    CCmdConnect();
    ~CCmdConnect() override;

    // Below this distance from B, C gives no turn and no scale.
    static constexpr double kNoScaleDistance = 1e-9;

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnAbort(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdGPoint2(MSGP) override;
    void* OnCmdSelSet(MSGP) override;
    void* OnEachMember(MSGP);
    // The matrices of the two stages, with to as B or as D.
    void MoveMatrix(const GPOINT2D& to);
    void TurnMatrix(const GPOINT2D& to);
    void TransformMoved();
    void DrawMoved(IGeoProc* engine);

    ISelSet* m_source = nullptr;       // owned
    ISelSet* m_moved = nullptr;        // owned: the replacement copies
    TMATD m_matrix{};
    GPOINT2D m_a{}, m_b{}, m_c{}, m_d{};
    double m_rotation = 0.0;
    double m_scale = 1.0;
    double m_angBC = 0.0, m_angBD = 0.0;
    double m_distBC = 0.0, m_distBD = 0.0;
};

IMObject* StartCmdConnect();
