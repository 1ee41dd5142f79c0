/*
 * Implements the paragraph text box. The constructor, Set and SetLine fill the shared box record
 * and then raise the data-changed message. Layout splits the inner box into a check box square and
 * the text area. Msg routes clicks, drawing, scripts and record input and output to handlers that
 * read and write those same fields. Two makers build boxes through the document's make-entity
 * message: one for dropped or pasted text with an optional URL, one for index-page lines. Reading
 * changes nothing until the whole record, text included, has been read. A box with an empty text
 * reports size -1 and is not kept.
 */
#include "entities/text/CKvwPText.h"

#include <string>

#include "base/CommonFields.h"
#include "entities/KvwEntityRecord.h"
#include "tables/CKvwTableItem.h"

namespace {

constexpr KvwBoxKind kKind{KVWREC_PTEXT, 107, 195, 196};
// The fixed part of the record size; OnRecSize adds the stored text's size to it.
constexpr uint32_t kBodyFixed = 77;
// The layout every save writes; OnReadRec adds fields layout by layout up to this one, so older
// records still read.
constexpr uint16_t kLayout = 4;
constexpr uint32_t kEmptyColor = 0xFF00FF00;
constexpr uint32_t kCheckImage = 8;   // 8 + ticked: the framework's check box images
// MSG_EntGetGeom answers only for this geometry kind, and then with m_style.
constexpr uintptr_t kStyleGeom = 5;
// Flag bit in the snap request asking for the text height to be offered as a grid snap length
// along kHeightAxis.
constexpr uint32_t kSnapHeight = 4;
constexpr uint32_t kHeightAxis = 2;
constexpr GSIZE2 kNewSize{5.8, 0.4};
constexpr double kNewHeight = 0.22;
// Script keywords, each ended by a NUL. Their order matches the enum below, counted from 1; any
// other answer from the find service goes to the base class.
constexpr char16_t kCommands[] = u"EDITTEXT;\0RTL;\0OUTLINE;\0AUTOSIZE;\0QEDIT;\0TXEDIT;\0CLIPTXT;\0";
enum : uint32_t { kCmdEdit = 1, kCmdRtl, kCmdOutline, kCmdAutosize, kCmdQEdit, kCmdTxEdit, kCmdClip };

} // namespace

// m_text is made in the initializer, so it exists before the two messages at the end run. A new
// box gets the default size and margins, centred justification and a text height of kNewHeight,
// which m_style repeats.
CKvwPText::CKvwPText(IMObject* doc, IMObject* owner) : CKvwBoxEntity(doc, owner, kKind), m_text(MakeStr())
{
    m_box.size = kNewSize;
    m_box.margin = {0.1, 0.03};
    m_box.txHeight = kNewHeight;
    m_box.justify = 1;
    m_style = {kNewHeight, 1.0, 1.5, 0.0, 0, 0, 16};
    Msg(MSG_EntSetProps, nullptr);
    Msg(MSG_EntDataChanged, nullptr);
}

CKvwPText::~CKvwPText()
{
    if (m_text)
        m_text->Release();
}

IMObject* MakeKvwPText(IMObject* doc, IMObject* owner)
{
    return new CKvwPText(doc, owner);
}

// Overwrites place, size and height; a null text becomes empty. Data-changed runs last so it sees
// the new values.
void CKvwPText::Set(const GPOINT2D& origin, const GSIZE2& size, double txHeight, const char16_t* text)
{
    m_box.origin = origin;
    m_box.size = size;
    m_box.txHeight = txHeight;
    if (m_text)
        m_text->StrSet(text ? text : u"");
    Msg(MSG_EntDataChanged, nullptr);
}

// The flags are stored as 0 or 1 because the record writer puts them out as single bytes.
void CKvwPText::SetLine(bool outline, bool checkBox, uint32_t justify)
{
    m_box.outline = outline ? 1 : 0;
    m_hasCheck = checkBox ? 1 : 0;
    m_box.justify = justify;
    Msg(MSG_EntDataChanged, nullptr);
}

