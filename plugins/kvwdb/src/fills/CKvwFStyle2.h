#pragma once
// The brush kind ("Brush Fill"): an 8 x 8 pattern in the fill colour over the
// drawing's background colour, fixed to device pixels.

#include "fills/CKvwFStylePattern.h"

class CKvwFStyle2 : public CKvwFStylePattern {
public:
    CKvwFStyle2(IMObject* doc, IMObject* owner) : CKvwFStylePattern(doc, owner, FSTYLE_BRUSH) {}

    void* Msg(MSGDISPATCH) override;

protected:
    CKvwFStyle* MakeSame(IMObject* doc, IMObject* parent) const override { return new CKvwFStyle2(doc, parent); }
    uint32_t ClassText() const override { return FSTYLETEXT_BRUSH; }

private:
    void* OnEdit(MSGP);
};
