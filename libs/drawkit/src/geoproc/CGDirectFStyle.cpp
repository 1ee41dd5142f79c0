/*
 * Fills an area with a style read from a fill-definition record. OnSetDirect checks the record and
 * copies the one field its kind needs; a bitmap or symbol name then asks the style source, or the
 * image maker, for what it names, while a refused record sets the kind back to -1 so the style
 * reports itself as solid. OnFill takes the engine and two world corners and dispatches on the
 * kind. A brush is painted in device pixels, hatch families become world lines walked row by row
 * in a frame turned to each family's angle, and a bitmap is placed in device pixels by its mode. A
 * symbol is drawn once per grid cell under a pushed transform. Every walk over rows, dashes or
 * cells is capped, so a huge area or a tiny step ends.
 */
#include "geoproc/CGDirectFStyle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "basekit/arrays/IArray.h"
#include "basekit/geometry/GeomBasic.h"
#include "basekit/geometry/GeomInt.h"
#include "basekit/geometry/GeomXform.h"
#include "basekit/geometry/ITMStack.h"
#include "basekit/images/IImage.h"
#include "basekit/strings/IStr.h"
#include "panekit/controls/IControl.h"
#include "panekit/render/IDraw.h"

namespace {

// What MSG_FStyleGetKind answers for brush, hatch, bitmap and symbol.
constexpr uint32_t kKindTable[4] = {2, 3, 4, 4};
constexpr uint32_t kDashGrow = 16;
// The most characters of a bitmap or symbol name that are compared and kept; both name buffers
// hold one more for the terminating zero.
constexpr uint32_t kNameUnits = 260;
// A hatch family offset of each field inside its 18 bytes.
constexpr size_t kHatchSpacingAt = 2;
constexpr size_t kHatchAngleAt = 6;
constexpr size_t kHatchOriginXAt = 10;
constexpr size_t kHatchOriginYAt = 14;
// Rows and cells a fill walks at most: steps are walked at one pixel or more,
// and an area far larger than any device must not walk without end.
constexpr double kMaxHatchRows = 65536.0;
constexpr double kMaxSymbolCells = 1048576.0;
// Far from the origin a small step no longer changes a double: every walk
// also counts its steps against these limits so that it ends.
constexpr uint64_t kMaxRowSteps = uint64_t(kMaxHatchRows) + 1;
// The step counters stop at one past the caps, so a walk whose coordinate no longer grows still
// ends after that many iterations.
constexpr uint64_t kMaxCellSteps = uint64_t(kMaxSymbolCells) + 1;

// memcpy reads a float at any byte offset, since the record's fields need not be aligned for
// float.
float FloatAt(const uint8_t* p, size_t at)
{
    float f;
    std::memcpy(&f, p + at, sizeof f);
    return f;
}

// Checks n consecutive floats from at. For example, at 2 with n 4 covers bytes 2 to 17 of an
// 18-byte hatch family: spacing, angle, origin x and origin y.
bool FloatsFinite(const uint8_t* p, size_t at, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(FloatAt(p, at + i * sizeof(float))))
            return false;
    }
    return true;
}

// The length of a zero-terminated name inside [at, size), or -1 without its zero.
int NameLength(const uint8_t* data, size_t at, size_t size)
{
    // The scan stops at size, so an unterminated name is answered as -1 and refused instead of
    // being read past the record's data.
    for (size_t i = at; i < size; ++i) {
        if (data[i] == 0)
            return int(i - at);
    }
    return -1;
}

// A bitmap name becomes part of a path: only a bare file name is taken.
bool IsBareName(const char* name)
{
    // An empty name is refused, and so is any name holding a slash, a backslash or "..".
    return name[0] != 0 && !std::strchr(name, '/') && !std::strchr(name, '\\') && !std::strstr(name, "..");
}

// Both corners are mapped to device pixels and then ordered, so left is never above right and top
// is never above bottom, whatever the corner order or a flip in the view.
RECT DeviceRect(IGeoProc* g, const GPOINT2D& a, const GPOINT2D& b)
{
    int32_t pa[2], pb[2];
    g->GPWorldToDev2(a, pa);
    g->GPWorldToDev2(b, pb);
    return RECT{std::min(pa[0], pb[0]), std::min(pa[1], pb[1]), std::max(pa[0], pb[0]), std::max(pa[1], pb[1])};
}

} // namespace

