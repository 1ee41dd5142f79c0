#pragma once
// A fill-style entry as editors, pages and the drawing engine see it: the
// ids it answers (basekit/protocol/FStyleMsgs.h) wrapped, and the records
// that MSG_FStyleGetRec points to. Every record begins with the name; the
// editors change a record in place and then tell their owner.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/protocol/FStyleMsgs.h"
#include "drawkit/geoproc/IGeoProc.h"

class IArray;
class IStr;

// The rows of a brush: row y mod 8 serves device row y, and in it the bit
// 0x80 >> (x mod 8) serves device column x.
constexpr uint32_t kFStylePatternRows = 8;

// The record of the hollow, solid and brush kinds (0, 1, 2).
struct FSTYLEREC_PATTERN {
    IStr* name;
    uint16_t index;
    uint16_t flags;        // FSTYLEFLAG_
    uint8_t pattern[kFStylePatternRows];
    uint32_t ownId;        // a copy of the entry's object id
};

// One family of parallel lines of a hatch (kind 3): the lines run at the
// bearing through the offset point, spacing apart, cut into dashes by the
// segments (f32: a positive length is drawn, a negative one is a gap; none
// or null: continuous lines). The family owns its segment array.
struct FSTYLEHATCHFAMILY {
    IArray* segments;
    float bearing;         // radians
    float offsetSide;
    float offsetAlong;
    float patternLength;   // the sum of the segments' absolute lengths
    float spacing;
};

// The record of the hatch kind (3).
struct FSTYLEREC_HATCH {
    IStr* name;
    uint16_t index;
    uint16_t flags;        // FSTYLEFLAG_
    IArray* families;      // of FSTYLEHATCHFAMILY
    double sampleSize;     // world width of the style's sample
    float scale;
    uint32_t ownId;
};

// The record of the symbol kind (5): copies of the named symbol definition
// on a grid of x step by y step, each scaled about the definition's origin
// and turned by the pattern rotation. The xy rotation is kept, not applied.
struct FSTYLEREC_SYMBOL {
    IStr* name;
    uint16_t index;
    uint16_t flags;        // FSTYLEFLAG_
    IStr* symbolName;
    double sampleSize;     // world width of the style's sample
    double xStep;
    double yStep;
    double xScale;
    double yScale;
    double xyRotation;
    double patternRotation; // radians
    uint32_t symbolId;     // the definition found by name; 0 looks again
    uint32_t ownId;
};

// One family of an ACAD hatch (kind 6): as a hatch family, with the dash
// list aligned to whole steps of delta x along the lines and the lines
// delta y apart. The family owns its dash array (f32 elements).
struct FSTYLEACADFAMILY {
    IArray* dashes;
    float angle;           // radians
    float originX;
    float originY;
    double deltaX;
    double deltaY;
};

// The record of the ACAD hatch kind (6): the families come between the
// name and the index.
struct FSTYLEREC_ACADHATCH {
    IStr* name;
    IArray* families;      // of FSTYLEACADFAMILY
    uint16_t index;
    uint16_t flags;        // FSTYLEFLAG_
    double kept1;          // stored and copied; nothing reads them
    double kept2;
    uint32_t keptWord;
    uint32_t ownId;
};

// How the bitmap kind (4) lays its image out in the device rectangle.
enum : uint32_t {
    FSTYLEBMP_STRETCH = 0,
    FSTYLEBMP_TILE = 1,
    FSTYLEBMP_COVER = 2,   // aspect kept, covers the rectangle, cut centred
    FSTYLEBMP_FIT = 3,     // aspect kept, inside the rectangle, centred
    FSTYLEBMP_COPY = 4,    // own size at the top-left corner
};

class IImage;

// The record of the bitmap kind (4). The image is loaded at the first
// paint and released when the style changes; it is never stored.
struct FSTYLEREC_BITMAP {
    IStr* name;
    uint16_t index;
    uint16_t flags;        // FSTYLEFLAG_
    IStr* imageFile;       // the file's name; only its last component is used
    IImage* image;
    uint32_t keptWord1;    // stored and copied; nothing reads them
    uint32_t keptWord2;
    double kept1;
    double kept2;
    uint32_t fillType;     // FSTYLEBMP_
    uint32_t ownId;
};

// The record of the gradient kind (7).
struct FSTYLEREC_GRADIENT {
    IStr* name;
    uint16_t index;
    uint16_t flags;        // FSTYLEFLAG_
    uint32_t gradientType; // direction, 0 to 6
    uint32_t colorType;    // 0 the style's colours, 1 black to fill, 2 fill to white
    uint32_t transfer;     // 0 linear
    uint32_t startColor;
    uint32_t endColor;
    uint32_t secondId;
    uint32_t ownId;
};

struct MSGS_FStyleFill {
    IGeoProc* engine;
    GPOINT2D* corners; // two: top-left and bottom-right, world units
};

struct MSGS_FStylePaint {
    IGeoProc* engine;
    int32_t* rect;     // device rectangle {left, top, right, bottom}
};

class KV_EXPORT IFStyleIB : public IMObject {
public:
    void* FStyleGetRec() { return Msg(MSG_FStyleGetRec, nullptr); }
    uint32_t FStyleGetKind() { return MsgU32(Msg(MSG_FStyleGetKind, nullptr)); }
    uint32_t FStyleGetIndex() { return MsgU32(Msg(MSG_FStyleGetIndex, nullptr)); }
    const char16_t* FStyleGetName() { return static_cast<const char16_t*>(Msg(MSG_FStyleGetName, nullptr)); }
    bool FStyleUsesColor() { return MsgBool(Msg(MSG_FStyleUsesColor, nullptr)); }
    void FStyleSetUsed(bool used) { Msg(MSG_FStyleSetUsed, MsgParmBool(used)); }
    // FSTYLEDEL_: 1 deleted (the entry is gone), 2 protected, 3 in use.
    uint32_t FStyleDelete() { return MsgU32(Msg(MSG_FStyleDelete, nullptr)); }
    void FStyleFill(IGeoProc* engine, GPOINT2D* corners)
    {
        MSGS_FStyleFill m{engine, corners};
        Msg(MSG_FStyleFill, &m);
    }
    bool FStylePaint(IGeoProc* engine, int32_t* rect)
    {
        MSGS_FStylePaint m{engine, rect};
        return MsgBool(Msg(MSG_FStylePaint, &m));
    }
};
