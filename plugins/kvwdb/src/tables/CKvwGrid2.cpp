/*
 * Defines the angular grid, whose three axis steps go to the rotated base. Derive makes snap steps
 * from the x and y spacing only. The oldest record is read as six floats, the divisions, a flag
 * byte, 13 skipped bytes and three rotation angles.
 */
#include "tables/CKvwGrid2.h"

namespace {

// The steps along the three axes.
constexpr uint32_t kAngularSteps = 3;
constexpr uint32_t kOldestSkip = 13;

} // namespace

CKvwGrid2::CKvwGrid2(IMObject* doc, IMObject* table) : CKvwGridRotated(doc, table, GRID_ANGLE, kAngularSteps)
{
    Derive();
}

void* CKvwGrid2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTypeName: return const_cast<char16_t*>(u"Angular Grid");
    }
    return CKvwGridRotated::Msg(MSGID, MPPTR);
}

void CKvwGrid2::Derive()
{
    if (m_nsnap == 0)
        m_nsnap = 1;
    // The z spacing has no part in the snap steps.
    m_snap = {m_gdelta.x / m_nsnap, m_gdelta.y / m_nsnap};
}

void CKvwGrid2::Report(MSGS_MDMEnumObjData* m)
{
    ReportName(m);
    ReportField(m, u"origin", &m_origin, MDT_PT3);
    ReportField(m, u"gdelta", &m_gdelta, MDT_PT3);
    ReportTail(m);
}

void CKvwGrid2::ReadOldestFields(CBlockReader& in)
{
    float f[6];
    for (float& v : f)
        v = in.GetF32();
    uint16_t nsnap = in.Get16();
    uint8_t flag = in.Get8();
    in.Skip(kOldestSkip);
    float rot[3];
    for (float& v : rot)
        v = in.GetF32();
    // Nothing is assigned unless the whole oldest layout was read.
    if (!in.Ok())
        return;
    m_origin = {f[0], f[1], f[2]};
    m_gdelta = {f[3], f[4], f[5]};
    m_nsnap = nsnap;
    // Only the low bit of the stored byte is kept.
    m_flag = flag & 1u;
    m_rotxy = rot[0];
    m_rotyz = rot[1];
    m_rotzx = rot[2];
}
