/*
 * Runs the two angular dimension commands as one state machine. DIMAQ starts at state 0 and takes
 * the vertex, a point on each leg and the arc position through OnPoint. DIMAB starts at state 4,
 * takes two lines through OnCmdEnt, finds the vertex where their legs cross and jumps to state 3.
 * Both build a temporary arc dimension that MakeArc creates and WriteArc fills, and the cursor
 * preview keeps updating it from the cursor. Finish hands the dimension to the drawing and
 * releases the command, while OnAbort discards it, drops the line highlights and rolls back the
 * undo step the constructor marked.
 */
#include "dims/CCmdADim2.h"

#include <new>

#include <drawkit/cmd/CmdStarts.h>
#include <basekit/protocol/ObjKinds.h>

#include "base/DraftopsText.h"
#include "dims/DimSteps.h"
#include "edit/EditSteps.h"

namespace {

constexpr uint32_t kExtensionLines = 3;
constexpr uint32_t kPickCursor = 13;
// Framework texts: nothing picked for the first line, for the second.
constexpr uint32_t kTextPickEntity = 2003;
constexpr uint32_t kTextPickSecond = 2004;
// Plug-in texts by state: the vertex, the point on the first leg, on the
// second, the arc position, the first line, the second line.
constexpr uint32_t kAngularPrompts[] = {29, 30, 31, 32, 33, 34};
const EditCmdRow kAngularRow{DraftopsText, kAngularPrompts, nullptr, nullptr};

// Refuses to start when there is no canvas document or when the document does not take angular
// dimensions. The first request matches the variant's starting state: a point for DIMAQ, one
// picked object for DIMAB.
IMObject* StartAngular(int32_t variant)
{
    IMObject* doc = CanvasDocument();
    if (!doc || !MsgBool(doc->Msg(MSG_DocHasEntKind, MsgParm(OBJKIND_ADIM2))))
        return CmdStartStatus(CMDSTART_INVALIDDOC);
    auto* cmd = new (std::nothrow) CCmdADim2(variant);
    if (!cmd)
        return nullptr;
    DrawCmdRequest(variant == 0 ? u"$REQPT2" : u"$REQPICK1RO", false);
    return cmd;
}

void EraseCursor(IMObject* doc)
{
    if (doc)
        doc->Msg(MSG_DocEraseCursor, MsgParm(1));
}

void DrawByItsDoc(IMObject* object)
{
    DrawCmdDraw(static_cast<IMObject*>(object->Msg(MSG_EntGetDoc, nullptr)), object, true);
}

}  // namespace

IMObject* StartCmdDimAQ() { return StartAngular(0); }
IMObject* StartCmdDimAB() { return StartAngular(1); }

// The cursor tracker is kept empty while the command runs. The command's
// undo step is marked as it is made, before its first request.
CCmdADim2::CCmdADim2(int32_t v) : CDimCmd(kAngularRow), savedTracker(pgp[hCsrTracker])
{
    // DIMAB skips the point states and begins at the first line pick.
    state = v == 0 ? 0 : 4;
    pgp[hCsrTracker] = nullptr;
    MarkUndo();
}

CCmdADim2::~CCmdADim2()
{
    pgp[hCsrTracker] = savedTracker;
}

// The command's own undo step goes back whether or not a dimension was made.
void* CCmdADim2::OnAbort(VOIDP)
{
    Unselect();
    // The slot is cleared before the dimension is discarded, so it no longer names the discarded
    // object.
    if (IMObject* dim = pgp[hCmdEnt]) {
        pgp[hCmdEnt] = nullptr;
        edit::Discard(dim);
    }
    RollbackUndo();
    return OnCmdAbort();
}

void CCmdADim2::Unselect()
{
    // Each picked line is unhighlighted, redrawn in its own document and forgotten, so calling
    // this again does nothing more.
    for (IMObject** line : {&line1, &line2}) {
        if (!*line)
            continue;
        (*line)->Msg(MSG_DbSetSelected, MsgParm(0));
        DrawByItsDoc(*line);
        *line = nullptr;
    }
}

