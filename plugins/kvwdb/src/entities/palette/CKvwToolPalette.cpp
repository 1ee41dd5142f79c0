/*
 * Handles every message the tool palette answers: Msg sends each one to a handler or to
 * CKvwEntity. OnDataChanged keeps the derived fields in step with the stored ones. It puts the box
 * in order and works out the header height, the label box and the extents, then resolves the font.
 * Reading, transforming, scaling, resizing and duplicating all end by sending MSG_EntDataChanged
 * for that reason. Drawing paints the body, then the header, then the handles and last the child
 * tools; hit testing asks the tools before the palette answers. The record is 91 fixed bytes, the
 * label and a 3-byte tail, and OnRecSize must count exactly what OnWriteRec writes.
 */
#include "entities/palette/CKvwToolPalette.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <string>

#include "base/CommonFields.h"
#include "base/KvwFontRef.h"
#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "entities/book/CKvwBook.h"
#include "entities/box/KvwBoxPoints.h"
#include "tables/CKvwTableItem.h"

namespace {

constexpr uint32_t kKindCode = 101;
constexpr uint32_t kNameText = 199;
constexpr uint32_t kListText = 156;
// Written into each record; the reader skips it.
constexpr uint16_t kBodyVersion = 1;
// Any non-zero marker makes the reader take the show-label byte that follows it.
constexpr uint16_t kExtensionMarker = 1;
// The fixed fields before the label, and the marker and show-label byte after it.
constexpr uint32_t kBodyFixed = 91;
constexpr uint32_t kBodyTail = 3;
// The header bar's fill: entry 0x31 of page 0 of the colour palette.
constexpr uint32_t kHeaderFill = 0x31;
// Line colour of the frame drawn around the header while the label is being edited.
constexpr uint32_t kEditColor = 0xFF0000FF;
constexpr int32_t kBevelFrame = 8;

} // namespace

// The base gets no owner; the palette adds itself to the owner with MSG_DbAppend instead. Sending
// MSG_EntDataChanged at the end makes the extents and label box valid from the start.
CKvwToolPalette::CKvwToolPalette(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr), m_label(MakeStr())
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
    m_textColor = MsgU32(MsgTo(doc, MSG_EntGetColor, MsgParm(COLORSEL_TEXT)));
    Msg(MSG_EntSetProps, nullptr);
    Msg(MSG_EntDataChanged, nullptr);
}

CKvwToolPalette::~CKvwToolPalette()
{
    // m_font is not released here because DrawHeader drops the reference it takes as soon as it
    // gets it.
    if (m_label)
        m_label->Release();
}

IMObject* MakeKvwToolPalette(IMObject* doc, IMObject* owner)
{
    // Null when allocation fails.
    return new (std::nothrow) CKvwToolPalette(doc, owner);
}

