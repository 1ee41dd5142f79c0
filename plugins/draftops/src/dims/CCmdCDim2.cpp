/*
 * Runs the radius and diameter dimension commands, each built from one circle pick. NextDimension
 * prepares a dimension before any pick, and ReadCircle fills its centre and arrow point from the
 * picked circle. In the at-once forms the dimension is handed over immediately and a fresh one
 * prepared, so picking repeats. Otherwise the command installs itself as cursor tracker and takes
 * a bend point and a leader end, each kept on a guide line that OnCmdAdjustCsrPt snaps the cursor
 * onto. The destructor restores the saved tracker only if it was installed.
 */
#include "dims/CCmdCDim2.h"

#include <new>

#include <drawkit/cmd/CmdStarts.h>
#include <basekit/protocol/ObjKinds.h>

#include "base/DraftopsText.h"
#include "dims/DimSteps.h"
#include "edit/EditSteps.h"

namespace {

constexpr uint32_t kDiameterFlag = 1;
constexpr uint32_t kRadiusFlag = 2;
constexpr uint32_t kBentFlag = 8;
// The landing length is the style record's eighth 32-bit word.
constexpr size_t kLandingOffset = 7 * 4;
constexpr uint32_t kTextPickCircle = 2002;
// Plug-in texts by state: the circle, the bend point, the leader end.
constexpr uint32_t kRadialPrompts[] = {22, 23, 24};
const EditCmdRow kRadialRow{DraftopsText, kRadialPrompts, nullptr, nullptr};

// When the first dimension cannot be made, the new command is aborted and the start is reported as
// done rather than as an invalid document.
IMObject* StartRadial(bool diameter, bool atOnce)
{
    IMObject* doc = CanvasDocument();
    if (!doc || !MsgBool(doc->Msg(MSG_DocHasEntKind, MsgParm(OBJKIND_CDIM2))))
        return CmdStartStatus(CMDSTART_INVALIDDOC);
    auto* cmd = new (std::nothrow) CCmdCDim2(diameter, atOnce);
    if (!cmd)
        return nullptr;
    if (!cmd->NextDimension()) {
        cmd->Msg(MSG_CmdAbort, nullptr);
        return CmdStartStatus(CMDSTART_DONE);
    }
    DrawCmdRequest(u"$REQPICK1", false);
    return cmd;
}

// Returns 0 when the style cannot be read, the offset lies past the record or the read fails; the
// leader end then falls on the bend point.
float LandingLength(IMObject* dim)
{
    MDMDIMSTYLE style{};
    if (!DrawCmdGetField(dim, u"dimstyle", &style, MDT_DIMSTYLE))
        return 0.0f;
    CBlockReader in(reinterpret_cast<const uint8_t*>(&style), sizeof style);
    if (!in.Seek(kLandingOffset))
        return 0.0f;
    const float length = in.GetF32();
    return in.Ok() ? length : 0.0f;
}

}  // namespace

// The RI and DI starts take atOnce, so each picked circle is dimensioned at once; the other two go
// on to a bend point and a leader end.
IMObject* StartCmdDimRI() { return StartRadial(false, true); }
IMObject* StartCmdDimDI() { return StartRadial(true, true); }
IMObject* StartCmdDimR() { return StartRadial(false, false); }
IMObject* StartCmdDimD() { return StartRadial(true, false); }

CCmdCDim2::CCmdCDim2(bool d, bool once) : CDimCmd(kRadialRow), diameter(d), atOnce(once) {}

CCmdCDim2::~CCmdCDim2()
{
    if (trackerInstalled)
        pgp[hCsrTracker] = savedTracker;
}

bool CCmdCDim2::NextDimension()
{
    IMObject* dim = MakeDimension(OBJKIND_CDIM2);
    if (!dim)
        return false;
    uint32_t flags = 0;
    DrawCmdGetField(dim, u"flags", &flags, MDT_UINT32);
    // The diameter or radius bit is ORed into the flags the new dimension already has.
    flags |= diameter ? kDiameterFlag : kRadiusFlag;
    DrawCmdSetField(dim, u"flags", &flags, MDT_UINT32);
    return true;
}

// At the leader end the dimension is kept with the landing it has.
void* CCmdCDim2::OnCmdBreak(VOIDP)
{
    return KeepOnEnter(2);
}

bool CCmdCDim2::ReadCircle(IMObject* circle, const GPOINT3D& pt)
{
    const uint32_t kind = MsgU32(circle->Msg(MSG_DbOType, nullptr));
    GPOINT2D centre{};
    double radius = 0.0;
    bool known = false;
    // A circle in space keeps its centre as a 3-D point: its plan position
    // is what the dimension takes.
    if (kind == OBJKIND_CIRCLE3) {
        GPOINT3D c3{};
        known = DrawCmdGetField(circle, u"center", &c3, MDT_PT3);
        centre = {c3.x, c3.y};
    } else {
        known = DrawCmdGetField(circle, u"center", &centre, MDT_PT2);
    }
    // A circle whose centre or radius cannot be read fails before the dimension is touched.
    if (!known || !DrawCmdGetField(circle, u"radius", &radius, MDT_DOUBLE))
        return false;
    GPOINT3D a{};
    // The arrow point is the circle's point nearest the pick. When the object cannot answer that,
    // the point is found through the pick's parameter on the circle.
    if (!edit::Ask(circle, EGI_NEAR_PT, &pt, &a)) {
        double t = 0.0;
        if (!edit::ParamOf(circle, pt, &t) || !edit::PointAt(circle, t, &a))
            return false;
    }
    IMObject* dim = pgp[hCmdEnt];
    const GPOINT2D arrow{a.x, a.y};
    DrawCmdSetField(dim, u"origin", &centre, MDT_PT2);
    DrawCmdSetField(dim, u"arworg", &arrow, MDT_PT2);
    // The guide runs from the centre through the arrow point, so the bend point then slides along
    // the radial line.
    guide = {{centre.x, centre.y, 0}, {a.x, a.y, 0}};
    return true;
}

