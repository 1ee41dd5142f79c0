/*
 * Keeps the ACAD hatch record: a family array of FSTYLEACADFAMILY entries, each owning an optional
 * dash array, plus two kept doubles and a kept word. Every path that swaps or drops the family
 * array goes through ReplaceFamilies or ReleaseFamilies with kDashes, so each family's dash array
 * is released with it. Families hands the hatch generator borrowed views of the families.
 * ReadData, WriteData and DataSize share one file layout from version 25, and below it DataSize
 * and WriteData fall back to the old four-slot solid layout, where dashes, delta x and the kept
 * values are not written.
 */
#include "fills/CKvwFStyle6.h"

#include <algorithm>
#include <cmath>

#include <drawkit.h>

namespace {

constexpr double kDefaultKept1 = 0.25;

// Count, two kept values and a kept word, then the families: five f64,
// a u16 dash count and the dashes as f64.
constexpr uint32_t kHeadSize = 24;
// Five f64 of 8 bytes plus the 2-byte dash count make 42, the least a family can take, which
// ReadData uses to bound the family count.
constexpr uint32_t kFamilySize = 42;
constexpr uint32_t kDashSize = 8;

uint32_t DashCount(const FSTYLEACADFAMILY& f)
{
    // A family with no dash array counts as solid, with 0 dashes.
    return f.dashes ? f.dashes->ArrayCount() : 0;
}

// The member that holds a family's dash list.
constexpr IArray* FSTYLEACADFAMILY::*kDashes = &FSTYLEACADFAMILY::dashes;

} // namespace

CKvwFStyle6::CKvwFStyle6(IMObject* doc, IMObject* owner) : CKvwFStyleRec(doc, owner)
{
    m_rec.families = MakeArray(sizeof(FSTYLEACADFAMILY), 4, alignof(FSTYLEACADFAMILY));
    m_rec.kept1 = kDefaultKept1;
}

CKvwFStyle6::~CKvwFStyle6()
{
    // Each family's dash array is released before the family array itself.
    ReleaseFamilies(m_rec.families, kDashes);
}

void* CKvwFStyle6::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    // Only the edit message is answered here; every other message goes to the shared hatch
    // handler.
    case MSG_GCtlSampleEdit: return OnEdit(MPPTR);
    }
    return CKvwFStyleHatch::Msg(MSGID, MPPTR);
}

void* CKvwFStyle6::OnEdit(MSGP)
{
    return MakeDlgFSEditAHatch(static_cast<IMObject*>(MPPTR), AsView<IFStyleIB>(static_cast<IMObject*>(this)));
}

void CKvwFStyle6::TakeFrom(const FSTYLEREC_ACADHATCH& tmpl)
{
    m_rec.flags = tmpl.flags;
    m_rec.kept1 = tmpl.kept1;
    m_rec.kept2 = tmpl.kept2;
    m_rec.keptWord = tmpl.keptWord;
    // The copy is made before the old array is released, so a template sharing this record's array
    // is still read whole.
    ReplaceFamilies(m_rec.families, CopyFamilies(tmpl.families, kDashes), kDashes);
}

void CKvwFStyle6::CopyDataTo(CKvwFStyle* copy) const
{
    TakeKeepingFlags(static_cast<CKvwFStyle6*>(copy), m_rec);
}

// A dashed family without a delta x has no alignment and its dashes no
// defined start; it is skipped, as is one whose delta x is not a number.
void CKvwFStyle6::Families(std::vector<HatchFamily>& out) const
{
    uint32_t n = m_rec.families ? m_rec.families->ArrayCount() : 0;
    for (uint32_t i = 0; i < n; ++i) {
        const auto& f = *static_cast<const FSTYLEACADFAMILY*>(m_rec.families->ArrayAt(i));
        HatchFamily h;
        h.angle = f.angle;
        h.originX = f.originX;
        h.originY = f.originY;
        h.dashCount = DashCount(f);
        // Borrowed from the family's dash array and not released here; DrawFamily reads dashCount
        // floats from it.
        h.dashes = h.dashCount ? static_cast<const float*>(f.dashes->ArrayAt(0)) : nullptr;
        h.alongStep = f.deltaX;
        h.acrossStep = f.deltaY;
        h.twoGapsEnd = true;
        // Checked after filling h: a NaN delta x, or 3 dashes with delta x 0, skips the family,
        // while a solid family with delta x 0 is kept and drawn without alignment.
        if (!std::isfinite(f.deltaX) || (h.dashCount && f.deltaX == 0))
            continue;
        out.push_back(h);
    }
}

