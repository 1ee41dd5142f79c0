#pragma once
// The owner of the alert box: shows a text (beside a picture when one is
// given) until Ok, Esc or Enter; while it is the newest modal object every
// key is its own. The box belongs to the window that was on top when it
// was said, and stays above that window.

#include "panekit/dialogs/StdBoxes.h"

class CDlgAlert : public IDialog {
public:
    CDlgAlert(IImage* image, const char16_t* text, IMObject* belongsTo);
    ~CDlgAlert() override;

    void* Msg(MSGDISPATCH) override;

    void* OnInit(MSGP);
    void* OnEnd();
    void* OnKey(MSGP);
    void* OnSetTitle(MSGP);

private:
    IMObject* m_dialog = nullptr;   // the dialog control; the window owns it
    IImage* m_image;                // borrowed
    const char16_t* m_text;         // borrowed, read at the start
    IMObject* m_belongsTo;          // borrowed, read at the start
    bool m_pushed = false;
};
