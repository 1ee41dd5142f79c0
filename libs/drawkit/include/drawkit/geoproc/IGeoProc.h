#pragma once
// The geometry-processor protocol: drawing objects never draw, measure or
// pick themselves; they send world-coordinate primitives to an IGeoProc, and
// what happens to them depends on the processor (the drawing engine puts them
// on a device, the extents and pick processors measure and test them). One
// message block (class 0xC00) serves all processors, so one entity routine
// draws, measures and picks. Ids a processor does not answer yield 0. The
// ids are declared in basekit/protocol/GeoProcMsgs.h.
//
// Records here are in-process structs with natural layout; the 3-D form of a
// primitive has the 2-D id plus 50.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"
#include "basekit/geometry/IGCurve.h"
#include "basekit/protocol/GeoProcMsgs.h"
#include "basekit/protocol/ViewMsgs.h"
#include "drawkit/core/Export.h"

class IDraw;
class IImage;
class IStr;
class ITxIndex;
class ITMStack;
class IControl;
struct DEVICE;
struct MOUSEPKT;

constexpr uint32_t MSGC_GP = 0xC00;

// Colour references with a meaning of their own to the drawing engine's setters.
constexpr uint32_t kGPColorLine = 0xFC;
constexpr uint32_t kGPColorFill = 0xFD;
constexpr uint32_t kGPColorText = 0xFE;
constexpr uint32_t kGPColorKeep = 0xFF;

// An axis-aligned 3-D box; valid is nonzero once it holds a point.
struct GEXT3REC {
    GPOINT3D lo;
    GPOINT3D hi;
    uint8_t valid;
};

// The view record shared by a document's views and the drawing engine. The
// engine reads the centre, the size and the two vectors; the rest travels
// with the record.
struct GVIEW {
    double center[3];
    double width;
    double height;
    double depth;
    double fwdVector[3];
    double upVector[3];
    double fov;
    double fwdOffset;
    uint8_t perspective;
    uint8_t rendered;
    uint8_t wireframe;
    uint8_t valid;
};

// The default field of view, a quarter turn's half.
constexpr double kGViewDefaultFov = 0.785398163;

struct MSGS_GPSetDevice {
    IDraw* draw;
    int32_t* rect;     // {left, top, right, bottom}, inclusive
    int32_t resX;      // pixels per inch; 0 asks the device
    int32_t resY;
};

struct MSGS_GPPanPixels {
    int32_t dx, dy;
};

struct MSGS_GPZoomAt {
    double factor;     // above 1 shows more
    MOUSEPKT* pkt;     // the device point is the packet's x and y
};

struct MSGS_GPStdView {
    int32_t kind;      // 1-13
    GEXT3* box;
    uint8_t perspective;
};

struct MSGS_GPViewRect {
    double* left;
    double* bottom;
    double* width;
    double* height;
};

struct MSGS_GPViewInfo {
    double width, height;
    int32_t devLeft, devTop, devWidth, devHeight;
    GPOINT3D xAxis;
    GPOINT3D yAxis;
    GPOINT3D viewDir;
    GPOINT3D centre;
};

struct MSGS_GPViewSize {
    double* width;
    double* height;
};

// in and out are a device point {int x, y} or a GPOINT2D / GPOINT3D by message.
struct MSGS_GPConvert {
    void* in;
    void* out;
};

// The fill record of a fill-style entry: style id, colour and a third word.
struct MSGS_FStyleFillRec {
    uint32_t styleId;
    uint32_t color;
    uint32_t third;
};

struct MSGS_GPSetFill {
    IMObject* doc;
    MSGS_FStyleFillRec* fill;    // null: no fill record
};

struct MSGS_GPFillBackground {
    IMObject* doc;
    uint32_t color;
    uint32_t styleId;
};

struct MSGS_GPLineCsr {
    GPOINT3D* p1;
    GPOINT3D* p2;
};

struct MSGS_GPWinCsr {
    GPOINT3D* pt;
    GPOINT3D* p1;
    IMObject* over;    // the processor of the view under the cursor
};

