#pragma once
// PTEXT and PTEXTWH: a paragraph text. PTEXT takes its box from two corners
// in either order; PTEXTWH from a typed width and height, with an outline
// and without autosizing, and then places it with the box's left-top corner
// following the cursor. Both hand the paragraph over and then let it open
// its own editor once the command has ended. The undo step is marked with
// the paragraph, after the document took the kind.

#include <cstdint>

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>
#include "basekit/protocol/ObjKinds.h"

class CCmdPText final : public CDrawCmd<GPOINT2D> {
public:
    // bySize: PTEXTWH's width, height and place instead of two corners.
    explicit CCmdPText(bool bySize);
    ~CCmdPText() override;

    // Asks for the first corner, or for the width.
    void Start();

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnCmdDist(MSGP) override;
    void* OnAbort(MSGP) override;

private:
    // The box from the first corner to p, its corners put in order.
    void Box(const GPOINT2D& p);
    void SetOrigin(const GPOINT2D& p);
    // The paragraph is complete: handed over, its editor posted, the
    // command ended.
    void Finish();

    GPOINT2D m_corner{};
    GSIZE2 m_size{};
};

IMObject* StartCmdPText();
IMObject* StartCmdPTextWH();
