#pragma once
// The rung that the two line-style kinds (bit pattern and segment lengths)
// stand on: it keeps the kind's record, whose name is the entry's own and
// whose index, flags, id copy and scale the base works on; a new style's
// scale is 1. It answers those fields, the record and a new entry of the
// same kind; each kind adds its own fields, their defaults, stored tail,
// copying and how it steps along a line. Self is the kind itself.

#include <cstdint>

#include "tables/CKvwLStyle.h"

template <class Self, class RecT, uint16_t kSub>
class CKvwLStyleRec : public CKvwLStyle {
public:
    RecT& Rec() { return m_rec; }
    uint16_t& Index() override { return m_rec.index; }
    uint16_t& Flags() override { return m_rec.flags; }
    uint32_t& IdCopy() override { return m_rec.id; }
    float OwnScale() const override { return m_rec.scale; }
    void SetOwnScale(float s) override { m_rec.scale = s; }
    CKvwLStyle* MakeSame(IMObject* doc, IMObject* parent) const override { return new Self(doc, parent); }

protected:
    CKvwLStyleRec(IMObject* doc, IMObject* table) : CKvwLStyle(doc, table, kSub)
    {
        m_rec.name = Name();
        m_rec.scale = 1.0f;
    }

    void* Record() override { return &m_rec; }

    RecT m_rec{};
};
