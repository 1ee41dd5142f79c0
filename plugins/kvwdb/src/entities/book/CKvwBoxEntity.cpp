/*
 * Serves as the base for rectangular entities: it keeps the origin, size, margin, text style,
 * font, fill and extents, and answers the common entity messages for them. Type and name queries
 * are answered from the KvwBoxKind given at construction. A data change orders the box, resolves
 * the font, calls the subclass's Layout and recomputes the extents used for culling and as the
 * extents answer. Resizing goes through the subclass's Drag state, and drawing, copying, field
 * reporting and transforming helpers are shared with subclasses.
 */
#include "entities/book/CKvwBoxEntity.h"

#include "base/KvwFontRef.h"
#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"

// Shared with subclasses' field lists: four texts and five values, the last being -1.
const char16_t kKvwJustifyTexts[] = u"auto\0left\0right\0center\0";
const int32_t kKvwJustifyValues[] = {0, 1, 2, 3, -1};

namespace {

constexpr uint32_t kGuideMark = 0x80000000;
constexpr uint32_t kSnapOrigin = 1;
// Bit flags tested against the snap request's flags.
constexpr uint32_t kSnapSize = 2;

} // namespace

// The entity is built with no owner and appended by the owner itself, and only when an owner is
// given.
CKvwBoxEntity::CKvwBoxEntity(IMObject* doc, IMObject* owner, const KvwBoxKind& kind)
    : CKvwEntity(doc, nullptr), m_kind(kind)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

void* CKvwBoxEntity::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ENTITY | m_kind.type);
    case MSG_EntType: return MRTNVAL(m_kind.type);
    case MSG_EntKindCode: return MRTNVAL(m_kind.menu);
    case MSG_EntHasColor3: return IM_RTN_TRUE;
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(m_kind.nameText));
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntGetColor: return OnGetColor(MPPTR);
    case MSG_EntSetColor: return OnSetColor(MPPTR);
    // Both return a pointer to m_fill, so the caller reads the live fill. A null set request is
    // ignored.
    case MSG_EntGetFillRec:
    case MSG_FStyleGetFillRec: return &m_fill;
    case MSG_FStyleSetFillRec:
        if (MPPTR)
            m_fill = *static_cast<const MSGS_FStyleFillRec*>(MPPTR);
        return IM_RTN_NULL;
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_DocFontTableMade: KvwTakeCurrentFont(this, &m_fontId); return IM_RTN_NULL;
    case MSG_EntRemapToDoc: return OnRemapToDoc(MPPTR);
    // Null until the first data change has computed the extents.
    case MSG_EntGetExtents: return m_ext.valid ? &m_ext : IM_RTN_NULL;
    // Any non-null parameter turns factory on.
    case MSG_EntSetFactory: m_factory = MPPTR ? 1 : 0; return IM_RTN_NULL;
    case MSG_EntIsFactory: return MRTNVAL(m_factory);
    case MSG_EntSnapPoints: return OnSnap(MPPTR);
    case MSG_EntScale: return OnScale(MPPTR);
    case MSG_EntCheckResize: return OnCheckResize(MPPTR);
    case MSG_EntPrepResize: return OnPrepResize(MPPTR);
    case MSG_EntGetInfo: return GetInfoRefPoint(this, MPPTR, m_origin);
    case MSG_EntGetKeyPoint: return OnKeyPoint(MPPTR);
    case MSG_DlgEditRedraw: return MsgTo(Document(), MSG_DocRedraw, MPPTR);
    case MSG_TxEditBegin: m_editing = 1; return IM_RTN_NULL;
    case MSG_TxEditEnd: m_editing = 0; return IM_RTN_NULL;
    // After loading, layout and extents are recomputed.
    case MSG_DocPostLoad: Msg(MSG_EntDataChanged, nullptr); return IM_RTN_NULL;
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

void* CKvwBoxEntity::OnGetColor(MSGP)
{
    // Only the text colour is kept here. Other selectors go to the base entity.
    if (MsgI32(MPPTR) == COLORSEL_TEXT)
        return MRTNVAL(m_textColor);
    return CKvwEntity::Msg(MSG_EntGetColor, MPPTR);
}

void* CKvwBoxEntity::OnSetColor(MSGP)
{
    MPARMPTR(const MSGS_EntSetColor*, m);
    if (m && m->selector == COLORSEL_TEXT) {
        m_textColor = m->color;
        return IM_RTN_NULL;
    }
    CKvwEntity::Msg(MSG_EntSetColor, MPPTR);
    return IM_RTN_NULL;
}

