#pragma once
// A dimension kind whose body is the shared front, the kind's own fields and
// the dimension text (the linear, circular and angular kinds): its record R
// (the style first, then the kind's geometry), the record's copy into a
// duplicate, and the body read and written around the fields the kind
// reads and writes itself.

#include <cstdint>

#include <drawkit.h>

#include "entities/dimensions/CKvwDim.h"

template <class Kind, class R>
class CKvwDimOf : public CKvwDim {
public:
    const R& Rec() const { return m_rec; }

protected:
    CKvwDimOf(IMObject* doc, IMObject* owner, const KvwDimKind& kind) : CKvwDim(doc, owner, kind) {}

    // The kind's fields, between the front and the dimension text.
    virtual void ReadBody(CBlockReader& in, R& r) const = 0;
    virtual void WriteBody(CBlockWriter& out) const = 0;

    R m_rec{};

private:
    void* OnDuplicate(MSGP) override
    {
        R Kind::*rec = &CKvwDimOf::m_rec;
        return static_cast<IEntity*>(DuplicateDim(static_cast<Kind*>(this), MPPTR, rec));
    }
    void* OnReadRec(MSGP) override
    {
        return ReadDimRecord(MPPTR, &m_rec, [this](CBlockReader& in, R& r) { ReadBody(in, r); });
    }
    void* OnWriteRec(MSGP) override
    {
        return WriteDimRecord(MPPTR, [this](CBlockWriter& out) { WriteBody(out); });
    }
};
