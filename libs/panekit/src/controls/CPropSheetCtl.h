#pragma once
// The property sheet: the page list (a style-painted tree list) on the
// left, a divider bar beside it and the current page filling the rest. The
// sheet owns its pages from the moment they are added; only the current
// page is attached to it once the first page has been shown.

#include <cstdint>

#include "panekit/controls/IPSheetCtl.h"
#include "panekit/controls/ITreeCtl.h"

class CPropSheetCtl : public IPSheetCtl {
public:
    static constexpr int32_t kMinListWidth = 20;
    static constexpr int32_t kDividerWidth = 3;
    static constexpr int32_t kFrameStyle = 1;
    static constexpr uint32_t kBackColor = 61;     // control colour 4, a palette colour
    static constexpr uint32_t kListBackColor = 49;

    CPropSheetCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, int32_t listWidth, uint32_t sideFlags);
    ~CPropSheetCtl() override;

    void* Msg(MSGDISPATCH) override;

    void* OnAddPage(MSGP);
    void* OnShowFirstPage();
    void* OnSelectPage(MSGP);
    void* OnSetListWidth(MSGP);
    void* OnRemovePage(MSGP);
    void* OnGetPage(MSGP);
    void* OnSetPageTooltip(MSGP);
    void* OnSheetDraw();
    void* OnDividerDrag(MSGP);
    void* OnListSelChanged(MSGP);
    void* OnListItemClick(MSGP);

private:
    MSGS_PSPageName* RecordAt(int32_t index);
    int32_t IndexOf(MSGS_PSPageName* record);
    IMObject* Asker();
    void FindDialog();
    void* ToList(uint32_t id, void* parm);

    ITreeCtl* m_list = nullptr;      // a child: the tree releases it
    IControl* m_divider = nullptr;   // a child: the tree releases it
    IPSPage* m_current = nullptr;
    int32_t m_listWidth = 0;
    [[maybe_unused]] uint32_t m_sideFlags = 0;   // kept as the resource gave it; the list is always on the left
    int32_t m_currentIndex = 0;
    bool m_firstShowPending = true;
    bool m_drawingHeld = true;
    IMObject* m_dialog = nullptr;    // the dialog control that holds the sheet, not held
    bool m_dialogIsApp = false;      // no dialog holds it: the application object asks
};
