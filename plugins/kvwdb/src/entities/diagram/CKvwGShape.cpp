/*
 * Implements a diagram shape entity: a box kept as a centre and a size, drawn as one of seven
 * named outlines with a one-line label centred in it, and able to act as a container whose
 * children are drawn, hit-tested and snapped with it. Msg routes each message to a handler and
 * passes the rest to CKvwEntity. Nearly every change ends with MSG_EntDataChanged, which rebuilds
 * the extents m_ext from centre and size; drawing, link points and snapping then read m_ext, so it
 * must be valid before they run. The m_editing flag, set between MSG_TxEditBegin and
 * MSG_TxEditEnd, makes the label be drawn by the shared text editor. Records are read and written
 * with a leading version byte, and MakeFolderShape builds a preset folder container.
 */
#include "entities/diagram/CKvwGShape.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/KvwFontRef.h"
#include "base/KvwKeyword.h"
#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "entities/box/KvwBox.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kObjectMenuKind = 110;
// String-table numbers given to KvwText: the first for the type name, the next for the format of
// the list text.
constexpr uint32_t kTypeNameText = 189;
constexpr uint32_t kListText = 190;
// The record version written; a later one is read as this one.
constexpr uint8_t kRecVersion = 2;
// The body before the label in each record version.
constexpr int32_t kFixedBody = 62;
// The terminal's corner radius is this share of the height: a height of 2 gives 0.98, so the ends
// are nearly half circles.
constexpr double kTerminalRadius = 0.49;
// The folder's flap line runs this share of the height above the bottom: with bottom 0 and height
// 1 it is drawn at y 0.85.
constexpr double kFolderFlap = 0.85;
// Passed to MSG_GPFrame2 when the outline of an unknown kind is drawn.
constexpr int32_t kBevelFrame = 8;
// The frame around the label while it is typed in place.
constexpr uint32_t kEditFrameColor = 0xFF0000FF;
// The fill colour MakeFolderShape sets, together with the "Folder" fill style, when the document
// has such a style.
constexpr uint32_t kFolderFillColor = 0xFF9BDAFF;
constexpr double kFolderTextHeight = 0.12;
// Snap flags: bit 0 the centre or a corner, bit 1 the size, bit 2 the lengths.
constexpr uint32_t kSnapPoints = 0x1;
constexpr uint32_t kSnapSize = 0x2;
constexpr uint32_t kSnapLengths = 0x4;
// The number of link points OnLinkPoint answers, indexes 0 to 4.
constexpr uint32_t kLinkPoints = 5;

// A double-NUL-ended list whose position is the kind number: KindName walks it, and the "shape"
// field pairs it with kKindValues.
constexpr const char16_t kKindNames[] = u"Rect\0RRect\0Diamond\0Terminal\0Circle\0Ellipse\0Folder\0";
constexpr int32_t kKindValues[] = {0, 1, 2, 3, 4, 5, 6, -1};
// The keyword list OnRunText checks before it starts typing the label in place.
constexpr const char16_t* kEditKeywords = u"TXEDIT;\0";
// Found in a copy of the label and replaced with the current sheet's name before drawing.
constexpr const char16_t* kSheetPlaceholder = u"%CurSheet%";

// The three passes over the outline: the shadow, the fill, the line.
enum Figure : uint32_t { kShadow, kFill, kOutline };

} // namespace

// The base is given no owner; the shape appends itself to owner here, and takes the document's
// text colour as its own.
CKvwGShape::CKvwGShape(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr), m_label(MakeStr())
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
    if (doc)
        m_textColor = MsgU32(doc->Msg(MSG_EntGetColor, MsgParm(COLORSEL_TEXT)));
    // The fill record is the class's own: the base could not fill it while
    // it was being made.
    Msg(MSG_EntSetProps, nullptr);
    // The box and the link points hold from the start.
    Msg(MSG_EntDataChanged, nullptr);
}

// The label is made in the constructor's initialiser, so the shape holds its reference and
// releases it here.
CKvwGShape::~CKvwGShape()
{
    if (m_label)
        m_label->Release();
}

IMObject* MakeKvwGShape(IMObject* doc, IMObject* owner)
{
    return new CKvwGShape(doc, owner);
}

