/*
 * Runs the six copy-array commands as one state machine whose state indexes kQuestions. Each
 * answer handler stores its value, then either moves to the next state and calls Ask, which starts
 * that state's request, or makes the copies. Part arrays begin at the file dialog; the others
 * begin at the object pick. Counts and the centre live in the shared ArraySettings, so they carry
 * into the next run, while the geometry of the run lives in members. CopyMatrix turns a copy index
 * into a transform; DrawCopies uses it for the cursor preview and MakeCopies for the real copies,
 * after which End releases the command.
 */
#include "arrays/CCmdCopyArray.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "arrays/ArraySettings.h"
#include "base/DraftopsText.h"
#include "parts/PartFile.h"

namespace {

// The question of each state: its request and its prompt (the plug-in's
// text), with the value it shows.
enum class Shows : uint8_t { Nothing, Columns, Rows, PerRing, Rings, Centre, DefaultStep };
// One row per state: the request string Ask runs, the number of the prompt text, and which value
// OnCmdRestore formats into it.
struct Question {
    const char16_t* request;
    uint32_t text;
    Shows shows;
};
// Indexed by state, 0 to kLastState. Row 13 has no request because the part file comes from the
// file dialog that Ask opens, not from the command line.
constexpr Question kQuestions[] = {
    {u"$REQPICKSS", 2, Shows::Nothing},      // 0 the objects
    {u"$REQINT", 3, Shows::Columns},         // 1
    {u"$REQINT", 4, Shows::Rows},            // 2
    {u"$REQPT3", 5, Shows::Nothing},         // 3 the base point
    {u"$REQPT3", 6, Shows::Nothing},         // 4 the spacing point
    {u"$REQINT", 7, Shows::PerRing},         // 5
    {u"$REQINT", 8, Shows::Rings},           // 6
    {u"$REQPT2", 9, Shows::Centre},          // 7
    {u"$REQPT2", 11, Shows::DefaultStep},    // 8 the first angle point or the step
    {u"$REQPT2", 12, Shows::Nothing},        // 9 the second angle point
    {u"$REQPT2", 13, Shows::Nothing},        // 10 the ring direction
    {u"$REQPT2", 14, Shows::Nothing},        // 11 the ring distance
    {u"$REQPT3", 15, Shows::Nothing},        // 12 where the part goes
    {nullptr, 17, Shows::Nothing},           // 13 the part file
};
// The highest state; OnCmdRestore and Ask check the state against 0 and this bound before indexing
// kQuestions.
constexpr int32_t kLastState = 13;
// The prompts are formatted with the values they show (OnCmdRestore); the
// first question is asked once the run's step is marked (OnBegin).
const EditCmdRow kCopyArrayRow{DraftopsText, {}, nullptr, nullptr};

ArraySettings& Shared() { return SharedArraySettings(); }

// Whether the empty line came from the keyboard's Enter rather than Esc.
bool LineEntered()
{
    // Without a command manager the answer is false, so OnCmdBreak treats the empty line as Esc.
    return pgp[hCmdMgr] && MsgU32(pgp[hCmdMgr]->Msg(MSG_CmdMgrLineSource, nullptr)) != 0;
}

// part: the objects come from a part file; circular: rings about a centre instead of rows and
// columns; ringQuestions: the ring direction and distance are asked even with a single ring.
IMObject* Start(bool part, bool circular, bool ringQuestions)
{
    return StartEditCmd<CCmdCopyArray>(part, circular, ringQuestions);
}

}  // namespace

IMObject* StartCmdRepeat() { return Start(false, false, false); }
IMObject* StartCmdCAry() { return Start(false, true, false); }
IMObject* StartCmdCAryM() { return Start(false, true, true); }
IMObject* StartCmdPAry() { return Start(true, false, false); }
IMObject* StartCmdCPAry() { return Start(true, true, false); }
IMObject* StartCmdCPAryM() { return Start(true, true, true); }

CCmdCopyArray::CCmdCopyArray(bool part, bool circular, bool ringQuestions)
    : CEditCmd(kCopyArrayRow), fPart(part ? 1 : 0), fCircular(circular ? 1 : 0), fRing(ringQuestions ? 1 : 0)
{
    // The prompt buffer is made once and reused by every OnCmdRestore; both matrices stay identity
    // until CopyMatrix or OnMatrixChanged fills them.
    m_text = MakeStr();
    TMIdentity(&m_matrix);
    TMIdentity(&m_placement);
}

