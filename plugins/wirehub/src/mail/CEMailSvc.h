#pragma once
// The worker of one mail request, on its own worker queue: sending a
// message through the account's SMTP server, preceded by a login at its
// POP3 server, or retrieving every waiting message from the POP3 server.
// Both run over checked secure connections and log in unless the account
// chose a plain local relay, in which case no credential is sent at all.

#include <basekit.h>

#include <string>

#include "mail/CEMailAcct.h"
#include "mail/MailConn.h"

class CEMailSvc : public IMObject {
public:
    // A send: the texts are copies; the mail object must live until the
    // reply (its holder keeps it). result and queue are taken over.
    CEMailSvc(const MailAccount& account, std::u16string to, std::u16string cc, bool hasCC, IMObject* mail,
              IMObject* replyTo, IData* result, IMsgQueue* queue);
    // A receive; spare is the result of a receive that could not start,
    // let go with the worker.
    CEMailSvc(const MailAccount& account, IMObject* replyTo, bool deleteEach, IData* spare, IMsgQueue* queue);
    ~CEMailSvc() override;

    void* Msg(uint32_t id, void* parm) override;

    // The last command as a transcript would keep it: the password and the
    // login's answer masked.
    const std::string& Command() const { return m_command; }

private:
    int32_t Send();
    int32_t Receive();
    // 0 when the login ran or was not needed, else the stage code that
    // stopped it; a refusal by the server is no failure.
    int32_t Pop3Login(bool* loggedIn);
    int32_t Pop3Command(const std::string& line, const std::string& shown, bool* positive);
    int32_t SmtpCommand(const std::string& line, const std::string& shown, int32_t expect);
    int32_t SmtpLogin(const std::string& ehlo);
    void PostReceived(int32_t code, IMObject* mail);
    // The detail a failure's result carries: the refusing server's reply, or
    // the words for the code.
    IStr* FailureText(int32_t code) const;
    void End(int32_t code);

    MailAccount m_account;
    std::u16string m_to, m_cc;
    bool m_hasCC = false;
    IMObject* m_mail = nullptr;
    IMObject* m_replyTo;
    IData* m_result = nullptr;
    IMsgQueue* m_queue;
    bool m_deleteEach = false;
    MailConn m_smtp, m_pop3;
    int32_t m_smtpCode = 0;     // the last SMTP reply's code
    std::string m_reply;        // the last reply's text
    std::string m_command;      // the last command, masked
};
