/*
 * Gathers several drawing objects by setting their Selected flag, then hands them to the parent as
 * a selection set, or as a count for the mark variants. Four modes steer the mouse. kPick tests
 * the box under a click, and a click that hits nothing turns to kWindow with m_corner there, so
 * the next press or a drag release picks inside the rectangle. Ctrl+C and '#' switch to kByColor
 * or kById and run $REQCOLOR or $REQINT, whose answers arrive in OnCmdColor and OnCmdInt. m_count
 * is the number this request marked and m_changes the net change in one pass, which decides the
 * redraw. Finish or AbortClearing end the request.
 */
#include "requests/CCmdReqPickSS.h"

#include <cstdlib>
#include <string>

#include "cmd/CmdSend.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr int32_t kScanNumbers = 1;
constexpr uint32_t kPickAreas = 1;
// A release this far from the press in x or y closes a window by dragging.
constexpr int32_t kDragPixels = 4;
// Sub-lists are searched this deep at most.
constexpr int kMaxSubListDepth = 64;
constexpr uint32_t kKeyCtrlA = 1;
constexpr uint32_t kKeyCtrlC = 3;
constexpr uint32_t kKeyEsc = 27;
constexpr uint32_t kCursorArrow = 13;

// The constructor picks up the current document before restore shows the first prompt.
IMObject* Start(bool editableOnly, bool markOnly)
{
    auto* req = new CCmdReqPickSS(editableOnly, markOnly);
    req->Msg(MSG_CmdRestore, nullptr);
    if (!pgp[hCurDoc]) {
        // Without a document the break does nothing: the request waits for Esc.
        req->Msg(MSG_CmdBreak, nullptr);
        return nullptr;
    }
    return req;
}

// These are the characters typed coordinates may hold; a comma may continue an entry but, as
// OnCmdKey checks, cannot start one.
bool IsCoordChar(char16_t k)
{
    return k == u'-' || k == u'+' || k == u'.' || k == u',' || (k >= u'0' && k <= u'9');
}

}  // namespace

// SS variants end with a selection set and M variants only leave objects marked. RO variants pass
// editableOnly false, so Skipped lets every object through.
IMObject* StartCmdReqPickSS() { return Start(true, false); }
IMObject* StartCmdReqPickSSRO() { return Start(false, false); }
IMObject* StartCmdReqPickM() { return Start(true, true); }
IMObject* StartCmdReqPickMRO() { return Start(false, true); }

CCmdReqPickSS::CCmdReqPickSS(bool editableOnly, bool markOnly)
    : m_editableOnly(editableOnly ? 1 : 0), m_markOnly(markOnly ? 1 : 0)
{
    // The current document from the document manager is also written to hCurDoc, which Start
    // checks right after construction.
    pgp[hCurDoc] = static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetCurDoc));
    m_doc = pgp[hCurDoc];
    m_csrDoc = m_doc;
    // The script manager stays held for the life of the request, and the destructor releases it.
    SendSlot(hScriptMgr, MSG_ScriptHold, MsgParmBool(true));
}

CCmdReqPickSS::~CCmdReqPickSS()
{
    // The hold goes before the common part lets the script go on.
    SendSlot(hScriptMgr, MSG_ScriptHold, MsgParmBool(false));
}

// Typed text is no answer: an immediate command in it runs.
void* CCmdReqPickSS::OnCmdText(MSGP)
{
    SendSlot(hCmdMgr, MSG_CmdMgrRunImmediate, MPPTR);
    return IM_RTN_NOTHING;
}

// An empty Enter hands over what is picked; Esc clears it.
void* CCmdReqPickSS::OnCmdBreak(VOIDP)
{
    return Finish();
}

void* CCmdReqPickSS::OnAbort(VOIDP)
{
    return AbortClearing();
}

// Answers true; a right press then reaches OnCmdMouse, which ends with Finish.
void* CCmdReqPickSS::OnCmdAllowRClick(VOIDP)
{
    return IM_RTN_TRUE;
}

