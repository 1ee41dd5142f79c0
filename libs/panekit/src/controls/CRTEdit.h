#pragma once
// The rich-text edit (see panekit/controls/ICodeEdit.h): the code editor
// without gutter, numbers and automatic scrolling, in the default internal
// font, editing the string its owner hands over.

#include <cstdint>

#include "controls/CCodeEdit.h"

class CRTEdit : public CCodeEdit {
public:
    CRTEdit(IMObject* parent, uint32_t id, const CTRLLOC& loc, IStr* text);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnSetText(MSGP);
};
