/*
 * Keeps a hatch style's data: a sample size, a scale and an array of line families, each with a
 * bearing, two offsets, a pattern length, a spacing and an optional array of segment lengths. The
 * families array is swapped only through ReplaceFamilies and freed through ReleaseFamilies, both
 * given kSegments so each family's segment array goes with it. Records from version 25 hold a head
 * and variable-length families. Older records hold four fixed families, read by ReadOld and
 * written by WriteOld. Families() turns the array into HatchFamily entries.
 */
#include "fills/CKvwFStyle3.h"

#include <cmath>

#include <drawkit.h>

namespace {

// Used for new styles and for old records, which store neither value.
constexpr double kDefaultSampleSize = 2.0;
constexpr float kDefaultScale = 1.0f;

// Versions 25 and later: sample size, count, scale, then the families.
constexpr uint32_t kHeadSize = 16;
// Five floats and a segment count make 24 bytes, and each segment adds 4; a family with 3 segments
// takes 36 bytes.
constexpr uint32_t kFamilySize = 24;
constexpr uint32_t kSegmentSize = 4;
// Below version 25: four solid families of 18 bytes.
constexpr uint32_t kOldFamilies = 4;

uint32_t SegmentCount(const FSTYLEHATCHFAMILY& f)
{
    return f.segments ? f.segments->ArrayCount() : 0;
}

// Null for a missing or empty array, so Families() then gives a dash count of 0.
const float* Segments(const FSTYLEHATCHFAMILY& f)
{
    return f.segments && f.segments->ArrayCount() ? static_cast<const float*>(f.segments->ArrayAt(0)) : nullptr;
}

// The member that holds a family's segment lengths.
constexpr IArray* FSTYLEHATCHFAMILY::*kSegments = &FSTYLEHATCHFAMILY::segments;

} // namespace

CKvwFStyle3::CKvwFStyle3(IMObject* doc, IMObject* owner) : CKvwFStyleRec(doc, owner)
{
    m_rec.families = MakeArray(sizeof(FSTYLEHATCHFAMILY), 4, alignof(FSTYLEHATCHFAMILY));
    m_rec.sampleSize = kDefaultSampleSize;
    m_rec.scale = kDefaultScale;
}

CKvwFStyle3::~CKvwFStyle3()
{
    ReleaseFamilies(m_rec.families, kSegments);
}

void* CKvwFStyle3::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GCtlSampleEdit: return OnEdit(MPPTR);
    // Answers with a pointer to the stored sample size, where the base answers null.
    case MSG_GCtlSampleWidth: return &m_rec.sampleSize;
    }
    return CKvwFStyleHatch::Msg(MSGID, MPPTR);
}

void* CKvwFStyle3::OnEdit(MSGP)
{
    return MakeDlgFSEditHatch(static_cast<IMObject*>(MPPTR), AsView<IFStyleIB>(static_cast<IMObject*>(this)));
}

// Takes the template's flags along with its data; CopyDataTo puts the copy's own flags back
// afterwards.
void CKvwFStyle3::TakeFrom(const FSTYLEREC_HATCH& tmpl)
{
    m_rec.flags = tmpl.flags;
    m_rec.sampleSize = tmpl.sampleSize;
    m_rec.scale = tmpl.scale;
    ReplaceFamilies(m_rec.families, CopyFamilies(tmpl.families, kSegments), kSegments);
}

void CKvwFStyle3::CopyDataTo(CKvwFStyle* copy) const
{
    // The base asserts that the copy is of this class, so the cast holds.
    TakeKeepingFlags(static_cast<CKvwFStyle3*>(copy), m_rec);
}

void CKvwFStyle3::Families(std::vector<HatchFamily>& out) const
{
    uint32_t n = m_rec.families ? m_rec.families->ArrayCount() : 0;
    for (uint32_t i = 0; i < n; ++i) {
        const auto& f = *static_cast<const FSTYLEHATCHFAMILY*>(m_rec.families->ArrayAt(i));
        HatchFamily h;
        h.angle = f.bearing;
        h.originX = f.offsetSide;
        h.originY = f.offsetAlong;
        h.dashes = Segments(f);
        h.dashCount = h.dashes ? SegmentCount(f) : 0;
        // A family without segments gets an along step of 0, whatever its pattern length.
        h.alongStep = h.dashCount ? f.patternLength : 0;
        h.acrossStep = f.spacing;
        out.push_back(h);
    }
}

// Example: two families with 2 and 0 segments give 16 + (24 + 8) + 24 = 72 bytes; below version 25
// the size is fixed, whatever the families.
uint32_t CKvwFStyle3::DataSize(uint32_t version) const
{
    if (version < KVW_V25)
        return kOldDataSize;
    uint32_t size = kHeadSize;
    uint32_t n = m_rec.families ? m_rec.families->ArrayCount() : 0;
    for (uint32_t i = 0; i < n; ++i)
        size += kFamilySize + kSegmentSize * SegmentCount(*static_cast<const FSTYLEHATCHFAMILY*>(m_rec.families->ArrayAt(i)));
    return size;
}

