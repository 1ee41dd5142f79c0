/*
 * Turns world-space drawing messages into device pixels for a renderer (m_draw) and a control
 * (m_owner), with Msg routing each message id to a handler and passing unknown ids to
 * CGeoProcBase. OnSetDevice fixes the pixel rectangle and resolution, and FitView turns the
 * requested view record into a fitted size, rotation matrices and a view matrix. Every conversion,
 * primitive and hit test reads that shared state, so a device and a view must be bound before
 * points are converted. Pan and zoom handlers edit the record m_viewRec points at and then call
 * ApplyView. Filled outlines are built with ClearPoints, then AddPoint3 (a null point closes a
 * ring), then FillPoints; groups defer filling to m_fillClip until the outermost EndGroup.
 */
#include "geoproc/CGDraw.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <new>

#include "basekit/arrays/IArray.h"
#include "basekit/core/GPTable.h"
#include "basekit/geometry/GeomArc.h"
#include "basekit/geometry/GeomBasic.h"
#include "basekit/geometry/GeomXform.h"
#include "basekit/geometry/ITMStack.h"
#include "basekit/images/IImage.h"
#include "basekit/index/IIndex.h"
#include "basekit/tree/IDbObject.h"
#include "drawkit/geoproc/GeoServices.h"
#include "panekit/controls/IControl.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"

namespace {

// The device and view an engine starts with, before its owner binds it.
constexpr int32_t kStartDevW = 400;
constexpr int32_t kStartDevH = 300;
constexpr double kStartViewW = 8.0;
constexpr double kStartViewH = 6.0;
constexpr uint32_t kPointsReserved = 1024;
constexpr uint32_t kPointsGrow = 4;
constexpr size_t kRingsReserved = 1024;
// Margins of the standard views and of the zoom box.
constexpr double kViewMargin = 1.05;
constexpr int32_t kTightPixels = 2;
// Standard view kinds with a meaning of their own.
constexpr int32_t kStdViewFirst = 1;
constexpr int32_t kStdViewLast = 13;
constexpr int32_t kStdViewAnchored = 12;
constexpr int32_t kStdViewTight = 13;

} // namespace

// Allocates without throwing and returns null both when allocation fails and when the new engine
// reports itself unusable; in the second case the half-built engine is released, not returned.
IGeoProc* MakeGDraw(IControl* owner)
{
    auto* engine = new (std::nothrow) CGDraw(owner);
    if (engine && !engine->IsUsable()) {
        engine->Release();
        return nullptr;
    }
    return engine;
}

// m_viewRec starts at the engine's own m_view, so pans and zooms edit that record until a SetView
// names another. The start device of 400x300 and view of 8x6 share a 4:3 aspect, so the first fit
// keeps 8x6: hf = 8*300/400 = 6 and wf = 400*6/300 = 8.
CGDraw::CGDraw(IControl* owner)
    : CGeoProcBase(MakeTMStack()), m_owner(owner), m_lineClip(MakeGLClip3()), m_fillClip(MakeGFClip3(this)),
      m_viewRec(&m_view), m_devW(kStartDevW), m_devH(kStartDevH),
      m_points(MakeArray(sizeof(tagPOINT), kPointsGrow, alignof(tagPOINT)))
{
    // MakeArray may give null, so the reserve runs only when the array exists.
    if (m_points)
        m_points->ArrayReserve(kPointsReserved);
    // The ring table starts with 1024 zeroed counts, so ring 0 and the early rings need no growth.
    m_ringCounts.assign(kRingsReserved, 0);
    m_view.width = kStartViewW;
    m_view.height = kStartViewH;
    m_view.fwdVector[2] = -1.0;
    m_view.upVector[1] = 1.0;
    m_view.fov = kGViewDefaultFov;
    // SetView with no record only refits m_view; it does not replace m_viewRec.
    if (IsUsable())
        Msg(MSG_GPSetView, nullptr);
}

CGDraw::~CGDraw()
{
    if (m_points)
        m_points->Release();
    if (m_lineClip)
        m_lineClip->Release();
    if (m_fillClip)
        m_fillClip->Release();
    if (m_directLineStyle)
        m_directLineStyle->Release();
    if (m_directFillStyle)
        m_directFillStyle->Release();
}