void* CKvwBoxEntity::OnDataChanged(MSGP)
{
    // The box is ordered before Layout, so subclasses lay out an ordered box. With origin (1,5)
    // and size (4,2), the extents run from (1,3) to (5,5): the origin is the top-left corner.
    KvwOrderBox(&m_origin, &m_size);
    // A font id that names no entry keeps its value; the text is drawn in
    // the current font meanwhile.
    KvwResolveFont(Document(), &m_fontId, &m_font, MPPTR, false);
    if (!m_font)
        m_font = KvwDrawingFontOf(Document(), KvwCurrentFontId(Document()));
    Layout();
    m_ext.lo = {m_origin.x, m_origin.y - m_size.cy, 0.0};
    m_ext.hi = {m_origin.x + m_size.cx, m_origin.y, 0.0};
    m_ext.valid = 1;
    return CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
}

// The font entry of the same name in this document, added when it has none.
void* CKvwBoxEntity::OnRemapToDoc(MSGP)
{
    // The font is looked up by its old id in the source document. When found, it is imported here
    // and the drawing font is dropped, so the next data change looks it up again. When not found,
    // the id is kept.
    MPARMPTR(IMObject*, source);
    IMObject* doc = Document();
    if (source && doc) {
        auto* entry = static_cast<IMObject*>(source->Msg(MSG_IndexGet, MsgParm(m_fontId)));
        if (entry) {
            m_fontId = MsgU32(doc->Msg(MSG_FontImport, entry));
            m_font = nullptr;
        }
    }
    return CKvwEntity::Msg(MSG_EntRemapToDoc, MPPTR);
}

// The grid snaps the origin, and the size as if it were a point.
void* CKvwBoxEntity::OnSnap(MSGP)
{
    MPARMPTR(const MSGS_EntSnapPoints*, m);
    if (m && m->collector) {
        if (m->flags & kSnapOrigin)
            m->collector->Msg(MSG_GridSnap2, &m_origin);
        if (m->flags & kSnapSize)
            m->collector->Msg(MSG_GridSnap2, &m_size);
    }
    // Runs even when nothing snapped, so the box is re-ordered and extents refreshed.
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

void* CKvwBoxEntity::OnScale(MSGP)
{
    MPARMPTR(const double*, factor);
    // Only the text height scales, and a null or non-positive factor is ignored: 0.5 scaled by 2
    // becomes 1.0.
    if (factor && *factor > 0.0)
        m_txHeight *= *factor;
    return IM_RTN_NULL;
}

void* CKvwBoxEntity::OnCheckResize(MSGP)
{
    void* found = KvwBoxCheckResize(Drag(), MPPTR, KvwEdgesFromOrigin(m_origin, m_size), pCsrPt0);
    // On a hit, the subclass is told which handle was grabbed.
    if (found)
        OnHandle(Drag().handle);
    return found;
}

void* CKvwBoxEntity::OnPrepResize(MSGP)
{
    return KvwBoxPrepResize(this, Drag(), MPPTR, KvwBoxRule::MovesOrigin, &m_origin, &m_size);
}

void* CKvwBoxEntity::OnKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    GPOINT3D at{};
    if (!m || !BoxKeyPoint(m_origin, m_size, m->index, &at))
        return IM_RTN_FALSE;
    return KvwAnswerKeyPoint(MPPTR, &at);
}

void* CKvwBoxEntity::OnListText(MSGP)
{
    auto* out = static_cast<IStr*>(MPPTR);
    KvwListText(this, MPPTR, KvwText(m_kind.listText), u"pp", &m_origin, reinterpret_cast<GPOINT2D*>(&m_size));
    if (out) {
        const char16_t* tail = ListTail();
        // The subclass tail, such as a book's title, follows after a space when non-empty. Two
        // line breaks end the entry.
        if (tail && *tail) {
            out->StrAppend(u" ");
            out->StrAppend(tail);
        }
        out->StrAppendCRLF();
        out->StrAppendCRLF();
    }
    return IM_RTN_NULL;
}

IMObject* CKvwBoxEntity::BeginDraw(void* parm)
{
    auto* gp = static_cast<IMObject*>(parm);
    if (!gp)
        return nullptr;
    auto* engine = dynamic_cast<IGeoProc*>(gp);
    // Returns null, so nothing is drawn, when SOWinDraw holds for a geometry engine.
    if (engine && SOWinDraw(engine))
        return nullptr;
    SetupGeo(gp, CKvwEntity::FillSource::Ask);
    return gp;
}

