/*
 * Shows the dynamic tracker's state in a dialog and sends what the user types back to it. The
 * factory builds the dialog from the layout resource text and hands its reference to the caller
 * only when the layout made a dialog. After init, the tracker drives the display through messages:
 * the cursor point (absolute and relative to the command manager's last point), scale and angle,
 * angle step, and the snap and grouping boxes. Input flows the other way: typed rotation, scale or
 * step, the reset button and the two boxes are all reported to the tracker through Tell. Init
 * makes this object the notify target of the input controls, and OnEnd clears it again before
 * releasing the object.
 */
#include "dialogs/CDlgDynTrak.h"

#include <drawkit.h>

namespace {

// Child ids looked up in the layout. kResetId is a button; kSnapId and kGroupId are boxes whose
// new state OnButton reports to the tracker.
enum : uint32_t {
    kAbsoluteId = 3101,
    kRelativeId = 3102,
    kRotationId = 3103,
    kScaleId = 3104,
    kStepId = 3105,
    kResetId = 3110,
    kSnapId = 3115,
    kGroupId = 3116,
};

// Asks the dialog for its child carrying that id.
IMObject* Find(IMObject* dialog, uint32_t id)
{
    return static_cast<IMObject*>(dialog->Msg(MSG_DbFindChildId, MsgParm(id)));
}

// Written, then redrawn.
void Show(IMObject* field, uint32_t msg, void* parm)
{
    // A field the layout lacks is skipped, so the remaining fields are still written.
    if (!field)
        return;
    field->Msg(msg, parm);
    field->Msg(MSG_CtlDraw, nullptr);
}

// Two coordinates when the point lies in the plane z = 0, else three.
void ShowPoint(IMObject* field, const GPOINT3D& p)
{
    // For example, (3, 4, 0) is shown as two coordinates, while (3, 4, 1) keeps all three.
    if (p.z == 0) {
        GPOINT2D flat{p.x, p.y};
        Show(field, MSG_EditSetPoint2, &flat);
    } else {
        // The copy gives a non-const address for the message's void* parameter.
        GPOINT3D copy = p;
        Show(field, MSG_EditSetPoint3, &copy);
    }
}

} // namespace

IDialog* MakeDlgDynTrak(IMObject* tracker)
{
    // The ObjRef releases the new object if the resource text or the layout fails; Detach hands
    // its reference to the caller on success.
    ObjRef<CDlgDynTrak> owner(new CDlgDynTrak(tracker));
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* text = rsc ? rsc->RscText(CDlgDynTrak::kLayout) : nullptr;
    if (!text || !MakeDlgCtl(owner.Get(), text, nullptr))
        return nullptr;
    return owner.Detach();
}

CDlgDynTrak::CDlgDynTrak(IMObject* tracker) : m_tracker(tracker) {}

void* CDlgDynTrak::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_DlgSetAsker: return OnSetAsker(MPPTR);
    case MSG_CtlReqDlgEnd: return OnReqEnd();
    case MSG_DTShowPoint: return OnShowPoint(MPPTR);
    case MSG_DTShowScaleAngle: return OnShowScaleAngle(MPPTR);
    case MSG_DTSetAngleStep: return OnAngleStep(MPPTR);
    case MSG_DTSetAngleSnap: return OnSwitch(kSnapId, MPPTR);
    case MSG_DTSetGroupParts: return OnSwitch(kGroupId, MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    // Enter and focus loss both commit the typed text. The two notices carry different structures,
    // and each supplies the sender.
    case MSG_EditEnter: return MPPTR ? OnTyped(static_cast<MSGS_EditText*>(MPPTR)->sender) : nullptr;
    case MSG_EditFocusLost: return MPPTR ? OnTyped(static_cast<MSGS_CtlNotify*>(MPPTR)->sender) : nullptr;
    }
    return IM_RTN_IGNORED;
}

// Every report to the tracker goes through here. The target is null once OnEnd ran or the asker
// was set to null.
void CDlgDynTrak::Tell(uint32_t msg, void* parm)
{
    MsgTo(m_tracker, msg, parm);
}

void* CDlgDynTrak::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NOTHING;
    m_absolute = Find(m_dialog, kAbsoluteId);
    m_relative = Find(m_dialog, kRelativeId);
    // The two position fields only display values and cannot be edited.
    for (IMObject* shown : {m_absolute, m_relative})
        MsgTo(shown, MSG_EditSetEditable, MsgParmBool(false));
    m_rotation = Find(m_dialog, kRotationId);
    m_scale = Find(m_dialog, kScaleId);
    m_step = Find(m_dialog, kStepId);
    m_snapBox = Find(m_dialog, kSnapId);
    m_groupBox = Find(m_dialog, kGroupId);
    // Only these five controls report changes to this object; the position fields do not.
    for (IMObject* taken : {m_rotation, m_scale, m_step, m_snapBox, m_groupBox})
        MsgTo(taken, MSG_CtlSetNotify, this);
    return IM_RTN_NOTHING;
}

// The tracker hears of the end unless it let go first.
void* CDlgDynTrak::OnEnd()
{
    // The notice goes out before the pointer is cleared, so the tracker hears of the end once. The
    // controls are then cut loose so they cannot notify this object after Release.
    Tell(MSG_DTDlgClosed, nullptr);
    m_tracker = nullptr;
    for (IMObject* taken : {m_rotation, m_scale, m_step, m_snapBox, m_groupBox})
        MsgTo(taken, MSG_CtlSetNotify, nullptr);
    // Drops the reference MakeDlgDynTrak handed out; nothing of this object may be used
    // afterwards.
    Release();
    return IM_RTN_NOTHING;
}