CCmdCopyArray::~CCmdCopyArray()
{
    // The dialog goes first, then each owned interface that was made is released; any of them may
    // still be null when the run ended early.
    parts::DropDialog(this, &m_dialog);
    if (m_tracker)
        m_tracker->Release();
    if (m_set)
        m_set->Release();
    if (m_part)
        m_part->Release();
    if (m_text)
        m_text->Release();
}

void CCmdCopyArray::OnBegin()
{
    state = fPart ? 13 : 0;
    Ask();
}

GPOINT2D CCmdCopyArray::Centre2() const
{
    // The shared centre without its z, which AfterCentre stores as 0.
    return {Shared().centre.x, Shared().centre.y};
}

// The prompt is formatted into the command's own text, whatever its length.
void* CCmdCopyArray::OnCmdUndo(MSGP)
{
    if (state == 0 || state == 12)
        return CEditCmd::OnCmdUndo(MPPTR);
    return OnUndo();
}

void* CCmdCopyArray::OnCmdRedo(VOIDP)
{
    return IM_RTN_NULL;
}

void* CCmdCopyArray::OnOther(MSGDISPATCH)
{
    // Four messages outside the request replies: the per-member callback of SSForEach, the
    // tracker's placement, and the file dialog's result or cancel.
    switch (MSGID) {
    case MSG_SSEachMember: return OnEachMember(MPPTR);
    case MSG_DTMatrixChanged: return OnMatrixChanged(MPPTR);
    case MSG_DlgFileResult: return OnFileResult(MPPTR);
    case MSG_DlgFileCancel: return OnFileCancel();
    }
    return CEditCmd::OnOther(MSGID, MPPTR);
}

void* CCmdCopyArray::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    // A state outside the table leaves the prompt as it was, but the command line is still
    // refreshed.
    if (state >= 0 && state <= kLastState) {
        const Question& q = kQuestions[state];
        const char16_t* format = DraftopsText(q.text);
        const ArraySettings& s = Shared();
        const GPOINT2D centre = Centre2();
        if (format && m_text) {
            switch (q.shows) {
            // The text is shown as it is; the other cases fill in the current count, the shared
            // centre or m_defaultStep, so the value an empty Enter keeps is visible.
            case Shows::Nothing:
                m_text->StrClear();
                m_text->StrAppend(format);
                break;
            case Shows::Columns: StrFormat(m_text, u"i", format, s.columns); break;
            case Shows::Rows: StrFormat(m_text, u"i", format, s.rows); break;
            case Shows::PerRing: StrFormat(m_text, u"i", format, s.perRing); break;
            case Shows::Rings: StrFormat(m_text, u"i", format, s.rings); break;
            case Shows::Centre: StrFormat(m_text, u"p", format, &centre); break;
            case Shows::DefaultStep: StrFormat(m_text, u"a", format, m_defaultStep); break;
            }
            CmdMgrPrompt(m_text->StrText());
        }
    }
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void CCmdCopyArray::Ask()
{
    // The file dialog is opened once per run; a repeated Ask at 13, as after UNDO, only shows the
    // prompt again.
    if (state == 13) {
        if (!m_dialog)
            m_dialog = parts::OpenDialog(this, hDoc, &Shared().partFile);
        OnCmdRestore(nullptr);
        return;
    }
    assert(state >= 0 && state <= kLastState);
    CmdMgrRunCmd(kQuestions[state].request);
    // Only the placement request (12) gets the dynamic tracker, made once and kept until the
    // placement point arrives.
    if (state != 12)
        return;
    if (!m_tracker)
        m_tracker = MakeDynTrak(this);
    IMObject* request = pgp[hCurCmd];
    // The tracker is attached to the command now current; if there is none, or it is this command
    // itself, nothing is attached.
    if (!m_tracker || !request || request == this)
        return;
    m_tracker->DTSetBase(nullptr);
    request->Msg(MSG_CmdSetNotify, m_tracker);
}

