#pragma once
// The simple drawing objects whose own data is one geometry record (the
// point, the lines, the flat circles, arcs and ellipses) share this base:
// it owns the record and reads, writes and copies it in one place, in the
// field order of KvwGeomFields.h, and answers the geometric questions of
// its kind. It answers the kind's object kind, record type and name from
// Self's kRecordType and kTypeNameText, and hands the drawing, the list
// line, the key points and the field report to Self's OnDraw, OnListText,
// OnGetKeyPoint and OnEnumData (a kind befriends its base for them). Each
// kind keeps its setters and transform. Self is the kind itself, so that a
// copy is made of the same class.

#include <array>
#include <cstdint>
#include <utility>

#include "base/CKvwEntity.h"
#include "base/KvwText.h"
#include "basekit/protocol/ObjKinds.h"
#include "entities/KvwEntityRecord.h"
#include "entities/geom/KvwGeomFields.h"

template <class Self, class Geom>
class CKvwGeomEntity : public CKvwEntity {
public:
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MRTNVAL(OBJKIND_ENTITY + Self::kRecordType);
        case MSG_EntType: return MRTNVAL(Self::kRecordType);
        case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
        case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(Self::kTypeNameText));
        case MSG_EntListText: return AsSelf()->OnListText(MPPTR);
        case MSG_EntDraw: return AsSelf()->OnDraw(MPPTR);
        case MSG_EntGetKeyPoint: return AsSelf()->OnGetKeyPoint(MPPTR);
        case MSG_MDMEnumObjData: return AsSelf()->OnEnumData(MPPTR);
        case MSG_EntDuplicate: return OnDuplicate(MPPTR);
        case MSG_EntGetInfo: return OnGetInfo(MPPTR);
        case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
        case MSG_DocReadRec: return OnReadRec(MPPTR);
        case MSG_DocWriteRec: return OnWriteRec(MPPTR);
        case MSG_DocRecSize: return MRTNVAL(kBodySize);
        }
        return CKvwEntity::Msg(MSGID, MPPTR);
    }

protected:
    CKvwGeomEntity(IMObject* doc) : CKvwEntity(doc, nullptr) {}

    Self* AsSelf() { return static_cast<Self*>(this); }

    Geom m_geom{};

private:
    static constexpr uint32_t kObjectMenuKind = 104;
    static constexpr int32_t kBodySize =
        static_cast<int32_t>(sizeof(double) * std::tuple_size_v<decltype(KvwGeomFields(std::declval<Geom&>()))>);

    void* OnDuplicate(void* parm)
    {
        Self* copy = KvwNewDuplicate(AsSelf(), parm);
        if (!copy)
            return IM_RTN_NULL;
        static_cast<CKvwGeomEntity*>(copy)->m_geom = m_geom;
        return static_cast<IEntity*>(copy);
    }

    void* OnGetInfo(void* parm)
    {
        auto* m = static_cast<MSGS_EntGetInfo*>(parm);
        if (m && KvwGeomInfo(m_geom, static_cast<EGETINFO>(m->code), m->in, m->out))
            return IM_RTN_TRUE;
        return CKvwEntity::Msg(MSG_EntGetInfo, parm);
    }

    // Every field is read before any is kept: a short record changes nothing.
    void* OnReadRec(void* parm)
    {
        return KvwReadRecord(this, parm, [this](CBlockReader& in, uint32_t version) {
            Geom g{};
            for (double* f : KvwGeomFields(g))
                *f = kKvwFloatsInOldFiles<Geom> && version < KVW_V25 ? static_cast<double>(in.GetF32()) : in.GetF64();
            if (in.Ok())
                m_geom = g;
            return in.Ok();
        });
    }

    void* OnWriteRec(void* parm)
    {
        return KvwWriteRecord(this, parm, [this](CBlockWriter& out) {
            for (double* f : KvwGeomFields(m_geom))
                out.PutF64(*f);
        });
    }
};
