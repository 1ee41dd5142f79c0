#pragma once
// The window manager (slot 3, hWinMgr): it receives every mouse packet and
// key code the input translator makes and routes them to controls, keeps the
// mouse capture, the tracker, hot keys and the hover and tooltip timers.
// IWinMgr is a view; every method sends one fixed id. The ids are declared
// in basekit/protocol/WinMgrMsgs.h.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/CmdMsgs.h"
#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/EntMsgs.h"
#include "basekit/protocol/ToolsMsgs.h"
#include "basekit/protocol/WinMgrMsgs.h"
#include "panekit/controls/IControl.h"
#include "panekit/docs/IDocMgr.h"    // MSG_DMgrLoadDoc and its record
#include "panekit/core/Export.h"
#include "panekit/fonts/IIntFontMgr.h"   // MSG_WinMgrReloadResources

class IWindow;

constexpr uint32_t MSGC_WINMGR = 0x3A00;

// The codes of a mouse packet.
enum MOUSECODE : int32_t {
    MC_NONE = 0,
    MC_LDOWN = 2,
    MC_LUP = 3,
    MC_RDOWN = 4,
    MC_RUP = 5,
    MC_MOVE = 6,
    MC_LDRAG = 7,
    MC_RDRAG = 8,
    MC_LEAVE = 9,
    MC_MDOWN = 10,
    MC_MUP = 11,
    MC_MDRAG = 12,
    MC_WHEEL = 13,
    MC_LDBLCLK = 14,
    MC_RDBLCLK = 15,
};

// Key codes of MSG_CtlKey beside plain characters.
enum KEYCODE : uint32_t {
    KEY_BACK = 8,
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_ESC = 27,
    KEY_DEL = 127,
    KEY_UP = 0xF001,
    KEY_DOWN = 0xF002,
    KEY_LEFT = 0xF003,
    KEY_RIGHT = 0xF004,
    KEY_HOME = 0xF005,
    KEY_END = 0xF006,
    KEY_PGUP = 0xF007,
    KEY_PGDN = 0xF008,
    KEY_INSERT = 0xF009,
    KEY_PRINT = 0xF00A,
    KEY_HELP = 0xF00C,
    KEY_F1 = 0xF101,
    KEY_F16 = 0xF110,
};

// Cursor numbers: 1 to 15 are frame edge masks (1 top, 2 right, 4 bottom,
// 8 left; 15 moves).
enum CURSORID : uint32_t {
    CSR_NONE = 0,
    CSR_WAIT = 7,
    CSR_HAND = 10,
    CSR_NO = 11,
    CSR_ARROW = 13,
    CSR_IBEAM = 14,
    CSR_MOVE = 15,
    CSR_HELP = 16,
    CSR_BLUEARROW = 17,
    CSR_ARROW2 = 31,
};

// The mouse packet: nine words.
struct MOUSEPKT {
    int32_t code;          // MOUSECODE
    int32_t x, y;          // client pixels of the window
    int32_t wheel;         // wheel delta for MC_WHEEL
    IMObject* control;     // the receiver of the event
    IWindow* window;       // the window that got the event
    uint32_t time;         // the loop's last message time
    int32_t sx, sy;        // the same point on the screen
};

struct MSGS_WinMgrMapPoint {
    IMObject* control;
    tagPOINT* point;
};

struct MSGS_WinMgrFit {
    int32_t* x;
    int32_t* y;
    int32_t* w;
    int32_t* h;
};

struct MSGS_WinMgrPoint {
    int32_t x;
    int32_t y;
};

struct MSGS_WinMgrHover {
    IWindow* window;
    uint32_t word;
};

// Where a window stands now in the stacking order.
enum WINSTACKEVENT : uint32_t {
    WSE_CREATED = 1,   // new windows come up on top
    WSE_SHOWN = 2,
    WSE_RAISED = 3,
    WSE_FOCUSED = 4,
    WSE_CLOSED = 5,    // out of the order
};

struct MSGS_WinMgrStack {
    IMObject* window;
    uint32_t event;    // WINSTACKEVENT
};

// The key is pointer-sized: owners key their group by their own address.
struct MSGS_WinMgrCloseGroup {
    uintptr_t key;
    IMObject* object;   // an object, or a control for the window forms
};