// When the dash array or the name string could not be made, the style is released at once, so a
// caller gets either a usable style or null.
IFStyleIB* MakeCGDirectFStyle()
{
    auto* style = new (std::nothrow) CGDirectFStyle();
    if (style && !style->IsUsable()) {
        style->Release();
        return nullptr;
    }
    return style;
}

CGDirectFStyle::CGDirectFStyle()
    : m_hatchDashes(MakeArray(sizeof(float), kDashGrow, alignof(float))), m_nameText(MakeStr())
{
    // The dash list starts as one drawn dash of length 1, which HatchRow treats as all drawn, so
    // each hatch row goes out as a single line.
    if (m_hatchDashes) {
        const float one = 1.0f;
        m_hatchDashes->ArrayAppend(&one, 1);
    }
}

CGDirectFStyle::~CGDirectFStyle()
{
    if (m_hatchDashes)
        m_hatchDashes->Release();
    if (m_image)
        m_image->Release();
    if (m_nameText)
        m_nameText->Release();
}

void* CGDirectFStyle::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GPSetStyleSource: m_source = static_cast<IMObject*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_FStyleSetDirect: return OnSetDirect(MPPTR);
    case MSG_FStyleGetKind: return OnGetKind();
    case MSG_FStyleFill: return OnFill(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CGDirectFStyle::OnGetKind()
{
    // With no accepted definition the style answers solid, and the engine fills with its fill
    // colour.
    if (m_kind < 0)
        return MRTNVAL(kFStyleKindSolid);
    // The table is indexed by the accepted kind, in the order brush, hatch, bitmap, symbol, which
    // is also the order of kFieldBytes in ReadDefinition.
    return MRTNVAL(kKindTable[m_kind]);
}

// --- definition ---------------------------------------------------------------------

void* CGDirectFStyle::OnSetDirect(MSGP)
{
    MPARMPTR(const uint8_t*, rec);
    // A record that is refused leaves the style plain: the engine fills in the
    // fill colour.
    if (!rec || !ReadDefinition(rec))
        m_kind = -1;
    return IM_RTN_NOTHING;
}

// The record comes from a drawing: every count, offset and number is checked
// before it is used.
bool CGDirectFStyle::ReadDefinition(const uint8_t* rec)
{
    uint32_t size;
    std::memcpy(&size, rec + kDirectFillSizeAt, sizeof size);
    int8_t kind = static_cast<int8_t>(rec[kDirectFillKindAt]);
    int8_t dataAt = static_cast<int8_t>(rec[kDirectFillDataAt]);
    // Only the four kinds are taken. The data must start at or after the header and within the
    // declared size.
    if (kind < DIRECTFILL_BRUSH || kind > DIRECTFILL_SYMBOL)
        return false;
    if (dataAt < int8_t(kDirectFillHeader) || uint32_t(dataAt) > size)
        return false;
    const uint8_t* data = rec + dataAt;
    // len is the number of field bytes the record carries. For example, a size of 40 with data at
    // 16 gives 24, which must not exceed what the kind's buffer holds.
    size_t len = size - uint32_t(dataAt);
    static constexpr size_t kFieldBytes[4] = {kDirectBrushBytes, kDirectHatchBytes, kDirectBitmapBytes,
                                              kDirectSymbolBytes};
    if (len > kFieldBytes[kind])
        return false;
    switch (kind) {
    case DIRECTFILL_BRUSH:
        // Brush and hatch buffers are zeroed first, so a shorter field leaves its missing bytes as
        // zero.
        std::memset(m_brushRows, 0, sizeof m_brushRows);
        std::memcpy(m_brushRows, data, len);
        break;
    case DIRECTFILL_HATCH: {
        // Only whole families are counted. For example, 40 bytes of 18-byte families give 2
        // families; the last 4 bytes are copied but never read.
        size_t families = len / kDirectHatchFamilyBytes;
        // Every family is checked before anything is copied, so a refused record leaves the stored
        // fields alone; only the kind is reset, by OnSetDirect.
        for (size_t f = 0; f < families; ++f) {
            if (!FloatsFinite(data + f * kDirectHatchFamilyBytes, kHatchSpacingAt, 4))
                return false;
        }
        std::memset(m_hatchFamilies, 0, sizeof m_hatchFamilies);
        std::memcpy(m_hatchFamilies, data, len);
        m_hatchCount = families;
        // A new hatch definition sets the dash length back to 1, which HatchFamily uses along x.
        m_dashLength = 1.0f;
        break;
    }
    case DIRECTFILL_BITMAP: {
        // The name must end with a zero inside the data given and must be a bare file name,
        // because it becomes part of a path.
        int n = NameLength(data, kDirectBitmapNameAt, len);
        if (n < 0 || !IsBareName(reinterpret_cast<const char*>(data + kDirectBitmapNameAt)))
            return false;
        std::memcpy(m_bitmapDef, data, len);
        break;
    }
    case DIRECTFILL_SYMBOL:
        // These five floats are the ones FillSymbol reads at byte offsets 0, 4, 8, 12 and 16: the
        // x and y steps, the x and y scales, and the angle.
        if (NameLength(data, kDirectSymbolNameAt, len) < 0 || !FloatsFinite(data, 0, 5))
            return false;
        std::memcpy(m_symbolDef, data, len);
        break;
    }
    // The header and ref are stored only once the field is accepted; the ref is sent to the source
    // with every name.
    std::memcpy(m_fillDef, rec, kDirectFillHeader);
    std::memcpy(&m_ref, rec + kDirectFillRefAt, sizeof m_ref);
    m_kind = kind;
    if (kind == DIRECTFILL_BITMAP)
        RefreshImage(reinterpret_cast<const char*>(m_bitmapDef + kDirectBitmapNameAt));
    else if (kind == DIRECTFILL_SYMBOL)
        RefreshSymbol(reinterpret_cast<const char*>(m_symbolDef + kDirectSymbolNameAt));
    return true;
}

// The same name keeps the loaded image; another one loads anew.
void CGDirectFStyle::RefreshImage(const char* name)
{
    // One pass widens each byte into m_imageName while comparing it with the name held, so it both
    // detects a change and stores the new name. For example, "a.bmp" held and "a.bmp" given keeps
    // same true.
    bool same = true;
    uint32_t i = 0;
    for (; name[i] && i < kNameUnits; ++i) {
        char16_t c = static_cast<unsigned char>(name[i]);
        same = same && m_imageName[i] == c;
        m_imageName[i] = c;
    }
    // The held name must also end here; otherwise it was longer. For example, "ab.bmp" held and
    // "ab" given is not the same.
    same = same && m_imageName[i] == 0;
    m_imageName[i] = 0;
    // An unchanged name with no image loaded is tried again rather than kept empty.
    if (same && m_image)
        return;
    if (m_image)
        m_image->Release();
    m_image = nullptr;
    // With a source, the image comes from the source by name and ref; otherwise it is made from
    // the name formatted into m_nameText.
    if (m_source) {
        MSGS_FStyleSrcName m{m_imageName, m_ref};
        m_image = static_cast<IImage*>(m_source->Msg(MSG_FStyleSrcImage, &m));
        return;
    }
    StrFormat(m_nameText, u"s", u"#%01", m_imageName);
    m_image = MakeImage(m_nameText->StrText());
}

void CGDirectFStyle::RefreshSymbol(const char* name)
{
    // At most kNameUnits characters are compared. The buffer is then terminated at kNameUnits,
    // because strncpy writes no zero when the name is that long.
    bool same = std::strncmp(name, m_symbolName, kNameUnits) == 0;
    std::strncpy(m_symbolName, name, kNameUnits);
    m_symbolName[kNameUnits] = 0;
    // The source is asked only when the name changes. Because the name is stored even without a
    // source, a source set later is not asked for that same name.
    if (!same && m_source) {
        MSGS_FStyleSrcName m{m_symbolName, m_ref};
        m_symbol = static_cast<IMObject*>(m_source->Msg(MSG_FStyleSrcSymbol, &m));
    }
}

// --- painting -----------------------------------------------------------------------

void* CGDirectFStyle::OnFill(MSGP)
{
    MPARMPTR(MSGS_FStyleFill*, pmsg);
    IGeoProc* g = pmsg->engine;
    const GPOINT2D& a = pmsg->corners[0];
    const GPOINT2D& b = pmsg->corners[1];
    // A kind of -1 draws nothing here; that style reports solid and the engine fills it itself.
    switch (m_kind) {
    case DIRECTFILL_BRUSH: FillBrush(g, a, b); break;
    case DIRECTFILL_HATCH: FillHatch(g, a, b); break;
    case DIRECTFILL_BITMAP: FillBitmap(g, a, b); break;
    case DIRECTFILL_SYMBOL: FillSymbol(g, a, b); break;
    }
    return IM_RTN_NOTHING;
}

void CGDirectFStyle::FillBrush(IGeoProc* g, const GPOINT2D& a, const GPOINT2D& b)
{
    IDraw* draw = g->GPGetDraw();
    if (!draw)
        return;
    // The background colour fills the whole device rectangle first. The draw's own fill colour is
    // back in place before the pattern is drawn over it.
    RECT r = DeviceRect(g, a, b);
    uint32_t saved = draw->DrawGetFillColor();
    draw->DrawSetFillColor(MsgU32(g->Msg(MSG_GPGetBkColor, nullptr)));
    draw->DrawFillRect(r);
    draw->DrawSetFillColor(saved);
    draw->DrawPatternRect(r, m_brushRows);
}

void CGDirectFStyle::FillHatch(IGeoProc* g, const GPOINT2D& a, const GPOINT2D& b)
{
    uint32_t savedLine = g->GPGetLineColor();
    // Hatch lines go out through the engine's line message, so the line colour is set to the fill
    // colour for every family and restored afterwards.
    g->GPSetLineColor(g->GPGetFillColor());
    // A step under one device pixel is walked at one pixel.
    double minStep = g->GPUnitsPerPixel();
    for (size_t f = 0; f < m_hatchCount; ++f)
        HatchFamily(g, a, b, m_hatchFamilies + f * kDirectHatchFamilyBytes, minStep);
    g->GPSetLineColor(savedLine);
}

void CGDirectFStyle::HatchFamily(IGeoProc* g, const GPOINT2D& a, const GPOINT2D& b, const uint8_t* family,
                                 double minStep)
{
    double s = FloatAt(family, kHatchSpacingAt);
    double angle = FloatAt(family, kHatchAngleAt);
    double ox = FloatAt(family, kHatchOriginXAt);
    double oy = FloatAt(family, kHatchOriginYAt);
    // Written as !(s > 0.0) so that a zero, negative or NaN spacing all skip the family.
    if (!(s > 0.0))
        return;
    // For example, a spacing of 0.1 units at 0.5 units per pixel is walked at 0.5.
    s = std::max(s, minStep);
    const TMATD* view = g->GPGetViewMatrix();
    // The frame f moves the family origin and the view matrix's translation to zero, then turns by
    // -angle so that hatch rows run along x.
    double vx = view->m[3][0], vy = view->m[3][1];
    TMATD f;
    TMIdentity(&f);
    TMTran(&f, -ox, -oy, 0.0);
    TMTran(&f, -vx, -vy, 0.0);
    TMRotXY(&f, -angle);
    // The area's corners are taken into the hatch frame; their bounding box covers the area at any
    // angle.
    GPOINT2D corners[4] = {{a.x, b.y}, {a.x, a.y}, {b.x, b.y}, {b.x, a.y}};
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        TFormP2(&f, &corners[i]);
        if (i == 0) {
            x0 = x1 = corners[i].x;
            y0 = y1 = corners[i].y;
        } else {
            x0 = std::min(x0, corners[i].x);
            x1 = std::max(x1, corners[i].x);
            y0 = std::min(y0, corners[i].y);
            y1 = std::max(y1, corners[i].y);
        }
    }
    if (m_hatchDashes->ArrayCount() > 0) {
        x0 = RoundLow(x0, m_dashLength);
        x1 = RoundHigh(x1, m_dashLength);
        y0 = RoundLow(y0, s);
        y1 = RoundHigh(y1, s);
    }
    // An empty or NaN box draws nothing, and so does one needing more than kMaxHatchRows rows. For
    // example, a spacing of 1 over a height of 100000 skips the family.
    if (!(y0 < y1) || (y1 - y0) / s > kMaxHatchRows)
        return;
    // back undoes f, with the same steps in reverse order and opposite signs, taking row points
    // back to world units.
    TMATD back;
    TMIdentity(&back);
    TMRotXY(&back, angle);
    TMTran(&back, vx, vy, 0.0);
    TMTran(&back, ox, oy, 0.0);
    uint64_t rows = 0;
    for (double y = y0; y < y1 && rows < kMaxRowSteps; y += s, ++rows)
        HatchRow(g, back, x0, x1, y);
}

