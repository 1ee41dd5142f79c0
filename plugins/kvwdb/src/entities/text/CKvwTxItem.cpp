/*
 * Implements the text field item, whose shown value Compute rebuilds from the kind, format and tag
 * name at every data change. The single-line base runs first and resolves the font and drops the
 * box; BeforeDraw raises a data change, so the value is fresh at each drawing. Transform, scale
 * and duplicate touch only the point, the style and the stored fields. The record holds kind,
 * format, point, packed style and, for a tag item only, the tag's name; a read is staged and
 * committed only on success.
 */
#include "entities/text/CKvwTxItem.h"

#include <iterator>

#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr KvwTextKind kTxItemKind{KVWREC_TXITEM, 104, 207};
constexpr uint32_t kListText = 208;
// The class's fixed name in the metadata and in stored XML; the plug-in's
// type-name text reads the same, so no translation changes what is stored.
constexpr const char16_t* kTag = u"Text_Item";
// Kind, format and the insertion point, then the style.
constexpr int32_t kFixedBytes = 47;

// These are double-null-terminated choice texts for the metadata manager, matched by position to
// the values list, which ends in -1.
constexpr char16_t kTypeTexts[] = u"Date\0Time\0FileName\0Tag\0";
constexpr int32_t kTypeValues[] = {0, 1, 2, 3, -1};
constexpr const char16_t* kTypeNames[] = {u"Date", u"Time", u"FileName", u"Tag"};
constexpr char16_t kFormatTexts[] = u"Default\0Short\0";
constexpr int32_t kFormatValues[] = {0, 1, -1};
constexpr const char16_t* kFormatNames[] = {u"Default", u"Short"};
constexpr int32_t kFormatShort = 1;

constexpr const char16_t* kNotFound = u"*Not found*";

// Maps a stored value to its listing name; a value outside the table, such as -1 or 7, gives an
// empty string.
template <size_t N>
const char16_t* NameOf(const char16_t* const (&names)[N], int32_t value)
{
    return value >= 0 && static_cast<size_t>(value) < N ? names[value] : u"";
}

} // namespace

CKvwTxItem::CKvwTxItem(IMObject* doc, IMObject* owner)
    : CKvwTextLine(doc, kTxItemKind), m_tagName(MakeStr())
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

CKvwTxItem::~CKvwTxItem()
{
    if (m_tagName)
        m_tagName->Release();
}

IMObject* MakeKvwTxItem(IMObject* doc, IMObject* owner)
{
    return new CKvwTxItem(doc, owner);
}

void* CKvwTxItem::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntScale: return OnScale(MPPTR);
    case MSG_EntGetInfo: return OnGetInfo(MPPTR);
    case MSG_EntGetKeyPoint: return OnGetKeyPoint(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    }
    return CKvwTextLine::Msg(MSGID, MPPTR);
}

// The base runs first, so the font is resolved and the box dropped before the value changes.
void* CKvwTxItem::OnDataChanged(MSGP)
{
    CKvwTextLine::Msg(MSG_EntDataChanged, MPPTR);
    Compute();
    return IM_RTN_NULL;
}

void CKvwTxItem::Compute()
{
    if (!m_text || !m_tagName)
        return;
    int64_t now = 0;
    if (IMObject* sys = pgp[hSystem])
        sys->Msg(MSG_SysGetTime, &now);
    IMObject* svc = pgp[hServices];
    switch (m_type) {
    case kKvwTxItemDate:
    case kKvwTxItemTime: {
        // The text is cleared first, so that without the services object it ends empty and the tag
        // name is shown instead.
        m_text->StrClear();
        MSGS_SvcTimeText t{m_text, &now};
        if (svc)
            svc->Msg(m_type == kKvwTxItemDate ? MSG_SvcDateText : MSG_SvcTimeText, &t);
        break;
    }
    case kKvwTxItemFileName: {
        IMObject* doc = Document();
        auto* name = doc ? static_cast<const char16_t*>(doc->Msg(MSG_DocGetName, nullptr)) : nullptr;
        // Format 0 shows the document's full name and the short format shows the file-name part
        // the services return; any other format leaves the previous text.
        if (m_format == 0) {
            m_text->StrSet(name ? name : u"");
        } else if (m_format == kFormatShort) {
            auto* part = svc && name ? static_cast<const char16_t*>(svc->Msg(MSG_SvcFileName, const_cast<char16_t*>(name))) : nullptr;
            m_text->StrSet(part ? part : u"");
        }
        break;
    }
    case kKvwTxItemTag: {
        // The item asks itself for the tag's value, by the tag's name.
        auto* value = static_cast<const char16_t*>(Msg(MSG_EntGetTagValue, const_cast<char16_t*>(m_tagName->StrText())));
        m_text->StrSet(value ? value : kNotFound);
        break;
    }
    default: break;
    }
    // An empty result falls back to the tag name; a file name item of a document with no name and
    // tag name "Sheet" shows "Sheet".
    if (m_text->StrLength() == 0)
        m_text->StrSetStr(m_tagName);
}

// The value is computed again for every drawing, so a date or a time shows
// the moment it is drawn.
void CKvwTxItem::BeforeDraw()
{
    // The data change goes through OnDataChanged, whose base drops the box, so each drawing also
    // measures the new value.
    Msg(MSG_EntDataChanged, nullptr);
}

