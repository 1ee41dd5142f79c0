#pragma once
// The geometry-processor protocol: drawing objects never draw, measure or
// pick themselves; they send world-coordinate primitives to an IGeoProc, and
// what happens to them depends on the processor (the drawing engine puts them
// on a device, the extents and pick processors measure and test them). One
// message block (class 0xC00) serves all processors, so one entity routine
// draws, measures and picks. Ids a processor does not answer yield 0.
//
// Records here are in-process structs with natural layout; the 3-D form of a
// primitive has the 2-D id plus 50.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"
#include "basekit/geometry/IGCurve.h"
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

enum : uint32_t {
    // Device and view (drawing engine).
    MSG_GPSetDevice = 3072,          // MSGS_GPSetDevice*
    MSG_GPSetView = 3073,            // GVIEW* or null (re-fit)
    MSG_GPPanPixels = 3074,          // MSGS_GPPanPixels*
    MSG_GPPanView = 3075,            // GPOINT3D* along the screen axes, z towards the viewer
    MSG_GPZoomAt = 3076,             // MSGS_GPZoomAt*
    MSG_GPSetCentre = 3077,          // GPOINT3D*
    MSG_GPZoomBox = 3078,            // GEXT3*
    MSG_GPStdView = 3079,            // MSGS_GPStdView*
    MSG_GPGetExtents = 3080,         // -> GEXT3REC* (extents processor)
    MSG_GPResetExtents = 3081,       // (extents processor)
    MSG_GPRefresh = 3083,            // the owner control presents its image
    MSG_GPGetViewRect = 3084,        // MSGS_GPViewRect*
    MSG_GPGetViewInfo = 3085,        // MSGS_GPViewInfo*
    MSG_GPGetPickHit = 3086,         // -> hit flag (pick processor)
    MSG_GPResetPick = 3087,          // (pick processor)
    MSG_GPGetView = 3088,            // -> GVIEW*
    MSG_GPIsExtents = 3089,          // -> 1 from the extents processor
    MSG_GPIsPick = 3090,             // -> 1 from the pick processor
    MSG_GPIsDraw = 3091,             // -> 1 from the drawing engine
    MSG_GPDevToWorld2 = 3092,        // MSGS_GPConvert {int[2]*, GPOINT2D*} -> 1
    MSG_GPWorldToDev2 = 3093,        // MSGS_GPConvert {GPOINT2D*, int[2]*} -> 1
    MSG_GPDevToWorld3 = 3094,        // MSGS_GPConvert {int[2]*, GPOINT3D*} -> 1
    MSG_GPWorldToDev3 = 3095,        // MSGS_GPConvert {GPOINT3D*, int[2]*} -> 1
    MSG_GPProjectXY = 3096,          // GPOINT3D* in place
    MSG_GPLengthToPixels = 3097,     // double* -> int pixels
    MSG_GPUnitsPerPixel = 3098,      // double* out -> 1
    MSG_GPIsBoxOutside = 3099,       // GEXT3REC* -> 1 / 0
    MSG_GPGetResolution = 3100,      // -> int pixels per inch
    MSG_GPGetViewReqSize = 3101,     // GVIEW* out: width and height as requested
    MSG_GPThreePixels = 3102,        // double* out -> 1
    MSG_GPSetEntity = 3103,          // entity or null
    MSG_GPSetDoc = 3104,             // document
    MSG_GPGetEntity = 3105,          // -> entity
    MSG_GPSetHitEnt = 3106,          // (pick processor)
    MSG_GPGetPickEnt = 3107,         // (pick processor)
    MSG_GPSetPickEnt = 3108,         // (pick processor)
    MSG_GPGetControl = 3109,         // -> IControl* owner
    MSG_GPInGroup = 3110,            // -> 1 while a primitive group is open
    MSG_GPSetFill = 3111,            // MSGS_GPSetFill*
    MSG_GPSetLineColor = 3112,       // colour -> previous colour, 0 when unchanged
    MSG_GPSetFillColor = 3113,       // colour -> as 3112
    MSG_GPSetTextColor = 3114,       // colour -> as 3112
    MSG_GPGetLineColor = 3115,
    MSG_GPGetFillColor = 3116,
    MSG_GPGetTextColor = 3117,
    MSG_GPLockColors = 3118,
    MSG_GPUnlockColors = 3119,
    MSG_GPUnitsPerInch = 3120,       // double* out
    MSG_GPSetDirectFill = 3121,      // fill-definition record or null
    MSG_GPGetTMStack = 3122,         // -> ITMStack*
    MSG_GPTMChanged = 3123,
    MSG_GPGetViewMatrix = 3124,      // -> TMATD* world to view space
    MSG_GPGetInvViewMatrix = 3125,   // -> TMATD* view space to world
    MSG_GPGetViewBox = 3126,         // double[4] out {left, top, right, bottom}
    MSG_GPGetBkColor = 3127,
    MSG_GPSetBkColor = 3128,
    MSG_GPGetDraw = 3129,            // -> IDraw*
    MSG_GPGetPickMode = 3130,        // (pick processor)
    MSG_GPSetPickMode = 3131,        // (pick processor)
    MSG_GPXHCsr2 = 3132,             // GPOINT3D*: cursors
    MSG_GPXHCsr3 = 3133,
    MSG_GPPickCsr = 3134,
    MSG_GPLineCsr = 3135,            // MSGS_GPLineCsr*
    MSG_GPWinCsr = 3136,             // MSGS_GPWinCsr*
    MSG_GPWinRect3 = 3137,           // MSGS_GPWinRect3* -> GPOINT3D[5]
    MSG_GPWinPlane3 = 3138,          // GPLANE3* or null -> GPOINT3D[5]
    MSG_GPSetLineStyle = 3142,       // ILStyleIB* or null
    MSG_GPGetLineStyle = 3143,
    MSG_GPSetLineWeight = 3144,      // pixels
    MSG_GPGetLineWeight = 3145,
    MSG_GPSetLinePattern = 3146,     // line-pattern record or null
    MSG_GPSetStyleSource = 3147,     // IMObject* or null
    MSG_GPToggleNoModelTM = 3148,    // -> new state
    MSG_GPClear = 3152,              // colour
    MSG_GPFillBackground = 3153,     // MSGS_GPFillBackground*

