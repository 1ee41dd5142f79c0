#pragma once
// The bit-pattern line style: up to 32 drawn or left-out cells repeated
// along the line, all passes together spanning a length in inches of the
// output device, whatever the zoom.

#include "tables/CKvwLStyleRec.h"

class CKvwLStyle0 final : public CKvwLStyleRec<CKvwLStyle0, LSTYLEREC0, kKvwLStyle0Sub> {
public:
    CKvwLStyle0(IMObject* doc, IMObject* table);

    void* Msg(MSGDISPATCH) override;

    void CopyRecord(CKvwLStyle& other) override;

protected:
    void* Apply(MSGS_LStyleApply* m) override;
    uint32_t Dashed() const override { return m_rec.kind == LSKIND_SOLID ? 0 : 1; }
    uint32_t TailSize(uint32_t version) const override;
    void WriteTail(CBlockWriter& out, uint32_t version) override;
    bool ReadTail(CBlockReader& in, uint32_t version) override;

private:
    void* OnDataChanged(MSGP);
    void Start(MSGS_LStyleApply* m);

    double m_scale = 1.0;          // the effective scale
    // The stepping state of the line being drawn.
    uint32_t m_cellsLeft = 0;
    uint32_t m_passesLeft = 0;
    uint32_t m_register = 0;
    double m_step = 0.0;
};
