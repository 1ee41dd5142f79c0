#pragma once
// The bit-pattern line style: up to 32 drawn or left-out cells repeated
// along the line, all passes together spanning a length in inches of the
// output device, whatever the zoom.

#include "tables/CKvwLStyle.h"

class CKvwLStyle0 final : public CKvwLStyle {
public:
    CKvwLStyle0(IMObject* doc, IMObject* table);
    ~CKvwLStyle0() override;

    void* Msg(MSGDISPATCH) override;

    LSTYLEREC0& Rec() { return m_rec; }
    uint16_t& Index() override { return m_rec.index; }
    uint16_t& Flags() override { return m_rec.flags; }
    uint32_t& IdCopy() override { return m_rec.id; }
    float OwnScale() const override { return m_rec.scale; }
    void SetOwnScale(float s) override { m_rec.scale = s; }
    void CopyRecord(CKvwLStyle& other) override;
    CKvwLStyle* MakeSame(IMObject* doc, IMObject* parent) const override { return new CKvwLStyle0(doc, parent); }

protected:
    void* Record() override { return &m_rec; }
    void* Apply(MSGS_LStyleApply* m) override;
    uint32_t Dashed() const override { return m_rec.kind == LSKIND_SOLID ? 0 : 1; }
    uint32_t TailSize(uint32_t version) const override;
    void WriteTail(CBlockWriter& out, uint32_t version) override;
    bool ReadTail(CBlockReader& in, uint32_t version) override;

private:
    void* OnDataChanged(MSGP);
    void Start(MSGS_LStyleApply* m);

    LSTYLEREC0 m_rec{};
    double m_scale = 1.0;          // the effective scale
    // The stepping state of the line being drawn.
    uint32_t m_cellsLeft = 0;
    uint32_t m_passesLeft = 0;
    uint32_t m_register = 0;
    double m_step = 0.0;
};
