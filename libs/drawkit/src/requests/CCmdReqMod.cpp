/*
 * Runs one point modifier typed at a point prompt. StartFromText matches the text against the
 * keyword list and, on a match, builds a modifier whose Begin picks the first phase. Each phase
 * runs a request through CmdMgrRunCmd: $REQPICK1RO for an object, $REQPT3 for a point, or a number
 * request. Its answer arrives at OnCmdEnt, OnCmdGPoint3, OnCmdDbl, OnCmdDist or OnCmdBrng and
 * either starts the next phase or ends the modifier. A point ends it with MSG_CmdModResult and the
 * shared g_modResult, a reference point with MSG_CmdModRefSet, and any failure with
 * MSG_CmdModNone. For SAME, REF and the line phases it takes pgp[hCsrTracker] to adjust and draw
 * the cursor, and the destructor puts back the earlier tracker.
 */
#include "requests/CCmdReqMod.h"

#include <cmath>

#include "cmd/CmdSend.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

// The keywords in the order of their numbers, from 1.
constexpr char16_t kKeywords[] =
    u"EPT\0CEN\0MID\0ORG\0ON\0%\0DIST\0DIST0\0DIST1\0DEG\0SAMEX\0SAMEY\0SAMEZ\0REF\0PRL\0PRP\0ANG\0BRNG\0"
    u"EPTS\0MIDS\0%S\0FIXD\0TAN\0INT\0";

// The numbers matter: OnModDrawCsr treats PH_SAMEX through PH_ON_LINE (5 to 8) as one range, and
// Begin adds to PH_SAMEX, so a phase inserted in that span changes both.
enum Phase : uint32_t {
    PH_PICK = 0, PH_PERCENT = 1, PH_DIST = 2, PH_BEARING = 3, PH_ANGLE = 4, PH_SAMEX = 5, PH_SAMEY = 6,
    PH_SAMEZ = 7, PH_ON_LINE = 8, PH_REF = 9, PH_FIXED_DIST = 10, PH_FIXED_TOWARD = 11, PH_INT1 = 12,
    PH_INT2 = 13,
};

// How a point was found, beyond the query codes.
enum : uint32_t {
    // Kinds written to g_modResult.kind for results that no single point query names. KIND_DEGREES
    // is also sent as the query code for DEG.
    KIND_SAMEX = 22, KIND_SAMEY = 23, KIND_SAMEZ = 24, KIND_ON_LINE = 34, KIND_DEGREES = 4,
};

constexpr char16_t kPick[] = u"$REQPICK1RO";
constexpr char16_t kPoint3[] = u"$REQPT3";
constexpr uint32_t kMarkLine = 0xFFEE0000;
constexpr uint32_t kMarkFill = 0x3FEE673B;
constexpr uint32_t kPreviewFill = 0x80EE673B;
constexpr size_t kPromptMax = 260;

// The one result record of the modifiers, read by the point request.
MSGS_CmdModResult g_modResult;

// A null object returns false without a message; the const_cast is there only because the query
// record holds a plain pointer.
bool GetInfo(IMObject* ent, uint32_t code, const void* in, void* out)
{
    MSGS_EntGetInfo q{code, const_cast<void*>(in), out};
    return ent && MsgBool(ent->Msg(MSG_EntGetInfo, &q));
}

const GPOINT3D* SlotPoint(size_t slot)
{
    // The slots hold points as raw pointers; an empty slot gives null.
    return reinterpret_cast<const GPOINT3D*>(pgp[slot]);
}

// The snapped cursor point, or the plain one when no snapped one is kept.
GPOINT3D CursorPoint()
{
    if (const GPOINT3D* p = SlotPoint(pCsrPt))
        return *p;
    if (const GPOINT3D* p = SlotPoint(pCsrPt2))
        return *p;
    // With neither slot set, the origin.
    return {};
}

