/*
 * Builds, draws, moves and stores the linear dimension. Drawing works out the second point from
 * the origin, the bearing and the signed distance. It formats the value into the work text, then
 * uses the style and the text's width to decide whether the heads and the text sit inside or
 * outside. ReadBody and WriteBody handle only the geometry after the style front, and they use the
 * same field order.
 */
#include "entities/dimensions/CKvwLDim2.h"

#include <cmath>

#include "base/CommonFields.h"
#include "entities/KvwEntityRecord.h"

namespace {

constexpr KvwDimKind kKind{KVWREC_LDIM2, 153, 154, 74, false};
constexpr double kPi = 3.141592654;
constexpr double kHalfPi = kPi / 2;
constexpr int32_t kFlagTextAt = 0x02;
constexpr uint16_t kAlongLine = 0x10;
constexpr uint8_t kTolBox = 4;
enum : uint32_t { kJustCentre = 4, kJustAfter = 9, kJustBefore = 10, kJustAbove = 13, kJustBelow = 18 };

} // namespace

CKvwLDim2::CKvwLDim2(IMObject* doc, IMObject* owner) : CKvwDimOf(doc, owner, kKind)
{
    InitDim(&m_rec.style, &m_rec.origin, true);
    m_fontFallBack = true;
    Msg(MSG_EntDataChanged, nullptr);
}

IMObject* MakeKvwLDim2(IMObject* doc, IMObject* owner)
{
    return new CKvwLDim2(doc, owner);
}