struct MSGS_GPWinRect3 {
    GPOINT3D* p1;      // null: the whole view
    GPOINT3D* p2;
};

// Corners (x, y) at the top left and (x + w, y - h).
struct MSGS_GPRect2 {
    double x, y, w, h;
};

struct MSGS_GPRoundRect2 {
    double x, y, w, h, r;
};

struct MSGS_GPFrame2 {
    double x, y, w, h;
    int32_t style;
};

struct MSGS_GPColorFrame2 {
    double x, y, w, h;
    uint32_t color[4];
};

struct MSGS_GPShadowPolygon2 {
    uint32_t count;
    GPOINT2D* points;
    GEXT3* box;
};

struct MSGS_GPLineXY2 {
    double x1, y1, x2, y2;
};

struct MSGS_GPPointList2 {
    uint32_t count;
    GPOINT2D* points;
};

struct MSGS_GPPointList3 {
    uint32_t count;
    GPOINT3D* points;
};

struct MSGS_GPTriangles2 {
    uint32_t n;
    GPOINT2D* points;  // three per triangle
};

// The text geometry record that text entities keep and hand to the text
// primitives: fonts read the first six fields; the drawing engine reads the
// height and the cached extents box.
struct GTEXTGEOM {
    double height;         // world units
    double widthFactor;    // 1.0 normal
    double angle;          // radians
    uint32_t align;        // alignment code 0-20
    GPOINT3D insertPt;
    QROT orient;
    GEXT3REC box;          // cached extents of the text
};

struct MSGS_GPText2 {
    IMObject* font;
    GTEXTGEOM* geom;
    const char16_t* text;
    uint8_t fillBox;
};

struct MSGS_GPText3 {
    IMObject* font;
    GTEXTGEOM* geom;
    const char16_t* text;
};

struct MSGS_GPTextRec2 {
    IMObject* font;
    GTEXTGEOM* geom;
    double a;
    double b;
    const char16_t* text;
};

struct MSGS_GPFontText2 {
    IMObject* font;         // a TrueType drawing font
    double height;          // world units
    IStr* text;
    double* rect;           // x1, y1, x2, y2: top-left and bottom-right
    uint8_t unused;
    uint32_t* selStart;     // null: no selection
    uint32_t* selEnd;
    ITxIndex* index;        // null: no character boxes recorded
    uint32_t layoutMode;
};

struct MSGS_GPFontTextExt2 {
    IMObject* font;
    double height;
    const char16_t* text;
    double* rect;
    double* extentOut;
};

struct MSGS_GPFontIdText2 {
    double height;
    double x;
    double y;
    const char16_t* text;
};

struct MSGS_GPImage2 {
    IImage* image;
    GPOINT2D a;
    GPOINT2D b;
};

struct MSGS_GPImageAt2 {
    IImage* image;
    GPOINT2D* at;
};

struct MSGS_GPImageRot2 {
    IImage* image;
    double x, y, w, h;
    double angle;
};

struct MSGS_GPImageRec2 {
    IImage* image;
    double x, y;
    int32_t scale;          // negative n means 1/n
};

struct MSGS_GPDrawHandles {
    double* rect;           // left, bottom, right, top
    uint8_t keepColours;
};

struct MSGS_GPHitHandle {
    double* rect;
    int32_t x, y;
};

struct MSGS_GPPointNear {
    GPOINT2D* pt;
    int32_t x, y;
};

struct MSGS_GPFillRing {
    void* points;           // GPOINT2D* or GPOINT3D*
    uint32_t n;
};

