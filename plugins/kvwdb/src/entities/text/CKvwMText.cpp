/*
 * Keeps a block of text laid out in a two-dimensional box whose origin is its top-left corner,
 * together with a text style, a font id and a factory flag. Edits, transforms, scales, duplicates
 * and reads each end in a data-changed message, which orders the box, resolves the font and
 * recomputes the extents from origin and size. Drawing fills the whole box when picking, measuring
 * or erasing, and otherwise draws the text with the item's font or the font manager's default.
 * Records hold a 56-byte fixed body followed by the text; an empty text is neither written nor
 * accepted on reading.
 */
#include "entities/text/CKvwMText.h"

#include "base/KvwKeyword.h"
#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "entities/box/KvwBox.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr KvwTextKind kMTextKind{KVWREC_MTEXT, 102, 176};
constexpr uint32_t kListText = 177;
// The body before the text: the box as four doubles, the style as four
// floats, style id, font id and flags as three words, the justification and
// the factory flag as two bytes.
constexpr int32_t kFixedBody = 56;
constexpr int32_t kNotWritten = -1;
constexpr const char16_t* kEditKeywords = u"EDITTEXT;\0";

constexpr TXSTYLE kDefaultStyle{0.16, 1.0, 1.25, 0.0, 0, 0, 0};

} // namespace

CKvwMText::CKvwMText(IMObject* doc, IMObject* owner)
    : CKvwTextEntity(doc, kMTextKind), m_text(MakeStr())
{
    m_item.style = kDefaultStyle;
    if (owner)
        owner->Msg(MSG_DbAppend, this);
    // Without a document the colour property keeps whatever the base class set.
    if (doc)
        Props()[ENTPROP_COLOR] = MsgU32(doc->Msg(MSG_EntGetColor, MsgParm(COLORSEL_TEXT)));
    Msg(MSG_EntDataChanged, nullptr);
}

CKvwMText::~CKvwMText()
{
    if (m_text)
        m_text->Release();
}

IMObject* MakeKvwMText(IMObject* doc, IMObject* owner)
{
    return new CKvwMText(doc, owner);
}

void* CKvwMText::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    // Extents are answered only once a data change has validated them.
    case MSG_EntGetExtents: return m_ext.valid ? &m_ext : IM_RTN_NULL;
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntScale: return OnScale(MPPTR);
    // The text string is returned only when the parameter is null.
    case MSG_EntGetTextStr: return MPPTR ? IM_RTN_NULL : m_text;
    case MSG_EntCheckResize:
        return KvwBoxCheckResize(KvwBoxDragOf<CKvwMText>(), MPPTR, KvwEdgesFromOrigin(m_item.origin, m_size), pCsrPt);
    case MSG_EntPrepResize:
        return KvwBoxPrepResize(this, KvwBoxDragOf<CKvwMText>(), MPPTR, KvwBoxRule::MovesOrigin, &m_item.origin,
                                &m_size);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_ScriptRunText: return OnRunText(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    }
    return CKvwTextEntity::Msg(MSGID, MPPTR);
}

// Picking the text means hitting its box.
void* CKvwMText::OnHitTest(MSGP)
{
    MPARMPTR(const MSGS_EntHitTest*, m);
    if (!m)
        return IM_RTN_NULL;
    const GPOINT2D at{m->pt.x, m->pt.y};
    // Only x and y are tested against the box.
    return PtInRect2(&at, &m_item.origin, &m_size) ? static_cast<IEntity*>(this) : IM_RTN_NULL;
}

// Keeps the box ordered and the font found; the box is the extents.
void* CKvwMText::OnDataChanged(MSGP)
{
    KvwOrderBox(&m_item.origin, &m_size);
    m_item.Resolve(Document(), MPPTR, false);
    // The origin is the top-left corner: origin (0, 10) and size (4, 3) give extents from (0, 7)
    // to (4, 10), at z 0.
    m_ext.lo = GPOINT3D{m_item.origin.x, m_item.origin.y - m_size.cy, 0.0};
    m_ext.hi = GPOINT3D{m_item.origin.x + m_size.cx, m_item.origin.y, 0.0};
    m_ext.valid = 1;
    return CKvwTextEntity::Msg(MSG_EntDataChanged, MPPTR);
}