void CKvwBoxEntity::DrawText(IMObject* gp, IStr* text, const double box[4], uint8_t flag)
{
    double rect[4] = {box[0], box[1], box[2], box[3]};
    IMObject* editor = pgp[hTxEdit];
    // While a text edit is active, the editor draws the text instead, so it shows as it is being
    // typed.
    if (m_editing && editor) {
        MSGS_TxEditDraw m{dynamic_cast<IGeoProc*>(gp), m_font, m_txHeight, text, rect, flag, m_justify};
        editor->Msg(MSG_TxEditDraw, &m);
        return;
    }
    MSGS_GPFontText2 m{m_font, m_txHeight, text, rect, flag, nullptr, nullptr, nullptr, m_justify};
    gp->Msg(MSG_GPFontText2, &m);
}

bool CKvwBoxEntity::IsPickOrExtents(IMObject* gp) const
{
    return MsgBool(gp->Msg(MSG_GPIsPick, nullptr)) || MsgBool(gp->Msg(MSG_GPIsExtents, nullptr));
}

bool CKvwBoxEntity::Outside(IMObject* gp)
{
    // Tests the cached extents, so it depends on a prior data change.
    return MsgBool(gp->Msg(MSG_GPIsBoxOutside, &m_ext));
}

void CKvwBoxEntity::Rect(IMObject* gp, uint32_t msg) const
{
    Rect(gp, msg, m_origin.x, m_origin.y, m_size.cx, m_size.cy);
}

void CKvwBoxEntity::Rect(IMObject* gp, uint32_t msg, double x, double y, double w, double h) const
{
    MSGS_GPRect2 r{x, y, w, h};
    gp->Msg(msg, &r);
}

uint32_t CKvwBoxEntity::GuideColor()
{
    const uint32_t line = Props()[ENTPROP_COLOR];
    IMObject* pal = pgp[hPaletteMgr];
    // Without a palette manager, the line colour itself is used. The top bit is always set in the
    // result.
    const uint32_t contrast = pal ? MsgU32(pal->Msg(MSG_PalContrast, MsgParm(line))) : line;
    return contrast | kGuideMark;
}

void CKvwBoxEntity::RedrawSelf()
{
    MSGS_DocDrawEnt m{this, 1};
    MsgTo(Document(), MSG_DocDrawEnt, &m);
}

void CKvwBoxEntity::RedrawDoc()
{
    MsgTo(Document(), MSG_DocRedraw, nullptr);
}

void CKvwBoxEntity::StartTextEdit(IStr* text, bool enterEnds)
{
    StartCmdTxEdit(this, text, enterEnds);
}

void CKvwBoxEntity::QuickEdit()
{
    MakeDlgEntQuickEdit(this, Document());
}

bool CKvwBoxEntity::ShiftDown() const
{
    return MsgBool(MsgTo(pgp[hWinMgr], MSG_WinMgrIsShiftDown, nullptr));
}

// Copies the drawing font pointer and the editing flag too. Fill and extents are left for the
// copy's own data change to rebuild.
void CKvwBoxEntity::CopyBoxTo(CKvwBoxEntity* c) const
{
    c->m_origin = m_origin;
    c->m_size = m_size;
    c->m_margin = m_margin;
    c->m_textColor = m_textColor;
    c->m_fontId = m_fontId;
    c->m_font = m_font;
    c->m_txFlags = m_txFlags;
    c->m_justify = m_justify;
    c->m_txHeight = m_txHeight;
    c->m_factory = m_factory;
    c->m_outline = m_outline;
    c->m_editing = m_editing;
}

void* CKvwBoxEntity::ShortFields(
    void* parm, std::initializer_list<std::pair<const char16_t*, std::pair<void*, uint32_t>>> items)
{
    auto* m = static_cast<MSGS_MDMEnumObjData*>(parm);
    // A missing request or metadata still answers true. Items are reported in the order given.
    if (!m || !m->metadata)
        return IM_RTN_TRUE;
    for (const auto& it : items) {
        MSGS_MDMDataItem item{m->parm, it.first, it.second.first, it.second.second, nullptr, nullptr, nullptr, 0};
        m->metadata->Msg(MSG_MDMDataItem, &item);
    }
    return IM_RTN_TRUE;
}

void CKvwBoxEntity::TransformBox(const TMATD* m)
{
    TFormP2(m, &m_origin);
    TFormSZ2(m, &m_margin);
    TFormSZ2(m, &m_size);
    // Text height is transformed through a local copy and written back.
    double h = m_txHeight;
    TFormD(m, 0.0, 1.0, 0.0, &h);
    m_txHeight = h;
}
