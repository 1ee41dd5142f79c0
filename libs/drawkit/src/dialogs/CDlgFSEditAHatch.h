#pragma once
// The ACAD hatch editor: the frame alone on its own layout. Only the name
// changes here; the kind's settings are not offered, and its grid stays
// empty.

#include <cstdint>

#include "dialogs/CDlgFSEdit.h"

class CDlgFSEditAHatch : public CDlgFSEdit {
public:
    static constexpr uint32_t kLayout = 126;

    CDlgFSEditAHatch(IMObject* owner, IFStyleIB* style);
};