// Skips one name per step: kind 2 passes "Rect" and "RRect" and writes "Diamond"; a kind past the
// list, such as 9, is written as its digits "9".
void CKvwGShape::KindName(uint32_t kind, IStr* out)
{
    if (!out)
        return;
    const char16_t* name = kKindNames;
    for (uint32_t i = 0; *name; ++i) {
        if (i == kind) {
            out->StrSet(name);
            return;
        }
        while (*name)
            ++name;
        ++name;
    }
    const std::string digits = std::to_string(kind);
    // The digits are ASCII, so widening each char to char16_t keeps them.
    out->StrSet(std::u16string(digits.begin(), digits.end()).c_str());
}

void* CKvwGShape::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_GSHAPE);
    case MSG_EntType: return MRTNVAL(KVWREC_GSHAPE);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntHasColor3: return IM_RTN_TRUE;
    case MSG_EntCanRcvDrop: return IM_RTN_TRUE;
    // Answers 1 when the shape is closed, 0 when it is open.
    case MSG_EntIsClosedContainer: return MRTNVAL(m_open ? 0 : 1);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_EntGetColor: return OnGetColor(MPPTR);
    case MSG_EntSetColor: return OnSetColor(MPPTR);
    case MSG_DbDropRcv: return OnDropRcv(MPPTR);
    case MSG_EntDblClick: return OnDblClick(MPPTR);
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_DocFontTableMade: KvwTakeCurrentFont(this, &m_fontId); return IM_RTN_NULL;
    case MSG_EntRemapToDoc: return OnRemapToDoc(MPPTR);
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    // Until the first data change the extents are not given out.
    case MSG_EntGetExtents: return m_ext.valid ? &m_ext : IM_RTN_NULL;
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntEditNewText: return OnEditNewText();
    case MSG_EntGetFillRec:
    case MSG_FStyleGetFillRec: return &m_fill;
    case MSG_FStyleSetFillRec: return OnSetFillRec(MPPTR);
    case MSG_EntSnapPoints: return OnSnapPoints(MPPTR);
    case MSG_EntScale: return OnScale(MPPTR);
    case MSG_EntCheckResize:
        // Resizing works on the box edges derived from centre and size; the preparation step
        // writes the new centre and size back.
        return KvwBoxCheckResize(KvwBoxDragOf<CKvwGShape>(), MPPTR, KvwEdgesFromCentre(m_centre, m_size), pCsrPt0);
    case MSG_EntPrepResize:
        return KvwBoxPrepResize(this, KvwBoxDragOf<CKvwGShape>(), MPPTR, KvwBoxRule::MovesCentre, &m_centre, &m_size);
    case MSG_EntGetInfo: return GetInfoRefPoint(this, MPPTR, m_centre);
    case MSG_EntGetKeyPoint:
    case MSG_EntGetLinkPt: return OnLinkPoint(MPPTR);
    case MSG_MDMEnumObjData:
    case MSG_MDMEnumObjDataAlt: return OnEnumData(MPPTR);
    case MSG_ScriptRunText: return OnRunText(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    case MSG_DocPostLoad: return IM_RTN_NULL;
    // DrawLabel reads this flag, and OnDuplicate carries it over to a copy.
    case MSG_TxEditBegin: m_editing = 1; return IM_RTN_NULL;
    case MSG_TxEditEnd: m_editing = 0; return IM_RTN_NULL;
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

void* CKvwGShape::OnGetColor(MSGP)
{
    // Only the text colour is kept in this class; every other selector is answered by the base.
    if (MsgI32(MPPTR) == COLORSEL_TEXT)
        return MRTNVAL(m_textColor);
    return CKvwEntity::Msg(MSG_EntGetColor, MPPTR);
}

void* CKvwGShape::OnSetColor(MSGP)
{
    MPARMPTR(const MSGS_EntSetColor*, m);
    if (m && m->selector == COLORSEL_TEXT) {
        m_textColor = m->color;
        // The changed field is passed so that data-change handlers can tell which value moved.
        Msg(MSG_EntDataChanged, &m_textColor);
        return IM_RTN_NULL;
    }
    CKvwEntity::Msg(MSG_EntSetColor, MPPTR);
    return IM_RTN_NULL;
}

// A Drop Receive event decides first; then a closed container refuses what
// is dropped and an open one takes it as its last child.
void* CKvwGShape::OnDropRcv(MSGP)
{
    return m_open ? OnDropRcvOk(MPPTR) : CDbEntity::OnDropRcv(MPPTR);
}

void CKvwGShape::StartTextEntry()
{
    StartCmdTxEdit(this, m_label, true);
}

// The shape's Double_Click events, or a window on its children; with
// neither, the label is typed in place.
void* CKvwGShape::OnDblClick(MSGP)
{
    // A non-null answer from the base means it handled the double-click; the shape answers TRUE
    // either way.
    if (!CKvwEntity::Msg(MSG_EntDblClick, MPPTR))
        StartTextEntry();
    return IM_RTN_TRUE;
}

// Inside the box: an open container answers the last of its children hit,
// or itself.
void* CKvwGShape::OnHitTest(MSGP)
{
    MPARMPTR(MSGS_EntHitTest*, m);
    if (!m)
        return IM_RTN_NULL;
    // The box is built from centre and size rather than m_ext, so the test holds even before the
    // extents are valid.
    const GPOINT2D at{m->pt.x, m->pt.y};
    const KvwBoxEdges e = KvwEdgesFromCentre(m_centre, m_size);
    const GWIN2 box{e.left, e.bottom, e.right, e.top};
    if (!PtInRect2(&at, &box))
        return IM_RTN_NULL;
    void* result = static_cast<IEntity*>(this);
    if (!m_open)
        return result;
    ObjRef<IDbEnumObj> walk(DbGetEnum());
    // Children are walked in list order and each hit replaces the last, so the last child hit
    // wins; the excluded child and children that are not pickable are skipped.
    while (IDbObject* child = walk ? walk->DbEnumNext() : nullptr) {
        if (child == m->exclude || !MsgBool(child->Msg(MSG_EntIsPickable, nullptr)))
            continue;
        if (void* hit = child->Msg(MSG_EntHitTest, m))
            result = hit;
    }
    return result;
}

void* CKvwGShape::OnDataChanged(MSGP)
{
    // A circle keeps its height: size (3, 2) becomes (2, 2) with radius 1, and the extents below
    // are then square.
    if (m_kind == KVW_GS_CIRCLE) {
        m_size.cx = m_size.cy;
        m_radius = m_size.cy * 0.5;
    }
    // The font is resolved again on every change, so m_font follows m_fontId.
    KvwResolveFont(Document(), &m_fontId, &m_font, MPPTR, false);
    const KvwBoxEdges e = KvwEdgesFromCentre(m_centre, m_size);
    // Centre (5, 5) and size (2, 4) give lo (4, 3, 0) and hi (6, 7, 0).
    m_ext.lo = GPOINT3D{e.left, e.bottom, 0.0};
    m_ext.hi = GPOINT3D{e.right, e.top, 0.0};
    m_ext.valid = 1;
    return CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
}

void* CKvwGShape::OnRemapToDoc(MSGP)
{
    MPARMPTR(IMObject*, source);
    IMObject* doc = Document();
    if (source && doc) {
        // The font id indexes the source document's table; the entry found there is imported into
        // this document, and the id is kept as it was when no entry is found.
        if (auto* entry = static_cast<IMObject*>(source->Msg(MSG_IndexGet, MsgParm(m_fontId))))
            m_fontId = MsgU32(doc->Msg(MSG_FontImport, entry));
    }
    return CKvwEntity::Msg(MSG_EntRemapToDoc, MPPTR);
}

// One pass over the outline of the shape's kind.
void CKvwGShape::DrawFigure(IMObject* gp, uint32_t which)
{
    // l and t come from m_ext, so the extents must be valid; OnDraw makes sure of that first.
    const double w = m_size.cx, h = m_size.cy;
    const double l = m_ext.lo.x, t = m_ext.hi.y;
    const double cx = m_centre.x, cy = m_centre.y;
    // Each table is indexed by the pass number, so its order must match kShadow, kFill, kOutline.
    const uint32_t roundMsg[] = {MSG_GPStyledRoundRect2, MSG_GPFillRoundRect2, MSG_GPRoundRect2};
    const uint32_t polyMsg[] = {MSG_GPStyledPolygon2, MSG_GPFillPolygon2, MSG_GPPolygon2};
    const uint32_t circleMsg[] = {MSG_GPStyledCircle2, MSG_GPFillCircle2, MSG_GPCircle2};
    const uint32_t ellipseMsg[] = {MSG_GPStyledEllipse2, MSG_GPFillEllipse2, MSG_GPEllipse2};
    auto polygon = [&](uint32_t n, GPOINT2D* pts) {
        if (which == kShadow) {
            // The shadow pass sends the polygon with the extents through the styled message
            // instead of the pass table.
            MSGS_GPShadowPolygon2 m{n, pts, reinterpret_cast<GEXT3*>(&m_ext)};
            gp->Msg(MSG_GPStyledPolygon2, &m);
        } else {
            MSGS_GPPointList2 m{n, pts};
            gp->Msg(polyMsg[which], &m);
        }
    };
    switch (m_kind) {
    case KVW_GS_RRECT:
    case KVW_GS_TERMINAL: {
        // Top-left corner, width, height, then the corner radius: the height share for a terminal,
        // m_radius for a rounded rectangle.
        MSGS_GPRoundRect2 m{l, t, w, h, m_kind == KVW_GS_TERMINAL ? h * kTerminalRadius : m_radius};
        gp->Msg(roundMsg[which], &m);
        return;
    }
    case KVW_GS_DIAMOND: {
        // Five points that run top, left, bottom, right and back to the top close the diamond.
        GPOINT2D pts[5] = {{cx, cy + h / 2}, {cx - w / 2, cy}, {cx, cy - h / 2}, {cx + w / 2, cy}, {cx, cy + h / 2}};
        polygon(5, pts);
        return;
    }
    case KVW_GS_CIRCLE: {
        GCIR2D c{{cx, cy}, m_radius};
        gp->Msg(circleMsg[which], &c);
        return;
    }
    case KVW_GS_ELLIPSE: {
        // Half the width is passed with the height-to-width ratio: width 4 and height 2 give 2 and
        // 0.5; a zero width gives ratio 0.
        GELIP2D e{{cx, cy}, w * 0.5, w != 0.0 ? h / w : 0.0, 0.0};
        gp->Msg(ellipseMsg[which], &e);
        return;
    }
    case KVW_GS_FOLDER: {
        const double left = cx - w / 2, top = cy + h / 2, bottom = cy - h / 2;
        // Width 60 gives u = 1 and tab = 0.34 * 56 = 19.04; the nine points trace the tab along
        // the top and close at the first point.
        const double u = w / 60, tab = 0.34 * (w - 4 * u);
        GPOINT2D pts[9] = {{left, top - u},          {left + u, top},         {left + u + tab, top},
                           {left + 3 * u + tab, top - 2 * u}, {left + w - u, top - 2 * u}, {left + w, top - 3 * u},
                           {left + w, bottom},      {left, bottom},          {left, top - u}};
        polygon(9, pts);
        if (which == kOutline) {
            MSGS_GPLineXY2 flap{left, bottom + kFolderFlap * h, left + w, bottom + kFolderFlap * h};
            gp->Msg(MSG_GPLine2XY, &flap);
        }
        return;
    }
    case KVW_GS_RECT: break;
    // Only the outline pass draws the bevel frame; the shadow and fill passes of an unknown kind
    // fall through to the plain rectangle.
    default:
        // A kind from a damaged file: a rectangle in a bevel frame.
        if (which == kOutline) {
            MSGS_GPFrame2 m{l, t, w, h, kBevelFrame};
            gp->Msg(MSG_GPFrame2, &m);
            return;
        }
        break;
    }
    const uint32_t rectMsg[] = {MSG_GPStyledRect2, MSG_GPFillRect2, MSG_GPRect2};
    MSGS_GPRect2 m{l, t, w, h};
    gp->Msg(rectMsg[which], &m);
}

// The label in a line centred on the box, its "%CurSheet%" shown as the
// current sheet's name; while it is typed in place the editor draws it,
// framed.
void CKvwGShape::DrawLabel(IMObject* gp)
{
    gp->Msg(MSG_GPSetTextColor, MsgParm(m_textColor));
    const double mid = m_ext.lo.y + (m_ext.hi.y - m_ext.lo.y) * 0.5;
    // Top and bottom of the text line: extents with y from 0 to 10 and text height 1 give 5.4 and
    // 4.4.
    double rect[4] = {m_ext.lo.x, mid + 0.4 * m_textHeight, m_ext.hi.x, mid - 0.6 * m_textHeight};
    // The placeholder is replaced in a copy, so the stored label keeps "%CurSheet%".
    ObjRef<IStr> shown(MakeStr(m_label ? m_label->StrText() : u""));
    if (!shown)
        return;
    if (IMObject* doc = Document(); doc && shown->StrFind(kSheetPlaceholder, 0) >= 0)
        doc->Msg(MSG_DocSubstCurSheet, shown.Get());
    IMObject* editor = pgp ? pgp[hTxEdit] : nullptr;
    if (m_editing && editor) {
        MSGS_TxEditDraw m{dynamic_cast<IGeoProc*>(gp), m_font, m_textHeight, shown.Get(), rect, 0, 0};
        editor->Msg(MSG_TxEditDraw, &m);
        gp->Msg(MSG_GPSetLineColor, MsgParm(kEditFrameColor));
        gp->Msg(MSG_GPSetLineWeight, MsgParm(0));
        // The frame spans the box's full width and one text height down from the line's top.
        MSGS_GPRect2 frame{m_ext.lo.x, mid + 0.4 * m_textHeight, m_size.cx, m_textHeight};
        gp->Msg(MSG_GPRect2, &frame);
        return;
    }
    MSGS_GPFontText2 m{m_font, m_textHeight, shown.Get(), rect, 0, nullptr, nullptr, nullptr, 3};
    gp->Msg(MSG_GPFontText2, &m);
}

void* CKvwGShape::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    // Only a processor takes the children: other receivers are never asked.
    auto* proc = dynamic_cast<IGeoProc*>(gp);
    const double w = m_size.cx, h = m_size.cy;
    // True when the view shows the sheet whose id is this shape's nonzero id, that is, the shape's
    // own sub-list.
    const bool ownSheet = m_id != 0 && MsgU32(gp->Msg(MSG_ViewGetSheet, nullptr)) == m_id;
    // In an extents pass a view on the shape's own sheet measures the children; any other pass
    // measures the shape's box.
    if (MsgBool(gp->Msg(MSG_GPIsExtents, nullptr))) {
        if (ownSheet && proc) {
            EnumSublistGeo(proc);
        } else {
            MSGS_GPRect2 box{m_centre.x - w / 2, m_centre.y + h / 2, w, h};
            gp->Msg(MSG_GPRect2, &box);
        }
        return IM_RTN_NULL;
    }
    // A view on the shape's own sub-list shows the children only.
    if (proc && MsgU32(gp->Msg(MSG_ViewGetClearMode, nullptr)) == 0 && SOWinDraw(proc))
        return IM_RTN_NULL;
    SetupGeo(gp, CKvwEntity::FillSource::Ask);
    // DrawFigure and DrawLabel read m_ext, so stale extents are rebuilt before the shape is
    // clipped against the view.
    if (!m_ext.valid)
        Msg(MSG_EntDataChanged, nullptr);
    if (MsgBool(gp->Msg(MSG_GPIsBoxOutside, &m_ext)))
        return IM_RTN_NULL;
    // An erased shape is drawn as a filled box only.
    if (MsgBool(Msg(MSG_DbIsErased, nullptr))) {
        MSGS_GPRect2 box{m_ext.lo.x, m_ext.hi.y, w, h};
        gp->Msg(MSG_GPFillRect2, &box);
        return IM_RTN_NULL;
    }
    // Passes are drawn in this order, each over the last: shadow, fill, outline, label, then the
    // children of an open shape, then the resize handles.
    if (m_shadow)
        DrawFigure(gp, kShadow);
    if (MsgBool(Msg(MSG_EntIsFilled, nullptr)) && !MsgBool(gp->Msg(MSG_GPNoFill, nullptr)))
        DrawFigure(gp, kFill);
    DrawFigure(gp, kOutline);
    DrawLabel(gp);
    if (m_open && proc)
        EnumSublistGeo(proc);
    if (MsgBool(Msg(MSG_DbResizeFrame, nullptr))) {
        double rect[4] = {m_ext.lo.x, m_ext.lo.y, m_ext.hi.x, m_ext.hi.y};
        MSGS_GPDrawHandles hd{rect, 0};
        gp->Msg(MSG_GPDrawHandles, &hd);
    }
    return IM_RTN_NULL;
}

