#pragma once
// The owner of the verify box: asks for a confirmation and posts the answer
// (1 for "Yes", 0 otherwise) to the asker as the asker's own message.

#include <cstdint>

#include "panekit/dialogs/StdBoxes.h"

class CDlgVerify : public IDialog {
public:
    CDlgVerify(IMObject* asker, uint32_t message, const char16_t* text);

    void* Msg(MSGDISPATCH) override;

    void* OnInit(MSGP);
    void* OnEnd(MSGP);

private:
    IMObject* m_dialog = nullptr;   // the dialog control; the window owns it
    IMObject* m_asker;              // not counted
    uint32_t m_message;
    const char16_t* m_text;         // borrowed, read at the start
};
