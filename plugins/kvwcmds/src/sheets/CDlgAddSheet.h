#pragma once
// The new-sheet dialog: a name, and where the new sheet goes. Its report
// codes: 0 cancel, 1 Enter in the name field and 3 the after button (after
// the current sheet), 2 the before button.

#include "sheets/CDlgSheetName.h"

class CDlgAddSheet final : public CDlgSheetName {
public:
    explicit CDlgAddSheet(IMObject* asker);
};

// The dialog shown, reporting to the asker; null when none could be shown.
IDialog* MakeDlgAddSheet(IMObject* asker);