void* CKvwToolPalette::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_TOOLPALETTE);
    case MSG_DbDropRcv: return OnDropRcvOk(MPPTR);
    case MSG_EntGetColor: return OnGetColor(MPPTR);
    case MSG_EntSetColor: return OnSetColor(MPPTR);
    case MSG_EntDblClick: return OnDblClick(MPPTR);
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    // Takes the document's current font into m_fontId once the font table exists.
    case MSG_DocFontTableMade: KvwTakeCurrentFont(this, &m_fontId); return IM_RTN_NULL;
    case MSG_EntRemapToDoc: return OnRemap(MPPTR);
    case MSG_EntTxEdit: EditLabel(); return IM_RTN_NULL;
    case MSG_EntEditNewText: return OnEditNewText();
    case MSG_EntDraw: return OnDraw(MPPTR);
    // Null until the first data change sets the extents.
    case MSG_EntGetExtents: return m_ext.valid ? &m_ext : IM_RTN_NULL;
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kNameText));
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSetFactory: m_factory = MPPTR ? 1 : 0; return IM_RTN_NULL;
    case MSG_EntIsFactory: return MRTNVAL(m_factory);
    case MSG_EntKindCode: return MRTNVAL(kKindCode);
    case MSG_EntType: return MRTNVAL(KVWREC_TOOLPALETTE);
    // Both fill queries answer with the same stored record.
    case MSG_EntGetFillRec:
    case MSG_FStyleGetFillRec: return &m_fill;
    case MSG_FStyleSetFillRec:
        // A null parameter leaves the fill unchanged.
        if (MPPTR)
            m_fill = *static_cast<const MSGS_FStyleFillRec*>(MPPTR);
        return IM_RTN_NULL;
    case MSG_EntHasColor3: return IM_RTN_TRUE;
    case MSG_EntScale: return OnScale(MPPTR);
    case MSG_EntCheckResize: return OnCheckResize(MPPTR);
    case MSG_EntPrepResize: return OnPrepResize(MPPTR);
    case MSG_EntGetInfo: return OnEntGetInfo(MPPTR);
    case MSG_EntGetKeyPoint: return OnKeyPoint(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    case MSG_ScriptRunText: return OnDfltScriptText(MPPTR);
    case MSG_DocPaletteCollapse: return OnCollapse(MPPTR);
    // DrawHeader reads this flag to choose between plain text and the editor's drawing.
    case MSG_TxEditBegin: m_editing = 1; return IM_RTN_NULL;
    case MSG_TxEditEnd: m_editing = 0; return IM_RTN_NULL;
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

// ---- colours, data changes ---------------------------------------------------

void* CKvwToolPalette::OnGetColor(MSGP)
{
    // Only the text colour is kept here; every other selector is handled by the base.
    if (MsgI32(MPPTR) == COLORSEL_TEXT)
        return MRTNVAL(m_textColor);
    return CKvwEntity::Msg(MSG_EntGetColor, MPPTR);
}

void* CKvwToolPalette::OnSetColor(MSGP)
{
    MPARMPTR(const MSGS_EntSetColor*, m);
    if (m && m->selector == COLORSEL_TEXT)
        m_textColor = m->color;
    else
        CKvwEntity::Msg(MSG_EntSetColor, MPPTR);
    return IM_RTN_NULL;
}

void* CKvwToolPalette::OnDataChanged(MSGP)
{
    // The corners in order: the origin at the top-left (and nearest) corner.
    // A box already in that order keeps its numbers as they are, so that
    // saving it writes back what was read; a turned box is turned only when
    // its corners stay numbers.
    if (m_size.cx < 0 || m_size.cy < 0 || m_size.cz < 0) {
        // b is the opposite corner; y runs downward from the top-left origin.
        GPOINT3D a = m_origin;
        GPOINT3D b{m_origin.x + m_size.cx, m_origin.y - m_size.cy, m_origin.z + m_size.cz};
        OrderRect(&a, &b);
        // Whatever order OrderRect leaves the y values in, max and min give the top and bottom;
        // for example, origin y 0 with height -1 gives b.y 1, so the box becomes top 1 with height
        // 1.
        const double top = std::max(a.y, b.y), bottom = std::min(a.y, b.y);
        const GSIZE3 size{b.x - a.x, top - bottom, b.z - a.z};
        // A result that is not finite leaves the box exactly as it was read.
        if (std::isfinite(a.x) && std::isfinite(top) && std::isfinite(a.z) && std::isfinite(size.cx) &&
            std::isfinite(size.cy) && std::isfinite(size.cz)) {
            m_origin = {a.x, top, a.z};
            m_size = size;
        }
    }
    // With the defaults (text height 0.15, margin 0.03) the header is 0.21 high.
    m_hdrHeight = 2 * m_margin.cy + m_txHeight;
    CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
    // Left, top, right, bottom: with the defaults the label box runs from 0.03 to 0.09 below the
    // top, inset by the x margin on both sides.
    m_labelBox[0] = m_origin.x + m_margin.cx;
    m_labelBox[1] = m_origin.y - m_margin.cy;
    m_labelBox[2] = m_origin.x + m_size.cx - m_margin.cx;
    m_labelBox[3] = m_origin.y - (m_txHeight - 2 * m_margin.cy);
    KvwResolveFont(Document(), &m_fontId, &m_font, MPPTR, false);
    // The origin is the top corner, so the extents reach down by the height and stay at the
    // origin's z.
    m_ext.lo = {m_origin.x, m_origin.y - m_size.cy, m_origin.z};
    m_ext.hi = {m_origin.x + m_size.cx, m_origin.y, m_origin.z + m_size.cz};
    m_ext.valid = 1;
    return IM_RTN_NULL;
}

void* CKvwToolPalette::OnRemap(MSGP)
{
    MPARMPTR(IMObject*, source);
    IMObject* doc = Document();
    if (source && doc)
        if (auto* entry = static_cast<IMObject*>(source->Msg(MSG_IndexGet, MsgParm(m_fontId)))) {
            m_fontId = MsgU32(doc->Msg(MSG_FontImport, entry));
            // Cleared so the font is resolved again from the new id.
            m_font = nullptr;
        }
    return CKvwEntity::Msg(MSG_EntRemapToDoc, MPPTR);
}

// The tool window asks with 0 for the 8 bytes it keeps (the header height)
// and folds the body with 1 around its drawing.
void* CKvwToolPalette::OnCollapse(MSGP)
{
    // The answer is always the address of the header height, whether the body is shown or folded.
    m_bodyShown = MPPTR == nullptr ? 1 : 0;
    return &m_hdrHeight;
}

// ---- the label ---------------------------------------------------------------

void CKvwToolPalette::EditLabel()
{
    StartCmdTxEdit(this, m_label, true);
}

void* CKvwToolPalette::OnEditNewText()
{
    // The new label starts empty, and editing starts only when the label is shown.
    if (m_label)
        m_label->StrSet(u"");
    if (m_showLabel)
        EditLabel();
    return IM_RTN_NULL;
}

bool CKvwToolPalette::InHeader(const GPOINT3D& pt) const
{
    const GPOINT2D p{pt.x, pt.y};
    const GPOINT2D corner{m_origin.x, m_origin.y};
    // The box has the same form as the hit-test box, but only the header's height.
    const GSIZE2 header{m_size.cx, m_hdrHeight};
    return PtInRect2(&p, &corner, &header);
}

// ---- picking and clicks ------------------------------------------------------

// The last tool hit in sub-list order, else the palette; inside a book a
// click on the bare palette goes to the book unless Shift is held.
void* CKvwToolPalette::OnHitTest(MSGP)
{
    MPARMPTR(MSGS_EntHitTest*, m);
    if (!m)
        return IM_RTN_NULL;
    const GPOINT2D p{m->pt.x, m->pt.y};
    const GPOINT2D corner{m_origin.x, m_origin.y};
    const GSIZE2 box{m_size.cx, m_size.cy};
    // A point outside the palette's own box is never passed to the tools, even when a tool reaches
    // beyond it.
    if (!PtInRect2(&p, &corner, &box))
        return IM_RTN_NULL;
    void* hit = static_cast<IMObject*>(this);
    bool toolHit = false;
    if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
        while (IDbObject* child = walk->DbEnumNext()) {
            // The excluded object and objects that cannot be picked are skipped.
            if (child == m->exclude || !MsgBool(child->Msg(MSG_EntIsPickable, nullptr)))
                continue;
            if (void* r = child->Msg(MSG_EntHitTest, m)) {
                // Later children replace earlier hits, so the last tool hit in the list wins.
                hit = r;
                toolHit = true;
            }
        }
    }
    auto* parent = static_cast<IMObject*>(Msg(MSG_DbParent, nullptr));
    // The book takes the click only when no tool was hit.
    if (!toolHit && parent && MsgU32(parent->Msg(MSG_DbOType, nullptr)) == OBJKIND_BOOK &&
        !MsgBool(MsgTo(pgp[hWinMgr], MSG_WinMgrIsShiftDown, nullptr)))
        return parent;
    return hit;
}