void* CGDraw::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    // device and view
    case MSG_GPSetDevice: return OnSetDevice(MPPTR);
    case MSG_GPSetView: return OnSetView(MPPTR);
    case MSG_GPPanPixels: return OnPanPixels(MPPTR);
    case MSG_GPPanView: return OnPanView(MPPTR);
    case MSG_GPZoomAt: return OnZoomAt(MPPTR);
    case MSG_GPSetCentre: return OnSetCentre(MPPTR);
    case MSG_GPZoomBox: return OnZoomBox(MPPTR);
    case MSG_GPStdView: return OnStdView(MPPTR);
    case MSG_GPRefresh: return OnRefresh();
    case MSG_GPGetViewRect: return OnGetViewRect(MPPTR);
    case MSG_GPGetViewInfo: return OnGetViewInfo(MPPTR);
    case MSG_GPGetView: return m_viewRec;
    case MSG_GPUnitsPerPixel: return OnWriteScale(MPPTR, 1.0);
    case MSG_GPGetResolution: return MRTNVAL(m_resX);
    case MSG_GPGetViewReqSize: return OnGetViewReqSize(MPPTR);
    case MSG_GPThreePixels: return OnWriteScale(MPPTR, 3.0);
    // Writes resY times the units-per-pixel scale but, unlike the two scale cases above, returns
    // nothing.
    case MSG_GPUnitsPerInch: OnWriteScale(MPPTR, double(m_resY)); return IM_RTN_NOTHING;
    case MSG_GPGetViewMatrix: return &m_viewMatrix;
    case MSG_GPGetInvViewMatrix: return &m_invViewMatrix;
    case MSG_GPGetViewBox: return OnGetViewBox(MPPTR);
    case MSG_GPGetDraw: return m_draw;
    case MSG_GPGetControl: return m_owner;
    case MSG_GPGetViewSize: return OnGetViewSize(MPPTR);
    case MSG_GPGetDeviceInfo: return &m_device;
    // conversions
    case MSG_GPDevToWorld2: return OnDevToWorld2(MPPTR);
    case MSG_GPWorldToDev2: return OnWorldToDev2(MPPTR);
    case MSG_GPDevToWorld3: return OnDevToWorld3(MPPTR);
    case MSG_GPWorldToDev3: return OnWorldToDev3(MPPTR);
    case MSG_GPProjectXY: return OnProjectXY(MPPTR);
    case MSG_GPLengthToPixels: return OnLengthToPixels(MPPTR);
    case MSG_GPIsBoxOutside: return OnIsBoxOutside(MPPTR);
    case MSG_GPWinRect3: return OnWinRect3(MPPTR);
    case MSG_GPXHCsr2: return OnXHCsr2(MPPTR);
    case MSG_GPXHCsr3: return OnXHCsr3(MPPTR);
    case MSG_GPPickCsr: return OnPickCsr(MPPTR);
    case MSG_GPLineCsr: return OnLineCsr(MPPTR);
    case MSG_GPWinCsr: return OnWinCsr(MPPTR);
    case MSG_GPDrawHandles: return OnDrawHandles(MPPTR);
    case MSG_GPHitHandle: return OnHitHandle(MPPTR);
    case MSG_GPAwayFromPoint: return OnAwayFromPoint(MPPTR);
    case MSG_GPDrawHandle: return OnDrawHandle(MPPTR);
    case MSG_GPPointInBox: return OnPointInBox(MPPTR);
    case MSG_GPWinPlane3: return OnWinPlane3(MPPTR);
    // drop shadows
    case MSG_GPBeginShadow: return OnBeginShadow(MPPTR);
    case MSG_GPEndShadow: return OnEndShadow();
    case MSG_GPShadowRect2: return OnShadowRect2(MPPTR);
    case MSG_GPShadowRoundRect2: return OnShadowRoundRect2(MPPTR);
    case MSG_GPShadowCircle2: return OnShadowCircle2(MPPTR);
    case MSG_GPShadowEllipse2: return OnShadowEllipse2(MPPTR);
    case MSG_GPShadowPolygon2: return OnShadowPolygon2(MPPTR);
    // identity and bookkeeping
    case MSG_GPIsDraw: return IM_RTN_TRUE;
    case MSG_GPSetEntity: return OnSetEntity(MPPTR);
    case MSG_GPSetDoc: m_doc = static_cast<IMObject*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_GPInGroup: return m_groupDepth > 0 ? IM_RTN_TRUE : IM_RTN_FALSE;
    case MSG_GPTMChanged: return IM_RTN_NOTHING;
    // colour, pen and style state
    case MSG_GPSetFill: return OnSetFill(MPPTR);
    case MSG_GPSetLineColor: return OnSetLineColor(MPPTR);
    case MSG_GPSetFillColor: return OnSetFillColor(MPPTR);
    case MSG_GPSetTextColor: return OnSetTextColor(MPPTR);
    case MSG_GPGetLineColor: return MRTNVAL(m_lineColor);
    case MSG_GPGetFillColor: return MRTNVAL(m_fillColor);
    case MSG_GPGetTextColor: return MRTNVAL(m_textColor);
    // While the count is above zero the three colour setters ignore every value, so each lock
    // needs its own unlock.
    case MSG_GPLockColors: ++m_colorLock; return IM_RTN_NOTHING;
    // An unlock at zero leaves the count at zero, so an unmatched unlock does nothing.
    case MSG_GPUnlockColors: m_colorLock -= m_colorLock > 0 ? 1 : 0; return IM_RTN_NOTHING;
    case MSG_GPSetDirectFill: return OnSetDirectFill(MPPTR);
    case MSG_GPGetBkColor: return MRTNVAL(m_bkColor);
    case MSG_GPSetBkColor: m_bkColor = MsgU32(MPPTR); return IM_RTN_NOTHING;
    case MSG_GPSetLineStyle: m_lineStyle = static_cast<IMObject*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_GPGetLineStyle: return m_lineStyle;
    case MSG_GPSetLineWeight: return OnSetLineWeight(MPPTR);
    case MSG_GPGetLineWeight: return OnGetLineWeight();
    case MSG_GPSetLinePattern: return OnSetLinePattern(MPPTR);
    case MSG_GPSetStyleSource: m_styleSource = static_cast<IMObject*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_GPToggleNoModelTM: return OnToggleNoModelTM();
    case MSG_GPClear: return OnClear(MPPTR);
    case MSG_GPFillBackground: return OnFillBackground(MPPTR);
    // primitives
    case MSG_GPRect2: return OnRect2(MPPTR);
    case MSG_GPFillRect2: return OnFillRect2(MPPTR);
    case MSG_GPRoundRect2: return OnRoundRect2(MPPTR);
    case MSG_GPFillRoundRect2: return OnFillRoundRect2(MPPTR);
    case MSG_GPFrame2: return OnFrame2(MPPTR);
    case MSG_GPColorFrame2: return OnColorFrame2(MPPTR);
    case MSG_GPPoint2: return OnPoint2(MPPTR);
    case MSG_GPLine2: return OnLine2(MPPTR);
    case MSG_GPPolyline2: return OnPolyline2(MPPTR, false);
    case MSG_GPPolygon2: return OnPolyline2(MPPTR, true);
    case MSG_GPFillPolygon2: return OnFillPolygon2(MPPTR);
    case MSG_GPCircle2: return OnCircle2(MPPTR);
    case MSG_GPFillCircle2: return OnFillCircle2(MPPTR);
    case MSG_GPArc2: return OnArc2(MPPTR);
    case MSG_GPEllipse2: return OnEllipse2(MPPTR);
    case MSG_GPFillEllipse2: return OnFillEllipse2(MPPTR);
    case MSG_GPEllArc2: return OnEllArc2(MPPTR);
    case MSG_GPText2: return OnText2(MPPTR);
    case MSG_GPFontText2: return OnFontText2(MPPTR);
    case MSG_GPFontTextExt2: return OnFontTextExt2(MPPTR);
    case MSG_GPFontIdText2: return OnFontIdText2(MPPTR);
    case MSG_GPFillTriangles2: return OnFillTriangles2(MPPTR);
    case MSG_GPTextRec2: return OnTextRec2(MPPTR);
    case MSG_GPPoint3: return OnPoint3(MPPTR);
    case MSG_GPLine3: return OnLine3(MPPTR);
    case MSG_GPPolyline3: return OnPolyline3(MPPTR);
    case MSG_GPPolygon3: return OnPolyline3(MPPTR);
    case MSG_GPFillPolygon3: return OnFillPolygon3(MPPTR);
    case MSG_GPCircle3: return OnCurve3(MPPTR, MSG_GCurveCircle3, true);
    case MSG_GPFillCircle3: return OnFillCurve3(MPPTR, MSG_GCurveCircle3);
    case MSG_GPArc3: return OnCurve3(MPPTR, MSG_GCurveArc3, false);
    case MSG_GPEllipse3: return OnCurve3(MPPTR, MSG_GCurveEllipse3, true);
    case MSG_GPFillEllipse3: return OnFillCurve3(MPPTR, MSG_GCurveEllipse3);
    case MSG_GPEllArc3: return OnCurve3(MPPTR, MSG_GCurveEllArc3, false);
    case MSG_GPText3: return OnText3(MPPTR);
    case MSG_GPImage2: return OnImage2(MPPTR);
    case MSG_GPImageAt2: return OnImageAt2(MPPTR);
    case MSG_GPImageRot2: return OnImageRot2(MPPTR);
    case MSG_GPImageRec2: return OnImageRec2(MPPTR);
    // groups and the point buffer
    case MSG_GPBeginGroup: return OnBeginGroup();
    case MSG_GPEndGroup: return OnEndGroup();
    case MSG_GPClearPoints: return OnClearPoints();
    case MSG_GPAddPoint3: return OnAddPoint3(MPPTR);
    case MSG_GPFillPoints: return OnFillPoints();
    // other classes
    case MSG_DrawSetBlendMode:
    case MSG_DrawGetBlendMode:
    case MSG_DrawSetDashed:
    // The blend and dash messages reach the renderer through OnToRenderer, which handles the dash
    // flag's parameter and result.
    case MSG_DrawIsDashed: return OnToRenderer(MSGID, MPPTR);
    // Save and restore go to the owner under their GP ids, not the Draw ids.
    case MSG_DrawSaveBits: return OnToOwner(MSG_GPSaveBits);
    case MSG_DrawRestoreBits: return OnToOwner(MSG_GPRestoreBits);
    case MSG_CtlGetRect: return m_devRect;
    case MSG_CtlBeginDraw:
    case MSG_CtlEndDraw: return OnToOwner(MSGID);
    case MSG_CtlGetDraw: return m_draw;
    }
    // The entity, sheet and clear mode, the stack, the lines given by value
    // and the box's six faces are answered as every processor answers them.
    return MSGFWDBASE(CGeoProcBase, MSGID);
}

