#pragma once
// The button protocol (message class 0x4D): the clickable controls of the
// dialog layouts (one self-painted class with seven styles and three
// style-painted ones) and the picture controls, which share their picture
// and press notice. A button tells its notify target what happened, can end
// its dialog and can mirror its state into a variable of its owner.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"

class IDraw;

constexpr uint32_t MSGC_BUTTON = 0x4D00;

enum : uint32_t {
    MSG_BtnNotify = 19713,       // MSGS_BtnNotify*, to the notify target
    MSG_BtnSetText = 19714,      // wide text or null (empties)
    MSG_BtnSetText2 = 19715,     // wide text or null: shown while the state is set
    MSG_BtnSetImage = 19716,     // IImage*: buttons keep it without a reference; pictures copy it
    MSG_BtnSetState = 19717,     // bool
    MSG_BtnGetState = 19718,
    MSG_BtnRightClick = 19719,   // MSGS_BtnRightClick*, to the notify target
    MSG_BtnOwnerDraw = 19720,    // MSGS_BtnOwnerDraw*, to the notify target
    MSG_BtnBindVar = 19721,      // int32_t* or null (unbinds)
    MSG_BtnSetDefault = 19722,   // bool
    MSG_BtnSetValue = 19723,     // int32_t: what a radio button writes
};

// What a button tells its notify target: its id, itself and its state
// (for the picture controls, whether it went down).
struct MSGS_BtnNotify {
    uint32_t id;
    IMObject* control;
    uint8_t down;
};

struct MSGS_BtnRightClick {
    uint32_t id;
    IMObject* control;
};

// The owner may paint over the button's face with the button's renderer.
struct MSGS_BtnOwnerDraw {
    uint32_t id;
    IDraw* draw;
    const RECT* rect;
};

// The styles of the self-painted button (the BUTTON keyword's style word).
enum BUTTONTYPE : uint32_t {
    BT_PLAIN = 0,      // no frame, no pressed look; notifies on release
    BT_BTN3D = 1,      // down while pressed
    BT_SWITCH = 2,     // toggles on each click
    BT_TRAY = 3,       // always sunk
    BT_CHECKBOX = 4,   // check mark at the left, toggles
    BT_RADIOBTN = 5,   // radio mark at the left, writes its value
    BT_NOFRAME = 6,
    BT_FLAT = 7,
};

// A caption holds at most this many characters; longer ones are cut.
constexpr size_t kBtnMaxCaption = 259;

// Button states.
enum : uint32_t {
    CTRLSTATE_NORMAL = 0,
    CTRLSTATE_HOVER = 1,
    CTRLSTATE_SELECTED = 2,
};

class PANEKIT_API IButtonCtl : public CControl {
public:
    IButtonCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    void BtnSetImage(IImage* image) { Msg(MSG_BtnSetImage, image); }
    void BtnSetText(const char16_t* text) { Msg(MSG_BtnSetText, const_cast<char16_t*>(text)); }
    void BtnSetText2(const char16_t* text) { Msg(MSG_BtnSetText2, const_cast<char16_t*>(text)); }
    void BtnSetState(bool on) { Msg(MSG_BtnSetState, MsgParmBool(on)); }
    int32_t BtnGetState() { return MsgI32(Msg(MSG_BtnGetState, nullptr)); }
    void BtnBindVar(int32_t* var) { Msg(MSG_BtnBindVar, var); }
    void BtnSetDefault(bool on) { Msg(MSG_BtnSetDefault, MsgParmBool(on)); }
    void BtnSetValue(int32_t value) { Msg(MSG_BtnSetValue, MsgResult(value)); }
};

// The button factories: each makes the control as the last child of the
// parent (which owns it), gives it its end-dialog and default marks and its
// caption, and answers it; null without a parent or location.
PANEKIT_API IButtonCtl* MakeButtonCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, BUTTONTYPE type,
                                      int32_t value, const char16_t* caption, const char16_t* caption2, bool endDlg,
                                      bool isDefault);
PANEKIT_API IButtonCtl* MakeCheckBox(IMObject* parent, uint32_t id, const CTRLLOC* loc, bool endDlg, bool isDefault,
                                     const char16_t* caption);
PANEKIT_API IButtonCtl* MakePushButton(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* caption,
                                       bool endDlg, bool isDefault);
// The caption starts empty.
PANEKIT_API IButtonCtl* MakeRadioButton(IMObject* parent, uint32_t id, const CTRLLOC* loc, int32_t value,
                                        bool endDlg, bool isDefault);

// Each makes the control as the last child of the parent (which owns it)
// and answers it, or null without a parent. The picture is loaded from the
// image name; the icon control loads none for a null name.
PANEKIT_API IButtonCtl* MakeIconCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* imageName,
                                    bool isSwitch);
PANEKIT_API IButtonCtl* MakeImageCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* imageName,
                                     bool frame, bool rounded);
