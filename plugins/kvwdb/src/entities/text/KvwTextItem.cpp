/*
 * Keeps a text's style, insertion point and font id as public fields that the metadata manager
 * writes in place, and rebuilds the engine's GTEXT2D from them before each use. The cached box is
 * dropped on a data change or a new style and measured again at the next drawing, and hit tests
 * then use it. The style's packed record form is read and written here too.
 */
#include "entities/text/KvwTextItem.h"

#include "base/CommonFields.h"
#include "base/KvwFontRef.h"

namespace {

// A new text: 0.2 high, normal width, one and a half lines apart, along x,
// placed at its bottom-left corner.
constexpr TXSTYLE kNewStyle{0.2, 1.0, 1.5, 0.0, 0, 0, 0};
constexpr double kPercentScale = 100.0;

} // namespace

KvwTextItem::KvwTextItem() : style(kNewStyle)
{
    Build();
}

GTEXT2D& KvwTextItem::Item()
{
    // The record is rebuilt on each call so that fields written in place since the last call are
    // seen.
    Build();
    return m_item;
}

void KvwTextItem::Build()
{
    GTEXTGEOM& g = m_item.geom;
    g.height = style.height;
    g.widthFactor = style.stretch;
    g.angle = style.bearing;
    const auto code = static_cast<uint32_t>(style.justification);
    // A code above kKvwLastJustification, such as 25, places the text as code 0; the box is not
    // touched here.
    g.align = code <= kKvwLastJustification ? code : 0;
    g.insertPt = {origin.x, origin.y, 0.0};
    m_item.lineSpacing = style.lineSpacing;
    m_item.flags = style.flags;
    m_item.styleId = style.styleId;
}

void KvwTextItem::Resolve(IMObject* doc, const void* changed, bool fallBack)
{
    Invalidate();
    KvwResolveFont(doc, &fontId, &m_font, changed, fallBack);
    Build();
}

void KvwTextItem::Measure(const char16_t* text)
{
    GEXT3REC& box = m_item.geom.box;
    if (!m_font) {
        const GPOINT3D at{origin.x, origin.y, 0.0};
        // Without a font the box is the insertion point itself, marked valid so that it is not
        // measured again at every drawing.
        box = {at, at, 1};
        return;
    }
    ObjRef<IGeoProc> ext(MakeGExtents());
    // If no extents processor can be made, the old box stays.
    if (!ext)
        return;
    MSGS_GPText2 t{m_font, &m_item.geom, text, 0};
    ext->Msg(MSG_GPText2, &t);
    if (auto* got = static_cast<const GEXT3REC*>(ext->Msg(MSG_GPGetExtents, nullptr)))
        box = *got;
}

void KvwTextItem::Draw(CKvwEntity* obj, IMObject* gp, const char16_t* text)
{
    Build();
    // Nothing is measured while gp is itself gathering extents; once the box is new, the object's
    // ExtInvalid is cleared.
    const bool measuring = MsgBool(gp->Msg(MSG_GPIsExtents, nullptr));
    if (!measuring && (MsgBool(obj->Msg(MSG_DbIsExtInvalid, nullptr)) || !m_item.geom.box.valid)) {
        Measure(text);
        obj->Msg(MSG_DbSetExtInvalid, MsgParm(0));
    }
    if (m_font) {
        MSGS_GPText2 t{m_font, &m_item.geom, text, 0};
        gp->Msg(MSG_GPText2, &t);
    } else if (measuring) {
        // Without a font the text occupies only its insertion point.
        GPOINT2D at = origin;
        gp->Msg(MSG_GPPoint2, &at);
    }
}

bool KvwTextItem::Hit(const GPOINT3D& p) const
{
    const GEXT3REC& b = m_item.geom.box;
    // Edges count as hits, and an unmeasured box hits nothing.
    return b.valid && p.x >= b.lo.x && p.x <= b.hi.x && p.y >= b.lo.y && p.y <= b.hi.y;
}

bool KvwTextItem::ReadStyle(CBlockReader& in, uint32_t version)
{
    TXSTYLE s = style;
    s.styleId = in.Get16();
    s.height = in.GetF32();
    s.stretch = in.GetF32();
    s.bearing = in.GetF32();
    const double spacing = in.GetF32();
    // Older files keep a percentage, so 150 read back becomes 1.5.
    s.lineSpacing = version < KVW_V40 ? spacing * kKvwPercent : spacing;
    const uint32_t font = in.Get16();
    s.flags = in.Get16();
    s.justification = in.Get8();
    // A short record leaves the style and the font id as they were.
    if (!in.Ok())
        return false;
    style = s;
    fontId = font;
    Invalidate();
    return true;
}

void KvwTextItem::WriteStyle(CBlockWriter& out, uint32_t version) const
{
    out.Put16(style.styleId);
    out.PutF32(static_cast<float>(style.height));
    out.PutF32(static_cast<float>(style.stretch));
    out.PutF32(static_cast<float>(style.bearing));
    const double spacing = version < KVW_V40 ? style.lineSpacing * kPercentScale : style.lineSpacing;
    out.PutF32(static_cast<float>(spacing));
    out.Put16(static_cast<uint16_t>(fontId));
    out.Put16(static_cast<uint16_t>(style.flags));
    out.Put8(static_cast<uint8_t>(style.justification));
}

void KvwTextItem::CopyFrom(const KvwTextItem& other)
{
    style = other.style;
    origin = other.origin;
    fontId = other.fontId;
    // The font pointer is shared without a count, as in the source item.
    m_font = other.m_font;
    m_item = other.m_item;
}

const char16_t* KvwTextItem::AlignName() const
{
    auto* name = m_font ? static_cast<const char16_t*>(m_font->Msg(MSG_FontAlignName, MsgParm(style.justification))) : nullptr;
    return name ? name : u"";
}

const char16_t* KvwTextItem::FontName() const
{
    auto* name = m_font ? static_cast<const char16_t*>(m_font->Msg(MSG_FontName, nullptr)) : nullptr;
    return name ? name : u"";
}
