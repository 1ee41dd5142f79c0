#pragma once
// Labels and group boxes (message class 0x45): passive texts and titled
// frames around groups of controls.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"

constexpr uint32_t MSGC_LABEL = 0x4500;

enum : uint32_t {
    MSG_LabelSetText = 17665,    // wide text
    MSG_LabelGetText = 17666,    // -> wide text
    MSG_LabelSetGroup = 17674,   // bool
    MSG_LabelSetFrame = 17675,   // bool
    MSG_LabelSetWrap = 17676,    // bool
};

class PANEKIT_API ILabelCtl : public CControl {
public:
    ILabelCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    void LabelSetText(const char16_t* text) { Msg(MSG_LabelSetText, const_cast<char16_t*>(text)); }
    const char16_t* LabelGetText() { return static_cast<const char16_t*>(Msg(MSG_LabelGetText, nullptr)); }
    void LabelSetGroup(bool on) { Msg(MSG_LabelSetGroup, MsgParmBool(on)); }
    void LabelSetFrame(bool on) { Msg(MSG_LabelSetFrame, MsgParmBool(on)); }
    void LabelSetWrap(bool on) { Msg(MSG_LabelSetWrap, MsgParmBool(on)); }
};

// Each makes the control as the last child of the parent (which owns it)
// and answers it, or null without a parent.
PANEKIT_API ILabelCtl* MakeLabelCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* text, bool group,
                                    bool frame, bool wrap);
PANEKIT_API ILabelCtl* MakeLabelCtl2(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* text, bool frame,
                                     bool wrap);
PANEKIT_API ILabelCtl* MakeGroupBox(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* title);