void* CCmdADim2::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    const GPOINT2D c{m->point->x, m->point->y};
    IMObject* dim = pgp[hCmdEnt];
    // States 0 and 1 show a crosshair and then a rubber line from the vertex. State 2 sets the
    // radius, the second leg's length and the width from the cursor. State 3 moves only the arc
    // radius, and the line-pick states show the pick cursor.
    switch (state) {
    case 0: m->engine->Msg(MSG_GPXHCsr2, m->point); break;
    case 1: {
        GPOINT3D from{vertex.x, vertex.y, 0};
        MSGS_GPLineCsr line{&from, m->point};
        m->engine->Msg(MSG_GPLineCsr, &line);
        break;
    }
    case 2: {
        const double r = Dist2Pts(&vertex, &c);
        // The width is the cursor's angle about the vertex less the start angle, normalised by
        // ANorm; a start of 0 with the cursor straight above the vertex gives a quarter turn.
        const double w = ANorm(Ang2Pts(&vertex, &c) - startAngle);
        DrawCmdSetField(dim, u"radius", &r, MDT_LENGTH);
        DrawCmdSetField(dim, u"L1_radius", &r, MDT_LENGTH);
        DrawCmdSetField(dim, u"arc_width", &w, MDT_ANGLE2);
        DrawCmdDraw(m->view, dim);
        break;
    }
    case 3: {
        const double r = Dist2Pts(&vertex, &c);
        DrawCmdSetField(dim, u"radius", &r, MDT_LENGTH);
        DrawCmdDraw(m->view, dim);
        break;
    }
    default:
        if (IMObject* wm = pgp[hWinMgr])
            wm->Msg(MSG_WinMgrSetCursor, MsgParm(kPickCursor));
        break;
    }
    return IM_RTN_NOTHING;
}

void CCmdADim2::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case 0:
        vertex = p;
        EraseCursor(hDoc);
        state = 1;
        break;
    case 1: {
        // The state moves on before the arc is made, and a failed MakeArc aborts the whole command
        // with its undo step.
        state = 2;
        EraseCursor(hDoc);
        IMObject* dim = MakeArc(hDoc);
        if (!dim) {
            OnAbort(nullptr);
            return;
        }
        // The first leg point fixes the start angle and both radii; the width stays zero until the
        // second leg point.
        startAngle = Ang2Pts(&vertex, &p);
        const double r = Dist2Pts(&vertex, &p);
        arcWidth = 0.0;
        WriteArc(dim, r, r);
        break;
    }
    case 2: {
        IMObject* dim = pgp[hCmdEnt];
        const double r = Dist2Pts(&vertex, &p);
        // The second leg point sets the width and the second extension line's length, leaving the
        // arc radius to the last point.
        arcWidth = ANorm(Ang2Pts(&vertex, &p) - startAngle);
        DrawCmdSetField(dim, u"L1_radius", &r, MDT_LENGTH);
        DrawCmdSetField(dim, u"arc_width", &arcWidth, MDT_ANGLE2);
        state = 3;
        break;
    }
    case 3: {
        const double r = Dist2Pts(&vertex, &p);
        DrawCmdSetField(pgp[hCmdEnt], u"radius", &r, MDT_LENGTH);
        // Finish releases the command, so no further request follows.
        Finish();
        return;
    }
    default: return;
    }
    // States 0 to 2 each ask for the next point.
    DrawCmdRequest(u"$REQPT2", true);
}

void CCmdADim2::Finish()
{
    // The dimension is added to the drawing as a new entity before the highlights go and the
    // command is released.
    if (IMObject* dim = pgp[hCmdEnt])
        NewEntityAdded(EntityOf(dim), true);
    Unselect();
    Release();
}

