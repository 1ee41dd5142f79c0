#pragma once
// The dialog of every shipped layout: caption, frame and background are
// painted by the user-interface style, drawing waits until the dialog
// starts, and the caption's close button and drag come from the style's
// hit test.

#include <cstdint>

#include "controls/CDialog.h"

class CDialog2 : public CDialog {
public:
    CDialog2(IMObject* owner, uint32_t id, uint32_t width, uint32_t height, const char16_t* title, bool modal,
             const tagPOINT* pos, bool embed);

    void* Msg(MSGDISPATCH) override;

    void* OnDlg2Init();
    void* OnDlg2End(MSGP);
    void* OnDlg2SetTitle(MSGP);
    void* OnDlg2SetSubtitle(MSGP);
    void* OnDlg2Redraw();
    void* OnDlg2Reframe();
    void* OnDlg2Resize(MSGP);
    void* OnDlg2Mouse(MSGP);
    void* OnDlg2Draw();

private:
    uint8_t m_embed = 0;
    uint32_t m_element = 0;
};