// Counts are checked against the bytes left before anything is made, so a
// damaged count rejects the entry instead of asking for memory.
bool CKvwFStyle3::ReadData(CBlockReader& in, uint32_t version)
{
    if (version < KVW_V25)
        return ReadOld(in);
    double sampleSize = in.GetF64();
    uint32_t n = in.Get32();
    float scale = in.GetF32();
    // With 100 bytes left, at most 4 families pass, since each needs at least 24 bytes.
    if (!in.Ok() || n > in.Left() / kFamilySize)
        return false;
    ObjRef<IArray> families(MakeArray(sizeof(FSTYLEHATCHFAMILY), 4, alignof(FSTYLEHATCHFAMILY)));
    if (!families)
        return false;
    bool ok = true;
    for (uint32_t i = 0; ok && i < n; ++i) {
        FSTYLEHATCHFAMILY f{};
        f.bearing = in.GetF32();
        f.offsetSide = in.GetF32();
        f.offsetAlong = in.GetF32();
        f.patternLength = in.GetF32();
        f.spacing = in.GetF32();
        uint32_t m = in.Get32();
        // Each segment takes 4 bytes, so 10 bytes left allow at most 2.
        if (!in.Ok() || m > in.Left() / kSegmentSize) {
            ok = false;
            break;
        }
        if (m) {
            f.segments = MakeArray(sizeof(float), 8, alignof(float));
            for (uint32_t k = 0; f.segments && k < m; ++k) {
                float d = in.GetF32();
                f.segments->ArrayAppend(&d, 1);
            }
        }
        // A failed append or a read past the end stops the loop.
        ok = AppendFamily(families.Get(), f, kSegments) && in.Ok();
    }
    // The partly built families and their segments are released, and the style keeps its current
    // families.
    if (!ok) {
        ReleaseFamilies(families.Detach(), kSegments);
        return false;
    }
    // Nothing changes on the style until every family has been read.
    m_rec.sampleSize = sampleSize;
    m_rec.scale = scale;
    ReplaceFamilies(m_rec.families, families.Detach(), kSegments);
    return true;
}

// Four solid families with the bearing in degrees; a family without a
// positive spacing is an empty slot.
bool CKvwFStyle3::ReadOld(CBlockReader& in)
{
    ObjRef<IArray> families(MakeArray(sizeof(FSTYLEHATCHFAMILY), 4, alignof(FSTYLEHATCHFAMILY)));
    if (!families)
        return false;
    for (uint32_t i = 0; i < kOldFamilies; ++i) {
        // Skipped; with the four floats after it, it makes a family's 18 bytes.
        in.Get16();
        FSTYLEHATCHFAMILY f{};
        f.spacing = in.GetF32();
        // The stored degrees are scaled by kOldPi / kOldHalfTurn.
        f.bearing = static_cast<float>(in.GetF32() * kOldPi / kOldHalfTurn);
        f.offsetSide = in.GetF32();
        f.offsetAlong = in.GetF32();
        // A short record fails before the style's families are touched.
        if (!in.Ok())
            return false;
        // Empty slots are dropped, so an old record with two empty slots reads as two families.
        if (f.spacing > 0)
            families->ArrayAppend(&f, 1);
    }
    m_rec.sampleSize = kDefaultSampleSize;
    m_rec.scale = kDefaultScale;
    ReplaceFamilies(m_rec.families, families.Detach(), kSegments);
    return true;
}

void CKvwFStyle3::WriteData(CBlockWriter& out, uint32_t version) const
{
    if (version < KVW_V25) {
        WriteOld(out);
        return;
    }
    // The order of the head and of each family's fields must match ReadData.
    uint32_t n = m_rec.families ? m_rec.families->ArrayCount() : 0;
    out.PutF64(m_rec.sampleSize);
    out.Put32(n);
    out.PutF32(m_rec.scale);
    for (uint32_t i = 0; i < n; ++i) {
        const auto& f = *static_cast<const FSTYLEHATCHFAMILY*>(m_rec.families->ArrayAt(i));
        out.PutF32(f.bearing);
        out.PutF32(f.offsetSide);
        out.PutF32(f.offsetAlong);
        out.PutF32(f.patternLength);
        out.PutF32(f.spacing);
        // The count comes from the array itself, so it always matches the segments written after
        // it.
        uint32_t m = SegmentCount(f);
        out.Put32(m);
        for (uint32_t k = 0; k < m; ++k)
            out.PutF32(*static_cast<const float*>(f.segments->ArrayAt(k)));
    }
}

// Only spacing, bearing and offsets are passed on; pattern lengths and segments are not written in
// the old layout.
void CKvwFStyle3::WriteOld(CBlockWriter& out) const
{
    std::vector<OldHatchFamily> old;
    uint32_t n = m_rec.families ? m_rec.families->ArrayCount() : 0;
    for (uint32_t i = 0; i < n; ++i) {
        const auto& f = *static_cast<const FSTYLEHATCHFAMILY*>(m_rec.families->ArrayAt(i));
        old.push_back({f.spacing, f.bearing, f.offsetSide, f.offsetAlong});
    }
    WriteOldFamilies(out, old);
}
