#pragma once
// The owner of the about dialog: the program's picture, its version and the
// framework's build date. One at a time.

#include <basekit.h>

#include "panekit/dialogs/AppDialogs.h"

class CDlgAbout : public IDialog {
public:
    CDlgAbout();
    ~CDlgAbout() override;

    void* Msg(MSGDISPATCH) override;

    // The open about dialog's owner, or null.
    static CDlgAbout* Open() { return s_open; }

private:
    void* OnInit(MSGP);
    void* OnEnd();
    void* OnSetTitle(MSGP);
    static IImage* ProgramImage();
    static const char16_t* Title();

    static inline CDlgAbout* s_open = nullptr;

    IMObject* m_dialog = nullptr;   // the dialog control; the window owns it
    IMObject* m_image = nullptr;
    IMObject* m_version = nullptr;
    IMObject* m_date = nullptr;
    IMObject* m_ok = nullptr;
};
