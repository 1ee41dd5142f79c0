/*
 * Builds one ordinate dimension across three states. The first click makes the dimension, with its
 * undo step, and records the datum. The second click fixes the origin and the bearing, writes
 * them, and takes the dimension's offset list. Each later click appends an offset pair to that
 * list and redraws. An empty Enter in state 2 keeps the dimension; any other break drops it along
 * with its undo step.
 */
#include "dims/CCmdODim2.h"

#include <cmath>
#include <new>
#include <basekit/protocol/ObjKinds.h>

#include "base/DraftopsText.h"
#include "dims/DimSteps.h"
#include "edit/EditSteps.h"

namespace {

constexpr double kOrdinateRightAngle = 1.570796327;
// Plug-in texts: the datum and each further point, the origin point.
constexpr uint32_t kTextPoint = 40;
constexpr uint32_t kTextOrigin = 41;
// By state: the datum, the origin, each further point.
constexpr uint32_t kOrdinatePrompts[] = {kTextPoint, kTextOrigin, kTextPoint};
const EditCmdRow kOrdinateRow{DraftopsText, kOrdinatePrompts, nullptr, nullptr};

}  // namespace

IMObject* StartCmdDimO()
{
    auto* cmd = new (std::nothrow) CCmdODim2();
    if (!cmd)
        return nullptr;
    DrawCmdRequest(u"$REQPT2", false);
    return cmd;
}

CCmdODim2::CCmdODim2() : CDimCmd(kOrdinateRow) {}

void* CCmdODim2::OnAbort(VOIDP)
{
    // Cleared before the base lets go of the dimension that owns the list, so no pointer into it
    // outlives it.
    offsets = nullptr;
    return CDimCmd::OnAbort(nullptr);
}

// With its points given the dimension is handed over; before the origin
// point it goes, with its undo step.
void* CCmdODim2::OnCmdBreak(VOIDP)
{
    return KeepOnEnter(2);
}

void* CCmdODim2::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    m->engine->Msg(MSG_GPXHCsr2, m->point);
    if (state == 1) {
        GPOINT3D from{datum.x, datum.y, 0};
        MSGS_GPLineCsr line{&from, m->point};
        m->engine->Msg(MSG_GPLineCsr, &line);
    }
    return IM_RTN_NOTHING;
}

void CCmdODim2::OnPoint(const GPOINT2D& q)
{
    if (state == 0) {
        if (!MakeDimension(OBJKIND_ODIM2)) {
            OnAbort(nullptr);
            return;
        }
        datum = q;
        state = 1;
    } else if (state == 1) {
        IMObject* dim = pgp[hCmdEnt];
        origin = q;
        double orglen = 0.0;
        double bearing = 0.0;
        // Ties go across. With datum (0,0) and q (5,3), the y difference does not exceed the x
        // difference, so the bearing is a right angle and orglen is 5.
        across = !(std::fabs(datum.y - q.y) > std::fabs(datum.x - q.x));
        if (across) {
            bearing = kOrdinateRightAngle;
            orglen = q.x - datum.x;
        } else {
            orglen = datum.y - q.y;
        }
        DrawCmdSetField(dim, u"origin", &origin, MDT_PT2);
        DrawCmdSetField(dim, u"bearing", &bearing, MDT_ANGLE);
        DrawCmdSetField(dim, u"orglen", &orglen, MDT_LENGTH);
        IMObject* list = nullptr;
        // A failed field read leaves offsets null, and later points are then not recorded.
        offsets = DrawCmdGetField(dim, u"odsets", &list, MDT_OBJ) ? static_cast<IArray*>(list) : nullptr;
        DrawCmdDraw(hDoc, dim);
        state = 2;
    } else {
        // The pair swaps axes when across. With origin (5,3) and q (7,10), the pair is {7, -2}.
        const double pair[2] = {across ? q.y - origin.y : q.x - origin.x,
                                across ? origin.x - q.x : q.y - origin.y};
        // Only a list of such pairs takes one.
        if (offsets && offsets->ArrayElemSize() == sizeof pair)
            offsets->ArrayAppend(pair, 1);
        DrawCmdDraw(hDoc, pgp[hCmdEnt]);
    }
    // Every state asks for another point; only a break ends the command.
    DrawCmdRequest(u"$REQPT2", true);
}
