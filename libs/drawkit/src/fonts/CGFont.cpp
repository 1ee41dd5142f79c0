// The font base: the alignment geometry every font answers, the search for a
// vector font's data, and the placement of a text through the processor's
// transform stack.
#include "fonts/CGFont.h"

#include <string>

#include "basekit/core/GPTable.h"
#include "basekit/core/ObjRef.h"
#include "basekit/geometry/GeomBasic.h"
#include "basekit/geometry/GeomXform.h"
#include "basekit/geometry/ITMStack.h"
#include "basekit/packs/IPackMgr.h"
#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "basekit/system/ISystem.h"
#include "panekit/fonts/FontNames.h"
#include "basekit/services/SvcExpandedPath.h"

namespace {

// The box points of the 21 alignment codes, relative to the bottom-left
// corner: x = xPerW·W + xPerH·H, y = yPerH·H. The 0.2 margins beside, below
// and above the box are parts of the text height in both directions.
constexpr double kXPerW[kFontAlignCodes] = {0, 0.5, 1, 0, 0.5, 1, 0, 0.5, 1, 0, 1,
                                            0, 0, 0.5, 1, 1, 0, 0, 0.5, 1, 1};
constexpr double kXPerH[kFontAlignCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 0, -0.2, 0.2,
                                            -0.2, 0, 0, 0, 0.2, -0.2, 0, 0, 0, 0.2};
constexpr double kYPerH[kFontAlignCodes] = {0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 0.5, 0.5,
                                            -0.2, -0.2, -0.2, -0.2, -0.2, 1.2, 1.2, 1.2, 1.2, 1.2};

constexpr const char16_t* kAlignNames[kFontAlignCodes] = {
    u"BOTTOM_LEFT",   u"BOTTOM_CENTER",     u"BOTTOM_RIGHT",     u"MIDDLE_LEFT",    u"MIDDLE_CENTER",
    u"MIDDLE_RIGHT",  u"TOP_LEFT",          u"TOP_CENTER",       u"TOP_RIGHT",      u"MIDDLE_FAR_CENTER",
    u"MIDDLE_FAR_RIGHT", u"BELOW_FAR_LEFT", u"BELOW_LEFT",       u"BELOW_CENTER",   u"BELOW_RIGHT",
    u"BELOW_FAR_RIGHT", u"ABOVE_FAR_LEFT",  u"ABOVE_LEFT",       u"ABOVE_CENTER",   u"ABOVE_RIGHT",
    u"ABOVE_FAR_RIGHT"};
constexpr char16_t kInvalidAlign[] = u"INVALID";

// The outlines the box messages write, as alignment codes.
constexpr uint32_t kBaseline[] = {kFontAlignBottomLeft, kFontAlignBottomRight};
constexpr uint32_t kBox[] = {kFontAlignBottomLeft, kFontAlignBottomRight, kFontAlignTopRight, kFontAlignTopLeft,
                             kFontAlignBottomLeft};
constexpr uint32_t kOuterBox[] = {kFontAlignBelowFarLeft, kFontAlignBelowFarRight, kFontAlignAboveFarRight,
                                  kFontAlignAboveFarLeft, kFontAlignBelowFarLeft};

constexpr char16_t kRscFolder[] = u"%RscPath/";
// Font files are small; a larger file is not a font and is not read whole.
constexpr uint32_t kMaxFontFileBytes = 16u << 20;

bool SameNameNoCase(const char16_t* a, const char16_t* b)
{
    MSGS_SvcWCmpI m{a, b};
    return KvServices() && MsgI32(KvServices()->Msg(MSG_SvcWCmpI, &m)) == 0;
}

// Finds, in a walk of one folder, the file whose name equals the asked one
// without regard to case.
class CFoldedNameFinder : public IMObject {
public:
    explicit CFoldedNameFinder(const char16_t* name) : m_name(name) {}

    void* Msg(MSGDISPATCH) override
    {
        if (MSGID == MSG_SysFileFound)
            return OnFound(MPPTR);
        return IM_RTN_IGNORED;
    }

    const std::u16string& Found() const { return m_found; }

private:
    void* OnFound(MSGP)
    {
        MPARMPTR(const MSGS_SysFileFound*, f);
        if (!f || !f->path || !(f->bits & SYSFILE_FILE) || !m_found.empty())
            return IM_RTN_TRUE;
        const std::u16string path = f->path;
        const size_t cut = path.rfind(u'/');
        const std::u16string name = cut == std::u16string::npos ? path : path.substr(cut + 1);
        if (SameNameNoCase(name.c_str(), m_name.c_str()))
            m_found = path;
        return IM_RTN_TRUE;
    }