void* CKvwGShape::OnListText(MSGP)
{
    auto* out = static_cast<IStr*>(MPPTR);
    ObjRef<IStr> kind(MakeStr());
    if (!out || !kind)
        return IM_RTN_NULL;
    KindName(m_kind, kind.Get());
    // The format letters match the arguments in order: kind name, centre, size, radius, label,
    // text height, text colour and font id.
    KvwListText(this, out, KvwText(kListText), u"sppdsdxi", kind->StrText(), &m_centre, &m_size, m_radius,
                m_label ? m_label->StrText() : u"", m_textHeight, m_textColor, static_cast<int32_t>(m_fontId));
    // The children's lines follow the shape's own.
    ListSublistEnts(out);
    return IM_RTN_NULL;
}

// The editor moves to a copy that replaces the shape being typed in.
void* CKvwGShape::OnDuplicate(MSGP)
{
    MPARMPTR(const MSGS_EntDuplicate*, m);
    CKvwGShape* copy = KvwNewDuplicate(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    copy->m_fill = m_fill;
    copy->m_centre = m_centre;
    copy->m_size = m_size;
    copy->m_radius = m_radius;
    copy->m_textHeight = m_textHeight;
    copy->m_textColor = m_textColor;
    copy->m_fontId = m_fontId;
    copy->m_kind = m_kind;
    copy->m_open = m_open;
    copy->m_shadow = m_shadow;
    // The label's text is copied into the copy's own string, so the two never share it.
    if (copy->m_label && m_label)
        copy->m_label->StrSetStr(m_label);
    copy->m_font = m_font;
    copy->m_editing = m_editing;
    // Only when the copy is inserted and an editor exists is the editor bound to the copy; the
    // original then stops editing while the copy keeps the flag it was given.
    if (m && m->insert)
        if (IMObject* editor = pgp ? pgp[hTxEdit] : nullptr) {
            MSGS_TxEditBind bind{copy, copy->m_label};
            editor->Msg(MSG_TxEditBind, &bind);
            m_editing = 0;
        }
    // The copy's extents and font are built before it is returned.
    copy->Msg(MSG_EntDataChanged, nullptr);
    return static_cast<IEntity*>(copy);
}

// The box stays upright: its centre and size are carried, the lengths
// scaled by the matrix's x step; the children follow.
void* CKvwGShape::OnTransform(MSGP)
{
    MPARMPTR(TMATD*, m);
    if (m) {
        TFormP2(m, &m_centre);
        TFormSZ2(m, &m_size);
        // The lengths are carried along the unit x direction: a matrix that doubles x turns radius
        // 0.5 into 1.
        TFormD(m, 1.0, 0.0, 0.0, &m_textHeight);
        TFormD(m, 1.0, 0.0, 0.0, &m_radius);
        TFormSublistEnts(m);
    }
    // Data change is sent even without a matrix.
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

void* CKvwGShape::OnEditNewText()
{
    // The label is emptied in every case, but only a closed shape starts typing in place.
    if (m_label)
        m_label->StrClear();
    if (!m_open)
        StartTextEntry();
    return IM_RTN_NULL;
}

void* CKvwGShape::OnSetFillRec(MSGP)
{
    MPARMPTR(const MSGS_FStyleFillRec*, fill);
    // The whole fill record is replaced; no data change is sent.
    if (fill)
        m_fill = *fill;
    return IM_RTN_NULL;
}

void* CKvwGShape::OnSnapPoints(MSGP)
{
    MPARMPTR(const MSGS_EntSnapPoints*, m);
    if (m && m->collector) {
        IMObject* c = m->collector;
        if (m->flags & kSnapPoints) {
            // Corners are tried only when the centre did not snap; because of the "or", the lower
            // corner is tried only when the upper one did not snap.
            if (!MsgBool(c->Msg(MSG_GridSnap2, &m_centre))) {
                GPOINT2D hi{m_ext.hi.x, m_ext.hi.y};
                GPOINT2D lo{m_ext.lo.x, m_ext.lo.y};
                if (MsgBool(c->Msg(MSG_GridSnap2, &hi)) || MsgBool(c->Msg(MSG_GridSnap2, &lo))) {
                    // Upper corner (3.1, 2.9) snapping to (3, 3) with lower corner (1, 1) gives
                    // size (2, 2) and centre (2, 2).
                    m_size = GSIZE2{std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
                    m_centre = GPOINT2D{lo.x + (hi.x - lo.x) * 0.5, lo.y + (hi.y - lo.y) * 0.5};
                }
            }
        }
        if (m->flags & kSnapSize)
            c->Msg(MSG_GridSnap2, &m_size);
        if (m->flags & kSnapLengths) {
            MSGS_GridSnapLength radius{&m_radius, 1};
            c->Msg(MSG_GridSnapLength, &radius);
            MSGS_GridSnapLength height{&m_textHeight, 2};
            c->Msg(MSG_GridSnapLength, &height);
        }
        // Each child of an open shape gets its own copy of the request.
        if (m_open) {
            MSGS_EntSnapPoints pass = *m;
            ObjRef<IDbEnumObj> walk(DbGetEnum());
            while (IDbObject* child = walk ? walk->DbEnumNext() : nullptr)
                child->Msg(MSG_EntSnapPoints, &pass);
        }
    }
    // Data change is sent even when there was no collector, so the extents follow any snapped
    // values.
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

void* CKvwGShape::OnScale(MSGP)
{
    MPARMPTR(const double*, factor);
    // Only the text height scales; the box does not, and a missing, zero or negative factor
    // changes nothing.
    if (factor && *factor > 0.0) {
        m_textHeight *= *factor;
        Msg(MSG_EntDataChanged, nullptr);
    }
    return IM_RTN_NULL;
}

// The link points: the middles of the bottom, top, left and right edges,
// then the centre.
void* CKvwGShape::OnLinkPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    // An index outside 0 to 4 answers FALSE; the points come from m_ext and so follow the last
    // data change.
    if (!m || m->index < 0 || m->index >= static_cast<int32_t>(kLinkPoints))
        return IM_RTN_FALSE;
    const double cx = m_centre.x, cy = m_centre.y;
    const GPOINT3D pts[kLinkPoints] = {
        {cx, m_ext.lo.y, 0.0}, {cx, m_ext.hi.y, 0.0}, {m_ext.lo.x, cy, 0.0}, {m_ext.hi.x, cy, 0.0}, {cx, cy, 0.0}};
    return KvwAnswerKeyPoint(MPPTR, &pts[m->index]);
}

void* CKvwGShape::OnEnumData(MSGP)
{
    // Each entry names a field, its member and its data type; "shape" maps the kind names to
    // kKindValues, and "factory" is the factory bit within the flags property.
    return KvwEnumFields(this, MPPTR, u"Graphic_Shape",
                         {{u"shape", &m_kind, MDT_ENUM, kKindNames, kKindValues},
                          {u"center", &m_centre, MDT_PT2},
                          {u"size", &m_size, MDT_SIZE2},
                          {u"radius", &m_radius, MDT_DOUBLE},
                          {u"label", &m_label, MDT_STR},
                          {u"txheight", &m_textHeight, MDT_DOUBLE},
                          {u"txcolor", &m_textColor, MDT_COLOR},
                          {u"font", &m_fontId, MDT_REF66},
                          {u"open_container", &m_open, MDT_BOOL},
                          {u"drop_shadow", &m_shadow, MDT_BOOL},
                          {u"factory", &m_props[ENTPROP_FLAGS], MDT_FLAG, nullptr,
                           reinterpret_cast<const void*>(uintptr_t{ENTFLAG_FACTORY})}});
}

void* CKvwGShape::OnRunText(MSGP)
{
    // Only the edit keyword starts typing in place; any other text goes to the base.
    if (!KvwIsKeyword(kEditKeywords, static_cast<const char16_t*>(MPPTR)))
        return CKvwEntity::Msg(MSG_ScriptRunText, MPPTR);
    StartTextEntry();
    return IM_RTN_TRUE;
}

// Version 0 lacks the container byte, version 1 the shadow byte; a record
// too short for its version's fields, or whose label runs past it, is no
// shape.
void* CKvwGShape::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t version) {
        // A version above kRecVersion is read with the kRecVersion layout.
        const uint8_t recVersion = std::min(in.Get8(), kRecVersion);
        GPOINT2D centre{in.GetF64(), 0.0};
        centre.y = in.GetF64();
        GSIZE2 size{in.GetF64(), 0.0};
        size.cy = in.GetF64();
        const double textHeight = in.GetF64();
        const double radius = in.GetF64();
        const uint32_t textColor = in.Get32();
        const uint32_t fontId = in.Get32();
        const uint32_t kind = in.Get16();
        const bool factory = in.Get8() != 0;
        const uint8_t open = recVersion >= 1 ? in.Get8() : 0;
        const uint8_t shadow = recVersion >= 2 ? in.Get8() : 0;
        ObjRef<IStr> label(MakeStr());
        // Every field is read into locals first, and members change only when the stream and the
        // label both read well, so a short or bad record leaves the shape as it was.
        if (!in.Ok() || !label || !KvwReadRecStr(label.Get(), in, version))
            return false;
        m_centre = centre;
        m_size = size;
        m_textHeight = textHeight;
        m_radius = radius;
        m_textColor = textColor;
        m_fontId = fontId;
        m_kind = kind;
        m_open = open ? 1 : 0;
        m_shadow = shadow ? 1 : 0;
        Msg(MSG_EntSetFactory, MsgParmBool(factory));
        m_label->StrSetStr(label.Get());
        // The resolved font is cleared so that the data change below resolves it again from the
        // new font id.
        m_font = nullptr;
        Msg(MSG_EntDataChanged, nullptr);
        return true;
    });
}