GPOINT3D PlainCursorPoint()
{
    // The reverse preference: plain first, snapped only as fallback. It serves the direction and
    // intersection queries.
    const GPOINT3D* p = SlotPoint(pCsrPt2);
    return p ? *p : CursorPoint();
}

void MarkPoint(IGeoProc* engine, const GPOINT3D& pt, uint32_t fill)
{
    if (!engine)
        return;
    // The outline is always kMarkLine; only the fill tells the final marker (kMarkFill) from the
    // preview (kPreviewFill).
    engine->GPSetLineColor(kMarkLine);
    engine->GPSetFillColor(fill);
    // Copied because the engine message takes a non-const pointer.
    GPOINT3D at = pt;
    engine->Msg(MSG_GPDrawHandle, &at);
}

}  // namespace

bool CCmdReqMod::IsKeyword(const char16_t* text)
{
    // Null or empty text is never a keyword, and FindKeyword is not called for it.
    if (!text || !*text)
        return false;
    const uint32_t keyword = cmdeng::FindKeyword(kKeywords, text);
    // Any FindKeyword result outside K_EPT..K_INT counts as no keyword.
    return keyword >= K_EPT && keyword <= K_INT;
}

bool CCmdReqMod::StartFromText(const char16_t* text)
{
    if (!IsKeyword(text))
        return false;
    // Looked up a second time because IsKeyword returns only a yes or no.
    const uint32_t keyword = cmdeng::FindKeyword(kKeywords, text);
    // Nothing here holds the pointer; the modifier lasts until its own End releases it.
    auto* mod = new CCmdReqMod(keyword);
    mod->Begin();
    return true;
}

CCmdReqMod::CCmdReqMod(uint32_t keyword) : m_keyword(keyword)
{
    // m_p0 is the base of SAME, bearing and fixed-distance results; it stays at the origin when
    // the manager has no last point.
    if (auto* last = static_cast<GPOINT3D*>(SendSlot(hCmdMgr, MSG_CmdMgrGetLastPt)))
        m_p0 = *last;
    // Keyword numbers start at 1, so keyword - 1 indexes the list; the text feeds the pick prompt.
    MSGS_SvcNthStr nth{kKeywords, keyword - 1};
    m_keywordText = static_cast<const char16_t*>(SendSlot(hServices, MSG_SvcNthStr, &nth));
    // Saved at once, so the destructor restores the tracker slot even when the modifier never
    // takes it.
    m_prevTracker = pgp[hCsrTracker];
}

CCmdReqMod::~CCmdReqMod()
{
    pgp[hCsrTracker] = m_prevTracker;
}

void CCmdReqMod::Begin()
{
    // Example: DIST0 first asks $REQDIST in PH_DIST. OnCmdDist then stores the distance and asks a
    // pick in PH_PICK, and OnCmdEnt measures m_value from the picked object's start.
    switch (m_keyword) {
    case K_PCT:
    case K_PCTS: Ask(PH_PERCENT, u"$REQDBL"); break;
    case K_DIST:
    case K_DIST0:
    case K_DIST1: Ask(PH_DIST, u"$REQDIST"); break;
    case K_FIXD: Ask(PH_FIXED_DIST, u"$REQDIST"); break;
    case K_DEG:
    case K_BRNG: Ask(PH_BEARING, u"$REQBRNG"); break;
    case K_ANG: Ask(PH_ANGLE, u"$REQBRNG"); break;
    case K_SAMEX:
    case K_SAMEY:
    case K_SAMEZ:
        BecomeTracker();
        // SAMEY gives PH_SAMEX + (K_SAMEY - K_SAMEX) = 5 + 1 = 6 = PH_SAMEY; this holds because
        // SAMEX, SAMEY and SAMEZ stand next to each other in the keyword list.
        Ask(PH_SAMEX + (m_keyword - K_SAMEX), kPoint3);
        break;
    case K_REF:
        BecomeTracker();
        Ask(PH_REF, kPoint3);
        break;
    case K_INT: Ask(PH_INT1, kPick); break;
    // EPT, CEN, MID, ORG, ON, EPTS, MIDS, PRL, PRP and TAN go straight to picking.
    default: Ask(PH_PICK, kPick); break;
    }
}

