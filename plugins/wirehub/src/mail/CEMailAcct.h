#pragma once
// One e-mail account: the user's mail settings, kept in a small text file
// of its own that only the user may read ("%UserAppData/" + name +
// ".email.ini"), read and written whole. Its texts stay valid while it
// lives. The password stays in the file, which the login needs; nothing
// else of the program shows or logs it.

#include <basekit.h>

#include <string>

// What a mail worker takes of an account, copied on the requesting thread
// so that the account may be edited while the worker runs.
struct MailAccount {
    std::u16string displayName, address, pop3Server, pop3User, pop3Password, smtpServer, smtpUser;
    bool plain = false;   // "Security:Plain": no secure channel and no credential sent
};

class CEMailAcct : public IMObject {
public:
    CEMailAcct();
    ~CEMailAcct() override;

    void* Msg(uint32_t id, void* parm) override;

    MailAccount Copy() const;

    // The account's fields in the file's order, with their keys.
    enum Field { kDisplayName, kPOP3Server, kPOP3User, kPOP3Password, kSMTPServer, kAddress, kSMTPUser, kSecurity,
                 kFieldCount };

private:
    bool Load(const char16_t* path);
    bool Save(const char16_t* name);
    void Set(Field f, const char16_t* text);
    void SetLogin(const char16_t* text);
    const char16_t* Domain();
    void Report(void* parm);
    std::u16string Value(Field f) const;

    IStr* m_fields[kFieldCount] = {};
    ObjRef<IStr> m_path;
    std::u16string m_domain;
};
