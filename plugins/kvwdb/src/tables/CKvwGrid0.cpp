#include "tables/CKvwGrid0.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kLsquareBit = 0x01;
constexpr uint32_t kTrigridBit = 0x02;

constexpr double kTriangleHeight = 0.866025403;
// Lines closer than this many device pixels are not drawn.
constexpr double kMinPixels = 4.0;
// The major interval when every line would otherwise be major.
constexpr uint32_t kNoMajor = 999999;
constexpr uint32_t kAutoMinorAlpha = 0x28000000;
constexpr uint32_t kAutoMajorAlpha = 0x60000000;
constexpr uint32_t kRgbMask = 0x00FFFFFF;

// Six doubles and the snap divisions; from version 40 four more words.
constexpr uint32_t kFields = 52;
constexpr uint32_t kNewFields = 68;
constexpr uint32_t kNewFieldsRevision = 3;
constexpr uint32_t kCorners = 4;

// The count of spacings from the origin to a line, as the 32-bit count of
// the line: taken in 64 bits and wrapped to 32, so that no conversion goes
// out of range however far out the line lies.
uint32_t LineCount(double v, double step)
{
    double n = std::floor(std::fabs(v / step) + 0.5);
    constexpr double kTwo64 = 18446744073709551616.0;
    if (!(n < kTwo64))
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(n));
}

const GPOINT3D* CmdMgrLastPt()
{
    IMObject* mgr = pgp[hCmdMgr];
    return mgr ? static_cast<const GPOINT3D*>(mgr->Msg(MSG_CmdMgrGetLastPt, nullptr)) : nullptr;
}

// The next line; where adding the spacing no longer moves a line (far from
// the origin) the walk ends, so that it always does.
double Next(double v, double step)
{
    double next = v + step;
    return next > v ? next : std::numeric_limits<double>::infinity();
}

// The snap of one coordinate: a zero or non-finite step leaves it.
double SnapTo(double v, double step)
{
    if (!std::isfinite(step) || step == 0.0)
        return v;
    return Round(v, step);
}

} // namespace

CKvwGrid0::CKvwGrid0(IMObject* doc, IMObject* table) : CKvwGrid(doc, table, GRID_RECT)
{
    Derive();
}

void* CKvwGrid0::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTypeName: return const_cast<char16_t*>(u"Rectangular Grid");
    }
    return CKvwGrid::Msg(MSGID, MPPTR);
}

uint32_t CKvwGrid0::KindFlags() const
{
    return (m_lsquare ? kLsquareBit : 0) | (m_trigrid ? kTrigridBit : 0);
}

void CKvwGrid0::SetKindFlags(uint32_t flags)
{
    m_lsquare = (flags & kLsquareBit) ? 1 : 0;
    m_trigrid = (flags & kTrigridBit) ? 1 : 0;
}

bool CKvwGrid0::IsColorField(const void* field) const
{
    return field == &m_color || field == &m_mcolor;
}

void CKvwGrid0::Derive()
{
    if (m_nsnap == 0)
        m_nsnap = 1;
    if (m_lsquare) {
        m_gdelta.y = m_gdelta.x;
        m_gdelta.z = m_gdelta.x;
    }
    if (m_trigrid)
        m_gdelta.y = m_gdelta.x * kTriangleHeight;
    m_snap = {m_gdelta.x / m_nsnap, m_gdelta.y / m_nsnap, m_gdelta.z / m_nsnap};
}

void CKvwGrid0::Report(MSGS_MDMEnumObjData* m)
{
    ReportName(m);
    ReportField(m, u"origin", &m_origin, MDT_PT3);
    ReportField(m, u"gdelta", &m_gdelta, MDT_PT3);
    ReportField(m, u"nsnap", &m_nsnap, MDT_INT32);
    ReportField(m, u"color", &m_color, MDT_COLOR);
    ReportField(m, u"mcolor", &m_mcolor, MDT_COLOR);
    ReportField(m, u"nmajor", &m_nmajor, MDT_INT32);
    ReportField(m, u"autocolor", &m_autocolor, MDT_BOOL);
    ReportField(m, u"style", &m_style, MDT_INT32);
    ReportField(m, u"Lsquare", &m_lsquare, MDT_BOOL);
    ReportField(m, u"trigrid", &m_trigrid, MDT_BOOL);
}

