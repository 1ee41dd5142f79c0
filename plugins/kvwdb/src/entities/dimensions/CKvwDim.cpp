/*
 * Answers the messages the four dimension kinds share and gives them drawing and record helpers.
 * Each kind's constructor runs InitDim, pointing the base at the style and base point inside its
 * own record. Msg routes drawing, fields, records and duplicates to the kind's overrides. A draw
 * runs BeginDraw, formats into the work text and calls SetText, then draws with Line, ArrowHead
 * and DrawText.
 */
#include "entities/dimensions/CKvwDim.h"

#include "base/CommonFields.h"
#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"

namespace {

constexpr uint32_t kObjectMenuKind = 104;
constexpr uintptr_t kDimGeomKind = 6;
constexpr double kLineSpacing = 1.5;
constexpr uint32_t kBoxPoints = 5;

// The arrowhead service reads the style's first fields as its own record.
static_assert(offsetof(MDMARROW, length) == offsetof(MSGS_ArrowStyle, length));
static_assert(offsetof(MDMARROW, height) == offsetof(MSGS_ArrowStyle, width));
static_assert(offsetof(MDMARROW, style) == offsetof(MSGS_ArrowStyle, style));

} // namespace

CKvwDim::CKvwDim(IMObject* doc, IMObject* owner, const KvwDimKind& kind)
    : CKvwTextEntity(doc, {kind.type, kObjectMenuKind, kind.nameText}), m_kind(kind), m_work(MakeStr())
{
    // Without an owner, the dimension is in no list.
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

void CKvwDim::InitDim(DIMSTYLE* style, GPOINT2D* base, bool dimText)
{
    // Every method that reads the style or the base point needs InitDim to have run first.
    m_style = style;
    m_base = base;
    // Every part of a dimension is drawn in the document's dimension colour.
    Props()[ENTPROP_COLOR] = MsgU32(MsgTo(Document(), MSG_EntGetColor, MsgParm(COLORSEL_TEXT)));
    m_style->fmtText = MakeStr(u"<>");
    KvwDimStyleDefaults(m_style);
    if (dimText)
        m_dimText = MakeStr();
}

CKvwDim::~CKvwDim()
{
    // m_style is null when InitDim never ran, so only the strings that exist are released.
    for (IStr* s : {m_style ? m_style->fmtText : nullptr, m_dimText, m_work})
        if (s)
            s->Release();
}

void* CKvwDim::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return m_kind.everyDraw ? OnDraw(MPPTR) : CKvwTextEntity::Msg(MSGID, MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntGetGeom: return reinterpret_cast<uintptr_t>(MPPTR) == kDimGeomKind ? m_style : IM_RTN_NULL;
    case MSG_EntScale: return OnScale(MPPTR);
    case MSG_EntGetInfo: return OnGetInfo(MPPTR);
    case MSG_EntGetKeyPoint: return OnGetKeyPoint(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    // After a load, the font is resolved again from the stored id.
    case MSG_DocPostLoad: Msg(MSG_EntDataChanged, nullptr); return IM_RTN_NULL;
    }
    return CKvwTextEntity::Msg(MSGID, MPPTR);
}

void* CKvwDim::OnDataChanged(MSGP)
{
    // Resolves the font for the stored font id before the text base sees the change.
    m_textItem.Resolve(Document(), MPPTR, m_fontFallBack);
    return CKvwTextEntity::Msg(MSG_EntDataChanged, MPPTR);
}

void* CKvwDim::OnListText(MSGP)
{
    return KvwListText(this, MPPTR, KvwText(m_kind.listText), u"");
}

// The kind's points move; the box is measured again.
void* CKvwDim::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    // A null matrix leaves everything unchanged and the box valid.
    if (!m)
        return IM_RTN_NULL;
    MovePoints(*m);
    Msg(MSG_DbSetExtInvalid, MsgParm(1));
    return IM_RTN_NULL;
}

// Factors that are not greater than 0 change nothing but the box.
void* CKvwDim::OnScale(MSGP)
{
    MPARMPTR(const double*, factor);
    // The box is marked stale even for a null or non-positive factor. Only the text height scales,
    // 0.18 by 2 giving 0.36, stored as a float.
    Msg(MSG_DbSetExtInvalid, MsgParm(1));
    if (factor && *factor > 0.0)
        m_style->txHeight = static_cast<float>(m_style->txHeight * *factor);
    return IM_RTN_NULL;
}

void* CKvwDim::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    // Every code from EGI_ORG_PT through EGI_CEN_PT answers the base point, with z set to 0.
    if (m && m->out && m->code >= EGI_ORG_PT && m->code <= EGI_CEN_PT) {
        *static_cast<GPOINT3D*>(m->out) = {m_base->x, m_base->y, 0.0};
        return IM_RTN_TRUE;
    }
    return CDbEntity::Msg(MSG_EntGetInfo, MPPTR);
}

void* CKvwDim::OnGetKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    // Only key point 0, the base point, exists.
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    const GPOINT3D at{m_base->x, m_base->y, 0.0};
    return KvwAnswerKeyPoint(MPPTR, &at);
}

void* CKvwDim::OnRecSize(MSGP)
{
    // For the angular kind, this is the shared front and text size plus 82.
    return MRTNVAL(SharedSize(MsgU32(MPPTR)) + m_kind.bodyFixed);
}

