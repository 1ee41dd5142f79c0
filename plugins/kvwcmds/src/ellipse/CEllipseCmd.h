#pragma once
// What the four ellipse commands share. Each works in the document its
// start function found under the current canvas and tested for the kind
// (the start answers "not valid for the current document" otherwise); all
// the ellipses of one run are one undo step, marked at the start. The
// object begins at its centre as a circle of ratio 1 with a rubber axis
// line, and grows with the cursor while the end of the major axis is asked.
// An axis end on the centre makes no ellipse: it is asked again. Each
// command goes on at the next centre until Esc or an empty Enter.

#include <cstdint>

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

class CEllipseCmd : public CDrawCmd<GPOINT2D> {
public:
    ~CEllipseCmd() override;

protected:
    CEllipseCmd(const DrawCmdRow& row, IMObject* doc);

    // The centre (state 0): the object and its axis line there; false when
    // the command has ended.
    bool OnCentre(const GPOINT2D& c, bool isArc);
    // The axis line is dropped; false (the point is asked again) when p lies
    // on the centre, where no major axis starts.
    bool TakeAxisEnd(const GPOINT2D& p);
    // The cursor point moved onto the drawing plane with its cross-hair;
    // false when the message carries none.
    bool Cursor(const MSGS_CmdDrawCsr* m, GPOINT2D* v);
    // State 1's cursor: the circle through the cursor and its axis line;
    // answers the radius and sets *angle to the axis direction.
    double Grow(const MSGS_CmdDrawCsr* m, const GPOINT2D& v, double* angle);
    // The object is complete: handed over, the next centre asked.
    void Finish();
    // A fresh axis line from the centre, for the arc's ends.
    void NewAxisLine();
    // The axis line's free end.
    void AxisTo(const GPOINT2D& p);

    IMObject* hDoc;               // the document tested at the start; not counted
    IMObject* hLine = nullptr;    // the rubber axis line, the command's own
    GPOINT2D ptCenter{};
};

// The document under the current canvas when it makes the kind, else null.
IMObject* EllipseDocument(uint32_t kind);
