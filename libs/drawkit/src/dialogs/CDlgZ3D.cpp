/*
 * A single non-modal 3D view panel. It reads the current canvas's view record into seven edit
 * fields and three switches, and writes back one switch or one field at a time. The switch states
 * and the last standard view are static, so they outlive the panel, and the checkboxes are bound
 * to them. s_open makes MakeDlgZ3D return the panel already open. Every action targets the canvas
 * that is current at that moment, and m_view holds the record as last read or written, which field
 * edits start from.
 */
#include "dialogs/CDlgZ3D.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace {

enum : uint32_t {
    // Buttons 800..809 map to view numbers, e.g. id 803 is view number 4.
    kFirstViewId = 800,   // the standard view buttons: view number = id - 799
    kLastViewId = 809,
    kPerspectiveId = 810,
    kRenderedId = 811,
    kWireframeId = 812,
    // Seven fields at ids 820..826, in the order of Field.
    kFirstFieldId = 820,  // centre, width, height, forward, up, fov, forward offset
    kCaptureId = 830,
};
constexpr uint32_t kViewNumberBase = 799;

enum Field : uint32_t { kCenter, kWidth, kHeight, kForward, kUp, kFov, kOffset, kFieldCount };

IMObject* CurCanvas()
{
    return static_cast<IMObject*>(MsgTo(pgp[hDocMgr], MSG_DMgrGetCurCanvas));
}

IMObject* ViewOf(IMObject* canvas)
{
    return static_cast<IMObject*>(MsgTo(canvas, MSG_CanvasGetView));
}

// Point and Store copy between the record's three-double arrays and GPOINT3D, x, y and z in that
// order.
GPOINT3D Point(const double (&v)[3])
{
    return GPOINT3D{v[0], v[1], v[2]};
}

void Store(double (&v)[3], const GPOINT3D& p)
{
    v[0] = p.x;
    v[1] = p.y;
    v[2] = p.z;
}

} // namespace

CDlgZ3D* CDlgZ3D::s_open = nullptr;
int32_t CDlgZ3D::s_perspective = 0;
int32_t CDlgZ3D::s_rendered = 0;
int32_t CDlgZ3D::s_wireframe = 0;
uint32_t CDlgZ3D::s_lastView = 0;

IDialog* MakeDlgZ3D()
{
    // The open panel is returned again rather than a second one being made.
    if (CDlgZ3D::s_open)
        return CDlgZ3D::s_open;
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* layout = rsc ? rsc->RscText(CDlgZ3D::kLayout) : nullptr;
    if (!layout)
        return nullptr;
    ObjRef<CDlgZ3D> owner(new (std::nothrow) CDlgZ3D());
    if (!owner)
        return nullptr;
    CDlgZ3D::s_open = owner.Get();
    if (!MakeDlgCtl(owner.Get(), layout, nullptr))
        return nullptr;   // the owner goes, and forgets itself as the open one
    return owner.Detach();
}

CDlgZ3D::~CDlgZ3D()
{
    if (s_open == this)
        s_open = nullptr;
}

void* CDlgZ3D::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_EditEnter: return OnEditEnter(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    }
    return IM_RTN_NOTHING;
}

void* CDlgZ3D::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NOTHING;
    // The checkboxes at ids 810..812 are bound to the statics in the order perspective, rendered,
    // wireframe.
    int32_t* words[3] = {&s_perspective, &s_rendered, &s_wireframe};
    for (uint32_t i = 0; i < 3; ++i) {
        m_boxes[i] = static_cast<IMObject*>(m_dialog->Msg(MSG_DbFindChildId, MsgParm(kPerspectiveId + i)));
        MsgTo(m_boxes[i], MSG_CtlSetNotify, this);
        MsgTo(m_boxes[i], MSG_BtnBindVar, words[i]);
    }
    // A field pointer stays null when its id is not found; its later uses check for it or pass it
    // to MsgTo.
    for (uint32_t i = 0; i < kFieldCount; ++i)
        m_fields[i] = AsView<IEditCtl>(static_cast<IMObject*>(m_dialog->Msg(MSG_DbFindChildId, MsgParm(kFirstFieldId + i))));
    Refresh(false);
    return IM_RTN_NOTHING;
}

void* CDlgZ3D::OnEnd()
{
    m_dialog = nullptr;
    Release();
    return IM_RTN_NOTHING;
}

