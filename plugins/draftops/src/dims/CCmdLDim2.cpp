/*
 * Builds linear dimensions through four states. State 0 takes the first point. State 1 takes the
 * second point. State 2 takes both points from the segment of a picked object. State 3 places the
 * dimension. BeginDimension makes a temporary dimension once both points are known. In state 3
 * every cursor move rewrites the dimension's fields through Place and WriteGeometry, and a click
 * hands the dimension over. After each handover the second point becomes the first point of the
 * next dimension and state 1 asks again. Mode 3 instead ends after one.
 */
#include "dims/CCmdLDim2.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <basekit/protocol/ObjKinds.h>

#include "base/DraftopsText.h"
#include "dims/DimSteps.h"
#include "edit/EditSteps.h"

namespace {

constexpr double kLinearRightAngle = 1.570796327;
constexpr uint32_t kTextAtFlag = 2;
constexpr uint32_t kHandleLineColor = 0xFFEE0000u;
constexpr uint32_t kHandleFillColor = 0x80EE673Bu;

// Plug-in texts by state: the first point, the second point, the object
// whose segment is measured, the place of the dimension line.
constexpr uint32_t kLinearPrompts[] = {25, 26, 27, 28};
const EditCmdRow kLinearRow{DraftopsText, kLinearPrompts, nullptr, nullptr};

IMObject* StartLinear(int32_t mode)
{
    // A failed allocation answers null, so the command never starts.
    auto* cmd = new (std::nothrow) CCmdLDim2(mode);
    if (!cmd)
        return nullptr;
    DrawCmdRequest(u"$REQPT2", false);
    return cmd;
}

bool ShiftDown()
{
    // With no window manager, Shift counts as not held.
    return pgp[hWinMgr] && MsgBool(pgp[hWinMgr]->Msg(MSG_WinMgrIsShiftDown, nullptr));
}

bool Outside(double v, double a, double b)
{
    // True only when v lies strictly outside the range between a and b, taken in either order:
    // Outside(5, 3, 1) is true and Outside(2, 3, 1) is false.
    return v < std::min(a, b) || v > std::max(a, b);
}

}  // namespace

IMObject* StartCmdDimL() { return StartLinear(0); }
IMObject* StartCmdDimV() { return StartLinear(1); }
IMObject* StartCmdDimH() { return StartLinear(2); }
IMObject* StartCmdDimP() { return StartLinear(3); }
IMObject* StartCmdDimB() { return StartLinear(4); }

CCmdLDim2::CCmdLDim2(int32_t m) : CDimCmd(kLinearRow), mode(m) {}

// An empty Enter at the first point picks a segment instead; anywhere else
// it ends the command. A point request hands on Esc as a break too: only a
// line the user or a script entered switches to picking.
void* CCmdLDim2::OnCmdBreak(VOIDP)
{
    // Only state 0 switches to picking; state stays 2 until a segment is found.
    if (state == 0 && edit::LineEntered()) {
        state = 2;
        DrawCmdRequest(u"$REQPICK1", false);
        return IM_RTN_NOTHING;
    }
    return OnAbort(nullptr);
}

void* CCmdLDim2::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    const GPOINT2D c{m->point->x, m->point->y};
    switch (state) {
    case 0: m->engine->Msg(MSG_GPXHCsr2, m->point); break;
    case 1: {
        GPOINT3D from{p1.x, p1.y, 0};
        GPOINT3D to{c.x, c.y, 0};
        // Mode 3 measures along the points, so its rubber band is the straight line from p1 to the
        // cursor.
        if (mode == 3) {
            MSGS_GPLineCsr line{&from, &to};
            m->engine->Msg(MSG_GPLineCsr, &line);
            break;
        }
        // Other modes draw an L through the corner (p1.x, cursor y). With p1 (0,0) and the cursor
        // at (4,3), the corner is (0,3).
        GPOINT3D corner{p1.x, c.y, 0};
        MSGS_GPLineCsr a{&from, &corner};
        m->engine->Msg(MSG_GPLineCsr, &a);
        MSGS_GPLineCsr b{&to, &corner};
        m->engine->Msg(MSG_GPLineCsr, &b);
        break;
    }
    case 2: {
        GPOINT2D a{}, b{};
        // Handles mark the ends of the segment under the cursor; nothing is drawn when the hit
        // object gives no segment.
        if (!dims::SegmentUnder(pgp[hHitEnt], *m->point, &a, &b))
            break;
        for (GPOINT2D* end : {&a, &b}) {
            m->engine->Msg(MSG_GPSetLineColor, MsgParm(kHandleLineColor));
            m->engine->Msg(MSG_GPSetFillColor, MsgParm(kHandleFillColor));
            m->engine->Msg(MSG_GPDrawHandle, end);
        }
        break;
    }
    // The dimension's fields follow the cursor before it is drawn, so the preview is the dimension
    // itself.
    case 3:
        Place(c, ShiftDown());
        DrawCmdDraw(m->view, pgp[hCmdEnt]);
        break;
    }
    return IM_RTN_NOTHING;
}

void CCmdLDim2::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case 0:
        p1 = p;
        state = 1;
        DrawCmdRequest(u"$REQPT2", true);
        break;
    case 1:
        p2 = p;
        BeginDimension();
        break;
    case 3:
        // With Shift held the click keeps the text place that the last cursor move wrote, and the
        // geometry stays as it was last written.
        if (!ShiftDown())
            WriteGeometry(p);
        HandOver();
        if (mode == 3) {
            Release();
            return;
        }
        // Chaining: the next dimension starts at this one's second point.
        p1 = p2;
        state = 1;
        DrawCmdRequest(u"$REQPT2", true);
        break;
    }
}

