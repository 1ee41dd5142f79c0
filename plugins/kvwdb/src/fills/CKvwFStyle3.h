#pragma once
// The hatch kind ("Hatch Fill"): families of parallel lines, each solid or
// cut by a repeating list of segment lengths aligned to whole pattern
// lengths, with the style's sample size and scale.

#include "fills/CKvwFStyleHatch.h"

class CKvwFStyle3 : public CKvwFStyleHatch {
public:
    CKvwFStyle3(IMObject* doc, IMObject* owner);
    ~CKvwFStyle3() override;

    void* Msg(MSGDISPATCH) override;

    FSTYLEREC_HATCH& Rec() { return m_rec; }
    // The template's flags, sample size, scale and a copy of every family.
    void TakeFrom(const FSTYLEREC_HATCH& tmpl);

protected:
    void* Record() override { return &m_rec; }
    uint32_t DataSize(uint32_t version) const override;
    bool ReadData(CBlockReader& in, uint32_t version) override;
    void WriteData(CBlockWriter& out, uint32_t version) const override;
    void CopyDataTo(CKvwFStyle* copy) const override;
    CKvwFStyle* MakeSame(IMObject* doc, IMObject* parent) const override { return new CKvwFStyle3(doc, parent); }
    uint32_t ClassText() const override { return FSTYLETEXT_HATCH; }
    void Families(std::vector<HatchFamily>& out) const override;

private:
    bool ReadOld(CBlockReader& in);
    void WriteOld(CBlockWriter& out) const;
    void* OnEdit(MSGP);

    FSTYLEREC_HATCH m_rec{};
};
