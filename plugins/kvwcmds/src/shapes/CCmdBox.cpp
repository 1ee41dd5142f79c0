/*
 * BOX keeps the first corner and the polygon's own five-node list. Each cursor move after the
 * first corner, and the second point, rewrite all five nodes through Corners, the fifth repeating
 * the first to close the shape. The first point makes the object and asks for the second; the
 * second writes the final corners, hands the object over and releases the command.
 */
#include "shapes/CCmdBox.h"

#include "base/KvwCmdsText.h"
#include "shapes/ShapeSteps.h"

namespace {

constexpr uint32_t kBoxPrompts[] = {
    17,   // the first corner
    18,   // the opposite corner
};

// The nodes are written by the command itself.
//                            kind        points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kBoxRow{OBJKIND_POLY2, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kBoxPrompts};

constexpr int32_t kBoxNodes = 5;

}  // namespace

CCmdBox::CCmdBox() : CDrawCmd(kBoxRow) {}

void CCmdBox::Corners(const GPOINT2D& q)
{
    // With no list, or fewer than five nodes, nothing is written.
    if (!nodes || nodes->ArrayCount() < uint32_t(kBoxNodes))
        return;
    const GPOINT2D p = ptFirst;
    // For p = (0,0) and q = (4,3) the nodes are (0,0), (4,0), (4,3), (0,3), (0,0).
    const GPOINT2D at[kBoxNodes] = {p, {q.x, p.y}, q, {p.x, q.y}, p};
    for (uint32_t i = 0; i < uint32_t(kBoxNodes); ++i)
        if (auto* n = static_cast<GPOINT2D*>(nodes->ArrayAt(i)))
            *n = at[i];
    shapes::Changed(Made());
}

void* CCmdBox::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    if (m->engine)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    // The cross-hair is drawn in every state; the rectangle follows the cursor only once the first
    // corner has made it.
    if (state != 1 || !Made())
        return IM_RTN_NOTHING;
    Corners({m->point->x, m->point->y});
    DrawCmdDrawNow(m->view, Made());
    return IM_RTN_NOTHING;
}

void CCmdBox::OnPoint(const GPOINT2D& p)
{
    if (state == 0) {
        IMObject* poly = MakeFirst();
        if (!poly)
            return;   // the command has ended
        nodes = shapes::NodesOf(poly, kBoxNodes);
        if (!nodes) {
            DrawCmdCannotMake(this);
            return;
        }
        ptFirst = p;
        Corners(p);
        state = 1;
        Ask(false);
        return;
    }
    Corners(p);
    // The list is dropped before the hand-over because it belongs to the polygon and is not
    // counted.
    nodes = nullptr;
    HandOver();
    Release();
}

IMObject* StartCmdBox()
{
    return StartDrawCmd<CCmdBox>();
}