// One hatch line from x0 to x1, cut by the dash list; touching drawn runs go
// out as one line.
void CGDirectFStyle::HatchRow(IGeoProc* g, const TMATD& back, double x0, double x1, double y)
{
    // Each run is taken back to world units and sent as a line message, so the engine handles it
    // like any other line.
    auto emit = [&](double from, double to) {
        GPOINT2D p{from, y}, q{to, y};
        TFormP2(&back, &p);
        TFormP2(&back, &q);
        MSGS_GPLineXY2 line{p.x, p.y, q.x, q.y};
        g->Msg(MSG_GPLine2XY, &line);
    };
    uint32_t n = m_hatchDashes->ArrayCount();
    const auto* dashes = static_cast<const float*>(m_hatchDashes->ArrayData());
    if (n == 0) {
        emit(x0, x1);
        return;
    }
    double pass = 0.0;
    bool allDrawn = true;
    for (uint32_t i = 0; i < n; ++i) {
        // pass is one repetition of the pattern, with gaps counted by their size. For example,
        // {0.5, -0.25} gives 0.75 and is not all drawn.
        pass += std::fabs(dashes[i]);
        allDrawn = allDrawn && dashes[i] > 0.0f;
    }
    // Zero or NaN lengths throughout draw nothing.
    if (!(pass > 0.0))
        return;
    double x = x0;
    if (allDrawn) {
        // Whole passes draw without a break; only the last one is walked.
        x += std::floor((x1 - x0) / pass) * pass;
        for (uint32_t i = 0, steps = 0; x < x1 && steps <= n; i = (i + 1) % n, ++steps)
            x += dashes[i];
        emit(x0, x);
        return;
    }
    // For example, a pass of 1 with two entries over a width of 40000 needs 80000 steps, more than
    // the cap, so the row is skipped.
    if ((x1 - x0) / pass * n > kMaxHatchRows)
        return;
    double runStart = x;
    bool inRun = false;
    uint64_t steps = 0;
    // Drawn dashes merge until a gap or a zero entry (which is not above 0) ends the run; the last
    // run may pass x1 by up to one dash.
    for (uint32_t i = 0; x < x1 && steps < kMaxRowSteps; i = (i + 1) % n, ++steps) {
        double e = dashes[i];
        if (e > 0.0) {
            if (!inRun)
                runStart = x;
            inRun = true;
            x += e;
        } else {
            if (inRun)
                emit(runStart, x);
            inRun = false;
            x -= e;
        }
    }
    if (inRun)
        emit(runStart, x);
}

