#include "fills/CKvwFStyle5.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// Below version 25 a symbol style has no sample size of its own.
constexpr double kOldSampleSize = 2.0;
// The fixed part of the data from version 25: seven f64 and a word written 0.
constexpr uint32_t kFixedData = 60;
// Below version 25: five f32.
constexpr uint32_t kOldFixedData = 20;

// A fill that would place more copies than this draws nothing: with steps
// of at least one device pixel it is about twice a full-screen box.
constexpr double kMaxCopies = 4194304.0;

// The state a symbol fill changes on its engine, put back when it ends:
// the line and fill colours, the model transform's on/off state and the
// nesting count of the drawing.
class SymbolFillScope {
public:
    SymbolFillScope(IGeoProc* g, bool* filling, uint32_t* depth) : m_g(g), m_filling(filling), m_depth(depth)
    {
        m_line = g->GPGetLineColor();
        m_fill = g->GPGetFillColor();
        *m_filling = true;
        if (m_depth)
            ++*m_depth;
        // The toggle answers the new state: 0 when the transform was off
        // and is now on. A transform that was on is turned on again.
        m_wasOff = MsgU32(g->Msg(MSG_GPToggleNoModelTM, nullptr)) == 0;
        if (!m_wasOff)
            g->Msg(MSG_GPToggleNoModelTM, nullptr);
    }
    ~SymbolFillScope()
    {
        if (m_wasOff)
            m_g->Msg(MSG_GPToggleNoModelTM, nullptr);
        m_g->Msg(MSG_GPTMChanged, nullptr);
        m_g->GPSetLineColor(m_line);
        m_g->GPSetFillColor(m_fill);
        *m_filling = false;
        if (m_depth)
            --*m_depth;
    }
    SymbolFillScope(const SymbolFillScope&) = delete;
    SymbolFillScope& operator=(const SymbolFillScope&) = delete;

    // With the transform off the box was already transformed: the copies
    // go over an identity level, not over the model transform again.
    bool OverIdentity() const { return m_wasOff; }

private:
    IGeoProc* m_g;
    bool* m_filling;
    uint32_t* m_depth;
    uint32_t m_line = 0;
    uint32_t m_fill = 0;
    bool m_wasOff = false;
};

bool Usable(double step)
{
    return std::isfinite(step) && step > 0.0;
}

} // namespace

CKvwFStyle5::CKvwFStyle5(IMObject* doc, IMObject* owner) : CKvwFStyle(doc, owner, FSTYLE_SYMBOL)
{
    m_rec.name = MakeStr();
    m_rec.symbolName = MakeStr();
    SetFields({&m_rec.name, &m_rec.index, &m_rec.flags, &m_rec.ownId});
}

CKvwFStyle5::~CKvwFStyle5()
{
    if (m_rec.name)
        m_rec.name->Release();
    if (m_rec.symbolName)
        m_rec.symbolName->Release();
}

void* CKvwFStyle5::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FStyleFill: return OnSymbolFill(MPPTR);
    case MSG_FStylePaint: return IM_RTN_NULL;
    case MSG_FStyleUsesColor: return IM_RTN_TRUE;
    case MSG_GCtlSampleDraw: return OnSampleDraw(MPPTR);
    case MSG_GCtlSampleName: return const_cast<char16_t*>(SampleCaption(true));
    case MSG_GCtlSampleWidth: return &m_rec.sampleSize;
    case MSG_GCtlSampleEdit: return OnEdit(MPPTR);
    }
    return CKvwFStyle::Msg(MSGID, MPPTR);
}

void* CKvwFStyle5::OnEdit(MSGP)
{
    return MakeDlgFSEditSym(static_cast<IMObject*>(MPPTR), AsView<IFStyleIB>(static_cast<IMObject*>(this)));
}

// The cached id is checked against the drawing's id index each time: the
// definition may have gone since.
IMObject* CKvwFStyle5::Definition()
{
    if (m_rec.symbolId == 0 && m_rec.symbolName && m_rec.symbolName->StrLength() > 0) {
        if (auto* def = static_cast<IMObject*>(ToDoc(MSG_DocFindSymDef, m_rec.symbolName)))
            m_rec.symbolId = MsgU32(def->Msg(MSG_DbId, nullptr));
    }
    if (m_rec.symbolId == 0)
        return nullptr;
    return static_cast<IMObject*>(ToDoc(MSG_IndexGet, MsgParm(m_rec.symbolId)));
}

