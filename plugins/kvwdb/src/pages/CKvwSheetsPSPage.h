#pragma once
// The "Sheets" page of a drawing's property sheet: a grid of the drawing's
// sheets, one row each, where a sheet is renamed, made current, hidden,
// locked, marked as an overlay or printable; buttons that hide, show, lock
// or unlock them all and add one; a popup on a row that adds a sheet after
// it or deletes it after a question; and whether sheets behave as pages or
// as ordered layers. Every change goes straight to the sheets and the
// document; the grid is refilled after each one.

#include <cstdint>
#include <vector>

#include <basekit.h>
#include <panekit.h>

class IDocFile;

class CKvwSheetsPSPage : public IPSPage {
public:
    CKvwSheetsPSPage(IDocFile* doc, IPSheetCtl* sheet);
    ~CKvwSheetsPSPage() override;
    CKvwSheetsPSPage(const CKvwSheetsPSPage&) = delete;
    CKvwSheetsPSPage& operator=(const CKvwSheetsPSPage&) = delete;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnAskResult(MSGP);
    void* OnCellChanged(MSGP);
    void* OnCellClick(MSGP);
    void* OnButton(MSGP);
    void* OnActivate(MSGP);
    void* OnDeactivate();
    void* OnScriptText(MSGP);
    void* OnEnumItem(MSGP);
    void* OnSetCurSheet(MSGP);

    void WireUp();
    void FillGrid();
    // Rows whose sheet has left the document are dropped.
    void DropVanished();
    bool InDocument(IMObject* sheet);
    void RemoveRow(uint32_t row);
    void AddSheetAfter(uint32_t row);
    void DeleteRow(uint32_t row);
    bool NameInUse(uint32_t row, const char16_t* name);
    void Flip(uint32_t row, uint32_t col);
    void ForEachSheet(uint32_t setId, bool on, bool skipCurrent);
    void Alert(uint32_t textId);
    void RedrawDoc();
    void RedrawGrid();
    IMObject* SheetOfRow(uint32_t row);
    uint32_t SheetId(IMObject* sheet);

    IDocFile* m_doc;                    // not held
    IPSheetCtl* m_sheet;                // not held: the sheet holds the page
    MSGS_PSPageName m_name{};
    IDataGridCtl* m_grid = nullptr;     // a child of the page
    uint8_t m_firstActivation = 1;
    IControl* m_buttons[7] = {};        // children of the page
    ObjRef<IMObject> m_pending;         // the sheet whose deletion awaits an answer
    ObjRef<IStr> m_scratch;
    // One held sheet per grid row: commands can delete a sheet while the
    // page is open.
    std::vector<ObjRef<IMObject>> m_sheets;
    uint32_t m_curId = 0;
    uint32_t m_curRow = 0;
    uint32_t m_clickedRow = 0;
    uint32_t m_editRow = 0;
    uint32_t m_editCol = 0;
    int32_t m_pagesMode = 0;
    uint32_t m_gridColor = 0;
};

IPSPage* MakeKvwSheetsPSPage(IDocFile* doc, IPSheetCtl* sheet);