void CCmdReqMod::Ask(uint32_t phase, const char16_t* request)
{
    // The phase is set before the restore so the prompt shown is the new phase's, and both happen
    // before the sub-request starts.
    m_phase = phase;
    Msg(MSG_CmdRestore, nullptr);
    void* made = CmdMgrRunCmd(request);
    // Compared by address, so only requests started with kPoint3 itself are remembered in
    // m_subReq.
    if (request == kPoint3)
        m_subReq = static_cast<IMObject*>(made);
}

void CCmdReqMod::BecomeTracker()
{
    m_prevTracker = pgp[hCsrTracker];
    pgp[hCsrTracker] = this;
}

void* CCmdReqMod::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    // Unlike other requests, Space counts as Enter here.
    case MSG_CmdSpaceIsEnter: return IM_RTN_TRUE;
    case MSG_CmdModDrawCsr: return OnModDrawCsr(MPPTR);
    }
    return CCmdReq::OnOther(MSGID, MPPTR);
}

// Esc or an empty Enter: the point request goes on without a point.
void* CCmdReqMod::OnAbort(VOIDP)
{
    return End(MSG_CmdModNone);
}

void* CCmdReqMod::OnCmdBreak(VOIDP)
{
    return End(MSG_CmdModNone);
}

// The modifier runs inside a point request: the work object is the one in
// slot 103, as for any command.
void* CCmdReqMod::OnCmdGetWorkEnt(MSGP)
{
    return CCmd::OnCmdGetWorkEnt(MPPTR);
}

void* CCmdReqMod::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    // On a line the parent's point prompt shows, not a modifier text.
    if (m_phase == PH_ON_LINE)
        return RestoreParent();
    uint32_t id = 0;
    switch (m_phase) {
    case PH_PICK: id = kRscModPickRef; break;
    case PH_PERCENT: id = kRscModPercent; break;
    case PH_DIST: id = kRscModDistAlong; break;
    case PH_BEARING: id = kRscModBearing; break;
    case PH_ANGLE: id = kRscModAngleDelta; break;
    case PH_SAMEX: id = kRscModSameX; break;
    case PH_SAMEY: id = kRscModSameY; break;
    case PH_SAMEZ: id = kRscModSameZ; break;
    case PH_REF: id = kRscModRefPoint; break;
    case PH_FIXED_DIST: id = kRscModFixedDist; break;
    case PH_FIXED_TOWARD: id = kRscModFixedToward; break;
    case PH_INT1: id = kRscModInt1; break;
    case PH_INT2: id = kRscModInt2; break;
    }
    // Only the pick prompt carries the keyword, formatted into its resource text.
    if (m_phase == PH_PICK) {
        char16_t prompt[kPromptMax] = {};
        SvcStFormat(prompt, u"s", RscText(id), m_keywordText ? m_keywordText : u"");
        CmdMgrPrompt(prompt);
    } else {
        CmdMgrPrompt(RscText(id));
    }
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdReqMod::OnCmdDbl(MSGP)
{
    MPARMPTR(const double*, number);
    // A single number typed at a bound point prompt is no point: the
    // modifier ends, for SAMEY as for SAMEX and SAMEZ.
    if (!number || m_phase != PH_PERCENT)
        return End(MSG_CmdModNone);
    // A percentage typed as 25 is kept as 0.25.
    m_value = *number / 100.0;
    Ask(PH_PICK, kPick);
    return IM_RTN_NOTHING;
}

