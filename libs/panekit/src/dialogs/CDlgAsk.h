#pragma once
// The owner of the ask box: a question, an optional answer field and two
// buttons; it reports the user's choice to the asker exactly once. The
// command manager's prompt box is off while it exists.

#include <cstdint>

#include "panekit/dialogs/StdBoxes.h"

class CDlgAsk : public IDialog {
public:
    CDlgAsk(IMObject* asker, void* data);
    ~CDlgAsk() override;

    void* Msg(MSGDISPATCH) override;

    void* OnInit(MSGP);
    void* OnSetup(MSGP);
    void* OnButton(MSGP);
    void* OnEnter();
    void* OnEnd();
    void* ToDialog(uint32_t id);

    void SetTexts(const char16_t* title, const char16_t* question);

private:
    void Report(uint32_t code, const char16_t* answer);
    void TakeAnswer();

    IMObject* m_dialog = nullptr;   // the dialog control; the window owns it
    IMObject* m_asker;              // not counted
    void* m_data;
    IStr* m_title = nullptr;
    IStr* m_question = nullptr;
    IStr* m_answer = nullptr;
    IMObject* m_edit = nullptr;
    IMObject* m_button120 = nullptr;
    IMObject* m_button130 = nullptr;
    uint32_t m_code = DLGASK_CLOSED;
    uint8_t m_sent = 0;
    uint8_t m_promptWasOn = 0;
};
