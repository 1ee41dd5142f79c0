#pragma once
// The multi-line text controls (message class 0x49): the plain multi-line
// edit and text controls, and the editors that share their interface. A
// plain control shows and edits an IStr its owner may hand over; it never
// copies that string, so the owner reads the edited text from it.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"
#include "panekit/print/IPrintMgr.h"

constexpr uint32_t MSGC_MLTEXT = 0x4900;

enum : uint32_t {
    MSG_MLTextIsMLText = 18688,       // -> 1
    MSG_MLTextSetText = 18689,        // IStr* (not owned, no reference added)
    MSG_MLTextGetText = 18690,        // -> IStr*
    MSG_MLTextSetReadOnly = 18691,    // bool
    MSG_MLTextSetSel = 18692,         // MSGS_MLTextSetSel*
    MSG_MLTextSetTopLine = 18693,     // i32: the first shown line
    MSG_MLTextIsTextEdit = 18698,     // -> 1 from the text editor
    MSG_MLTextLoad = 18699,           // IStr*: the editors take a copy
    MSG_MLTextStore = 18700,          // IStr* target: the editors fill it
    MSG_MLTextShowChar = 18701,       // character index to scroll into view
};


constexpr uint32_t DBOTYPE_MLTEXT = 0x30012;

struct MSGS_MLTextSetSel {
    int32_t start;   // < 0: 0
    int32_t end;     // < 0 or past the text: its length
};

class PANEKIT_API IMLTextCtl : public CControl {
public:
    IMLTextCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    bool MLTextIsMLText() { return MsgBool(Msg(MSG_MLTextIsMLText, nullptr)); }
    void MLTextSetText(IStr* text) { Msg(MSG_MLTextSetText, text); }
    IStr* MLTextGetText() { return static_cast<IStr*>(Msg(MSG_MLTextGetText, nullptr)); }
    void MLTextSetReadOnly(bool on) { Msg(MSG_MLTextSetReadOnly, MsgParmBool(on)); }
    void MLTextSetSel(int32_t start, int32_t end)
    {
        MSGS_MLTextSetSel m{start, end};
        Msg(MSG_MLTextSetSel, &m);
    }
    void MLTextSetTopLine(int32_t line) { Msg(MSG_MLTextSetTopLine, MsgParm(uint32_t(line))); }
    bool MLTextLoad(IStr* text) { return MsgBool(Msg(MSG_MLTextLoad, text)); }
    bool MLTextStore(IStr* target) { return MsgBool(Msg(MSG_MLTextStore, target)); }
};

// The plain multi-line edit (reports to its notify target) and text control
// (reports nothing), each made as the last child of the parent, which owns
// it. A non-null text is the string the control edits from then on: it is
// not copied and no reference is added, so the caller keeps it alive for the
// control's life; null makes an empty string the control owns. Null without
// a parent or a location.
PANEKIT_API IMLTextCtl* MakeMLEdit(IMObject* parent, uint32_t id, const CTRLLOC* loc, IStr* text);
PANEKIT_API IMLTextCtl* MakeMLText(IMObject* parent, uint32_t id, const CTRLLOC* loc, IStr* text);

// ---- Quick print -------------------------------------------------------------
// The text controls print their text on the default printer without the
// print dialog through the print manager (slot 15).

// The face the text controls print in.
inline constexpr char16_t kQuickPrintFace[] = u"Arial";

inline void QuickPrint(IMObject* printMgr, IStr* text, int32_t linesPerPage)
{
    if (!printMgr)
        return;
    MSGS_PrintMgrQuickPrint m{text, kQuickPrintFace, linesPerPage};
    printMgr->Msg(MSG_PrintMgrQuickPrint, &m);
}
