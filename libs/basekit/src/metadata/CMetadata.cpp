#include "metadata/CMetadata.h"

#include <cstring>
#include <new>

#include "basekit/arrays/IArray.h"
#include "basekit/core/GPTable.h"
#include "basekit/core/ObjRef.h"
#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "basekit/tree/IDbObject.h"
#include "metadata/MdmValues.h"

namespace {

constexpr uint32_t kFieldGrow = 64;
constexpr uint32_t kFieldAlign = 8;

} // namespace

IMetadata* MakeMetadata()
{
    return new (std::nothrow) CMetadata();
}

CMetadata::CMetadata()
{
    pgp[hMetadata] = this;
}

CMetadata::~CMetadata()
{
    if (pgp[hMetadata] == this)
        pgp[hMetadata] = nullptr;
}

void* CMetadata::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_MDMObjGetFields: return OnGetFields(MPPTR);
    case MSG_MDMObjFromText: return OnFromText(MPPTR);
    case MSG_MDMObjToText: return OnToText(MPPTR);
    case MSG_MDMDataItem: return OnDataItem(MPPTR);
    case MSG_MDMObjSetText: return OnSetText(MPPTR);
    case MSG_MDMObjSendText: return OnSendText(MPPTR);
    case MSG_MDMObjGetData: return OnGetData(MPPTR);
    case MSG_MDMObjSetData: return OnSetData(MPPTR);
    case MSG_MDMObjGetEnumText: return OnGetEnumText(MPPTR);
    case MSG_MDMObjSetEnumText: return OnSetEnumText(MPPTR);
    case MSG_MDMAddField: return OnAddField(MPPTR);
    case MSG_MDMExpandField: return OnExpandField(MPPTR);
    case MSG_MDMMatchField: return OnMatchField(MPPTR);
    case MSG_MDMFieldToText: return OnFieldToText(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// ---- walking descriptions ------------------------------------------------------

void CMetadata::Describe(IMObject* object, MDPARM* parm)
{
    MSGS_MDMEnumObjData m{parm, this};
    object->Msg(MSG_MDMEnumObjData, &m);
}

void* CMetadata::OnDataItem(MSGP)
{
    MPARMPTR(MSGS_MDMDataItem*, item);
    if (!item || !item->parm)
        return IM_RTN_NOTHING;
    switch (item->parm->mode) {
    case MDMODE_COLLECT: return OnAddField(item);
    case MDMODE_MATCH: return OnMatchField(item);
    case MDMODE_TEXT: return OnFieldToText(item);
    }
    return IM_RTN_NOTHING;
}

void CMetadata::ExpandIfAsked(MSGS_MDMDataItem* item)
{
    if (!item->parm->expand)
        return;
    ++item->parm->depth;
    OnExpandField(item);
    --item->parm->depth;
}

void* CMetadata::OnGetFields(MSGP)
{
    MPARMPTR(MSGS_MDMObjGetFields*, m);
    if (!m)
        return IM_RTN_NULL;
    return Collect(m->object, m->expand, m->altFirst, m->skipOwn, m->hidden);
}

IArray* CMetadata::Collect(IMObject* object, bool expand, bool altFirst, bool skipOwn, bool hidden)
{
    IArray* fields = MakeArray(sizeof(MDMFIELD), kFieldGrow, kFieldAlign);
    if (!fields || !object)
        return fields;
    MDPARM parm{fields, static_cast<uint8_t>(expand ? 1 : 0), 0, 0, object, MDMODE_COLLECT};
    m_includeHidden = hidden ? 1 : 0;
    if (!skipOwn) {
        MSGS_MDMEnumObjData alt{&parm, this};
        if (!altFirst || !object->Msg(MSG_MDMEnumObjDataAlt, &alt))
            Describe(object, &parm);
    }
    if (object->Msg(MSG_MDMSkipAtrs, nullptr))
        return fields;
    // The attribute children: direct children from the first, step by step
    // past each one's own block, up to the sub-list end marker. The object
    // may be no tree node at all; then it answers neither question and has
    // no children. What a node answers are nodes.
    auto* end = static_cast<IMObject*>(object->Msg(MSG_DbSLEnd, nullptr));
    auto* first = static_cast<IDbObject*>(object->Msg(MSG_DbFirstSL, nullptr));
    for (IDbObject* child = first; child && child != end; child = child->DbNextMain()) {
        if (child->DbGetAtrType() != 0)
            Describe(child, &parm);
    }
    return fields;
}

void* CMetadata::OnAddField(MSGP)
{
    MPARMPTR(MSGS_MDMDataItem*, item);
    if (!item || !item->parm)
        return IM_RTN_NOTHING;
    if ((item->flags & MDF_HIDDEN) && !m_includeHidden)
        return IM_RTN_NOTHING;
    MDPARM* parm = item->parm;
    const uint32_t flags = item->flags | (parm->structFlag ? uint32_t{MDF_STRUCT} : 0u);
    MDMFIELD field{item->key, item->data, item->type, item->texts, item->table, parm->depth, item->display, flags};
    static_cast<IArray*>(parm->dest)->ArrayAppend(&field, 1);
    ExpandIfAsked(item);
    return IM_RTN_NOTHING;
}

// ---- key lookups ---------------------------------------------------------------

// Every field is compared, sub-fields included, and the walk goes on: when
// several share the key, the last one reported wins.
void* CMetadata::OnMatchField(MSGP)
{
    MPARMPTR(MSGS_MDMDataItem*, item);
    if (!item || !item->parm)
        return IM_RTN_FALSE;
    auto* match = static_cast<MDMMATCH*>(item->parm->dest);
    const bool same = MdmSameText(item->key, match->key);
    if (same) {
        match->data = item->data;
        match->type = item->type;
        match->texts = item->texts;
        match->table = item->table;
    }
    // The points of a list are reported without keys, so none of them can
    // match: the search does not walk them, and finding a field by key
    // stays as quick on an object of many nodes as on one of few.
    if (item->type != MDT_PTS2 && item->type != MDT_PTS3)
        ExpandIfAsked(item);
    return same ? IM_RTN_TRUE : IM_RTN_FALSE;
}

bool CMetadata::FindField(IMObject* object, const char16_t* key, MDMMATCH* match)
{
    *match = MDMMATCH{nullptr, 0, nullptr, nullptr, key};
    if (!object || !key)
        return false;
    MDPARM parm{match, 1, 0, 0, object, MDMODE_MATCH};
    Describe(object, &parm);
    return match->data != nullptr;
}

void CMetadata::NotifyChanged(IMObject* object, void* field)
{
    object->Msg(MSG_EntDataChanged, field);
    object->Msg(MSG_DbSetChanged, MsgParmBool(true));
}

void* CMetadata::OnGetData(MSGP)
{
    MPARMPTR(MSGS_MDMObjData*, m);
    MDMMATCH f;
    if (!m || !m->value || !FindField(m->object, m->key, &f) || f.type != m->type)
        return IM_RTN_FALSE;
    if (size_t n = MdmPlainSize(f.type)) {
        std::memcpy(m->value, f.data, n);
        return IM_RTN_TRUE;
    }
    switch (f.type) {
    case MDT_FLAG:
        *static_cast<uint8_t*>(m->value) = MdmFlagIsSet(f.data, f.table) ? 1 : 0;
        return IM_RTN_TRUE;
    case MDT_STR:
    case MDT_STR2:
    case MDT_STROBJ:
    case MDT_PTS2:
    case MDT_PTS3:
    case MDT_OBJ:
        std::memcpy(m->value, f.data, sizeof(void*));
        return IM_RTN_TRUE;
    case MDT_DIMSTYLE:
        std::memcpy(m->value, f.data, sizeof(MDMDIMSTYLE));
        return IM_RTN_TRUE;
    case MDT_TEXT:
    case MDT_TEXT2: {
        // The caller's buffer is as large as the field's.
        const uint32_t capacity = MdmCapacityOf(f.table);
        if (capacity == 0)
            return IM_RTN_FALSE;
        return MsgParmBool(MdmCopyText(static_cast<char16_t*>(m->value), capacity, static_cast<const char16_t*>(f.data)));
    }
    case MDT_MARK1:
    case MDT_MARK4:
    case MDT_MARK5:
    case MDT_MARK6: return IM_RTN_TRUE;
    }
    return IM_RTN_FALSE;
}

namespace {

// Replaces an owned object pointer, releasing the old one when it differs.
void ReplaceObject(void* field, IMObject* given)
{
    auto** slot = static_cast<IMObject**>(field);
    if (*slot == given)
        return;
    if (*slot)
        (*slot)->Release();
    *slot = given;
}

// Copies the text of `from` into the string held by the field, making one
// when it holds none; false when no string could be made.
bool CopyIntoString(void* field, IStr* from)
{
    auto** slot = static_cast<IStr**>(field);
    if (*slot == from)
        return true;
    if (!*slot && !(*slot = MakeStr()))
        return false;
    if (from)
        (*slot)->StrSetStr(from);
    else
        (*slot)->StrClear();
    return true;
}

// The dimension style holds its format text as a string of its own: the
// record is copied by its real size around that pointer, and the text is
// copied into the field's string, so that caller and field never share it.
bool WriteDimStyle(void* field, const MDMDIMSTYLE* from)
{
    auto* to = static_cast<MDMDIMSTYLE*>(field);
    IStr* own = to->fmtText;
    std::memcpy(to, from, sizeof(MDMDIMSTYLE));
    to->fmtText = own;
    return CopyIntoString(&to->fmtText, from->fmtText);
}

} // namespace

void* CMetadata::OnSetData(MSGP)
{
    MPARMPTR(MSGS_MDMObjData*, m);
    MDMMATCH f;
    if (!m || !m->value || !FindField(m->object, m->key, &f) || f.type != m->type)
        return IM_RTN_FALSE;
    bool written = true;
    if (size_t n = MdmPlainSize(f.type)) {
        std::memmove(f.data, m->value, n);
    } else {
        switch (f.type) {
        case MDT_FLAG: MdmSetFlag(f.data, f.table, *static_cast<const uint8_t*>(m->value) != 0); break;
        case MDT_STR:
        case MDT_STR2: written = CopyIntoString(f.data, *static_cast<IStr**>(m->value)); break;
        case MDT_STROBJ:
        case MDT_PTS2:
        case MDT_PTS3:
        case MDT_OBJ: ReplaceObject(f.data, *static_cast<IMObject**>(m->value)); break;
        case MDT_DIMSTYLE: written = WriteDimStyle(f.data, static_cast<const MDMDIMSTYLE*>(m->value)); break;
        case MDT_TEXT:
        case MDT_TEXT2:
            written = MdmCopyText(static_cast<char16_t*>(f.data), MdmCapacityOf(f.table), static_cast<const char16_t*>(m->value));
            break;
        case MDT_MARK1:
        case MDT_MARK4:
        case MDT_MARK5:
        case MDT_MARK6: break;
        default: written = false; break;
        }
    }
    if (!written)
        return IM_RTN_FALSE;
    NotifyChanged(m->object, f.data);
    return IM_RTN_TRUE;
}

void* CMetadata::OnGetEnumText(MSGP)
{
    MPARMPTR(MSGS_MDMObjEnumText*, m);
    MDMMATCH f;
    IMObject* svc = pgp[hServices];
    if (!m || !svc || !FindField(m->object, m->key, &f) || f.type != MDT_ENUM || !f.texts)
        return IM_RTN_NULL;
    MSGS_SvcEnumText e{*static_cast<int32_t*>(f.data), static_cast<const int32_t*>(f.table), f.texts};
    return svc->Msg(MSG_SvcEnumText, &e);
}

void* CMetadata::OnSetEnumText(MSGP)
{
    MPARMPTR(MSGS_MDMObjSetEnumText*, m);
    MDMMATCH f;
    if (!m || !FindField(m->object, m->key, &f) || f.type != MDT_ENUM)
        return IM_RTN_FALSE;
    *static_cast<int32_t*>(f.data) = MdmEnumValueOf(f.texts, f.table, m->text);
    NotifyChanged(m->object, f.data);
    return IM_RTN_TRUE;
}