// --- device and view ----------------------------------------------------------------

void* CGDraw::OnSetDevice(MSGP)
{
    // A missing message or rectangle leaves every device field as it was.
    MPARMPTR(MSGS_GPSetDevice*, pmsg);
    if (!pmsg || !pmsg->rect)
        return IM_RTN_NOTHING;
    m_draw = pmsg->draw;
    // The rectangle is read as left, top, right, bottom, with right and bottom inclusive, which is
    // why the sizes below add 1.
    std::memcpy(m_devRect, pmsg->rect, sizeof m_devRect);
    if (m_draw) {
        auto* device = static_cast<DEVICE*>(m_draw->Msg(MSG_ImgGetDevice, nullptr));
        if (device)
            m_device = *device;
    }
    m_devLeft = m_devRect[0];
    m_devTop = m_devRect[1];
    // A rectangle under one pixel binds as one: the fit divides by the size.
    int64_t w = int64_t(m_devRect[2]) - m_devRect[0] + 1;
    int64_t h = int64_t(m_devRect[3]) - m_devRect[1] + 1;
    m_devW = int32_t(std::clamp<int64_t>(w, 1, INT32_MAX));
    m_devH = int32_t(std::clamp<int64_t>(h, 1, INT32_MAX));
    // An explicit resX wins and brings its own resY. Otherwise x comes from the device dpi, which
    // may be from an earlier binding if the renderer gave no device, and y keeps its old value, or
    // copies x if it was never set.
    if (pmsg->resX != 0) {
        m_resX = pmsg->resX;
        m_resY = pmsg->resY;
    } else {
        m_resX = m_device.xdpi;
        if (m_resY == 0)
            m_resY = m_resX;
    }
    return IM_RTN_NOTHING;
}

// A non-null record becomes m_viewRec, so later pans and zooms write into the caller's record; its
// contents are also copied into m_view, which the fit reads.
void* CGDraw::OnSetView(MSGP)
{
    MPARMPTR(GVIEW*, rec);
    if (rec) {
        if (rec != &m_view)
            m_view = *rec;
        m_viewRec = rec;
    }
    FitView();
    return IM_RTN_NOTHING;
}

// Widens the requested view in one direction to match the device aspect, so the fitted view covers
// at least the requested width and height. Example: an 8x6 request on 800x300 pixels gives hf =
// max(8*300/800, 6) = 6 and wf = 800*6/300 = 16, a 16x6 view.
void CGDraw::FitView()
{
    double w = m_view.width, h = m_view.height;
    double hf = w * m_devH / m_devW;
    hf = hf > h ? hf : h;
    double wf = m_devW * hf / m_devH;
    // A view with no size (or none that is finite) would divide by zero in
    // every conversion: it keeps the fitted size it had.
    if (wf > 0.0 && hf > 0.0 && std::isfinite(wf) && std::isfinite(hf)) {
        m_viewW = wf;
        m_viewH = hf;
    } else {
        // Taking the old fitted size as the request makes the anchored shifts below zero on this
        // path.
        w = m_viewW;
        h = m_viewH;
    }
    const double cx = m_view.center[0], cy = m_view.center[1], cz = m_view.center[2];
    m_viewLeft = cx - m_viewW / 2;
    m_viewBottom = cy - m_viewH / 2;
    // Shifting by half the growth moves the left edge back to cx - w/2 and the top edge back to cy
    // + h/2. The shift is written into m_view's centre, so the matrices below use it.
    if (m_anchorFit) {
        // Keep the requested top-left corner instead of the centre.
        double dx = (m_viewW - w) / 2, dy = (m_viewH - h) / 2;
        m_viewLeft += dx;
        m_view.center[0] += dx;
        m_viewBottom -= dy;
        m_view.center[1] -= dy;
    }

    // The rotation that turns the viewing direction into -z and the up
    // vector into the upper half of the y-z plane.
    GPOINT3D fwd{m_view.fwdVector[0], m_view.fwdVector[1], m_view.fwdVector[2]};
    GPOINT3D up{m_view.upVector[0], m_view.upVector[1], m_view.upVector[2]};
    // Three angles turn the forward and up vectors step by step. m_rotR applies the inverse steps
    // in reverse order, mapping view space back to world space, and m_rotT, its transpose, maps
    // world to view.
    double a1 = -Angle(0, 0, fwd.z, fwd.x);
    TMATD m;
    TMIdentity(&m);
    TMRotZX(&m, a1);
    GPOINT3D d1 = fwd, u1 = up;
    TFormP3(&m, &d1);
    TFormP3(&m, &u1);
    double a2 = ANorm(Angle(0, 0, d1.z, d1.y) + kGeomPi);
    TMIdentity(&m);
    TMRotYZ(&m, a2);
    GPOINT3D u2 = u1;
    TFormP3(&m, &u2);
    double a3 = -Angle(0, 0, u2.y, u2.x);
    TMIdentity(&m_rotR);
    TMRotXY(&m_rotR, a3);
    TMRotYZ(&m_rotR, -a2);
    TMRotZX(&m_rotR, -a1);
    TMIdentity(&m_rotT);
    // Only the 3x3 rotation part is transposed; the rest of m_rotT stays identity.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m_rotT.m[r][c] = m_rotR.m[c][r];
    }

    // The centre as the fit left it (an anchored fit moves it).
    const double vx = m_view.center[0], vy = m_view.center[1];
    TMATD t;
    TMIdentity(&t);
    TMTran(&t, -vx, -vy, -cz);
    MatMul3(&t, &m_rotT, &m_viewMatrix);
    TMIdentity(&t);
    TMTran(&t, vx, vy, cz);
    MatMul3(&m_rotR, &t, &m_invViewMatrix);

    // These become the world directions of screen x, screen y and the line of sight; panning,
    // window corners and projection along the view use them.
    m_xAxis = {1, 0, 0};
    m_yAxis = {0, 1, 0};
    m_viewDir = {0, 0, -1};
    TFormP3(&m_rotR, &m_xAxis);
    TFormP3(&m_rotR, &m_yAxis);
    TFormP3(&m_rotR, &m_viewDir);
    m_view.valid = 1;
}

