/*
 * Draws a link whose two ends come from the link references it carries as attributes, with
 * optional arrow heads at either end. On every data change and every draw, the ends are fetched
 * again from the references with use numbers 1 and 2, and the extents are rebuilt from the
 * straight segment between them, so the line follows the attached objects. The type chooses a
 * straight line, a vertical-horizontal-vertical elbow, or a spline through that elbow's points.
 * Records hold the type, the arrow style and the head flags.
 */
#include "entities/diagram/CKvwGSLink.h"

#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kObjectMenuKind = 109;
constexpr uint32_t kTypeNameText = 191;
constexpr int32_t kBodySize = 13;
constexpr uint8_t kRecVersion = 0;
// The end flags: the head at the start, the head at the end.
constexpr uint8_t kStartBit = 0x1;
constexpr uint8_t kEndBit = 0x2;
// The use numbers of the two link references.
constexpr uint32_t kStartUse = 1;
constexpr uint32_t kEndUse = 2;
// Head angles in radians, a quarter and three quarters of a turn; which one an end takes depends
// only on which end lies higher.
constexpr double kHeadUp = 1.570796327;
constexpr double kHeadDown = 4.712388981;
// The smooth line: a uniform cubic B-spline on the elbow's four points.
constexpr int32_t kSplineKind = 1;

constexpr const char16_t kTypeNames[] = u"Direct\0Aligned\0Curve\0";
constexpr int32_t kTypeValues[] = {0, 1, 2, -1};

} // namespace

// The link starts from the document's arrow size when the document answers with one; after
// construction it appends itself to the owner.
CKvwGSLink::CKvwGSLink(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr)
{
    if (const auto* size = doc ? static_cast<const MDMARROW*>(doc->Msg(MSG_DocGetArrowSize, nullptr)) : nullptr)
        m_style = *size;
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

IMObject* MakeKvwGSLink(IMObject* doc, IMObject* owner)
{
    return new CKvwGSLink(doc, owner);
}

// The start head takes kHeadUp when the end lies lower than the start, and kHeadDown otherwise.
// EndHeadAngle mirrors this, so the two heads take opposite angles except at equal heights, where
// both take kHeadDown.
double CKvwGSLink::StartHeadAngle(const GPOINT3D& s, const GPOINT3D& e)
{
    return e.y < s.y ? kHeadUp : kHeadDown;
}

double CKvwGSLink::EndHeadAngle(const GPOINT3D& s, const GPOINT3D& e)
{
    return s.y < e.y ? kHeadUp : kHeadDown;
}

void* CKvwGSLink::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_GSLINK);
    case MSG_EntType: return MRTNVAL(KVWREC_GSLINK);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return m_ext.valid ? &m_ext : IM_RTN_NULL;
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    // The ends follow the attached objects, not the matrix.
    case MSG_EntTransform: Msg(MSG_EntDataChanged, nullptr); return IM_RTN_NULL;
    case MSG_EntGetKeyPoint: return OnKeyPoint(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    // Edit dialog redraws go to the document; without a document nothing happens.
    case MSG_DlgEditRedraw: return Document() ? Document()->Msg(MSG_DocRedraw, MPPTR) : IM_RTN_NULL;
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return MRTNVAL(kBodySize);
    // After loading, the references can resolve, so the ends are fetched again.
    case MSG_DocPostLoad: Msg(MSG_EntDataChanged, nullptr); return IM_RTN_NULL;
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

// The reference of that use number, when the link has one, gives its
// identity and its resolved point; without one the end stays where it was.
void CKvwGSLink::TakeEnd(uint32_t use, LINKID* copy, GPOINT3D* point)
{
    // The use number travels as the parameter of MSG_AtrGetData to the LINKREF attribute; the
    // LINKID found and its reference point are kept.
    MSGS_DbSendAtrMsg m{ATRTYPE_LINKREF, MSG_AtrGetData, MsgParm(use)};
    if (const auto* link = static_cast<const LINKID*>(Msg(MSG_DbSendAtrMsg, &m))) {
        *copy = *link;
        *point = link->refpt;
    }
}

void* CKvwGSLink::OnDataChanged(MSGP)
{
    // The base handles the change first. Then the ends and the extents of the straight segment are
    // rebuilt and the extents marked valid; with no extents processor, the old extents stay.
    CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
    TakeEnd(kStartUse, &m_startRef, &m_start);
    TakeEnd(kEndUse, &m_endRef, &m_end);
    ObjRef<IGeoProc> ext(MakeGExtents());
    if (ext) {
        GLINE3D line{m_start, m_end};
        ext->Msg(MSG_GPLine3Pts, &line);
        const auto* box = static_cast<const GEXT3REC*>(ext->Msg(MSG_GPGetExtents, nullptr));
        m_ext = box ? *box : GEXT3REC{};
        Msg(MSG_DbSetExtInvalid, MsgParmBool(false));
    }
    return IM_RTN_NULL;
}

// Only a processor draws heads.
void CKvwGSLink::DrawHead(IMObject* gp, const GPOINT3D& tip, double angle)
{
    IMObject* doc = Document();
    auto* proc = dynamic_cast<IGeoProc*>(gp);
    if (!doc || !proc)
        return;
    // The document draws the head at the tip's x and y, using the stored length, height and style.
    const GPOINT2D at{tip.x, tip.y};
    MSGS_ArrowStyle style{m_style.length, m_style.height, static_cast<int8_t>(m_style.style)};
    MSGS_DocDrawArrowHead m{proc, &style, &at, angle};
    doc->Msg(MSG_DocDrawArrowHead, &m);
}

void* CKvwGSLink::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    SetupGeo(gp, CKvwEntity::FillSource::NoRecord);
    // Fetching the ends on every draw keeps the line on the attached objects even when no data
    // change was sent.
    Msg(MSG_EntDataChanged, nullptr);
    const double sx = m_start.x, sy = m_start.y, ex = m_end.x, ey = m_end.y;
    const double my = (sy + ey) * 0.5;
    // The elbow runs vertically from the start to the middle height, across, then vertically to
    // the end: a start of (0, 0) and an end of (10, 20) give (0, 0), (0, 10), (10, 10), (10, 20).
    GPOINT2D elbow[4] = {{sx, sy}, {sx, my}, {ex, my}, {ex, ey}};
    switch (m_type) {
    case KVW_LINK_DIRECT: {
        MSGS_GPLineXY2 line{sx, sy, ex, ey};
        gp->Msg(MSG_GPLine2XY, &line);
        break;
    }
    case KVW_LINK_ALIGNED: {
        MSGS_GPPointList2 m{4, elbow};
        gp->Msg(MSG_GPPolyline2, &m);
        break;
    }
    case KVW_LINK_CURVE:
        if (IMObject* curve = pgp ? pgp[hGCurve] : nullptr) {
            // The curve service returns the spline as an array of points, drawn as a polyline;
            // with no service or no array, the line is skipped but the heads still draw.
            MSGS_GCurveSpline2 rec{kSplineKind, 0, 0, 4, elbow, 0.0, 0.0};
            ObjRef<IArray> flat(static_cast<IArray*>(curve->Msg(MSG_GCurveSpline2, &rec)));
            if (flat) {
                MSGS_GPPointList2 m{flat->ArrayCount(), static_cast<GPOINT2D*>(flat->ArrayData())};
                gp->Msg(MSG_GPPolyline2, &m);
            }
        }
        break;
    // An unknown type draws no line, only the heads.
    default: break;
    }
    if (m_startArrow)
        DrawHead(gp, m_start, StartHeadAngle(m_start, m_end));
    if (m_endArrow)
        DrawHead(gp, m_end, EndHeadAngle(m_start, m_end));
    return IM_RTN_NULL;
}

