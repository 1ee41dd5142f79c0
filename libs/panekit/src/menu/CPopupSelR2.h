#pragma once
// The captioned list (see panekit/menu/IPopupMenu.h): a caption row with the
// style's caption buttons, then the caller's items with optional icons and
// tooltips. It is filled while hidden and shown on MSG_CtlShow.

#include <cstdint>
#include <vector>

#include <basekit.h>

#include "menu/CPopupCtl.h"
#include "panekit/menu/IPopupMenu.h"

class IWindow;

class CPopupSelR2 : public CPopupCtl {
public:
    CPopupSelR2(uint32_t id, IMObject* notify, IControl* owner, int32_t x, int32_t y);
    ~CPopupSelR2() override;

    void* Msg(MSGDISPATCH) override;

    static constexpr int32_t kMinTextHeight = 16;
    static constexpr int32_t kRowPad = 8;
    static constexpr int32_t kWidthPad = 20;
    static constexpr int32_t kImageWidth = 20;
    static constexpr int32_t kHeightPad = 7;
    static constexpr int32_t kRowsTop = 4;       // the caption row starts this far down
    static constexpr int32_t kHitTop = 2;        // rows are hit from this far down
    static constexpr uint32_t kCtlElement = 13;
    static constexpr int32_t kTipDx = 12;
    static constexpr int32_t kTipDy = 23;

    int32_t RowHeight() const { return m_rowHeight; }
    int32_t HotRow() const { return m_hot; }

private:
    void* OnCloseNow();
    void* OnMouse(MSGP);
    void* OnKey();
    void* OnDraw();
    void* OnShowList();
    void* OnTooltipAt(MSGP);
    void* OnAddItem(MSGP);
    void CloseNow();

    IMObject* m_notifyObj;              // not held
    IDraw* m_measure = nullptr;         // not held
    std::vector<MSGS_CtlSelAddItem> m_items;
    int32_t m_count = 0;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_widest = 0;
    int32_t m_rowHeight = 0;
    int32_t m_hot = 0;
    int32_t m_tipRow = -1;
    bool m_anyImage = false;
};
