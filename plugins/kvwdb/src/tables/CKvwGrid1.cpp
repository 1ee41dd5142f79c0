/*
 * Defines the circular grid. Its four step fields go to the rotated base, which stores and reads
 * them. Derive turns angle, radius and height into snap steps by dividing by the snap divisions.
 * The oldest records give six floats and the divisions.
 */
#include "tables/CKvwGrid1.h"

namespace {

// The steps: angle, radius, height and one more the grid keeps unused.
constexpr uint32_t kCircularSteps = 4;
constexpr uint32_t kNewFieldsRevision = 3;

} // namespace

CKvwGrid1::CKvwGrid1(IMObject* doc, IMObject* table) : CKvwGridRotated(doc, table, GRID_CIRC, kCircularSteps)
{
    // Deriving here gives the snap steps their values from the defaults before any record is read.
    Derive();
}

void* CKvwGrid1::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTypeName: return const_cast<char16_t*>(u"Circular Grid");
    }
    return CKvwGridRotated::Msg(MSGID, MPPTR);
}

void CKvwGrid1::Derive()
{
    // Zero divisions are stored back as 1, so the divisions below never divide by zero.
    if (m_nsnap == 0)
        m_nsnap = 1;
    // For example, an angle step of 0.261795 with 5 divisions snaps to 0.052359.
    m_snap = {m_deltaa / m_nsnap, m_deltar / m_nsnap, m_deltaz / m_nsnap};
}

void CKvwGrid1::Report(MSGS_MDMEnumObjData* m)
{
    ReportName(m);
    ReportField(m, u"origin", &m_origin, MDT_PT3);
    ReportField(m, u"deltaa", &m_deltaa, MDT_ANGLE2);
    ReportField(m, u"deltar", &m_deltar, MDT_LENGTH);
    ReportField(m, u"deltaz", &m_deltaz, MDT_LENGTH);
    ReportTail(m);
}

// The circular grid's newest words are read only from tables above
// revision 3.
bool CKvwGrid1::HasWords(uint32_t version)
{
    // For example, a version 40 record in a revision 3 table has no such words.
    return version >= KVW_V40 && Revision() > kNewFieldsRevision;
}

void CKvwGrid1::ReadOldestFields(CBlockReader& in)
{
    float f[6];
    for (float& v : f)
        v = in.GetF32();
    uint16_t nsnap = in.Get16();
    // On a short read every field keeps its value. Zero steps are kept as read.
    if (!in.Ok())
        return;
    m_origin = {f[0], f[1], f[2]};
    m_deltaa = f[3];
    m_deltar = f[4];
    m_deltaz = f[5];
    m_nsnap = nsnap;
}
