/*
 * Draws, transforms, lists and stores the angular dimension over the shared dimension base. Each
 * draw formats the angle into the work text and places it. It then picks either the arc or two
 * outside stubs, and draws the lines, then the heads, then the text last. ReadBody and WriteBody
 * cover only the body between the shared front and the dimension text, and must keep the same
 * field order.
 */
#include "entities/dimensions/CKvwADim2.h"

#include <cmath>

#include "base/CommonFields.h"
#include "entities/KvwEntityRecord.h"

namespace {

// The body is ten doubles and two bytes, 10 × 8 + 2 = 82, the size the base adds to the shared
// size for the stored record.
constexpr KvwDimKind kKind{KVWREC_ADIM2, 211, 212, 82, true};
constexpr double kPi = 3.141592654;
constexpr double kHalfPi = kPi / 2;
constexpr int32_t kFlagFirstLine = 0x01;
constexpr int32_t kFlagSecondLine = 0x02;
constexpr int32_t kFlagTextAt = 0x04;
constexpr int32_t kFlagTurned = 0x10;
constexpr uint32_t kTextLineFlag = 0x10;
enum : uint32_t { kJustCentre = 4, kJustAfter = 9, kJustBefore = 10 };
// Placement codes: arrows inside; outside with the text at either stub.
enum : int32_t { kInside = 2, kOutsideAtStart = 3, kOutsideAtEnd = 4 };

GPOINT2D Polar(const GPOINT2D& c, double angle, double dist)
{
    GPOINT2D p{};
    PConv2(&c, angle, dist, &p);
    return p;
}

} // namespace

CKvwADim2::CKvwADim2(IMObject* doc, IMObject* owner) : CKvwDimOf(doc, owner, kKind)
{
    InitDim(&m_rec.style, &m_rec.arc.center, true);
    // The arc starts as a half turn of radius 1, with both measured points at 0.5, inside the arc.
    m_rec.arc.radius = 1.0;
    m_rec.arc.sweep = kPi;
    m_rec.L0_radius = 0.5;
    m_rec.L1_radius = 0.5;
    // Resolves the text item's font before the first draw.
    Msg(MSG_EntDataChanged, nullptr);
}

IMObject* MakeKvwADim2(IMObject* doc, IMObject* owner)
{
    return new CKvwADim2(doc, owner);
}