// --- conversions --------------------------------------------------------------------

void CGDraw::ModelPoint(GPOINT3D* p)
{
    // m_xform is applied unless the model transform was toggled off.
    if (!m_noModelTransform)
        m_xform->Msg(MSG_TMXformP3, p);
}

// Packs the x and y columns of the view matrix with the view and device sizes. The affine flag
// holds only when element [2][3] is zero, and only then does AffinePixel replace a full TFormP3.
CGDraw::DeviceFit CGDraw::Fit() const
{
    const auto& a = m_viewMatrix.m;
    return DeviceFit{a[0][0], a[1][0], a[2][0], a[3][0], a[0][1], a[1][1], a[2][1], a[3][1],
                     m_viewW, m_viewH, double(m_devW), double(m_devH), double(m_devLeft), double(m_devTop),
                     a[2][3] == 0.0};
}

// Expects a point already in world space after any model transform. The affine path skips the full
// matrix transform; otherwise the point is transformed and then scaled by FitPixel.
tagPOINT CGDraw::ViewToPixel(const GPOINT3D& p) const
{
    const DeviceFit f = Fit();
    if (f.affine)
        return AffinePixel(f, p);
    GPOINT3D v = p;
    TFormP3(&m_viewMatrix, &v);
    return FitPixel(f, v.x, v.y);
}

void CGDraw::ToDevice(GPOINT3D p, int32_t out[2])
{
    ModelPoint(&p);
    const tagPOINT px = ViewToPixel(p);
    out[0] = px.x;
    out[1] = px.y;
}

// Whether the model transform changes points: not while it is switched off,
// nor while its stack is at level 0, which transforms nothing. The stack
// keeps its levels in place, so its top is level 0's matrix exactly when no
// level is pushed; any other answer takes the point-by-point road.
bool CGDraw::ModelTransforms()
{
    return !m_noModelTransform && StackTransforms();
}

bool CGDraw::DirectFit(DeviceFit* out)
{
    *out = Fit();
    // *out is filled in every case, but the result is true only when both the affine fit and the
    // untouched model transform hold.
    return out->affine && !ModelTransforms();
}

// The shortcut is decided once per batch, not per point; out must have room for n points.
template <class Pt>
void CGDraw::PointsToDevice(const Pt* pts, uint32_t n, tagPOINT* out)
{
    const DeviceFit f = Fit();
    if (f.affine && !ModelTransforms()) {
        for (uint32_t i = 0; i < n; ++i)
            out[i] = AffinePixel(f, Lift(pts[i]));
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        GPOINT3D p = Lift(pts[i]);
        ModelPoint(&p);
        out[i] = ViewToPixel(p);
    }
}

void CGDraw::ToDeviceList(const GPOINT2D* pts, uint32_t n, tagPOINT* out)
{
    PointsToDevice(pts, n, out);
}

void CGDraw::ToDeviceList(const GPOINT3D* pts, uint32_t n, tagPOINT* out)
{
    PointsToDevice(pts, n, out);
}

void CGDraw::ToDevice2(const GPOINT2D& p, int32_t out[2])
{
    ToDevice(GPOINT3D{p.x, p.y, 0.0}, out);
}

// The inverse of the pixel fit, with y flipped. Example: devLeft 0, devW 400, viewW 8 and pixel x
// 300 give (300/400 - 0.5)*8 = 2; the top pixel row gives 0.5*viewH, the top edge. z is 0 on the
// view plane before the inverse view matrix.
void CGDraw::ToWorld(const int32_t in[2], GPOINT3D* out)
{
    GPOINT3D v{(double(in[0] - m_devLeft) / m_devW - 0.5) * m_viewW,
               (0.5 - double(in[1] - m_devTop) / m_devH) * m_viewH, 0.0};
    TFormP3(&m_invViewMatrix, &v);
    *out = v;
}

// The conversion handlers read in and out as the point types of their message and always answer
// true.
void* CGDraw::OnWorldToDev2(MSGP)
{
    MPARMPTR(MSGS_GPConvert*, pmsg);
    ToDevice2(*static_cast<GPOINT2D*>(pmsg->in), static_cast<int32_t*>(pmsg->out));
    return IM_RTN_TRUE;
}

void* CGDraw::OnWorldToDev3(MSGP)
{
    MPARMPTR(MSGS_GPConvert*, pmsg);
    ToDevice(*static_cast<GPOINT3D*>(pmsg->in), static_cast<int32_t*>(pmsg->out));
    return IM_RTN_TRUE;
}

void* CGDraw::OnDevToWorld2(MSGP)
{
    MPARMPTR(MSGS_GPConvert*, pmsg);
    GPOINT3D w;
    ToWorld(static_cast<int32_t*>(pmsg->in), &w);
    auto* out = static_cast<GPOINT2D*>(pmsg->out);
    out->x = w.x;
    out->y = w.y;
    return IM_RTN_TRUE;
}

void* CGDraw::OnDevToWorld3(MSGP)
{
    MPARMPTR(MSGS_GPConvert*, pmsg);
    ToWorld(static_cast<int32_t*>(pmsg->in), static_cast<GPOINT3D*>(pmsg->out));
    return IM_RTN_TRUE;
}

// Slides the point along the line of sight to z = 0. If CalcIL3XY finds no cut, x and y stay as
// they were, but z is set to 0 in every case.
void* CGDraw::OnProjectXY(MSGP)
{
    MPARMPTR(GPOINT3D*, p);
    GLINE3D line{*p, {p->x + m_viewDir.x, p->y + m_viewDir.y, p->z + m_viewDir.z}};
    GPOINT2D cut;
    if (CalcIL3XY(&line, &cut)) {
        p->x = cut.x;
        p->y = cut.y;
    }
    p->z = 0.0;
    return IM_RTN_NOTHING;
}

// Transformed as a direction (DV2), so the model translation has no effect on a length.
double CGDraw::WorldX(const GPOINT2D& v)
{
    double d[2] = {v.x, v.y};
    if (!m_noModelTransform)
        m_xform->Msg(MSG_TMXformDV2, d);
    return d[0];
}

// Example: length 2 on an 8-unit view 400 pixels wide gives 2/8*400 + 0.5 = 100.5 before
// TruncPixel.
void* CGDraw::OnLengthToPixels(MSGP)
{
    MPARMPTR(double*, length);
    double x = WorldX(GPOINT2D{*length, 0.0});
    return MsgResult(TruncPixel(x / m_viewW * m_devW + 0.5));
}

