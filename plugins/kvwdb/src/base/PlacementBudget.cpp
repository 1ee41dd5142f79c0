/*
 * Shares one placement budget across nested passes through file-level state. Only the outermost
 * pass resets the count and remembers the drawing, inner passes only add to the depth, and Take
 * counts placements up to kBudget.
 */
#include "base/PlacementBudget.h"

#include <utility>

#include <basekit.h>

namespace {

uint32_t s_depth = 0;
uint64_t s_taken = 0;
bool s_spent = false;
IMObject* s_doc = nullptr;   // not held: the pass ends inside the drawing's own drawing

} // namespace

CPlacementPass::CPlacementPass(IMObject* doc)
{
    if (s_depth++ > 0)
        return;
    m_outermost = true;
    s_taken = 0;
    s_spent = false;
    s_doc = doc;
}

CPlacementPass::~CPlacementPass()
{
    --s_depth;
    if (!m_outermost)
        return;
    IMObject* doc = std::exchange(s_doc, nullptr);
    if (s_spent && doc)
        doc->Msg(MSG_DocTellSimplified, nullptr);
}

bool CPlacementPass::Take()
{
    if (s_depth == 0 || s_spent)
        return false;
    // The spent flag is set only when a take is refused, so a pass that uses exactly kBudget
    // placements tells the drawing nothing.
    if (s_taken >= kBudget) {
        s_spent = true;
        return false;
    }
    ++s_taken;
    return true;
}

uint64_t CPlacementPass::Taken()
{
    return s_taken;
}
