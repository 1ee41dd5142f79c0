#pragma once
// The drawing engine behind IGeoProc: one orthographic view fitted to a
// device rectangle, the conversions between world and device points, the
// drawing state entities set (colours, pen, styles, fill, model transform),
// primitive groups collected by the fill clipper, and the point buffer.
// CGDraw.cpp holds the view, the state and the groups; CGDrawPrimitives.cpp
// turns each primitive into renderer calls.

#include <cstdint>
#include <vector>

#include "basekit/core/MsgVocab.h"
#include "drawkit/geoproc/GeoServices.h"
#include "drawkit/geoproc/IDirectStyle.h"
#include "drawkit/geoproc/IGFClip3.h"
#include "drawkit/geoproc/IGLClip3.h"
#include "geoproc/CGeoProcBase.h"
#include "panekit/render/Device.h"
#include "geoproc/DevicePixel.h"

class IArray;
class IDraw;
class ITMStack;

class CGDraw : public CGeoProcBase {
public:
    explicit CGDraw(IControl* owner);
    ~CGDraw() override;

    bool IsUsable() const { return m_lineClip && m_fillClip && m_tmStack && m_points; }
    void* Msg(MSGDISPATCH) override;

    // The pixels of a list of points, each as MSG_GPWorldToDev2 / 3 would
    // answer it. The pick processor converts whole point lists through its
    // view with these when the view is this engine: one call per list
    // instead of one message per point.
    void ToDeviceList(const GPOINT2D* pts, uint32_t n, tagPOINT* out);
    void ToDeviceList(const GPOINT3D* pts, uint32_t n, tagPOINT* out);

    // What the conversion of a modelled point to its pixel reads, copied out
    // so that a loop over many points keeps it in registers.
    struct DeviceFit {
        double ax, bx, cx, dx;     // x = p.x·ax + p.y·bx + p.z·cx + dx
        double ay, by, cy, dy;
        double viewW, viewH, devW, devH, devLeft, devTop;
        bool affine;               // false: the full matrix product is needed
    };

    // The fit when points go to their pixels by it alone: the view matrix is
    // affine and no model transform applies. False when every point needs
    // the full road (ToDeviceList takes it).
    bool DirectFit(DeviceFit* out);

    // The view-space x and y of a point under an affine fit, in the same
    // order of operations as the matrix product, to the same bits.
    static void ViewXY(const DeviceFit& f, const GPOINT3D& p, double& x, double& y)
    {
        x = p.x * f.ax + p.y * f.bx + p.z * f.cx + f.dx;
        y = p.x * f.ay + p.y * f.by + p.z * f.cy + f.dy;
    }

    // The pixel of a view-space point: fitted to the device, one half added
    // and truncated toward zero. Each coordinate is a non-decreasing (x) or
    // non-increasing (y) function of its own view coordinate alone.
    static tagPOINT FitPixel(const DeviceFit& f, double x, double y)
    {
        return tagPOINT{TruncPixel((x / f.viewW + 0.5) * f.devW + f.devLeft + 0.5),
                        TruncPixel((0.5 - y / f.viewH) * f.devH + f.devTop + 0.5)};
    }

    static tagPOINT AffinePixel(const DeviceFit& f, const GPOINT3D& p)
    {
        double x, y;
        ViewXY(f, p, x, y);
        return FitPixel(f, x, y);
    }

    // How a drawing font's glyph strokes reach the pixels when they may go
    // straight to the renderer: a point (x, y) of the current model space
    // lies at view (x·xx + y·yx + tx, x·xy + y·yy + ty), and fit takes a
    // view point to its pixel as for a line primitive. Only plain lines draw
    // so: a bound engine outside groups, without a line style or a pen
    // width, with an affine view and model transform. deviceArcs: arcs are
    // drawn as device arcs here, not as their flattened points.
    struct StrokeFit {
        double xx, xy, yx, yy, tx, ty;
        DeviceFit fit;
        bool deviceArcs;
    };
    bool GlyphStrokeFit(StrokeFit* out);

