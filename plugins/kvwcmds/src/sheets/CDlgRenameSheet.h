#pragma once
// The rename-sheet dialog: the current sheet's new name. Its report codes:
// 0 cancel, 1 Enter in the name field, 2 the rename button. The field
// starts empty.

#include "sheets/CDlgSheetName.h"

class CDlgRenameSheet final : public CDlgSheetName {
public:
    explicit CDlgRenameSheet(IMObject* asker);
};

// The dialog shown, reporting to the asker; null when none could be shown.
IDialog* MakeDlgRenameSheet(IMObject* asker);