void* CKvwLDim2::OnDraw(MSGP)
{
    IMObject* gp = BeginDraw(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    KVWLDIM2& r = m_rec;
    const DIMSTYLE& s = r.style;
    const GPOINT2D u{std::cos(r.bang), std::sin(r.bang)};
    const GPOINT2D n{std::cos(r.bang + kHalfPi), std::sin(r.bang + kHalfPi)};
    const double e = s.ldrExt, g = s.ldrOfst, a = s.arrow.length, h = s.txHeight;
    const GPOINT2D& o = r.origin;
    // Extension lines start past the dimension line and stop short of the
    // measured point, on the side the point lies.
    const double e0 = r.ldrlen0 >= 0 ? e : -e, g0 = r.ldrlen0 >= 0 ? g : -g;
    const double e1 = r.ldrlen1 >= 0 ? e : -e, g1 = r.ldrlen1 >= 0 ? g : -g;
    const GPOINT2D d = At(o, r.realdist, u);
    const double dir = r.realdist >= 0 ? r.bang : r.bang + kPi;
    // outer is twice the head length, signed like realdist, so E0 always lies before the origin
    // and E1 beyond d, whichever way the distance runs.
    const double outer = r.realdist >= 0 ? 2 * a : -2 * a;
    const GPOINT2D E0 = At(o, -outer, u), E1 = At(d, outer, u);

    // The value shown is dispdist when it is set, else the measured length without its sign; a
    // prefix of 0 means no prefix.
    FormatDimText(Template(), WorkText(), s, 0, r.dispdist != 0 ? r.dispdist : std::fabs(r.realdist));
    // vPos 0 puts the text below the line, 2 above it, and any other value centres it; only
    // centred text masks the line behind it.
    uint32_t just = s.vPos == 0 ? kJustBelow : s.vPos == 2 ? kJustAbove : kJustCentre;
    bool mask = just == kJustCentre;
    double bearing = static_cast<double>(static_cast<float>(r.bang));
    // Without the along-line flag the text is horizontal, centred and masked, whatever vPos says.
    if (!(s.dimFlags & kAlongLine)) {
        just = kJustCentre;
        bearing = 0;
        mask = true;
    }
    GPOINT2D anchor = (r.flags & kFlagTextAt) ? r.txorg : GPOINT2D{(o.x + d.x) / 2, (o.y + d.y) / 2};
    SetText(anchor, bearing, just, 0);
    const double w = TextWidth(gp);
    // An hPos of 2 or more fixes the arrow mode at hPos - 2 and writes it into the record, so the
    // mode is saved with it.
    if (s.hPos >= 2)
        r.arrows = s.hPos - 2;
    int32_t m = r.arrows;
    // In automatic mode, with no fixed text anchor and hPos 0 or 1, the heads go outside when text
    // height plus width plus two head lengths exceeds the distance. For example, h 0.2, w 0.3 and
    // a 0.18 give 0.86 > 0.5, so m becomes hPos + 1.
    if (m == 0 && !(r.flags & kFlagTextAt) && s.hPos <= 1 && h + w + 2 * a > std::fabs(r.realdist))
        m = s.hPos + 1;
    if (m == 1 || m == 2) {
        // With a positive realdist, mode 1 puts the text before the start end and mode 2 after the
        // far end; a negative distance swaps the ends.
        const bool start = (m == 1) == (r.realdist > 0);
        anchor = start ? E0 : E1;
        SetText(anchor, bearing, m == 1 ? kJustBefore : kJustAfter, 0);
        mask = false;
    }
    // A zero leader length skips that extension line.
    if (r.ldrlen0 != 0)
        Line(gp, At(o, -e0, n), At(o, r.ldrlen0 - g0, n));
    if (r.ldrlen1 != 0)
        Line(gp, At(d, -e1, n), At(d, r.ldrlen1 - g1, n));
    // Mode 0 draws one line between the heads. Any other mode draws short lines outward to E0 and
    // E1 with the heads turned round, and only modes 1 and 2 move the text.
    if (m == 0) {
        Line(gp, o, d);
        ArrowHead(gp, d, dir);
        ArrowHead(gp, o, dir + kPi);
    } else {
        Line(gp, o, E0);
        Line(gp, d, E1);
        ArrowHead(gp, d, dir + kPi);
        ArrowHead(gp, o, dir);
    }
    DrawText(gp, mask);
    // Only tolerance form 4 adds the box; for that form AppendValue writes the bare value.
    if (s.tolFmt == kTolBox)
        DrawToleranceBox(gp);
    return IM_RTN_NULL;
}

// The dimension keeps its bearing and distance wherever it goes.
void CKvwLDim2::MovePoints(const TMATD& m)
{
    TFormP2(&m, &m_rec.origin);
    // The text anchor is moved only while it is in use; otherwise drawing recomputes the midpoint
    // from the moved origin.
    if (m_rec.flags & kFlagTextAt)
        TFormP2(&m, &m_rec.txorg);
}

void* CKvwLDim2::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"linear_dim",
        {{u"origin", &m_rec.origin, MDT_PT2}, {u"dimstyle", &m_rec.style, MDT_DIMSTYLE},
            {u"txorg", &m_rec.txorg, MDT_PT2}, {u"bang", &m_rec.bang, MDT_ANGLE},
            {u"ldrlen0", &m_rec.ldrlen0, MDT_LENGTH}, {u"ldrlen1", &m_rec.ldrlen1, MDT_LENGTH},
            {u"realdist", &m_rec.realdist, MDT_LENGTH}, {u"dispdist", &m_rec.dispdist, MDT_LENGTH},
            {u"arrows", &m_rec.arrows, MDT_UINT32}, {u"flags", &m_rec.flags, MDT_UINT32},
            {u"dimtext", DimTextField(), MDT_STR}, {u"font", FontIdField(), MDT_REF66}});
}

void CKvwLDim2::ReadBody(CBlockReader& in, KVWLDIM2& r) const
{
    // Nine doubles in record order, the same order WriteBody uses.
    ReadDoubles(in, {&r.origin.x, &r.origin.y, &r.txorg.x, &r.txorg.y, &r.bang, &r.ldrlen0, &r.ldrlen1,
                    &r.realdist, &r.dispdist});
    // Both bytes are sign-extended, so 0xFF reads as -1; WriteBody keeps only the low byte, so
    // values from -128 to 127 come back unchanged.
    r.arrows = static_cast<int8_t>(in.Get8());
    r.flags = static_cast<int8_t>(in.Get8());
}

void CKvwLDim2::WriteBody(CBlockWriter& out) const
{
    const KVWLDIM2& r = m_rec;
    WriteDoubles(out, {r.origin.x, r.origin.y, r.txorg.x, r.txorg.y, r.bang, r.ldrlen0, r.ldrlen1, r.realdist,
                      r.dispdist});
    out.Put8(static_cast<uint8_t>(r.arrows));
    out.Put8(static_cast<uint8_t>(r.flags));
}
