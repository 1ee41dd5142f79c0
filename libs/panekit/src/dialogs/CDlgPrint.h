#pragma once
// The owner of the print dialog: the print manager fills and serves the
// printer controls; "Print" and "Cancel" go to the asker, the object that
// prints. One at a time: a second request gives the open dialog the new
// document.

#include <basekit.h>

#include "panekit/dialogs/AppDialogs.h"

class CDlgPrint : public IDialog {
public:
    CDlgPrint(IMObject* asker, IMObject* document);
    ~CDlgPrint() override;

    void* Msg(MSGDISPATCH) override;

    static CDlgPrint* Open() { return s_open; }

private:
    void* OnInit(MSGP);
    void* OnEnd();
    void* OnSetDoc(MSGP);
    void* OnUpdate();
    void* OnDraw();
    void* OnSelChanged(MSGP);
    void* OnEnter(MSGP);
    void* OnButton(MSGP);

    static inline CDlgPrint* s_open = nullptr;

    IMObject* m_dialog = nullptr;   // the dialog control; the window owns it
    IMObject* m_doc;                // not counted
    IMObject* m_asker;              // not counted
};
