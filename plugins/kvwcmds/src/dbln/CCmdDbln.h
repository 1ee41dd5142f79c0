#pragma once
// DBLN: a double line, as for a wall in a floor plan. The user gives the
// width (an empty Enter takes the width remembered from the last run, 0.2 at
// first), then a chain of points. Every segment gets a left and a right line
// at half the width from it; where two segments meet, the lines of both are
// cut where their offset lines cross (a mitre), and the two ends of the chain
// are square. The result is ordinary lines, two a segment, all in the undo
// step marked at the first point.
//
// The command keeps the two lines of the last fixed segment and the two of
// the segment that follows the cursor in fields of its own. The last fixed
// segment is handed over when the next point is given, or when the command
// ends however it ends (an empty Enter, Esc, another command), with a square
// end.

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

class CCmdDbln final : public CDrawCmd<GPOINT2D> {
public:
    CCmdDbln();
    ~CCmdDbln() override;

    // The half width remembered for the next run.
    static double RememberedHalfWidth();

protected:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnCmdDist(MSGP) override;
    void* OnCmdBreak(MSGP) override;

private:
    enum Line { kPrevLeft, kPrevRight, kCurLeft, kCurRight, kLines };

    void OnFirstPoint(const GPOINT2D& a);
    void OnSecondPoint(const GPOINT2D& b);
    void OnNextPoint(const GPOINT2D& c);
    void TakeWidth(double halfWidth);
    bool MakeLines(Line from);
    // The previous segment's square offsets: its end, and its start too
    // when asked.
    void SquarePrevious(bool withStart);
    // The current segment's lines, mitred against the previous segment.
    void JoinCurrent();
    void SetProps(Line from, Line to);
    void Draw(IMObject* view, Line line, bool last);
    void AskPoint();

    IMObject* m_lines[kLines] = {};   // counted: the command's own until handed over
    double m_halfWidth = 0.0;
    GPOINT2D m_p0{}, m_p1{};          // the previous segment
    GPOINT2D m_p2{}, m_p3{};          // the current segment: the joint, and the cursor or the new point
    GLINE2D m_l0{}, m_l1{};           // left offset lines of the previous and the current segment
    GLINE2D m_l2{}, m_l3{};           // right offset lines of the previous and the current segment
};

IMObject* StartCmdDbln();
