#pragma once
// The owner of the print dialog: the print manager fills and serves the
// printer controls; "Print" and "Cancel" go to the asker, the object that
// prints. One at a time: a second request gives the open dialog the new
// document. The asker and the document are counted while the dialog is
// open, so that either may be closed by its owner before "Print" or
// "Cancel" without leaving the dialog a freed object to send to.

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
    ObjRef<IMObject> m_doc;
    ObjRef<IMObject> m_asker;
};
