#pragma once
// The owner of a dialog that asks for a sheet name: an edit field (110)
// and buttons whose release ends the dialog with a result code. When the
// dialog ends the owner reports the code and the name to its asker, in the
// form of the framework's question box, and releases itself.
//
// The owner switches the command prompt box off while its dialog is shown
// and on again exactly once: when the dialog ends, or as soon as its asker
// lets go of it, since the command line is then the user's again.

#include <cstdint>
#include <span>

#include <panekit.h>

// A button of the layout and the code its release gives.
struct SheetNameButton {
    uint32_t id;
    uint32_t code;
};

class CDlgSheetName : public IDialog {
public:
    ~CDlgSheetName() override;

    void* Msg(MSGDISPATCH) override;

    // Builds the dialog from the plug-in's layout text; false when no
    // dialog could be shown (nothing was sent to the asker).
    bool Start();

protected:
    CDlgSheetName(IMObject* asker, uint32_t layout, std::span<const SheetNameButton> buttons);

private:
    void* OnInit(MSGP);
    void* OnEnter();
    void* OnButton(MSGP);
    void* OnEnd();
    void* OnSetup(MSGP);
    void* OnSetAsker(MSGP);
    void* ToDialog(uint32_t id);
    void PromptBack();

    IMObject* m_dialog = nullptr;   // the dialog control; its window owns it
    IMObject* m_asker;              // not held
    IStr* m_name;                   // owned
    IMObject* m_edit = nullptr;
    uint32_t m_code = 0;
    uint32_t m_layout;
    std::span<const SheetNameButton> m_buttons;
    uint8_t m_promptOwed = 0;       // the prompt box is off on this dialog's account
    uint8_t m_ended = 0;
};