void* CKvwADim2::OnDraw(MSGP)
{
    IMObject* gp = BeginDraw(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    KVWADIM2& r = m_rec;
    const DIMSTYLE& s = r.style;
    const GPOINT2D& c = r.arc.center;
    const double rad = r.arc.radius, th = r.arc.start, sw = r.arc.sweep;
    const double e = s.ldrExt, g = s.ldrOfst, a = s.arrow.length;

    // The value is dispdist when set, else the sweep; the object's own dimension text takes a
    // space in place of the degree sign.
    FormatAngleText(Template(), WorkText(), s, HasOwnText() ? u' ' : kKvwDegreeSign, r.dispdist != 0 ? r.dispdist : sw);
    const uint32_t textFlags = s.txLnThick > 0 ? kTextLineFlag : 0;
    double bearing = 0;
    // Turned text follows the tangent at mid-arc: start 0 and sweep π give 0 + π/2 − π/2 = 0.
    if ((r.flags & kFlagTurned) && !(r.flags & kFlagTextAt))
        bearing = th + sw / 2 - kHalfPi;
    GPOINT2D anchor = (r.flags & kFlagTextAt) ? r.txorg : Polar(c, th + sw / 2, rad);
    SetText(anchor, bearing, kJustCentre, textFlags);

    // The extension lines keep their gap at the measured point and run past
    // the arc, from whichever side the point lies.
    auto extension = [&](double dir, double at) {
        // With radius 1, the point at 0.5, gap 0.1 and extension 0.2, the line runs from 0.6 to
        // 1.2; a point beyond the arc runs inward from at − gap to radius − extension.
        return rad >= at ? std::pair{Polar(c, dir, at + g), Polar(c, dir, rad + e)}
                         : std::pair{Polar(c, dir, at - g), Polar(c, dir, rad - e)};
    };
    const auto first = extension(th, r.L0_radius);
    const auto second = extension(th + sw, r.L1_radius);
    const GPOINT2D p0 = Polar(c, th, rad), p1 = Polar(c, th + sw, rad);
    const double a0 = th - kHalfPi, a1 = th + sw + kHalfPi;
    // a0 and a1 lead away from the arc along its end tangents, so each stub reaches 2 × arrow
    // length past its end.
    const GPOINT2D s0 = Polar(p0, a0, 2 * a), s1 = Polar(p1, a1, 2 * a);

    // hPos 0 with arrows set gives 2, which is always inside; hPos 1 or 2 with arrows set gives 3
    // or 4, outside with the text at the first or second stub.
    const int32_t k = s.hPos + (r.arrows != 0 ? 2 : 0);
    bool inside = true;
    int textAt = 0;   // 0 the anchor, 1 the first stub, 2 the second
    if (k == kOutsideAtStart || k == kOutsideAtEnd) {
        inside = false;
        textAt = k == kOutsideAtStart ? 1 : 2;
    } else if (k != kInside && !(r.flags & kFlagTextAt) && sw < kPi) {
        if (!(Dist2Pts(&p0, &p1) > TextWidth(gp))) {
            inside = false;
            textAt = k == 0 ? 1 : 2;
        }
    }
    if (textAt != 0) {
        const GPOINT2D& stub = textAt == 1 ? s0 : s1;
        const GPOINT2D& end = textAt == 1 ? p0 : p1;
        SetText(stub, bearing, c.x < end.x ? kJustBefore : kJustAfter, textFlags);
    }
    if (inside) {
        gp->Msg(MSG_GPArc2, &r.arc);
    } else {
        Line(gp, p0, s0);
        Line(gp, p1, s1);
    }
    if (r.flags & kFlagFirstLine)
        Line(gp, first.first, first.second);
    if (r.flags & kFlagSecondLine)
        Line(gp, second.first, second.second);
    // Outside, each head is turned by π.
    ArrowHead(gp, p0, inside ? a0 : a0 + kPi);
    ArrowHead(gp, p1, inside ? a1 : a1 + kPi);
    DrawText(gp, true);
    return IM_RTN_NULL;
}

void CKvwADim2::MovePoints(const TMATD& m)
{
    // Radius, angles and the measured distances stay as stored.
    TFormP2(&m, &m_rec.arc.center);
    if (m_rec.flags & kFlagTextAt)
        TFormP2(&m, &m_rec.txorg);
}

void* CKvwADim2::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"angular_dim",
        {{u"dimstyle", &m_rec.style, MDT_DIMSTYLE}, {u"center", &m_rec.arc.center, MDT_PT2},
            {u"radius", &m_rec.arc.radius, MDT_LENGTH}, {u"starting_angle", &m_rec.arc.start, MDT_ANGLE},
            {u"arc_width", &m_rec.arc.sweep, MDT_ANGLE2}, {u"L0_radius", &m_rec.L0_radius, MDT_LENGTH},
            {u"L1_radius", &m_rec.L1_radius, MDT_LENGTH}, {u"txorg", &m_rec.txorg, MDT_PT2},
            {u"dispdist", &m_rec.dispdist, MDT_LENGTH}, {u"flags", &m_rec.flags, MDT_UINT32},
            {u"arrows", &m_rec.arrows, MDT_UINT32}, {u"dimtext", DimTextField(), MDT_STR},
            {u"font", FontIdField(), MDT_REF66}});
}

void CKvwADim2::ReadBody(CBlockReader& in, KVWADIM2& r) const
{
    ReadDoubles(in, {&r.arc.center.x, &r.arc.center.y, &r.arc.radius, &r.arc.start, &r.arc.sweep, &r.L0_radius,
                    &r.L1_radius, &r.txorg.x, &r.txorg.y, &r.dispdist});
    // These are signed bytes: a stored 0xFF reads as −1.
    r.arrows = static_cast<int8_t>(in.Get8());
    r.flags = static_cast<int8_t>(in.Get8());
}

void CKvwADim2::WriteBody(CBlockWriter& out) const
{
    const KVWADIM2& r = m_rec;
    WriteDoubles(out, {r.arc.center.x, r.arc.center.y, r.arc.radius, r.arc.start, r.arc.sweep, r.L0_radius,
                      r.L1_radius, r.txorg.x, r.txorg.y, r.dispdist});
    out.Put8(static_cast<uint8_t>(r.arrows));
    out.Put8(static_cast<uint8_t>(r.flags));
}
