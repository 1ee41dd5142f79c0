#pragma once
// The start every dialog grid of fields shares: the owner hears the grid,
// the grid takes the dialog's colour, and the columns get their widths under
// a read-only, shaded header row.

#include <cstdint>

#include <panekit.h>

struct GridColumn {
    const char16_t* header;
    int32_t width;
};

inline void StartDialogGrid(IDataGridCtl* grid, IMObject* dialog, IMObject* owner, const GridColumn* columns,
                            uint32_t count)
{
    grid->CtlSetNotify(owner);
    grid->Msg(MSG_CtlSetColor4, dialog->Msg(MSG_CtlGetColor4, nullptr));
    grid->GridInsertCols(0, count);
    grid->GridInsertRows(0, 1);
    for (uint32_t c = 0; c < count; ++c) {
        grid->GridSetColWidth(c, columns[c].width);
        grid->GridSetCellText(0, c, columns[c].header);
        grid->GridSetReadOnly(0, c, true);
        grid->GridSetShaded(0, c, true);
    }
}
