#pragma once
// The owner of the HTML and URL message boxes (see panekit/dialogs/HtmlBoxes.h):
// hands its web control the address or the text once the dialog is built.

#include <basekit.h>

#include "panekit/dialogs/HtmlBoxes.h"

class CDlgHTMLMsg : public IDialog {
public:
    // One of the texts stays empty; both are copied.
    CDlgHTMLMsg(const char16_t* html, const char16_t* url);
    ~CDlgHTMLMsg() override;

    void* Msg(MSGDISPATCH) override;

    // The layout of the box in the framework's resource script.
    static constexpr uint32_t kLayout = 148;

private:
    void* OnInit(MSGP);
    void* OnEnd();

    IMObject* m_dialog = nullptr;   // the dialog control; its window owns it
    IMObject* m_web = nullptr;      // the web control, a child of the dialog
    IStr* m_html = nullptr;         // owned
    IStr* m_url = nullptr;          // owned
};
