#pragma once
// The segment-length line style: lengths in drawing units, drawn and left
// out in turn, each times the style's scale.

#include "tables/CKvwLStyleRec.h"

class CKvwLStyle1 final : public CKvwLStyleRec<CKvwLStyle1, LSTYLEREC1, kKvwLStyle1Sub> {
public:
    CKvwLStyle1(IMObject* doc, IMObject* table);
    ~CKvwLStyle1() override;

    void* Msg(MSGDISPATCH) override;

    void CopyRecord(CKvwLStyle& other) override;
    // Replaces the lengths.
    void SetLengths(const float* v, uint32_t n);

protected:
    void* Apply(MSGS_LStyleApply* m) override;
    uint32_t Dashed() const override { return 1; }
    uint32_t TailSize(uint32_t version) const override;
    void WriteTail(CBlockWriter& out, uint32_t version) override;
    bool ReadTail(CBlockReader& in, uint32_t version) override;

private:
    uint32_t Count() const;
    const float* Lengths() const;
    bool ReadLengths(CBlockReader& in, uint32_t count);

    // The stepping state of the line being drawn.
    uint32_t m_pen = 1;
    uint32_t m_left = 0;
};
