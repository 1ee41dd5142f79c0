#include "fills/CKvwFStyle4.h"

#include <algorithm>

#include <drawkit.h>

#include "fills/FillImageFile.h"

namespace {

// Versions 25 and later: two kept words, two kept values, the fill type,
// then the image file's text; below 25 the fill type, a byte not used and
// the text.
constexpr uint32_t kFixedData = 25;
constexpr uint32_t kOldFixedData = 2;
// However large the rectangle and small the image, no paint draws more
// copies than this.
constexpr int64_t kMaxTiles = int64_t{1} << 20;

uint32_t TextBytes(IStr* text, uint32_t version)
{
    uint32_t units = text ? text->StrLength() : 0;
    return version >= KVW_V40 ? 2 * (units + 1) : units + 1;
}

// The renderer is spoken to through its messages: any renderer answers them.
void DrawAt(IMObject* draw, IImage* image, int32_t x, int32_t y)
{
    MSGS_DrawImage m{image, x, y};
    draw->Msg(MSG_DrawImage, &m);
}

void DrawScaled(IMObject* draw, IImage* image, const RECT& dest, const RECT* src)
{
    MSGS_DrawImageBlend m{image, &dest, src};
    draw->Msg(MSG_DrawImageBlend, &m);
}

} // namespace

CKvwFStyle4::CKvwFStyle4(IMObject* doc, IMObject* owner) : CKvwFStyleRec(doc, owner)
{
    m_rec.imageFile = MakeStr();
    m_rec.fillType = FSTYLEBMP_COVER;
}

CKvwFStyle4::~CKvwFStyle4()
{
    if (m_rec.imageFile)
        m_rec.imageFile->Release();
    ReleaseImage();
}

void* CKvwFStyle4::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_FStyleFill: return OnFill(MPPTR);
    case MSG_FStylePaint: return OnPaint(MPPTR);
    case MSG_GCtlSampleDraw: return OnSampleDraw(MPPTR);
    case MSG_GCtlSampleName: return const_cast<char16_t*>(SampleCaption(true));
    case MSG_GCtlSampleEdit: return OnEdit(MPPTR);
    }
    return CKvwFStyle::Msg(MSGID, MPPTR);
}

void* CKvwFStyle4::OnEdit(MSGP)
{
    return MakeDlgFSEditBmp(static_cast<IMObject*>(MPPTR), AsView<IFStyleIB>(static_cast<IMObject*>(this)));
}

void CKvwFStyle4::ReleaseImage()
{
    if (m_rec.image)
        m_rec.image->Release();
    m_rec.image = nullptr;
}

// The editor changes the image file in place: the next paint loads it again.
void* CKvwFStyle4::OnDataChanged(MSGP)
{
    ReleaseImage();
    return CKvwFStyle::Msg(MSG_EntDataChanged, MPPTR);
}

void CKvwFStyle4::TakeFrom(const FSTYLEREC_BITMAP& tmpl)
{
    m_rec.imageFile->StrSet(tmpl.imageFile ? tmpl.imageFile->StrText() : u"");
    m_rec.flags = tmpl.flags;
    m_rec.keptWord1 = tmpl.keptWord1;
    m_rec.keptWord2 = tmpl.keptWord2;
    m_rec.kept1 = tmpl.kept1;
    m_rec.kept2 = tmpl.kept2;
    m_rec.fillType = tmpl.fillType;
    ReleaseImage();
}

// After naming: the notice that a new style is made would release it.
void CKvwFStyle4::TakeImageOf(const FSTYLEREC_BITMAP& tmpl)
{
    ReleaseImage();
    if (tmpl.image)
        m_rec.image = MakeImage(tmpl.image);
}

// A copy loads its image itself at its first paint.
void CKvwFStyle4::CopyDataTo(CKvwFStyle* copy) const
{
    TakeKeepingFlags(static_cast<CKvwFStyle4*>(copy), m_rec);
}

uint32_t CKvwFStyle4::DataSize(uint32_t version) const
{
    if (version < KVW_V25)
        return kOldFixedData + TextBytes(m_rec.imageFile, version);
    return kFixedData + TextBytes(m_rec.imageFile, version);
}

bool CKvwFStyle4::ReadData(CBlockReader& in, uint32_t version)
{
    FSTYLEREC_BITMAP r{};
    if (version >= KVW_V25) {
        r.keptWord1 = in.Get32();
        r.keptWord2 = in.Get32();
        r.kept1 = in.GetF64();
        r.kept2 = in.GetF64();
        r.fillType = in.Get8();
    } else {
        r.fillType = in.Get8();
        in.Get8();
    }
    ObjRef<IStr> file(MakeStr());
    if (!in.Ok() || !file || !KvwReadRecStr(file.Get(), in, version))
        return false;
    m_rec.keptWord1 = r.keptWord1;
    m_rec.keptWord2 = r.keptWord2;
    m_rec.kept1 = r.kept1;
    m_rec.kept2 = r.kept2;
    m_rec.fillType = r.fillType;
    m_rec.imageFile->StrSet(file->StrText());
    ReleaseImage();
    return true;
}

