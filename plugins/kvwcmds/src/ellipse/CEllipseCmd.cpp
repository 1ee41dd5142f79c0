/*
 * Holds the steps the ellipse commands share. OnCentre starts each object, Grow and AxisTo follow
 * the cursor, and TakeAxisEnd and Finish close the drag and the object. hLine is made by
 * NewAxisLine and dropped at the axis end, in Finish and in the destructor, so a run that stops
 * mid-drag leaves no rubber line.
 */
#include "ellipse/CEllipseCmd.h"

#include "shapes/ShapeSteps.h"
#include <drawkit/cmd/CmdStarts.h>

CEllipseCmd::CEllipseCmd(const DrawCmdRow& row, IMObject* doc) : CDrawCmd(row), hDoc(doc) {}

CEllipseCmd::~CEllipseCmd()
{
    shapes::DropRubberLine(&hLine);
}

// The objects go into the tested document wherever the mouse is.
bool CEllipseCmd::OnCentre(const GPOINT2D& c, bool isArc)
{
    if (hDoc)
        hDoc->Msg(MSG_DocEraseCursor, MsgParm(1));
    pgp[hCmdDoc] = hDoc;
    IMObject* o = MakeNext();
    if (!o)
        return false;   // the command has ended
    // A ratio of 1 keeps the object a circle until the major axis is known; an arc gets a full
    // sweep so the whole ellipse shows until its ends are chosen.
    shapes::SetValue(o, MSG_EntSetRadius2, 0, 1.0);
    if (isArc)
        shapes::SetValue(o, MSG_EntSetSweep, 0, shapes::kTwoPi);
    ptCenter = c;
    DrawCmdSetPoint(o, 0, c);
    NewAxisLine();
    state = 1;
    Ask(false);
    return true;
}

void CEllipseCmd::NewAxisLine()
{
    shapes::DropRubberLine(&hLine);
    hLine = shapes::MakeRubberLine(hDoc, OBJKIND_LINE2, {ptCenter.x, ptCenter.y, 0.0});
}

void CEllipseCmd::AxisTo(const GPOINT2D& p)
{
    if (hLine)
        DrawCmdSetPoint(hLine, 1, p);
}

bool CEllipseCmd::TakeAxisEnd(const GPOINT2D& p)
{
    // Only exact equality counts: a point a hair off the centre is taken.
    if (p.x == ptCenter.x && p.y == ptCenter.y) {
        Ask(false);
        return false;
    }
    shapes::DropRubberLine(&hLine);
    return true;
}

bool CEllipseCmd::Cursor(const MSGS_CmdDrawCsr* m, GPOINT2D* v)
{
    if (!shapes::FlatCursor(m, v))
        return false;
    if (m->engine)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    return true;
}

double CEllipseCmd::Grow(const MSGS_CmdDrawCsr* m, const GPOINT2D& v, double* angle)
{
    const double r = Dist2Pts(&v, &ptCenter);
    shapes::SetValue(Made(), MSG_EntSetRadius, 0, r);
    *angle = Angle(ptCenter.x, ptCenter.y, v.x, v.y);
    GPOINT2D end{};
    PConv2(ptCenter.x, ptCenter.y, *angle, r, &end);
    AxisTo(end);
    shapes::DrawPair(m->view, Made(), hLine);
    return r;
}

void CEllipseCmd::Finish()
{
    if (hDoc)
        hDoc->Msg(MSG_DocEraseCursor, MsgParm(1));
    shapes::DropRubberLine(&hLine);
    HandOver();
    // State 0 with a fresh prompt makes the command ask for the next centre rather than end.
    state = 0;
    Ask(false);
}

IMObject* EllipseDocument(uint32_t kind)
{
    IMObject* doc = CanvasDocument();
    // Gives null when there is no document under the canvas or that document does not make the
    // kind; the start functions turn this into an invalid-document status.
    if (!doc || !MsgBool(doc->Msg(MSG_DocHasEntKind, MsgParm(kind))))
        return nullptr;
    return doc;
}