void* CKvwToolPalette::OnDblClick(MSGP)
{
    // A factory palette never takes a double click.
    if (m_factory)
        return IM_RTN_FALSE;
    // The palette's own event, or the palette alone in a view when it holds tools.
    if (CKvwEntity::Msg(MSG_EntDblClick, MPPTR))
        return IM_RTN_TRUE;
    // The cursor point comes from the global table; a double click in the header edits the label.
    const auto* cursor = reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt0]);
    if (cursor && InHeader(*cursor)) {
        EditLabel();
        return IM_RTN_TRUE;
    }
    // Any other double click asks the document for a view of this palette.
    MSGS_DocShowView show{nullptr, 1, this};
    MsgTo(Document(), MSG_DocShowView, &show);
    return IM_RTN_TRUE;
}

// ---- drawing -------------------------------------------------------------------

void CKvwToolPalette::DrawHeader(IMObject* gp)
{
    // The header spans the full width from the top-left corner, with the height worked out in
    // OnDataChanged.
    MSGS_GPRect2 header{m_origin.x, m_origin.y, m_size.cx, m_hdrHeight};
    gp->Msg(MSG_GPSetFillColor, MsgParm(kHeaderFill));
    gp->Msg(MSG_GPFillRect2, &header);
    MSGS_GPFrame2 bevel{header.x, header.y, header.w, header.h, kBevelFrame};
    gp->Msg(MSG_GPFrame2, &bevel);
    // The entity-colour frame is drawn only while the body shows.
    if (m_bodyShown) {
        const uint32_t c = Props()[ENTPROP_COLOR];
        MSGS_GPColorFrame2 frame{header.x, header.y, header.w, header.h, {c, c, c, c}};
        gp->Msg(MSG_GPColorFrame2, &frame);
    }
    gp->Msg(MSG_GPSetTextColor, MsgParm(m_textColor));
    // Without a font of its own the label takes the manager's default font;
    // the manager keeps that font, so the palette holds no reference.
    if (!m_font)
        if (IMObject* mgr = pgp[hFontMgr])
            if ((m_font = static_cast<IMObject*>(mgr->Msg(MSG_FontMgrLoad, nullptr))))
                m_font->Release();
    IMObject* editor = pgp[hTxEdit];
    // Without active editing or an editor, the label is drawn as plain font text in the label box.
    if (!m_editing || !editor) {
        MSGS_GPFontText2 text{m_font, m_txHeight, m_label, m_labelBox, 0, nullptr, nullptr, nullptr, 0};
        gp->Msg(MSG_GPFontText2, &text);
        return;
    }
    // While editing, the editor draws the label, and a zero-weight frame in the edit colour marks
    // the header.
    MSGS_TxEditDraw draw{dynamic_cast<IGeoProc*>(gp), m_font, m_txHeight, m_label, m_labelBox, 0, 0};
    editor->Msg(MSG_TxEditDraw, &draw);
    gp->Msg(MSG_GPSetLineColor, MsgParm(kEditColor));
    gp->Msg(MSG_GPSetLineWeight, MsgParm(0));
    gp->Msg(MSG_GPRect2, &header);
}

