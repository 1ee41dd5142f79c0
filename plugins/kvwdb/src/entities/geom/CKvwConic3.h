#pragma once
// The circle and the arc in space share this base: it owns the conic part
// (the geometry record Geom, whose rotation places the shape's plane) and
// reads, writes and copies it in one place. The file keeps the rotation as
// orientation angles between the centre and radius and an arc's angles
// (KvwGeomFields.h), and always as doubles. It answers the setters of the
// centre and the rotation; each kind keeps its drawing, its other setters
// and its field report. Duplicating and transforming are the base's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "base/CKvwEntity.h"
#include "entities/geom/KvwGeomFields.h"
#include "entities/KvwEntityRecord.h"

template <class Geom>
class CKvwConic3 : public CKvwEntity {
public:
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
        case MSG_EntSetPoint3: return OnSetCentre(MPPTR);
        case MSG_EntSetQRot: return OnSetQRot(MPPTR);
        case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
        case MSG_DocReadRec: return OnReadRec(MPPTR);
        case MSG_DocWriteRec: return OnWriteRec(MPPTR);
        case MSG_DocRecSize: return MRTNVAL(kBodySize);
        }
        return CKvwEntity::Msg(MSGID, MPPTR);
    }

protected:
    // A new shape lies in the x-y plane.
    CKvwConic3(IMObject* doc) : CKvwEntity(doc, nullptr) { QIdentity(&m_geom.orientation); }

    Geom m_geom{};

private:
    static constexpr uint32_t kObjectMenuKind = 104;
    static constexpr size_t kOrientationAngles = 3;
    // The doubles before and after the rotation, and its angles.
    static constexpr int32_t kBodySize = static_cast<int32_t>(sizeof(double) *
        (std::tuple_size_v<decltype(KvwConicHead(std::declval<Geom&>()))> + kOrientationAngles +
         std::tuple_size_v<decltype(KvwConicTail(std::declval<Geom&>()))>));

    void* OnSetCentre(void* parm)
    {
        auto* m = static_cast<const MSGS_EntSetValue*>(parm);
        if (!m || m->index != 0)
            return IM_RTN_FALSE;
        m_geom.center = m->pt3;
        return IM_RTN_TRUE;
    }

    void* OnSetQRot(void* parm)
    {
        auto* m = static_cast<const MSGS_EntSetValue*>(parm);
        if (!m || m->index != 0 || !m->ptr)
            return IM_RTN_FALSE;
        m_geom.orientation = *static_cast<const QROT*>(m->ptr);
        return IM_RTN_TRUE;
    }

    // Every field is read before any is kept: a short record changes nothing.
    void* OnReadRec(void* parm)
    {
        return KvwReadRecord(this, parm, [this](CBlockReader& in, uint32_t) {
            Geom g{};
            OANG o{};
            for (double* f : KvwConicHead(g))
                *f = in.GetF64();
            for (double* f : {&o.xy, &o.yz, &o.zx})
                *f = in.GetF64();
            for (double* f : KvwConicTail(g))
                *f = in.GetF64();
            if (!in.Ok())
                return false;
            OAng2QRot(&o, &g.orientation);
            m_geom = g;
            return true;
        });
    }

    void* OnWriteRec(void* parm)
    {
        return KvwWriteRecord(this, parm, [this](CBlockWriter& out) {
            OANG o{};
            QRot2OAng(&m_geom.orientation, &o);
            for (double* f : KvwConicHead(m_geom))
                out.PutF64(*f);
            for (double v : {o.xy, o.yz, o.zx})
                out.PutF64(v);
            for (double* f : KvwConicTail(m_geom))
                out.PutF64(*f);
        });
    }
};
