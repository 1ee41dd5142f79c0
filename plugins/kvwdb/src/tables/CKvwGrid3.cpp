/*
 * Keeps a hexagonal grid's origin, cell width and height, orientation, colour and six draw and
 * snap switches, and recomputes nine values from the width and height. It also reads, writes and
 * sizes its record by file version. Records from version 40 hold five doubles, the packed
 * switches, the orientation code and the colour. Older records also carry the nine derived values,
 * and the oldest hold floats.
 */
#include "tables/CKvwGrid3.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSixty = 1.047197551;

// Five doubles, the point flags and the orientation; below 40 also the
// nine derived values; from 40 the colour.
constexpr uint32_t kNewFields = 52;
// 120 bytes are five doubles (40), the nine derived doubles (72) and two words (8); the newer 52
// are the same 40 plus three words.
constexpr uint32_t kOldFields = 120;
constexpr uint32_t kNewFieldsRevision = 3;
constexpr uint32_t kOldestFloats = 14;

constexpr uint32_t kHorizontal = 1;
constexpr uint32_t kVertical = 2;

constexpr uint32_t kDrawCen = 0x01;
constexpr uint32_t kDrawEnd = 0x02;
constexpr uint32_t kDrawMid = 0x04;
constexpr uint32_t kSnapCen = 0x10;
constexpr uint32_t kSnapEnd = 0x20;
constexpr uint32_t kSnapMid = 0x40;

} // namespace

// The height starts at 1/sin(kSixty), about 1.1547 beside the width of 1, and Derive then fills
// m_derived from both.
CKvwGrid3::CKvwGrid3(IMObject* doc, IMObject* table) : CKvwGrid(doc, table, GRID_HEX), m_height(1.0 / std::sin(kSixty))
{
    Derive();
}

void* CKvwGrid3::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTypeName: return const_cast<char16_t*>(u"Hexagonal Grid");
    }
    return CKvwGrid::Msg(MSGID, MPPTR);
}

void CKvwGrid3::Derive()
{
    const double w = m_width;
    const double h = m_height;
    if (m_vertical) {
        // Standing cells: with w = 2 the first six values are 2, about 1.732, 1, 1, 0.5 and 1, and
        // the last three are fractions of the height.
        const double v[kDerived] = {w, std::sin(kSixty) * w, 0.5 * w, 0.5 * w, 0.25 * w, 0.5 * w, 0.25 * h, 0.375 * h, 0.375 * h};
        std::copy(v, v + kDerived, m_derived);
    } else {
        // Lying cells: with w = 2 the first six are 3, 1, 1.5, 0.5, 0.75 and 0.75; with h about
        // 1.1547 the last three are about 0.577, 0.289 and 0.577.
        const double v[kDerived] = {1.5 * w, 0.5 * w, 0.75 * w, 0.25 * w, 0.375 * w, 0.375 * w, 0.5 * h, 0.25 * h, 0.5 * h};
        std::copy(v, v + kDerived, m_derived);
    }
}

void CKvwGrid3::Report(MSGS_MDMEnumObjData* m)
{
    ReportName(m);
    ReportField(m, u"origin", &m_origin, MDT_PT3);
    ReportField(m, u"width", &m_width, MDT_LENGTH);
    ReportField(m, u"height", &m_height, MDT_LENGTH);
    ReportField(m, u"vertical", &m_vertical, MDT_BOOL);
    ReportField(m, u"color", &m_color, MDT_COLOR);
    ReportField(m, u"autocolor", &m_autocolor, MDT_BOOL);
    ReportField(m, u"DrawCenPts", &m_drawCen, MDT_BOOL);
    ReportField(m, u"DrawEndPts", &m_drawEnd, MDT_BOOL);
    ReportField(m, u"DrawMidPts", &m_drawMid, MDT_BOOL);
    ReportField(m, u"SnapCenPts", &m_snapCen, MDT_BOOL);
    ReportField(m, u"SnapEndPts", &m_snapEnd, MDT_BOOL);
    ReportField(m, u"SnapMidPts", &m_snapMid, MDT_BOOL);
}

uint32_t CKvwGrid3::PointFlags() const
{
    // The draw switches take bits 0 to 2 and the snap switches bits 4 to 6, so all six on give
    // 0x77.
    return (m_drawCen ? kDrawCen : 0) | (m_drawEnd ? kDrawEnd : 0) | (m_drawMid ? kDrawMid : 0) |
        (m_snapCen ? kSnapCen : 0) | (m_snapEnd ? kSnapEnd : 0) | (m_snapMid ? kSnapMid : 0);
}

void CKvwGrid3::SetPointFlags(uint32_t bits)
{
    m_drawCen = (bits & kDrawCen) ? 1 : 0;
    m_drawEnd = (bits & kDrawEnd) ? 1 : 0;
    m_drawMid = (bits & kDrawMid) ? 1 : 0;
    m_snapCen = (bits & kSnapCen) ? 1 : 0;
    m_snapEnd = (bits & kSnapEnd) ? 1 : 0;
    m_snapMid = (bits & kSnapMid) ? 1 : 0;
}

uint32_t CKvwGrid3::FieldsSize(uint32_t version) const
{
    return version >= KVW_V40 ? kNewFields : kOldFields;
}

void CKvwGrid3::WriteFields(CBlockWriter& out, uint32_t version)
{
    for (double v : {m_origin.x, m_origin.y, m_origin.z, m_width, m_height})
        out.PutF64(v);
    // Only records below version 40 carry the derived values, which is why kOldFields counts them.
    if (version < KVW_V40)
        for (double v : m_derived)
            out.PutF64(v);
    out.Put32(PointFlags());
    // The orientation is stored as a code, 2 for standing and 1 for lying, not as the byte itself.
    out.Put32(m_vertical ? kVertical : kHorizontal);
    if (version >= KVW_V40)
        out.Put32(m_color);
}

void CKvwGrid3::ReadFields(CBlockReader& in, uint32_t version)
{
    for (double* v : {&m_origin.x, &m_origin.y, &m_origin.z, &m_width, &m_height})
        *v = in.GetF64();
    if (version < KVW_V40)
        for (double& v : m_derived)
            v = in.GetF64();
    SetPointFlags(in.Get32());
    // Any code but kVertical reads as lying.
    m_vertical = in.Get32() == kVertical ? 1 : 0;
    // A version-40 record adds the colour only when Revision() is above kNewFieldsRevision;
    // otherwise m_color keeps its value.
    if (version >= KVW_V40 && Revision() > kNewFieldsRevision)
        m_color = in.Get32();
}

void CKvwGrid3::ReadOldestFields(CBlockReader& in)
{
    float f[kOldestFloats];
    // All fourteen floats are read so the reader passes over them, though only the first five are
    // used.
    for (float& v : f)
        v = in.GetF32();
    uint32_t points = in.Get32();
    uint32_t orientation = in.Get32();
    // Nothing is assigned before this check, so a short record leaves every field as it was.
    if (!in.Ok())
        return;
    m_origin = {f[0], f[1], f[2]};
    m_width = f[3];
    m_height = f[4];
    SetPointFlags(points);
    m_vertical = orientation == kVertical ? 1 : 0;
}
