#pragma once
// The "Grids" page of a drawing's property sheet: the document's grids with
// their kinds, names and ids, the current one marked. A name is renamed by
// typing it, a click in the "current" column makes that grid current, a
// right click on a row offers to delete or edit its grid, and a button adds
// a grid of one of four kinds. The page follows changes of the current grid
// made elsewhere through the document's subscription.

#include <cstdint>
#include <vector>

#include <basekit.h>
#include <panekit.h>
#include <basekit/relay/CRelay.h>

class IDocFile;

class CGridsPSPage : public IPSPage {
public:
    static constexpr uint32_t kLayout = 911;
    static constexpr uint32_t kAddId = 1601;
    static constexpr uint32_t kGridId = 1610;
    static constexpr uint32_t kAddListId = 990;
    static constexpr uint32_t kRowListId = 991;

    CGridsPSPage(IDocFile* doc, IPSheetCtl* sheet);
    ~CGridsPSPage() override;
    CGridsPSPage(const CGridsPSPage&) = delete;
    CGridsPSPage& operator=(const CGridsPSPage&) = delete;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnActivate(MSGP);
    void* OnSubNotify(MSGP);
    void* OnEnumItem(MSGP);
    void* OnChoice(MSGP);
    void* OnEditRedraw();
    void* OnCellChanged(MSGP);
    void* OnCellClick(MSGP);
    void* OnButton(MSGP);

    void Rebuild();
    void BuildRows();
    void Mark(uint32_t row, bool on);
    bool IsGridRow(uint32_t row) const { return row >= 1 && row < m_rowIds.size(); }
    void OpenEditor(IMObject* grid);

    IDocFile* m_doc;                    // not held: the document outlives its sheet
    IPSheetCtl* m_sheet;                // not held: the sheet holds the page
    IDataGridCtl* m_grid = nullptr;     // a child of the page
    MSGS_PSPageName m_name{};
    uint8_t m_firstActivation = 1;
    uint8_t m_subscribed = 0;
    uint32_t m_curId = 0;               // the current grid at the last rebuild
    int32_t m_markedRow = -1;           // the row marked "current", -1 when none
    // Each row's grid id and grid (row 0, the header, holds none); the
    // tables grow with the document's grids, and a grid deleted elsewhere
    // stays valid until the next rebuild.
    std::vector<uint32_t> m_rowIds;
    std::vector<ObjRef<IMObject>> m_rowGrids;
    // The asker the page hands the object editors it opens. An editor keeps
    // its asker without a reference and may outlive the page (the sheet
    // closes while it is open): each editor holds the relay until it ends,
    // and the relay passes its change notices on while the page lives.
    RelayHold m_editAsker;

    // The page that is handling a change of the current grid, for every
    // page of the program: the change it sends the document comes back to
    // the pages as another notice, which is ignored.
    static bool s_inCurNotice;
};
