#pragma once
// The pick processor: entities draw into it as into the drawing engine; it
// converts their points to pixels through the view's own engine and tests
// them against a pixel box, remembering whether anything touched it and which
// entity to report.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "geoproc/CGeoProcBase.h"

#include "geoproc/CGDraw.h"

class IArray;

class CGPick : public CGeoProcBase {
public:
    // A point pick: the 9 x 9 pixel box around the point's pixel.
    CGPick(IGeoProc* view, const GPOINT3D* pt);
    // A window pick: the pixel box between the two corners' pixels.
    CGPick(IGeoProc* view, const GPOINT3D* p1, const GPOINT3D* p2);

    void* Msg(MSGDISPATCH) override;

    // Outcode bits of a pixel against the pick box.
    enum : uint32_t {
        OUT_TOP = 1,
        OUT_BOTTOM = 2,
        OUT_LEFT = 4,
        OUT_RIGHT = 8,
    };

    // Pick modes: how filled primitives are tested.
    enum : uint32_t {
        kModeAreas = 1,
        kModeOutlines = 2,
    };

private:
    bool SkipCurves() const override { return m_hit != 0; }

    struct Pixel {
        int32_t x, y;
    };

    void* OnGetPickHit();
    void* OnResetPick();
    void* OnIsBoxOutside(MSGP);
    void* OnSetHitEnt(MSGP);
    void* OnGetPickEnt();
    void* OnSetPickEnt(MSGP);
    void* OnToView(uint32_t id, MSGP);
    void* OnGetPickMode();
    void* OnSetPickMode(MSGP);

    void* OnPoint2(MSGP);
    void* OnFillPolygon2(MSGP);
    void* OnRect2(MSGP);
    void* OnFillRect2(MSGP);
    void* OnFillCircle2(MSGP);
    void* OnFillEllipse2(MSGP);
    void* OnText2(MSGP);
    void* OnPoint3(MSGP);
    void* OnText3(MSGP);
    void* OnImage2(MSGP);

    // The flat and spatial forms share these; Pt is GPOINT2D or GPOINT3D.
    template <class Line>
    void* OnLine(MSGP);
    template <class List>
    void* OnPolyline(MSGP);

    Pixel Dev(const GPOINT2D& p);
    Pixel Dev(const GPOINT3D& p);
    template <class Pt>
    void DevList(const Pt* pts, uint32_t n, tagPOINT* out);
    template <class Pt>
    void PathTest(const Pt* pts, uint32_t count);
    template <class Pt>
    bool DirectPathTest(const Pt* pts, uint32_t count);
    bool BoundsFitSame(const CGDraw::DeviceFit& f) const;
    bool ViewBoundsFor(const CGDraw::DeviceFit& f);
    uint32_t OutCode(Pixel p) const;
    void PointTest(Pixel p);
    void SegmentTest(Pixel a, Pixel b);
    void ClipTest(Pixel a, uint32_t ca, Pixel b, uint32_t cb);
    void AreaTest(uint32_t count, const GPOINT2D* pts);
    void Record();

    IGeoProc* m_view;                 // not counted: it outlives the processor
    CGDraw* m_engine;                 // the view when it is the drawing engine, else null
    uint8_t m_hit = 0;
    int32_t m_box[4] = {};            // left, top, right, bottom, inclusive
    IMObject* m_pickEntity = nullptr;
    uint32_t m_pickMode = kModeAreas;
    bool m_boxNarrow = false;         // every bound within kNarrowPixel of 0

    // The pick box's edges in view space under one fit: a point's outcode
    // bits follow from its view coordinates by four comparisons, with no
    // division. LEFT: x < left; RIGHT: x >= right; TOP: y >= top; BOTTOM:
    // y < bottom. Valid for the fit they were found for.
    struct ViewBounds {
        double left, right, top, bottom;
        uint32_t Code(double x, double y) const
        {
            return (y >= top ? OUT_TOP : 0u) | (y < bottom ? OUT_BOTTOM : 0u) | (x < left ? OUT_LEFT : 0u) |
                   (x >= right ? OUT_RIGHT : 0u);
        }
    };
    ViewBounds m_viewBounds{};
    double m_boundsFit[6] = {};       // viewW, viewH, devW, devH, devLeft, devTop they belong to
    bool m_boundsKnown = false;
    bool m_boundsUsable = false;
};
