#pragma once
// The brush editor: the style's 8 by 8 pattern in a bit editor, each press
// flipping one bit of the record, and "Restore", which brings back the
// pattern the style had when the editor opened.

#include <cstdint>

#include "dialogs/CDlgFSEdit.h"
#include "drawkit/geoproc/IFStyleIB.h"

class CDlgFSEditBrush : public CDlgFSEdit {
public:
    static constexpr uint32_t kLayout = 122;

    CDlgFSEditBrush(IMObject* owner, IFStyleIB* style);

private:
    void FillOwn() override;
    void* OnOther(MSGDISPATCH) override;
    void* OnButton(MSGP);

    uint8_t* Pattern() const;

    uint8_t m_saved[kFStylePatternRows] = {};
};
