/*
 * Defines the helpers declared in KvwEntityRecord.h that are not templates. The metadata report
 * brackets one item per field between the base's EnumDataStart and EnumDataEnd. Key points are
 * copied into the caller's out. A dynamic edit starts a command and hands it the entity.
 * KvwGetDoubles reads a body's values by file version. KvwSetByKey sets one field by key, or else
 * by copy.
 */
#include "entities/KvwEntityRecord.h"

#include <cstring>

namespace {

// The key points of a line by index.
enum : int32_t { kKvwKeyStart = 0, kKvwKeyEnd = 1, kKvwKeyMid = 2 };

} // namespace

void* KvwEnumFields(CDbEntity* obj, void* parm, const char16_t* tag, std::initializer_list<KvwField> fields)
{
    auto* m = static_cast<MSGS_MDMEnumObjData*>(parm);
    // A null request or null metadata manager reports nothing.
    if (!m || !m->metadata)
        return IM_RTN_NULL;
    auto* mdm = AsView<IMetadata>(m->metadata);
    // Start and end must bracket the items, which are sent in list order.
    obj->EnumDataStart(m->parm, mdm, tag);
    for (const KvwField& f : fields) {
        // Plain fields leave texts and table null; the seventh member is always null here.
        MSGS_MDMDataItem item{m->parm, f.key, f.data, f.type, f.texts, f.table, nullptr, f.flags};
        m->metadata->Msg(MSG_MDMDataItem, &item);
    }
    obj->EnumDataEnd(m->parm, mdm);
    return IM_RTN_NULL;
}

void* KvwAnswerKeyPoint(void* parm, const GPOINT3D* pt)
{
    auto* m = static_cast<MSGS_EntGetLinkPt*>(parm);
    // A null request, out or point writes nothing and answers false.
    if (!m || !m->out || !pt)
        return IM_RTN_FALSE;
    *static_cast<GPOINT3D*>(m->out) = *pt;
    return IM_RTN_TRUE;
}

void* KvwStartDynEdit(IEntity* obj, void* parm, const char16_t* request)
{
    auto* at = static_cast<const GPOINT3D*>(parm);
    if (!at)
        return IM_RTN_NULL;
    void* started = CmdMgrRunCmd(request);
    // A result at or below CMDSTART_MACRO is no command object to message, so nothing more is
    // done.
    if (reinterpret_cast<uintptr_t>(started) <= CMDSTART_MACRO)
        return IM_RTN_NULL;
    GPOINT3D start = *at;
    MSGS_CmdDynEditSetEnt set{obj, &start};
    static_cast<IMObject*>(started)->Msg(MSG_CmdDynEditSetEnt, &set);
    return IM_RTN_NULL;
}

void* KvwLineKeyPoint(void* parm, const GPOINT3D& a, const GPOINT3D& b)
{
    auto* m = static_cast<const MSGS_EntGetLinkPt*>(parm);
    if (!m)
        return IM_RTN_FALSE;
    GPOINT3D pt{};
    switch (m->index) {
    case kKvwKeyStart: pt = a; break;
    case kKvwKeyEnd: pt = b; break;
    // The middle is the average of the ends: (0, 0, 0) and (4, 2, 0) give (2, 1, 0).
    case kKvwKeyMid: pt = {a.x + (b.x - a.x) * 0.5, a.y + (b.y - a.y) * 0.5, a.z + (b.z - a.z) * 0.5}; break;
    default: return IM_RTN_FALSE;
    }
    return KvwAnswerKeyPoint(parm, &pt);
}

void KvwGetDoubles(CBlockReader& in, uint32_t version, std::initializer_list<double*> fields)
{
    for (double* f : fields)
        *f = version < KVW_V25 ? static_cast<double>(in.GetF32()) : in.GetF64();
}

bool KvwSetByKey(IMObject* obj, const char16_t* key, const void* value, uint32_t type, void* field, size_t size)
{
    // The metadata manager is tried first; only when it fails does a null field answer false.
    if (MDMObjSetData(obj, key, value, type))
        return true;
    if (!field)
        return false;
    std::memcpy(field, value, size);
    // The object is told with the field's address as the parameter.
    obj->Msg(MSG_EntDataChanged, field);
    return true;
}