void* CDlgDynTrak::OnSetAsker(MSGP)
{
    // Replaces the tracker, and the new one is echoed back. A null pointer leaves Tell with no
    // target.
    m_tracker = static_cast<IMObject*>(MPPTR);
    return m_tracker;
}

void* CDlgDynTrak::OnReqEnd()
{
    // Forwarded to the dialog window, so the end arrives as MSG_DlgEnd and runs OnEnd.
    MsgTo(m_dialog, MSG_CtlReqDlgEnd, nullptr);
    return IM_RTN_NOTHING;
}

void* CDlgDynTrak::OnShowPoint(MSGP)
{
    MPARMPTR(const GPOINT3D*, p);
    // A null point clears both position fields.
    if (!p) {
        Show(m_absolute, MSG_EditClear, nullptr);
        Show(m_relative, MSG_EditClear, nullptr);
        return IM_RTN_NOTHING;
    }
    // With no last point the origin is used. For example, cursor (10, 5, 0) with last point (4, 1,
    // 0) shows a relative value of (6, 4).
    GPOINT3D last{};
    if (const auto* lp = static_cast<const GPOINT3D*>(MsgTo(pgp[hCmdMgr], MSG_CmdMgrGetLastPt)))
        last = *lp;
    ShowPoint(m_absolute, *p);
    ShowPoint(m_relative, GPOINT3D{p->x - last.x, p->y - last.y, p->z - last.z});
    return IM_RTN_NOTHING;
}

void* CDlgDynTrak::OnShowScaleAngle(MSGP)
{
    MPARMPTR(const MSGS_DTShowScaleAngle*, m);
    if (!m)
        return IM_RTN_NOTHING;
    // A null pointer in the message clears the field rather than leaving a stale value.
    if (m->scale)
        Show(m_scale, MSG_EditSetDouble, m->scale);
    else
        Show(m_scale, MSG_EditClear, nullptr);
    if (m->angle)
        Show(m_rotation, MSG_EditSetAngle2, m->angle);
    else
        Show(m_rotation, MSG_EditClear, nullptr);
    return IM_RTN_NOTHING;
}

void* CDlgDynTrak::OnAngleStep(MSGP)
{
    if (MPPTR)
        Show(m_step, MSG_EditSetAngle2, MPPTR);
    return IM_RTN_NOTHING;
}

void* CDlgDynTrak::OnSwitch(uint32_t boxId, MSGP)
{
    // Any id other than kSnapId selects the group box. A null parameter unchecks the box; any
    // other value checks it.
    IMObject* box = boxId == kSnapId ? m_snapBox : m_groupBox;
    MsgTo(box, MSG_BtnSetState, MsgParmBool(MPPTR != nullptr));
    return IM_RTN_NOTHING;
}

// Buttons act on the press; the boxes report the state they changed to.
void* CDlgDynTrak::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (!n)
        return IM_RTN_NOTHING;
    switch (n->id) {
    case kResetId: {
        if (!n->down)
            return IM_RTN_NOTHING;
        // Reset shows scale 1 and rotation 0 and reports both, scale first; releasing the button
        // does nothing.
        double scale = 1.0;
        double angle = 0.0;
        Show(m_scale, MSG_EditSetDouble, &scale);
        Tell(MSG_DTSetScale, &scale);
        Show(m_rotation, MSG_EditSetAngle2, &angle);
        Tell(MSG_DTSetAngle, &angle);
        return IM_RTN_NOTHING;
    }
    // The box's new state becomes a boolean pointer parameter.
    case kSnapId: Tell(MSG_DTSetAngleSnap, MsgParmBool(n->down != 0)); return IM_RTN_NOTHING;
    case kGroupId: Tell(MSG_DTSetGroupParts, MsgParmBool(n->down != 0)); return IM_RTN_NOTHING;
    }
    return IM_RTN_NOTHING;
}

// A text that does not read changes nothing and stays as typed.
void* CDlgDynTrak::OnTyped(IMObject* sender)
{
    if (!sender)
        return IM_RTN_NOTHING;
    struct Typed {
        IMObject* field;
        uint32_t get;
        uint32_t set;
        uint32_t tell;
    };
    // Each editable field with the messages to read it, redraw it and report it. Writing back the
    // value as read replaces the typed text with the field's own rendering.
    const Typed typed[] = {
        {m_rotation, MSG_EditGetAngle2, MSG_EditSetAngle2, MSG_DTSetAngle},
        {m_scale, MSG_EditGetDouble, MSG_EditSetDouble, MSG_DTSetScale},
        {m_step, MSG_EditGetAngle2, MSG_EditSetAngle2, MSG_DTSetAngleStep},
    };
    for (const Typed& t : typed) {
        if (t.field != sender)
            continue;
        double value = 0;
        // When the text does not read, the function returns before either the tracker or the field
        // is touched.
        if (!MsgBool(sender->Msg(t.get, &value)))
            return IM_RTN_NOTHING;
        // The tracker is told first, then the field is redrawn. For example, typing 2 into the
        // scale field sends 2.0 with MSG_DTSetScale, then shows that value.
        Tell(t.tell, &value);
        Show(sender, t.set, &value);
    }
    return IM_RTN_NOTHING;
}
