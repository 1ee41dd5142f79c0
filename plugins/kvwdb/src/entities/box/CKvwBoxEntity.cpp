/*
 * The shared message handling of the box objects. Msg answers the ids that read or write m_kind,
 * m_box, m_fill or m_ext, and passes every other id to CKvwEntity. Snapping, transforms, resize
 * drags, loading and the flip commands each end in MSG_EntDataChanged. Its handler puts the
 * corners in order, resolves the font, runs the kind's Layout and refreshes the cached extents.
 * Drawing and MSG_EntGetExtents read those extents. A kind's draw starts with BeginBoxDraw and
 * then uses the outline, text, guide and handle helpers; a kind's copy runs BeginCopy, then its
 * own fields, then EndCopy.
 */
#include "entities/box/CKvwBoxEntity.h"

#include "base/KvwFontRef.h"
#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"

// Four NUL-separated names, ending in an empty one, paired in order with the values below.
const char16_t kKvwJustifyTexts[] = u"auto\0left\0right\0center\0";
const int32_t kKvwJustifyValues[] = {0, 1, 2, 3, -1};

namespace {

// ORed into every colour GuideColor answers.
constexpr uint32_t kGuideMark = 0x80000000;
// The txFlags bit that FlipRtl toggles.
constexpr uint32_t kRtl = 0x200;
constexpr uint32_t kEditColor = 0xFF0000FF;
// Bits of MSGS_EntSnapPoints::flags: snap the origin, snap the size.
constexpr uint32_t kSnapOrigin = 1;
constexpr uint32_t kSnapSize = 2;

} // namespace

// The base gets no owner; a given owner is sent MSG_DbAppend with this object, and a null owner
// leaves it unattached.
CKvwBoxEntity::CKvwBoxEntity(IMObject* doc, IMObject* owner, const KvwBoxKind& kind)
    : CKvwEntity(doc, nullptr), m_kind(kind)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