    // Primitives.
    MSG_GPRect2 = 3154,              // MSGS_GPRect2*
    MSG_GPFillRect2 = 3155,          // MSGS_GPRect2*
    MSG_GPRoundRect2 = 3156,         // MSGS_GPRoundRect2*
    MSG_GPFillRoundRect2 = 3157,     // MSGS_GPRoundRect2*
    MSG_GPFrame2 = 3158,             // MSGS_GPFrame2*
    MSG_GPColorFrame2 = 3159,        // MSGS_GPColorFrame2*
    MSG_GPBeginShadow = 3162,        // GEXT3* or null
    MSG_GPEndShadow = 3163,
    MSG_GPShadowRect2 = 3164,
    MSG_GPShadowRoundRect2 = 3165,
    MSG_GPShadowCircle2 = 3166,
    MSG_GPShadowEllipse2 = 3167,
    MSG_GPShadowPolygon2 = 3168,     // MSGS_GPShadowPolygon2*
    MSG_GPPoint2 = 3172,             // GPOINT2D*
    MSG_GPLine2 = 3173,              // GLINE2D*
    MSG_GPLine2XY = 3174,            // MSGS_GPLineXY2*
    MSG_GPPolyline2 = 3175,          // MSGS_GPPointList2*
    MSG_GPPolygon2 = 3176,           // MSGS_GPPointList2*
    MSG_GPFillPolygon2 = 3177,       // MSGS_GPPointList2*
    MSG_GPCircle2 = 3178,            // GCIR2D*
    MSG_GPFillCircle2 = 3179,        // GCIR2D*
    MSG_GPArc2 = 3180,               // GARC2D*
    MSG_GPEllipse2 = 3181,           // GELIP2D*
    MSG_GPFillEllipse2 = 3182,       // GELIP2D*
    MSG_GPEllArc2 = 3183,            // GELA2D*
    MSG_GPText2 = 3184,              // MSGS_GPText2*
    MSG_GPFontText2 = 3192,          // MSGS_GPFontText2* -> 1 drawn
    MSG_GPFontTextExt2 = 3193,       // MSGS_GPFontTextExt2* -> 1 measured
    MSG_GPFontIdText2 = 3194,        // MSGS_GPFontIdText2*
    MSG_GPFillTriangles2 = 3202,     // MSGS_GPTriangles2*
    MSG_GPTextRec2 = 3203,           // MSGS_GPTextRec2*
    MSG_GPPoint3 = 3222,             // GPOINT3D*
    MSG_GPLine3 = 3223,              // GLINE3D*
    MSG_GPLine3Pts = 3224,           // GLINE3D*
    MSG_GPPolyline3 = 3225,          // MSGS_GPPointList3*
    MSG_GPPolygon3 = 3226,           // MSGS_GPPointList3*
    MSG_GPFillPolygon3 = 3227,       // MSGS_GPPointList3*
    MSG_GPCircle3 = 3228,            // GCIR3D*
    MSG_GPFillCircle3 = 3229,        // GCIR3D*
    MSG_GPArc3 = 3230,               // GARC3D*
    MSG_GPEllipse3 = 3231,           // GELIP3D*
    MSG_GPFillEllipse3 = 3232,       // GELIP3D*
    MSG_GPEllArc3 = 3233,            // GELA3D*
    MSG_GPText3 = 3234,              // MSGS_GPText3*

    // Groups and the point buffer.
    MSG_GPBeginGroup = 3272,
    MSG_GPEndGroup = 3273,
    MSG_GPClearPoints = 3274,
    MSG_GPAddPoint3 = 3275,          // GPOINT3D* or null (end of ring)
    MSG_GPFillPoints = 3276,

    MSG_GPBox3 = 3278,               // GPOINT3D*: the box from the origin to the point
    MSG_GPImage2 = 3279,             // MSGS_GPImage2*
    MSG_GPImageAt2 = 3280,           // MSGS_GPImageAt2*
    MSG_GPImageRot2 = 3281,          // MSGS_GPImageRot2*
    MSG_GPImageRec2 = 3282,          // MSGS_GPImageRec2*

    // Selection handles (the fill clipper gives these ids its own meanings).
    MSG_GPDrawHandles = 3292,        // MSGS_GPDrawHandles*
    MSG_GPHitHandle = 3293,          // MSGS_GPHitHandle*
    MSG_GPAwayFromPoint = 3294,      // MSGS_GPPointNear*
    MSG_GPDrawHandle = 3295,         // GPOINT2D*
    MSG_GPPointInBox = 3296,         // MSGS_GPPointNear*
    MSG_GPGetViewSize = 3297,        // MSGS_GPViewSize*
    MSG_GPSaveBits = 3302,           // sent to the owner control
    MSG_GPRestoreBits = 3303,        // sent to the owner control
    MSG_GPGetDeviceInfo = 3304,      // -> DEVICE*
};

// Messages of other classes that the processors answer.
enum : uint32_t {
    MSG_ViewSetSheet = 26639,
    MSG_ViewGetSheet = 26640,
    MSG_ViewSetClearMode = 26641,
    MSG_ViewGetClearMode = 26642,
};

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