void* CKvwGShape::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    // Without a parameter the label is written for version 0.
    const uint32_t version = m ? m->version : 0;
    return KvwWriteRecord(this, MPPTR, [this, version](CBlockWriter& out) {
        // The layout always matches the current version, field for field in the order OnReadRec
        // reads it; only the label's encoding follows the document version.
        out.Put8(kRecVersion);
        for (double v : {m_centre.x, m_centre.y, m_size.cx, m_size.cy, m_textHeight, m_radius})
            out.PutF64(v);
        out.Put32(m_textColor);
        out.Put32(m_fontId);
        out.Put16(static_cast<uint16_t>(m_kind));
        out.Put8(MsgBool(Msg(MSG_EntIsFactory, nullptr)) ? 1 : 0);
        out.Put8(m_open);
        out.Put8(m_shadow);
        KvwWriteRecStr(m_label, out, version);
    });
}

void* CKvwGShape::OnRecSize(MSGP)
{
    const uint32_t length = m_label ? m_label->StrLength() : 0;
    const uint32_t unit = MsgU32(MPPTR) >= KVW_V40 ? 2 : 1;
    // 62 is 1 version byte, six 8-byte doubles (48), colour 4, font 4, kind 2 and three flag
    // bytes; the label adds one unit per character plus an end unit, 2 bytes per unit from KVW_V40
    // on, so a 5-character label gives 62 + 12 = 74.
    return MRTNVAL(kFixedBody + static_cast<int32_t>(unit * (length + 1)));
}