struct MSGS_WinMgrFrameVersion {
    uint32_t word;
    int32_t out[2];
};

struct MSGS_WinMgrRectPoint {
    const RECT* rect;
    int32_t x;
    int32_t y;
};

struct MSGS_WinMgrPaintFrame {
    IMObject* window;
    IMObject* draw;       // IDraw
    IMObject* doc;
    const RECT* rect;
    IMObject* menuBar;
    uint32_t kind;        // WINTYPE
    uint32_t frameColor;
    uint8_t frameworkFrame;
    uint8_t maximised;
};

struct MSGS_WinMgrPaintCaptionButtons {
    IMObject* window;
    IMObject* draw;       // IDraw
    const RECT* rect;
    uint32_t color;
    uint8_t maximised;
};

struct MSGS_WinMgrContextMenu {
    IMObject* control;
    int32_t x;
    int32_t y;
    uint32_t menuSet;     // 0: the control's document names it
    uint32_t menu;        // 0: the control's document names it
};

struct MSGS_WinMgrPopupMenu {
    IMObject* control;
    IMObject* target;     // the popup's user word: offered the chosen command first
    int32_t x;
    int32_t y;
    uint32_t menuSet;
    uint32_t menu;
};

struct MSGS_WinMgrRaise {
    IWindow* window;
    uint32_t reason;
};

struct MSGS_WinMgrAddHotKey {
    uint16_t key;
    uint8_t shift;
    uint8_t ctrl;
    uint8_t alt;
    uint8_t spare[3];
    IMObject* target;
    uint32_t message;
};

struct MSGS_WinMgrMousePos {
    IMObject* control;
    tagPOINT* out;
};

struct MSGS_WinMgrReplay {
    IMObject* control;
    int32_t code;
};

class PANEKIT_API IWinMgr : public IMObject {
public:
    void WinMgrMouse(MOUSEPKT* p) { Msg(MSG_WinMgrMouse, p); }
    bool WinMgrKey(uint32_t code) { return MsgBool(Msg(MSG_CtlKey, MsgParm(code))); }
    IMObject* WinMgrSetCapture(IMObject* c) { return static_cast<IMObject*>(Msg(MSG_WinMgrSetCapture, c)); }
    IMObject* WinMgrGetCapture() { return static_cast<IMObject*>(Msg(MSG_WinMgrGetCapture, nullptr)); }
    IMObject* WinMgrSetTracker(IMObject* t) { return static_cast<IMObject*>(Msg(MSG_WinMgrSetTracker, t)); }
    void WinMgrSetCursor(uint32_t id) { Msg(MSG_WinMgrSetCursor, MsgParm(id)); }
    void WinMgrClientToScreen(IMObject* control, tagPOINT* p)
    {
        MSGS_WinMgrMapPoint m{control, p};
        Msg(MSG_WinMgrClientToScreen, &m);
    }
    void WinMgrScreenToClient(IMObject* control, tagPOINT* p)
    {
        MSGS_WinMgrMapPoint m{control, p};
        Msg(MSG_WinMgrScreenToClient, &m);
    }
    void WinMgrFitToMonitor(int32_t* x, int32_t* y, int32_t* w, int32_t* h)
    {
        MSGS_WinMgrFit m{x, y, w, h};
        Msg(MSG_WinMgrFitToMonitor, &m);
    }
    bool WinMgrIsCtrlDown() { return MsgBool(Msg(MSG_WinMgrIsCtrlDown, nullptr)); }
    bool WinMgrIsShiftDown() { return MsgBool(Msg(MSG_WinMgrIsShiftDown, nullptr)); }
    const char16_t* WinMgrGetClassName()
    {
        return static_cast<const char16_t*>(Msg(MSG_WinMgrGetClassName, nullptr));
    }
    void WinMgrSetClassName(const char16_t* name) { Msg(MSG_WinMgrSetClassName, const_cast<char16_t*>(name)); }
};

// The window manager of this process, or null before InitWinApp.
inline IWinMgr* KvWinMgr()
{
    return GPObj<IWinMgr>(hWinMgr);
}