void* CKvwToolPalette::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    auto* engine = dynamic_cast<IGeoProc*>(gp);
    // A view that shows the palette alone draws its tools.
    if (engine && SOWinDraw(engine))
        return IM_RTN_NULL;
    MSGS_GPRect2 box{m_origin.x, m_origin.y, m_size.cx, m_size.cy};
    // Erased, pick and extents passes fill only the whole box, so a pick anywhere in the box hits
    // it and the extents cover it.
    if (MsgBool(Msg(MSG_DbIsErased, nullptr)) || MsgBool(gp->Msg(MSG_GPIsPick, nullptr)) ||
        MsgBool(gp->Msg(MSG_GPIsExtents, nullptr))) {
        gp->Msg(MSG_GPFillRect2, &box);
        return IM_RTN_NULL;
    }
    // Skips all drawing when the extents are outside the view.
    if (MsgBool(gp->Msg(MSG_GPIsBoxOutside, &m_ext)))
        return IM_RTN_NULL;
    SetupGeo(gp, CKvwEntity::FillSource::Ask);
    MSGS_GPSetFill fill{Document(), &m_fill};
    gp->Msg(MSG_GPSetFill, &fill);
    if (m_bodyShown) {
        // A zero radius gives square corners with a bevel frame; any other radius gives a rounded
        // body.
        if (m_radius == 0.0) {
            gp->Msg(MSG_GPFillRect2, &box);
            MSGS_GPFrame2 bevel{box.x, box.y, box.w, box.h, kBevelFrame};
            gp->Msg(MSG_GPFrame2, &bevel);
            gp->Msg(MSG_GPRect2, &box);
        } else {
            MSGS_GPRoundRect2 round{box.x, box.y, box.w, box.h, m_radius};
            gp->Msg(MSG_GPFillRoundRect2, &round);
            gp->Msg(MSG_GPRoundRect2, &round);
        }
    }
    if (m_showLabel)
        DrawHeader(gp);
    if (MsgBool(Msg(MSG_DbResizeFrame, nullptr)))
        DrawBoxHandles(gp, {m_origin.x, m_origin.y}, {m_size.cx, m_size.cy});
    // The tools are drawn last, so they lie on top of the palette.
    if (engine)
        EnumSublistGeo(engine);
    return IM_RTN_NULL;
}