    std::u16string m_name;
    std::u16string m_found;
};

bool ReadWhole(const char16_t* path, GFontData* out)
{
    ISystem* sys = GPObj<ISystem>(hSystem);
    if (!sys)
        return false;
    const uint32_t size = sys->SysFileSize(path);
    if (size == 0 || size > kMaxFontFileBytes)
        return false;
    void* data = nullptr;
    uint32_t got = 0;
    if (!SvcReadFile(path, &data, &got) || !data)
        return false;
    out->data = static_cast<const uint8_t*>(data);
    out->size = got;
    out->owned = 1;
    return true;
}

uint32_t SafeCode(uint32_t code)
{
    return code < kFontAlignCodes ? code : 0;
}

} // namespace

CGFont::CGFont(ILList* list, const char16_t* name)
{
    if (list)
        list->Append(this);
    m_name = MakeStr(name ? name : u"");
}

CGFont::~CGFont()
{
    if (m_name)
        m_name->Release();
}

void* CGFont::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FontAlignPt2: return OnAlignPt2(MPPTR);
    case MSG_FontAlignPt3: return OnAlignPt3(MPPTR);
    case MSG_FontBaseline2: return OnBox2(MPPTR, kBaseline, 2);
    case MSG_FontBaseline3: return OnBox3(MPPTR, kBaseline, 2);
    case MSG_FontBox2: return OnBox2(MPPTR, kBox, 5);
    case MSG_FontBox3: return OnBox3(MPPTR, kBox, 5);
    case MSG_FontOuterBox2: return OnBox2(MPPTR, kOuterBox, 5);
    case MSG_FontOuterBox3: return OnBox3(MPPTR, kOuterBox, 5);
    case MSG_FontAlignName: return OnAlignName(MPPTR);
    case MSG_FontName: return OnName();
    }
    return IM_RTN_IGNORED;
}

GPOINT2D CGFont::AlignOffset(uint32_t code, double w, double h)
{
    const uint32_t c = SafeCode(code);
    return GPOINT2D{kXPerW[c] * w + kXPerH[c] * h, kYPerH[c] * h};
}

// How far the point of the asked alignment lies from the text's own
// alignment point, in the text's unrotated frame; both message forms turn
// it the way their geometry is turned.
GPOINT2D CGFont::AlignShift(const MSGS_FontAlignPt& m)
{
    const GPOINT2D p = AlignOffset(m.code, m.width, m.geom->height);
    const GPOINT2D a = AlignOffset(m.geom->align, m.width, m.geom->height);
    return GPOINT2D{p.x - a.x, p.y - a.y};
}

void* CGFont::OnAlignPt2(MSGP)
{
    MPARMPTR(const MSGS_FontAlignPt*, m);
    if (!m || !m->geom || !m->out)
        return IM_RTN_NOTHING;
    const GTEXTGEOM* g = m->geom;
    const GPOINT2D d = AlignShift(*m);
    double dx = d.x;
    double dy = d.y;
    Rotate2(g->angle, &dx, &dy);
    auto* out = static_cast<GPOINT2D*>(m->out);
    *out = GPOINT2D{g->insertPt.x + dx, g->insertPt.y + dy};
    return IM_RTN_NOTHING;
}

void* CGFont::OnAlignPt3(MSGP)
{
    MPARMPTR(const MSGS_FontAlignPt*, m);
    if (!m || !m->geom || !m->out)
        return IM_RTN_NOTHING;
    const GTEXTGEOM* g = m->geom;
    const GPOINT2D d = AlignShift(*m);
    GPOINT3D v{d.x, d.y, 0.0};
    QRot(&g->orient, &v);
    auto* out = static_cast<GPOINT3D*>(m->out);
    *out = GPOINT3D{g->insertPt.x + v.x, g->insertPt.y + v.y, g->insertPt.z + v.z};
    return IM_RTN_NOTHING;
}