// Nothing of the run stays: the step the start marked goes from the
// history too.
void* CCmdCopyArray::OnAbort(VOIDP)
{
    // Each member of the set is deselected; null members are skipped.
    IMObject** members = m_set ? m_set->SSGetArray() : nullptr;
    const uint32_t n = m_set ? m_set->SSCount() : 0;
    for (uint32_t i = 0; members && i < n; ++i)
        if (members[i])
            members[i]->Msg(MSG_DbSetSelected, MsgParm(0));
    // The document is read before Release, and the redraw uses that copy; it comes after
    // RollbackUndo so the screen shows the rolled-back drawing.
    IMObject* doc = hDoc;
    Release();
    RollbackUndo();
    if (doc)
        doc->Msg(MSG_DocRedraw, nullptr);
    return IM_RTN_NOTHING;
}

void CCmdCopyArray::End()
{
    if (hDoc)
        hDoc->Msg(MSG_DocRedraw, nullptr);
    Release();
}

// An empty Enter keeps the value shown; Esc, which arrives the same way,
// and an empty Enter where nothing is shown end the run.
void* CCmdCopyArray::OnCmdBreak(VOIDP)
{
    // Esc and Enter both arrive here; only Enter at a question that shows a value goes on.
    if (!LineEntered())
        return OnAbort(nullptr);
    ArraySettings& s = Shared();
    switch (state) {
    // Passing the current count as the previous one means a refused size puts back the same value
    // and the question is asked again.
    case 1: AfterCount(1, s.columns); return IM_RTN_NOTHING;
    case 2: AfterCount(2, s.rows); return IM_RTN_NOTHING;
    case 5: AfterCount(5, s.perRing); return IM_RTN_NOTHING;
    case 6: AfterCount(6, s.rings); return IM_RTN_NOTHING;
    case 7: AfterCentre(Centre2()); return IM_RTN_NOTHING;
    // Enter at the angle step takes the default, a full turn over the count per ring: 6 per ring
    // gives about 1.047, that is 60 degrees.
    case 8:
        m_step = m_defaultStep;
        FinishOrAskRings();
        return IM_RTN_NOTHING;
    default: return OnAbort(nullptr);
    }
}

void* CCmdCopyArray::OnUndo()
{
    switch (state) {
    case 2: state = 1; break;
    case 3: state = 2; break;
    // Back from the spacing point goes to the base point, except for part arrays, which skip it as
    // AfterCount does because the placement gives the base.
    case 4: state = fPart ? 2 : 3; break;
    case 6: state = 5; break;
    case 7: state = 6; break;
    case 8: state = 7; break;
    case 9: state = 8; break;
    case 10: state = 9; break;
    case 11: state = 10; break;
    default: break;   // 1, 5 and 13 ask again
    }
    Ask();
    return IM_RTN_NOTHING;
}

void* CCmdCopyArray::OnCmdSelSet(MSGP)
{
    auto* set = static_cast<ISelSet*>(MPPTR);
    // Only a pick at state 0 is taken; a set that arrives later is ignored.
    if (!set || state != 0)
        return IM_RTN_NOTHING;
    if (m_set)
        m_set->Release();
    m_set = set;
    // Circular arrays go on to the count per ring, grids to the column count.
    state = fCircular ? 5 : 1;
    Ask();
    return IM_RTN_NOTHING;
}

void* CCmdCopyArray::OnCmdInt(MSGP)
{
    // Counts below 1 become 1, so 0 or -3 gives 1; perRing and columns therefore never divide by
    // zero in CopyMatrix.
    const int32_t n = std::max<int32_t>(MsgI32(MPPTR), 1);
    ArraySettings& s = Shared();
    int32_t* count = nullptr;
    switch (state) {
    case 1: count = &s.columns; break;
    case 2: count = &s.rows; break;
    case 5: count = &s.perRing; break;
    case 6: count = &s.rings; break;
    default: return IM_RTN_NOTHING;
    }
    // The old count is kept so AfterCount can put it back if the array would be too large.
    const int32_t previous = *count;
    *count = n;
    AfterCount(state, previous);
    return IM_RTN_NOTHING;
}

bool CCmdCopyArray::AfterCount(int32_t s, int32_t previous)
{
    // The size is checked only once both counts are known, after the rows or the rings. For
    // example, 100 rows of 100 columns give 10000 positions; if WithinLimit refuses them with the
    // set's object count, the rows go back to their old value and the rows question is asked
    // again.
    if ((s == 2 || s == 6) && !parts::WithinLimit(Copies(), Objects())) {
        ArraySettings& shared = Shared();
        (s == 2 ? shared.rows : shared.rings) = previous;
        Ask();
        return false;
    }
    switch (s) {
    case 1: state = 2; break;
    // Part arrays skip the base point because OnMatrixChanged has already set m_base from the
    // placement.
    case 2: state = fPart ? 4 : 3; break;
    case 5: state = 6; break;
    case 6: state = 7; break;
    default: break;
    }
    Ask();
    return true;
}