void* CKvwBoxEntity::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    // The database type joins OBJKIND_ENTITY with the kind's type code.
    case MSG_DbOType: return MRTNVAL(OBJKIND_ENTITY | m_kind.type);
    case MSG_EntType: return MRTNVAL(m_kind.type);
    case MSG_EntKindCode: return MRTNVAL(m_kind.menu);
    case MSG_EntHasColor3: return IM_RTN_TRUE;
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(m_kind.nameText));
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntGetColor: return OnGetColor(MPPTR);
    case MSG_EntSetColor: return OnSetColor(MPPTR);
    // Both getters hand out the address of this object's own m_fill, not a copy.
    case MSG_EntGetFillRec:
    case MSG_FStyleGetFillRec: return &m_fill;
    case MSG_FStyleSetFillRec:
        // A null parameter leaves the fill record unchanged.
        if (MPPTR)
            m_fill = *static_cast<const MSGS_FStyleFillRec*>(MPPTR);
        return IM_RTN_NULL;
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_DocFontTableMade: KvwTakeCurrentFont(this, &m_box.fontId); return IM_RTN_NULL;
    case MSG_EntRemapToDoc: return OnRemapToDoc(MPPTR);
    // m_ext becomes valid only in the first data change, so until then the extents answer null.
    case MSG_EntGetExtents: return m_ext.valid ? &m_ext : IM_RTN_NULL;
    // Any non-null parameter sets the factory flag; null clears it.
    case MSG_EntSetFactory: m_box.factory = MPPTR ? 1 : 0; return IM_RTN_NULL;
    case MSG_EntIsFactory: return MRTNVAL(m_box.factory);
    case MSG_EntSnapPoints: return OnSnap(MPPTR);
    case MSG_EntScale: return OnScale(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntCheckResize: return OnCheckResize(MPPTR);
    case MSG_EntPrepResize: return OnPrepResize(MPPTR);
    // The origin and centre codes both answer the top-left origin, not the box's middle.
    case MSG_EntGetInfo: return GetInfoRefPoint(this, MPPTR, m_box.origin);
    case MSG_EntGetKeyPoint: return OnKeyPoint(MPPTR);
    case MSG_DlgEditRedraw: return MsgTo(Document(), MSG_DocRedraw, MPPTR);
    // The editing flag selects the editor path in DrawText and the edit frame in DrawOutline.
    case MSG_TxEditBegin: m_box.editing = 1; return IM_RTN_NULL;
    case MSG_TxEditEnd: m_box.editing = 0; return IM_RTN_NULL;
    // A loaded object gets its ordered corners, font, layout and extents from the same handler as
    // any other change.
    case MSG_DocPostLoad: Msg(MSG_EntDataChanged, nullptr); return IM_RTN_NULL;
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

void* CKvwBoxEntity::OnGetColor(MSGP)
{
    // Only the text selector is answered from the box record; every other selector is the base's.
    if (MsgI32(MPPTR) == COLORSEL_TEXT)
        return MRTNVAL(m_box.textColor);
    return CKvwEntity::Msg(MSG_EntGetColor, MPPTR);
}

void* CKvwBoxEntity::OnSetColor(MSGP)
{
    MPARMPTR(const MSGS_EntSetColor*, m);
    // A null parameter, like any other selector, goes to the base.
    if (m && m->selector == COLORSEL_TEXT) {
        m_box.textColor = m->color;
        return IM_RTN_NULL;
    }
    CKvwEntity::Msg(MSG_EntSetColor, MPPTR);
    return IM_RTN_NULL;
}

void* CKvwBoxEntity::OnDataChanged(MSGP)
{
    // Runs before everything else so Layout and the extents see a top-left origin. Example: origin
    // (5,1) and size (-3,-2) give corners (5,1) and (2,3), so the origin becomes (2,3) and the
    // size (3,2).
    KvwOrderBox(&m_box.origin, &m_box.size);
    // A font id that names no entry keeps its value; the text is drawn in
    // the current font meanwhile.
    KvwResolveFont(Document(), &m_box.fontId, &m_box.font, MPPTR, false);
    if (!m_box.font)
        m_box.font = KvwDrawingFontOf(Document(), KvwCurrentFontId(Document()));
    Layout();
    // Lower-left and upper-right corners at z 0. Example: origin (2,3) and size (3,2) give lo
    // (2,1,0) and hi (5,3,0).
    m_ext.lo = {m_box.origin.x, m_box.origin.y - m_box.size.cy, 0.0};
    m_ext.hi = {m_box.origin.x + m_box.size.cx, m_box.origin.y, 0.0};
    m_ext.valid = 1;
    return CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
}

// The font entry of the same name in this document, added when it has none.
void* CKvwBoxEntity::OnRemapToDoc(MSGP)
{
    // The parameter is the source document. The entry under the old font id is looked up there and
    // imported here, which gives the new id. Clearing the font pointer makes the next data change
    // resolve it again. With no entry, the id stays as it was.
    MPARMPTR(IMObject*, source);
    IMObject* doc = Document();
    if (source && doc) {
        auto* entry = static_cast<IMObject*>(source->Msg(MSG_IndexGet, MsgParm(m_box.fontId)));
        if (entry) {
            m_box.fontId = MsgU32(doc->Msg(MSG_FontImport, entry));
            m_box.font = nullptr;
        }
    }
    return CKvwEntity::Msg(MSG_EntRemapToDoc, MPPTR);
}

// The grid snaps the origin, and the size as if it were a point.
void* CKvwBoxEntity::OnSnap(MSGP)
{
    MPARMPTR(const MSGS_EntSnapPoints*, m);
    // The data change below runs even without a collector or any flag.
    if (m && m->collector) {
        if (m->flags & kSnapOrigin)
            m->collector->Msg(MSG_GridSnap2, &m_box.origin);
        if (m->flags & kSnapSize)
            m->collector->Msg(MSG_GridSnap2, &m_box.size);
    }
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

void* CKvwBoxEntity::OnScale(MSGP)
{
    MPARMPTR(const double*, factor);
    // Only the text height scales; a null, zero or negative factor changes nothing, and the box
    // itself is left as it is.
    if (factor && *factor > 0.0)
        m_box.txHeight *= *factor;
    return IM_RTN_NULL;
}

void* CKvwBoxEntity::OnTransform(MSGP)
{
    MPARMPTR(TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    // The box goes first, then the kind's own fields. The data change then puts back in order any
    // corners the transform turned round.
    TransformBox(m);
    TransformMore(m);
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

void* CKvwBoxEntity::OnCheckResize(MSGP)
{
    // The handle is tested against the edges of the box kept by its origin; the cursor point comes
    // from slot pCsrPt0. On a hit, the kind's OnHandle sees the chosen handle.
    void* found = KvwBoxCheckResize(Drag(), MPPTR, KvwEdgesFromOrigin(m_box.origin, m_box.size), pCsrPt0);
    if (found)
        OnHandle(Drag().handle);
    return found;
}

void* CKvwBoxEntity::OnPrepResize(MSGP)
{
    // Dragging the left or top edge moves the origin; the helper ends with a data change on this
    // object.
    return KvwBoxPrepResize(this, Drag(), MPPTR, KvwBoxRule::MovesOrigin, &m_box.origin, &m_box.size);
}

void* CKvwBoxEntity::OnKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    GPOINT3D at{};
    // Indexes 0 to 3 are the edge midpoints; a null parameter or any other index answers false.
    if (!m || !BoxKeyPoint(m_box.origin, m_box.size, m->index, &at))
        return IM_RTN_FALSE;
    return KvwAnswerKeyPoint(MPPTR, &at);
}

void* CKvwBoxEntity::OnListText(MSGP)
{
    auto* out = static_cast<IStr*>(MPPTR);
    // The size goes in as a second point, formatted like the origin.
    KvwListText(this, MPPTR, KvwText(m_kind.listText), u"pp", &m_box.origin, reinterpret_cast<GPOINT2D*>(&m_box.size));
    // With an output string, the kind's tail follows after one space when it is non-empty, and two
    // line ends close the entry.
    if (out) {
        const char16_t* tail = ListTail();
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
    // Nothing is drawn when the processor is an engine for which SOWinDraw answers true.
    if (engine && SOWinDraw(engine))
        return nullptr;
    SetupGeo(gp, CKvwEntity::FillSource::Ask);
    return gp;
}

IMObject* CKvwBoxEntity::BeginBoxDraw(void* parm, PickAs pickAs)
{
    IMObject* gp = BeginDraw(parm);
    if (!gp)
        return nullptr;
    // The checks run in this order: erased, then pick or extents, then outside the view. Each of
    // the first two ends the box's own drawing.
    if (MsgBool(Msg(MSG_DbIsErased, nullptr))) {
        FillBox(gp);
        return nullptr;
    }
    if (IsPickOrExtents(gp)) {
        if (pickAs == PickAs::Outline)
            Rect(gp, MSG_GPRect2);
        else
            FillBox(gp);
        return nullptr;
    }
    // The view test uses the cached m_ext, so it is only as current as the last data change.
    return Outside(gp) ? nullptr : gp;
}

void CKvwBoxEntity::DrawHandles(IMObject* gp)
{
    if (MsgBool(Msg(MSG_DbResizeFrame, nullptr)))
        DrawBoxHandles(gp, m_box.origin, m_box.size);
}

void CKvwBoxEntity::DrawText(IMObject* gp, IStr* text, const double box[4], uint8_t flag)
{
    double rect[4] = {box[0], box[1], box[2], box[3]};
    IMObject* editor = pgp[hTxEdit];
    // The editor path needs both the editing flag and a text editor in pgp; editing without an
    // editor draws straight to the processor.
    if (m_box.editing && editor) {
        MSGS_TxEditDraw m{dynamic_cast<IGeoProc*>(gp), m_box.font, m_box.txHeight, text, rect, flag, m_box.justify};
        editor->Msg(MSG_TxEditDraw, &m);
        return;
    }
    MSGS_GPFontText2 m{m_box.font, m_box.txHeight, text, rect, flag, nullptr, nullptr, nullptr, m_box.justify};
    gp->Msg(MSG_GPFontText2, &m);
}

bool CKvwBoxEntity::IsPickOrExtents(IMObject* gp) const
{
    return MsgBool(gp->Msg(MSG_GPIsPick, nullptr)) || MsgBool(gp->Msg(MSG_GPIsExtents, nullptr));
}

bool CKvwBoxEntity::Outside(IMObject* gp)
{
    return MsgBool(gp->Msg(MSG_GPIsBoxOutside, &m_ext));
}

void CKvwBoxEntity::Rect(IMObject* gp, uint32_t msg) const
{
    Rect(gp, msg, m_box.origin.x, m_box.origin.y, m_box.size.cx, m_box.size.cy);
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

void* CKvwBoxEntity::EditOnDblClick(void* parm, IStr* text)
{
    // Shift skips the base double-click handler. A non-null answer from that handler ends the
    // click; otherwise in-place editing starts, with Enter not ending it.
    if (!ShiftDown() && CDbEntity::Msg(MSG_EntDblClick, parm))
        return IM_RTN_TRUE;
    StartTextEdit(text, false);
    return IM_RTN_TRUE;
}

void CKvwBoxEntity::QuickEdit()
{
    MakeDlgEntQuickEdit(this, Document());
}

bool CKvwBoxEntity::ShiftDown() const
{
    return MsgBool(MsgTo(pgp[hWinMgr], MSG_WinMgrIsShiftDown, nullptr));
}

void* CKvwBoxEntity::EndCopy(CKvwBoxEntity* copy, const void* parm, IStr* copyText)
{
    auto* m = static_cast<const MSGS_EntDuplicate*>(parm);
    // The editor is bound to the copy only when this is an insert with a copy text and an editor
    // exists. The original then stops counting as edited.
    if (copyText && m && m->insert && pgp[hTxEdit]) {
        MSGS_TxEditBind bind{copy, copyText};
        pgp[hTxEdit]->Msg(MSG_TxEditBind, &bind);
        m_box.editing = 0;
    }
    // The copy's data change runs in every case, the editor hand-over or not.
    copy->Msg(MSG_EntDataChanged, nullptr);
    return static_cast<IMObject*>(copy);
}

void* CKvwBoxEntity::FlipRtl()
{
    // XOR toggles just the direction bit and keeps the other text flags.
    m_box.txFlags ^= kRtl;
    Msg(MSG_EntDataChanged, nullptr);
    RedrawSelf();
    return IM_RTN_TRUE;
}

// An outline that goes leaves its line on whatever lies below.
void* CKvwBoxEntity::FlipOutline()
{
    // Any non-zero outline value becomes 0; only 0 becomes 1.
    m_box.outline = m_box.outline ? 0 : 1;
    Msg(MSG_EntDataChanged, nullptr);
    if (m_box.outline)
        RedrawSelf();
    else
        RedrawDoc();
    return IM_RTN_TRUE;
}

void* CKvwBoxEntity::Flip(uint8_t* flag)
{
    *flag = *flag ? 0 : 1;
    Msg(MSG_EntDataChanged, nullptr);
    RedrawSelf();
    return IM_RTN_TRUE;
}

void CKvwBoxEntity::DrawOutline(IMObject* gp, bool frame)
{
    if (m_box.editing)
        gp->Msg(MSG_GPSetLineColor, MsgParm(kEditColor));
    // The frame shows while editing even when the box has no outline.
    if ((m_box.outline || m_box.editing) && frame)
        Rect(gp, MSG_GPRect2);
}

void CKvwBoxEntity::DrawMarginGuide(IMObject* gp)
{
    const KvwBoxRecord& b = m_box;
    gp->Msg(MSG_GPSetLineColor, MsgParm(GuideColor()));
    // The margin moves the rectangle right and down and shrinks it by twice the margin. Example:
    // origin (2,3), size (3,2) and margin (0.1,0.05) give (2.1,2.95) and size (2.8,1.9).
    Rect(gp, MSG_GPRect2, b.origin.x + b.margin.cx, b.origin.y - b.margin.cy, b.size.cx - 2 * b.margin.cx,
        b.size.cy - 2 * b.margin.cy);
}

void* CKvwBoxEntity::ShortFields(
    void* parm, std::initializer_list<std::pair<const char16_t*, std::pair<void*, uint32_t>>> items)
{
    auto* m = static_cast<MSGS_MDMEnumObjData*>(parm);
    // Without metadata, nothing is reported, but the answer is still true.
    if (!m || !m->metadata)
        return IM_RTN_TRUE;
    for (const auto& it : items) {
        // Each item gives its name and its pair of address and 32-bit value, in list order.
        MSGS_MDMDataItem item{m->parm, it.first, it.second.first, it.second.second, nullptr, nullptr, nullptr, 0};
        m->metadata->Msg(MSG_MDMDataItem, &item);
    }
    return IM_RTN_TRUE;
}

void CKvwBoxEntity::TransformBox(const TMATD* m)
{
    // The origin goes through as a point, the margin and size as sizes. The text height goes
    // through TFormD with (0,1,0), using a local copy.
    TFormP2(m, &m_box.origin);
    TFormSZ2(m, &m_box.margin);
    TFormSZ2(m, &m_box.size);
    double h = m_box.txHeight;
    TFormD(m, 0.0, 1.0, 0.0, &h);
    m_box.txHeight = h;
}
