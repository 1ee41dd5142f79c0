#pragma once
// The control protocol (message class 0x41): every control and every
// top-level window answers these. Every control is a node of the object tree,
// so the view sits on the tree node's own class: an object handed out as an
// IControl really is one, whatever control class made it. Its methods only
// send one fixed id each; CControl holds the behaviour.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/DlgMsgs.h"
#include "basekit/protocol/UIStyleMsgs.h"
#include "panekit/core/Export.h"

class IDraw;
class IWindow;

constexpr uint32_t MSGC_CTL = 0x4100;

enum : uint32_t {
    MSG_CtlRelocate = 16640,
    MSG_CtlResize = 16641,         // RECT* area
    MSG_CtlLocate = 16642,         // RECT* area, may be changed
    MSG_CtlFindXY = 16643,         // MSGS_CtlFindXY* -> deepest control or 0
    MSG_CtlMouse = 16644,          // MOUSEPKT*
    MSG_CtlKey = 16645,            // key code (low 16 bits)
    MSG_CtlDraw = 16646,
    MSG_CtlShow = 16647,           // bool
    MSG_CtlSetLoc = 16648,         // CTRLLOC*
    MSG_CtlGetRect = 16649,        // -> RECT*
    MSG_CtlSRect = 16650,          // RECT* out, screen
    MSG_CtlRefresh = 16651,
    MSG_CtlSetFocus = 16652,
    MSG_CtlKillFocus = 16653,
    MSG_CtlSetNotify = 16654,      // IMObject* -> previous
    MSG_CtlGetNotify = 16655,
    MSG_CtlMenuClose = 16656,
    MSG_CtlSetUserData = 16659,
    MSG_CtlSetEditRect = 16660,    // RECT*: where an in-place editor sits
    MSG_CtlEditSelectAll = 16661,
    MSG_CtlBeginDraw = 16662,
    MSG_CtlEndDraw = 16663,
    MSG_CtlTooltip = 16664,        // MSGS_CtlTooltip*
    MSG_CtlHideTooltip = 16665,
    MSG_CtlGetLoc = 16667,
    MSG_CtlAskClosing = 16668,
    MSG_CtlDetach = 16669,
    MSG_CtlAttach = 16670,         // new parent
    MSG_CtlSetEndDlg = 16671,
    MSG_CtlSetDefault = 16672,
    MSG_CtlSetDelNotify = 16673,
    MSG_CtlDelNotify = 16674,      // sent to the delete-notify target
    MSG_CtlTextChanged = 16675,    // the editing control (parm) changed or may have changed its text
    MSG_CtlEditDone = 16676,       // MSGS_CtlEditDone*: an in-place edit was committed
    MSG_CtlChildDlgDone = 16679,
    MSG_CtlWindow = 16680,
    MSG_CtlGetDraw = 16681,
    MSG_CtlSetDraw = 16682,
    MSG_CtlGetFrameStyle = 16683,
    MSG_CtlSetFrameStyle = 16684,
    MSG_CtlUpdate = 16685,
    MSG_CtlSetTooltip = 16687,
    MSG_CtlNoOp1 = 16688,
    MSG_CtlNoOp2 = 16689,
    MSG_CtlSetDoc = 16690,
    MSG_CtlGetDoc = 16691,
    MSG_CtlSetClosing = 16692,
    MSG_CtlHasFocus = 16693,
    MSG_CtlParentChanged = 16694,
    MSG_CtlIsTabStop = 16699,
    MSG_CtlSetColor = 16700,       // MSGS_CtlSetColor*
    MSG_CtlGetColor4 = 16701,
    MSG_CtlSetColor4 = 16702,
    MSG_CtlSetColor3 = 16703,
    MSG_CtlGetTag = 16705,
    MSG_CtlSetTag = 16706,
    MSG_CtlIsControl = 16707,
    MSG_CtlInvalidateLoc = 16708,
    MSG_CtlLastDocClosed = 16710,
    MSG_CtlChanged = 16711,        // bool reframe
    MSG_CtlCanDraw = 16712,        // bool
    MSG_CtlIsDrawable = 16713,
    MSG_CtlGetChildArea = 16714,
    MSG_CtlGetInnerRect = 16715,
    MSG_CtlReframeParent = 16716,
    MSG_CtlUseUIStyle = 16718,
    MSG_CtlReqDlgEnd = 16725,
    MSG_CtlReqDlgTab = 16726,
};