void* CKvwMText::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    SetupGeo(gp, CKvwEntity::FillSource::NoRecord);
    MSGS_GPRect2 box{m_item.origin.x, m_item.origin.y, m_size.cx, m_size.cy};
    // Culling comes after the colours and fill are set up, and only once the extents are valid.
    if (m_ext.valid && MsgBool(gp->Msg(MSG_GPIsBoxOutside, &m_ext)))
        return IM_RTN_NULL;
    // Picking, measuring and erasing take the whole box.
    if (MsgBool(Msg(MSG_DbIsErased, nullptr)) || MsgBool(gp->Msg(MSG_GPIsPick, nullptr)) ||
        MsgBool(gp->Msg(MSG_GPIsExtents, nullptr))) {
        gp->Msg(MSG_GPFillRect2, &box);
        return IM_RTN_NULL;
    }
    // During a drag the frame outline is added and the text is still drawn.
    if (MsgBool(Msg(MSG_DbDragFrame, nullptr)))
        gp->Msg(MSG_GPRect2, &box);
    gp->Msg(MSG_GPSetTextColor, MsgParm(Props()[ENTPROP_COLOR]));
    // Without a font of its own the text takes the manager's default font;
    // the manager keeps that font, so the text holds no reference.
    if (!m_item.Font())
        if (IMObject* mgr = pgp ? pgp[hFontMgr] : nullptr)
            if (auto* font = static_cast<IMObject*>(mgr->Msg(MSG_FontMgrLoad, nullptr))) {
                m_item.SetFont(font);
                font->Release();
            }
    // The rectangle runs left, top, right, bottom, the bottom being origin.y minus the height.
    double rect[4] = {m_item.origin.x, m_item.origin.y, m_item.origin.x + m_size.cx, m_item.origin.y - m_size.cy};
    MSGS_GPFontText2 text{m_item.Font(), m_item.style.height, m_text, rect, 0, nullptr, nullptr, nullptr, 0};
    gp->Msg(MSG_GPFontText2, &text);
    if (MsgBool(Msg(MSG_DbResizeFrame, nullptr))) {
        // Handles take the edges in low-to-high order, unlike the text rectangle above.
        double edges[4] = {m_item.origin.x, m_item.origin.y - m_size.cy, m_item.origin.x + m_size.cx, m_item.origin.y};
        MSGS_GPDrawHandles h{edges, 0};
        gp->Msg(MSG_GPDrawHandles, &h);
    }
    return IM_RTN_NULL;
}

void* CKvwMText::OnListText(MSGP)
{
    const TXSTYLE& s = m_item.style;
    // The font name and the two style words are fixed strings, not taken from the item; only the
    // numbers, the text and the origin are its own.
    return KvwListText(this, MPPTR, KvwText(kListText), u"sdavvsssp", u"TempFont", s.height, s.bearing, s.stretch,
                       s.lineSpacing, u"Normal", u"Standard", m_text ? m_text->StrText() : u"", &m_item.origin);
}

