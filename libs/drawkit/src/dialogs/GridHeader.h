#pragma once
// The start every grid of fields shares: the owner hears the grid, the grid
// takes the dialog's (or the property sheet's) colour, and the columns get
// their widths under a read-only, shaded header row.

#include <cstdint>

#include <panekit.h>

struct GridColumn {
    const char16_t* header;
    int32_t width;
};

// The columns and the read-only, shaded header row over them.
inline void PutGridHeader(IDataGridCtl* grid, const GridColumn* columns, uint32_t count)
{
    grid->GridInsertCols(0, count);
    grid->GridInsertRows(0, 1);
    for (uint32_t c = 0; c < count; ++c) {
        grid->GridSetColWidth(c, columns[c].width);
        grid->GridSetCellText(0, c, columns[c].header);
        grid->GridSetReadOnly(0, c, true);
        grid->GridSetShaded(0, c, true);
    }
}

inline void StartDialogGrid(IDataGridCtl* grid, IMObject* dialog, IMObject* owner, const GridColumn* columns,
                            uint32_t count)
{
    grid->CtlSetNotify(owner);
    grid->Msg(MSG_CtlSetColor4, dialog->Msg(MSG_CtlGetColor4, nullptr));
    PutGridHeader(grid, columns, count);
}

// The palette colour of the grids on the drawing's property pages and tool
// panel, which have no dialog colour of their own to take.
constexpr uint32_t kSheetGridColor = 61;

// A property page's grid: the sheet colour as both its colours, then the
// header row. The caller has set who hears the grid.
inline void StartSheetGrid(IDataGridCtl* grid, const GridColumn* columns, uint32_t count)
{
    grid->Msg(MSG_CtlSetColor4, MsgParm(kSheetGridColor));
    MSGS_CtlSetColor color{kSheetGridColor, 0};
    grid->Msg(MSG_CtlSetColor, &color);
    PutGridHeader(grid, columns, count);
}