void* CCmdCDim2::OnCmdEnt(MSGP)
{
    auto* circle = static_cast<IMObject*>(MPPTR);
    if (state != 0)
        return IM_RTN_NOTHING;
    const uint32_t kind = circle ? MsgU32(circle->Msg(MSG_DbOType, nullptr)) : 0;
    if (kind != OBJKIND_CIRCLE2 && kind != OBJKIND_CIRCLE3)
        return Refuse(kTextPickCircle);
    // A circle that cannot be read leaves the state at 0 and asks for another pick.
    if (!ReadCircle(circle, edit::PickPoint())) {
        DrawCmdRequest(u"$REQPICK1", false);
        return IM_RTN_NOTHING;
    }
    // Each circle's dimension is handed over at once and a new one made for the next pick, so the
    // command goes on until it is ended.
    if (atOnce) {
        HandOver();
        if (!NextDimension())
            return OnAbort(nullptr);
        DrawCmdRequest(u"$REQPICK1", false);
        return IM_RTN_NOTHING;
    }
    // The tracker is saved only on the first install; a second save would store this command
    // itself, and the destructor could not put the old tracker back.
    if (!trackerInstalled) {
        savedTracker = pgp[hCsrTracker];
        pgp[hCsrTracker] = this;
        trackerInstalled = true;
    }
    state = 1;
    DrawCmdRequest(u"$REQPT2", false);
    return IM_RTN_NOTHING;
}

void CCmdCDim2::WriteBend(const GPOINT2D& b)
{
    IMObject* dim = pgp[hCmdEnt];
    if (!dim)
        return;
    DrawCmdSetField(dim, u"bendorg", &b, MDT_PT2);
    const double landing = LandingLength(dim);
    GPOINT2D arrow{};
    DrawCmdGetField(dim, u"arworg", &arrow, MDT_PT2);
    // The landing runs horizontally away from the arrow side. With the arrow at x 2, a bend at
    // (5,3) and a landing of 1.5, the leader end is (6.5,3); an arrow at or right of the bend
    // gives (3.5,3).
    const GPOINT2D end{arrow.x < b.x ? b.x + landing : b.x - landing, b.y};
    DrawCmdSetField(dim, u"ldrorg", &end, MDT_PT2);
    uint32_t flags = 0;
    DrawCmdGetField(dim, u"flags", &flags, MDT_UINT32);
    flags |= kBentFlag;
    DrawCmdSetField(dim, u"flags", &flags, MDT_UINT32);
    // The guide becomes the landing, so the leader end's cursor slides along it.
    guide = {{b.x, b.y, 0}, {end.x, end.y, 0}};
}

void CCmdCDim2::OnPoint(const GPOINT2D& p)
{
    if (state == 1) {
        WriteBend(p);
        state = 2;
        DrawCmdRequest(u"$REQPT2", true);
    } else if (state == 2) {
        // The given leader end replaces the one WriteBend derived.
        DrawCmdSetField(pgp[hCmdEnt], u"ldrorg", &p, MDT_PT2);
        HandOver();
        Release();
    }
}

// The cursor slides along the guide line: the radial line while the bend
// point is placed, the landing while the leader end is.
void* CCmdCDim2::OnCmdAdjustCsrPt(MSGP)
{
    MPARMPTR(GPOINT3D*, pt);
    if (!pt || (state != 1 && state != 2))
        return IM_RTN_FALSE;
    // The raw cursor is kept, and the given point is replaced by its nearest point on the guide.
    lastCursor = *pt;
    NPOnL3(&guide, &lastCursor, pt);
    return IM_RTN_TRUE;
}

void* CCmdCDim2::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    IMObject* dim = pgp[hCmdEnt];
    const GPOINT2D c{m->point->x, m->point->y};
    // Before a pick, only the at-once forms preview, and only while the cursor is over a readable
    // circle; the hover point then stands in for the pick.
    if (state == 0) {
        IMObject* hit = pgp[hHitEnt];
        const uint32_t kind = hit ? MsgU32(hit->Msg(MSG_DbOType, nullptr)) : 0;
        if (!atOnce || (kind != OBJKIND_CIRCLE2 && kind != OBJKIND_CIRCLE3) || !ReadCircle(hit, *m->point))
            return IM_RTN_NOTHING;
    } else if (state == 1) {
        WriteBend(c);
    } else {
        DrawCmdSetField(dim, u"ldrorg", &c, MDT_PT2);
    }
    DrawCmdDraw(m->view, dim);
    return IM_RTN_NOTHING;
}
