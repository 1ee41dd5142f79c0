#pragma once
// The multi-line edit: the plain multi-line text control that also takes a
// selection from its owner, sets its focus flag at the press, prints its
// text with Ctrl+P and tells its notify target about Enter and every
// editing key.

#include <cstdint>

#include "controls/CMLText.h"

class CMLEdit : public CMLText {
public:
    CMLEdit(IMObject* parent, uint32_t id, const CTRLLOC& loc, IStr* text);

    void* Msg(MSGDISPATCH) override;

    void* OnSetSel(MSGP);

protected:
    void PressFocus() override;
    void EnterDone() override;
    void EditKeyDone() override;
    bool PrintKey() override;
};
