#pragma once
// A fill style's editor: the shared style-editor frame over the record the
// fill style answers.

#include "dialogs/CDlgStyleEdit.h"

class IFStyleIB;
class IDataGridCtl;

class CDlgFSEdit : public CDlgStyleEdit {
protected:
    CDlgFSEdit(IMObject* owner, IFStyleIB* style);

    // The settings control, a data grid in every fill editor.
    IDataGridCtl* SettingsGrid() const;
    // Empties the settings grid and builds it again as a "Setting" / "Value"
    // header over one row a setting, each setting's name read-only and
    // shaded (names[0] is the header's). Null when the grid or the dialog
    // is missing.
    IDataGridCtl* StartSettingRows(const char16_t* const* names, uint32_t rows);
    // After a setting changed: the sample, the name and the settings again.
    void Redraw();
};
