#pragma once
// The style-painted tree list: the style manager paints the background,
// every row (as a tree row when any item has a level, else as a list row)
// and the border; the row under the pointer is hot, right clicks and double
// clicks are reported, and each item may carry a tooltip.

#include <cstdint>

#include "controls/CTreeListBase.h"

class CTreeList2 : public CTreeListBase {
public:
    CTreeList2(IMObject* parent, uint32_t id, const CTRLLOC& loc);

    void* Msg(MSGDISPATCH) override;

    void* OnLocate2(MSGP);
    void* OnDeleteItem(MSGP);
    void* OnSetItemText(MSGP);
    void* OnSetCurSel(MSGP);
    void* OnFindData(MSGP);
    void* OnSetItemTooltip(MSGP);
    void* OnListDraw();
    void* OnListMouse(MSGP);
    void* OnListTooltip(MSGP);

protected:
    int32_t NoMatch() const override { return -1; }
    void OnItemsCleared() override;
    void OnItemAdded(const Item& item) override;

private:
    void PaintRows(IMObject* style, IDraw* draw);
    void OnUp(const MOUSEPKT& pkt, Item& item);

    int32_t m_selItem = -1;
    int32_t m_tipItem = -1;
    bool m_hasLevels = false;
    bool m_hasImages = false;
    bool m_barShown = false;
    RECT m_area{};   // the area it was last located in
};
