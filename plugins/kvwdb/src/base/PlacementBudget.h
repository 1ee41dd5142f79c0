#pragma once
// How many copies one drawing pass may place. Symbol references, symbol
// fills and hatch lines all draw from one budget for a redraw, an extents
// measure or a pick, so that a small file whose symbols hold two references
// to the next, or whose fill step lies far below a pixel, cannot make one
// pass place billions of copies. Past the budget a reference draws its box
// and a fill leaves the rest of its region empty; when the pass that ran
// out ends it asks the drawing to tell the user (MSG_DocTellSimplified),
// which the drawing does once. Everything runs on the user-interface thread.

#include <cstdint>

class IMObject;

class CPlacementPass {
public:
    // Opens a pass for the drawing doc unless one is open, and then joins
    // it: a measure inside a redraw spends the redraw's budget.
    explicit CPlacementPass(IMObject* doc);
    ~CPlacementPass();
    CPlacementPass(const CPlacementPass&) = delete;
    CPlacementPass& operator=(const CPlacementPass&) = delete;

    // Takes one placement from the open pass; false once it is spent.
    // Outside any pass every placement is refused.
    static bool Take();
    // Placements the open pass has taken, or the last one took.
    static uint64_t Taken();

    // A few tenths of a second of copies of a small symbol, and more than
    // a view of a million pixels filled at a step of four pixels places.
    static constexpr uint64_t kBudget = uint64_t(1) << 16;

private:
    bool m_outermost = false;
};
