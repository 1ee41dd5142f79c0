#pragma once
// The symbol picker: the symbol definitions of a document as pictures, the
// one clicked told to the asker with its name. Only one is open at a time
// (a new one closes the one before), and the command prompt stays off while
// it is: symbols are picked with the mouse, not typed. An unanswered asker
// hears the empty answer when the picker goes.

#include <cstdint>

#include <panekit.h>

#include "drawkit/dialogs/SelectDlgs.h"

class CDlgPickSym : public IDialog {
public:
    static constexpr uint32_t kLayout = 140;

    CDlgPickSym(IDocFile* doc, IMObject* asker);
    ~CDlgPickSym() override;

    void* Msg(MSGDISPATCH) override;

    // The picker open now, or null.
    static CDlgPickSym* Open();
    // Makes the picker the open one and builds its dialog; false when the
    // layout makes none (the asker is then not told).
    bool Start();

private:
    void* OnInit(MSGP);
    void* OnEnd();
    void* OnSetAsker(MSGP);
    void* OnClose();
    void* OnPicked(MSGP);
    void Answer(IMObject* symbol, const char16_t* name);

    static CDlgPickSym* s_open;     // the one picker the program shows

    IDocFile* m_doc;                // not counted
    IMObject* m_dialog = nullptr;   // the window owns it
    IMObject* m_thumbs = nullptr;
    IMObject* m_asker;              // not counted
    uint8_t m_answered = 0;
    uint8_t m_ending = 0;
};