const char16_t* CKvwDim::Template() const
{
    if (HasOwnText())
        return m_dimText->StrText();
    return m_style->fmtText ? m_style->fmtText->StrText() : u"";
}

void CKvwDim::SetText(const GPOINT2D& at, double bearing, uint32_t justification, uint32_t flags)
{
    m_textItem.style = {m_style->txHeight, 1.0, kLineSpacing, bearing, flags, 0, static_cast<int32_t>(justification)};
    m_textItem.origin = at;
    m_textItem.Invalidate();
}

double CKvwDim::TextWidth(IMObject* gp)
{
    double w = 0.0;
    IMObject* font = m_textItem.Font();
    if (!font || !m_work)
        return w;
    // The processor is passed to the font as an IGeoProc, which is null for one that is not.
    MSGS_FontMeasure m{dynamic_cast<IGeoProc*>(gp), &m_textItem.Item().geom, m_work->StrText(), &w};
    font->Msg(MSG_FontTextWidth, &m);
    return w;
}

void CKvwDim::DrawText(IMObject* gp, bool mask)
{
    // The background fill is set even when nothing is drawn for lack of a font.
    gp->Msg(MSG_GPSetFillColor, MsgTo(Document(), MSG_DocGetBkColor));
    IMObject* font = m_textItem.Font();
    if (!font || !m_work)
        return;
    MSGS_GPText2 t{font, &m_textItem.Item().geom, m_work->StrText(), static_cast<uint8_t>(mask ? 1 : 0)};
    gp->Msg(MSG_GPText2, &t);
}

void CKvwDim::DrawToleranceBox(IMObject* gp)
{
    IMObject* font = m_textItem.Font();
    if (!font)
        return;
    GPOINT2D box[kBoxPoints] = {};
    const double width = TextWidth(gp);
    MSGS_FontBox m{&m_textItem.Item().geom, width, box};
    // The font fills the five points around a text of the measured width, and the polyline draws
    // them.
    font->Msg(MSG_FontOuterBox2, &m);
    MSGS_GPPointList2 line{kBoxPoints, box};
    gp->Msg(MSG_GPPolyline2, &line);
}

IMObject* CKvwDim::BeginDraw(void* parm)
{
    auto* gp = static_cast<IMObject*>(parm);
    if (gp)
        SetupGeo(gp, CKvwEntity::FillSource::NoRecord);
    return gp;
}

void CKvwDim::Line(IMObject* gp, const GPOINT2D& a, const GPOINT2D& b)
{
    MSGS_GPLineXY2 m{a.x, a.y, b.x, b.y};
    gp->Msg(MSG_GPLine2XY, &m);
}

void CKvwDim::ReadDoubles(CBlockReader& in, std::initializer_list<double*> fields)
{
    // The list order is the stored order, so a kind's ReadDoubles and WriteDoubles must list the
    // fields alike.
    for (double* f : fields)
        *f = in.GetF64();
}

void CKvwDim::WriteDoubles(CBlockWriter& out, std::initializer_list<double> values)
{
    for (double v : values)
        out.PutF64(v);
}

// The document draws a head only into a processor that is one.
void CKvwDim::ArrowHead(IMObject* gp, const GPOINT2D& tip, double direction)
{
    auto* engine = dynamic_cast<IGeoProc*>(gp);
    if (!engine)
        return;
    // The style's arrow is read as the document's arrow record; the asserts above keep the fields
    // aligned.
    MSGS_DocDrawArrowHead m{engine, reinterpret_cast<const MSGS_ArrowStyle*>(&m_style->arrow), &tip, direction};
    MsgTo(Document(), MSG_DocDrawArrowHead, &m);
}

void CKvwDim::CopyDimTo(CKvwDim* copy) const
{
    copy->m_textItem.CopyFrom(m_textItem);
    // Contents are copied into the copy's own strings, so each object releases only its own.
    if (copy->m_style->fmtText && m_style->fmtText)
        copy->m_style->fmtText->StrSetStr(m_style->fmtText);
    if (copy->m_dimText && m_dimText)
        copy->m_dimText->StrSetStr(m_dimText);
}

bool CKvwDim::ReadFront(CBlockReader& in, uint32_t version, DIMSTYLE* into, IStr* tmpl) const
{
    *into = *m_style;
    return KvwReadDimFront(in, version, into, tmpl);
}

bool CKvwDim::ReadDimText(CBlockReader& in, uint32_t version, IStr* into) const
{
    return into && KvwReadRecStr(into, in, version);
}

void CKvwDim::WriteDimText(CBlockWriter& out, uint32_t version) const
{
    KvwWriteRecStr(m_dimText, out, version);
}

uint32_t CKvwDim::SharedSize(uint32_t version) const
{
    // This must match what WriteDimRecord writes: the front, then the dimension text when the
    // object keeps one.
    return KvwDimFrontSize(version, *m_style) + (m_dimText ? KvwDimTextSize(version, m_dimText) : 0);
}

void CKvwDim::TakeRead(const DIMSTYLE& style, IStr* tmpl, IStr* dimText)
{
    // The read style's template pointer is replaced by this object's own, and that string then
    // takes the read template's text.
    IStr* own = m_style->fmtText;
    *m_style = style;
    m_style->fmtText = own;
    if (own && tmpl)
        own->StrSetStr(tmpl);
    if (m_dimText && dimText)
        m_dimText->StrSetStr(dimText);
    // The box is measured again for the new style.
    Msg(MSG_DbSetExtInvalid, MsgParm(1));
}
