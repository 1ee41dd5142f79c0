#pragma once
// The "Fonts" page of a drawing's property sheet: the document's fonts with
// their ids in a grid, the current one highlighted; a click on a name offers
// to make that font current; a combo box offers the font files the font
// manager knows, and choosing one adds it to the document unless the table
// already has a font of that name. The table is reached through the
// document.

#include <cstdint>
#include <vector>

#include <basekit.h>
#include <panekit.h>

class IDocFile;

class CFontsPSPage : public IPSPage {
public:
    static constexpr uint32_t kLayout = 907;
    static constexpr uint32_t kComboId = 1601;
    static constexpr uint32_t kGridId = 1610;
    static constexpr uint32_t kMenuId = 999;

    CFontsPSPage(IDocFile* doc, IPSheetCtl* sheet);
    CFontsPSPage(const CFontsPSPage&) = delete;
    CFontsPSPage& operator=(const CFontsPSPage&) = delete;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnActivate(MSGP);
    void* OnEnumItem(MSGP);
    void* OnCellChanged(MSGP);
    void* OnMenuChoice(MSGP);
    void* OnComboChoice(MSGP);
    void* OnDropDown(MSGP);
    void* OnListItem(MSGP);

    void FillGrid();
    void SetUpCombo();
    void Highlight(uint32_t row, bool on);

    IDocFile* m_doc;                   // not held: the document outlives its sheet
    IPSheetCtl* m_sheet;               // not held: the sheet holds the page
    IDataGridCtl* m_grid = nullptr;    // children of the page
    IControl* m_combo = nullptr;
    IMObject* m_dropList = nullptr;    // the combo's list, once opened
    MSGS_PSPageName m_name{};
    std::vector<uint32_t> m_rowIds;    // the font id of each grid row; row 0 is the header
    uint32_t m_curId = 0;              // the current font at the last fill
    int32_t m_curRow = -1;
    uint8_t m_firstActivation = 1;
    uint8_t m_firstDropDown = 1;
};