void CGDirectFStyle::FillBitmap(IGeoProc* g, const GPOINT2D& a, const GPOINT2D& b)
{
    IDraw* draw = g->GPGetDraw();
    if (!m_image || !draw)
        return;
    IMGBITS* bits = m_image->ImgGetBits();
    // A zero-sized image draws nothing, which also keeps w and h usable as divisors in the tiling
    // below.
    if (!bits || bits->width == 0 || bits->height == 0)
        return;
    const int64_t w = bits->width, h = bits->height;
    RECT r = DeviceRect(g, a, b);
    // Pixel counts are inclusive and held in 64 bits. For example, left 10 and right 19 give 10
    // pixels.
    const int64_t rw = int64_t(r.right) - r.left + 1, rh = int64_t(r.bottom) - r.top + 1;
    // The first byte of the bitmap definition selects the placement.
    switch (m_bitmapDef[0]) {
    case DIRECTBMP_TILED: {
        // Tiles wholly before the device's rectangle are skipped, not walked.
        const RECT* dev = static_cast<const RECT*>(g->Msg(MSG_CtlGetRect, nullptr));
        int64_t x0 = r.left, y0 = r.top, xEnd = r.right, yEnd = r.bottom;
        if (dev) {
            // x0 moves by whole tiles to the last tile start at or before the device's left edge,
            // so the grid stays anchored at r.left. For example, r.left -1000, device left 0 and w
            // 64 give -40.
            if (dev->left > x0)
                x0 += (dev->left - x0) / w * w;
            if (dev->top > y0)
                y0 += (dev->top - y0) / h * h;
            xEnd = std::min<int64_t>(xEnd, int64_t(dev->right) + 1);
            yEnd = std::min<int64_t>(yEnd, int64_t(dev->bottom) + 1);
        }
        for (int64_t y = y0; y < yEnd; y += h) {
            for (int64_t x = x0; x < xEnd; x += w)
                draw->DrawImage(m_image, int32_t(x), int32_t(y));
        }
        break;
    }
    case DIRECTBMP_CROPPED: {
        // ImageCoverSource picks a part of the image from both sizes, and that part is blended
        // into the whole rectangle.
        RECT src = ImageCoverSource(w, h, rw, rh);
        draw->DrawImageBlend(m_image, &r, &src);
        break;
    }
    case DIRECTBMP_FITTED: {
        // The smaller ratio keeps the aspect, and the image is centred. For example, a 100 x 50
        // image in a 200 x 200 rectangle becomes 200 x 100, starting 50 pixels down.
        double s = std::min(double(rw) / double(w), double(rh) / double(h));
        int64_t dw = int64_t(double(w) * s), dh = int64_t(double(h) * s);
        int64_t l = r.left + (rw - dw) / 2, t = r.top + (rh - dh) / 2;
        RECT dest{int32_t(l), int32_t(t), int32_t(l + dw - 1), int32_t(t + dh - 1)};
        draw->DrawImageBlend(m_image, &dest, nullptr);
        break;
    }
    // Unscaled places the image at the rectangle's top left; stretched blends it into the whole
    // rectangle.
    case DIRECTBMP_UNSCALED: draw->DrawImage(m_image, r.left, r.top); break;
    case DIRECTBMP_STRETCHED: draw->DrawImageBlend(m_image, &r, nullptr); break;
    }
}

