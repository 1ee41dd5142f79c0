#pragma once
// BOX: one axis-parallel rectangle from two opposite corners, as a closed
// flat polygon of five nodes that follows the cursor once the first corner
// is given. The opposite corner ends the command.

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

class CCmdBox final : public CDrawCmd<GPOINT2D> {
public:
    CCmdBox();

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;

private:
    // The five nodes from the first corner to q, in the same turn whichever
    // side of the first corner q lies on; the polygon is told they changed.
    void Corners(const GPOINT2D& q);

    GPOINT2D ptFirst{};
    IArray* nodes = nullptr;   // the polygon's own list, not counted
};

IMObject* StartCmdBox();