// Object kinds of controls (MSG_DbOType).
enum : uint32_t {
    DBOTYPE_WINDOW = 0x30001,
    DBOTYPE_CONTAINER = 0x30003,
    DBOTYPE_BUTTON = 0x30008,
    DBOTYPE_LABEL = 0x30009,
    DBOTYPE_CANVAS = 0x3001A,
    DBOTYPE_DIALOG = 0x3001D,
    DBOTYPE_ICON = 0x3002B,
};

// Placement rules of CTRLLOC.
enum : uint32_t {
    CTRLLOC_ALL = 0,
    CTRLLOC_LEFT = 1,
    CTRLLOC_TOP = 2,
    CTRLLOC_RIGHT = 3,
    CTRLLOC_BOTTOM = 4,
    CTRLLOC_CENTERED = 5,
    CTRLLOC_PARENT = 0x10,
    CTRLLOC_SCALED = 0x11,
    CTRLLOC_WINDOW = 0x12,
    CTRLLOC_ARECT = 0x13,
};

struct MSGS_CtlFindXY {
    int32_t x;
    int32_t y;
};

struct MSGS_CtlTooltip {
    uint32_t word;
    int32_t x;
    int32_t y;
};

struct MSGS_CtlSetColor {
    uint32_t color;
    uint32_t index;
};

// What a control tells its notify target.
struct MSGS_CtlNotify {
    uint32_t id;
    IMObject* sender;
    uint32_t value;
};

// What an in-place editor tells its owner when Tab or Enter commits it.
struct MSGS_CtlEditDone {
    IMObject* editor;
    uint16_t key;
};

// The dialog's focus step request, posted with a copy of this record.
struct MSGS_CtlReqDlgTab {
    uint32_t id;
    IMObject* control;
};

class PANEKIT_API IControl : public CDbObject {
public:
    IControl(IMObject* parent, uint32_t id) : CDbObject(parent, id) {}

    void CtlResize(RECT* area) { Msg(MSG_CtlResize, area); }
    void CtlLocate(RECT* area) { Msg(MSG_CtlLocate, area); }
    IControl* CtlFindXY(int32_t x, int32_t y)
    {
        MSGS_CtlFindXY m{x, y};
        return static_cast<IControl*>(Msg(MSG_CtlFindXY, &m));
    }
    bool CtlKey(uint32_t code) { return MsgBool(Msg(MSG_CtlKey, MsgParm(code))); }
    void CtlDraw() { Msg(MSG_CtlDraw, nullptr); }
    void CtlShow(bool on) { Msg(MSG_CtlShow, MsgParmBool(on)); }
    void CtlSetLoc(const CTRLLOC* loc) { Msg(MSG_CtlSetLoc, const_cast<CTRLLOC*>(loc)); }
    RECT* CtlGetRect() { return static_cast<RECT*>(Msg(MSG_CtlGetRect, nullptr)); }
    IWindow* CtlWindow() { return static_cast<IWindow*>(Msg(MSG_CtlWindow, nullptr)); }
    IDraw* CtlGetDraw() { return static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr)); }
    void CtlSetDraw(IDraw* d) { Msg(MSG_CtlSetDraw, d); }
    IMObject* CtlSetNotify(IMObject* target) { return static_cast<IMObject*>(Msg(MSG_CtlSetNotify, target)); }
    IMObject* CtlGetNotify() { return static_cast<IMObject*>(Msg(MSG_CtlGetNotify, nullptr)); }
    RECT* CtlGetChildArea() { return static_cast<RECT*>(Msg(MSG_CtlGetChildArea, nullptr)); }
    RECT* CtlGetInnerRect() { return static_cast<RECT*>(Msg(MSG_CtlGetInnerRect, nullptr)); }
    void CtlSetColor(uint32_t color, uint32_t index)
    {
        MSGS_CtlSetColor m{color, index};
        Msg(MSG_CtlSetColor, &m);
    }
};
