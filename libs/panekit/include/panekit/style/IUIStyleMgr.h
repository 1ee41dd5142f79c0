/*
 * Declares the vocabulary spoken with the style manager: element codes, state counts, the fixed
 * byte layout of part records and style-set blocks, the hit-test answers, and one parameter struct
 * per message. IUIStyleMgr adds no state of its own. Each wrapper builds its struct as a local,
 * passes its address with one id, and converts the answer with MsgI32, MsgU32 or a cast. The
 * struct ends when the wrapper returns, so the pointer the manager receives is only good for that
 * one send. Single integers such as a state, a code or a colour travel in the message parameter
 * itself, with no struct.
 */
#pragma once
// The user-interface style manager (slot 49, message class 0x3E): controls
// and windows never paint their frames, backgrounds, captions, rows or
// scroll bars themselves; they name an element and a state and the manager
// paints the matching part record of the current style set through the
// control's own renderer.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/UIStyleMsgs.h"
#include "panekit/controls/ITreeCtl.h"
#include "panekit/core/Export.h"
#include "panekit/window/IWinMgr.h"

class IControl;
class IImage;

constexpr uint32_t MSGC_UISTYLE = 0x3E00;

// Elements: which kind of part is painted.
enum : uint32_t {
    UIE_MENUBAR = 0,
    UIE_POPUPITEM = 1,
    UIE_BUTTON = 2,
    UIE_TREEROW = 3,
    UIE_PUSHBUTTON = 4,
    UIE_EDIT = 5,
    UIE_ICON = 6,
    UIE_GRID = 7,
    UIE_SCROLLBAR = 8,
    UIE_TOOLBAR = 9,
    UIE_SPARE = 10,
    UIE_DIALOG = 11,
    UIE_PLAIN = 12,
    UIE_POPUPWIN = 13,
    UIE_CONTAINER = 14,
    UIE_CAPTIONSTRIP = 15,
    UIE_WINDOW = 16,
};
// Elements 0-10 take a state; 11 elements times 5 states gives the 55 state records of a set.
// Elements 11-16 ignore the state.
constexpr uint32_t kUIStateElements = 11;   // elements 0-10 have a record per state
constexpr uint32_t kUIStates = 5;           // 0 normal, 1 hot, 2 pressed, 3, 4 the body
constexpr uint32_t kUISingleElements = 6;   // elements 11-16 have one record
// The body state is the last of the five, so 4 is also the highest valid state.
constexpr uint32_t kUIStateBody = 4;

// A part record: sixteen words. Elements 11-16 keep two further colours.
struct UIPARTSTYLE {
    uint32_t back;
    uint32_t border;
    uint32_t glyph;
    uint32_t bevel;
    uint32_t reserved;
    uint32_t textColor;
    uint32_t lineColor;
    uint32_t borderColor;
    uint32_t gradientMode;
    uint32_t colorA;
    uint32_t colorB;
    int32_t insetLeft, insetTop, insetRight, insetBottom;
    uint32_t flags;
};
// The part record followed by two more colours, 64 + 8 = 72 bytes; only the six single elements
// use this form.
struct UIPARTSTYLE2 {
    UIPARTSTYLE part;
    uint32_t colorC;
    uint32_t colorD;
};

// A style set block: the six single records, then the 55 state records.
constexpr size_t kUISingleRecordBytes = 72;
constexpr size_t kUIStateRecordBytes = 64;
// Worked size: 6 single records x 72 = 432 bytes, plus 11 x 5 x 64 = 3520 bytes of state records,
// gives 3952. A block handed to UIStyleAddSet must be laid out in exactly this order: singles
// first, then states.
constexpr size_t kUIStyleSetBytes =
    kUISingleElements * kUISingleRecordBytes + kUIStateElements * kUIStates * kUIStateRecordBytes;
static_assert(sizeof(UIPARTSTYLE) == kUIStateRecordBytes);
static_assert(sizeof(UIPARTSTYLE2) == kUISingleRecordBytes);
static_assert(kUIStyleSetBytes == 3952);

// The parts of a scroll bar that the hit test answers.
enum : int32_t {
    SBP_NONE = 0,
    SBP_BACKARROW = 1,
    SBP_FWDARROW = 2,
    SBP_THUMB = 3,
    SBP_PAGEBACK = 4,
    SBP_PAGEFWD = 5,
    // Kept far from the part codes 0-5 so that a miss outside the bar cannot be read as a part.
    SBP_OUTSIDE = 99,
};