uint32_t CKvwFStyle6::DataSize(uint32_t version) const
{
    if (version < KVW_V25)
        return kOldDataSize;
    uint32_t size = kHeadSize;
    uint32_t n = m_rec.families ? m_rec.families->ArrayCount() : 0;
    for (uint32_t i = 0; i < n; ++i)
        size += kFamilySize + kDashSize * std::min<uint32_t>(UINT16_MAX, DashCount(*static_cast<const FSTYLEACADFAMILY*>(m_rec.families->ArrayAt(i))));
    return size;
}

bool CKvwFStyle6::ReadData(CBlockReader& in, uint32_t)
{
    // The head goes into locals and the record is touched only after every family has been read,
    // so a failed read leaves it as it was.
    uint32_t n = in.Get32();
    double kept1 = in.GetF64();
    double kept2 = in.GetF64();
    uint32_t keptWord = in.Get32();
    // Each family takes at least 42 bytes, so a count larger than the bytes left could hold is
    // refused before any array is made; with 100 bytes left at most 2 pass.
    if (!in.Ok() || n > in.Left() / kFamilySize)
        return false;
    ObjRef<IArray> families(MakeArray(sizeof(FSTYLEACADFAMILY), 4, alignof(FSTYLEACADFAMILY)));
    if (!families)
        return false;
    bool ok = true;
    for (uint32_t i = 0; ok && i < n; ++i) {
        // Zeroed so that a family without dashes keeps a null list.
        FSTYLEACADFAMILY f{};
        f.angle = static_cast<float>(in.GetF64());
        f.originX = static_cast<float>(in.GetF64());
        f.originY = static_cast<float>(in.GetF64());
        f.deltaX = in.GetF64();
        f.deltaY = in.GetF64();
        uint32_t m = in.Get16();
        // The same bound for the dashes, at 8 bytes each.
        if (!in.Ok() || m > in.Left() / kDashSize) {
            ok = false;
            break;
        }
        if (m) {
            f.dashes = MakeArray(sizeof(float), 8, alignof(float));
            for (uint32_t k = 0; f.dashes && k < m; ++k) {
                auto d = static_cast<float>(in.GetF64());
                f.dashes->ArrayAppend(&d, 1);
            }
        }
        // AppendFamily releases the dash list of a family it does not take; a reader gone bad
        // during the dashes also fails the whole read.
        ok = AppendFamily(families.Get(), f, kDashes) && in.Ok();
    }
    if (!ok) {
        // Detached and released through ReleaseFamilies, so the dash arrays of families already
        // appended are freed too.
        ReleaseFamilies(families.Detach(), kDashes);
        return false;
    }
    m_rec.kept1 = kept1;
    m_rec.kept2 = kept2;
    m_rec.keptWord = keptWord;
    ReplaceFamilies(m_rec.families, families.Detach(), kDashes);
    return true;
}

void CKvwFStyle6::WriteData(CBlockWriter& out, uint32_t version) const
{
    uint32_t n = m_rec.families ? m_rec.families->ArrayCount() : 0;
    if (version < KVW_V25) {
        std::vector<OldHatchFamily> old;
        for (uint32_t i = 0; i < n; ++i) {
            const auto& f = *static_cast<const FSTYLEACADFAMILY*>(m_rec.families->ArrayAt(i));
            // The old layout keeps delta y as spacing, the angle as bearing and the origins; delta
            // x and the dashes are dropped, and WriteOldFamilies writes at most the first four.
            old.push_back({static_cast<float>(f.deltaY), f.angle, f.originX, f.originY});
        }
        WriteOldFamilies(out, old);
        return;
    }
    out.Put32(n);
    out.PutF64(m_rec.kept1);
    out.PutF64(m_rec.kept2);
    out.Put32(m_rec.keptWord);
    for (uint32_t i = 0; i < n; ++i) {
        const auto& f = *static_cast<const FSTYLEACADFAMILY*>(m_rec.families->ArrayAt(i));
        // The f32 fields are widened to f64 for the file.
        out.PutF64(f.angle);
        out.PutF64(f.originX);
        out.PutF64(f.originY);
        out.PutF64(f.deltaX);
        out.PutF64(f.deltaY);
        // The count is 16 bits: a longer list is written cut to fit.
        uint32_t m = std::min<uint32_t>(DashCount(f), UINT16_MAX);
        out.Put16(static_cast<uint16_t>(m));
        for (uint32_t k = 0; k < m; ++k)
            out.PutF64(*static_cast<const float*>(f.dashes->ArrayAt(k)));
    }
}