IMObject* CCmdADim2::MakeArc(IMObject* doc)
{
    IMObject* dim = MakeTemporary(doc, OBJKIND_ADIM2);
    if (!dim)
        return nullptr;
    uint32_t flags = 0;
    DrawCmdGetField(dim, u"flags", &flags, MDT_UINT32);
    // Bits already in the flags are kept and kExtensionLines is ORed in.
    flags |= kExtensionLines;
    DrawCmdSetField(dim, u"flags", &flags, MDT_UINT32);
    return dim;
}

void CCmdADim2::WriteArc(IMObject* dim, double r, double r0) const
{
    DrawCmdSetField(dim, u"center", &vertex, MDT_PT2);
    DrawCmdSetField(dim, u"radius", &r, MDT_LENGTH);
    DrawCmdSetField(dim, u"L0_radius", &r0, MDT_LENGTH);
    DrawCmdSetField(dim, u"L1_radius", &r, MDT_LENGTH);
    DrawCmdSetField(dim, u"starting_angle", &startAngle, MDT_ANGLE);
    DrawCmdSetField(dim, u"arc_width", &arcWidth, MDT_ANGLE2);
}

bool CCmdADim2::LegOf(IMObject* line, GLINE2D* leg)
{
    const GPOINT3D at = edit::PickPoint();
    GPOINT3D dir{}, end{};
    // Both answers are needed. p1 is the segment end and p2 lies one tangent step beyond it, so
    // the leg is a line through that end along the object's direction.
    if (!edit::Ask(line, EGI_TANGENT, &at, &dir) || !edit::Ask(line, EGI_SEG_END_PT, &at, &end))
        return false;
    leg->p1 = {end.x, end.y};
    leg->p2 = {end.x + dir.x, end.y + dir.y};
    return true;
}

void* CCmdADim2::OnCmdEnt(MSGP)
{
    auto* line = static_cast<IMObject*>(MPPTR);
    if (state != 4 && state != 5)
        return IM_RTN_NOTHING;
    if (!line) {
        return Refuse(state == 4 ? kTextPickEntity : kTextPickSecond);
    }
    // The leg is written before the line is kept, so a failed answer aborts with nothing newly
    // highlighted for this pick.
    GLINE2D& leg = state == 4 ? leg1 : leg2;
    if (!LegOf(line, &leg))
        return Msg(MSG_CmdAbort, nullptr);
    if (state == 4) {
        line1 = line;
        line->Msg(MSG_DbSetSelected, MsgParm(1));
        DrawByItsDoc(line);
        state = 5;
        DrawCmdRequest(u"$REQPICK1RO", false);
        return IM_RTN_NOTHING;
    }
    // The vertex is where the two legs cross, and legs that IntL2 cannot cross abort the command.
    if (!IntL2(&leg1, &leg2, &vertex))
        return Msg(MSG_CmdAbort, nullptr);
    line2 = line;
    line->Msg(MSG_DbSetSelected, MsgParm(1));
    DrawByItsDoc(line);
    IMObject* dim = MakeArc(static_cast<IMObject*>(line->Msg(MSG_EntGetDoc, nullptr)));
    if (!dim)
        return Msg(MSG_CmdAbort, nullptr);
    // With the vertex at (0,0), the first end at (10,0) and the second at (0,5), the start angle
    // is 0 and the width a quarter turn. The arc radius and second leg are 5, and the first leg is
    // 10.
    startAngle = Ang2Pts(&vertex, &leg1.p1);
    arcWidth = ANorm(Ang2Pts(&vertex, &leg2.p1) - startAngle);
    WriteArc(dim, Dist2Pts(&vertex, &leg2.p1), Dist2Pts(&vertex, &leg1.p1));
    // The line picks go straight to the arc-position state that DIMAQ also ends with.
    state = 3;
    DrawCmdRequest(u"$REQPT2", true);
    return IM_RTN_NOTHING;
}
