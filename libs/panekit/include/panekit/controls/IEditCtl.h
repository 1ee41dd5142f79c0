#pragma once
// The single-line edit field (message class 0x48): the text, the caret and
// selection, the clipboard keys and the number conversions every dialog
// uses instead of parsing text itself.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"

class IImage;

constexpr uint32_t MSGC_EDIT = 0x4800;

enum : uint32_t {
    MSG_EditSetText = 18433,      // wide text, null empties
    MSG_EditGetText = 18434,      // -> wide text owned by the field
    MSG_EditEnter = 18435,        // MSGS_EditText*, to the notify target
    MSG_EditClear = 18436,
    MSG_EditSetEditable = 18437,  // bool
    MSG_EditSetImage = 18438,     // IImage* (not owned), 0 removes it
    MSG_EditTab = 18439,          // MSGS_EditText*, to the notify target
    MSG_EditSetInt = 18442,       // i32
    MSG_EditGetInt = 18443,       // i32* -> 1 parsed, 0 not
    MSG_EditSetDouble = 18444,    // double*
    MSG_EditGetDouble = 18445,    // double* -> 1 or 0
    MSG_EditSetDouble2 = 18446,   // double*
    MSG_EditGetDouble2 = 18447,   // double* -> 1 or 0
    MSG_EditSetAngle = 18448,     // double* radians
    MSG_EditGetAngle = 18449,     // double* radians -> 1 or 0
    MSG_EditSetAngle2 = 18450,    // double* radians
    MSG_EditGetAngle2 = 18451,    // double* radians -> 1 or 0
    MSG_EditSetPoint2 = 18452,    // GPOINT2D*
    MSG_EditGetPoint2 = 18453,    // GPOINT2D* -> 1 or 0
    MSG_EditSetPoint3 = 18454,    // GPOINT3D*
    MSG_EditGetPoint3 = 18455,    // GPOINT3D* -> 1 or 0
    MSG_EditSetHex32 = 18456,     // u32
    MSG_EditSetHex8 = 18457,      // u32
    MSG_EditAddButton = 18462,    // object id of the icon button
    MSG_EditFocusLost = 18463,    // MSGS_CtlNotify*, to the notify target
};

constexpr uint32_t DBOTYPE_EDIT = 0x3000A;

// What the field tells its target on Enter, Tab and Esc; the text is the
// field's own buffer, valid during the call.
struct MSGS_EditText {
    const char16_t* text;
    IMObject* sender;
};

class PANEKIT_API IEditCtl : public CControl {
public:
    IEditCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    void EditSetText(const char16_t* text) { Msg(MSG_EditSetText, const_cast<char16_t*>(text)); }
    const char16_t* EditGetText() { return static_cast<const char16_t*>(Msg(MSG_EditGetText, nullptr)); }
    void EditClear() { Msg(MSG_EditClear, nullptr); }
    void EditSetEditable(bool on) { Msg(MSG_EditSetEditable, MsgParmBool(on)); }
    void EditSetImage(IImage* image) { Msg(MSG_EditSetImage, image); }
    void EditSetInt(int32_t v) { Msg(MSG_EditSetInt, MsgParm(uint32_t(v))); }
    bool EditGetInt(int32_t* out) { return MsgBool(Msg(MSG_EditGetInt, out)); }
    void EditSetDouble(double v) { Msg(MSG_EditSetDouble, &v); }
    bool EditGetDouble(double* out) { return MsgBool(Msg(MSG_EditGetDouble, out)); }
    void EditSetAngle(double radians) { Msg(MSG_EditSetAngle, &radians); }
    bool EditGetAngle(double* radians) { return MsgBool(Msg(MSG_EditGetAngle, radians)); }
    void EditSetPoint2(const GPOINT2D& p) { Msg(MSG_EditSetPoint2, const_cast<GPOINT2D*>(&p)); }
    bool EditGetPoint2(GPOINT2D* out) { return MsgBool(Msg(MSG_EditGetPoint2, out)); }
    void EditSetPoint3(const GPOINT3D& p) { Msg(MSG_EditSetPoint3, const_cast<GPOINT3D*>(&p)); }
    bool EditGetPoint3(GPOINT3D* out) { return MsgBool(Msg(MSG_EditGetPoint3, out)); }
    void EditSetHex32(uint32_t v) { Msg(MSG_EditSetHex32, MsgParm(v)); }
    void EditSetHex8(uint32_t v) { Msg(MSG_EditSetHex8, MsgParm(v)); }
    void EditAddButton(uint32_t id) { Msg(MSG_EditAddButton, MsgParm(id)); }
};

// Makes a field as the last child of the parent (which owns it) with a copy
// of the text (null: empty); null without a parent or a location.
PANEKIT_API IEditCtl* MakeEditCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* text);