// The link lists no line of its own; its references follow.
void* CKvwGSLink::OnListText(MSGP)
{
    auto* out = static_cast<IStr*>(MPPTR);
    if (!out)
        return IM_RTN_NULL;
    Msg(MSG_EntListProps, out);
    ListSublistEnts(out);
    return IM_RTN_NULL;
}

void* CKvwGSLink::OnDuplicate(MSGP)
{
    CKvwGSLink* copy = KvwNewDuplicate(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    copy->m_type = m_type;
    copy->m_style = m_style;
    copy->m_endFlags = m_endFlags;
    copy->m_startArrow = m_startArrow;
    copy->m_endArrow = m_endArrow;
    copy->m_start = m_start;
    copy->m_end = m_end;
    // The copy then recomputes its own ends and extents from its own references.
    copy->Msg(MSG_EntDataChanged, nullptr);
    return static_cast<IEntity*>(copy);
}

// Key 0 is the start point, 1 the end point: the snapping loops read the
// point of every key answered.
void* CKvwGSLink::OnKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    // Any other index answers false.
    if (!m || (m->index != 0 && m->index != 1))
        return IM_RTN_FALSE;
    return KvwAnswerKeyPoint(MPPTR, m->index == 0 ? &m_start : &m_end);
}

void* CKvwGSLink::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"GShape_Link",
                         {{u"type", &m_type, MDT_ENUM, kTypeNames, kTypeValues},
                          {u"hasStartArrow", &m_startArrow, MDT_BOOL},
                          {u"hasEndArrow", &m_endArrow, MDT_BOOL},
                          {u"ArrowStyle", &m_style, MDT_ARROW}});
}

// The body is read whatever version byte it carries.
void* CKvwGSLink::OnReadRec(MSGP)
{
    // Every field goes into a local and is kept only when the reader reports no error; both head
    // bytes are derived from the flags byte.
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t) {
        in.Get8();
        const uint32_t type = in.Get8();
        MDMARROW style{};
        style.length = in.GetF32();
        style.height = in.GetF32();
        style.style = in.Get8();
        style.thick = in.Get8();
        const uint8_t flags = in.Get8();
        if (!in.Ok())
            return false;
        m_type = type;
        m_style = style;
        m_endFlags = flags;
        m_startArrow = (flags & kStartBit) ? 1 : 0;
        m_endArrow = (flags & kEndBit) ? 1 : 0;
        return true;
    });
}

void* CKvwGSLink::OnWriteRec(MSGP)
{
    // The flags are rebuilt from the two head bytes before writing. The body is 1 + 1 + 4 + 4 + 1
    // + 1 + 1 = 13 bytes, the size MSG_DocRecSize reports.
    m_endFlags = (m_startArrow ? kStartBit : 0u) | (m_endArrow ? kEndBit : 0u);
    return KvwWriteRecord(this, MPPTR, [this](CBlockWriter& out) {
        out.Put8(kRecVersion);
        out.Put8(static_cast<uint8_t>(m_type));
        out.PutF32(m_style.length);
        out.PutF32(m_style.height);
        out.Put8(m_style.style);
        out.Put8(m_style.thick);
        out.Put8(static_cast<uint8_t>(m_endFlags));
    });
}
