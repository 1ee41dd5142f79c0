#pragma once
// The in-place text editor: edits the text of a text-bearing entity inside
// the drawing. The entity keeps drawing itself, but draws its text through
// the editor, which adds the caret and the selection and has the drawing
// record where each character landed so that the mouse can place the
// caret. The text-editing command makes the editor and feeds it the mouse
// and the keys; while the editor lives it sits in slot 91
// (hActiveTextEdit), so that the canvas can ask it to repaint.

#include <cstdint>

#include <panekit.h>

#include "drawkit/core/Export.h"
#include "drawkit/entity/EntityServices.h"
#include "drawkit/entity/IEntity.h"
#include "drawkit/geoproc/IGeoProc.h"

enum : uint32_t {
    MSG_TxEditMouse = 33025,   // MOUSEPKT* -> TXEDIT_FINISHED when editing ends, else 0
    MSG_TxEditKey = 33026,     // key code -> TXEDIT_*
    MSG_TxEditDraw = 33027,    // MSGS_TxEditDraw* -> 0
    MSG_TxEditBind = 33028,    // MSGS_TxEditBind* -> 0
    // To the edited entity: its text is about to be edited in place (it
    // binds the duplicate it makes next to the editor), and editing ended.
    MSG_TxEditBegin = 33224,
    MSG_TxEditEnd = 33225,
};

// What the mouse and the keys answer.
enum : uint32_t {
    TXEDIT_GOON = 0,
    TXEDIT_CANCELLED = 1,      // Esc: the text is as it was passed in
    TXEDIT_FINISHED = 2,
};

// The key that selects the whole text (Ctrl+A).
constexpr uint32_t kTxEditSelectAll = 1;

// The processor to draw into and the fields of its text record that the
// caller decides; the editor adds the selection and the character-box index.
struct MSGS_TxEditDraw {
    IGeoProc* gp;
    IMObject* font;
    double height;
    IStr* text;
    double* rect;
    uint8_t unused;
    uint32_t layoutMode;
};

struct MSGS_TxEditBind {
    IEntity* ent;
    IStr* text;
};

class DRAWKIT_API IGTextEdit : public IMObject {
public:
    uint32_t TxEditMouse(MOUSEPKT* pkt) { return MsgU32(Msg(MSG_TxEditMouse, pkt)); }
    uint32_t TxEditKey(uint32_t key) { return MsgU32(Msg(MSG_TxEditKey, MsgParm(key))); }
    void TxEditDraw(MSGS_TxEditDraw* m) { Msg(MSG_TxEditDraw, m); }
    void TxEditBind(IEntity* ent, IStr* text)
    {
        MSGS_TxEditBind m{ent, text};
        Msg(MSG_TxEditBind, &m);
    }
};

// A new editor of the entity's text, which is edited in place: its line
// ends become LF and its field marks (U+F200) are taken out; Esc puts back
// the text as it was passed in. With enterEnds set, Enter always ends the
// editing, else Shift+Enter types a line break. Null without an entity or a
// text.
DRAWKIT_API IGTextEdit* MakeGTextEdit(IEntity* ent, IStr* text, bool enterEnds);