void* CCmdReqMod::OnCmdDist(MSGP)
{
    MPARMPTR(const double*, distance);
    if (!distance)
        return End(MSG_CmdModNone);
    m_value = *distance;
    // DIST, DIST0 and DIST1 go on to a pick; FIXD asks for a point to aim at.
    if (m_phase == PH_DIST)
        Ask(PH_PICK, kPick);
    else if (m_phase == PH_FIXED_DIST)
        Ask(PH_FIXED_TOWARD, kPoint3);
    else
        return End(MSG_CmdModNone);
    return IM_RTN_NOTHING;
}

void* CCmdReqMod::OnCmdBrng(MSGP)
{
    MPARMPTR(const double*, bearing);
    if (!bearing || (m_phase != PH_BEARING && m_phase != PH_ANGLE))
        return End(MSG_CmdModNone);
    const double b = *bearing;
    // BRNG turns the bearing into a line through m_p0: b = π/2 gives direction (1, 0, 0). DEG
    // keeps the value for a pick, and ANG keeps it as a delta.
    if (m_keyword == K_BRNG) {
        // Bearings run clockwise from +y.
        AlongLine({std::sin(b), std::cos(b), 0.0});
        return IM_RTN_NOTHING;
    }
    m_value = b;
    Ask(PH_PICK, kPick);
    return IM_RTN_NOTHING;
}

void CCmdReqMod::AlongLine(const GPOINT3D& dir)
{
    m_dir = dir;
    // The line runs through m_p0 and the point one dir step away.
    m_line = {m_p0, {m_p0.x + dir.x, m_p0.y + dir.y, m_p0.z + dir.z}};
    BecomeTracker();
    Ask(PH_ON_LINE, kPoint3);
}

void* CCmdReqMod::OnCmdEnt(MSGP)
{
    auto* ent = static_cast<IMObject*>(MPPTR);
    // A null object goes through OnAbort, so it too ends with MSG_CmdModNone.
    if (!ent)
        return Msg(MSG_CmdAbort, nullptr);
    if (m_phase == PH_INT1) {
        m_first = ent;
        m_phase = PH_INT2;
        // Run directly, not through Ask, so the phase is set by hand and no restore shows a new
        // prompt.
        CmdMgrRunCmd(kPick);
        return IM_RTN_NOTHING;
    }
    if (m_phase == PH_INT2) {
        m_second = ent;
        // The plain cursor point goes in as the near point and is also reported as refPt.
        const GPOINT3D near = PlainCursorPoint();
        GPOINT3D crossing{};
        if (!CalcInt2Enties(reinterpret_cast<IEntity*>(m_first), reinterpret_cast<IEntity*>(m_second), &near,
                            &crossing))
            return End(MSG_CmdModNone);
        // The id stays as the last result left it.
        g_modResult.kind = KIND_ON_LINE;
        g_modResult.refPt = near;
        g_modResult.resultPt = crossing;
        return End(MSG_CmdModResult, &g_modResult);
    }
    if (m_phase != PH_PICK)
        return End(MSG_CmdModNone);
    // PRL, PRP and ANG yield no point yet: they take a direction from the object at the cursor and
    // go on to pick a point on that line.
    if (m_keyword == K_PRL || m_keyword == K_PRP || m_keyword == K_ANG) {
        const GPOINT3D at = PlainCursorPoint();
        GPOINT3D dir{};
        if (!GetInfo(ent, m_keyword == K_PRP ? EGI_NORMAL : EGI_TANGENT, &at, &dir))
            return End(MSG_CmdModNone);
        if (m_keyword == K_ANG) {
            // The normalised angle of the tangent plus the typed delta; m_value then holds the
            // line's absolute angle.
            const double a = ANorm(Angle(0.0, 0.0, dir.x, dir.y)) + m_value;
            m_value = a;
            dir = {std::cos(a), std::sin(a), 0.0};
        }
        AlongLine(dir);
        return IM_RTN_NOTHING;
    }
    // The snapped point here, unlike the direction and intersection paths, which use the plain
    // one.
    const GPOINT3D c = CursorPoint();
    GPOINT3D pt{};
    uint32_t kind = 0;
    if (!PointFromEntity(ent, c, &pt, &kind))
        return End(MSG_CmdModNone);
    // The result's id is the object's MSG_DbId.
    return EndWithPoint(MsgU32(ent->Msg(MSG_DbId, nullptr)), kind, c, pt);
}

