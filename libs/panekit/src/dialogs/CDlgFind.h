#pragma once
// The owner of the find dialog: the text to look for in field 110 and two
// buttons. It reports once, when the dialog ends, with the code of the last
// action, and gives the keyboard focus back to the control that had it when
// the owner was made. The replace dialog's owner (CDlgReplace) is this one
// with a second field and its own report.

#include <cstdint>

#include "panekit/controls/IEditCtl.h"
#include "panekit/dialogs/FindDlgs.h"

class CDlgFind : public IDialog {
public:
    CDlgFind(IMObject* asker, void* data, const char16_t* title);
    ~CDlgFind() override;

    void* Msg(MSGDISPATCH) override;

    void* OnInit(MSGP);
    void* OnSetup(MSGP);
    void* OnButton(MSGP);
    void* OnEnter(MSGP);
    void* OnEnd();
    void* ToDialog(uint32_t id);

protected:
    // What the replace owner adds: its field at init, its setup item, the
    // Enter of its field, reading its field at the end and its report.
    virtual void InitMore() {}
    virtual bool SetupMore(const MSGS_DlgAskSetup&) { return false; }
    virtual bool EnterMore(const MSGS_EditText&) { return false; }
    virtual void TakeMore() {}
    virtual void Report();

    // Item 0 or the replace item: the field shows the text and takes the
    // focus; a null text changes nothing, as the field cannot be hidden.
    static void SetupField(IMObject* field, const char16_t* text);
    static void ReadField(IMObject* field, IStr* into);
    static void SetText(IStr* into, const char16_t* text);

    // A control is not counted here: its window releases it when it closes,
    // whatever else holds it. It is remembered with the id of its window,
    // which no other window is ever given, and counts again only while that
    // window is open and still holds it. Anything else (the application, an
    // object of the caller's own) is kept as it is.
    struct Held {
        IMObject* obj = nullptr;
        uint32_t windowId = 0;   // 0: no control
    };
    static Held Remember(IMObject* obj);
    // The object, or null when it was a control that has gone since.
    static IMObject* StillThere(const Held& held);

    IMObject* m_dialog = nullptr;   // the dialog control; the window owns it
    Held m_asker;
    void* m_data;
    IStr* m_title = nullptr;
    IStr* m_find = nullptr;
    IMObject* m_findEdit = nullptr;
    uint32_t m_code = DLGFIND_CLOSED;

private:
    IMObject* m_label = nullptr;
    IMObject* m_button120 = nullptr;
    IMObject* m_button130 = nullptr;
    Held m_keyTarget;   // a control or the application
    uint8_t m_sent = 0;
};
