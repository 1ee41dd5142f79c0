#pragma once
// What the style-painted buttons of the shipped layouts (check box, radio
// button, push button) share: the caption they paint, the owner's picture they
// keep, their state and bound variable, their notices to the owner, and the
// control and tree messages they leave to the control base.

#include <cstdint>
#include <string>

#include "panekit/controls/IButtonCtl.h"

class CStyledButton : public IButtonCtl {
public:
    CStyledButton(IMObject* parent, uint32_t id, const CTRLLOC& loc);

    void* Msg(MSGDISPATCH) override;

    void* OnSetText(MSGP);
    void* OnSetImage(MSGP);
    void* OnSetState(MSGP);
    void* OnBindVar(MSGP);

    // A new button's common settings: whether it ends its dialog, whether it
    // is the default, and its caption. Gives the button back.
    static IButtonCtl* Setup(CStyledButton* b, bool endDlg, bool isDefault, const char16_t* caption);

protected:
    void Changed();
    void Notify(uint8_t state);

    IImage* m_image = nullptr;   // not owned, not painted: the style paints its own
    int32_t* m_var = nullptr;    // only check boxes and radio buttons bind one
    uint8_t m_state = 0;         // checked, or pressed for a push button
    std::u16string m_caption;
};
