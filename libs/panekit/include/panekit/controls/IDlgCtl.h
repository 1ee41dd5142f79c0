#pragma once
// The dialog protocol (message class 0x43): a dialog is a top-level window
// holding one dialog control, which holds the dialog's controls and connects
// them with an owner object. The owner builds the dialog from a layout text,
// hears the start, every notification of the controls and finally the end
// with its result. There is no modal loop: a dialog, modal or not, runs in
// the main loop and its end reaches the owner as a message.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/DlgMsgs.h"
#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"

constexpr uint32_t MSGC_DLG = 0x4300;

// The palette colours of the dialog frame and background.
constexpr uint32_t kDlgFrameModal = 63;
constexpr uint32_t kDlgFrameModeless = 62;
constexpr uint32_t kDlgBackground = 61;

class PANEKIT_API IDlgCtl : public CControl {
public:
    IDlgCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    void DlgInit() { Msg(MSG_DlgInit, this); }
    void DlgEnd(uint32_t result) { Msg(MSG_DlgEnd, MsgParm(result)); }
    void DlgGetPos(tagPOINT* out) { Msg(MSG_DlgGetPos, out); }
    void DlgSetTitle(const char16_t* text) { Msg(MSG_DlgSetTitle, const_cast<char16_t*>(text)); }
    void DlgSetSubtitle(const char16_t* text) { Msg(MSG_DlgSetSubtitle, const_cast<char16_t*>(text)); }
    void DlgRedraw() { Msg(MSG_DlgRedraw, nullptr); }
};

// A dialog from a layout text run through the control maker: the position
// (or null, the mouse) places it, the owner becomes the notify target of the
// dialog control the layout made and hears MSG_DlgInit. Null when the text is
// null or the layout made no dialog control; nothing is sent then.
PANEKIT_API IDlgCtl* MakeDlgCtl(IMObject* owner, const char16_t* layout, const tagPOINT* pos);
// The same; the last argument is not used.
PANEKIT_API IDlgCtl* MakeDlgCtl2(IMObject* owner, const char16_t* layout, const tagPOINT* pos, bool unused);
// A plain-caption dialog made directly, not started (no MSG_DlgInit).
PANEKIT_API IDlgCtl* MakeDlgCtl(IMObject* owner, uint32_t id, uint32_t width, uint32_t height, const char16_t* title,
                                bool modal, const tagPOINT* pos);
// A styled dialog made directly, not started; embed hosts system child
// windows and paints as the plain element.
PANEKIT_API IDlgCtl* MakeDlgCtl2(IMObject* owner, uint32_t id, uint32_t width, uint32_t height,
                                 const char16_t* title, bool modal, const tagPOINT* pos, bool embed);