bool CCmdReqPickSS::ShiftDown() const
{
    return MsgBool(SendSlot(hWinMgr, MSG_WinMgrIsShiftDown));
}

void* CCmdReqPickSS::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    uint32_t id = kRscReqPickEntities;
    // In kPick the parent may give its own prompt resource, and a zero answer keeps the default
    // one.
    switch (m_mode) {
    case kPick:
        if (const uint32_t own = MsgU32(AskParent(MSG_CmdGetPickPrompt, nullptr)))
            id = own;
        break;
    case kWindow: id = kRscReqPickWindow; break;
    case kByColor: id = kRscReqPickColor; break;
    case kById: id = kRscReqPickObjectId; break;
    }
    const char16_t* format = RscText(id);
    const std::u16string_view f(format ? format : u"");
    // Room for the text and the widest count.
    std::u16string prompt(f.size() + 16, u'\0');
    // The one integer argument is m_count, so the prompt shows how many objects this request has
    // marked.
    SvcStFormat(prompt.data(), u"i", format ? format : u"", m_count);
    CmdMgrPrompt(prompt.c_str());
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdReqPickSS::OnCmdDrawCsr(const MSGS_CmdDrawCsr* d)
{
    if (!d || !d->engine || !d->point)
        return IM_RTN_NOTHING;
    // Pick and colour modes draw the pick box, window mode draws the rectangle from m_corner to
    // the cursor, and id mode shows the arrow cursor.
    switch (m_mode) {
    case kPick:
    case kByColor: d->engine->Msg(MSG_GPPickCsr, d->point); break;
    case kWindow: {
        MSGS_GPWinCsr w{d->point, &m_corner, pgp[hOverGDraw]};
        d->engine->Msg(MSG_GPWinCsr, &w);
        break;
    }
    case kById: SendSlot(hWinMgr, MSG_WinMgrSetCursor, MsgParm(kCursorArrow)); break;
    }
    return IM_RTN_NOTHING;
}

// ---- Scope and marking ---------------------------------------------------------

IDbEnumObj* CCmdReqPickSS::PickScope()
{
    // An empty overlay slot is filled from the last mouse event's engine, so a pick from typed
    // coordinates still has an engine.
    if (!pgp[hOverGDraw] && m_engine)
        pgp[hOverGDraw] = m_engine;
    if (!m_doc)
        return nullptr;
    // The caller owns the returned enumerator and must release it.
    if (IMObject* over = pgp[hOverGDraw]) {
        if (const uint32_t sheetId = MsgU32(over->Msg(MSG_ViewGetSheet, nullptr))) {
            auto* sheet = static_cast<IMObject*>(m_doc->Msg(MSG_IndexGet, MsgParm(sheetId)));
            return static_cast<IDbEnumObj*>(Send(sheet, MSG_DbGetEnum));
        }
    }
    return static_cast<IDbEnumObj*>(m_doc->Msg(MSG_DocGetEntEnum, nullptr));
}

bool CCmdReqPickSS::Skipped(IMObject* o) const
{
    // Only the editable variants skip anything, and then only objects for which MSG_EntAskLayer
    // answers true.
    return m_editableOnly && MsgBool(o->Msg(MSG_EntAskLayer, nullptr));
}

void CCmdReqPickSS::Mark(IMObject* o)
{
    if (!o || Skipped(o))
        return;
    // Objects already in the wanted state are left alone, so the counters move only on real
    // changes. With m_deselect they go down: shift-clicking two selected objects takes m_count
    // from 5 to 3.
    const bool selected = MsgBool(o->Msg(MSG_DbIsSelected, nullptr));
    if (m_deselect) {
        if (selected) {
            o->Msg(MSG_DbSetSelected, MsgParm(0));
            --m_count;
            --m_changes;
        }
    } else if (!selected) {
        o->Msg(MSG_DbSetSelected, MsgParm(1));
        ++m_count;
        ++m_changes;
    }
}

