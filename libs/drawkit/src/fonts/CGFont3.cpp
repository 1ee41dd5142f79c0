// The TrueType drawing font: sizing a layout object from the text geometry,
// measuring on the processor's surface, and placing the text on the device.
#include "fonts/CGFont3.h"

#include <cmath>

#include "basekit/core/GPTable.h"
#include "basekit/geometry/GeomBasic.h"
#include "basekit/images/IImage.h"
#include "panekit/controls/IControl.h"
#include "panekit/fonts/IIntFontMgr.h"
#include "panekit/render/IDraw.h"
#include "panekit/text/IFont2.h"
#include "panekit/typeface/IFontMgr2.h"

namespace {

constexpr double kPi = 3.141592654;
// A face's pixel size is the text height sized up by this factor.
constexpr double kSizeFactor = 1.4;
constexpr int32_t kMinPixelSize = 2;
constexpr int32_t kMaxPixelSize = static_cast<int32_t>(kIntFaceMaxPixelSize);
constexpr double kFullTurnTenths = 3600.0;
// Rotated text is placed with a narrowed box: the layout's width includes
// the slant of its height.
constexpr double kRotatedWidthCut = 0.3;
constexpr double kRotatedHeight = 0.6;
// Processors that have no view scale (the extents and pick processors) are
// measured at this pixel size on a small surface of the font's own.
constexpr int32_t kMeasurePixels = 100;
constexpr uint32_t kOwnSurfaceSize = 16;

int32_t PixelSize(double height, double unitsPerPixel)
{
    const double px = height * kSizeFactor / unitsPerPixel;
    if (!(px >= kMinPixelSize))
        return kMinPixelSize;
    return px >= kMaxPixelSize ? kMaxPixelSize : static_cast<int32_t>(px);
}

uint32_t AngleTenths(double angle)
{
    const double tenths = angle * 10.0 * 180.0 / kPi;
    if (!(tenths >= 0.0) || tenths >= kFullTurnTenths)
        return 0;
    return static_cast<uint32_t>(tenths);
}

} // namespace

CGFont3::CGFont3(ILList* list, const char16_t* name) : CGFont(list, name)
{
    if (IMObject* intFonts = pgp[hIntFontMgr])
        m_defaultText = static_cast<IMObject*>(intFonts->Msg(MSG_IntFontGetFont, nullptr));
    if (auto* faces = GPObj<IFontMgr2>(hFontMgr2))
        m_textObj = AsView<IFont2>(faces->FontMgrMakeText(name, nullptr));
    m_loaded = m_defaultText ? 1 : 0;
}

CGFont3::~CGFont3()
{
    if (m_textObj)
        m_textObj->Release();
    if (m_defaultText)
        m_defaultText->Release();
    if (m_ownDraw)
        m_ownDraw->Release();
    if (m_ownImage)
        m_ownImage->Release();
}

void* CGFont3::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FontDraw2: return OnDraw(MPPTR);
    case MSG_FontTextWidth: return OnTextWidth(MPPTR);
    case MSG_FontGetTTFont: return m_textObj;
    case MSG_GPFontText2:
    case MSG_GPFontTextExt2:
    case MSG_TextDraw:
    case MSG_TextExtent:
    case MSG_TextDrawUnwrapped: return ToDefaultText(MSGID, MPPTR);
    case MSG_TextFaceName: return OnFaceName();
    // Text in 3-D has no TrueType rendering.
    case MSG_FontTextWidth3:
    case MSG_FontDraw3:
    case MSG_FontDrawRec: return IM_RTN_NOTHING;
    }
    return MSGFWDBASE(CGFont, MSGID);
}

void* CGFont3::ToDefaultText(MSGDISPATCH)
{
    return m_defaultText ? MSGFWD(m_defaultText, MSGID) : IM_RTN_NOTHING;
}

void* CGFont3::OnFaceName()
{
    return m_textObj ? m_textObj->Msg(MSG_TextFaceName, nullptr) : IM_RTN_NULL;
}

IDraw* CGFont3::OwnSurface()
{
    if (m_ownDraw)
        return m_ownDraw;
    m_ownImage = MakeImage(kOwnSurfaceSize, kOwnSurfaceSize);
    if (m_ownImage)
        m_ownDraw = MakeDraw(m_ownImage);
    return m_ownDraw;
}

bool CGFont3::Size(IGeoProc* gp, const GTEXTGEOM* geom, Sizing* out)
{
    if (!m_textObj || !gp || !geom)
        return false;
    double upp = 0.0;
    const bool scaled = MsgBool(gp->Msg(MSG_GPUnitsPerPixel, &upp)) && upp > 0.0 && std::isfinite(upp);
    int32_t pixels = 0;
    if (scaled) {
        pixels = PixelSize(geom->height, upp);
        out->draw = static_cast<IDraw*>(gp->Msg(MSG_CtlGetDraw, nullptr));
    } else {
        // No view scale: measure at a fixed size on the font's own surface and
        // scale the result to the text height.
        pixels = kMeasurePixels;
        upp = geom->height * kSizeFactor / kMeasurePixels;
        out->draw = OwnSurface();
    }
    out->unitsPerPixel = upp;
    m_unitsPerPixel = upp;
    m_draw = out->draw;
    // The layout object's second word spaces the lines of a text; a drawing
    // text has no horizontal stretch through it, so the width factor is not
    // sent.
    m_textObj->TextSetFont(static_cast<uint32_t>(pixels), 0, AngleTenths(geom->angle));
    return out->draw != nullptr;
}

bool CGFont3::MeasurePixels(const Sizing& s, const char16_t* text, int32_t* w, int32_t* h)
{
    SIZE extent{0, 0};
    SIZE line{0, 0};
    m_textObj->TextExtent(s.draw, text, &extent, &line);
    *w = extent.cx;
    *h = extent.cy;
    return true;
}

void* CGFont3::OnTextWidth(MSGP)
{
    MPARMPTR(const MSGS_FontMeasure*, m);
    if (!m || !m->width)
        return IM_RTN_NOTHING;
    *m->width = 0.0;
    Sizing s;
    if (!m->text || !Size(m->engine, m->geom, &s))
        return IM_RTN_NOTHING;
    int32_t w = 0, h = 0;
    MeasurePixels(s, m->text, &w, &h);
    *m->width = w * s.unitsPerPixel;
    return IM_RTN_NOTHING;
}

void* CGFont3::OnDraw(MSGP)
{
    MPARMPTR(const MSGS_FontDraw*, m);
    Sizing s;
    if (!m || !m->text || !Size(m->engine, m->geom, &s))
        return IM_RTN_NOTHING;
    // Only a processor with a surface of its own is drawn on.
    if (s.draw == m_ownDraw)
        return IM_RTN_NOTHING;
    int32_t pw = 0, ph = 0;
    MeasurePixels(s, m->text, &pw, &ph);
    double w = pw * s.unitsPerPixel;
    double h = ph * s.unitsPerPixel;
    const GTEXTGEOM* g = m->geom;
    if (g->angle != 0.0) {
        w -= kRotatedWidthCut * h;
        h *= kRotatedHeight;
    }
    const GPOINT2D p = AlignOffset(g->align, w, h);
    double dx = -p.x;
    double dy = -p.y;
    Rotate2(g->angle, &dx, &dy);
    int32_t dev[2] = {0, 0};
    m->engine->GPWorldToDev2(GPOINT2D{g->insertPt.x + dx, g->insertPt.y + dy}, dev);
    m_textObj->TextMoveTo(dev[0], dev[1]);
    m_textObj->TextDrawUnwrapped(s.draw, m->text);
    return IM_RTN_NOTHING;
}