// Returns null when the document or text is missing, when the text is empty, or when the document
// makes no paragraph text. An id is assigned before Set fills the box. A non-empty URL adds a
// double-click event that opens it and a tooltip. The box then gets a fixed colour property and,
// when it has a fill record, the document's solid fill style.
IMObject* MakePTextFromText(IMObject* doc, const GPOINT2D& origin, IStr* url, IStr* text)
{
    if (!doc || !text || text->StrLength() == 0)
        return nullptr;
    MSGS_DocMakeEnt make{OBJKIND_PTEXT, nullptr};
    CKvwPText* obj = CKvwPText::From(static_cast<IMObject*>(MsgTo(doc, MSG_DocMakeEnt, &make)));
    if (!obj)
        return nullptr;
    MsgTo(doc, MSG_DocAssignId, static_cast<IMObject*>(obj));
    obj->Set(origin, kNewSize, kNewHeight, text->StrText());
    if (url && url->StrLength() != 0) {
        MakeAtrEvent(obj, EVT_DBLCLICK, ACT_OPENURL, url->StrText(), u"From URL");
        MakeAtrTooltip(obj, url->StrText());
    }
    obj->Props()[ENTPROP_COLOR] = 0xFF000000;
    if (MSGS_FStyleFillRec* fill = obj->FillRec()) {
        fill->color = 0xFFFFFFFF;
        fill->styleId = MsgU32(MsgTo(doc, MSG_FStyleGetSolidId, nullptr));
    }
    return obj;
}

CKvwPText* KvwMakeIndexLine(IMObject* doc, IMObject* page, const GPOINT2D& origin, const GSIZE2& size,
    double txHeight, uint32_t justify, IStr* title)
{
    MSGS_DocMakeEnt make{OBJKIND_PTEXT, page};
    CKvwPText* line = CKvwPText::From(static_cast<IMObject*>(MsgTo(doc, MSG_DocMakeEnt, &make)));
    if (!line)
        return nullptr;
    // A null title gives an empty text here and a bare "NAMEDPAGE;" script below; the title
    // "Intro" gives "NAMEDPAGE;Intro". Unlike MakePTextFromText, no id is assigned.
    line->Set(origin, size, txHeight, title ? title->StrText() : u"");
    line->SetLine(false, false, justify);
    if (MSGS_FStyleFillRec* fill = line->FillRec())
        fill->color = 0;
    std::u16string script = u"NAMEDPAGE;";
    script += title ? title->StrText() : u"";
    MakeAtrEvent(line, EVT_DBLCLICK, ACT_OBJECTCOMMAND, script.c_str(), u"show named page");
    return line;
}

KvwBoxDrag& CKvwPText::Drag()
{
    return KvwBoxDragOf<CKvwPText>();
}

// The bottom and centre handles size the box by hand: autosize ends.
void CKvwPText::OnHandle(uint32_t code)
{
    if ((code & RH_BOTTOM) || code == RH_CENTER)
        m_autosize = 0;
}

// m_area gets the inner box, top above bottom. With a check box, a square whose side is the text
// height takes the top-left corner and the text starts 1.5 heights to the right. Example: left 0,
// top 2, height 0.2 give a square from x 0 to 0.2 and y 2 down to 1.8, with the text from x 0.3.
void CKvwPText::Layout()
{
    m_box.InnerBox(m_area);
    if (m_hasCheck) {
        const double h = m_box.txHeight;
        m_check[0] = m_area[0];
        m_check[1] = m_area[1];
        m_check[2] = m_area[0] + h;
        m_check[3] = m_area[1] - h;
        m_area[0] += 1.5 * h;
    }
}