void CCmdReqPickSS::PickIn(IDbEnumObj* walk, IGeoProc* pick, bool intoSubLists, int depth)
{
    // A hit marks the object, or, in point picks, the member the engine reports. A miss in a point
    // pick searches the object's sub-list, at most kMaxSubListDepth levels down. Window picks test
    // top-level objects only.
    for (IDbObject* o = walk->DbEnumNext(); o; o = walk->DbEnumNext()) {
        if (!MsgBool(o->Msg(MSG_EntIsPickable, nullptr)))
            continue;
        o->Msg(MSG_EntDraw, pick);
        if (MsgBool(pick->Msg(MSG_GPGetPickHit, nullptr))) {
            auto* member = static_cast<IMObject*>(pick->Msg(MSG_GPGetPickEnt, nullptr));
            Mark(intoSubLists && member ? member : static_cast<IMObject*>(o));
            // The hit is reset so that the next object is tested afresh.
            pick->Msg(MSG_GPResetPick, nullptr);
        } else if (intoSubLists && depth < kMaxSubListDepth && MsgBool(o->Msg(MSG_DbHasSL, nullptr))) {
            ObjRef<IDbEnumObj> children(static_cast<IDbEnumObj*>(o->Msg(MSG_DbGetEnum, nullptr)));
            if (children)
                PickIn(children.Get(), pick, true, depth + 1);
        }
    }
}

bool CCmdReqPickSS::PointPick()
{
    Send(m_doc, MSG_DocEraseCursor, MsgParm(1));
    ObjRef<IDbEnumObj> walk(PickScope());
    auto* over = static_cast<IGeoProc*>(pgp[hOverGDraw]);
    // Without a scope or an overlay engine the request aborts and the caller gets false.
    if (!walk || !over) {
        walk.Reset();
        End(MSG_CmdAbort);
        return false;
    }
    ObjRef<IGeoProc> pick(MakeGPick(over, &m_csrPt));
    // If no pick engine can be made, the request keeps running with nothing marked.
    if (!pick)
        return true;
    pick->Msg(MSG_GPSetPickMode, MsgParm(kPickAreas));
    // Counted from zero for each pass. Deselections drive it negative, which still counts as a
    // change and triggers the redraw.
    m_changes = 0;
    PickIn(walk.Get(), pick.Get(), true, 0);
    if (m_changes != 0) {
        Send(m_doc, MSG_DocRedraw);
    } else {
        // Nothing under the box: the user is drawing a window.
        m_corner = m_csrPt;
        m_mode = kWindow;
    }
    // Restore refreshes the prompt with the new count.
    OnCmdRestore(nullptr);
    return true;
}

bool CCmdReqPickSS::WindowPick()
{
    // The mode goes back to kPick before anything else, so each window covers one rectangle, even
    // when the pick aborts.
    m_mode = kPick;
    Send(m_doc, MSG_DocEraseCursor, MsgParm(1));
    ObjRef<IDbEnumObj> walk(PickScope());
    auto* over = static_cast<IGeoProc*>(pgp[hOverGDraw]);
    if (!walk || !over) {
        walk.Reset();
        End(MSG_CmdAbort);
        return false;
    }
    // The pick engine spans the rectangle from the first corner to the current cursor point.
    ObjRef<IGeoProc> pick(MakeGPick(over, &m_corner, &m_csrPt));
    if (!pick)
        return true;
    m_changes = 0;
    PickIn(walk.Get(), pick.Get(), false, 0);
    if (m_changes != 0)
        Send(m_doc, MSG_DocRedraw);
    OnCmdRestore(nullptr);
    return true;
}

