#pragma once
// The hollow kind ("Hollow (No Fill)"): paints nothing; the table's "No Fill"
// style is one. The drawing engine leaves shapes of this style unfilled.

#include "fills/CKvwFStylePattern.h"

class CKvwFStyle0 : public CKvwFStylePattern {
public:
    CKvwFStyle0(IMObject* doc, IMObject* owner) : CKvwFStylePattern(doc, owner, FSTYLE_HOLLOW) {}

    void* Msg(MSGDISPATCH) override;

protected:
    CKvwFStyle* MakeSame(IMObject* doc, IMObject* parent) const override { return new CKvwFStyle0(doc, parent); }
    uint32_t ClassText() const override { return FSTYLETEXT_HOLLOW; }
};
