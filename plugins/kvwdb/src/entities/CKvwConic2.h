#pragma once
// The flat circle, arc, ellipse and elliptic arc share this base: it owns
// the conic part (the geometry record Geom and the box its last drawing
// measured, and for the closed shapes their fill record) and reads, writes
// and copies it in one place, in the field order of KvwConicFields.h. It
// answers the messages that all four answer alike; each kind keeps its
// drawing, its setters, its transform and its field report. Self is the
// kind itself, so that a copy is made of the same class.

#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "base/CKvwCachedExtents.h"
#include "base/CKvwEntity.h"
#include "entities/KvwConicFields.h"
#include "entities/KvwEntityRecord.h"

template <class Self, class Geom, bool Filled>
class CKvwConic2 : public CKvwEntity {
public:
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
        case MSG_EntGetExtents: return m_ext.Answer();
        case MSG_EntDataChanged: return OnDataChanged(MPPTR);
        case MSG_EntDuplicate: return OnDuplicate(MPPTR);
        case MSG_EntGetInfo: return OnGetInfo(MPPTR);
        case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
        case MSG_EntCanRcvDrop:
        case MSG_EntGetFillRec:
        case MSG_FStyleGetFillRec:
        case MSG_FStyleSetFillRec: return OnFill(MSGID, MPPTR);
        case MSG_DocReadRec: return OnReadRec(MPPTR);
        case MSG_DocWriteRec: return OnWriteRec(MPPTR);
        case MSG_DocRecSize: return MRTNVAL(kBodySize);
        }
        return CKvwEntity::Msg(MSGID, MPPTR);
    }

protected:
    CKvwConic2(IMObject* doc) : CKvwEntity(doc, nullptr) {}

    // MSG_EntSetPoint2: index 0 is the centre; with tell, the object is told
    // its data changed (the box is then measured again).
    void* OnSetCentre(void* parm, bool tell)
    {
        auto* m = static_cast<const MSGS_EntSetPoint2*>(parm);
        if (!m || m->index != 0)
            return IM_RTN_FALSE;
        m_geom.center = m->pt;
        if (tell)
            Msg(MSG_EntDataChanged, &m_geom.center);
        return IM_RTN_TRUE;
    }

    // MSG_EntTransform of the ellipses: only the centre moves; the shape and
    // its angles stay as they are.
    void* OnMoveCentre(void* parm)
    {
        auto* m = static_cast<const TMATD*>(parm);
        if (!m)
            return IM_RTN_NULL;
        TFormP2(m, &m_geom.center);
        m_ext.Clear();
        return IM_RTN_NULL;
    }

    Geom m_geom{};
    CKvwCachedExtents m_ext;

private:
    struct NoFill {};

    static constexpr uint32_t kObjectMenuKind = 104;
    static constexpr int32_t kBodySize =
        static_cast<int32_t>(sizeof(double) * std::tuple_size_v<decltype(KvwConicFields(std::declval<Geom&>()))>);

    void* OnDataChanged(void* parm)
    {
        m_ext.Clear();
        return CKvwEntity::Msg(MSG_EntDataChanged, parm);
    }

    // The copy measures its own box when first drawn; a closed shape's fill
    // record comes with the base's completion of the copy.
    void* OnDuplicate(void* parm)
    {
        Self* copy = KvwNewDuplicate(static_cast<Self*>(this), parm);
        if (!copy)
            return IM_RTN_NULL;
        static_cast<CKvwConic2*>(copy)->m_geom = m_geom;
        return static_cast<IEntity*>(copy);
    }

    void* OnGetInfo(void* parm)
    {
        auto* m = static_cast<MSGS_EntGetInfo*>(parm);
        if (m && KvwConicInfo(m_geom, static_cast<EGETINFO>(m->code), m->in, m->out))
            return IM_RTN_TRUE;
        return CKvwEntity::Msg(MSG_EntGetInfo, parm);
    }

    // A closed shape keeps a fill record of its own and takes drops; an
    // open one leaves all four messages to the base.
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
            return CKvwEntity::Msg(msg, parm);
        }
    }

    // Every field is read before any is kept: a short record changes nothing.
    void* OnReadRec(void* parm)
    {
        return KvwReadRecord(this, parm, [this](CBlockReader& in, uint32_t version) {
            Geom g{};
            for (double* f : KvwConicFields(g))
                KvwGetDoubles(in, version, {f});
            if (in.Ok())
                m_geom = g;
            return in.Ok();
        });
    }

    void* OnWriteRec(void* parm)
    {
        return KvwWriteRecord(this, parm, [this](CBlockWriter& out) {
            for (double* f : KvwConicFields(m_geom))
                out.PutF64(*f);
        });
    }

    [[no_unique_address]] std::conditional_t<Filled, MSGS_FStyleFillRec, NoFill> m_fill{};
};
