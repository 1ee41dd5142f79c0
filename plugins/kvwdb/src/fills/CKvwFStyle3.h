#pragma once
// The hatch kind ("Hatch Fill"): families of parallel lines, each solid or
// cut by a repeating list of segment lengths aligned to whole pattern
// lengths, with the style's sample size and scale.

#include "fills/CKvwFStyleHatch.h"
#include "fills/CKvwFStyleRec.h"

class CKvwFStyle3 : public CKvwFStyleRec<CKvwFStyle3, FSTYLEREC_HATCH, CKvwFStyleHatch, FSTYLE_HATCH, FSTYLETEXT_HATCH> {
public:
    CKvwFStyle3(IMObject* doc, IMObject* owner);
    ~CKvwFStyle3() override;

    void* Msg(MSGDISPATCH) override;

    // The template's flags, sample size, scale and a copy of every family.
    void TakeFrom(const FSTYLEREC_HATCH& tmpl);

protected:
    uint32_t DataSize(uint32_t version) const override;
    bool ReadData(CBlockReader& in, uint32_t version) override;
    void WriteData(CBlockWriter& out, uint32_t version) const override;
    void CopyDataTo(CKvwFStyle* copy) const override;
    void Families(std::vector<HatchFamily>& out) const override;

private:
    bool ReadOld(CBlockReader& in);
    void WriteOld(CBlockWriter& out) const;
    void* OnEdit(MSGP);
};
