#pragma once
// The solid kind ("Solid Fill"): the whole region in the fill colour; the
// table's "Solid" style is one. The drawing engine fills such shapes itself.

#include "fills/CKvwFStylePattern.h"

class CKvwFStyle1 : public CKvwFStylePattern {
public:
    CKvwFStyle1(IMObject* doc, IMObject* owner) : CKvwFStylePattern(doc, owner, FSTYLE_SOLID) {}

    void* Msg(MSGDISPATCH) override;

protected:
    CKvwFStyle* MakeSame(IMObject* doc, IMObject* parent) const override { return new CKvwFStyle1(doc, parent); }
    uint32_t ClassText() const override { return FSTYLETEXT_SOLID; }
};
