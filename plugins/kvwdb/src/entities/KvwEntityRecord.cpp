#include "entities/KvwEntityRecord.h"

void* KvwEnumFields(CDbEntity* obj, void* parm, const char16_t* tag, std::initializer_list<KvwField> fields)
{
    auto* m = static_cast<MSGS_MDMEnumObjData*>(parm);
    if (!m || !m->metadata)
        return IM_RTN_NULL;
    auto* mdm = AsView<IMetadata>(m->metadata);
    obj->EnumDataStart(m->parm, mdm, tag);
    for (const KvwField& f : fields) {
        MSGS_MDMDataItem item{m->parm, f.key, f.data, f.type, nullptr, nullptr, nullptr, 0};
        m->metadata->Msg(MSG_MDMDataItem, &item);
    }
    obj->EnumDataEnd(m->parm, mdm);
    return IM_RTN_NULL;
}

void* KvwAnswerKeyPoint(void* parm, const GPOINT3D* pt)
{
    auto* m = static_cast<MSGS_EntGetLinkPt*>(parm);
    if (!m || !m->out || !pt)
        return IM_RTN_FALSE;
    *static_cast<GPOINT3D*>(m->out) = *pt;
    return IM_RTN_TRUE;
}