// FitView keeps viewW/devW equal to viewH/devH, so the height ratio serves as the scale. Example:
// 6 units on 300 pixels gives 0.02 per pixel, and a factor of 3 gives 0.06.
void* CGDraw::OnWriteScale(MSGP, double factor)
{
    MPARMPTR(double*, out);
    *out = factor * m_viewH / m_devH;
    return IM_RTN_TRUE;
}

// An invalid box counts as not outside. Only lo and hi are projected, and the box is outside when
// both pixels lie past the same edge. Right and bottom are exclusive and are computed in 64 bits.
void* CGDraw::OnIsBoxOutside(MSGP)
{
    MPARMPTR(GEXT3REC*, box);
    if (!box->valid)
        return IM_RTN_FALSE;
    int32_t lo[2], hi[2];
    ToDevice(box->lo, lo);
    ToDevice(box->hi, hi);
    const int64_t right = int64_t(m_devLeft) + m_devW, bottom = int64_t(m_devTop) + m_devH;
    bool outside = (lo[0] < m_devLeft && hi[0] < m_devLeft) || (lo[1] < m_devTop && hi[1] < m_devTop) ||
                   (lo[0] >= right && hi[0] >= right) || (lo[1] >= bottom && hi[1] >= bottom);
    return outside ? IM_RTN_TRUE : IM_RTN_FALSE;
}

// Corners go in the order (-,-), (+,-), (+,+), (-,+) along the screen axes, with a fifth copy of
// the first that closes the ring. With no message or no p1 the whole fitted view is used; with p1,
// p2 must also be given, and both half sizes use the width scale.
void* CGDraw::OnWinRect3(MSGP)
{
    MPARMPTR(MSGS_GPWinRect3*, pmsg);
    GPOINT3D c{m_view.center[0], m_view.center[1], m_view.center[2]};
    double hw = m_viewW / 2, hh = m_viewH / 2;
    if (pmsg && pmsg->p1) {
        const GPOINT3D& p1 = *pmsg->p1;
        const GPOINT3D& p2 = *pmsg->p2;
        // The midpoint goes to its pixel and back so that it lies on the view plane.
        int32_t mid[2], d1[2], d2[2];
        ToDevice(GPOINT3D{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2}, mid);
        ToWorld(mid, &c);
        ToDevice(p1, d1);
        ToDevice(p2, d2);
        double k = m_viewW / m_devW;
        hw = std::fabs(double(d1[0]) - d2[0]) * k / 2;
        hh = std::fabs(double(d1[1]) - d2[1]) * k / 2;
    }
    const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        m_corners[i] = {c.x + sx[i] * hw * m_xAxis.x + sy[i] * hh * m_yAxis.x,
                        c.y + sx[i] * hw * m_xAxis.y + sy[i] * hh * m_yAxis.y,
                        c.z + sx[i] * hw * m_xAxis.z + sy[i] * hh * m_yAxis.z};
    }
    m_corners[4] = m_corners[0];
    // The corners live in a member, so the next WinRect3 or WinPlane3 call overwrites them.
    return m_corners;
}

// Starts from the whole view and moves each corner along the line of sight onto the plane; a
// corner whose line misses the plane keeps its view-plane position.
void* CGDraw::OnWinPlane3(MSGP)
{
    MPARMPTR(GPLANE3*, plane);
    MSGS_GPWinRect3 whole{nullptr, nullptr};
    OnWinRect3(&whole);
    if (plane) {
        for (int i = 0; i < 4; ++i) {
            const GPOINT3D& p = m_corners[i];
            GLINE3D line{p, {p.x + m_viewDir.x, p.y + m_viewDir.y, p.z + m_viewDir.z}};
            GPOINT3D cut;
            if (IntGPlane3(plane, &line, &cut))
                m_corners[i] = cut;
        }
        m_corners[4] = m_corners[0];
    }
    return m_corners;
}

void* CGDraw::OnGetViewRect(MSGP)
{
    MPARMPTR(MSGS_GPViewRect*, pmsg);
    *pmsg->left = m_viewLeft;
    *pmsg->bottom = m_viewBottom;
    *pmsg->width = m_viewW;
    *pmsg->height = m_viewH;
    return IM_RTN_NOTHING;
}

void* CGDraw::OnGetViewInfo(MSGP)
{
    MPARMPTR(MSGS_GPViewInfo*, info);
    info->width = m_viewW;
    info->height = m_viewH;
    info->devLeft = m_devLeft;
    info->devTop = m_devTop;
    info->devWidth = m_devW;
    info->devHeight = m_devH;
    info->xAxis = m_xAxis;
    info->yAxis = m_yAxis;
    info->viewDir = m_viewDir;
    info->centre = {m_view.center[0], m_view.center[1], m_view.center[2]};
    return IM_RTN_NOTHING;
}

// Gives the requested size from m_view, not the fitted size.
void* CGDraw::OnGetViewReqSize(MSGP)
{
    MPARMPTR(GVIEW*, out);
    out->width = m_view.width;
    out->height = m_view.height;
    return IM_RTN_NOTHING;
}

// Written as left, top, right, bottom, so the larger y comes second.
void* CGDraw::OnGetViewBox(MSGP)
{
    MPARMPTR(double*, out);
    out[0] = m_viewLeft;
    out[1] = m_viewBottom + m_viewH;
    out[2] = m_viewLeft + m_viewW;
    out[3] = m_viewBottom;
    return IM_RTN_NOTHING;
}

void* CGDraw::OnGetViewSize(MSGP)
{
    MPARMPTR(MSGS_GPViewSize*, pmsg);
    *pmsg->width = m_viewW;
    *pmsg->height = m_viewH;
    return IM_RTN_NOTHING;
}

// --- panning and zooming: these edit the caller's view record ------------------------

void* CGDraw::OnPanPixels(MSGP)
{
    MPARMPTR(MSGS_GPPanPixels*, pmsg);
    double kx = pmsg->dx * m_viewW / m_devW, ky = pmsg->dy * m_viewH / m_devH;
    m_viewRec->center[0] += kx * m_xAxis.x + ky * m_yAxis.x;
    m_viewRec->center[1] += kx * m_xAxis.y + ky * m_yAxis.y;
    m_viewRec->center[2] += kx * m_xAxis.z + ky * m_yAxis.z;
    ApplyView();
    return IM_RTN_NOTHING;
}

// A positive z moves the centre against the line of sight, toward the viewer.
void* CGDraw::OnPanView(MSGP)
{
    MPARMPTR(GPOINT3D*, v);
    m_viewRec->center[0] += v->x * m_xAxis.x + v->y * m_yAxis.x - v->z * m_viewDir.x;
    m_viewRec->center[1] += v->x * m_xAxis.y + v->y * m_yAxis.y - v->z * m_viewDir.y;
    m_viewRec->center[2] += v->x * m_xAxis.z + v->y * m_yAxis.z - v->z * m_viewDir.z;
    ApplyView();
    return IM_RTN_NOTHING;
}

