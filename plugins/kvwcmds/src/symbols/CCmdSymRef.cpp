/*
 * Places references to a named or picked symbol definition, one per click, while the definition's
 * outline follows the cursor. m_state steps from the name (0) through the optional scale (1) and
 * bearing (2) to placing (3). A typed name is looked up in the active document; an empty entry at
 * the name opens the picker instead, whose answer comes back through OnOther. StartPlacing makes
 * the dynamic tracker once and asks for a point. The tracker's matrix, copied in OnMatrix, draws
 * the outline and becomes each new reference's "tmat".
 */
#include "symbols/CCmdSymRef.h"

#include <new>

#include <drawkit/cmd/CmdStarts.h>
#include "base/KvwCmdsText.h"
#include "symbols/SymbolSteps.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr char16_t kRefTextRequest[] = u"$REQTEXT";
constexpr char16_t kRefScaleRequest[] = u"$REQDBL";
constexpr char16_t kRefBearingRequest[] = u"$REQBRNG";
constexpr char16_t kRefPointRequest[] = u"$REQPT3";
// Indexed by m_state, so the order follows states 0 to 3.
constexpr uint32_t kRefPrompts[] = {62, 58, 59, 57};
constexpr char16_t kRefNotDefined[] = u"Symbol Not Defined";

IMObject* StartSymRefCmd(bool asksScale)
{
    auto* cmd = new (std::nothrow) CCmdSymRef(asksScale);
    if (!cmd)
        return CmdStartStatus(CMDSTART_DONE);
    cmd->Begin();
    return cmd;
}

} // namespace

IMObject* StartCmdSymRef()
{
    return StartSymRefCmd(false);
}

IMObject* StartCmdSymRefM()
{
    return StartSymRefCmd(true);
}

CCmdSymRef::CCmdSymRef(bool asksScale) : CCmd(CMDTYPE_NORMAL), m_asksScale(asksScale ? 1 : 0)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
    TMIdentity(&m_matrix);
}

// Closes a picker that is still open so it no longer answers to this command, then lets go of the
// name and the tracker.
CCmdSymRef::~CCmdSymRef()
{
    symbols::ClosePicker(m_picker);
    if (m_name)
        m_name->Release();
    if (m_tracker)
        m_tracker->Release();
}

void CCmdSymRef::Begin()
{
    // This mark opens the run; each click marks again before making its reference.
    DrawCmdMarkUndo();
    m_state = 0;
    DrawCmdRequest(kRefTextRequest, false);
}

void* CCmdSymRef::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DTMatrixChanged: return OnMatrix(MPPTR);
    case MSG_DlgPickSymResult: return OnPicked(MPPTR);
    }
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdSymRef::OnCmdRestore(VOIDP)
{
    // Guards the index into the four prompts.
    if (m_state >= 0 && m_state <= 3)
        DrawCmdPrompt(KvwCmdsText(kRefPrompts[m_state]));
    return IM_RTN_NOTHING;
}

// The reference keeps the name as typed; the definition is found in any
// letter case.
void* CCmdSymRef::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    // Text counts only while the name is asked.
    if (m_state != 0)
        return IM_RTN_NOTHING;
    if (m_name)
        m_name->Release();
    m_name = MakeStr(text ? text : u"");
    IMObject* doc = symbols::ActiveDocument();
    // The document found here is the one OnCmdGPoint3 later makes the references in.
    pgp[hCmdDoc] = doc;
    m_def = m_name && doc ? static_cast<IMObject*>(doc->Msg(MSG_DocFindSymDef, m_name)) : nullptr;
    if (!m_def) {
        MakeDlgAlert(kRefNotDefined, m_name ? m_name->StrText() : u"", nullptr);
        // An unknown name ends the command after the alert.
        return Msg(MSG_CmdAbort, nullptr);
    }
    Continue();
    return IM_RTN_NOTHING;
}

void CCmdSymRef::Continue()
{
    if (m_asksScale) {
        m_state = 1;
        DrawCmdRequest(kRefScaleRequest, false);
    } else {
        StartPlacing();
    }
}

