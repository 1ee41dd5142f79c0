#include "tables/CKvwGridRotated.h"

bool CKvwGridRotated::IsColorField(const void* field) const
{
    return field == &m_color || field == &m_mcolor;
}

void CKvwGridRotated::WriteTail(CBlockWriter& out, uint32_t version)
{
    out.Put32(m_nsnap);
    for (double v : {m_rotxy, m_rotyz, m_rotzx})
        out.PutF64(v);
    if (version < KVW_V40)
        return;
    out.Put32(m_nmajor);
    out.Put32(m_color);
    out.Put32(m_mcolor);
}

void CKvwGridRotated::ReadTail(CBlockReader& in, bool withWords)
{
    m_nsnap = in.Get32();
    for (double* v : {&m_rotxy, &m_rotyz, &m_rotzx})
        *v = in.GetF64();
    if (!withWords)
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