// A style already filling is not entered again (a definition holding an
// object filled with its own style), and nesting through other symbol
// styles stops at kMaxNesting.
void* CKvwFStyle5::OnSymbolFill(MSGP)
{
    MPARMPTR(const MSGS_FStyleFill*, m);
    if (!m || !m->engine || !m->corners || m_filling)
        return IM_RTN_NULL;
    auto* table = static_cast<IMObject*>(CDbObject::Msg(MSG_DbParent, nullptr));
    auto* depth = table ? static_cast<uint32_t*>(table->Msg(MSG_FStyleSymbolDepth, nullptr)) : nullptr;
    if (depth && *depth >= kMaxNesting)
        return IM_RTN_NULL;
    IMObject* def = Definition();
    if (!def)
        return IM_RTN_NULL;
    // The definition's objects may change the drawing while they draw.
    def->AddRef();
    ObjRef<IMObject> keep(def);
    SymbolFillScope scope(m->engine, &m_filling, depth);
    DrawCopies(m->engine, def, m->corners, scope.OverIdentity());
    return IM_RTN_NULL;
}

void CKvwFStyle5::DrawCopies(IGeoProc* g, IMObject* def, const GPOINT2D* box, bool overIdentity)
{
    double xs = m_rec.xStep;
    double ys = m_rec.yStep;
    if (!Usable(xs) || !Usable(ys))
        return;
    // A step under one device pixel walks one pixel.
    double pixel = g->GPUnitsPerPixel();
    if (Usable(pixel)) {
        xs = std::max(xs, pixel);
        ys = std::max(ys, pixel);
    }
    auto* stack = static_cast<IMObject*>(g->GPGetTMStack());
    if (!stack)
        return;
    GPOINT3D origin{};
    MSGS_EntGetInfo info{EGI_ORG_PT, nullptr, &origin};
    def->Msg(MSG_EntGetInfo, &info);

    // The extents come from the box's corners turned back by the pattern
    // rotation; the copies stay on the grid of the unturned axes.
    double turn = m_rec.patternRotation;
    GPOINT2D corners[4] = {{box[0].x, box[0].y}, {box[0].x, box[1].y}, {box[1].x, box[0].y}, {box[1].x, box[1].y}};
    double x0 = HUGE_VAL;
    double x1 = -HUGE_VAL;
    double y0 = HUGE_VAL;
    double y1 = -HUGE_VAL;
    for (GPOINT2D& c : corners) {
        Rotate2(-turn, &c.x, &c.y);
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    x0 = RoundLow(x0, xs);
    x1 = RoundHigh(x1 + xs, xs);
    y0 = RoundLow(y0, ys);
    y1 = RoundHigh(y1 + ys, ys);
    double columns = std::ceil((x1 - x0) / xs);
    double rows = std::ceil((y1 - y0) / ys);
    // Each count on its own as well as their product: one side may come out
    // astronomically long while the other snaps to nothing, and such a
    // count does not fit the loop's integer. Not-a-number fails each test.
    if (!(columns >= 0.0 && columns <= kMaxCopies && rows >= 0.0 && rows <= kMaxCopies) ||
        columns * rows > kMaxCopies)
        return;
    auto* sub = dynamic_cast<CDbEntity*>(def);
    const auto nx = static_cast<int64_t>(columns);
    const auto ny = static_cast<int64_t>(rows);
    double back[3] = {-origin.x, -origin.y, -origin.z};
    double scale[3] = {m_rec.xScale, m_rec.yScale, 1.0};
    for (int64_t j = 0; j < ny; ++j) {
        double y = y0 + static_cast<double>(j) * ys;
        if (!(y < y1))
            break;
        for (int64_t i = 0; i < nx; ++i) {
            double x = x0 + static_cast<double>(i) * xs;
            if (!(x < x1))
                break;
            double at[3] = {x, y, 0.0};
            // A full stack takes no level: nothing is drawn rather than
            // drawn under a transform that is not its own.
            if (!MsgBool(stack->Msg(MSG_TMPush, nullptr)))
                return;
            if (overIdentity)
                stack->Msg(MSG_TMIdentity, nullptr);
            stack->Msg(MSG_TMPreTranslate, at);
            stack->Msg(MSG_TMPreRotZ, &turn);
            stack->Msg(MSG_TMPreScale, scale);
            stack->Msg(MSG_TMPreTranslate, back);
            g->Msg(MSG_GPTMChanged, nullptr);
            if (sub)
                sub->EnumSublistGeo(g);
            stack->Msg(MSG_TMPop, nullptr);
        }
    }
}

// The sample fills the cell's world box in the drawing's fill colour.
void* CKvwFStyle5::OnSampleDraw(MSGP)
{
    MPARMPTR(const MSGS_GCtlSampleDraw*, m);
    if (!m || !m->engine || !m->rect)
        return IM_RTN_NULL;
    auto* g = static_cast<IGeoProc*>(m->engine);
    g->Msg(MSG_GPSetLineWeight, MsgParm(0));
    GPOINT2D box[2] = {};
    int32_t lt[2] = {m->rect[0], m->rect[1]};
    int32_t rb[2] = {m->rect[2], m->rect[3]};
    MSGS_GPConvert c0{lt, &box[0]};
    MSGS_GPConvert c1{rb, &box[1]};
    g->Msg(MSG_GPDevToWorld2, &c0);
    g->Msg(MSG_GPDevToWorld2, &c1);
    g->GPSetFillColor(MsgU32(ToDoc(MSG_EntGetColor, MsgParm(COLORSEL_FILL))));
    MSGS_FStyleFill fill{g, box};
    return OnSymbolFill(&fill);
}

uint32_t CKvwFStyle5::NameBytes(uint32_t version) const
{
    uint32_t units = m_rec.symbolName ? m_rec.symbolName->StrLength() : 0;
    return version >= KVW_V40 ? 2 * (units + 1) : units + 1;
}

uint32_t CKvwFStyle5::DataSize(uint32_t version) const
{
    return (version >= KVW_V25 ? kFixedData : kOldFixedData) + NameBytes(version);
}

// Fields are taken only when the whole data read.
bool CKvwFStyle5::ReadData(CBlockReader& in, uint32_t version)
{
    FSTYLEREC_SYMBOL v = m_rec;
    if (version >= KVW_V25) {
        v.sampleSize = in.GetF64();
        v.xStep = in.GetF64();
        v.yStep = in.GetF64();
        v.xScale = in.GetF64();
        v.yScale = in.GetF64();
        v.xyRotation = in.GetF64();
        v.patternRotation = in.GetF64();
        in.Get32();
    } else {
        v.xStep = in.GetF32();
        v.yStep = in.GetF32();
        v.xScale = in.GetF32();
        v.yScale = in.GetF32();
        v.xyRotation = in.GetF32();
        v.sampleSize = kOldSampleSize;
        v.patternRotation = 0.0;
    }
    ObjRef<IStr> symbol(MakeStr());
    if (!in.Ok() || !symbol || !KvwReadRecStr(symbol.Get(), in, version))
        return false;
    m_rec.symbolName->StrSet(symbol->StrText());
    v.name = m_rec.name;
    v.symbolName = m_rec.symbolName;
    v.symbolId = 0;
    m_rec = v;
    return true;
}

// The definition's id is not written: after a load the first fill looks it
// up by name.
void CKvwFStyle5::WriteData(CBlockWriter& out, uint32_t version) const
{
    if (version >= KVW_V25) {
        out.PutF64(m_rec.sampleSize);
        out.PutF64(m_rec.xStep);
        out.PutF64(m_rec.yStep);
        out.PutF64(m_rec.xScale);
        out.PutF64(m_rec.yScale);
        out.PutF64(m_rec.xyRotation);
        out.PutF64(m_rec.patternRotation);
        out.Put32(0);
    } else {
        out.PutF32(static_cast<float>(m_rec.xStep));
        out.PutF32(static_cast<float>(m_rec.yStep));
        out.PutF32(static_cast<float>(m_rec.xScale));
        out.PutF32(static_cast<float>(m_rec.yScale));
        out.PutF32(static_cast<float>(m_rec.xyRotation));
    }
    KvwWriteRecStr(m_rec.symbolName, out, version);
}

// A copy looks its definition up again.
void CKvwFStyle5::CopyDataTo(CKvwFStyle* copy) const
{
    auto* to = static_cast<CKvwFStyle5*>(copy);
    assert(to->Kind() == Kind());
    to->m_rec.symbolName->StrSet(m_rec.symbolName ? m_rec.symbolName->StrText() : u"");
    to->m_rec.sampleSize = m_rec.sampleSize;
    to->m_rec.xStep = m_rec.xStep;
    to->m_rec.yStep = m_rec.yStep;
    to->m_rec.xScale = m_rec.xScale;
    to->m_rec.yScale = m_rec.yScale;
    to->m_rec.xyRotation = m_rec.xyRotation;
    to->m_rec.patternRotation = m_rec.patternRotation;
    to->m_rec.symbolId = 0;
}
