#pragma once
// The "Drawing Tools" page of a drawing's property sheet: the drawing-tool
// switches (grid, snap, ortho lock, attach, depth) and the tracking mode the
// drawing header keeps, and the settings of the current grid in a two-column
// grid where they are edited in place. Every change takes effect at once.

#include <cstdint>

#include <basekit.h>
#include <panekit.h>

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

    void WireUp();
    void BuildGrid();
    void FillValues();
    void CloseColorDialog();
    void GridChanged();
    const MDMFIELD* FieldOfRow(uint32_t row);
    const char16_t* Formatted(const MDMFIELD& f);
    void ParseInto(const MDMFIELD& f, const char16_t* text);

    IDocFile* m_doc;                   // not held
    IPSheetCtl* m_sheet;               // not held: the sheet holds the page
    MSGS_PSPageName m_name{};
    IDataGridCtl* m_grid = nullptr;    // a child of the page
    int32_t m_trackMode = 0;
    int32_t m_flags[5] = {};           // grid, snap, ortho lock, attach, depth
    // The current grid: held, since the Grids page can delete it while this
    // page shows its fields.
    ObjRef<IMObject> m_curGrid;
    ObjRef<IArray> m_fields;           // MDMFIELD elements
    ObjRef<IStr> m_work;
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