void* CCmdLDim2::OnCmdEnt(MSGP)
{
    auto* object = static_cast<IMObject*>(MPPTR);
    if (state != 2)
        return IM_RTN_NOTHING;
    // A pick that delivers no object ends the command as Esc does.
    if (!object)
        return OnAbort(nullptr);
    // An object that gives no segment is asked for again, and the state stays 2.
    if (!dims::SegmentUnder(object, edit::PickPoint(), &p1, &p2)) {
        DrawCmdRequest(u"$REQPICK1", false);
        return IM_RTN_NOTHING;
    }
    BeginDimension();
    return IM_RTN_NOTHING;
}

// A document that makes no linear dimension ends the command as Esc does.
void CCmdLDim2::BeginDimension()
{
    if (!MakeDimension(OBJKIND_LDIM2)) {
        OnAbort(nullptr);
        return;
    }
    state = 3;
    DrawCmdRequest(u"$REQPT2", true);
}

void CCmdLDim2::Place(const GPOINT2D& c, bool shift)
{
    IMObject* dim = pgp[hCmdEnt];
    if (!dim)
        return;
    if (!shift) {
        WriteGeometry(c);
        return;
    }
    // Only the text origin and one flag bit change; the other bits are read back and kept,
    // starting from 0 if the read fails.
    DrawCmdSetField(dim, u"txorg", &c, MDT_PT2);
    uint32_t flags = 0;
    DrawCmdGetField(dim, u"flags", &flags, MDT_UINT32);
    flags |= kTextAtFlag;
    DrawCmdSetField(dim, u"flags", &flags, MDT_UINT32);
}

void CCmdLDim2::WriteGeometry(const GPOINT2D& c)
{
    IMObject* dim = pgp[hCmdEnt];
    if (!dim)
        return;
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    int32_t m = mode;
    // Automatic modes 0 and 4 choose between a horizontal line (1) and a vertical line (2). Take
    // p1 (0,0) and p2 (10,5). With c at (15,2), c lies beside both x values and between the y
    // values, so the line is vertical. With c at (12,8), neither test holds: dx is 2 and dy is 3,
    // and since 3 is not below 2 the line is horizontal.
    if (m == 0 || m == 4) {
        if (Outside(c.x, x1, x2) && (y1 < c.y) != (y2 < c.y)) {
            m = 2;
        } else if (Outside(c.y, y1, y2) && (x1 < c.x) != (x2 < c.x)) {
            m = 1;
        } else {
            const double dx = std::fabs(c.x - x2) <= std::fabs(c.x - x1) ? c.x - x2 : c.x - x1;
            const double dy = std::fabs(c.y - y2) <= std::fabs(c.y - y1) ? c.y - y2 : c.y - y1;
            m = std::fabs(dy) < std::fabs(dx) ? 2 : 1;
        }
    }
    GPOINT2D origin{};
    double bang = 0, ldr0 = 0, ldr1 = 0, dist = 0;
    uint32_t arrows = 0;
    // Horizontal case: the lengths are signed. With p1 (0,0), p2 (10,5) and c (12,8), origin is
    // (0,8), dist is 10, the leaders are -8 and -3, and arrows is 2 because c lies right of both
    // points.
    if (m == 1) {
        origin = {x1, c.y};
        dist = x2 - x1;
        ldr0 = y1 - c.y;
        ldr1 = y2 - c.y;
        arrows = c.x < std::min(x1, x2) ? 1 : c.x > std::max(x1, x2) ? 2 : 0;
    } else if (m == 2) {
        origin = {c.x, y1};
        bang = kLinearRightAngle;
        dist = y2 - y1;
        ldr0 = c.x - x1;
        ldr1 = c.x - x2;
        arrows = c.y < std::min(y1, y2) ? 1 : c.y > std::max(y1, y2) ? 2 : 0;
    } else {
        // Aligned case: the origin comes from c and the line through p1 at a right angle to p1-p2.
        // Both leaders share one length, signed by the side of the dimension line on which p1
        // lies. The arrows value follows from where c falls along that line.
        bang = Ang2Pts(&p1, &p2);
        dist = Dist2Pts(&p1, &p2);
        GLINE2D across{p1, {}};
        PConv2(&p1, bang + kLinearRightAngle, 1.0, &across.p2);
        NPOnL2(&across, &c, &origin);
        GLINE2D dimLine{origin, {}};
        PConv2(&origin, bang, dist, &dimLine.p2);
        const double len = Dist2Pts(&p1, &origin);
        ldr0 = ldr1 = IsPtRightSideOfLine2(&dimLine, &p1) ? len : -len;
        const double t = P2TL2(&dimLine, &c);
        arrows = t < 0 ? 1 : t > 1 ? 2 : 0;
    }
    // All six fields are written on every call, so switching between horizontal and vertical
    // leaves no stale angle or length.
    DrawCmdSetField(dim, u"origin", &origin, MDT_PT2);
    DrawCmdSetField(dim, u"bang", &bang, MDT_ANGLE);
    DrawCmdSetField(dim, u"ldrlen0", &ldr0, MDT_LENGTH);
    DrawCmdSetField(dim, u"ldrlen1", &ldr1, MDT_LENGTH);
    DrawCmdSetField(dim, u"realdist", &dist, MDT_LENGTH);
    DrawCmdSetField(dim, u"arrows", &arrows, MDT_UINT32);
}
