#pragma once
// The layer grid that the Layers dialog and the Layers page both show: one
// row per layer of a drawing in the table's order, with its name, the
// current mark, the hidden, locked and print switches and its id. The grid
// writes straight into the layer records the table hands out and tells the
// document of each change, so that every other window follows.
//
// The two hosts differ only in a few points, which the host kind decides:
// the dialog marks the document modified before every change and redraws
// itself whole, the page marks it only when shown, redraws the grid alone
// and sends one change notice after a button's work.
//
// The rows hold record pointers that the table owns. A layer deleted or
// added by another window would leave them dangling or short, so the grid
// follows the document's notices: a delete drops the layer's row before the
// record goes, and any other change of the table's membership rebuilds the
// rows afresh from the table.

#include <cstdint>
#include <vector>

#include <drawkit.h>

class CLayerGrid {
public:
    enum class Host : uint8_t { Dialog, Page };

    static constexpr uint32_t kGridId = 801;
    static constexpr uint32_t kHideAllId = 810;
    static constexpr uint32_t kShowAllId = 811;
    static constexpr uint32_t kLockAllId = 812;
    static constexpr uint32_t kUnlockAllId = 813;
    static constexpr uint32_t kPurgeId = 816;
    static constexpr uint32_t kLayerMenu = 105;

    enum Column : uint32_t { kColName, kColCurrent, kColHidden, kColLocked, kColPrint, kColId, kColCount };

    // owner: what the grid, the buttons and the document's notices reach.
    CLayerGrid(IMObject* owner, Host host);
    ~CLayerGrid();
    CLayerGrid(const CLayerGrid&) = delete;
    CLayerGrid& operator=(const CLayerGrid&) = delete;

    void SetDocument(IMObject* doc) { m_doc = doc; }
    IMObject* Document() const { return m_doc; }
    IDataGridCtl* Grid() const { return m_grid; }
    bool Built() const { return m_grid != nullptr; }

    // Finds the grid and the buttons among the container's children, makes
    // the owner their notify target, builds the header and fills the rows
    // from the table. False when the container has no grid.
    bool Build(IMObject* container);
    // Enumerates the table again and rebuilds every row.
    void Rebuild();
    void Subscribe();
    void Unsubscribe();
    // A page no longer shown stores a name being typed and stops listening;
    // its rows are then not trusted (layers may go meanwhile) and the grid's
    // reports are ignored until it is shown again and rebuilt.
    void Suspend();
    void Resume();
    // Stores a name being typed.
    void StorePendingEdit();
    // The grid no longer reports to the owner.
    void Detach();

    void* OnSubNotify(MSGP);
    void* OnEnumItem(MSGP);
    void* OnCellChanged(MSGP);
    void* OnCellClick(MSGP);
    void* OnButton(MSGP);
    void* OnScriptRunText(MSGP);

private:
    uint32_t RowCount() const;
    LAYERREC* RecAt(uint32_t row) const;   // grid row, from 1; null outside
    uint32_t RowOf(const LAYERREC* rec) const;   // 0 when it has none
    uint32_t RowOfId(uint32_t id) const;
    LAYERREC* RecById(uint32_t id) const;
    int32_t Level(uint32_t row) const;

    void AppendRow(LAYERREC* rec);
    void DropRow(uint32_t row);
    void ClearRows();
    std::vector<LAYERREC*> TableLayers();
    bool RowsMatch(const std::vector<LAYERREC*>& layers) const;

    void Touch();                 // the dialog's mark before a change
    void RedrawGrid();
    void RedrawAfterCurrent();
    void Alert(uint32_t text);
    void LayerChanged(uint32_t id);
    void Redraw();                // the drawing's views

    void FillRows();
    void FillCell(uint32_t row, uint32_t col, bool on, const char16_t* text);
    void PassDown(uint32_t row, bool hidden, bool locked);
    void OnCurrentNotice(uint32_t id);
    void OnChangedNotice();
    void OnDeleteNotice(const MSGS_IndexSend* send);

    void SetName(uint32_t row);
    void ToggleHidden(uint32_t row);
    void ToggleLocked(uint32_t row);
    void TogglePrint(uint32_t row);

    void NewLayer(uint32_t row);
    void DeleteLayer(uint32_t row);
    void Nest(uint32_t row, int32_t step);
    // Deletes the layer of that record; true when the table let it go (its
    // row is then gone).
    bool Delete(LAYERREC* rec);

    void SetAll(bool hidden, bool value);
    void Purge();

    IMObject* m_owner;
    Host m_host;
    IMObject* m_doc = nullptr;          // not held: a host ends with its document
    IMObject* m_container = nullptr;    // the dialog control or the page
    IDataGridCtl* m_grid = nullptr;     // a child of the container
    ObjRef<IArray> m_rows;              // LAYERREC* per layer row
    ObjRef<IStr> m_scratch;
    uint32_t m_currentId = 0;
    uint32_t m_currentRow = 0;
    uint32_t m_workId = 0;              // the layer of the last change
    uint32_t m_popupRow = 0;
    // Records whose delete has been announced: never taken back into the
    // rows, though the table may still list them until the delete is done.
    std::vector<const LAYERREC*> m_going;
    std::vector<LAYERREC*>* m_collect = nullptr;
    uint8_t m_busy = 0;                 // an own change is under way
    uint8_t m_subscribed = 0;
    uint8_t m_suspended = 0;
};