// ---- copies, transforms, sizes -------------------------------------------------

void* CKvwToolPalette::OnDuplicate(MSGP)
{
    MPARMPTR(const MSGS_EntDuplicate*, m);
    CKvwToolPalette* copy = KvwNewDuplicate(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    // Every stored field is copied; m_font is shared because the palette does not hold it.
    copy->m_origin = m_origin;
    copy->m_size = m_size;
    copy->m_txHeight = m_txHeight;
    copy->m_margin = m_margin;
    copy->m_textColor = m_textColor;
    copy->m_radius = m_radius;
    copy->m_reserved = m_reserved;
    copy->m_factory = m_factory;
    if (copy->m_label && m_label)
        copy->m_label->StrSetStr(m_label);
    copy->m_showLabel = m_showLabel;
    copy->m_fontId = m_fontId;
    copy->m_font = m_font;
    copy->m_editing = m_editing;
    // When the copy is inserted and an editor exists, the editor moves to the copy's label and
    // this palette stops editing.
    if (m && m->insert && pgp[hTxEdit]) {
        MSGS_TxEditBind bind{copy, copy->m_label};
        pgp[hTxEdit]->Msg(MSG_TxEditBind, &bind);
        m_editing = 0;
    }
    // Works out the copy's header, label box and extents.
    copy->Msg(MSG_EntDataChanged, nullptr);
    return copy;
}

// The margins, text height and radius are lengths: each is transformed once,
// so that a scaled palette keeps its label where it was in its box.
void* CKvwToolPalette::OnTransform(MSGP)
{
    MPARMPTR(TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    TFormP3(m, &m_origin);
    TFormSZ3(m, &m_size);
    // The x margin is measured along x; the y margin, text height and radius are measured along y.
    TFormD(m, 1.0, 0.0, 0.0, &m_margin.cx);
    TFormD(m, 0.0, 1.0, 0.0, &m_margin.cy);
    TFormD(m, 0.0, 1.0, 0.0, &m_txHeight);
    TFormD(m, 0.0, 1.0, 0.0, &m_radius);
    // The tools move with the palette.
    TFormSublistEnts(m);
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

void* CKvwToolPalette::OnScale(MSGP)
{
    MPARMPTR(const double*, factor);
    // A factor of zero or below is ignored. Only the text lengths scale, not the box or the
    // radius: factor 2 makes the text 0.3 and the header 2·0.03·2+0.3 = 0.42.
    if (factor && *factor > 0.0) {
        m_txHeight *= *factor;
        m_margin.cx *= *factor;
        m_margin.cy *= *factor;
        Msg(MSG_EntDataChanged, nullptr);
    }
    return IM_RTN_NULL;
}

KvwBoxEdges CKvwToolPalette::Edges() const
{
    // x runs from origin.x to origin.x+cx, and y from origin.y−cy up to origin.y.
    return {m_origin.x, m_origin.y - m_size.cy, m_origin.x + m_size.cx, m_origin.y};
}

void* CKvwToolPalette::OnCheckResize(MSGP)
{
    // The drag state is shared by all palettes through KvwBoxDragOf.
    return KvwBoxCheckResize(KvwBoxDragOf<CKvwToolPalette>(), MPPTR, Edges(), pCsrPt);
}

void* CKvwToolPalette::OnPrepResize(MSGP)
{
    MPARMPTR(const GPOINT3D*, p);
    if (!p)
        return IM_RTN_NULL;
    KvwBoxDrag& drag = KvwBoxDragOf<CKvwToolPalette>();
    // Each call applies only the movement since the last point: last (1,1) to (1.5,0.8) gives dx
    // 0.5 and dy −0.2.
    const double dx = p->x - drag.last.x, dy = p->y - drag.last.y;
    drag.last = {p->x, p->y};
    GPOINT2D at{m_origin.x, m_origin.y};
    GSIZE2 size{m_size.cx, m_size.cy};
    KvwBoxMoveBy(drag.handle, KvwBoxRule::MovesOrigin, dx, dy, &at, &size);
    // Only x and y change; z and the depth stay as they were.
    m_origin.x = at.x;
    m_origin.y = at.y;
    m_size.cx = size.cx;
    m_size.cy = size.cy;
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

void* CKvwToolPalette::OnKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    GPOINT3D at{};
    // Null parameters and indices BoxKeyPoint rejects both answer false.
    if (!m || !BoxKeyPoint({m_origin.x, m_origin.y}, {m_size.cx, m_size.cy}, m->index, &at))
        return IM_RTN_FALSE;
    return KvwAnswerKeyPoint(MPPTR, &at);
}

// ---- reports -------------------------------------------------------------------

void* CKvwToolPalette::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Tool Palette",
        {{u"origin", &m_origin, MDT_PT3}, {u"size", &m_size, MDT_SIZE3}, {u"radius", &m_radius, MDT_DOUBLE},
            {u"hdrheight", &m_hdrHeight, MDT_DOUBLE, nullptr, nullptr, MDF_HIDDEN},
            {u"label", &m_label, MDT_STR}, {u"show_label", &m_showLabel, MDT_BOOL},
            {u"txheight", &m_txHeight, MDT_DOUBLE}, {u"txmargin", &m_margin, MDT_SIZE2},
            {u"txcolor", &m_textColor, MDT_COLOR}, {u"font", &m_fontId, MDT_REF66},
            {u"factory", &m_factory, MDT_BOOL}});
}

void* CKvwToolPalette::OnListText(MSGP)
{
    auto* out = static_cast<IStr*>(MPPTR);
    // With no output string nothing is listed.
    if (!out)
        return IM_RTN_NULL;
    KvwListText(this, MPPTR, KvwText(kListText), u"zzds", &m_origin, reinterpret_cast<GPOINT3D*>(&m_size),
        m_radius, m_label ? m_label->StrText() : u"");
    out->StrAppendCRLF();
    // The tools are listed beneath the palette's own line.
    ListSublistEnts(out);
    return IM_RTN_NULL;
}

// ---- the record ----------------------------------------------------------------

namespace {

// The label up to its terminator, or, in a damaged record whose label runs
// to the record's end, what the record holds of it.
bool ReadLabel(IStr* out, CBlockReader& in, uint32_t version)
{
    // The read is tried on a copy, so a failed read leaves the reader where it was.
    CBlockReader probe = in;
    if (KvwReadRecStr(out, probe, version)) {
        in = probe;
        return true;
    }
    // The fallback takes everything left in the record as the label.
    const size_t left = in.Left();
    const uint8_t* bytes = in.Bytes(left);
    if (!bytes && left)
        return false;
    std::u16string text;
    // From KVW_V40 each character is two bytes, low byte first, and an odd last byte is dropped;
    // before that each byte is one character.
    if (version >= KVW_V40) {
        for (size_t i = 0; i + 1 < left; i += 2)
            text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    } else {
        for (size_t i = 0; i < left; ++i)
            text.push_back(static_cast<char16_t>(bytes[i]));
    }
    out->StrSet(text.c_str());
    return true;
}

} // namespace

void* CKvwToolPalette::OnReadRec(MSGP)
{
    // The label is read into a temporary, so a failed read leaves the palette's label untouched.
    ObjRef<IStr> label(MakeStr());
    void* r = KvwReadRecord(this, MPPTR, [&](CBlockReader& in, uint32_t version) {
        in.Get16();   // the body's version: not interpreted
        const uint32_t color = in.Get32();
        // In order: origin x, y, z; size x, y, z; text height; margin x, y; radius.
        double d[10] = {};
        for (double& v : d)
            v = in.GetF64();
        const uint32_t reserved = in.Get32();
        const uint8_t factory = in.Get8();
        // A corner, size or height that is not a number has no place to be
        // drawn, and its ordering would write back something else.
        if (!std::all_of(std::begin(d), std::end(d), [](double v) { return std::isfinite(v); }))
            return false;
        // Ok is checked once after all the fixed fields.
        if (!in.Ok() || !label || !ReadLabel(label.Get(), in, version))
            return false;
        uint8_t show = 1;
        // Older drawings end after the label: their label is shown.
        if (in.Left() >= kBodyTail) {
            const uint16_t marker = in.Get16();
            const uint8_t byte = in.Get8();
            // A zero marker keeps the label shown.
            if (marker != 0)
                show = byte ? 1 : 0;
        }
        // Fields are assigned only after the whole body has checked out.
        m_textColor = color;
        m_origin = {d[0], d[1], d[2]};
        m_size = {d[3], d[4], d[5]};
        m_txHeight = d[6];
        m_margin = {d[7], d[8]};
        m_radius = d[9];
        m_reserved = reserved;
        m_factory = factory ? 1 : 0;
        m_label->StrSetStr(label.Get());
        m_showLabel = show;
        return true;
    });
    // Clears the font and works out the derived fields even when the read failed.
    m_font = nullptr;
    Msg(MSG_EntDataChanged, nullptr);
    return r;
}

void* CKvwToolPalette::OnWriteRec(MSGP)
{
    auto* w = static_cast<const MSGS_DocWriteRec*>(MPPTR);
    // A null parameter writes version 0.
    const uint32_t version = w ? w->version : 0;
    return KvwWriteRecord(this, MPPTR, [this, version](CBlockWriter& out) {
        // The order must match OnReadRec, and the byte count must match OnRecSize.
        out.Put16(kBodyVersion);
        out.Put32(m_textColor);
        for (double v : {m_origin.x, m_origin.y, m_origin.z, m_size.cx, m_size.cy, m_size.cz, m_txHeight,
                 m_margin.cx, m_margin.cy, m_radius})
            out.PutF64(v);
        out.Put32(m_reserved);
        out.Put8(m_factory);
        KvwWriteRecStr(m_label, out, version);
        out.Put16(kExtensionMarker);
        out.Put8(m_showLabel);
    });
}

void* CKvwToolPalette::OnRecSize(MSGP)
{
    // The size uses the same version as the label writer, so the counted size matches what is
    // written.
    return MRTNVAL(kBodyFixed + KvwRecStrSize(m_label, MsgU32(MPPTR)) + kBodyTail);
}