// --- records ---------------------------------------------------------------------

uint32_t CKvwGrid0::FieldsSize(uint32_t version) const
{
    return version >= KVW_V40 ? kNewFields : kFields;
}

void CKvwGrid0::WriteFields(CBlockWriter& out, uint32_t version)
{
    for (double v : {m_origin.x, m_origin.y, m_origin.z, m_gdelta.x, m_gdelta.y, m_gdelta.z})
        out.PutF64(v);
    out.Put32(m_nsnap);
    if (version < KVW_V40)
        return;
    out.Put32(m_nmajor);
    out.Put32(m_style);
    out.Put32(m_color);
    out.Put32(m_mcolor);
}

void CKvwGrid0::ReadFields(CBlockReader& in, uint32_t version)
{
    for (double* v : {&m_origin.x, &m_origin.y, &m_origin.z, &m_gdelta.x, &m_gdelta.y, &m_gdelta.z})
        *v = in.GetF64();
    m_nsnap = in.Get32();
    if (version < KVW_V40)
        return;
    m_nmajor = in.Get32();
    if (Revision() <= kNewFieldsRevision)
        return;
    m_style = in.Get32();
    m_color = in.Get32();
    m_mcolor = in.Get32();
}

// Floats; a zero x spacing becomes 1, a zero y or z spacing the x spacing.
void CKvwGrid0::ReadOldestFields(CBlockReader& in)
{
    float f[6];
    for (float& v : f)
        v = in.GetF32();
    uint16_t nsnap = in.Get16();
    uint16_t flags = in.Get16();
    if (!in.Ok())
        return;
    m_origin = {f[0], f[1], f[2]};
    double x = f[3] == 0.0f ? 1.0 : f[3];
    m_gdelta = {x, f[4] == 0.0f ? x : f[4], f[5] == 0.0f ? x : f[5]};
    m_nsnap = nsnap;
    SetKindFlags(flags);
}

// --- drawing ---------------------------------------------------------------------

uint32_t CKvwGrid0::LineColor(double v, double step, uint32_t minor, uint32_t major) const
{
    if (static_cast<int32_t>(m_nmajor) < 0)
        return minor;
    uint32_t every = m_nmajor == 0 ? kNoMajor : m_nmajor;
    return LineCount(v, step) % every == 0 ? major : minor;
}