bool CCmdReqPickSS::SelectAll()
{
    Send(m_doc, MSG_DocEraseCursor, MsgParm(1));
    ObjRef<IDbEnumObj> walk(PickScope());
    if (!walk) {
        End(MSG_CmdAbort);
        return false;
    }
    // m_count becomes the number of pickable objects that are not skipped, including any selected
    // before, since every one of them is now selected.
    m_count = 0;
    for (IDbObject* o = walk->DbEnumNext(); o; o = walk->DbEnumNext()) {
        auto* obj = static_cast<IMObject*>(o);
        if (!MsgBool(obj->Msg(MSG_EntIsPickable, nullptr)) || Skipped(obj))
            continue;
        ++m_count;
        obj->Msg(MSG_DbSetSelected, MsgParm(1));
        MSGS_DocDrawEnt d{obj, 0};
        // Each object is drawn through its own document as it becomes selected, and m_doc is
        // redrawn once at the end.
        Send(static_cast<IMObject*>(obj->Msg(MSG_EntGetDoc, nullptr)), MSG_DocDrawEnt, &d);
    }
    walk.Reset();
    Send(m_doc, MSG_DocRedraw);
    OnCmdRestore(nullptr);
    return true;
}

// ---- By colour and by id -------------------------------------------------------

void* CCmdReqPickSS::OnCmdColor(MSGP)
{
    m_mode = kPick;
    IMObject* palette = pgp[hPaletteMgr];
    // Colours are compared after the palette resolves them, so two indices that resolve alike
    // match. Without a palette the raw values are compared.
    auto resolve = [palette](uint32_t c) { return palette ? MsgU32(palette->Msg(MSG_PalResolve, MsgParm(c))) : c; };
    const uint32_t target = resolve(MsgU32(MPPTR));
    Send(m_doc, MSG_DocEraseCursor, MsgParm(1));
    ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(Send(m_doc, MSG_DocGetEntEnum)));
    if (!walk)
        return End(MSG_CmdAbort);
    m_changes = 0;
    for (IDbObject* o = walk->DbEnumNext(); o; o = walk->DbEnumNext()) {
        auto* obj = static_cast<IMObject*>(o);
        // Objects that are already selected are passed over.
        if (!MsgBool(obj->Msg(MSG_EntIsPickable, nullptr)) || Skipped(obj) ||
            MsgBool(obj->Msg(MSG_DbIsSelected, nullptr)))
            continue;
        if (resolve(MsgU32(obj->Msg(MSG_EntGetColor, MsgParm(0)))) == target)
            Mark(obj);
    }
    walk.Reset();
    if (m_changes != 0)
        Send(m_doc, MSG_DocRedraw);
    return OnCmdRestore(nullptr);
}

void* CCmdReqPickSS::OnCmdInt(MSGP)
{
    // An integer that arrives outside id mode only refreshes the prompt.
    if (m_mode != kById)
        return OnCmdRestore(nullptr);
    m_mode = kPick;
    const uint32_t id = MsgU32(MPPTR);
    Send(m_doc, MSG_DocEraseCursor, MsgParm(1));
    ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(Send(m_doc, MSG_DocGetEntEnum)));
    if (!walk)
        return End(MSG_CmdAbort);
    bool matched = false;
    for (IDbObject* o = walk->DbEnumNext(); o; o = walk->DbEnumNext()) {
        auto* obj = static_cast<IMObject*>(o);
        if (!MsgBool(obj->Msg(MSG_EntIsPickable, nullptr)) || Skipped(obj) ||
            MsgU32(obj->Msg(MSG_DbId, nullptr)) != id)
            continue;
        // Shift is read at each match and decides whether that object is added or cleared.
        m_deselect = ShiftDown() ? 1 : 0;
        Mark(obj);
        matched = true;
    }
    walk.Reset();
    // A redraw follows any id match, even when Mark changed nothing.
    if (matched)
        Send(m_doc, MSG_DocRedraw);
    return OnCmdRestore(nullptr);
}

// ---- Keys ------------------------------------------------------------------------

