#pragma once
// The standard boxes any part of the system opens with one call: an alert
// that shows a text, an ask box that reports the user's choice (and an
// optional typed answer) to the object that asked, a verify box that posts
// a yes or no as the caller's own message, and a status box that shows the
// last sixteen lines of a running report. Each answers its owner object,
// which lives until its dialog ends and then releases itself: the pointer a
// Make function answers is valid only until then, and the caller never
// releases it.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/CmdMsgs.h"
#include "panekit/controls/IDlgCtl.h"
#include "panekit/core/Export.h"

class IImage;

enum : uint32_t {
    MSG_DlgAddStatusLine = 17169,   // IStr*: the status box copies it
    MSG_DlgAskResult = 17263,       // MSGS_DlgAskResult*, to the asker
    MSG_DlgAskSetup = 17264,        // MSGS_DlgAskSetup*
    MSG_DlgStatusClosed = 17265,    // 0, to the status box's asker
};

// The ask box's report, valid during the call only.
struct MSGS_DlgAskResult {
    uint32_t code;            // DLGASK_*
    const char16_t* answer;   // the typed answer, or null
    void* data;               // the caller's data, untouched
};

enum : uint32_t {
    DLGASK_CLOSED = 0,        // ended otherwise
    DLGASK_BUTTON120 = 1,     // the left button ("No")
    DLGASK_BUTTON130 = 2,     // the right button ("Yes")
    DLGASK_ENTER = 3,         // Enter in the answer field
};

struct MSGS_DlgAskSetup {
    uint32_t item;            // DLGASKITEM_*
    const char16_t* text;     // null hides the item
};

enum : uint32_t {
    DLGASKITEM_EDIT = 0,
    DLGASKITEM_BUTTON120 = 1,
    DLGASKITEM_BUTTON130 = 2,
};

// An owner of a standard box: its dialog control, and the messages the
// boxes take from their callers.
class PANEKIT_API IDialog : public IMObject {
public:
    IDlgCtl* DlgGetCtl() { return static_cast<IDlgCtl*>(Msg(MSG_DlgGetCtl, nullptr)); }
    void DlgAskSetup(uint32_t item, const char16_t* text)
    {
        MSGS_DlgAskSetup m{item, text};
        Msg(MSG_DlgAskSetup, &m);
    }
    void DlgAddStatusLine(IStr* line) { Msg(MSG_DlgAddStatusLine, line); }
};

// Null when the box's layout is missing from the loaded scripts.
PANEKIT_API IDialog* MakeDlgAlert(const char16_t* title, const char16_t* text, IImage* image);
PANEKIT_API IDialog* MakeDlgAsk(IMObject* asker, void* data, const char16_t* title, const char16_t* question);
PANEKIT_API IDialog* MakeDlgVerify(const char16_t* title, const char16_t* text, IMObject* asker, uint32_t message);
PANEKIT_API IDialog* MakeDlgStatus(IMObject* asker, const char16_t* title);
