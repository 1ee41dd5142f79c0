/*
 * Shared ground of the fill-style editors: the base editor is built over the record the style
 * answers (none for a null style), the settings grid is rebuilt under a fixed Setting and Value
 * header, and a change is shown by redrawing the sample, the name and the settings.
 */
#include "dialogs/CDlgFSEdit.h"

#include <drawkit.h>

#include "dialogs/GridHeader.h"

namespace {

constexpr GridColumn kSettingColumns[] = {{u"Setting", 100}, {u"Value", 253}};

} // namespace

CDlgFSEdit::CDlgFSEdit(IMObject* owner, IFStyleIB* style)
    : CDlgStyleEdit(owner, style, style ? style->FStyleGetRec() : nullptr)
{
}

IDataGridCtl* CDlgFSEdit::SettingsGrid() const { return AsView<IDataGridCtl>(Settings()); }

IDataGridCtl* CDlgFSEdit::StartSettingRows(const char16_t* const* names, uint32_t rows)
{
    IDataGridCtl* grid = SettingsGrid();
    if (!grid || !DialogCtl())
        return nullptr;
    grid->GridReset();
    StartDialogGrid(grid, DialogCtl(), this, kSettingColumns, 2);
    // rows counts the header row too, so three names give two setting rows, 1 and 2, inserted
    // below the header.
    grid->GridInsertRows(1, rows - 1);
    for (uint32_t row = 1; row < rows; ++row) {
        grid->GridSetCellText(row, 0, names[row]);
        grid->GridSetReadOnly(row, 0, true);
        grid->GridSetShaded(row, 0, true);
    }
    return grid;
}

void CDlgFSEdit::Redraw()
{
    RedrawSample();
    MsgTo(NameField(), MSG_CtlDraw, nullptr);
    MsgTo(Settings(), MSG_CtlDraw, nullptr);
}