int CCmdReqPickSS::CoordKey(char16_t k)
{
    // Coordinate characters accumulate, and the first other character ends the entry and scans it.
    if (IsCoordChar(k)) {
        m_coordText->StrAppendChar(k);
        return 1;
    }
    m_typingCoords = false;
    const char16_t* scan = m_coordText->StrText();
    double values[3] = {0.0, 0.0, 0.0};
    char16_t stop = 0;
    MSGS_CmdMgrScan m{&scan, kScanNumbers, values, 3, &stop};
    // The entry must scan to exactly two numbers: "10,20" picks at (10,20,0), anything else breaks
    // the request.
    if (MsgU32(SendSlot(hCmdMgr, MSG_CmdMgrScan, &m)) != 2) {
        End(MSG_CmdBreak);
        return -1;
    }
    m_csrPt = {values[0], values[1], 0.0};
    // A result of 0 lets the key that ended the entry go on to the rest of the key handling.
    return PointPick() ? 0 : -1;
}

void CCmdReqPickSS::CollectScriptKey(char16_t k)
{
    // Keys collect until ')' or a zero key. Detaching then empties m_scriptText, so later keys are
    // handled normally.
    m_scriptText->StrAppendChar(k);
    if (k != u')' && k != 0)
        return;
    ObjRef<IStr> text(m_scriptText.Detach());
    if (auto* expanded = static_cast<const char16_t*>(
            SendSlot(hScriptMgr, MSG_ScriptExpandVars, const_cast<char16_t*>(text->StrText())))) {
        // The expansion belongs to the script manager; running it may change it.
        const std::u16string script(expanded);
        SendSlot(hScriptMgr, MSG_ScriptRunText, const_cast<char16_t*>(script.c_str()));
    }
}

void* CCmdReqPickSS::OnCmdKey(MSGP)
{
    const uint32_t key = MsgU32(MPPTR);
    // Only the low 16 bits serve as a character, while the switch below compares the full key
    // value.
    const auto k = static_cast<char16_t>(key);
    if (m_typingCoords) {
        const int r = CoordKey(k);
        if (r != 0)
            return IM_RTN_TRUE;   // taken, or the request ended
    }
    if (m_scriptText) {
        CollectScriptKey(k);
        OnCmdRestore(nullptr);
        return IM_RTN_TRUE;
    }
    // A digit, sign or point starts a new coordinate entry.
    if (IsCoordChar(k) && k != u',') {
        // Each entry starts from an empty text.
        m_coordText.Reset(MakeStr());
        if (!m_coordText)
            return IM_RTN_FALSE;
        m_typingCoords = true;
        m_coordText->StrAppendChar(k);
        return IM_RTN_TRUE;
    }
    if (k == u'$') {
        // '$' opens script collection, seeded with the '$' itself.
        m_scriptText.Reset(MakeStr(u"$"));
        return IM_RTN_TRUE;
    }
    // Ctrl+A selects everything in scope. Ctrl+C and '#' run sub-requests whose answers arrive in
    // OnCmdColor and OnCmdInt. Esc clears the Selected flag across the document and aborts.
    switch (key) {
    case kKeyCtrlA: SelectAll(); return IM_RTN_TRUE;
    case kKeyCtrlC:
        m_deselect = ShiftDown() ? 1 : 0;
        m_mode = kByColor;
        CmdMgrRunCmd(u"$REQCOLOR");
        return IM_RTN_TRUE;
    case u'#':
        m_deselect = 0;
        m_mode = kById;
        CmdMgrRunCmd(u"$REQINT");
        return IM_RTN_TRUE;
    case kKeyEsc: AbortClearing(); return IM_RTN_TRUE;
    }
    return IM_RTN_FALSE;
}

// ---- Mouse -----------------------------------------------------------------------