// A geometry processor. The wrappers cover what entity and command code
// calls most; every id of the block above can be sent with Msg.
class KV_EXPORT IGeoProc : public IMObject {
public:
    bool GPIsDraw() { return MsgBool(Msg(MSG_GPIsDraw, nullptr)); }
    void GPSetDevice(IDraw* draw, int32_t* rect, int32_t resX = 0, int32_t resY = 0)
    {
        MSGS_GPSetDevice m{draw, rect, resX, resY};
        Msg(MSG_GPSetDevice, &m);
    }
    void GPSetView(GVIEW* view) { Msg(MSG_GPSetView, view); }
    GVIEW* GPGetView() { return static_cast<GVIEW*>(Msg(MSG_GPGetView, nullptr)); }
    void GPWorldToDev2(const GPOINT2D& in, int32_t out[2])
    {
        MSGS_GPConvert m{const_cast<GPOINT2D*>(&in), out};
        Msg(MSG_GPWorldToDev2, &m);
    }
    void GPWorldToDev3(const GPOINT3D& in, int32_t out[2])
    {
        MSGS_GPConvert m{const_cast<GPOINT3D*>(&in), out};
        Msg(MSG_GPWorldToDev3, &m);
    }
    void GPDevToWorld2(const int32_t in[2], GPOINT2D* out)
    {
        MSGS_GPConvert m{const_cast<int32_t*>(in), out};
        Msg(MSG_GPDevToWorld2, &m);
    }
    void GPDevToWorld3(const int32_t in[2], GPOINT3D* out)
    {
        MSGS_GPConvert m{const_cast<int32_t*>(in), out};
        Msg(MSG_GPDevToWorld3, &m);
    }
    int32_t GPLengthToPixels(double length) { return MsgI32(Msg(MSG_GPLengthToPixels, &length)); }
    double GPUnitsPerPixel()
    {
        double u = 0.0;
        Msg(MSG_GPUnitsPerPixel, &u);
        return u;
    }
    uint32_t GPSetLineColor(uint32_t c) { return MsgU32(Msg(MSG_GPSetLineColor, MsgParm(c))); }
    uint32_t GPSetFillColor(uint32_t c) { return MsgU32(Msg(MSG_GPSetFillColor, MsgParm(c))); }
    uint32_t GPSetTextColor(uint32_t c) { return MsgU32(Msg(MSG_GPSetTextColor, MsgParm(c))); }
    uint32_t GPGetLineColor() { return MsgU32(Msg(MSG_GPGetLineColor, nullptr)); }
    uint32_t GPGetFillColor() { return MsgU32(Msg(MSG_GPGetFillColor, nullptr)); }
    uint32_t GPGetTextColor() { return MsgU32(Msg(MSG_GPGetTextColor, nullptr)); }
    void GPSetLineWeight(uint32_t px) { Msg(MSG_GPSetLineWeight, MsgParm(px)); }
    ITMStack* GPGetTMStack() { return static_cast<ITMStack*>(Msg(MSG_GPGetTMStack, nullptr)); }
    TMATD* GPGetViewMatrix() { return static_cast<TMATD*>(Msg(MSG_GPGetViewMatrix, nullptr)); }
    IDraw* GPGetDraw() { return static_cast<IDraw*>(Msg(MSG_GPGetDraw, nullptr)); }
    void GPLine2(double x1, double y1, double x2, double y2)
    {
        GLINE2D l{{x1, y1}, {x2, y2}};
        Msg(MSG_GPLine2, &l);
    }
    void GPLine3(const GPOINT3D& p1, const GPOINT3D& p2)
    {
        GLINE3D l{p1, p2};
        Msg(MSG_GPLine3Pts, &l);
    }
    void GPPolyline2(uint32_t n, GPOINT2D* pts)
    {
        MSGS_GPPointList2 m{n, pts};
        Msg(MSG_GPPolyline2, &m);
    }
    void GPFillPolygon2(uint32_t n, GPOINT2D* pts)
    {
        MSGS_GPPointList2 m{n, pts};
        Msg(MSG_GPFillPolygon2, &m);
    }
    // Rectangles from the top-left corner (x, y) to (x + w, y - h); the
    // round forms take the corner radius in world units, the frame its
    // fixed style, the styled forms the drawing's item style.
    void GPRect2(double x, double y, double w, double h)
    {
        MSGS_GPRect2 m{x, y, w, h};
        Msg(MSG_GPRect2, &m);
    }
    void GPFillRect2(double x, double y, double w, double h)
    {
        MSGS_GPRect2 m{x, y, w, h};
        Msg(MSG_GPFillRect2, &m);
    }
    void GPStyledRect2(double x, double y, double w, double h)
    {
        MSGS_GPRect2 m{x, y, w, h};
        Msg(MSG_GPStyledRect2, &m);
    }
    void GPRoundRect2(double x, double y, double w, double h, double radius)
    {
        MSGS_GPRoundRect2 m{x, y, w, h, radius};
        Msg(MSG_GPRoundRect2, &m);
    }
    void GPFillRoundRect2(double x, double y, double w, double h, double radius)
    {
        MSGS_GPRoundRect2 m{x, y, w, h, radius};
        Msg(MSG_GPFillRoundRect2, &m);
    }
    void GPStyledRoundRect2(double x, double y, double w, double h, double radius)
    {
        MSGS_GPRoundRect2 m{x, y, w, h, radius};
        Msg(MSG_GPStyledRoundRect2, &m);
    }
    static constexpr int32_t kGPFrameStyle = 8;
    void GPFrame2(double x, double y, double w, double h)
    {
        MSGS_GPFrame2 m{x, y, w, h, kGPFrameStyle};
        Msg(MSG_GPFrame2, &m);
    }
    void GPStyledCircle2(const GCIR2D& c) { Msg(MSG_GPStyledCircle2, const_cast<GCIR2D*>(&c)); }
    void GPStyledEllipse2(const GELIP2D& e) { Msg(MSG_GPStyledEllipse2, const_cast<GELIP2D*>(&e)); }
    void GPStyledPolygon2(uint32_t n, GPOINT2D* pts, GEXT3* box)
    {
        MSGS_GPShadowPolygon2 m{n, pts, box};
        Msg(MSG_GPStyledPolygon2, &m);
    }
    // Text in a drawing font inside the box corners[0] (top left) to
    // corners[1] (bottom right): no selection, no caret, no character
    // boxes; the flag and the alignment are the processor's to read.
    bool GPFontText2(IMObject* font, IStr* text, const GPOINT2D* corners, uint8_t flag, uint32_t alignment,
        double height)
    {
        double rect[4] = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        MSGS_GPFontText2 m{font, height, text, rect, flag, nullptr, nullptr, nullptr, alignment};
        return MsgBool(Msg(MSG_GPFontText2, &m));
    }
    void GPBeginGroup() { Msg(MSG_GPBeginGroup, nullptr); }
    void GPEndGroup() { Msg(MSG_GPEndGroup, nullptr); }
    void GPClearPoints() { Msg(MSG_GPClearPoints, nullptr); }
    void GPAddPoint3(const GPOINT3D* p) { Msg(MSG_GPAddPoint3, const_cast<GPOINT3D*>(p)); }
    void GPFillPoints() { Msg(MSG_GPFillPoints, nullptr); }
};

// The drawing engine: a new engine with one reference for the owner control
// (may be null), or null when memory runs out. Until the owner binds it with
// MSG_GPSetDevice nothing may be drawn.
DRAWKIT_API IGeoProc* MakeGDraw(IControl* owner);

// The extents processor: draws nothing and grows a 3-D box (MSG_GPGetExtents)
// around every primitive it is sent, through its own model-transform stack.
// A new processor has an empty box and one reference; null when memory runs
// out.
DRAWKIT_API IGeoProc* MakeGExtents();

// The pick processors: tested against a pixel box of the view's drawing
// engine (which must outlive them and does every conversion). The point form
// boxes 4 pixels around the point's pixel, the window form spans the two
// corners' pixels. Null when memory runs out or without a view or a point.
DRAWKIT_API IGeoProc* MakeGPick(IGeoProc* view, const GPOINT3D* pt);
DRAWKIT_API IGeoProc* MakeGPick(IGeoProc* view, const GPOINT3D* p1, const GPOINT3D* p2);