void* CKvwGrid0::DrawLines(IGeoProc* gp, uint8_t dots)
{
    uint32_t minor = m_color;
    uint32_t major = m_mcolor;
    if (m_autocolor) {
        uint32_t bk = MsgU32(AskDoc(MSG_DocGetBkColor));
        minor = (~bk & kRgbMask) | kAutoMinorAlpha;
        major = (~bk & kRgbMask) | kAutoMajorAlpha;
    }
    const double sx = m_gdelta.x;
    const double sy = m_gdelta.y;
    const double smallest = kMinPixels * gp->GPUnitsPerPixel();
    // A spacing that is not a finite positive number never draws.
    if (!MsgBool(AskDoc(MSG_DocGetGridOn)) || !(sx >= smallest) || !(sy >= smallest) || !std::isfinite(sx) ||
        !std::isfinite(sy) || sx <= 0.0 || sy <= 0.0)
        return IM_RTN_NULL;

    GPLANE3 plane{};
    SetXYPlane3(&plane);
    auto* corners = static_cast<GPOINT3D*>(gp->Msg(MSG_GPWinPlane3, &plane));
    if (!corners)
        return IM_RTN_NULL;
    ObjRef<IGeoProc> ext(MakeGExtents());
    if (!ext)
        return IM_RTN_NULL;
    MSGS_GPPointList3 outline{kCorners, corners};
    ext->Msg(MSG_GPPolyline3, &outline);
    auto* box = static_cast<const GEXT3REC*>(ext->Msg(MSG_GPGetExtents, nullptr));
    if (!box || !box->valid)
        return IM_RTN_NULL;
    const double xmin = box->lo.x, ymin = box->lo.y, xmax = box->hi.x, ymax = box->hi.y;
    if (!std::isfinite(xmin) || !std::isfinite(ymin) || !std::isfinite(xmax) || !std::isfinite(ymax))
        return IM_RTN_NULL;
    const double x0 = RoundDown(xmin - sx, sx);
    const double y0 = RoundDown(ymin - sy, sy);
    gp->GPSetLineColor(minor);
    if (dots) {
        for (double y = y0; y <= ymax; y = Next(y, sy))
            for (double x = x0; x <= xmax; x = Next(x, sx)) {
                GPOINT2D p{x, y};
                gp->Msg(MSG_GPPoint2, &p);
            }
        return IM_RTN_NULL;
    }
    for (double y = y0; y <= ymax; y = Next(y, sy)) {
        gp->GPSetLineColor(LineColor(y, sy, minor, major));
        MSGS_GPLineXY2 line{x0, y, xmax, y};
        gp->Msg(MSG_GPLine2XY, &line);
    }
    for (double x = x0; x <= xmax; x = Next(x, sx)) {
        gp->GPSetLineColor(LineColor(x, sx, minor, major));
        MSGS_GPLineXY2 line{x, y0, x, ymax};
        gp->Msg(MSG_GPLine2XY, &line);
    }
    return IM_RTN_NULL;
}

// --- snapping --------------------------------------------------------------------

bool CKvwGrid0::SnapOn()
{
    return MsgBool(AskDoc(MSG_DocGetSnapOn));
}

// Without a running command, or with one that takes a base point.
bool CKvwGrid0::OrthoApplies()
{
    if (!MsgBool(AskDoc(MSG_DocGetOrthoLock)))
        return false;
    IMObject* cmd = pgp[hCurCmd];
    return !cmd || MsgBool(cmd->Msg(MSG_CmdHasBasePt, nullptr));
}

template <class Point>
bool CKvwGrid0::SnapInPlane(Point* pt, bool relative)
{
    if (relative) {
        pt->x += m_snap.x;
        pt->y -= m_snap.y;
    }
    if (!SnapOn())
        return false;
    pt->x = SnapTo(pt->x, m_snap.x);
    pt->y = SnapTo(pt->y, m_snap.y);
    return true;
}

void* CKvwGrid0::Snap2(GPOINT2D* pt, bool relative)
{
    if (!pt)
        return IM_RTN_NULL;
    uint32_t changed = SnapInPlane(pt, relative) ? 1 : 0;
    const GPOINT3D* last = OrthoApplies() ? CmdMgrLastPt() : nullptr;
    if (last) {
        double dx = std::fabs(last->x - pt->x);
        double dy = std::fabs(last->y - pt->y);
        if (dx > dy)
            pt->y = last->y;
        else
            pt->x = last->x;
        changed = 1;
    }
    return MRTNVAL(changed);
}

// In three dimensions the axis that moved most keeps its coordinate: y wins
// a tie with x, z a tie with the winner of the two.
void* CKvwGrid0::Snap3(GPOINT3D* pt, bool relative)
{
    if (!pt)
        return IM_RTN_NULL;
    uint32_t changed = 0;
    if (SnapInPlane(pt, relative)) {
        pt->z = SnapTo(pt->z, m_snap.z);
        changed = 1;
    }
    const GPOINT3D* last = OrthoApplies() ? CmdMgrLastPt() : nullptr;
    if (last) {
        double dx = std::fabs(last->x - pt->x);
        double dy = std::fabs(last->y - pt->y);
        double dz = std::fabs(last->z - pt->z);
        GPOINT3D keep = *last;
        if (dz >= std::max(dx, dy))
            keep.z = pt->z;
        else if (dy >= dx)
            keep.y = pt->y;
        else
            keep.x = pt->x;
        *pt = keep;
        changed = 1;
    }
    return MRTNVAL(changed);
}