void* CGDraw::OnSetCentre(MSGP)
{
    MPARMPTR(GPOINT3D*, p);
    if (!p)
        return IM_RTN_NOTHING;
    m_viewRec->center[0] = p->x;
    m_viewRec->center[1] = p->y;
    m_viewRec->center[2] = p->z;
    ApplyView();
    return IM_RTN_NOTHING;
}

// Keeps the world point under the pixel fixed; a factor above 1 widens the view. Example: p.x = 4,
// centre 0 and f = 0.5 give a new centre of 4 - 4*0.5 = 2 and half the width.
void* CGDraw::OnZoomAt(MSGP)
{
    MPARMPTR(MSGS_GPZoomAt*, pmsg);
    if (!pmsg || !pmsg->pkt)
        return IM_RTN_NOTHING;
    const double f = pmsg->factor;
    int32_t at[2] = {pmsg->pkt->x, pmsg->pkt->y};
    GPOINT3D p;
    ToWorld(at, &p);
    const double c[3] = {m_view.center[0], m_view.center[1], m_view.center[2]};
    m_viewRec->width *= f;
    m_viewRec->height *= f;
    m_viewRec->center[0] = p.x - (p.x - c[0]) * f;
    m_viewRec->center[1] = p.y - (p.y - c[1]) * f;
    m_viewRec->center[2] = p.z - (p.z - c[2]) * f;
    ApplyView();
    return IM_RTN_NOTHING;
}

// The centre moves to the middle of the box, and all three sizes get the 5% margin.
void* CGDraw::OnZoomBox(MSGP)
{
    MPARMPTR(GEXT3*, box);
    if (!box)
        return IM_RTN_NOTHING;
    GPOINT3D e{box->hi.x - box->lo.x, box->hi.y - box->lo.y, box->hi.z - box->lo.z};
    GVIEW& v = *m_viewRec;
    v.center[0] = box->lo.x + e.x / 2;
    v.center[1] = box->lo.y + e.y / 2;
    v.center[2] = box->lo.z + e.z / 2;
    // A box of one point only moves the centre: a view of no size has no scale.
    if (std::fabs(e.x) > 0.0 || std::fabs(e.y) > 0.0) {
        v.width = std::fabs(e.x) * kViewMargin;
        v.height = std::fabs(e.y) * kViewMargin;
        v.depth = std::fabs(e.z) * kViewMargin;
    }
    ApplyView();
    return IM_RTN_NOTHING;
}

// Kinds run from 1 to 13. Kind 2 looks up from the box bottom with perspective off; 3 and 4 look
// across x from the low or high side; 5 and 6 do the same across y, with the box depth as height;
// 7 and 8 look obliquely along (±w, h, -d). The others look down -z from the box top.
void* CGDraw::OnStdView(MSGP)
{
    MPARMPTR(MSGS_GPStdView*, pmsg);
    if (!pmsg)
        return IM_RTN_NOTHING;
    m_flatView = 0;
    GVIEW& v = *m_viewRec;
    const int32_t kind = pmsg->kind;
    // m_flatView has already been cleared, so this fallback always leaves the view marked not
    // flat.
    if (kind < kStdViewFirst || kind > kStdViewLast || !pmsg->box) {
        // Not a standard view: zoom the current one out.
        v.width *= kViewMargin;
        v.height *= kViewMargin;
        v.depth *= kViewMargin;
        ApplyView();
        return IM_RTN_NOTHING;
    }
    const GEXT3& b = *pmsg->box;
    double w = b.hi.x - b.lo.x, h = b.hi.y - b.lo.y, d = b.hi.z - b.lo.z;
    const uint8_t persp = pmsg->perspective;
    double width = w, height = h, depth = d;
    double cx = b.lo.x + w / 2, cy = b.lo.y + h / 2, cz = b.hi.z;
    double fwd[3] = {0, 0, -1}, up[3] = {0, 1, 0};
    // The message's perspective flag is kept except for kind 2, which turns it off.
    uint8_t perspective = persp;
    v.fwdOffset = 0.0;
    switch (kind) {
    case 2:
        // Where DNZero holds for the box depth, the box height stands in for it; the other flat
        // cases borrow a dimension the same way.
        if (DNZero(depth))
            depth = h;
        cz = b.lo.z;
        fwd[2] = 1;
        up[1] = -1;
        perspective = 0;
        break;
    case 3:
    case 4:
        if (DNZero(height))
            height = w;
        cx = kind == 3 ? b.lo.x : b.hi.x;
        cz = b.lo.z + d / 2;
        fwd[0] = kind == 3 ? 1 : -1;
        fwd[2] = 0;
        up[1] = 0;
        up[2] = 1;
        break;
    case 5:
    case 6:
        height = d;
        depth = h;
        if (DNZero(height))
            height = h;
        cy = kind == 5 ? b.lo.y : b.hi.y;
        cz = b.lo.z + d / 2;
        fwd[1] = kind == 5 ? 1 : -1;
        fwd[2] = 0;
        up[1] = 0;
        up[2] = 1;
        break;
    case 7:
    case 8:
        if (DNZero(depth))
            depth = h;
        cx = kind == 7 ? b.lo.x : b.hi.x;
        cy = b.lo.y;
        fwd[0] = kind == 7 ? w : -w;
        fwd[1] = h;
        fwd[2] = -d;
        up[1] = 0;
        up[2] = 1;
        break;
    default:   // 1, 11 and the top views 9, 10, 12, 13
        if (DNZero(depth))
            depth = h;
        // Kind 9 puts the centre at z = 0, and kind 10 stores the box top as the forward offset.
        if (kind == 9)
            cz = 0.0;
        if (kind == 10)
            v.fwdOffset = b.hi.z;
        break;
    }
    v.center[0] = cx;
    v.center[1] = cy;
    v.center[2] = cz;
    std::memcpy(v.fwdVector, fwd, sizeof fwd);
    std::memcpy(v.upVector, up, sizeof up);
    v.perspective = perspective;
    v.fov = kGViewDefaultFov;
    v.valid = 1;
    // A box of one point only moves the centre: a view of no size has no scale.
    if (!(DNZero(width) && DNZero(height))) {
        v.width = width;
        v.height = height;
        v.depth = depth;
    }
    // Only kinds 9, 10, 12 and 13 leave the view marked flat.
    if (kind == 9 || kind == 10 || kind == kStdViewAnchored || kind == kStdViewTight)
        m_flatView = 1;
    // m_anchorFit is raised only around this one ApplyView call and gets no margin, so FitView's
    // anchored branch applies to no other fit.
    if (kind == kStdViewAnchored) {
        m_anchorFit = 1;
        ApplyView();
        m_anchorFit = 0;
        return IM_RTN_NOTHING;
    }
    // The tight view gets the margin once, and the rest get it twice (about 1.1025). Example tight
    // view: 8*1.05 = 8.4 wide on 400 pixels adds 2*8.4/400 = 0.042 to both sizes, and its depth
    // and centre z drop to zero.
    v.width *= kViewMargin;
    v.height *= kViewMargin;
    if (kind == kStdViewTight) {
        double extra = kTightPixels * v.width / m_devW;
        v.width += extra;
        v.height += extra;
        v.depth = 0.0;
        v.center[2] = 0.0;
    } else {
        v.width *= kViewMargin;
        v.height *= kViewMargin;
        v.depth *= kViewMargin;
    }
    ApplyView();
    return IM_RTN_NOTHING;
}

