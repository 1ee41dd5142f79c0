/*
 * Reads, writes and sizes the record layout shared by grids whose per-kind part is a run of step
 * doubles reached through Steps(), and reports the fields that follow the steps. The step count
 * fixed at construction decides how many of those pointers are used, so the size, the writer and
 * the reader agree on it.
 */
#include "tables/CKvwGridRotated.h"

#include <cassert>

namespace {

// The origin's three doubles, the divisions and the three rotations; from
// version 40 three words more.
constexpr uint32_t kRotatedOriginBytes = 3 * sizeof(double);
constexpr uint32_t kRotatedTailBytes = 4 + 3 * sizeof(double);
constexpr uint32_t kRotatedWordsBytes = 3 * 4;

} // namespace

CKvwGridRotated::CKvwGridRotated(IMObject* doc, IMObject* table, uint32_t kind, uint32_t stepCount)
    : CKvwGrid(doc, table, kind), m_stepCount(stepCount)
{
    // Steps() returns four pointers, and every loop indexes them up to m_stepCount.
    assert(stepCount <= kMaxSteps);
}

bool CKvwGridRotated::IsColorField(const void* field) const
{
    // Both the minor and the major colour count as colour fields.
    return field == &m_color || field == &m_mcolor;
}

uint32_t CKvwGridRotated::FieldsSize(uint32_t version) const
{
    // With three steps: 24 + 24 + 28 = 76 bytes, and 88 from version 40.
    return kRotatedOriginBytes + m_stepCount * sizeof(double) + kRotatedTailBytes + (version >= KVW_V40 ? kRotatedWordsBytes : 0);
}

void CKvwGridRotated::WriteFields(CBlockWriter& out, uint32_t version)
{
    for (double v : {m_origin.x, m_origin.y, m_origin.z})
        out.PutF64(v);
    const StepFields steps = Steps();
    for (uint32_t i = 0; i < m_stepCount; ++i)
        out.PutF64(*steps[i]);
    out.Put32(m_nsnap);
    for (double v : {m_rotxy, m_rotyz, m_rotzx})
        out.PutF64(v);
    if (version < KVW_V40)
        return;
    out.Put32(m_nmajor);
    out.Put32(m_color);
    out.Put32(m_mcolor);
}

void CKvwGridRotated::ReadFields(CBlockReader& in, uint32_t version)
{
    for (double* v : {&m_origin.x, &m_origin.y, &m_origin.z})
        *v = in.GetF64();
    const StepFields steps = Steps();
    for (uint32_t i = 0; i < m_stepCount; ++i)
        *steps[i] = in.GetF64();
    m_nsnap = in.Get32();
    for (double* v : {&m_rotxy, &m_rotyz, &m_rotzx})
        *v = in.GetF64();
    // Writing tests the version itself, while reading asks HasWords, which a kind may override;
    // without the words the major count and both colours keep their values.
    if (!HasWords(version))
        return;
    m_nmajor = in.Get32();
    m_color = in.Get32();
    m_mcolor = in.Get32();
}

void CKvwGridRotated::ReportTail(MSGS_MDMEnumObjData* m)
{
    ReportField(m, u"rotxy", &m_rotxy, MDT_ANGLE);
    ReportField(m, u"rotyz", &m_rotyz, MDT_ANGLE);
    ReportField(m, u"rotzx", &m_rotzx, MDT_ANGLE);
    ReportField(m, u"nsnap", &m_nsnap, MDT_INT32);
    ReportField(m, u"color", &m_color, MDT_COLOR);
    ReportField(m, u"mcolor", &m_mcolor, MDT_COLOR);
    ReportField(m, u"nmajor", &m_nmajor, MDT_INT32);
    ReportField(m, u"autocolor", &m_autocolor, MDT_BOOL);
}