    // Draws point runs given in view units from a view origin: each run as
    // the lines between its consecutive points, each point taken to its
    // pixel by the fit. runs holds the number of points of each run.
    void DrawViewRuns(const StrokeFit& fit, double ox, double oy, const GPOINT2D* pts, const uint32_t* runs,
                      uint32_t nRuns);

private:
    // --- view, device and conversions (CGDraw.cpp) ---
    void* OnSetDevice(MSGP);
    void* OnSetView(MSGP);
    void* OnPanPixels(MSGP);
    void* OnPanView(MSGP);
    void* OnZoomAt(MSGP);
    void* OnSetCentre(MSGP);
    void* OnZoomBox(MSGP);
    void* OnStdView(MSGP);
    void* OnGetViewRect(MSGP);
    void* OnGetViewInfo(MSGP);
    void* OnGetViewReqSize(MSGP);
    void* OnGetViewBox(MSGP);
    void* OnGetViewSize(MSGP);
    void* OnDevToWorld2(MSGP);
    void* OnWorldToDev2(MSGP);
    void* OnDevToWorld3(MSGP);
    void* OnWorldToDev3(MSGP);
    void* OnProjectXY(MSGP);
    void* OnLengthToPixels(MSGP);
    void* OnWriteScale(MSGP, double factor);
    void* OnIsBoxOutside(MSGP);
    void* OnWinRect3(MSGP);
    void* OnWinPlane3(MSGP);
    void* OnRefresh();
    void* OnToOwner(uint32_t id);

    // --- state ---
    void* OnSetEntity(MSGP);
    void* OnSetLineColor(MSGP);
    void* OnSetFillColor(MSGP);
    void* OnSetTextColor(MSGP);
    void* OnSetLineWeight(MSGP);
    void* OnGetLineWeight();
    void* OnClear(MSGP);
    void* OnFillBackground(MSGP);
    void* OnSetLinePattern(MSGP);
    void* OnSetDirectFill(MSGP);
    void* OnSetFill(MSGP);
    void* OnToggleNoModelTM();
    void* OnToRenderer(uint32_t id, MSGP);

    // --- groups and the point buffer ---
    void* OnBeginGroup();
    void* OnEndGroup();
    void* OnClearPoints();
    void* OnAddPoint3(MSGP);
    void* OnFillPoints();

    // --- primitives (CGDrawPrimitives.cpp) ---
    void* OnPoint2(MSGP);
    void* OnPoint3(MSGP);
    void* OnLine2(MSGP);
    void* OnLine3(MSGP);
    void* OnPolyline2(MSGP, bool closed);
    void* OnPolyline3(MSGP);
    void* OnFillPolygon2(MSGP);
    void* OnFillPolygon3(MSGP);
    void* OnFillTriangles2(MSGP);
    void* OnRect2(MSGP);
    void* OnFillRect2(MSGP);
    void* OnRoundRect2(MSGP);
    void* OnFillRoundRect2(MSGP);
    void* OnFrame2(MSGP);
    void* OnColorFrame2(MSGP);
    void* OnCircle2(MSGP);
    void* OnFillCircle2(MSGP);
    void* OnArc2(MSGP);
    void* OnEllipse2(MSGP);
    void* OnFillEllipse2(MSGP);
    void* OnEllArc2(MSGP);
    void* OnCurve3(MSGP, uint32_t curveId, bool closed);
    void* OnFillCurve3(MSGP, uint32_t curveId);
    void* OnImage2(MSGP);
    void* OnImageAt2(MSGP);
    void* OnImageRot2(MSGP);
    void* OnImageRec2(MSGP);
    void* OnText2(MSGP);
    void* OnText3(MSGP);
    void* OnTextRec2(MSGP);
    void* OnFontText2(MSGP);
    void* OnFontTextExt2(MSGP);
    void* OnFontIdText2(MSGP);

    // --- cursors and selection handles (CGDrawHandles.cpp) ---
    void* OnXHCsr2(MSGP);
    void* OnXHCsr3(MSGP);
    void* OnPickCsr(MSGP);
    void* OnLineCsr(MSGP);
    void* OnWinCsr(MSGP);
    void* OnDrawHandles(MSGP);
    void* OnHitHandle(MSGP);
    void* OnAwayFromPoint(MSGP);
    void* OnPointInBox(MSGP);
    void* OnDrawHandle(MSGP);
    double PixelsToWorld(double n) const { return n * m_viewH / m_devH; }
    bool NearPixel(const MSGS_GPPointNear& m);

