#pragma once
// The segment-length line style: lengths in drawing units, drawn and left
// out in turn, each times the style's scale.

#include "tables/CKvwLStyle.h"

class CKvwLStyle1 final : public CKvwLStyle {
public:
    CKvwLStyle1(IMObject* doc, IMObject* table);
    ~CKvwLStyle1() override;

    void* Msg(MSGDISPATCH) override;

    LSTYLEREC1& Rec() { return m_rec; }
    uint16_t& Index() override { return m_rec.index; }
    uint16_t& Flags() override { return m_rec.flags; }
    uint32_t& IdCopy() override { return m_rec.id; }
    float OwnScale() const override { return m_rec.scale; }
    void SetOwnScale(float s) override { m_rec.scale = s; }
    void CopyRecord(CKvwLStyle& other) override;
    CKvwLStyle* MakeSame(IMObject* doc, IMObject* parent) const override { return new CKvwLStyle1(doc, parent); }
    // Replaces the lengths.
    void SetLengths(const float* v, uint32_t n);

protected:
    void* Record() override { return &m_rec; }
    void* Apply(MSGS_LStyleApply* m) override;
    uint32_t Dashed() const override { return 1; }
    uint32_t TailSize(uint32_t version) const override;
    void WriteTail(CBlockWriter& out, uint32_t version) override;
    bool ReadTail(CBlockReader& in, uint32_t version) override;

private:
    uint32_t Count() const;
    const float* Lengths() const;
    bool ReadLengths(CBlockReader& in, uint32_t count);

    LSTYLEREC1 m_rec{};
    // The stepping state of the line being drawn.
    uint32_t m_pen = 1;
    uint32_t m_left = 0;
};
