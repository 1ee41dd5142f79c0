#pragma once
// Drawing a closed shape that keeps a fill record and its box: the view of
// the shape alone draws its contents instead; otherwise the set-up, the
// box measured when out of date, nothing more when the box lies outside
// the processor's area, then the fill (only for a filled shape and a
// processor that takes fills of single shapes) and the outline over it.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwCachedExtents.h"
#include "base/CKvwEntity.h"

struct KvwShapeMsgs {
    uint32_t measure;   // the primitive whose box is kept
    uint32_t fill;
    uint32_t outline;
};

inline void* KvwDrawClosedShape(CKvwEntity* obj, void* parm, CKvwCachedExtents& ext, const KvwShapeMsgs& msgs, void* geom)
{
    auto* gp = static_cast<IMObject*>(parm);
    if (!gp)
        return IM_RTN_NULL;
    // Only a view's drawing engine shows an object alone; other processors
    // are never asked.
    if (auto* engine = dynamic_cast<IGeoProc*>(gp); engine && obj->SOWinDraw(engine))
        return IM_RTN_NULL;
    obj->SetupGeo(gp, CKvwEntity::FillSource::Ask);
    if (!ext.Admit(obj, gp, msgs.measure, geom))
        return IM_RTN_NULL;
    if (MsgBool(obj->Msg(MSG_EntIsFilled, nullptr)) && !MsgBool(gp->Msg(MSG_GPNoFill, nullptr)))
        gp->Msg(msgs.fill, geom);
    gp->Msg(msgs.outline, geom);
    return IM_RTN_NULL;
}