bool CCmdReqMod::PointFromEntity(IMObject* ent, const GPOINT3D& c, GPOINT3D* out, uint32_t* kind) const
{
    switch (m_keyword) {
    // Each case sets *kind even when its query fails.
    case K_EPT: *kind = EGI_END_PT; return GetInfo(ent, EGI_END_PT, &c, out);
    case K_CEN: *kind = EGI_CEN_PT; return GetInfo(ent, EGI_CEN_PT, &c, out);
    case K_MID: *kind = EGI_MID_PT; return GetInfo(ent, EGI_MID_PT, &c, out);
    case K_ORG: *kind = EGI_ORG_PT; return GetInfo(ent, EGI_ORG_PT, &c, out);
    case K_ON: *kind = EGI_NEAR_PT; return GetInfo(ent, EGI_NEAR_PT, &c, out);
    case K_EPTS: *kind = EGI_SEG_END_PT; return GetInfo(ent, EGI_SEG_END_PT, &c, out);
    case K_MIDS: *kind = EGI_SEG_MID_PT; return GetInfo(ent, EGI_SEG_MID_PT, &c, out);
    case K_PCT:
    case K_PCTS: {
        const bool seg = m_keyword == K_PCTS;
        *kind = seg ? EGI_SEG_PT_AT_T : EGI_PT_AT_T;
        // Example: 25 typed (m_value 0.25) and a pick at t = 0.8 give p = 0.75, a quarter from the
        // far end.
        double t = 0.0;
        if (!GetInfo(ent, seg ? EGI_SEG_PARAM : EGI_PARAM, &c, &t))
            return false;
        // Measured from the end nearer to the pick; the middle counts as the start.
        const double p = t <= 0.5 ? m_value : 1.0 - m_value;
        return GetInfo(ent, *kind, &p, out);
    }
    case K_DIST: {
        double t = 0.0;
        if (!GetInfo(ent, EGI_PARAM, &c, &t))
            return false;
        *kind = t <= 0.5 ? EGI_DIST_START : EGI_DIST_END;
        return GetInfo(ent, *kind, &m_value, out);
    }
    case K_DIST0: *kind = EGI_DIST_START; return GetInfo(ent, EGI_DIST_START, &m_value, out);
    case K_DIST1: *kind = EGI_DIST_END; return GetInfo(ent, EGI_DIST_END, &m_value, out);
    case K_DEG: *kind = KIND_DEGREES; return GetInfo(ent, KIND_DEGREES, &m_value, out);
    default: return false;   // TAN gives no point
    }
}

void* CCmdReqMod::EndWithPoint(uint32_t id, uint32_t kind, const GPOINT3D& ref, const GPOINT3D& pt)
{
    // The whole shared record is overwritten, and End hands its address to the point request.
    g_modResult = {id, kind, ref, pt};
    return End(MSG_CmdModResult, &g_modResult);
}