void CCmdCopyArray::AfterCentre(const GPOINT2D& c)
{
    // The centre is stored flat, with z 0, and the default step is derived from the count per ring
    // for the next question, which shows it.
    Shared().centre = {c.x, c.y, 0.0};
    m_defaultStep = kFullTurn / Shared().perRing;
    state = 8;
    Ask();
}

void CCmdCopyArray::FinishOrAskRings()
{
    // With one ring and no forced ring questions, the copies are made at once. Otherwise part
    // arrays take the ring direction from the centre to the placement point and go straight to the
    // distance; the others ask for the direction first.
    if (Shared().rings <= 1 && !fRing) {
        MakeCopies();
        return;
    }
    if (fPart) {
        m_ringRef = {m_base.x, m_base.y};
        const GPOINT2D centre = Centre2();
        // m_ringCos and m_ringSin hold the direction from the centre to the reference point, along
        // which CopyMatrix offsets each ring.
        AngCS2Pts(&centre, &m_ringRef, &m_ringCos, &m_ringSin);
        state = 11;
    } else {
        state = 10;
    }
    Ask();
}

double CCmdCopyArray::StepFrom(const GPOINT2D& s) const
{
    const GPOINT2D centre = Centre2();
    // The angle swept about the centre from the first angle point to s, brought into range by
    // ANorm.
    return ANorm(Ang2Pts(&centre, &s) - Ang2Pts(&centre, &m_angleRef));
}

double CCmdCopyArray::RingDistanceFrom(const GPOINT2D& r) const
{
    const GPOINT2D centre = Centre2();
    // Radial spacing: the point's distance from the centre less the reference's. A reference at 10
    // and a point at 15 give 5; a point nearer the centre gives a negative distance, which puts
    // the rings inward.
    return Dist2Pts(&centre, &r) - Dist2Pts(&centre, &m_ringRef);
}