void* CKvwTxItem::OnListText(MSGP)
{
    const TXSTYLE& s = m_item.style;
    // The font and style names in the listing are fixed texts, not looked up from the item's font.
    return KvwListText(this, MPPTR, KvwText(kListText), u"sdavvssspsss", u"TempFont", s.height, s.bearing, s.stretch,
                       s.lineSpacing, u"Normal", u"Standard", m_text ? m_text->StrText() : u"", &m_item.origin,
                       NameOf(kTypeNames, m_type), NameOf(kFormatNames, m_format),
                       m_tagName ? m_tagName->StrText() : u"");
}

void* CKvwTxItem::OnDuplicate(MSGP)
{
    CKvwTxItem* copy = KvwNewDuplicate(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    CopyLineTo(copy);
    copy->m_type = m_type;
    copy->m_format = m_format;
    if (copy->m_tagName && m_tagName)
        copy->m_tagName->StrSetStr(m_tagName);
    return static_cast<IEntity*>(copy);
}

void* CKvwTxItem::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    // Only the insertion point moves; height and bearing are not transformed, and the box is
    // dropped so it is measured again.
    if (m)
        TFormP2(m, &m_item.origin);
    m_item.Invalidate();
    return IM_RTN_NULL;
}

void* CKvwTxItem::OnScale(MSGP)
{
    MPARMPTR(const double*, factor);
    Msg(MSG_DbSetExtInvalid, MsgParm(1));
    // A positive factor scales the height, so 0.2 by 1.5 gives 0.3; a zero or negative factor
    // leaves it.
    if (factor && *factor > 0.0)
        m_item.style.height *= *factor;
    return IM_RTN_NULL;
}

// Its start, middle, end and centre are all the insertion point.
void* CKvwTxItem::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    // Codes outside that range, or a missing output, go to the base.
    if (m && m->out && m->code >= EGI_ORG_PT && m->code <= EGI_CEN_PT) {
        *static_cast<GPOINT3D*>(m->out) = {m_item.origin.x, m_item.origin.y, 0.0};
        return IM_RTN_TRUE;
    }
    return CKvwTextLine::Msg(MSG_EntGetInfo, MPPTR);
}

void* CKvwTxItem::OnGetKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    GPOINT3D pt{m_item.origin.x, m_item.origin.y, 0.0};
    return KvwAnswerKeyPoint(MPPTR, &pt);
}

void* CKvwTxItem::OnEnumData(MSGP)
{
    // The shown text is read-only because Compute overwrites it at each data change.
    return KvwEnumFields(this, MPPTR, kTag,
                         {{u"item_type", &m_type, MDT_ENUM, kTypeTexts, kTypeValues},
                          {u"item_fmt", &m_format, MDT_ENUM, kFormatTexts, kFormatValues},
                          {u"origin", &m_item.origin, MDT_PT2},
                          {u"text", &m_text, MDT_STR, nullptr, nullptr, MDF_READONLY},
                          {u"tag_name", &m_tagName, MDT_STR},
                          {u"font", &m_item.fontId, MDT_REF66},
                          {u"txstyle", &m_item.style, MDT_TEXTSTYLE}});
}

// The same layout in every version; only a tag item stores its tag's name.
void* CKvwTxItem::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t version) {
        // The read works on a copy of the item and on locals, so a failed read leaves the object
        // unchanged.
        KvwTextItem item;
        item.CopyFrom(m_item);
        const auto type = static_cast<int32_t>(in.Get32());
        const auto format = static_cast<int32_t>(in.Get32());
        item.origin.x = in.GetF64();
        item.origin.y = in.GetF64();
        if (!item.ReadStyle(in, version))
            return false;
        ObjRef<IStr> tag(MakeStr());
        if (!tag)
            return false;
        // Only a tag item carries the string; any other kind keeps an empty tag name.
        if (type == static_cast<int32_t>(kKvwTxItemTag) && !KvwReadRecStr(tag.Get(), in, version))
            return false;
        m_item.CopyFrom(item);
        m_item.Invalidate();
        m_type = type;
        m_format = format;
        if (m_tagName)
            m_tagName->StrSetStr(tag.Get());
        return true;
    });
}

void* CKvwTxItem::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    const uint32_t version = m ? m->version : 0;
    // The field order mirrors OnReadRec, and again the tag string is written only for a tag item.
    return KvwWriteRecord(this, MPPTR, [this, version](CBlockWriter& out) {
        out.Put32(static_cast<uint32_t>(m_type));
        out.Put32(static_cast<uint32_t>(m_format));
        out.PutF64(m_item.origin.x);
        out.PutF64(m_item.origin.y);
        m_item.WriteStyle(out, version);
        if (m_type == static_cast<int32_t>(kKvwTxItemTag))
            KvwWriteRecStr(m_tagName, out, version);
    });
}

void* CKvwTxItem::OnRecSize(MSGP)
{
    // The 47 bytes are kind 4, format 4, point 16 and the packed style 23 (id 2, four floats 16,
    // font 2, flags 2, justification 1).
    if (m_type != static_cast<int32_t>(kKvwTxItemTag))
        return MRTNVAL(kFixedBytes);
    const uint32_t length = m_tagName ? m_tagName->StrLength() : 0;
    // From KVW_V40 each character takes two bytes, and the terminator counts: a tag name of 3
    // characters gives 47 + 2 × 4 = 55, or 51 below that version.
    const uint32_t unit = MsgU32(MPPTR) >= KVW_V40 ? 2 : 1;
    return MRTNVAL(kFixedBytes + static_cast<int32_t>(unit * (length + 1)));
}