void* CCmdReqPickSS::OnCmdMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, pkt);
    if (!pkt || MBDynPan(pkt))
        return IM_RTN_NOTHING;
    IMObject* under = pgp[hCsrDoc];
    if (!under)
        return IM_RTN_NOTHING;
    // Over a document other than the one picked in, the cursor is erased there. A right press ends
    // with MSG_CmdSelected when something is marked, or a break when nothing is.
    if (under != m_doc) {
        under->Msg(MSG_DocEraseCursor, MsgParm(1));
        if (pkt->code == MC_RDOWN)
            return End(m_count ? MSG_CmdSelected : MSG_CmdBreak);
        return IM_RTN_NOTHING;
    }
    auto* over = static_cast<IGeoProc*>(pgp[hOverGDraw]);
    if (!over)
        return IM_RTN_NOTHING;
    const int32_t dev[2] = {pkt->x, pkt->y};
    over->GPDevToWorld3(dev, &m_csrPt);
    // The engine of this event is kept so that PickScope can refill hOverGDraw from it.
    m_engine = over;
    switch (pkt->code) {
    // A drag shows the rubber band only in window mode; other drags do nothing.
    case MC_LDRAG:
        if (m_mode != kWindow)
            break;
        [[fallthrough]];
    case MC_MOVE: {
        MSGS_DocDrawCursor d{this, &m_csrPt};
        under->Msg(MSG_DocDrawCursor, &d);
        break;
    }
    case MC_RDOWN: return Finish();
    // Shift at the press decides add or remove. In kPick the press position is kept for the drag
    // test on release, and a press that hits nothing opens a window at that point.
    case MC_LDOWN:
        m_deselect = ShiftDown() ? 1 : 0;
        if (m_mode == kPick) {
            m_pressX = pkt->x;
            m_pressY = pkt->y;
            PointPick();
        } else if (m_mode == kWindow) {
            WindowPick();
        }
        break;
    case MC_LUP:
        // Releasing more than kDragPixels away in x or y closes the window. After a press at
        // (100,100), a release at (106,101) picks, while a release at (103,102) leaves the window
        // open for a second click.
        if (m_mode == kWindow &&
            (std::abs(pkt->x - m_pressX) > kDragPixels || std::abs(pkt->y - m_pressY) > kDragPixels)) {
            m_deselect = ShiftDown() ? 1 : 0;
            WindowPick();
        }
        break;
    }
    return IM_RTN_NOTHING;
}

// ---- Ending ----------------------------------------------------------------------

void* CCmdReqPickSS::Finish()
{
    if (!m_doc)
        return IM_RTN_NOTHING;
    m_doc->Msg(MSG_DocEraseCursor, MsgParm(1));
    // Mark variants leave the flags set and report the count, or break when nothing was marked.
    if (m_markOnly) {
        if (m_count)
            return End(MSG_CmdSelected, MsgParm(static_cast<uint32_t>(m_count)));
        return End(MSG_CmdBreak);
    }
    IDbEnumObj* walk = PickScope();
    if (!walk)
        return End(MSG_CmdAbort);
    walk->DbEnumNested();
    ISelSet* set = MakeSelSet(m_doc);
    if (!set) {
        walk->Release();
        return End(MSG_CmdAbort);
    }
    // The set takes the selected objects, clears their flags and lets the
    // enumerator go.
    set->SSAddSelected(walk);
    // Only a set with members gathered here goes to the parent; any other
    // is let go here, so that no set is left without an owner.
    if (m_count == 0 || MsgU32(set->Msg(MSG_SSCount, nullptr)) == 0) {
        set->Release();
        return End(MSG_CmdBreak);
    }
    return End(MSG_CmdSelSet, set);
}

void* CCmdReqPickSS::AbortClearing()
{
    if (m_doc) {
        m_doc->Msg(MSG_DocEraseCursor, MsgParm(1));
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(m_doc->Msg(MSG_DocGetEntEnum, nullptr)));
        if (walk) {
            walk->DbEnumNested();
            for (IDbObject* o = walk->DbEnumNext(); o; o = walk->DbEnumNext())
                o->Msg(MSG_DbSetSelected, MsgParm(0));
        }
        m_doc->Msg(MSG_DocRedraw, nullptr);
    }
    return End(MSG_CmdAbort);
}
