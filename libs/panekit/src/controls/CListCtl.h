#pragma once
// The list box: named items kept in a name tree (sorted) or a name list
// (insertion order), one mark word per item, one column or flowing
// columns, click and double-click notices and the reorder drag.

#include <cstdint>
#include <vector>

#include "panekit/controls/IListCtl.h"
#include "panekit/controls/IScrollBarCtl.h"

class IDraw;
class INameTree;
struct MOUSEPKT;

class CListCtl : public IListCtl {
public:
    static constexpr uint32_t kBackColor = 48;   // control colour 4, a palette colour
    static constexpr uint32_t kNoMark = 0xFFFFFFFFu;

    CListCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc);
    ~CListCtl() override;

    void* Msg(MSGDISPATCH) override;

    void* OnListLocate(MSGP);
    void* OnAddItem(MSGP);
    void* OnGetCurSel();
    void* OnGetItemData(MSGP);
    void* OnGetItemText(MSGP);
    void* OnFindData(MSGP);
    void* OnFindText(MSGP);
    void* OnClear();
    void* OnSetCurSel(MSGP);
    void* OnSetColumnWidth(MSGP);
    void* OnSetItemMark(MSGP);
    void* OnKeepOrder();
    void* OnGetValueIndex();
    void* OnListDraw();
    void* OnListMouse(MSGP);
    void* OnScrollNotify();

private:
    uint32_t NameCount() const;
    // The item under the pointer (it may be past the end).
    int64_t ItemAt(int32_t x, int32_t y) const;
    int32_t RowsPerColumn() const;
    void UpdateBar();
    void MakeBar(uint32_t id, uint32_t side);
    void DrawRows(IDraw* draw);
    void Press(const MOUSEPKT& pkt);
    void KeepDraggedInView();
    void Notify(uint32_t id);

    INameTree* m_names = nullptr;   // held
    std::vector<uint32_t> m_marks;
    IScrollBarCtl* m_bar = nullptr; // a child: the tree releases it
    uint32_t m_count = 0;
    int32_t m_sel = -1;
    int32_t m_top = 0;
    int32_t m_itemHeight = 0;
    int32_t m_drawnRows = 0;
    int32_t m_colWidth = 0;
    bool m_barNeeded = false;
    bool m_barPending = false;
    bool m_armed = true;
    bool m_reorder = false;
    bool m_moved = false;
    int32_t m_lastX = 0;
    int32_t m_lastY = 0;
};
