#include "controls/CDataGrid2.h"

#include "panekit/render/IDraw.h"

// Kept apart from the rest of the grid so that the tests can hold the cell
// frame against the renderer's own frame pixel for pixel.

namespace {

constexpr int32_t kGridCellFrameStyle = 1;      // one ring, all of it in the light frame colour
constexpr uint32_t kGridCellFrameColor = 31;    // that colour

} // namespace

// The cell's frame: one ring of the light frame colour, each pixel once,
// drawn as its four sides filled. Under the cell's clip a frame goes through
// the renderer pixel by pixel, a fill span by span; the pixels are the same.
// A ring without an inside (a side of length 0) writes some pixels twice and
// is left to the frame itself.
void CDataGrid2::DrawCellFrame(IDraw* draw, const RECT& r)
{
    if (r.right <= r.left || r.bottom <= r.top) {
        draw->DrawFrame(kGridCellFrameStyle, r);
        return;
    }
    const uint32_t fill = draw->DrawSetFillColor(kGridCellFrameColor);
    draw->DrawFillRect(RECT{r.left, r.top, r.right, r.top});
    draw->DrawFillRect(RECT{r.left, r.bottom, r.right, r.bottom});
    draw->DrawFillRect(RECT{r.left, r.top + 1, r.left, r.bottom - 1});
    draw->DrawFillRect(RECT{r.right, r.top + 1, r.right, r.bottom - 1});
    draw->DrawSetFillColor(fill);
}
