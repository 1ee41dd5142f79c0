/*
 * The steps the two-dimensional and three-dimensional chains share, chosen by the LineShape passed
 * in: drawing the cursor, and opening a new temporary line at a point.
 */
#include "line/LineSteps.h"

void LineDrawCursor(const MSGS_CmdDrawCsr* m, int32_t state, const LineShape& shape)
{
    if (!m || !m->point)
        return;
    if (m->engine)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    IMObject* line = pgp[hCmdEnt];
    // In state 0, or with no open line, only the cross-hair is drawn.
    if (state != 1 || !line)
        return;
    // A two-dimensional line takes the cursor's x and y.
    const GPOINT3D at = *m->point;
    const GPOINT2D flat{at.x, at.y};
    // For kLine2Shape the flat copy is set; otherwise the full three-dimensional point is set.
    const void* end = shape.field == kFieldPoint2 ? static_cast<const void*>(&flat) : static_cast<const void*>(&at);
    DrawCmdSetField(line, u"p2", end, shape.field);
    DrawCmdDrawNow(m->view, line);
}

namespace {

bool StartLineOfShape(CCmd* cmd, const LineShape& shape, const void* point)
{
    IMObject* line = DrawCmdMakeTemp(shape.kind);
    if (!line) {
        // When no line is made, the refusal goes through the command and false tells the caller to
        // stop.
        DrawCmdCannotMake(cmd);
        return false;
    }
    DrawCmdSetField(line, u"p1", point, shape.field);
    return true;
}

}  // namespace

bool LineStartAt(CCmd* cmd, const GPOINT2D& p)
{
    return StartLineOfShape(cmd, kLine2Shape, &p);
}

bool LineStartAt(CCmd* cmd, const GPOINT3D& p)
{
    return StartLineOfShape(cmd, kLine3Shape, &p);
}
