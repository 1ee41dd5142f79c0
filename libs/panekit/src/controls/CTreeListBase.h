#pragma once
// What both tree lists share: the items with their levels and expand
// marks, the tree layout that decides which items are shown, the selection,
// the vertical scroll bar and the answers of the tree protocol that do not
// depend on how the rows are painted.

#include <cstdint>
#include <string>
#include <vector>

#include "panekit/controls/IScrollBarCtl.h"
#include "panekit/controls/ITreeCtl.h"

class IDraw;
struct MOUSEPKT;

class CTreeListBase : public ITreeCtl {
public:
    // The list's background, control colour 4, as a palette colour.
    static constexpr uint32_t kBackColor = 118;
    // Rows are the interface font's line height plus this.
    static constexpr int32_t kRowPad = 4;
    // The smallest range the bar is given.
    static constexpr int32_t kMinBarRange = 4;
    // The bar's width.
    static constexpr int32_t kBarSize = 20;

    CTreeListBase(IMObject* parent, uint32_t id, const CTRLLOC& loc, const CTRLLOC& barLoc);
    ~CTreeListBase() override;

    void* Msg(MSGDISPATCH) override;

    void* OnListLocate(MSGP);
    void* OnScrollNotify();
    void* OnClear();
    void* OnAddItem(MSGP);
    void* OnGetCurSel();
    void* OnFindText(MSGP);
    void* OnGetItemText(MSGP);
    void* OnGetItemData(MSGP);

protected:
    struct Item {
        std::u16string text;
        uintptr_t data = 0;
        IImage* image = nullptr;   // not held
        IStr* tooltip = nullptr;   // held
        uint32_t level = 0;
        uint32_t index = 0;        // its place, set by the layout
        uint8_t expanded = 0;
        uint8_t shown = 0;
        uint8_t hasChildren = 0;
    };

    // What a list answers from MSG_TreeFindText when no item matches.
    virtual int32_t NoMatch() const = 0;
    // Hooks of the style-painted list into clearing and adding.
    virtual void OnItemsCleared() {}
    virtual void OnItemAdded(const Item&) {}

    // Decides which items are shown: a collapsed item hides every following
    // deeper item; counts the shown ones and marks the items with children.
    void RunLayout();
    // Sets the bar's range and position, or leaves that to the next layout
    // while the list is not laid out or not shown.
    void UpdateBar();
    // The item on the row at window y, or -1.
    int32_t ItemAtY(int32_t y) const;
    // Measures the rows and decides whether the bar is needed.
    void MeasureRows(IDraw* draw);
    void Redraw() { Msg(MSG_CtlDraw, nullptr); }
    void SetCapture(IMObject* holder);
    void NotifySelChanged(uint32_t index);
    bool Valid(uint32_t index) const { return index < m_items.size(); }
    uint32_t Count() const { return uint32_t(m_items.size()); }

    std::vector<Item> m_items;
    int32_t m_sel = -1;
    int32_t m_top = 0;
    int32_t m_shownCount = 0;
    int32_t m_itemHeight = 0;
    int32_t m_hot = -1;
    IScrollBarCtl* m_bar = nullptr;   // a child: the tree releases it
    bool m_barNeeded = false;
    bool m_barPending = false;
};
