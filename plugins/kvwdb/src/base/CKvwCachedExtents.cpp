#include "base/CKvwCachedExtents.h"

bool CKvwCachedExtents::NeedsMeasure(IMObject* obj) const
{
    return !m_box.valid || MsgBool(obj->Msg(MSG_DbIsExtInvalid, nullptr));
}

void CKvwCachedExtents::Keep(IMObject* obj, IGeoProc* ext)
{
    // An empty measure leaves the box not valid, so the next drawing asks
    // again rather than trusting a box of nothing.
    const auto* box = static_cast<const GEXT3REC*>(ext->Msg(MSG_GPGetExtents, nullptr));
    m_box = box ? *box : GEXT3REC{};
    obj->Msg(MSG_DbSetExtInvalid, MsgParmBool(false));
}

void CKvwCachedExtents::Refresh(IMObject* obj, uint32_t primitive, const void* geom)
{
    Refresh(obj, [primitive, geom](IGeoProc* ext) { ext->Msg(primitive, const_cast<void*>(geom)); });
}

bool CKvwCachedExtents::Outside(IMObject* gp)
{
    return m_box.valid && gp && MsgBool(gp->Msg(MSG_GPIsBoxOutside, &m_box));
}