// Caption hit test answers.
enum : uint32_t {
    UIHIT_OUTSIDE = 1,
    UIHIT_CAPTION = 2,
    UIHIT_CLOSE = 3,
};
// The expander hit test's answer on the box; 1 elsewhere.
constexpr uint32_t kUIHitExpander = 6;

struct MSGS_UIStyleAddSet { const char16_t* name; void* block; };
struct MSGS_UIStylePaintCtl { IMObject* control; RECT* rect; uint32_t element; };
struct MSGS_UIStyleRect { IMObject* control; RECT* rect; };
struct MSGS_UIStyleFitRect { IMObject* control; RECT* rect; RECT* area; };
struct MSGS_UIStyleGetColor { uint32_t element; uint32_t state; uint32_t index; };
struct MSGS_UIStyleBeginPaint { IMObject* control; uint32_t element; };
// The middle word is filled with 0 by UIStyleSetElement and carries nothing.
struct MSGS_UIStyleSetElement { uint32_t element; uint32_t ignored; RECT* rect; };
struct MSGS_UIStylePaintText { uint32_t state; const char16_t* text; uint32_t align; };
struct MSGS_UIStylePaintImage { uint32_t state; IImage* image; uint32_t align; };
struct MSGS_UIStylePaintLine { uint32_t state; uint32_t kind; };
struct MSGS_UIStylePaintCaption { IMObject* control; const char16_t* title; uint32_t buttons; };
struct MSGS_UIStyleCaptionHit { IMObject* control; uint32_t element; const RECT* frame; const tagPOINT* pt; uint32_t buttons; };
struct MSGS_UIStylePaintGroupBox { IMObject* control; const char16_t* title; };
struct MSGS_UIStylePaintTreeRow {
    uint32_t ignored;
    uint32_t state;
    uint32_t level;
    // Flags kept as single bytes rather than bool, so the struct layout does not depend on how
    // bool is sized.
    uint8_t expandable;
    uint8_t expanded;
    const char16_t* text;
};
struct MSGS_UIStyleHitExpander { const int32_t* x0; uint32_t level; uint8_t expandable; int32_t x; };
struct MSGS_UIStylePaintListRow {
    uint32_t ignored;
    uint32_t state;
    uint8_t showImage;
    IImage* image;
    uint8_t marked;
    const char16_t* text;
};
struct MSGS_UIStylePaintScrollBar { IMObject* bar; int32_t state; int32_t hotPart; double fraction; };
// The scroll-bar hit test reads the raw mouse packet, and dragging is 0 or 1 in a byte like the
// other flags.
struct MSGS_UIStyleHitScrollBar { IMObject* bar; const MOUSEPKT* packet; double* pos; double range; uint8_t dragging; };

// Text and image alignments.
enum : uint32_t {
    UIALIGN_LEFT = 0,
    UIALIGN_CENTER = 1,
    UIALIGN_RIGHT = 2,
    UIALIGN_WRAP = 3,
    UIALIGN_TIGHT = 4,
};

