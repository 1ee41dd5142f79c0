#include "shapes/CCmdRPoly.h"

#include <cmath>

#include "base/KvwCmdsText.h"
#include "shapes/ShapeSteps.h"

namespace {

constexpr uint32_t kRPolyPrompts[] = {
    19,   // the number of sides, the default shown
    3,    // the centre
    20,   // a vertex
    72,   // the midpoint of a side
};

// The nodes are written by the command itself.
//                              kind        points   request    undo mark                   texts         prompts
constexpr DrawCmdRow kRPolyRow{OBJKIND_POLY2, MDT_PT2, u"$REQINT", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kRPolyPrompts};

// More sides than this make a polygon no drawing file could hold, and a
// list of nodes that would not fit a 32-bit count.
constexpr int32_t kMostSides = 1 << 20;

}  // namespace

int32_t& CCmdRPoly::DefaultSides()
{
    static int32_t sides = 4;
    return sides;
}

CCmdRPoly::CCmdRPoly() : CDrawCmd(kRPolyRow) {}

// The number of sides is asked with the default in the prompt; its text is
// formatted into a string of its own, never into a fixed buffer.
void* CCmdRPoly::OnCmdRestore(VOIDP)
{
    if (state != 0)
        return CDrawCmd::OnCmdRestore(nullptr);
    const char16_t* format = KvwCmdsText(19);
    ObjRef<IStr> text(MakeStr());
    if (!format || !text) {
        DrawCmdPrompt(format);
        return IM_RTN_NOTHING;
    }
    StrFormat(text.Get(), u"i", format, DefaultSides());
    DrawCmdPrompt(text->StrText());
    return IM_RTN_NOTHING;
}

void CCmdRPoly::Polygon(const GPOINT2D& v)
{
    if (!nodes || nSides < 1 || nodes->ArrayCount() < uint32_t(nSides) + 1)
        return;
    double r = Dist2Pts(&ptCenter, &v);
    double a = Angle(ptCenter.x, ptCenter.y, v.x, v.y);
    if (fMidpoint) {
        const double t = shapes::kPi / nSides;
        a -= t;
        r /= std::cos(t);
    }
    auto* first = static_cast<GPOINT2D*>(nodes->ArrayAt(0));
    for (int32_t i = 0; i < nSides; ++i)
        if (auto* n = static_cast<GPOINT2D*>(nodes->ArrayAt(uint32_t(i))))
            PConv2(ptCenter.x, ptCenter.y, a + i * shapes::kTwoPi / nSides, r, n);
    if (auto* last = static_cast<GPOINT2D*>(nodes->ArrayAt(uint32_t(nSides))); last && first)
        *last = *first;
    shapes::Changed(Made());
}

void* CCmdRPoly::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    GPOINT2D v{};
    if (!shapes::FlatCursor(m, &v))
        return IM_RTN_NOTHING;
    if (state == 1 && m->engine)
        m->engine->Msg(MSG_GPXHCsr2, m->point);
    if ((state == 2 || state == 3) && Made()) {
        Polygon(v);
        DrawCmdDrawNow(m->view, Made());
    }
    return IM_RTN_NOTHING;
}

// A number of sides below 1 makes no polygon: it is asked again.
void* CCmdRPoly::OnCmdInt(MSGP)
{
    const auto n = static_cast<intptr_t>(reinterpret_cast<uintptr_t>(MPPTR));
    if (state != 0)
        return IM_RTN_NOTHING;
    if (n < 1 || n > kMostSides) {
        Ask(false);
        return IM_RTN_NOTHING;
    }
    DefaultSides() = int32_t(n);
    state = 1;
    DrawCmdRequest(u"$REQPT2", false);
    return IM_RTN_NOTHING;
}

void* CCmdRPoly::OnCmdBreak(void*)
{
    switch (state) {
    case 0:
        state = 1;
        DrawCmdRequest(u"$REQPT2", false);
        return IM_RTN_NOTHING;
    case 2:
        state = 3;
        fMidpoint = true;
        Msg(MSG_CmdRestoreCsr, nullptr);
        DrawCmdRequest(u"$REQPT2", false);
        return IM_RTN_NOTHING;
    }
    Release();
    return IM_RTN_NOTHING;
}

void CCmdRPoly::OnCentre(const GPOINT2D& c)
{
    ptCenter = c;
    IMObject* poly = MakeFirst();
    if (!poly)
        return;   // the command has ended
    nSides = DefaultSides();
    nodes = shapes::NodesOf(poly, nSides + 1);
    if (!nodes) {
        DrawCmdCannotMake(this);
        return;
    }
    state = 2;
    DrawCmdRequest(u"$REQPT2", false);
}

void CCmdRPoly::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case 1: OnCentre(p); return;
    case 2:
    case 3:
        Polygon(p);
        nodes = nullptr;
        HandOver();
        Release();
        return;
    }
}

IMObject* StartCmdRPoly()
{
    return StartDrawCmd<CCmdRPoly>();
}