void* CGDraw::OnRefresh()
{
    if (m_owner)
        m_owner->Msg(MSG_CtlRefresh, nullptr);
    return IM_RTN_NOTHING;
}

void* CGDraw::OnToOwner(uint32_t id)
{
    if (m_owner)
        m_owner->Msg(id, nullptr);
    return IM_RTN_NOTHING;
}

// With no renderer nothing is sent. The dash setter's boolean is re-wrapped for the renderer, and
// the dash query's answer is reduced to true or false.
void* CGDraw::OnToRenderer(uint32_t id, MSGP)
{
    if (!m_draw)
        return IM_RTN_NOTHING;
    if (id == MSG_DrawSetDashed) {
        MPARMBOOL(on);
        return m_draw->Msg(id, MsgParmBool(on));
    }
    void* r = m_draw->Msg(id, MPPTR);
    if (id == MSG_DrawIsDashed)
        return r ? IM_RTN_TRUE : IM_RTN_FALSE;
    return r;
}

// --- drawing state ------------------------------------------------------------------

void* CGDraw::OnSetEntity(MSGP)
{
    m_entity = static_cast<IMObject*>(MPPTR);
    m_entityId = m_entity ? MsgU32(m_entity->Msg(MSG_DbId, nullptr)) : 0;
    return IM_RTN_NOTHING;
}

// The three setters share one rule: the lock and 0xFF change nothing, and
// the references to the other two current colours are resolved in order.
void* CGDraw::OnSetLineColor(MSGP)
{
    // Keep and lock leave the colour untouched. A fill reference takes the current fill colour,
    // and because the text reference is tested after it, a fill colour that itself equals
    // kGPColorText is resolved once more to the text colour.
    uint32_t c = MsgU32(MPPTR);
    if (m_colorLock > 0 || c == kGPColorKeep)
        return IM_RTN_NOTHING;
    if (c == kGPColorFill)
        c = m_fillColor;
    if (c == kGPColorText)
        c = m_textColor;
    // The colour is stored even without a renderer, so the getter reports it and later use finds
    // it.
    m_lineColor = c;
    return m_draw ? m_draw->Msg(MSG_DrawSetLineColor, MsgParm(c)) : IM_RTN_NOTHING;
}

void* CGDraw::OnSetFillColor(MSGP)
{
    uint32_t c = MsgU32(MPPTR);
    if (m_colorLock > 0 || c == kGPColorKeep)
        return IM_RTN_NOTHING;
    if (c == kGPColorLine)
        c = m_lineColor;
    if (c == kGPColorText)
        c = m_textColor;
    m_fillColor = c;
    return m_draw ? m_draw->Msg(MSG_DrawSetFillColor, MsgParm(c)) : IM_RTN_NOTHING;
}

void* CGDraw::OnSetTextColor(MSGP)
{
    uint32_t c = MsgU32(MPPTR);
    if (m_colorLock > 0 || c == kGPColorKeep)
        return IM_RTN_NOTHING;
    if (c == kGPColorLine)
        c = m_lineColor;
    if (c == kGPColorFill)
        c = m_fillColor;
    m_textColor = c;
    return m_draw ? m_draw->Msg(MSG_DrawSetTextColor, MsgParm(c)) : IM_RTN_NOTHING;
}

namespace {

// A document's line-weight factor; a document that answers 0 counts as 1 so
// that the width can be divided back.
uint32_t WeightFactor(IMObject* doc)
{
    uint32_t f = doc ? MsgU32(doc->Msg(MSG_DocGetPixelScale, nullptr)) : 1;
    return f ? f : 1;
}

} // namespace

// The stored weight is scaled by the document factor and divided back by the getter. Example:
// weight 2 with factor 3 sends 6 to the renderer and later reads back 2, provided the factor has
// not changed in between.
void* CGDraw::OnSetLineWeight(MSGP)
{
    m_lineWeight = MsgU32(MPPTR) * WeightFactor(m_doc);
    if (m_draw)
        m_draw->Msg(MSG_DrawSetLineWidth, MsgParm(m_lineWeight));
    return IM_RTN_NOTHING;
}

void* CGDraw::OnGetLineWeight()
{
    return MRTNVAL(m_lineWeight / WeightFactor(m_doc));
}

// The parameter goes straight to the renderer as its fill colour, so the renderer keeps that
// colour afterwards while m_fillColor is not updated.
void* CGDraw::OnClear(MSGP)
{
    if (!m_draw)
        return IM_RTN_NOTHING;
    m_draw->Msg(MSG_DrawSetFillColor, MPPTR);
    m_draw->Msg(MSG_DrawFillRect, m_devRect);
    return IM_RTN_NOTHING;
}

// A style is looked up only when a document, a non-zero colour and a non-zero style id are all
// given. A style that uses colour gets a fixed underlay colour, then the requested fill colour
// (still subject to the lock), then paints the device rectangle.
void* CGDraw::OnFillBackground(MSGP)
{
    MPARMPTR(MSGS_GPFillBackground*, pmsg);
    m_bkColor = pmsg->color;
    IMObject* style = nullptr;
    if (pmsg->doc && pmsg->color && pmsg->styleId)
        style = static_cast<IMObject*>(pmsg->doc->Msg(MSG_IndexGet, MsgParm(pmsg->styleId)));
    if (style && style->Msg(MSG_FStyleUsesColor, nullptr)) {
        // The style paints over a background of its own.
        constexpr uint32_t kStyleUnderlay = 0xFF00FF00;
        Msg(MSG_GPClear, MsgParm(kStyleUnderlay));
        Msg(MSG_GPSetFillColor, MsgParm(pmsg->color));
        MSGS_FStylePaint m{this, m_devRect};
        style->Msg(MSG_FStylePaint, &m);
        return IM_RTN_NOTHING;
    }
    Msg(MSG_GPClear, MsgParm(pmsg->color));
    return IM_RTN_NOTHING;
}

// A null pattern only detaches the line style; the direct style object is kept for reuse. The
// style source is sent before the record so that the record is read with it.
void* CGDraw::OnSetLinePattern(MSGP)
{
    if (!MPPTR) {
        m_lineStyle = nullptr;
        return IM_RTN_NOTHING;
    }
    if (!m_directLineStyle)
        m_directLineStyle = MakeCGDirectLStyle();
    if (!m_directLineStyle)
        return IM_RTN_NOTHING;
    m_directLineStyle->Msg(MSG_GPSetStyleSource, m_styleSource);
    m_directLineStyle->Msg(MSG_LStyleSetDirect, MPPTR);
    m_lineStyle = m_directLineStyle;
    return IM_RTN_NOTHING;
}

