#pragma once
// The owner of a document's properties dialog: a property sheet the drawing
// plug-in fills with its pages (every message the owner does not answer
// goes on to the sheet). It opens on the page shown last, remembers the
// sheet's page-list width in the session, and ends when its document goes.

#include <string>

#include <basekit.h>

#include "panekit/dialogs/AppDialogs.h"

class CDlgDocProps : public IDialog {
public:
    CDlgDocProps(IMObject* document, const char16_t* startPage);
    ~CDlgDocProps() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnInit(MSGP);
    void* OnEnd();
    void* OnStartName();
    void* OnPageShown(MSGP);
    void* OnDocClosed(MSGP);
    void* ToSheet(MSGDISPATCH);

    // The title of the page shown last, across dialogs.
    static inline std::u16string s_lastPage;

    IMObject* m_dialog = nullptr;   // the dialog control; the window owns it
    IMObject* m_doc;                // not counted: the dialog ends when it goes
    IMObject* m_sheet = nullptr;    // property sheet 4001
    std::u16string m_startPage;     // empty: the sheet's first page
};
