#pragma once
// "$REQLAYER", "$REQLSTYLE", "$REQFSTYLE" and "$REQSHEET": an entry of the
// document's layer, line-style or fill-style table, or one of its sheets,
// typed by name, picked from a drawing object that has it, or chosen in the
// table's selection dialog (Enter or the right button open it). The four
// differ only in the messages of their kind.

#include "dialogs/ChildDlgLink.h"
#include "requests/CCmdReqLine.h"

class IDialog;
class IDocFile;

// What one member of the family uses.
struct TableReqKind {
    uint32_t initMsg;        // the start value
    uint32_t findMsg;        // to the lookup document: name -> value or 0
    // The value of a picked object, 0 when it has none; false when the
    // object cannot give one (the request aborts).
    bool (*pickedValue)(IMObject* entity, uintptr_t* value);
    IDialog* (*openDialog)(IDocFile* doc, IMObject* asker, uintptr_t initial);
    uint32_t dialogMsg;      // the dialog's answer
    void* (*answerValue)(const void* answer);   // the value an answer record carries
    uint32_t resultMsg;      // to the parent
    bool pickBoxWithDialog;  // the pick box is drawn while the dialog is open
};

class CCmdReqTable : public CCmdReqLine {
public:
    explicit CCmdReqTable(const TableReqKind& kind);

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdText(MSGP) override;
    void* OnCmdMouse(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnPick();
    void* OpenDialog();
    void* OnDialogResult(MSGP);
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* d) override;

    const TableReqKind& m_kind;
    IMObject* m_lookupDoc = nullptr;    // the current canvas's document at the start, not held
    uintptr_t m_initial = 0;
    GPOINT3D m_csrPt{};
    ChildDlgLink m_dialog;
};

IMObject* StartCmdReqLayer();
IMObject* StartCmdReqLStyle();
IMObject* StartCmdReqFStyle();
IMObject* StartCmdReqSheet();