// A dialog open on this text turns to the copy that replaces it.
void* CKvwMText::OnDuplicate(MSGP)
{
    MPARMPTR(const MSGS_EntDuplicate*, m);
    CKvwMText* copy = KvwNewDuplicate(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    copy->m_item.CopyFrom(m_item);
    copy->m_size = m_size;
    if (copy->m_text && m_text)
        copy->m_text->StrSetStr(m_text);
    // The dialog passes to the copy only when the duplicate is being inserted; otherwise it stays
    // with this text.
    if (m_dialog && m && m->insert) {
        MSGS_DlgTextEditInit init{copy, copy->m_text};
        m_dialog->Msg(MSG_DlgTextEditInit, &init);
        copy->m_dialog = m_dialog;
        m_dialog = nullptr;
    }
    // Orders the copy's box and computes its extents and font.
    copy->Msg(MSG_EntDataChanged, nullptr);
    return static_cast<IEntity*>(copy);
}

// The origin moves; the box keeps its size and stays upright.
void* CKvwMText::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    if (m)
        TFormP2(m, &m_item.origin);
    // Sent even for a null matrix, so the extents are always recomputed.
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

// Factors that are not greater than 0 change nothing; the box stays.
void* CKvwMText::OnScale(MSGP)
{
    MPARMPTR(const double*, factor);
    if (factor && *factor > 0.0) {
        // Only the height scales, so a height of 0.2 with a factor of 1.5 becomes 0.3 while the
        // box keeps its size.
        m_item.style.height *= *factor;
        Msg(MSG_EntDataChanged, nullptr);
    }
    return IM_RTN_NULL;
}

void* CKvwMText::OnEnumData(MSGP)
{
    // The factory entry is the ENTFLAG_FACTORY bit inside the flags property, not a field of its
    // own.
    return KvwEnumFields(this, MPPTR, u"mline_text_2d",
                         {{u"origin", &m_item.origin, MDT_PT2},
                          {u"text", &m_text, MDT_STR},
                          {u"size", &m_size, MDT_SIZE2},
                          {u"txstyle", &m_item.style, MDT_TEXTSTYLE},
                          {u"factory", &m_props[ENTPROP_FLAGS], MDT_FLAG, nullptr,
                           reinterpret_cast<const void*>(uintptr_t{ENTFLAG_FACTORY})},
                          {u"font", &m_item.fontId, MDT_REF66}});
}

// "EDITTEXT;" edits a copy.
void* CKvwMText::OnRunText(MSGP)
{
    if (!KvwIsKeyword(kEditKeywords, static_cast<const char16_t*>(MPPTR)))
        return CKvwTextEntity::Msg(MSG_ScriptRunText, MPPTR);
    // Any other script text goes to the base class.
    EditInCopy();
    return IM_RTN_TRUE;
}

// An empty text, or one that runs past the record, is no object.
void* CKvwMText::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t version) {
        GPOINT2D origin{};
        GSIZE2 size{};
        // Starts from the current style, so any style field the record does not hold keeps its
        // value.
        TXSTYLE style = m_item.style;
        origin.x = in.GetF64();
        origin.y = in.GetF64();
        size.cx = in.GetF64();
        size.cy = in.GetF64();
        style.height = in.GetF32();
        style.stretch = in.GetF32();
        style.bearing = in.GetF32();
        style.lineSpacing = in.GetF32();
        style.styleId = in.Get16();
        const uint32_t fontId = in.Get16();
        style.flags = in.Get16();
        style.justification = in.Get8();
        const bool factory = in.Get8() != 0;
        ObjRef<IStr> text(MakeStr());
        // Nothing is stored until every field has been read, so a rejected record leaves the text
        // as it was.
        if (!in.Ok() || !text || !KvwReadRecStr(text.Get(), in, version) || text->StrLength() == 0)
            return false;
        m_item.origin = origin;
        m_size = size;
        m_item.style = style;
        m_item.fontId = fontId;
        // Set through MSG_EntSetFactory, the same flag that OnWriteRec reads back through
        // MSG_EntIsFactory.
        Msg(MSG_EntSetFactory, MsgParmBool(factory));
        m_text->StrSetStr(text.Get());
        // The loaded font is dropped so that the font of the old id is not kept alongside the new
        // id.
        m_item.SetFont(nullptr);
        Msg(MSG_EntDataChanged, nullptr);
        return true;
    });
}

void* CKvwMText::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    // An empty text writes nothing and returns the cursor as given, matching kNotWritten in
    // OnRecSize and the reader's rejection of empty text.
    if (!m_text || m_text->StrLength() == 0)
        return m ? m->cursor : IM_RTN_NULL;
    const uint32_t version = m ? m->version : 0;
    return KvwWriteRecord(this, MPPTR, [this, version](CBlockWriter& out) {
        for (double v : {m_item.origin.x, m_item.origin.y, m_size.cx, m_size.cy})
            out.PutF64(v);
        // The order is height, stretch, bearing, line spacing, the same order the reader takes.
        for (double v : {m_item.style.height, m_item.style.stretch, m_item.style.bearing, m_item.style.lineSpacing})
            out.PutF32(static_cast<float>(v));
        out.Put16(m_item.style.styleId);
        // The font id and the flags are cut to 16 bits.
        out.Put16(static_cast<uint16_t>(m_item.fontId));
        out.Put16(static_cast<uint16_t>(m_item.style.flags));
        out.Put8(static_cast<uint8_t>(m_item.style.justification));
        out.Put8(MsgBool(Msg(MSG_EntIsFactory, nullptr)) ? 1 : 0);
        KvwWriteRecStr(m_text, out, version);
    });
}

void* CKvwMText::OnRecSize(MSGP)
{
    const uint32_t length = m_text ? m_text->StrLength() : 0;
    if (length == 0)
        return MRTNVAL(kNotWritten);
    // The body is 4 × 8 + 4 × 4 + 3 × 2 + 2 = 56 bytes; from KVW_V40 each unit takes 2 bytes, so 5
    // characters give 56 + 2 × 6 = 68, and 56 + 6 = 62 before.
    const uint32_t unit = MsgU32(MPPTR) >= KVW_V40 ? 2 : 1;
    return MRTNVAL(kFixedBody + static_cast<int32_t>(unit * (length + 1)));
}