// The outlines are made of alignment points asked of the font itself, so a
// derived font that places its points differently outlines its own box.
template <class Point>
void* CGFont::OnBox(MSGP, const uint32_t* codes, uint32_t n, uint32_t alignMsg)
{
    MPARMPTR(const MSGS_FontBox*, m);
    if (!m || !m->out)
        return IM_RTN_NOTHING;
    auto* out = static_cast<Point*>(m->out);
    for (uint32_t i = 0; i < n; ++i) {
        MSGS_FontAlignPt pt{m->geom, m->width, codes[i], &out[i]};
        Msg(alignMsg, &pt);
    }
    return IM_RTN_NOTHING;
}

void* CGFont::OnBox2(MSGP, const uint32_t* codes, uint32_t n)
{
    return OnBox<GPOINT2D>(MPPTR, codes, n, MSG_FontAlignPt2);
}

void* CGFont::OnBox3(MSGP, const uint32_t* codes, uint32_t n)
{
    return OnBox<GPOINT3D>(MPPTR, codes, n, MSG_FontAlignPt3);
}

void* CGFont::OnAlignName(MSGP)
{
    const uint32_t code = MsgU32(MPPTR);
    return const_cast<char16_t*>(code < kFontAlignCodes ? kAlignNames[code] : kInvalidAlign);
}

void* CGFont::OnName()
{
    return m_name ? const_cast<char16_t*>(m_name->StrText()) : nullptr;
}

bool CGFont::FindData(GFontData* out)
{
    *out = GFontData{};
    const char16_t* name = m_name ? m_name->StrText() : nullptr;
    if (!name || !*name)
        return false;
    if (auto* packs = GPObj<IPackMgr>(hPackMgr)) {
        uint32_t size = 0;
        if (const void* data = packs->PackFindAll(nullptr, name, &size)) {
            out->data = static_cast<const uint8_t*>(data);
            out->size = size;
            return true;
        }
    }
    // Names come from drawings' font tables: only a bare file name is joined
    // to the resource folder, so a drawing cannot make the program read
    // another file.
    if (!FontNameIsBare(name) || !KvServices())
        return false;
    // Only the folder is expanded; the name is joined to it afterwards, so
    // nothing in the name is read as a macro.
    const std::u16string folder = SvcExpandedPath(kRscFolder);
    const std::u16string path = folder + name;
    if (ReadWhole(path.c_str(), out))
        return true;
    ISystem* sys = GPObj<ISystem>(hSystem);
    if (!sys)
        return false;
    ObjRef<CFoldedNameFinder> finder(new CFoldedNameFinder(name));
    MSGS_SysEnumFiles walk{finder.Get(), MSG_SysFileFound, folder.c_str(), u"*", 0, 0};
    sys->SysEnumFiles(&walk);
    return !finder->Found().empty() && ReadWhole(finder->Found().c_str(), out);
}

void CGFont::FreeData(GFontData* data)
{
    if (data->owned && data->data)
        if (ISystem* sys = GPObj<ISystem>(hSystem))
            sys->SysFree(const_cast<uint8_t*>(data->data));
    *data = GFontData{};
}

bool CGFont::BeginPlacement(IGeoProc* gp, const GTEXTGEOM* geom, double w, bool threeD)
{
    ITMStack* tm = gp->GPGetTMStack();
    if (!tm)
        return false;
    tm->Msg(MSG_TMPush, nullptr);
    double at[3] = {geom->insertPt.x, geom->insertPt.y, geom->insertPt.z};
    tm->Msg(MSG_TMPreTranslate, at);
    if (threeD) {
        TMATD m;
        QRot2TM(&geom->orient, &m);
        tm->Msg(MSG_TMPreMult, &m);
    } else {
        double angle = geom->angle;
        tm->Msg(MSG_TMPreRotZ, &angle);
    }
    if (threeD || geom->align != kFontAlignBottomLeft) {
        const GPOINT2D p = AlignOffset(geom->align, w, geom->height);
        double by[3] = {-p.x, -p.y, 0.0};
        tm->Msg(MSG_TMPreTranslate, by);
    }
    gp->Msg(MSG_GPTMChanged, nullptr);
    return true;
}

void CGFont::EndPlacement(IGeoProc* gp)
{
    if (ITMStack* tm = gp->GPGetTMStack())
        tm->Msg(MSG_TMPop, nullptr);
    gp->Msg(MSG_GPTMChanged, nullptr);
}

uint32_t CGFont::TextLength(const char16_t* text)
{
    if (!text || !KvServices())
        return 0;
    return MsgU32(KvServices()->Msg(MSG_SvcWLen, const_cast<char16_t*>(text)));
}
