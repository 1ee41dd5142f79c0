#pragma once
// The flat circle, arc, ellipse and elliptic arc share this base: on the
// geometry record that CKvwGeomEntity reads, writes and copies, it keeps
// the box the last drawing measured, and for the closed shapes their fill
// record, and answers what all four answer alike; the drawing at every
// stage is Self's OnDraw. Each kind keeps its setters and its transform.

#include <cstdint>
#include <type_traits>

#include "base/CKvwCachedExtents.h"
#include "entities/geom/CKvwGeomEntity.h"

template <class Self, class Geom, bool Filled>
class CKvwConic2 : public CKvwGeomEntity<Self, Geom> {
    using Base = CKvwGeomEntity<Self, Geom>;

public:
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_EntDraw2:
        case MSG_EntDraw3:
        case MSG_EntDraw4: return this->AsSelf()->OnDraw(MPPTR);
        case MSG_EntGetExtents: return m_ext.Answer();
        case MSG_EntDataChanged: return OnDataChanged(MPPTR);
        case MSG_EntCanRcvDrop:
        case MSG_EntGetFillRec:
        case MSG_FStyleGetFillRec:
        case MSG_FStyleSetFillRec: return OnFill(MSGID, MPPTR);
        }
        return Base::Msg(MSGID, MPPTR);
    }

protected:
    CKvwConic2(IMObject* doc) : Base(doc) {}

    // MSG_EntSetPoint2: index 0 is the centre; with tell, the object is told
    // its data changed (the box is then measured again).
    void* OnSetCentre(void* parm, bool tell)
    {
        auto* m = static_cast<const MSGS_EntSetPoint2*>(parm);
        if (!m || m->index != 0)
            return IM_RTN_FALSE;
        this->m_geom.center = m->pt;
        if (tell)
            Msg(MSG_EntDataChanged, &this->m_geom.center);
        return IM_RTN_TRUE;
    }

    // MSG_EntTransform of the ellipses: only the centre moves; the shape and
    // its angles stay as they are.
    void* OnMoveCentre(void* parm)
    {
        auto* m = static_cast<const TMATD*>(parm);
        if (!m)
            return IM_RTN_NULL;
        TFormP2(m, &this->m_geom.center);
        m_ext.Clear();
        return IM_RTN_NULL;
    }

    CKvwCachedExtents m_ext;

private:
    struct NoFill {};

    void* OnDataChanged(void* parm)
    {
        m_ext.Clear();
        return CKvwEntity::Msg(MSG_EntDataChanged, parm);
    }

    // A closed shape keeps a fill record of its own and takes drops; an
    // open one leaves all four messages to the entity base.
    void* OnFill(uint32_t msg, void* parm)
    {
        if constexpr (Filled) {
            if (msg == MSG_EntCanRcvDrop)
                return IM_RTN_TRUE;
            if (msg != MSG_FStyleSetFillRec)
                return &m_fill;
            if (auto* fill = static_cast<const MSGS_FStyleFillRec*>(parm))
                m_fill = *fill;
            return IM_RTN_NULL;
        } else {
            return Base::Msg(msg, parm);
        }
    }

    [[no_unique_address]] std::conditional_t<Filled, MSGS_FStyleFillRec, NoFill> m_fill{};
};
