#pragma once
// The owner of the text edit dialog: the caller's string is edited in place
// in a rich-text control, and the edited object hears the caller's message
// with the text after every change. The dialog follows the object when a
// copy replaces it and ends when the object or its document goes.

#include <cstdint>
#include <string>

#include <basekit.h>

#include "panekit/dialogs/AppDialogs.h"

class CDlgTextEdit : public IDialog {
public:
    CDlgTextEdit(IStr* text, IMObject* object, uint32_t msg, const char16_t* title);
    ~CDlgTextEdit() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnInit(MSGP);
    void* OnEnd();
    void* OnTextChanged();
    void* OnRetarget(MSGP);
    void* OnDocClosed(MSGP);
    void* OnEntErased(MSGP);
    void* OnEntReplaced(MSGP);
    void TakeObject(IMObject* object);
    void ShowText();
    void EndDialog();

    IMObject* m_dialog = nullptr;   // the dialog control; the window owns it
    IMObject* m_object;             // not counted; may be null
    IMObject* m_doc = nullptr;      // the object's document, to find it again
    uint32_t m_objectId = 0;
    IStr* m_text;                   // the caller's, not owned
    uint32_t m_msg;
    IMObject* m_edit = nullptr;     // rich-text control 600
    std::u16string m_title;         // empty: the layout's
};