void* CCmdReqMod::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, q);
    // The sub point request has answered, so the skip in OnModDrawCsr no longer applies.
    m_subReq = nullptr;
    if (!q)
        return End(MSG_CmdModNone);
    GPOINT3D pt = *q;
    switch (m_phase) {
    // With m_p0 (2, 5, 0) and the answer (7, 1, 3), SAMEX ends with (2, 1, 3) and id 0.
    case PH_SAMEX: pt.x = m_p0.x; return EndWithPoint(0, KIND_SAMEX, m_p0, pt);
    case PH_SAMEY: pt.y = m_p0.y; return EndWithPoint(0, KIND_SAMEY, m_p0, pt);
    case PH_SAMEZ: pt.z = m_p0.z; return EndWithPoint(0, KIND_SAMEZ, m_p0, pt);
    case PH_ON_LINE: {
        GPOINT3D on{};
        NPOnL3(&m_line, q, &on);
        return EndWithPoint(0, KIND_ON_LINE, m_p0, on);
    }
    case PH_REF:
        // No point: later relative input starts from the reference.
        SendSlot(hCmdMgr, MSG_CmdMgrSetLastPt, &pt);
        // The point request is told only that the reference moved.
        return End(MSG_CmdModRefSet);
    case PH_FIXED_TOWARD: {
        // Planar only: the result lies at distance m_value from m_p0 toward q, with z 0.
        const double a = Angle(m_p0.x, m_p0.y, q->x, q->y);
        GPOINT2D at{};
        PConv2(m_p0.x, m_p0.y, a, m_value, &at);
        return EndWithPoint(0, KIND_ON_LINE, m_p0, {at.x, at.y, 0.0});
    }
    }
    // PH_PICK and the number phases take no point and end without one.
    return End(MSG_CmdModNone);
}

void* CCmdReqMod::OnCmdAdjustCsrPt(MSGP)
{
    MPARMPTR(GPOINT3D*, p);
    if (!p)
        return IM_RTN_FALSE;
    // The raw cursor is kept for the dashed guide in OnModDrawCsr.
    m_rawCsr = *p;
    // On a line, the cursor is moved onto it, and IM_RTN_TRUE reports the change.
    if (m_phase == PH_ON_LINE) {
        GPOINT3D on{};
        NPOnL3(&m_line, p, &on);
        *p = on;
        return IM_RTN_TRUE;
    }
    // Chosen by keyword, not phase: only the SAME keywords pin a coordinate, so REF and the others
    // leave the point alone.
    switch (m_keyword) {
    case K_SAMEX: p->x = m_p0.x; return IM_RTN_TRUE;
    case K_SAMEY: p->y = m_p0.y; return IM_RTN_TRUE;
    case K_SAMEZ: p->z = m_p0.z; return IM_RTN_TRUE;
    }
    return IM_RTN_FALSE;
}

void* CCmdReqMod::OnModDrawCsr(MSGP)
{
    MPARMPTR(const MSGS_CmdModDrawCsr*, d);
    // Nothing is drawn for the modifier's own sub point request.
    if (!d || !d->engine || !d->point || d->requester == m_subReq)
        return IM_RTN_NOTHING;
    // For SAME and the line (phases 5 to 8), a dashed guide runs from the adjusted point to the
    // raw cursor, and dashing is switched off again so later drawing is solid.
    if (m_phase >= PH_SAMEX && m_phase <= PH_ON_LINE) {
        d->engine->Msg(MSG_DrawSetDashed, MsgParmBool(true));
        GLINE3D guide{*d->point, m_rawCsr};
        d->engine->Msg(MSG_GPLine3Pts, &guide);
        d->engine->Msg(MSG_DrawSetDashed, MsgParmBool(false));
    }
    MarkPoint(d->engine, *d->point, kMarkFill);
    return IM_RTN_NOTHING;
}

void* CCmdReqMod::OnCmdDrawCsr(const MSGS_CmdDrawCsr* d)
{
    // The parent's cursor is drawn first in every phase.
    ParentDrawCsr(d);
    // The preview is drawn only while picking for a keyword that yields a point.
    if (!d || m_phase != PH_PICK || m_keyword == K_PRL || m_keyword == K_PRP || m_keyword == K_ANG)
        return IM_RTN_NOTHING;
    IMObject* ent = pgp[hHitEnt];
    GPOINT3D preview{};
    uint32_t kind = 0;
    // The same PointFromEntity that OnCmdEnt uses, applied to the last hit in pgp[hHitEnt].
    if (ent && PointFromEntity(ent, CursorPoint(), &preview, &kind))
        MarkPoint(d->engine, preview, kPreviewFill);
    return IM_RTN_NOTHING;
}