void CGDirectFStyle::FillSymbol(IGeoProc* g, const GPOINT2D& a, const GPOINT2D& b)
{
    // Without a source and a symbol it answered, there is nothing to draw.
    if (!m_source || !m_symbol)
        return;
    double xs = FloatAt(m_symbolDef, 0), ys = FloatAt(m_symbolDef, 4);
    double sx = FloatAt(m_symbolDef, 8), sy = FloatAt(m_symbolDef, 12);
    double angle = FloatAt(m_symbolDef, 16);
    // Both steps must be positive; !(x > 0.0) also refuses NaN.
    if (!(xs > 0.0) || !(ys > 0.0))
        return;
    double minStep = g->GPUnitsPerPixel();
    xs = std::max(xs, minStep);
    ys = std::max(ys, minStep);
    uint32_t savedLine = g->GPGetLineColor(), savedFill = g->GPGetFillColor();
    GPOINT2D corners[4] = {{a.x, b.y}, {a.x, a.y}, {b.x, b.y}, {b.x, a.y}};
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        // The corners are turned by -angle into the grid's frame; their bounding box covers the
        // area.
        Rotate2(-angle, &corners[i].x, &corners[i].y);
        if (i == 0) {
            x0 = x1 = corners[i].x;
            y0 = y1 = corners[i].y;
        } else {
            x0 = std::min(x0, corners[i].x);
            x1 = std::max(x1, corners[i].x);
            y0 = std::min(y0, corners[i].y);
            y1 = std::max(y1, corners[i].y);
        }
    }
    x0 = RoundLow(x0, xs);
    // The upper bounds are extended by one step before rounding, so the grid reaches past the
    // box's upper edges.
    x1 = RoundHigh(x1 + xs, xs);
    y0 = RoundLow(y0, ys);
    y1 = RoundHigh(y1 + ys, ys);
    // For example, steps of 1 over a box of about 2000 by 1000 give roughly two million cells,
    // more than kMaxSymbolCells, so nothing is drawn.
    if ((x1 - x0) / xs * ((y1 - y0) / ys) > kMaxSymbolCells)
        return;
    IMObject* stack = g->GPGetTMStack();
    uint64_t cells = 0;
    // One counter counts both rows and cells, which caps the total iterations of the two loops
    // together.
    for (double y = y0; y < y1 && cells < kMaxCellSteps; y += ys, ++cells) {
        for (double x = x0; x < x1 && cells < kMaxCellSteps; x += xs, ++cells) {
            double at[3] = {x, y, 0.0};
            double scale[3] = {sx, sy, 1.0};
            // Each cell pushes a transform of translate, rotate and scale built from identity,
            // tells the engine it changed, draws, then pops. The push and pop, and the two
            // toggles, must stay paired.
            stack->Msg(MSG_TMPush, nullptr);
            stack->Msg(MSG_TMIdentity, nullptr);
            stack->Msg(MSG_TMPreTranslate, at);
            stack->Msg(MSG_TMPreRotZ, &angle);
            stack->Msg(MSG_TMPreScale, scale);
            g->Msg(MSG_GPTMChanged, nullptr);
            // The symbol draws with the model transform on; the engine had it off.
            g->Msg(MSG_GPToggleNoModelTM, nullptr);
            MSGS_FStyleSrcDraw m{g, m_symbol};
            m_source->Msg(MSG_FStyleSrcDrawSymbol, &m);
            g->Msg(MSG_GPToggleNoModelTM, nullptr);
            stack->Msg(MSG_TMPop, nullptr);
        }
    }
    // The line and fill colours saved before the grid are put back after every cell has been
    // drawn.
    g->GPSetLineColor(savedLine);
    g->GPSetFillColor(savedFill);
}