void* CCmdSymRef::OnCmdBreak(VOIDP)
{
    // An empty entry: at the name it opens the picker, at the scale it takes 1, at the bearing 0,
    // and while placing it ends the command.
    switch (m_state) {
    case 0: {
        IMObject* doc = symbols::ActiveDocument();
        pgp[hCmdDoc] = doc;
        symbols::ClosePicker(m_picker);
        m_picker = symbols::OpenPicker(doc, this);
        if (!m_picker)
            return Msg(MSG_CmdAbort, nullptr);
        return IM_RTN_NOTHING;
    }
    case 1:
        m_state = 2;
        m_scale = 1.0;
        DrawCmdRequest(kRefBearingRequest, false);
        return IM_RTN_NOTHING;
    case 2:
        m_bearing = 0.0;
        StartPlacing();
        return IM_RTN_NOTHING;
    }
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdSymRef::OnPicked(MSGP)
{
    MPARMPTR(const MSGS_DlgPickSymResult*, r);
    // The dialog has answered, so the destructor does not close it again.
    m_picker = nullptr;
    if (!r || !r->symbol || !r->name)
        return Msg(MSG_CmdAbort, nullptr);
    m_def = r->symbol;
    if (m_name)
        m_name->Release();
    m_name = MakeStr(r->name);
    Continue();
    return IM_RTN_NOTHING;
}

void* CCmdSymRef::OnCmdDbl(MSGP)
{
    MPARMPTR(const double*, v);
    // A given scale always moves on to the bearing.
    m_state = 2;
    if (v)
        m_scale = *v;
    DrawCmdRequest(kRefBearingRequest, false);
    return IM_RTN_NOTHING;
}

void* CCmdSymRef::OnCmdBrng(MSGP)
{
    MPARMPTR(const double*, v);
    if (v)
        m_bearing = *v;
    StartPlacing();
    return IM_RTN_NOTHING;
}

// The asked scale and bearing are where the outline starts; the keys still
// change them.
void CCmdSymRef::StartPlacing()
{
    // The tracker is made once, and the asked scale and bearing are given only then, so later
    // placements do not reset them.
    if (!m_tracker) {
        m_tracker = MakeDynTrak(this);
        if (m_tracker && m_asksScale) {
            m_tracker->DTSetScale(m_scale);
            m_tracker->DTSetAngle(m_bearing);
        }
    }
    m_state = 3;
    DrawCmdRequest(kRefPointRequest, false);
    // The point request just made is the current command; when it is a separate object it is given
    // the tracker to notify.
    IMObject* request = pgp[hCurCmd];
    if (!m_tracker)
        return;
    m_tracker->DTSetBase(nullptr);
    if (request && request != static_cast<IMObject*>(this))
        request->Msg(MSG_CmdSetNotify, m_tracker);
}

void* CCmdSymRef::OnMatrix(MSGP)
{
    MPARMPTR(const DYNTRAKREC*, rec);
    if (rec)
        CopyTM(&m_matrix, &rec->matrix);
    return IM_RTN_NOTHING;
}

void* CCmdSymRef::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, p);
    if (!p)
        return IM_RTN_NOTHING;
    m_last = *p;
    if (m_tracker)
        m_tracker->DTSetPoint(&m_last);
    // A kind the document refuses makes nothing, though the tracker has already been moved to the
    // point.
    if (DrawCmdRefusesKind(this, OBJKIND_SYMREF))
        return IM_RTN_NOTHING;
    IMObject* container = pgp[hCmdDoc];
    // One mark per reference, so the undo in OnAbort takes back only the latest one.
    DrawCmdMarkUndo();
    MSGS_DocMakeEnt make{OBJKIND_SYMREF, nullptr};
    auto* ref = static_cast<IMObject*>(MsgTo(container, MSG_DocMakeEnt, &make));
    if (!ref) {
        DrawCmdCannotMake(this);
        return IM_RTN_NOTHING;
    }
    static_cast<IDbObject*>(ref)->DbSetTemp(false);
    container->Msg(MSG_DocAssignId, ref);
    ref->Msg(MSG_EntSetProps, nullptr);
    DrawCmdSetField(ref, u"tmat", &m_matrix, MDT_MATRIX);
    DrawCmdSetField(ref, u"symname", &m_name, MDT_STR);
    MSGS_DocDrawEnt draw{ref, 1};
    container->Msg(MSG_DocDrawEnt, &draw);
    // Asks for the next point; the tracker already exists, so its scale and angle stay.
    StartPlacing();
    return IM_RTN_NOTHING;
}

// Esc while placing takes back the last placement.
void* CCmdSymRef::OnAbort(VOIDP)
{
    // Only while placing; earlier states have made nothing to take back.
    if (m_state == 3)
        if (IMObject* ml = pgp[hDbMasterList])
            ml->Msg(MSG_DbMLUndo, nullptr);
    // The canvas document is taken before Release, and the redraw comes after it.
    IMObject* doc = CanvasDocument();
    Release();
    MsgTo(doc, MSG_DocRedraw);
    return IM_RTN_NOTHING;
}

// The outline: the definition's content moved from its base point by the
// placement matrix, as the reference will show it.
void* CCmdSymRef::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine)
        return IM_RTN_NOTHING;
    // While the bearing is asked only a crosshair is drawn.
    if (m_state == 2 && m->point) {
        m->engine->Msg(MSG_GPXHCsr3, m->point);
        return IM_RTN_NOTHING;
    }
    if (m_state != 3 || !m_def)
        return IM_RTN_NOTHING;
    auto* stack = static_cast<IMObject*>(m->engine->Msg(MSG_GPGetTMStack, nullptr));
    // Nothing is drawn when the stack cannot push, so every push here has its pop.
    if (!stack || !MsgBool(stack->Msg(MSG_TMPush, nullptr)))
        return IM_RTN_NOTHING;
    stack->Msg(MSG_TMSet, &m_matrix);
    GPOINT3D base = symbols::BasePoint(m_def);
    // Pre-translating by minus the base point puts the base point at the matrix origin: with base
    // (2, 3, 0), a child point (5, 3, 0) draws where the matrix sends (3, 0, 0).
    double back[3] = {-base.x, -base.y, -base.z};
    stack->Msg(MSG_TMPreTranslate, back);
    // The engine is told after both the change and the pop, so its drawing follows the stack.
    m->engine->Msg(MSG_GPTMChanged, nullptr);
    ObjRef<IDbEnumObj> walk(static_cast<IDbObject*>(m_def)->DbGetEnum());
    if (walk)
        while (IDbObject* child = walk->DbEnumNext())
            child->Msg(MSG_EntDraw, m->engine);
    stack->Msg(MSG_TMPop, nullptr);
    m->engine->Msg(MSG_GPTMChanged, nullptr);
    return IM_RTN_NOTHING;
}