IMObject* MakeFolderShape(IMObject* doc, const GPOINT2D* pos, const GSIZE2* size)
{
    if (!doc || !pos || !size)
        return nullptr;
    auto* shape = new CKvwGShape(doc, nullptr);
    // pos is the lower-right corner of the box.
    const GPOINT2D centre{pos->x - size->cx * 0.5, pos->y + size->cy * 0.5};
    const double textHeight = kFolderTextHeight;
    KvwSetByKey(shape, u"center", &centre, MDT_PT2, &shape->m_centre, sizeof centre);
    KvwSetByKey(shape, u"size", size, MDT_SIZE2, &shape->m_size, sizeof *size);
    KvwSetByKey(shape, u"txheight", &textHeight, MDT_DOUBLE, &shape->m_textHeight, sizeof textHeight);
    IMetadata* mdm = GPObj<IMetadata>(hMetadata);
    // The kind is set by its name through the metadata; when there is no metadata or the name is
    // not accepted, it is set directly and a data change is sent.
    if (!mdm || !mdm->MDMObjSetEnumText(shape, u"shape", u"Folder")) {
        shape->m_kind = KVW_GS_FOLDER;
        shape->Msg(MSG_EntDataChanged, &shape->m_kind);
    }
    // A dropped object moves into the folder, and a double-click opens the folder's sub-list
    // window.
    MakeAtrEvent(shape, EVT_DROPRCV, static_cast<ACTIONTYPE>(ACT_MOVETOCONTAINER), nullptr, nullptr);
    MakeAtrEvent(shape, EVT_DBLCLICK, static_cast<ACTIONTYPE>(ACT_OPENCONTAINER), nullptr, u"Open Sublist Window");
    if (auto* style = static_cast<IMObject*>(doc->Msg(MSG_FStyleFindByName, const_cast<char16_t*>(u"Folder")))) {
        // The fill record is copied from the shape, given the style's id and the folder colour,
        // then set back.
        MSGS_FStyleFillRec fill = *static_cast<MSGS_FStyleFillRec*>(shape->Msg(MSG_FStyleGetFillRec, nullptr));
        fill.styleId = MsgU32(style->Msg(MSG_DbId, nullptr));
        fill.color = kFolderFillColor;
        shape->Msg(MSG_FStyleSetFillRec, &fill);
    }
    shape->Msg(MSG_EntDataChanged, nullptr);
    return shape;
}