void* CKvwPText::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntCanRcvDrop: return IM_RTN_TRUE;
    case MSG_EntDblClick: return OnDblClick(MPPTR);
    case MSG_EntLeftClick: return OnLeftClick(MPPTR);
    // The hit test is the plain box rectangle, check box included.
    case MSG_EntHitTest: {
        MPARMPTR(const MSGS_EntHitTest*, m);
        return m && KvwInBox(m_box.origin, m_box.size, m->pt) ? static_cast<IMObject*>(this) : IM_RTN_NULL;
    }
    case MSG_EntTxEdit: StartTextEdit(m_text, false); return IM_RTN_NULL;
    // A new text starts the editor on a cleared string.
    case MSG_EntEditNewText:
        if (m_text)
            m_text->StrClear();
        StartTextEdit(m_text, false);
        return IM_RTN_NULL;
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    // m_style is refreshed from the box's height and flags before it is handed out, so callers see
    // current values.
    case MSG_EntGetGeom:
        if (reinterpret_cast<uintptr_t>(MPPTR) != kStyleGeom)
            return IM_RTN_NULL;
        m_style.height = m_box.txHeight;
        m_style.flags = m_box.txFlags;
        return &m_style;
    // Only outlined boxes offer link points, and the base's key point serves as one.
    case MSG_EntGetLinkPt:
        if (!m_box.outline)
            return IM_RTN_FALSE;
        return CKvwBoxEntity::Msg(MSG_EntGetKeyPoint, MPPTR);
    case MSG_EntSnapPoints: return OnSnap(MPPTR);
    case MSG_CmdSetColor: return OnCmdSetColor(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    // A short field list, without geometry, for the alternate enumeration.
    case MSG_MDMEnumObjDataAlt:
        return ShortFields(MPPTR, {{u"text", {&m_text, MDT_STR}}, {u"outline", {&m_box.outline, MDT_BOOL}},
                                      {u"autosize", {&m_autosize, MDT_BOOL}},
                                      {u"hascheckbox", {&m_hasCheck, MDT_BOOL}},
                                      {u"checkstate", {&m_checked, MDT_BOOL}},
                                      {u"txheight", {&m_box.txHeight, MDT_DOUBLE}},
                                      {u"txcolor", {&m_box.textColor, MDT_COLOR}}});
    case MSG_ScriptRunText: return OnScript(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    }
    return CKvwBoxEntity::Msg(MSGID, MPPTR);
}

// The cursor point strictly inside the check box square.
bool CKvwPText::InCheckBox() const
{
    // pgp[pCsrPt1] holds the cursor point. The test is strict, so a click exactly on an edge is
    // outside. m_check is valid only after Layout has run with the check box on.
    const auto* at = reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt1]);
    return m_hasCheck && at && m_check[0] < at->x && at->x < m_check[2] && m_check[3] < at->y && at->y < m_check[1];
}

// A click in the check box toggles the ticked state, redraws, makes this the active object and
// ends there. Any other click goes to the base, and its pointer result becomes a boolean.
void* CKvwPText::OnLeftClick(MSGP)
{
    if (InCheckBox()) {
        m_checked = m_checked ? 0 : 1;
        Msg(MSG_EntDataChanged, nullptr);
        RedrawSelf();
        pgp[hActiveObj] = this;
        return IM_RTN_TRUE;
    }
    return MsgParmBool(CKvwBoxEntity::Msg(MSG_EntLeftClick, MPPTR) != nullptr);
}

void* CKvwPText::OnDblClick(MSGP)
{
    // Factory boxes and double clicks in the check box answer FALSE and start no edit.
    return m_box.factory || InCheckBox() ? IM_RTN_FALSE : EditOnDblClick(MPPTR, m_text);
}

