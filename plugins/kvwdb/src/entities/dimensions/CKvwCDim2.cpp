/*
 * Draws, transforms, lists and stores the circular dimension over the shared dimension base. A
 * draw computes the radius or diameter and formats it with its prefix. It then draws either a
 * leader through the bend or a radial line, followed by the text and, on request, a tolerance box
 * and centre marks. ReadBody and WriteBody cover the body between the shared front and the
 * dimension text.
 */
#include "entities/dimensions/CKvwCDim2.h"

#include <cmath>

#include "base/CommonFields.h"
#include "entities/KvwEntityRecord.h"

namespace {

// The body is five points, dispdist, eight reserved bytes and the flags: 80 + 8 + 8 + 1 = 97.
constexpr KvwDimKind kKind{KVWREC_CDIM2, 209, 210, 97, true};
constexpr size_t kReserved = 8;
constexpr double kPi = 3.141592654;
constexpr int32_t kFlagDiameter = 0x01;
constexpr int32_t kFlagTextMoves = 0x04;
constexpr int32_t kFlagLeader = 0x08;
constexpr uint16_t kAlongLine = 0x10;
constexpr uint16_t kCentreCross = 0x100;
constexpr uint16_t kCentreLines = 0x200;
constexpr uint32_t kTextLineFlag = 0x10;
constexpr uint8_t kTolBox = 4;
constexpr char16_t kRadiusPrefix = u'R';
constexpr char16_t kDiameterPrefix = u'\u00D8';
enum : uint32_t { kJustCentre = 4, kJustAbove = 13, kJustBelow = 18 };

// The leader's justification by "vpos" and by the side the leader leaves
// its bend: [vpos row][leaving right].
uint32_t LeaderJustification(uint8_t vpos, bool right)
{
    switch (vpos) {
    case 0: return right ? 20 : 16;
    case 2: return right ? 15 : 11;
    }
    // Any other vpos, 1 among them, takes this pair.
    return right ? 9 : 10;
}

} // namespace

CKvwCDim2::CKvwCDim2(IMObject* doc, IMObject* owner) : CKvwDimOf(doc, owner, kKind)
{
    InitDim(&m_rec.style, &m_rec.origin, true);
    Msg(MSG_EntDataChanged, nullptr);
}

IMObject* MakeKvwCDim2(IMObject* doc, IMObject* owner)
{
    return new CKvwCDim2(doc, owner);
}

