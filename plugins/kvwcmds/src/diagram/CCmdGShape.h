#pragma once
// GSRECT, GSRRECT, GSDIAMOND, GSTERMINAL, GSCIRCLE, GSELLIPSE and GSFOLDER:
// one diagram shape from its centre and a corner. The members differ only in
// the shape's kind, which the shape takes by its text. The shape grows
// symmetrically about its centre while the mouse moves, and once the corner
// is given it is handed over and opens its caption editor.

#include <cstdint>

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>
#include "basekit/protocol/ObjKinds.h"

class CCmdGShape final : public CDrawCmd<GPOINT2D> {
public:
    // shape: the text of the shape's kind ("Rect", "Diamond", …), a constant.
    explicit CCmdGShape(const char16_t* shape);
    ~CCmdGShape() override;

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnAbort(MSGP) override;
    void* OnCmdBreak(MSGP) override;

private:
    // The size that puts a corner at p: twice the distances from the centre.
    void SizeTo(const GPOINT2D& p);

    const char16_t* m_shape;
    GPOINT2D m_centre{};
    GSIZE2 m_size{};
};

IMObject* StartCmdGSRect();
IMObject* StartCmdGSRRect();
IMObject* StartCmdGSDiamond();
IMObject* StartCmdGSTerminal();
IMObject* StartCmdGSCircle();
IMObject* StartCmdGSEllipse();
IMObject* StartCmdGSFolder();
