#pragma once
// What geometry processors answer (message class 0xC00, ids 0xC00-0xCFF):
// drawing objects never draw, measure or pick themselves; they send
// world-coordinate primitives to a processor, and what happens to them
// depends on the processor (the drawing engine puts them on a device, the
// extents and pick processors measure and test them). One block serves all
// processors, so one entity routine draws, measures and picks. Ids a
// processor does not answer yield 0; the 3-D form of a primitive has the 2-D
// id plus 50. Declared here only; the processors, their view IGeoProc and
// the records are in drawkit/geoproc.
//
// The drawing engine's two clippers reuse part of the block with meanings of
// their own (see the end of this file): the engine keeps them as members and
// talks to them through their own views only, so a clipper is never sent a
// processor id nor a processor a clipper id.

#include <cstdint>

// The processors.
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
    // The same id as the closed shapes ask it: while a group is open the
    // outlines drawn belong to one area that the group fills, so a shape
    // inside it sends its outline and no fill of its own.
    MSG_GPNoFill = MSG_GPInGroup,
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
    MSG_GPImageRec2 = 3282,          // MSGS_GPImageRec2* (the line clipper gives 3282 its own meaning)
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

// The names the drawing objects use. A container raises the colour lock
// while its members draw, so that they take its colours; the shadow forms
// draw a shape in the drawing's item style.
constexpr uint32_t MSG_GPPushNoDraw = MSG_GPLockColors;
constexpr uint32_t MSG_GPPopNoDraw = MSG_GPUnlockColors;
constexpr uint32_t MSG_GPStyledRect2 = MSG_GPShadowRect2;
constexpr uint32_t MSG_GPStyledRoundRect2 = MSG_GPShadowRoundRect2;
constexpr uint32_t MSG_GPStyledCircle2 = MSG_GPShadowCircle2;
constexpr uint32_t MSG_GPStyledEllipse2 = MSG_GPShadowEllipse2;
constexpr uint32_t MSG_GPStyledPolygon2 = MSG_GPShadowPolygon2;

// The line clipper: clips 3-D segments against an axis-aligned box.
enum : uint32_t {
    MSG_GPLClipSegment = 3282,       // MSGS_GPLClip {box, GPOINT3D[2]} in place -> 1 when part lies in the box
    MSG_GPLClipTestSegment = 3283,   // the same on a copy: the caller's points stay
    MSG_GPLClipPointInBox = 3284,    // MSGS_GPLClip {box, GPOINT3D*} -> 1 inside (faces included)
    MSG_GPLClipBoxOutside = 3285,    // MSGS_GPLClipBox -> 1 when the box lies beyond one face
};

// The fill clipper: collects the loose pieces of one filled area and gives
// them back to its output engine as rings.
enum : uint32_t {
    MSG_GPFClipAddRing2 = 3292,      // MSGS_GPFillRing {GPOINT2D*, n}
    MSG_GPFClipAddRing3 = 3293,      // MSGS_GPFillRing {GPOINT3D*, n}
    MSG_GPFClipAddChain2 = 3294,     // MSGS_GPFillRing {GPOINT2D*, n}
    MSG_GPFClipAddChain3 = 3295,     // MSGS_GPFillRing {GPOINT3D*, n}
    MSG_GPFClipReset = 3296,
    MSG_GPFClipRelink = 3297,
    MSG_GPFClipAfterRelink = 3298,
    MSG_GPFClipOutline = 3299,
    MSG_GPFClipFill = 3300,
    MSG_GPFClipFeedPoints = 3301,    // double[4] out {min x, max y, max x, min y} -> 1 when a vertex is visible
};
