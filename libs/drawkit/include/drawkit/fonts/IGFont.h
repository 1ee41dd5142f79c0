#pragma once
// Drawing fonts: text in a drawing is drawn as geometry. A drawing font turns
// a string and a text geometry record into primitives sent to a geometry
// processor, so text zooms, rotates, clips, picks and measures like any other
// geometry. The font manager (slot 16, hFontMgr) finds or loads a font by its
// file name and keeps every font it ever made in one list, the default font
// ("arial.ttf", a TrueType face) first.
//
// The font ids the geometry processors send (width, box outlines, drawing)
// are declared with the processors; the rest are here.

#include <cstdint>

#include "basekit/lists/CLList.h"
#include "basekit/protocol/GFontMsgs.h"
#include "drawkit/core/Export.h"
#include "drawkit/geoproc/GeoServices.h"

// The 21 alignment codes: the nine points of the text box, two points 0.2
// text heights beside it at mid height, five each 0.2 heights below and above.
enum : uint32_t {
    kFontAlignBottomLeft = 0,
    kFontAlignBottomRight = 2,
    kFontAlignMiddleCenter = 4,
    kFontAlignTopLeft = 6,
    kFontAlignTopRight = 8,
    kFontAlignBelowFarLeft = 11,
    kFontAlignBelowFarRight = 15,
    kFontAlignAboveFarLeft = 16,
    kFontAlignAboveFarRight = 20,
    kFontAlignCodes = 21,
};

struct MSGS_FontAlignPt {
    GTEXTGEOM* geom;
    double width;
    uint32_t code;
    void* out;          // GPOINT2D* or GPOINT3D*
};

// A drawing font as callers use it; every id can also be sent with Msg. A
// font is also a node of the manager's list, so the view derives from the
// list node it is built on.
class KV_EXPORT IGFont : public CLList {
public:
    double FontTextWidth(IGeoProc* gp, GTEXTGEOM* geom, const char16_t* text)
    {
        double w = 0.0;
        MSGS_FontMeasure m{gp, geom, text, &w};
        Msg(MSG_FontTextWidth, &m);
        return w;
    }
    void FontDraw2(IGeoProc* gp, GTEXTGEOM* geom, const char16_t* text)
    {
        MSGS_FontDraw m{gp, geom, text};
        Msg(MSG_FontDraw2, &m);
    }
    void FontAlignPt2(GTEXTGEOM* geom, double width, uint32_t code, GPOINT2D* out)
    {
        MSGS_FontAlignPt m{geom, width, code, out};
        Msg(MSG_FontAlignPt2, &m);
    }
    void FontBox2(GTEXTGEOM* geom, double width, GPOINT2D out[5])
    {
        MSGS_FontBox m{geom, width, out};
        Msg(MSG_FontBox2, &m);
    }
    const char16_t* FontAlignName(uint32_t code)
    {
        return static_cast<const char16_t*>(Msg(MSG_FontAlignName, MsgParm(code)));
    }
    const char16_t* FontName() { return static_cast<const char16_t*>(Msg(MSG_FontName, nullptr)); }
};

// Makes the font manager with its list and the default font, stores it in
// slot 16 and returns it (the slot's reference); null when memory runs out.
DRAWKIT_API IMObject* MakeFontMgr();