// Reads the current window's view again; without one nothing changes.
void CDlgZ3D::Refresh(bool redrawFields)
{
    IMObject* view = ViewOf(CurCanvas());
    if (!view)
        return;
    // Without a record the boxes and fields show the statics and m_view as they were.
    if (const auto* rec = static_cast<const GVIEW*>(view->Msg(MSG_ViewGetRecord, nullptr))) {
        s_perspective = rec->perspective;
        s_rendered = rec->rendered;
        s_wireframe = rec->wireframe;
        m_view = *rec;
    }
    const int32_t words[3] = {s_perspective, s_rendered, s_wireframe};
    for (uint32_t i = 0; i < 3; ++i)
        MsgTo(m_boxes[i], MSG_BtnSetState, MsgParmBool(words[i] != 0));
    auto point = [this](Field f, const double (&v)[3]) {
        if (m_fields[f])
            m_fields[f]->EditSetPoint3(Point(v));
    };
    // Width, height and offset go through MSG_EditSetDouble2 with a pointer, while the field of
    // view goes through EditSetAngle.
    auto number = [this](Field f, double v) { MsgTo(m_fields[f], MSG_EditSetDouble2, &v); };
    point(kCenter, m_view.center);
    number(kWidth, m_view.width);
    number(kHeight, m_view.height);
    point(kForward, m_view.fwdVector);
    point(kUp, m_view.upVector);
    if (m_fields[kFov])
        m_fields[kFov]->EditSetAngle(m_view.fov);
    number(kOffset, m_view.fwdOffset);
    // Only the capture button asks for every field to be redrawn.
    if (redrawFields)
        for (IEditCtl* field : m_fields)
            MsgTo(field, MSG_CtlDraw);
}

void* CDlgZ3D::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (!n)
        return IM_RTN_NOTHING;
    // The switch ids act on both press and release, passing the new state; the view buttons and
    // capture act only on press.
    if (n->id == kPerspectiveId)
        OnSwitch(MSG_ViewSetPerspective, &s_perspective, n->down);
    else if (n->id == kRenderedId)
        OnSwitch(MSG_ViewSetRendered, &s_rendered, n->down);
    else if (n->id == kWireframeId)
        OnSwitch(MSG_ViewSetWireframe, &s_wireframe, n->down);
    else if (n->id >= kFirstViewId && n->id <= kLastViewId && n->down)
        OnStandardView(n->id - kViewNumberBase);
    else if (n->id == kCaptureId && n->down)
        Refresh(true);
    return IM_RTN_NOTHING;
}

void CDlgZ3D::OnSwitch(uint32_t msg, int32_t* word, uint8_t state)
{
    *word = state;
    // The static word keeps the new state even when there is no current view.
    IMObject* canvas = CurCanvas();
    IMObject* view = ViewOf(canvas);
    if (!view)
        return;
    view->Msg(msg, MsgParmBool(*word != 0));
    canvas->Msg(MSG_CtlDraw, nullptr);
}

// The view reads the request's last byte as its rendered switch, so that
// is the word it is given: giving it the perspective word would switch
// rendering with the perspective.
void CDlgZ3D::OnStandardView(uint32_t number)
{
    IMObject* canvas = CurCanvas();
    IMObject* view = ViewOf(canvas);
    if (!view)
        return;
    s_lastView = number;
    // Button 800 sends view number 1 with 0 in the middle, and the last byte is 1 exactly when
    // rendering is on.
    MSGS_ViewZoom zoom{int32_t(number), 0, uint8_t(s_rendered != 0 ? 1 : 0)};
    view->Msg(MSG_ViewZoom, &zoom);
    canvas->Msg(MSG_CtlDraw, nullptr);
    // The view is read back so that the fields show what the zoom produced.
    Refresh(false);
}

// One field typed and Enter pressed: the record as last read, with that
// field, goes to the current view.
void* CDlgZ3D::OnEditEnter(MSGP)
{
    MPARMPTR(const MSGS_EditText*, e);
    if (!e || !e->sender)
        return IM_RTN_NOTHING;
    // Only Enter from one of the seven fields counts, and its position gives the Field.
    const auto* at = std::find(std::begin(m_fields), std::end(m_fields), e->sender);
    if (at == std::end(m_fields))
        return IM_RTN_NOTHING;
    IMObject* canvas = CurCanvas();
    IMObject* view = ViewOf(canvas);
    if (!view)
        return IM_RTN_NOTHING;
    IEditCtl* field = *at;
    const Field which = Field(at - std::begin(m_fields));
    // The edit starts from m_view, so only the entered field differs from the record as last read
    // or written.
    GVIEW rec = m_view;
    GPOINT3D p{};
    double v = 0;
    switch (which) {
    case kCenter:
    case kForward:
    case kUp:
        // Text that does not parse leaves both m_view and the view unchanged.
        if (!field->EditGetPoint3(&p))
            return IM_RTN_NOTHING;
        Store(which == kCenter ? rec.center : which == kForward ? rec.fwdVector : rec.upVector, p);
        break;
    case kFov:
        if (!field->EditGetAngle(&v))
            return IM_RTN_NOTHING;
        rec.fov = v;
        break;
    default:
        // Width, height and offset share this case; which one is set depends on which.
        if (!MsgBool(field->Msg(MSG_EditGetDouble2, &v)))
            return IM_RTN_NOTHING;
        (which == kWidth ? rec.width : which == kHeight ? rec.height : rec.fwdOffset) = v;
        break;
    }
    // m_view is updated first, so the next edit builds on this one.
    m_view = rec;
    view->Msg(MSG_ViewSetRecord, &m_view);
    canvas->Msg(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}