// A view of the manager: each method sends one fixed id.
class KV_EXPORT IUIStyleMgr : public IMObject {
public:
    const char16_t* UIStyleGetName() { return static_cast<const char16_t*>(Msg(MSG_UIStyleGetName, nullptr)); }
    // Only the name and block pointers are passed; the wrapper copies nothing of the 3952-byte
    // block.
    void UIStyleAddSet(const char16_t* name, void* block)
    {
        MSGS_UIStyleAddSet m{name, block};
        Msg(MSG_UIStyleAddSet, &m);
    }
    void UIStyleApply() { Msg(MSG_UIStyleApply, nullptr); }
    void UIStyleFillList(IMObject* list) { Msg(MSG_UIStyleFillList, list); }
    // The const is cast away only so the name fits the message parameter.
    void UIStyleSelect(const char16_t* name) { Msg(MSG_UIStyleSelect, const_cast<char16_t*>(name)); }
    // Background and frame share one struct, so a control names its element the same way for both
    // calls.
    int32_t UIStylePaintCtlBack(IMObject* control, RECT* r, uint32_t element)
    {
        MSGS_UIStylePaintCtl m{control, r, element};
        return MsgI32(Msg(MSG_UIStylePaintCtlBack, &m));
    }
    void UIStylePaintCtlFrame(IMObject* control, RECT* r, uint32_t element)
    {
        MSGS_UIStylePaintCtl m{control, r, element};
        Msg(MSG_UIStylePaintCtlFrame, &m);
    }
    void UIStyleInsetRect(IMObject* control, RECT* r)
    {
        MSGS_UIStyleRect m{control, r};
        Msg(MSG_UIStyleInsetRect, &m);
    }
    void UIStyleFitRect(IMObject* control, RECT* r, RECT* area)
    {
        MSGS_UIStyleFitRect m{control, r, area};
        Msg(15887, &m);
    }
    void UIStylePaintChildren(IMObject* control, RECT* r)
    {
        MSGS_UIStyleRect m{control, r};
        Msg(MSG_UIStylePaintChildren, &m);
    }
    uint32_t UIStyleGetColor(uint32_t element, uint32_t state, uint32_t index)
    {
        MSGS_UIStyleGetColor m{element, state, index};
        return MsgU32(Msg(MSG_UIStyleGetColor, &m));
    }
    IImage* UIStyleGetImage(uint32_t code) { return static_cast<IImage*>(Msg(MSG_UIStyleGetImage, MsgParm(code))); }
    void UIStyleSetTextColor(uint32_t c) { Msg(MSG_UIStyleSetTextColor, MsgParm(c)); }
    // Starts a paint for one control and element; the integer answer is passed back as received.
    int32_t UIStyleBeginPaint(IMObject* control, uint32_t element)
    {
        MSGS_UIStyleBeginPaint m{control, element};
        return MsgI32(Msg(MSG_UIStyleBeginPaint, &m));
    }
    int32_t UIStyleSetElement(uint32_t element, RECT* r)
    {
        // The rect goes in the third field, after the zeroed middle word, not next to the element.
        MSGS_UIStyleSetElement m{element, 0, r};
        return MsgI32(Msg(MSG_UIStyleSetElement, &m));
    }
    // The state goes in the parameter, so these calls take it directly rather than by pointer. It
    // is meant to be 0 to kUIStateBody.
    void UIStylePaint(uint32_t state) { Msg(MSG_UIStylePaint, MsgParm(state)); }
    void UIStyleSetRect(RECT* r) { Msg(MSG_UIStyleSetRect, r); }
    void UIStylePaintBack(uint32_t state) { Msg(MSG_UIStylePaintBack, MsgParm(state)); }
    void UIStylePaintGlyph(uint32_t state) { Msg(MSG_UIStylePaintGlyph, MsgParm(state)); }
    void UIStylePaintBorder(uint32_t state) { Msg(MSG_UIStylePaintBorder, MsgParm(state)); }
    // The text is not copied; align is one of the UIALIGN values below the struct list.
    int32_t UIStylePaintText(uint32_t state, const char16_t* text, uint32_t align)
    {
        MSGS_UIStylePaintText m{state, text, align};
        return MsgI32(Msg(MSG_UIStylePaintText, &m));
    }
    int32_t UIStylePaintImage(uint32_t state, IImage* image, uint32_t align)
    {
        MSGS_UIStylePaintImage m{state, image, align};
        return MsgI32(Msg(MSG_UIStylePaintImage, &m));
    }
    int32_t UIStylePaintIcon(uint32_t state) { return MsgI32(Msg(MSG_UIStylePaintIcon, MsgParm(state))); }
    // State and line kind are packed into a two-word struct, because both must reach the manager
    // with one send.
    int32_t UIStylePaintLine(uint32_t state, uint32_t kind)
    {
        MSGS_UIStylePaintLine m{state, kind};
        return MsgI32(Msg(MSG_UIStylePaintLine, &m));
    }
    // Sends the control and title; the manager's answer is ignored.
    void UIStylePaintGroupBox(IMObject* control, const char16_t* title)
    {
        MSGS_UIStylePaintGroupBox m{control, title};
        Msg(MSG_UIStylePaintGroupBox, &m);
    }
};

// Makes the manager, stores it in slot 49 and answers the slot's value.
PANEKIT_API IMObject* MakeUIStyleMgr();