// The point lives in the request that is ending: it is copied here.
void* CCmdCopyArray::OnCmdGPoint2(MSGP)
{
    MPARMPTR(const GPOINT2D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT2D p = *given;
    switch (state) {
    case 7: AfterCentre(p); break;
    case 8:
        // The first angle point is only a reference; the step comes from the second point in state
        // 9.
        m_angleRef = p;
        state = 9;
        Ask();
        break;
    case 9:
        m_step = StepFrom(p);
        FinishOrAskRings();
        break;
    case 10: {
        m_ringRef = p;
        const GPOINT2D centre = Centre2();
        AngCS2Pts(&centre, &p, &m_ringCos, &m_ringSin);
        state = 11;
        Ask();
        break;
    }
    case 11:
        m_ringDist = RingDistanceFrom(p);
        MakeCopies();
        break;
    default: break;
    }
    return IM_RTN_NOTHING;
}

void* CCmdCopyArray::OnCmdDbl(MSGP)
{
    MPARMPTR(const double*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const double v = *given;
    if (state == 8) {
        // A typed step is in degrees: 30 becomes 30 times pi over 180, about 0.524.
        m_step = v * kHalfTurn / 180;
        FinishOrAskRings();
    } else if (state == 11) {
        m_ringDist = v;
        MakeCopies();
    }
    return IM_RTN_NOTHING;
}

void* CCmdCopyArray::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT3D p = *given;
    switch (state) {
    case 3:
        m_base = p;
        state = 4;
        Ask();
        break;
    case 4:
        // The spacing is the vector from the base point to this point, z included; CopyMatrix
        // multiplies the z part by the larger of row and column.
        m_dx = p.x - m_base.x;
        m_dy = p.y - m_base.y;
        m_dz = p.z - m_base.z;
        MakeCopies();
        break;
    case 12:
        // The tracker answers with the placement's matrix and point.
        if (m_tracker)
            m_tracker->DTSetPoint(&p);
        // Once the point is given the tracker is released, and the run goes on to the first count.
        if (m_tracker)
            m_tracker->Release();
        m_tracker = nullptr;
        state = fCircular ? 5 : 1;
        Ask();
        break;
    default: break;
    }
    return IM_RTN_NOTHING;
}

// The part arrays measure their spacing and ring direction from where the
// part was placed.
void* CCmdCopyArray::OnMatrixChanged(MSGP)
{
    MPARMPTR(const DYNTRAKREC*, rec);
    if (!rec)
        return IM_RTN_NOTHING;
    // Each message from the tracker overwrites the last, so the last placement sent before the
    // point is the one used.
    CopyTM(&m_placement, &rec->matrix);
    m_base = rec->point;
    return IM_RTN_NOTHING;
}

void* CCmdCopyArray::OnFileResult(MSGP)
{
    MPARMPTR(const MSGS_DlgFileResult*, r);
    // Only a result at the file question that carries a path is taken.
    if (state != 13 || !r || !r->path)
        return IM_RTN_NOTHING;
    parts::DropDialog(this, &m_dialog);
    m_part = parts::LoadPart(r->path);
    m_set = m_part ? MakeSelSet(m_part) : nullptr;
    // A part that failed to load, or a set that could not be made, ends the run.
    if (!m_set)
        return OnAbort(nullptr);
    // Every object of the part goes into the set, which both the copies and the preview draw from.
    parts::ForEachObject(m_part, [this](IDbObject* o) { m_set->SSAdd(o); });
    state = 12;
    Ask();
    return IM_RTN_NOTHING;
}

void* CCmdCopyArray::OnFileCancel()
{
    parts::DropDialog(this, &m_dialog);
    return OnAbort(nullptr);
}

uint32_t CCmdCopyArray::Copies() const
{
    const ArraySettings& s = Shared();
    // The product is taken in 64 bits so that two large counts cannot overflow.
    const uint64_t positions = fCircular ? uint64_t(s.rings) * uint64_t(s.perRing)
                                         : uint64_t(s.rows) * uint64_t(s.columns);
    // Selection arrays leave position 0 to the original and make one copy fewer; part arrays copy
    // into every position. For a 3 by 4 grid, REPEAT makes 11 and PARY makes 12.
    const uint64_t copies = fPart ? positions : positions - 1;
    // Beyond the limit the exact figure no longer matters.
    return uint32_t(std::min<uint64_t>(copies, UINT32_MAX));
}

uint32_t CCmdCopyArray::Objects() const
{
    return m_set ? m_set->SSCount() : 0;
}

void CCmdCopyArray::CopyMatrix(uint32_t i, TMATD* m) const
{
    const ArraySettings& s = Shared();
    // k is the position: selection arrays start at 1, skipping the original's position 0.
    const uint32_t k = fPart ? i : i + 1;
    // Part copies start from the placement matrix, so each offset is applied on top of where the
    // part was placed.
    if (fPart)
        CopyTM(m, &m_placement);
    else
        TMIdentity(m);
    if (fCircular) {
        // Position k lies in ring k / perRing at index k % perRing; with 4 per ring, k = 5 is ring
        // 1, index 1. The origin is moved to the centre and back so that the ring offset and the
        // rotation act about it.
        const uint32_t n = uint32_t(s.perRing);
        const double ring = double(k / n);
        const double j = double(k % n);
        const GPOINT3D& c = s.centre;
        TMTran(m, -c.x, -c.y, 0);
        TMTran(m, ring * m_ringDist * m_ringCos, ring * m_ringDist * m_ringSin, 0);
        TMRotXY(m, j * m_step);
        TMTran(m, c.x, c.y, 0);
    } else {
        // Positions fill rows of columns: with 3 columns, k = 4 is column 1, row 1, moved by dx,
        // dy and dz times 1.
        const uint32_t c = uint32_t(s.columns);
        const double column = double(k % c);
        const double row = double(k / c);
        TMTran(m, column * m_dx, row * m_dy, m_dz * std::max(row, column));
    }
}

void CCmdCopyArray::MakeCopies()
{
    // The limit is checked again before anything is made; if refused, the current question is
    // asked again and nothing is created.
    if (!parts::WithinLimit(Copies(), Objects())) {
        Ask();
        return;
    }
    if (hDoc)
        hDoc->Msg(MSG_DocEraseCursor, MsgParm(0));
    const uint32_t copies = Copies();
    // Each copy sets m_matrix, and for parts a new group, before SSForEach calls OnEachMember for
    // every member, which reads them both; m_group is cleared after each copy so no member lands
    // in the previous group.
    for (uint32_t i = 0; m_set && hDoc && i < copies; ++i) {
        m_group = fPart ? parts::MakePlacementGroup(hDoc) : nullptr;
        CopyMatrix(i, &m_matrix);
        m_set->SSForEach(this, MSG_SSEachMember);
        if (m_group)
            m_group->Msg(MSG_EntDataChanged, nullptr);
        m_group = nullptr;
    }
    End();
}

void* CCmdCopyArray::OnEachMember(MSGP)
{
    auto* object = static_cast<IMObject*>(MPPTR);
    if (!object || !hDoc)
        return IM_RTN_NOTHING;
    IMObject* copy = nullptr;
    if (fPart) {
        MSGS_DocAddCopy add{object, m_group};
        // Part objects are added to the document as copies inside the group of this copy.
        copy = static_cast<IMObject*>(hDoc->Msg(MSG_DocAddCopy, &add));
    } else {
        // The original is deselected, duplicated and redrawn.
        object->Msg(MSG_DbSetSelected, MsgParm(0));
        MSGS_EntDuplicate dup{0, nullptr};
        copy = static_cast<IMObject*>(object->Msg(MSG_EntDuplicate, &dup));
        DrawCmdDraw(hDoc, object);
    }
    if (copy) {
        // The copy then takes this position's transform and is drawn.
        copy->Msg(MSG_EntTransform, &m_matrix);
        DrawCmdDraw(hDoc, copy);
    }
    return IM_RTN_NOTHING;
}

void CCmdCopyArray::DrawCopies(IGeoProc* engine, bool oneCopy)
{
    ITMStack* stack = engine->GPGetTMStack();
    IMObject** members = m_set ? m_set->SSGetArray() : nullptr;
    if (!stack || !members)
        return;
    const uint32_t n = m_set->SSCount();
    // With oneCopy only index 0 is drawn, which for part arrays is the placed part itself.
    const uint32_t copies = oneCopy ? 1 : Copies();
    TMATD m;
    // The matrix stack is pushed once and popped after all copies, and the engine is told after
    // each change so the members draw with the current matrix.
    stack->Msg(MSG_TMPush, nullptr);
    for (uint32_t i = 0; i < copies; ++i) {
        CopyMatrix(i, &m);
        stack->Msg(MSG_TMSet, &m);
        engine->Msg(MSG_GPTMChanged, nullptr);
        for (uint32_t j = 0; j < n; ++j)
            if (members[j])
                members[j]->Msg(MSG_EntDraw, engine);
    }
    stack->Msg(MSG_TMPop, nullptr);
    engine->Msg(MSG_GPTMChanged, nullptr);
}

void* CCmdCopyArray::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    IGeoProc* engine = m->engine;
    GPOINT3D* at = m->point;
    const GPOINT2D at2{at->x, at->y};
    GPOINT3D centre = Shared().centre;
    MSGS_GPLineCsr fromCentre{&centre, at};
    switch (state) {
    case 3: engine->Msg(MSG_GPXHCsr3, at); break;
    case 4: {
        MSGS_GPLineCsr fromBase{&m_base, at};
        engine->Msg(MSG_GPLineCsr, &fromBase);
        // The spacing follows the cursor so the preview shows the array as it would be made here;
        // the final point overwrites these values.
        m_dx = at->x - m_base.x;
        m_dy = at->y - m_base.y;
        m_dz = at->z - m_base.z;
        DrawCopies(engine, false);
        break;
    }
    case 7:
        engine->Msg(MSG_GPXHCsr3, at);
        if (fPart)
            DrawCopies(engine, true);
        break;
    case 8:
        engine->Msg(MSG_GPLineCsr, &fromCentre);
        if (fPart)
            DrawCopies(engine, true);
        break;
    case 9: {
        engine->Msg(MSG_GPLineCsr, &fromCentre);
        m_step = StepFrom(at2);
        ArraySettings& s = Shared();
        const int32_t rings = s.rings;
        // Only the first ring is previewed: rings is set to 1 for the drawing so Copies counts one
        // ring, then put back.
        s.rings = 1;
        DrawCopies(engine, false);
        s.rings = rings;
        break;
    }
    case 10: engine->Msg(MSG_GPLineCsr, &fromCentre); break;
    case 11:
        // The ring distance follows the cursor, as the spacing does in state 4.
        m_ringDist = RingDistanceFrom(at2);
        DrawCopies(engine, false);
        break;
    case 12: DrawCopies(engine, true); break;
    default: break;
    }
    return IM_RTN_NOTHING;
}
