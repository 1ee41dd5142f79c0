#pragma once
// RPOLY: one regular polygon from its number of sides (the last number
// given in the process stands when Enter is pressed; 4 at first), its
// centre, and a vertex or, after an empty Enter at the vertex, the midpoint
// of a side. The polygon follows the cursor once the centre is given; the
// vertex or midpoint ends the command. A number of sides below 1 is asked
// again, the one before standing.

#include <cstdint>

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

class CCmdRPoly final : public CDrawCmd<GPOINT2D> {
public:
    CCmdRPoly();

    // The number of sides the command offers, for the life of the process.
    static int32_t& DefaultSides();

protected:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnCmdInt(MSGP) override;
    void* OnCmdBreak(MSGP) override;

private:
    void OnCentre(const GPOINT2D& c);
    // The nodes for the vertex or side midpoint v about the centre.
    void Polygon(const GPOINT2D& v);

    IArray* nodes = nullptr;   // the polygon's own list, not counted
    GPOINT2D ptCenter{};
    bool fMidpoint = false;
    int32_t nSides = 0;        // the sides of the polygon under construction
};

IMObject* StartCmdRPoly();
