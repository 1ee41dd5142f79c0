#pragma once
// The reorder-sheets dialog: the drawing's sheets in a list (110) whose
// items the user drags to new places. The apply button (130) puts the
// sheets at the start of the drawing's "Entities" list in the order shown;
// the cancel button (120), like closing the dialog, changes nothing.
//
// The list keeps each sheet's object id, never a pointer: the sheets are
// looked up again when the order is applied, and one that has gone
// meanwhile is passed by. Two sheets of one name (as an old file may hold)
// keep an item each.

#include <cstdint>

#include <panekit.h>

class CDlgReorderSheets final : public IDialog {
public:
    explicit CDlgReorderSheets(IMObject* document);
    ~CDlgReorderSheets() override;

    void* Msg(MSGDISPATCH) override;

    // Builds the dialog from the plug-in's layout text; false when no
    // dialog could be shown.
    bool Start();

private:
    void* OnInit(MSGP);
    void* OnSheet(MSGP);
    void* OnButton(MSGP);
    void* OnEnd();
    void* ToDialog(uint32_t id);
    void ApplyOrder();
    // The sheet of an id in the drawing's "Entities" list, or null.
    IMObject* SheetOfId(uint32_t id);
    void PromptBack();

    IMObject* m_doc;                // not held
    IMObject* m_dialog = nullptr;   // the dialog control; its window owns it
    IListCtl* m_list = nullptr;
    uint32_t m_code = 0;
    uint32_t m_count = 0;           // sheets listed
    uint8_t m_promptOwed = 0;
    uint8_t m_ended = 0;
};

// The dialog shown over the document's sheets; null when none could be
// shown. The dialog changes the drawing itself and reports to nobody: the
// asker is not kept.
IDialog* MakeDlgReorderSheets(IMObject* document, IMObject* asker);
