#pragma once
// The "Properties" page of a drawing's property sheet: the document's
// current colours, line weight, background fill and current layer, line
// style, fill style and font in a grid of tags and values. A typed value is
// applied when the grid reports the cell changed; a click on a colour swatch
// or a name box opens the colour or the table's selection dialog, whose
// answer is written into the cell and applied the same way. The grid is
// built once and shows the values of that time plus the user's changes.

#include <cstdint>
#include <optional>

#include <basekit.h>
#include <panekit.h>

#include "dialogs/ChildDlgLink.h"

class IDocFile;

class CColorsPSPage : public IPSPage {
public:
    static constexpr uint32_t kGridId = 600;
    static constexpr uint32_t kRows = 12;

    CColorsPSPage(IDocFile* doc, IPSheetCtl* sheet);
    ~CColorsPSPage() override;
    CColorsPSPage(const CColorsPSPage&) = delete;
    CColorsPSPage& operator=(const CColorsPSPage&) = delete;

    void* Msg(MSGDISPATCH) override;

private:
    // The cell a chooser was opened from.
    struct CellRef {
        uint32_t col;
        uint32_t row;
    };

    void* OnActivate(MSGP);
    void* OnDeactivate();
    void* OnCellChanged(MSGP);
    void* OnCellClick(MSGP);
    void* OnSelected(MSGP);
    void* OnColorChosen(MSGP);

    void BuildGrid();
    void FillRow(uint32_t row);
    void Apply(uint32_t row);
    void ApplyAnswer(const CellRef& cell);
    std::optional<CellRef> Answered(void* data);
    void DetachChooser();

    IDocFile* m_doc;                  // not held: the document outlives its sheet
    ChildDlgLink m_open;              // the chooser opened last and not yet answered
    IPSheetCtl* m_sheet;              // not held: the sheet holds the page
    MSGS_PSPageName m_name{};
    IDataGridCtl* m_grid = nullptr;   // a child of the page
    ObjRef<IStr> m_text;              // scratch for formatting and scanning values
    std::optional<CellRef> m_cell;    // where the open chooser's answer goes
    uintptr_t m_ticket = 0;           // the open chooser's data: never given twice
    uint8_t m_firstActivation = 1;
};
