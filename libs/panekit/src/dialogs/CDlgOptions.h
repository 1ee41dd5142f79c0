#pragma once
// The owner of the preferences dialog: its buttons write six settings of
// the session record directly, so nothing is copied back at the end. One
// at a time.

#include <basekit.h>

#include "panekit/dialogs/AppDialogs.h"

class CDlgOptions : public IDialog {
public:
    CDlgOptions();
    ~CDlgOptions() override;

    void* Msg(MSGDISPATCH) override;

    static CDlgOptions* Open() { return s_open; }

private:
    void* OnInit(MSGP);
    void* OnButton(MSGP);
    void* OnEnd();

    static inline CDlgOptions* s_open = nullptr;

    IMObject* m_dialog = nullptr;   // the dialog control; the window owns it
};
