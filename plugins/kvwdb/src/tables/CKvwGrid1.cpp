#include "tables/CKvwGrid1.h"

namespace {

// Seven doubles, the snap divisions, three rotations; from 40 three words.
constexpr uint32_t kFields = 84;
constexpr uint32_t kNewFields = 96;
constexpr uint32_t kNewFieldsRevision = 3;

} // namespace

CKvwGrid1::CKvwGrid1(IMObject* doc, IMObject* table) : CKvwGrid(doc, table, GRID_CIRC)
{
    Derive();
}

void* CKvwGrid1::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTypeName: return const_cast<char16_t*>(u"Circular Grid");
    }
    return CKvwGrid::Msg(MSGID, MPPTR);
}

bool CKvwGrid1::IsColorField(const void* field) const
{
    return field == &m_color || field == &m_mcolor;
}

void CKvwGrid1::Derive()
{
    if (m_nsnap == 0)
        m_nsnap = 1;
    m_snap = {m_deltaa / m_nsnap, m_deltar / m_nsnap, m_deltaz / m_nsnap};
}

void CKvwGrid1::Report(MSGS_MDMEnumObjData* m)
{
    ReportName(m);
    ReportField(m, u"origin", &m_origin, MDT_PT3);
    ReportField(m, u"deltaa", &m_deltaa, MDT_ANGLE2);
    ReportField(m, u"deltar", &m_deltar, MDT_LENGTH);
    ReportField(m, u"deltaz", &m_deltaz, MDT_LENGTH);
    ReportField(m, u"rotxy", &m_rotxy, MDT_ANGLE);
    ReportField(m, u"rotyz", &m_rotyz, MDT_ANGLE);
    ReportField(m, u"rotzx", &m_rotzx, MDT_ANGLE);
    ReportField(m, u"nsnap", &m_nsnap, MDT_INT32);
    ReportField(m, u"color", &m_color, MDT_COLOR);
    ReportField(m, u"mcolor", &m_mcolor, MDT_COLOR);
    ReportField(m, u"nmajor", &m_nmajor, MDT_INT32);
    ReportField(m, u"autocolor", &m_autocolor, MDT_BOOL);
}

uint32_t CKvwGrid1::FieldsSize(uint32_t version) const
{
    return version >= KVW_V40 ? kNewFields : kFields;
}

void CKvwGrid1::WriteFields(CBlockWriter& out, uint32_t version)
{
    for (double v : {m_origin.x, m_origin.y, m_origin.z, m_deltaa, m_deltar, m_deltaz, m_unnamed})
        out.PutF64(v);
    out.Put32(m_nsnap);
    for (double v : {m_rotxy, m_rotyz, m_rotzx})
        out.PutF64(v);
    if (version < KVW_V40)
        return;
    out.Put32(m_nmajor);
    out.Put32(m_color);
    out.Put32(m_mcolor);
}

void CKvwGrid1::ReadFields(CBlockReader& in, uint32_t version)
{
    for (double* v : {&m_origin.x, &m_origin.y, &m_origin.z, &m_deltaa, &m_deltar, &m_deltaz, &m_unnamed})
        *v = in.GetF64();
    m_nsnap = in.Get32();
    for (double* v : {&m_rotxy, &m_rotyz, &m_rotzx})
        *v = in.GetF64();
    if (version < KVW_V40 || Revision() <= kNewFieldsRevision)
        return;
    m_nmajor = in.Get32();
    m_color = in.Get32();
    m_mcolor = in.Get32();
}

void CKvwGrid1::ReadOldestFields(CBlockReader& in)
{
    float f[6];
    for (float& v : f)
        v = in.GetF32();
    uint16_t nsnap = in.Get16();
    if (!in.Ok())
        return;
    m_origin = {f[0], f[1], f[2]};
    m_deltaa = f[3];
    m_deltar = f[4];
    m_deltaz = f[5];
    m_nsnap = nsnap;
}
