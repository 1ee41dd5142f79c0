#pragma once
// The rung that the fill-style kinds with a record of their own (hatch,
// bitmap, symbol, ACAD hatch, gradient) stand on: it keeps the kind's
// record, which begins with the name and holds the index, the flags and
// the own id that the base works on; makes the name and gives it back;
// and answers the record, a new entry of the same kind and the kind's
// class name. Each kind adds its own fields: their defaults, size, reading,
// writing and copying. Self is the kind itself, Base the rung below
// (CKvwFStyle, or CKvwFStyleHatch for the two hatch kinds).

#include <cstdint>

#include "fills/CKvwFStyle.h"

template <class Self, class RecT, class Base, uint32_t kKindNumber, uint32_t kClassText>
class CKvwFStyleRec : public Base {
public:
    RecT& Rec() { return m_rec; }

protected:
    CKvwFStyleRec(IMObject* doc, IMObject* owner) : Base(doc, owner, kKindNumber)
    {
        m_rec.name = MakeStr();
        this->SetFields({&m_rec.name, &m_rec.index, &m_rec.flags, &m_rec.ownId});
    }
    ~CKvwFStyleRec() override
    {
        if (m_rec.name)
            m_rec.name->Release();
    }

    void* Record() override { return &m_rec; }
    CKvwFStyle* MakeSame(IMObject* doc, IMObject* parent) const override { return new Self(doc, parent); }
    uint32_t ClassText() const override { return kClassText; }

    RecT m_rec{};
};