    // --- drop shadows (CGDrawShadows.cpp) ---
    void* OnBeginShadow(MSGP);
    void* OnEndShadow();
    void* OnShadowRect2(MSGP);
    void* OnShadowRoundRect2(MSGP);
    void* OnShadowCircle2(MSGP);
    void* OnShadowEllipse2(MSGP);
    void* OnShadowPolygon2(MSGP);
    // The colours and the fill style a shadow replaces, given back when it ends.
    struct ShadowSave {
        uint32_t line, fill;
        IMObject* fillStyle;
    };
    const ITEMSTYLE* ItemStyle();
    IMObject* SolidFillStyle();
    ShadowSave EnterShadowColours(uint32_t color);
    void LeaveShadowColours(const ShadowSave& saved);
    void SetShadowFill(uint32_t color);
    void HardShadow(const GEXT3* box, uint32_t fillId, void* shape);
    template <class Layer>
    void SoftShadow(const ITEMSTYLE& style, uint32_t firstAlpha, Layer drawLayer);

    // Helpers of the view.
    void FitView();
    void ApplyView() { Msg(MSG_GPSetView, m_viewRec); }
    void ToDevice(GPOINT3D p, int32_t out[2]);
    DeviceFit Fit() const;
    tagPOINT ViewToPixel(const GPOINT3D& modelled) const;
    bool ModelTransforms();
    template <class Pt>
    void PointsToDevice(const Pt* pts, uint32_t n, tagPOINT* out);
    void ToDevice2(const GPOINT2D& p, int32_t out[2]);
    void ToWorld(const int32_t in[2], GPOINT3D* out);
    double WorldX(const GPOINT2D& p);
    void ModelPoint(GPOINT3D* p);

    // Helpers of the primitives.
    bool Bound() const { return m_draw != nullptr; }
    bool SessionAntiAlias();
    uint32_t FillKind();
    bool PlainFill() { return !m_fillStyle || FillKind() == kFStyleKindSolid; }
    void DrawPiece(const GPOINT2D& a, const GPOINT2D& b);
    double DashStepLimit(double worldLength);
    void DashLine(const GPOINT2D& a, const GPOINT2D& b);
    void DashPath(uint32_t n, const GPOINT2D* pts);
    void SendPoints2(uint32_t id, IArray* pts);
    void FillDevicePolygon(const GPOINT2D* box2, uint32_t n);
    void SetFillBox(double box[4], const GPOINT3D& p, bool first);
    int32_t TextPixels(double height);

    IMObject* m_fillDoc = nullptr;
    IControl* m_owner;
    IDraw* m_draw = nullptr;
    IGLClip3* m_lineClip;
    IGFClip3* m_fillClip;
    uint32_t m_entityId = 0;
    IMObject* m_doc = nullptr;
    IMObject* m_fillStyle = nullptr;
    MSGS_FStyleFillRec m_fillRec{};
    DEVICE m_device{};
    GVIEW m_view{};
    GVIEW* m_viewRec;
    int32_t m_devRect[4] = {0, 0, 0, 0};
    GPOINT3D m_corners[5] = {};
    IMObject* m_styleSource = nullptr;
    double m_viewLeft = 0.0, m_viewBottom = 0.0, m_viewW = 0.0, m_viewH = 0.0;
    int32_t m_devLeft = 0, m_devTop = 0, m_devW, m_devH;
    int32_t m_resX = 0, m_resY = 0;
    TMATD m_viewMatrix{}, m_invViewMatrix{}, m_rotT{}, m_rotR{};
    GPOINT3D m_xAxis{}, m_yAxis{}, m_viewDir{};
    uint32_t m_lineColor = 0, m_fillColor = 0, m_textColor = 0, m_bkColor = 0;
    uint32_t m_lineWeight = 0;
    double m_handleHalf = 0.0, m_handleSize = 0.0;   // world units of the last handle drawn
    // What an open hard shadow put aside (MSG_GPBeginShadow to MSG_GPEndShadow).
    ShadowSave m_shadowSaved{};
    uint8_t m_shadowOpen = 0;
    IMObject* m_lineStyle = nullptr;
    IArray* m_points;                      // device points {int x, y}
    uint32_t m_ringIndex = 0;
    std::vector<int32_t> m_ringCounts;     // grows past its first 1024 rings
    uint32_t m_groupDepth = 0;
    uint32_t m_colorLock = 0;
    uint8_t m_flatView = 0;
    uint8_t m_anchorFit = 0;
    uint8_t m_noModelTransform = 0;
    ILStyleIB* m_directLineStyle = nullptr;
    IFStyleIB* m_directFillStyle = nullptr;
};
