#pragma once
// EMAILDOC: save the drawing under the mouse and mail its file through the
// network service to a recipient the user gives in a small dialog or types
// on the command line. The outcome comes back later and is shown in an
// alert, even when the command has ended by then.
//
// Only the user's own action sends: the dialog's Send, Enter in its field,
// or a line typed at the keyboard. A line a script, a paste or a web page
// plays only fills the dialog's field.
//
// It stands on CCmd's handlers and answers only its own ids (fOwnIdsOnly):
// it waits for its recipient and then for the reply, whatever else is
// typed, so every other id is answered 0 where CCmd's defaults would end
// it or answer for it. It mails a saved file and changes no object of the
// drawing, so no rung above CCmd fits it.

#include <drawkit.h>

#include <string>

class CEMailLink;

class CCmdEMailDoc : public CCmd {
public:
    // Takes over bytes (the system object's memory) whatever happens.
    CCmdEMailDoc(IMObject* document, uint8_t* bytes, uint32_t count);
    ~CCmdEMailDoc() override;

    // Opens the recipient dialog and switches the prompt box off.
    void Begin();

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdText(MSGP) override;
    void* OnCmdRestore(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnAskResult(MSGP);
    void* OnAbort(MSGP) override;

    // Hands the mail to the network service; false when nothing was sent.
    bool Send(const std::u16string& recipient);
    // Shows text in the dialog's field, when the dialog is open.
    void FillField(const std::u16string& text);
    // Whether the line being handled was typed by the user.
    static bool TypedByUser();

    IMObject* m_doc;             // not held
    CEMailLink* m_link;          // the dialog's and the service's receiver, held
    IMObject* m_account;         // the account manager's, not held
    std::u16string m_subject;
    std::u16string m_body;
    std::u16string m_fileName;
    uint8_t* m_bytes;            // owned until handed to the mail
    uint32_t m_count;
    bool m_sent = false;

    // The recipient given last, offered next time; none at program start.
    static std::u16string s_lastRecipient;
};

IMObject* StartCmdEMailDoc();
