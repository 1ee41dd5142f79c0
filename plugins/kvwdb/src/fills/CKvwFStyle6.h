#pragma once
// The ACAD hatch kind ("ACAD Hatch Fill"): families of parallel lines delta
// y apart, each solid or cut by a repeating dash list aligned to whole
// steps of delta x; two gaps in a row end the family. Angles, origins and
// dashes are kept as f32 and the deltas as f64; files hold them all as f64.

#include "fills/CKvwFStyleHatch.h"
#include "fills/CKvwFStyleRec.h"

class CKvwFStyle6 : public CKvwFStyleRec<CKvwFStyle6, FSTYLEREC_ACADHATCH, CKvwFStyleHatch, FSTYLE_ACADHATCH, FSTYLETEXT_ACADHATCH> {
public:
    CKvwFStyle6(IMObject* doc, IMObject* owner);
    ~CKvwFStyle6() override;

    void* Msg(MSGDISPATCH) override;

    // The template's flags, kept values and a copy of every family.
    void TakeFrom(const FSTYLEREC_ACADHATCH& tmpl);

protected:
    uint32_t DataSize(uint32_t version) const override;
    bool ReadData(CBlockReader& in, uint32_t version) override;
    void WriteData(CBlockWriter& out, uint32_t version) const override;
    void CopyDataTo(CKvwFStyle* copy) const override;
    // The oldest files have no ACAD hatch: it is kept there as a hatch of
    // solid lines, delta y apart.
    uint32_t OldKind() const override { return FSTYLE_HATCH; }
    void Families(std::vector<HatchFamily>& out) const override;

private:
    void* OnEdit(MSGP);
};