void* CKvwCDim2::OnDraw(MSGP)
{
    IMObject* gp = BeginDraw(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    const KVWCDIM2& r = m_rec;
    const DIMSTYLE& s = r.style;
    const bool diameter = (r.flags & kFlagDiameter) != 0;
    // An origin of (0,0) and arworg of (3,4) give 5; as a diameter this becomes 10, then it is
    // multiplied by valScale.
    double value = r.dispdist != 0 ? r.dispdist : Dist2Pts(&r.origin, &r.arworg);
    if (diameter)
        value *= 2;
    value *= static_cast<double>(s.valScale);
    // There is no prefix when the object has its own dimension text.
    const char16_t prefix = HasOwnText() ? 0 : diameter ? kDiameterPrefix : kRadiusPrefix;
    FormatDimText(Template(), WorkText(), s, prefix, value);
    const uint32_t textFlags = s.txLnThick > 0 ? kTextLineFlag : 0;
    bool mask = false;
    if (r.flags & kFlagLeader) {
        Line(gp, r.arworg, r.bendorg);
        Line(gp, r.bendorg, r.ldrorg);
        // The head at arworg points along the direction from the bend to the arrow point.
        ArrowHead(gp, r.arworg, Ang2Pts(&r.bendorg, &r.arworg));
        // The leader's text is never masked and never turned.
        SetText(r.ldrorg, 0, LeaderJustification(s.vPos, r.ldrorg.x > r.bendorg.x), textFlags);
    } else {
        const double d = Ang2Pts(&r.origin, &r.arworg);
        ArrowHead(gp, r.arworg, d);
        GPOINT2D farPt = r.origin;
        if (diameter) {
            // For a diameter the line runs through the centre to arworg's mirror: (3,4) about
            // (0,0) gives (−3,−4).
            farPt = {2 * r.origin.x - r.arworg.x, 2 * r.origin.y - r.arworg.y};
            ArrowHead(gp, farPt, d + kPi);
        }
        Line(gp, r.arworg, farPt);
        const uint32_t just = s.vPos == 0 ? kJustBelow : s.vPos == 2 ? kJustAbove : kJustCentre;
        // Only text centred on the line is drawn with the mask.
        mask = just == kJustCentre;
        const GPOINT2D mid{(r.arworg.x + farPt.x) / 2, (r.arworg.y + farPt.y) / 2};
        SetText(mid, (s.dimFlags & kAlongLine) ? d : 0.0, just, textFlags);
    }
    DrawText(gp, mask);
    if (s.tolFmt == kTolBox)
        DrawToleranceBox(gp);
    // Either flag draws the cross; the centre lines need kCentreLines as well.
    if (s.dimFlags & (kCentreCross | kCentreLines))
        DrawCentreMarks(gp);
    return IM_RTN_NULL;
}

void CKvwCDim2::DrawCentreMarks(IMObject* gp)
{
    const GPOINT2D& c = m_rec.origin;
    const double a = m_rec.style.arrow.length;
    const double half = 0.75 * a;
    Line(gp, {c.x - half, c.y}, {c.x + half, c.y});
    Line(gp, {c.x, c.y - half}, {c.x, c.y + half});
    if (!(m_rec.style.dimFlags & kCentreLines))
        return;
    // The cross reaches ±0.75 × arrow length. The centre lines run from 1.5 × arrow length out to
    // the radius through arworg plus one arrow length: arrow 0.2 and radius 5 give 0.3 to 5.2.
    const double from = 1.5 * a, to = Dist2Pts(&c, &m_rec.arworg) + a;
    Line(gp, {c.x + from, c.y}, {c.x + to, c.y});
    Line(gp, {c.x, c.y + from}, {c.x, c.y + to});
    Line(gp, {c.x - from, c.y}, {c.x - to, c.y});
    Line(gp, {c.x, c.y - from}, {c.x, c.y - to});
}

void CKvwCDim2::MovePoints(const TMATD& m)
{
    TFormP2(&m, &m_rec.origin);
    TFormP2(&m, &m_rec.arworg);
    // The bend and leader end move only for a leader; txorg moves only with flag 0x04.
    if (m_rec.flags & kFlagLeader) {
        TFormP2(&m, &m_rec.bendorg);
        TFormP2(&m, &m_rec.ldrorg);
    }
    if (m_rec.flags & kFlagTextMoves)
        TFormP2(&m, &m_rec.txorg);
}

void* CKvwCDim2::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"circular_dim",
        {{u"dimstyle", &m_rec.style, MDT_DIMSTYLE}, {u"origin", &m_rec.origin, MDT_PT2},
            {u"arworg", &m_rec.arworg, MDT_PT2}, {u"bendorg", &m_rec.bendorg, MDT_PT2},
            {u"ldrorg", &m_rec.ldrorg, MDT_PT2}, {u"txorg", &m_rec.txorg, MDT_PT2},
            {u"dispdist", &m_rec.dispdist, MDT_LENGTH}, {u"flags", &m_rec.flags, MDT_UINT32},
            {u"dimtext", DimTextField(), MDT_STR}, {u"font", FontIdField(), MDT_REF66}});
}

void CKvwCDim2::ReadBody(CBlockReader& in, KVWCDIM2& r) const
{
    for (GPOINT2D* p : {&r.origin, &r.arworg, &r.bendorg, &r.ldrorg, &r.txorg}) {
        p->x = in.GetF64();
        p->y = in.GetF64();
    }
    r.dispdist = in.GetF64();
    // The eight reserved bytes are skipped on read and written as zeros.
    in.Skip(kReserved);
    // This is a signed byte: a stored 0xFF reads as −1.
    r.flags = static_cast<int8_t>(in.Get8());
}

void CKvwCDim2::WriteBody(CBlockWriter& out) const
{
    const KVWCDIM2& r = m_rec;
    for (const GPOINT2D* p : {&r.origin, &r.arworg, &r.bendorg, &r.ldrorg, &r.txorg}) {
        out.PutF64(p->x);
        out.PutF64(p->y);
    }
    out.PutF64(r.dispdist);
    for (size_t i = 0; i < kReserved; ++i)
        out.Put8(0);
    out.Put8(static_cast<uint8_t>(r.flags));
}
