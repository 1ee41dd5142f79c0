#pragma once
// The combo box: an edit field with a drop button, and a drop-down list in
// a popup window under it. The panel that holds the list has no parent
// while the drop-down is closed; opening attaches it to a new popup window
// and closing takes it back before the window goes.

#include <cstdint>

#include "panekit/controls/IComboCtl.h"

class IWindow;

class CComboCtl : public IComboCtl {
public:
    // Control colour 4, as a palette colour.
    static constexpr uint32_t kBackColor = 48;
    // The field's strip height before the first layout.
    static constexpr int32_t kFieldHeight = 24;

    CComboCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, uint32_t dropHeight);
    ~CComboCtl() override;

    void* Msg(MSGDISPATCH) override;

    void* OnComboResize(MSGP);
    void* OnComboDraw();
    void* OnComboShow(MSGP);
    void* OnClear();
    void* OnAddItem(MSGP);
    void* OnSetCurSel(MSGP);
    void* OnListSelChanged(MSGP);
    void* OnListGone();
    void* OnFieldEnter(MSGP);
    void* OnDropButton(MSGP);
    void* OnCloseDropDown();

private:
    void* ToList(uint32_t id, void* parm);
    void SetFieldText(const char16_t* text);
    void ShowButtonReleased();
    void Open();
    void CloseByButton();
    void CloseDropDown();
    IMObject* WinMgr() const { return pgp[hWinMgr]; }

    IEditCtl* m_field = nullptr;   // a child: the tree releases it
    IControl* m_panel = nullptr;   // held; no parent while closed
    ITreeCtl* m_list = nullptr;    // a child of the panel
    IWindow* m_popup = nullptr;
    bool m_open = false;
    bool m_closing = false;
    uint32_t m_count = 0;
    uint32_t m_dropHeight = 0;
};
