#pragma once
// The "Drawing Tools" page of a drawing's property sheet: the drawing-tool
// switches (grid, snap, ortho lock, attach, depth) and the tracking mode the
// drawing header keeps, and the settings of the current grid in a two-column
// grid where they are edited in place. Every change takes effect at once.
// The switches and the grid are the drawing-tools panel the "Drawing
// Tools" dialog shows too; the page adds colour boxes with the colour dialog.

#include <cstdint>

#include <basekit.h>
#include <panekit.h>

#include "drawkit/dialogs/DwgToolsPanel.h"

class IDocFile;

class CKvwToolsPSPage : public IPSPage {
public:
    CKvwToolsPSPage(IDocFile* doc, IPSheetCtl* sheet);
    ~CKvwToolsPSPage() override;
    CKvwToolsPSPage(const CKvwToolsPSPage&) = delete;
    CKvwToolsPSPage& operator=(const CKvwToolsPSPage&) = delete;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnActivate(MSGP);
    void* OnDeactivate();
    void* OnButton(MSGP);
    void* OnCellChanged(MSGP);
    void* OnSelectorNotify(MSGP);
    void* OnCellClick(MSGP);
    void* OnColorResult(MSGP);

    void CloseColorDialog();

    IDocFile* m_doc;                   // not held
    IPSheetCtl* m_sheet;               // not held: the sheet holds the page
    MSGS_PSPageName m_name{};
    // The switches and the current grid's fields; the panel holds the
    // grid, since the Grids page can delete it while this page shows it.
    CDwgToolsPanel m_panel;
    uint8_t m_firstActivation = 1;
    IDialog* m_colorDialog = nullptr;  // the open colour dialog; it holds itself
    // The dialog's record of the cell it was opened for (from the system
    // object): freed by the answer, or here when the dialog is closed, since
    // a dialog told its asker is gone answers nothing.
    struct KvwColorCell* m_colorCell = nullptr;
};

// Which cell a colour dialog was opened for.
struct KvwColorCell {
    uint32_t column;
    uint32_t row;
};

// The page as the document's property sheet adds it.
IPSPage* MakeKvwToolsPSPage(IDocFile* doc, IPSheetCtl* sheet);