// Same pattern as the line case. m_fillRec then carries the current fill colour with a zero style
// id.
void* CGDraw::OnSetDirectFill(MSGP)
{
    if (!MPPTR) {
        m_fillStyle = nullptr;
        m_fillRec = {};
        return IM_RTN_NOTHING;
    }
    if (!m_directFillStyle)
        m_directFillStyle = MakeCGDirectFStyle();
    if (!m_directFillStyle)
        return IM_RTN_NOTHING;
    m_directFillStyle->Msg(MSG_GPSetStyleSource, m_styleSource);
    m_directFillStyle->Msg(MSG_FStyleSetDirect, MPPTR);
    m_fillStyle = m_directFillStyle;
    m_fillRec = {0, m_fillColor, 0};
    return IM_RTN_NOTHING;
}

// The style and record are cleared first, so a missing document or fill leaves no fill style.
void* CGDraw::OnSetFill(MSGP)
{
    MPARMPTR(MSGS_GPSetFill*, pmsg);
    if (!pmsg)
        return IM_RTN_NOTHING;
    m_fillDoc = pmsg->doc;
    m_fillStyle = nullptr;
    m_fillRec = {};
    IMObject* doc = pmsg->doc;
    if (!doc)
        return IM_RTN_NOTHING;
    const uint32_t noFillId = MsgU32(doc->Msg(MSG_FStyleGetNoFillId, nullptr));
    if (!pmsg->fill) {
        // m_fillRec was just cleared, so its styleId is 0 here, and the fill colour is zeroed only
        // when the document's no-fill id is 0.
        if (m_fillRec.styleId == noFillId)
            Msg(MSG_GPSetFillColor, MsgParm(0));
        return IM_RTN_NOTHING;
    }
    // A fill with colour 0 leaves the record cleared and the current fill colour untouched.
    if (pmsg->fill->color == 0)
        return IM_RTN_NOTHING;
    m_fillRec = *pmsg->fill;
    auto* entry = static_cast<IMObject*>(doc->Msg(MSG_IndexGet, MsgParm(m_fillRec.styleId)));
    m_fillStyle = entry;
    if (entry) {
        // The no-fill style zeroes the fill colour. A style that does not use colour is dropped,
        // but its record and colour are still applied.
        if (m_fillRec.styleId == noFillId) {
            m_fillStyle = nullptr;
            Msg(MSG_GPSetFillColor, MsgParm(0));
            return IM_RTN_NOTHING;
        }
        if (!entry->Msg(MSG_FStyleUsesColor, nullptr))
            m_fillStyle = nullptr;
    }
    Msg(MSG_GPSetFillColor, MsgParm(m_fillRec.color));
    return IM_RTN_NOTHING;
}

// Returns the new state; 1 means model transforms are off.
void* CGDraw::OnToggleNoModelTM()
{
    m_noModelTransform ^= 1;
    return MRTNVAL(m_noModelTransform);
}

// --- groups and the point buffer ----------------------------------------------------

void* CGDraw::OnBeginGroup()
{
    // Only the outermost begin resets the fill clip; nested begins just count.
    if (m_groupDepth == 0)
        m_fillClip->Reset();
    ++m_groupDepth;
    assert(m_groupDepth > 0 && "group depth wrapped");
    return IM_RTN_NOTHING;
}

void* CGDraw::OnEndGroup()
{
    // An end without its begin changes nothing.
    if (m_groupDepth == 0)
        return IM_RTN_NOTHING;
    // Only the outermost end finishes the group: the clip relinks, then fills when the fill colour
    // is non-zero, then outlines when the line colour is non-zero.
    if (--m_groupDepth > 0)
        return IM_RTN_NOTHING;
    m_fillClip->Relink();
    m_fillClip->AfterRelink();
    if (m_fillColor)
        m_fillClip->Fill();
    if (m_lineColor)
        m_fillClip->Outline();
    return IM_RTN_NOTHING;
}

void* CGDraw::OnClearPoints()
{
    m_points->ArrayClear();
    // Leaves a single empty ring 0.
    m_ringIndex = 0;
    m_ringCounts[0] = 0;
    return IM_RTN_NOTHING;
}

void* CGDraw::OnAddPoint3(MSGP)
{
    MPARMPTR(GPOINT3D*, p);
    // A null point closes the current ring and opens the next. The table doubles when full: index
    // 1024 in a 1024-entry table resizes it to 2048.
    if (!p) {
        // The ring table grows with the rings instead of stopping at a fixed size.
        ++m_ringIndex;
        if (m_ringIndex >= m_ringCounts.size())
            m_ringCounts.resize(size_t(m_ringIndex) * 2);
        m_ringCounts[m_ringIndex] = 0;
        return IM_RTN_NOTHING;
    }
    assert(m_ringIndex < m_ringCounts.size() && "ring index past the ring table");
    int32_t px[2];
    // Points are stored as pixels under the view and model transform of the moment, so later view
    // changes do not move them.
    ToDevice(*p, px);
    tagPOINT pt{px[0], px[1]};
    // The ring's count grows only when the append succeeds.
    if (m_points->ArrayAppend(&pt, 1))
        ++m_ringCounts[m_ringIndex];
    return IM_RTN_NOTHING;
}

void* CGDraw::OnFillPoints()
{
    if (!m_draw)
        return IM_RTN_NOTHING;
    // Only rings closed by a null point are passed on. Example: A, B, C, null gives index 1, so
    // one ring of three points; points added after the last null are left out.
    const int32_t rings = int32_t(m_ringIndex);
    int32_t* counts = m_ringCounts.data();
    assert(m_ringIndex < m_ringCounts.size() && "ring index past the ring table");
    MSGS_DrawArrayPolylines lines{m_points, counts, rings};
    // The outlines go to the renderer before any fill.
    m_draw->Msg(MSG_DrawArrayPolylines, &lines);
    const auto* pts = static_cast<const tagPOINT*>(m_points->ArrayData());
    // A patterned style clips to the rings, lets the fill clip supply a bounding box, has the
    // style fill that box, and then pops the clip. With no style or a solid one, the renderer
    // fills the rings directly.
    if (m_fillStyle && FillKind() != kFStyleKindSolid) {
        m_draw->DrawClipPush();
        m_draw->DrawClipPolyPolygon(pts, reinterpret_cast<const uint32_t*>(counts), rings);
        double box[4];
        if (m_fillClip->FeedPoints(box)) {
            GPOINT2D corners[2] = {{box[0], box[1]}, {box[2], box[3]}};
            MSGS_FStyleFill m{this, corners};
            m_fillStyle->Msg(MSG_FStyleFill, &m);
        }
        m_draw->DrawClipPop();
        return IM_RTN_NOTHING;
    }
    m_draw->DrawFillPolyPolygon(pts, counts, rings);
    return IM_RTN_NOTHING;
}