void CKvwFStyle4::WriteData(CBlockWriter& out, uint32_t version) const
{
    if (version < KVW_V25) {
        out.Put8(static_cast<uint8_t>(m_rec.fillType));
        out.Put8(0);
    } else {
        out.Put32(m_rec.keptWord1);
        out.Put32(m_rec.keptWord2);
        out.PutF64(m_rec.kept1);
        out.PutF64(m_rec.kept2);
        out.Put8(static_cast<uint8_t>(m_rec.fillType));
    }
    KvwWriteRecStr(m_rec.imageFile, out, version);
}

// Copies at the image's own size from the rectangle's top-left corner;
// copies wholly before the processor's device rectangle are stepped over,
// not drawn, and those after it are not reached.
void CKvwFStyle4::Tile(IGeoProc* g, IMObject* draw, const RECT& r, int64_t iw, int64_t ih)
{
    int64_t x0 = r.left, y0 = r.top, xEnd = r.right, yEnd = r.bottom;
    if (const auto* dev = static_cast<const RECT*>(g->Msg(MSG_CtlGetRect, nullptr))) {
        if (dev->left > x0)
            x0 += (dev->left - x0) / iw * iw;
        if (dev->top > y0)
            y0 += (dev->top - y0) / ih * ih;
        xEnd = std::min<int64_t>(xEnd, int64_t(dev->right) + 1);
        yEnd = std::min<int64_t>(yEnd, int64_t(dev->bottom) + 1);
    }
    int64_t tiles = 0;
    for (int64_t y = y0; y < yEnd; y += ih)
        for (int64_t x = x0; x < xEnd; x += iw) {
            if (++tiles > kMaxTiles)
                return;
            DrawAt(draw, m_rec.image, int32_t(x), int32_t(y));
        }
}

void* CKvwFStyle4::OnPaint(MSGP)
{
    MPARMPTR(const MSGS_FStylePaint*, m);
    if (!m || !m->rect)
        return IM_RTN_TRUE;
    if (!m_rec.image && m_rec.imageFile && m_rec.imageFile->StrLength())
        m_rec.image = LoadFillImage(Document(), m_rec.imageFile->StrText());
    if (!m_rec.image)
        return IM_RTN_NULL;
    auto* draw = m->engine ? static_cast<IMObject*>(m->engine->Msg(MSG_GPGetDraw, nullptr)) : nullptr;
    const IMGBITS* bits = m_rec.image->ImgGetBits();
    RECT r{m->rect[0], m->rect[1], m->rect[2], m->rect[3]};
    const int64_t w = int64_t(r.right) - r.left + 1;
    const int64_t h = int64_t(r.bottom) - r.top + 1;
    // An image or a rectangle without pixels paints nothing.
    if (!draw || !bits || bits->width == 0 || bits->height == 0 || w <= 0 || h <= 0)
        return IM_RTN_TRUE;
    const int64_t iw = bits->width, ih = bits->height;
    switch (m_rec.fillType) {
    case FSTYLEBMP_STRETCH: DrawScaled(draw, m_rec.image, r, nullptr); break;
    case FSTYLEBMP_TILE: Tile(m->engine, draw, r, iw, ih); break;
    case FSTYLEBMP_COVER: {
        RECT src = ImageCoverSource(iw, ih, w, h);
        DrawScaled(draw, m_rec.image, r, &src);
        break;
    }
    case FSTYLEBMP_FIT: {
        // Fitted to the side that scales less, centred across the other.
        if (double(h) / double(ih) > double(w) / double(iw)) {
            auto margin = int32_t((h - int64_t(double(ih) * double(w) / double(iw))) / 2);
            r.top += margin;
            r.bottom -= margin;
        } else {
            auto margin = int32_t((w - int64_t(double(iw) * double(h) / double(ih))) / 2);
            r.left += margin;
            r.right -= margin;
        }
        DrawScaled(draw, m_rec.image, r, nullptr);
        break;
    }
    case FSTYLEBMP_COPY: DrawAt(draw, m_rec.image, r.left, r.top); break;
    }
    return IM_RTN_TRUE;
}

void* CKvwFStyle4::OnSampleDraw(MSGP)
{
    MPARMPTR(const MSGS_GCtlSampleDraw*, m);
    if (!m || !m->engine)
        return IM_RTN_NULL;
    auto* g = static_cast<IGeoProc*>(m->engine);
    g->GPSetLineWeight(0);
    g->GPSetFillColor(MsgU32(ToDoc(MSG_EntGetColor, MsgParm(COLORSEL_FILL))));
    MSGS_FStylePaint paint{g, m->rect};
    OnPaint(&paint);
    return IM_RTN_NULL;
}