// Erased boxes and extents passes only fill the box; pick passes also trace its rectangle.
// Otherwise the order is shadow, fill, check image, text, empty marker, outline, container marker,
// handles.
void* CKvwPText::OnDraw(MSGP)
{
    IMObject* gp = BeginDraw(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    if (MsgBool(Msg(MSG_DbIsErased, nullptr)) || MsgBool(gp->Msg(MSG_GPIsExtents, nullptr))) {
        FillBox(gp);
        return IM_RTN_NULL;
    }
    if (MsgBool(gp->Msg(MSG_GPIsPick, nullptr))) {
        FillBox(gp);
        Rect(gp, MSG_GPRect2);
        return IM_RTN_NULL;
    }
    const bool empty = !m_text || m_text->StrLength() == 0;
    // With autosize on, a non-empty text is measured against m_area and the box height becomes the
    // text height plus both margins: margins of 0.03 and a measured 0.5 give 0.56. Data-changed
    // runs even when the text is empty or the measuring fails.
    if (m_autosize) {
        if (!empty) {
            double h = m_box.txHeight;
            MSGS_GPFontTextExt2 m{m_box.font, m_box.txHeight, m_text->StrText(), m_area, &h};
            if (gp->Msg(MSG_GPFontTextExt2, &m))
                m_box.size.cy = 2 * m_box.margin.cy + h;
        }
        Msg(MSG_EntDataChanged, nullptr);
    }
    if (Outside(gp))
        return IM_RTN_NULL;
    if (m_shadow && gp->Msg(MSG_GPGetFillColor, nullptr))
        Rect(gp, MSG_GPStyledRect2);
    FillBox(gp);
    if (m_hasCheck) {
        auto* rsc = GPObj<IRscMgr>(hRscMgr);
        if (auto* image = rsc ? static_cast<IImage*>(rsc->RscPtr(kCheckImage + (m_checked ? 1 : 0))) : nullptr) {
            MSGS_GPImage2 m{image, {m_check[0], m_check[1]}, {m_check[2], m_check[3]}};
            gp->Msg(MSG_GPImage2, &m);
        }
    }
    gp->Msg(MSG_GPSetTextColor, MsgParm(m_box.textColor));
    DrawText(gp, m_text, m_area, m_autosize);
    // An empty box without an outline gets a rectangle in kEmptyColor so it can still be seen.
    if (empty && !m_box.outline) {
        gp->Msg(MSG_GPSetLineColor, MsgParm(kEmptyColor));
        Rect(gp, MSG_GPRect2);
    }
    DrawOutline(gp);
    if (auto* engine = dynamic_cast<IGeoProc*>(gp); engine && MsgBool(Msg(MSG_DbAskHasContents, nullptr)))
        DrawContainerMarker(engine, m_box.origin.x, m_box.origin.y, m_box.size.cx, m_box.size.cy);
    DrawHandles(gp);
    return IM_RTN_NULL;
}

// BeginCopy makes the copy. The copy's own string is set from this text's content, the
// paragraph-only fields are copied, and EndCopy finishes with the copy's text.
void* CKvwPText::OnDuplicate(MSGP)
{
    CKvwPText* copy = BeginCopy(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    if (copy->m_text && m_text)
        copy->m_text->StrSetStr(m_text);
    copy->m_autosize = m_autosize;
    copy->m_hasCheck = m_hasCheck;
    copy->m_checked = m_checked;
    copy->m_shadow = m_shadow;
    copy->m_style = m_style;
    return EndCopy(copy, MPPTR, copy->m_text);
}

// When asked, the text height is offered as a snap length before the base adds the box's points.
void* CKvwPText::OnSnap(MSGP)
{
    MPARMPTR(const MSGS_EntSnapPoints*, m);
    if (m && m->collector && (m->flags & kSnapHeight)) {
        MSGS_GridSnapLength len{&m_box.txHeight, kHeightAxis};
        m->collector->Msg(MSG_GridSnapLength, &len);
    }
    return CKvwBoxEntity::Msg(MSG_EntSnapPoints, MPPTR);
}

// Sets the colour through the entity message, then has the document redraw the cursor of the
// current command.
void* CKvwPText::OnCmdSetColor(MSGP)
{
    Msg(MSG_EntSetColor, MPPTR);
    MSGS_DocDrawCursor m{pgp[hCurCmd], nullptr};
    MsgTo(Document(), MSG_DocDrawCursor, &m);
    return IM_RTN_NULL;
}

// The full field list under "Paragraph_Text"; justify is shown through the shared justification
// names and values.
void* CKvwPText::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Paragraph_Text",
        {{u"origin", &m_box.origin, MDT_PT2}, {u"text", &m_text, MDT_STR}, {u"size", &m_box.size, MDT_SIZE2},
            {u"txheight", &m_box.txHeight, MDT_DOUBLE}, {u"txmargin", &m_box.margin, MDT_SIZE2},
            {u"txcolor", &m_box.textColor, MDT_COLOR}, {u"factory", &m_box.factory, MDT_BOOL},
            {u"outline", &m_box.outline, MDT_BOOL}, {u"drop_shadow", &m_shadow, MDT_BOOL},
            {u"autosize", &m_autosize, MDT_BOOL}, {u"hascheckbox", &m_hasCheck, MDT_BOOL},
            {u"checkstate", &m_checked, MDT_BOOL}, {u"txflags", &m_box.txFlags, MDT_HEX},
            {u"font", &m_box.fontId, MDT_REF66},
            {u"justify", &m_box.justify, MDT_ENUM, kKvwJustifyTexts, kKvwJustifyValues}});
}

// A null text skips the lookup and goes to the base. RTL and OUTLINE return whatever the flip
// helpers return. AUTOSIZE redraws the whole document because the box height may change.
void* CKvwPText::OnScript(MSGP)
{
    MPARMPTR(const char16_t*, text);
    MSGS_SvcFindStr find{kCommands, text ? text : u""};
    switch (text ? MsgU32(MsgTo(pgp[hServices], MSG_SvcFindStr, &find)) : 0) {
    case kCmdEdit:
    case kCmdTxEdit: StartTextEdit(m_text, false); return IM_RTN_TRUE;
    case kCmdRtl: return FlipRtl();
    case kCmdOutline: return FlipOutline();
    case kCmdAutosize:
        m_autosize = m_autosize ? 0 : 1;
        Msg(MSG_EntDataChanged, nullptr);
        RedrawDoc();
        return IM_RTN_TRUE;
    case kCmdQEdit: QuickEdit(); return IM_RTN_TRUE;
    case kCmdClip: {
        // The window manager only reads the copy.
        ObjRef<IStr> copy(MakeStr(m_text ? m_text->StrText() : u""));
        if (copy)
            MsgTo(pgp[hWinMgr], MSG_WinMgrCopyText, copy.Get());
        return IM_RTN_TRUE;
    }
    }
    return CKvwBoxEntity::Msg(MSG_ScriptRunText, MPPTR);
}

// Each layout adds fields after the previous one's: the check box at 1,
// the justification at 2, the font id at 3 and the shadow at 4, which
// stands before the font id.
void* CKvwPText::OnReadRec(MSGP)
{
    // The text is read into a temporary string, so a failed read leaves m_text untouched.
    ObjRef<IStr> text(MakeStr());
    void* r = KvwReadRecord(this, MPPTR, [this, &text](CBlockReader& in, uint32_t version) {
        // Fields are read into a copy of the box; m_box and the flags change only after the text
        // has been read.
        KvwBoxRecord box = m_box;
        uint16_t layout = 0;
        uint8_t autosize = 0, checked = 0, hasCheck = 0, shadow = 0;
        // Defaults for older layouts that lack these fields: justify 1 and font 0.
        box.justify = 1;
        box.fontId = 0;
        if (!box.ReadFramedHead(in, &layout) || !KvwReadFlags(in, {&box.factory, &box.outline, &autosize}))
            return false;
        if (layout >= 1)
            KvwReadFlags(in, {&checked, &hasCheck});
        if (layout >= 2)
            box.justify = in.Get8();
        if (layout >= 4)
            KvwReadFlags(in, {&shadow});
        if (layout >= 3)
            box.fontId = in.Get32();
        // An empty text fails the read too, so an empty box is never loaded.
        if (!in.Ok() || !text || !KvwReadRecStr(text.Get(), in, version) || text->StrLength() == 0)
            return false;
        m_box = box;
        m_autosize = autosize;
        m_checked = checked;
        m_hasCheck = hasCheck;
        m_shadow = shadow;
        m_text->StrSetStr(text.Get());
        return true;
    });
    // A non-null result is returned as it is. On a null one, the cached drawing font is dropped
    // and data-changed runs.
    if (r)
        return r;
    m_box.font = nullptr;
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

// Writes head, the five flag bytes in the order OnReadRec takes them back (factory, outline,
// autosize, then checked and check box), the style with the shadow, then the text. A null
// parameter writes with version 0.
void* CKvwPText::OnWriteRec(MSGP)
{
    auto* w = static_cast<const MSGS_DocWriteRec*>(MPPTR);
    const uint32_t version = w ? w->version : 0;
    return KvwWriteRecord(this, MPPTR, [this, version](CBlockWriter& out) {
        m_box.WriteFramedHead(out, kLayout);
        for (uint8_t v : {m_box.factory, m_box.outline, m_autosize, m_checked, m_hasCheck})
            out.Put8(v);
        m_box.WriteStyle(out, m_shadow);
        KvwWriteRecStr(m_text, out, version);
    });
}

// An empty text box is not kept.
void* CKvwPText::OnRecSize(MSGP)
{
    if (!m_text || m_text->StrLength() == 0)
        return MRTNVAL(static_cast<uint32_t>(-1));
    // The fixed part plus the text's size for the version passed in the parameter.
    return MRTNVAL(kBodyFixed + KvwRecStrSize(m_text, MsgU32(MPPTR)));
}
