// Sending and receiving mail against the loopback mail peers: the secure
// channel and the login always come before any credential or mail, every
// recipient gets its own RCPT, and faulty or hostile servers end a request
// with its code and never a hang.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "HttpFixture.h"
#include "hostkit/Utf.h"

namespace {

// Each test writes an account file into the peer's folder, sends or receives through the hub, and
// then reads what the loopback mail peer recorded. Replies arrive asynchronously in catcher, so
// the helpers count the replies before a request and wait for new ones.
class MailDialogue : public HttpFixture {
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        // Several cases below use peers that never answer and expect NETMAIL_NOREPLY. The send
        // must end on this idle bound instead of hanging past WaitFor's wait.
        Limits().idleMs = 2000;
    }
    // An account read from a file, as the program reads it.
    IMObject* Account(const std::string& smtp, const std::string& pop3, const std::string& password = "s3cret pw",
                      const char* security = "TLS", const std::string& pop3User = "ann",
                      const std::string& smtpUser = "", const std::string& address = "ann@example.test")
    {
        // The same path is rewritten on every call, so the account always reads the values of the
        // latest call. Each field is a "Key:value" line ending in CRLF, the layout that a saved
        // account file has.
        const std::string path = s_peer->Dir() + "/acct.email.ini";
        std::ofstream(path, std::ios::binary)
            << "DisplayName:Ann Example\r\nPOP3Server:" << pop3 << "\r\nPOP3UserName:" << pop3User << "\r\nPOP3Password:"
            << password << "\r\nSMTPServer:" << smtp << "\r\nEMailAddress:" << address << "\r\nSMTPUserName:"
            << smtpUser << "\r\nSecurity:" << security << "\r\n";
        const std::u16string wide = hk::Utf8ToUtf16(path);
        // The path goes in as UTF-16, and Msg's parameter is a non-const pointer. The caller owns
        // the returned account, and each test wraps it in ObjRef.
        return static_cast<IMObject*>(net->Msg(MSG_NetEMailAcctNew, const_cast<char16_t*>(wide.c_str())));
    }
    static std::string At(int port) { return "127.0.0.1:" + std::to_string(port); }
    // What the peer recorded; it writes its record as the session ends,
    // which may be just after the client's end.
    std::string Peer(const std::string& name)
    {
        const std::string path = s_peer->Dir() + "/" + name;
        // Polls until the file exists. A record left by an earlier session would satisfy this at
        // once, which is why tests call Forget before the session they check.
        WaitFor([&] { return std::ifstream(path).good(); });
        std::ifstream in(s_peer->Dir() + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // std::remove fails quietly when the file does not exist, so forgetting a record that was
    // never written is harmless.
    void Forget(const std::string& name) { std::remove((s_peer->Dir() + "/" + name).c_str()); }

    // One send to its end: the reply.
    IData* Send(IMObject* account, const char16_t* to, const char16_t* cc = nullptr)
    {
        // The attachment bytes include 0, 0xFF and the sequence CRLF "." CRLF, which would end the
        // DATA section if sent raw. The first test checks that they go as Base64.
        MSGS_NetEMailNew made{u"Plan", u"The drawing is attached."};
        ObjRef<IMObject> mail(static_cast<IMObject*>(net->Msg(MSG_NetEMailNew, &made)));
        const uint8_t bytes[] = {0, 1, 2, 0xFF, '\r', '\n', '.', '\r', '\n'};
        ObjRef<IArray> file(MakeArrayCopy(bytes, sizeof bytes));
        MSGS_NetEMailAddPart part{file.Get(), u"plan.kvd"};
        mail->Msg(MSG_NetEMailAddPart, &part);
        ObjRef<IStr> toS(MakeStr(to));
        // A null cc leaves the ObjRef empty, and the send receives a null cc string.
        ObjRef<IStr> ccS(cc ? MakeStr(cc) : nullptr);
        // Counting first lets the wait pick out this send's reply even when earlier sends in a
        // loop have left replies in catcher.
        const size_t before = catcher.replies.size();
        MSGS_NetEMailSend send{account, toS.Get(), ccS.Get(), 0, mail.Get(), &catcher, MakeData()};
        // A return of 1 means the send was accepted; its result arrives later as a reply in
        // catcher.
        EXPECT_EQ(MsgU32(net->Msg(MSG_NetEMailSend, &send)), 1u);
        EXPECT_TRUE(WaitFor([&] { return catcher.replies.size() > before; }));
        // Returns null when no reply came within WaitFor's bound, and every caller asserts against
        // null.
        return catcher.replies.size() > before ? catcher.replies.back() : nullptr;
    }
    static std::string DetailText(IData* d)
    {
        // DetailText and ErrorText both return "" when the reply or its string is null, so a
        // missing text shows up as a mismatch rather than a crash.
        IStr* s = d ? d->DataGetDetail() : nullptr;
        return s ? Ascii(std::u16string(s->StrText(), s->StrLength())) : "";
    }
    static std::string ErrorText(IData* d)
    {
        IStr* s = d ? d->DataGetError() : nullptr;
        return s ? Ascii(std::u16string(s->StrText(), s->StrLength())) : "";
    }
};

TEST_F(MailDialogue, AMailGoesOverTheSecureChannelAfterTheLoginToEveryRecipient)
{
    // Both records are removed so that Peer waits for this session's writes.
    Forget("smtp-good.txt");
    Forget("pop3.txt");
    ObjRef<IMObject> a(Account(At(P().smtpGood), At(P().pop3)));
    // The recipients come as a bare address, a display name with angle brackets, and a quoted name
    // that holds a comma. The comma inside quotes must not split the cc address, so exactly three
    // RCPT lines are expected.
    IData* r = Send(a.Get(), u"x@example.test, Bob <y@example.test>", u"\"Cee, C\" <z@example.test>");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->DataGetCode(), 0) << ErrorText(r);
    // rfind(x, 0) == 0 tests that the text starts with x. Even on success, the error text holds
    // the server's last reply, the 221 to QUIT.
    EXPECT_EQ(ErrorText(r).rfind("221", 0), 0u) << ErrorText(r);
    // The POP3 login came first, over TLS (the peer answers only over TLS).
    EXPECT_EQ(Peer("pop3.txt"), "DELE \n");
    const std::string record = Peer("smtp-good.txt");
    // Only the first EHLO and STARTTLS come before the "[tls]" mark. EHLO is repeated after the
    // handshake, AUTH comes only inside TLS, and EHLO names the domain of the sender's address.
    const std::string expected =
        "EHLO example.test\nSTARTTLS\n[tls] EHLO example.test\n[tls] AUTH PLAIN AGFubgBzM2NyZXQgcHc=\n"
        "[tls] MAIL FROM:<ann@example.test>\n[tls] RCPT TO:<x@example.test>\n[tls] RCPT TO:<y@example.test>\n"
        "[tls] RCPT TO:<z@example.test>\n[tls] DATA\nRCPTS <x@example.test> <y@example.test> <z@example.test>\n"
        "[tls] QUIT\n";
    EXPECT_EQ(record, expected);
    // What went is what the result carries, the From line first.
    const std::string data = Peer("data-good.eml");
    EXPECT_EQ(data.rfind("From: \"Ann Example\" <ann@example.test>\r\n", 0), 0u) << data.substr(0, 200);
    EXPECT_NE(data.find("CC: \"Cee, C\" <z@example.test>\r\n"), std::string::npos);
    EXPECT_NE(data.find("AAEC/w0KLg0K"), std::string::npos);   // the attachment's bytes in Base64
    const std::string payload = Ascii(TextOf(r));
    ASSERT_GE(payload.size(), 5u);
    // The reply's text is the data text followed by the ".\r\n" terminator. Dropping its last
    // three characters must leave exactly what the peer stored.
    EXPECT_EQ(payload.substr(0, payload.size() - 3), data);   // the data text ends with ".\r\n"
}

TEST_F(MailDialogue, FaultyServersAndUnsafeInputEndTheSendWithTheirCode)
{
    // address and detail have defaults, so most cases omit them. A case with a null script is
    // rejected before any session and has no record to read.
    struct Case {
        const char* name;
        int port;
        const char* script;          // the peer's record to read, or null
        const char16_t* to;
        std::string password;
        const char* security;
        int32_t code;
        const char* recordHas;       // a line the record must hold, or null
        const char* recordLacks;     // text the record must not hold, or null
        const char* address = "ann@example.test";
        const char* detail = nullptr;   // what the user is shown, when it matters here
    };
    constexpr char kNoAnswer[] = "The mail server did not answer";
    // The STARTTLS cases check that the record has no AUTH at all, so no credential went out in
    // the clear. The CR, LF, extra-parameter and empty-list cases must stop with NETERR_NOTALLOWED
    // before any command is sent.
    const Case cases[] = {
        {"login only", P().smtpLoginOnly, "loginonly", u"x@example.test", "s3cret pw", "TLS", 0,
         "[tls] (login lines)", "AUTH PLAIN"},
        {"no STARTTLS: no credential", P().smtpNoStartTls, "nostarttls", u"x@example.test", "s3cret pw", "TLS",
         NETERR_SECURE, "EHLO example.test", "AUTH"},
        {"untrusted certificate", P().smtpUntrusted, "untrusted", u"x@example.test", "s3cret pw", "TLS",
         NETERR_SECURE, "STARTTLS", "AUTH"},
        {"250 then no 221", P().smtpNo221, "no221", u"x@example.test", "s3cret pw", "TLS", 0, "[tls] DATA",
         nullptr},
        {"550 at RCPT", P().smtpGood, "good", u"refused@example.test", "s3cret pw", "TLS", 550,
         "[tls] RCPT TO:<refused@example.test>", "DATA", "ann@example.test", "550 no such user"},
        {"wrong password", P().smtpGood, "good", u"x@example.test", "wrong", "TLS", 535, "[tls] AUTH PLAIN",
         "MAIL", "ann@example.test", "535 no"},
        {"a login never answered is no 250", P().smtpSilentAuth, "silentauth", u"x@example.test", "s3cret pw",
         "TLS", NETMAIL_NOREPLY, "[tls] AUTH PLAIN", "MAIL", "ann@example.test", kNoAnswer},
        {"a plain relay gets no credential", P().smtpPlain, "plain", u"x@example.test", "s3cret pw", "Plain", 0,
         "MAIL FROM:<ann@example.test>", "AUTH"},
        {"CR in a recipient", P().smtpGood, nullptr, u"x@example.test\rRCPT TO:<evil@x>", "s3cret pw", "TLS",
         NETERR_NOTALLOWED, nullptr, nullptr},
        {"LF in a recipient", P().smtpGood, nullptr, u"x@example.test\n", "s3cret pw", "TLS", NETERR_NOTALLOWED,
         nullptr, nullptr},
        {"parameters after an address", P().smtpGood, nullptr, u"x@example.test> NOTIFY=NEVER", "s3cret pw", "TLS",
         NETERR_NOTALLOWED, nullptr, nullptr},
        {"nobody to send to", P().smtpGood, nullptr, u" , ", "s3cret pw", "TLS", NETERR_NOTALLOWED, nullptr,
         nullptr},
        {"an address without @ is named whole in EHLO", P().smtpGood, "good", u"x@example.test", "s3cret pw", "TLS",
         0, "[tls] EHLO localpart", nullptr, "localpart"},
        {"a server that never greets", P().plain, nullptr, u"x@example.test", "s3cret pw", "TLS", NETMAIL_NOREPLY, nullptr,
         nullptr, "ann@example.test", kNoAnswer},
    };
    for (const Case& c : cases) {
        // The record is removed only when this case reads it, so that Peer waits for this case's
        // session.
        if (c.script)
            Forget(std::string("smtp-") + c.script + ".txt");
        // The POP3 server is empty, so no POP3 login runs before the send.
        ObjRef<IMObject> a(Account(At(c.port), "", c.password, c.security, "ann", "", c.address));
        IData* r = Send(a.Get(), c.to);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->DataGetCode(), c.code) << c.name << ": " << ErrorText(r);
        // Every failing send must carry a detail text for the user, even where the case does not
        // name that text.
        if (c.code != 0) {
            EXPECT_NE(r->DataGetDetail(), nullptr) << c.name;
        }
        if (c.detail) {
            EXPECT_EQ(DetailText(r), c.detail) << c.name;
        }
        if (!c.script)
            continue;
        // Several cases share the "good" peer, and Forget above ensures that this record comes
        // from this case.
        const std::string record = Peer(std::string("smtp-") + c.script + ".txt");
        if (c.recordHas) {
            EXPECT_NE(record.find(c.recordHas), std::string::npos) << c.name << "\n" << record;
        }
        if (c.recordLacks) {
            EXPECT_EQ(record.find(c.recordLacks), std::string::npos) << c.name << "\n" << record;
        }
    }
}

TEST_F(MailDialogue, TheSendEndsWithTheStageThatFailed)
{
    // A socket that is bound and never listened on refuses connections.
    const int closed = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(closed, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    socklen_t len = sizeof sa;
    getsockname(closed, reinterpret_cast<sockaddr*>(&sa), &len);
    const int refused = ntohs(sa.sin_port);
    struct Case {
        const char* name;
        std::string smtp, pop3;
        int32_t code;
    };
    // Port 99999 is outside the 16-bit range, so that server text names no host. A POP3 connect
    // failure stops the send with NETERR_NOCONNECT. A POP3 login that is refused ("nobody" is
    // unknown) still lets the send go on with 0.
    const Case cases[] = {
        {"no SMTP server", "", "", NETMAIL_NOSERVER},
        {"a server text that is no name", "127.0.0.1:99999", "", NETMAIL_NOSMTPHOST},
        {"no connection", At(refused), "", NETERR_NOCONNECT},
        {"the POP3 login cannot connect", At(P().smtpGood), At(refused), NETERR_NOCONNECT},
        {"a refused POP3 login does not stop the send", At(P().smtpGood), At(P().pop3), 0},
    };
    for (const Case& c : cases) {
        // The POP3 server knows no "nobody"; the SMTP server logs "ann" in.
        ObjRef<IMObject> a(Account(c.smtp, c.pop3, "s3cret pw", "TLS", "nobody", "ann"));
        IData* r = Send(a.Get(), u"x@example.test");
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->DataGetCode(), c.code) << c.name << ": " << ErrorText(r);
    }
    // Closed only after every case, so the refused port stays taken throughout.
    close(closed);
}

// Each receive reply that carries a mail holds that mail object in its parm, and the test must
// release it.
class MailReceive : public MailDialogue {
protected:
    void TearDown() override
    {
        // Replies with a null parm, the end mark and failures, have nothing to release.
        for (IData* d : catcher.replies)
            if (auto* mail = static_cast<IMObject*>(d->DataGetParm()))
                mail->Release();
        MailDialogue::TearDown();
    }
    // Every reply of one receive, up to its end mark or failure.
    std::vector<IData*> Receive(IMObject* account, bool deleteEach)
    {
        const size_t before = catcher.replies.size();
        // The flag goes as one byte: 1 deletes each mail after it is read, 0 keeps it.
        MSGS_NetEMailReceive m{account, &catcher, 0, uint8_t(deleteEach ? 1 : 0)};
        EXPECT_EQ(MsgU32(net->Msg(MSG_NetEMailReceive, &m)), 1u);
        // Waits for a last reply that is either the end mark (null parm) or a failure (nonzero
        // code). Either one ends a receive.
        EXPECT_TRUE(WaitFor([&] {
            return catcher.replies.size() > before &&
                   (catcher.replies.back()->DataGetParm() == nullptr || catcher.replies.back()->DataGetCode() != 0);
        }));
        // Nothing follows the last reply.
        WaitFor([] { return Gate().Pending() == 0; });
        // Returns only this receive's replies, starting from the count taken before it. The cast
        // gives the iterator offset a signed type.
        return std::vector<IData*>(catcher.replies.begin() + long(before), catcher.replies.end());
    }
};

TEST_F(MailReceive, TwoMailsWithDeleteComeAsThreeRepliesAndTwoDeletes)
{
    Forget("pop3.txt");
    ObjRef<IMObject> a(Account("", At(P().pop3)));
    const std::vector<IData*> got = Receive(a.Get(), true);
    // Two mails give two replies with a mail each, plus the end mark.
    ASSERT_EQ(got.size(), 3u);
    for (IData* d : got)
        EXPECT_EQ(d->DataGetCode(), 0);
    EXPECT_EQ(got[2]->DataGetParm(), nullptr);
    // With deletion on, the peer records both message numbers, 1 and 2.
    EXPECT_EQ(Peer("pop3.txt"), "DELE 1 2\n");
    auto* first = static_cast<IMObject*>(got[0]->DataGetParm());
    auto* second = static_cast<IMObject*>(got[1]->DataGetParm());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ObjRef<IStr> body(static_cast<IStr*>(first->Msg(MSG_NetEMailBody, nullptr)));
    ASSERT_TRUE(body);
    EXPECT_EQ(Ascii(std::u16string(body->StrText(), body->StrLength())), "first line\r\n.hidden dot\r\n..two dots\r\n");
    ObjRef<IStr> subject(static_cast<IStr*>(second->Msg(MSG_NetEMailSubject, nullptr)));
    EXPECT_EQ(Ascii(std::u16string(subject->StrText(), subject->StrLength())), "two");
    EXPECT_EQ(MsgU32(second->Msg(MSG_NetEMailPartCount, nullptr)), 2u);
    // Asks for the part at index 1 of the two; it holds 4 bytes.
    ObjRef<IData> part(static_cast<IData*>(second->Msg(MSG_NetEMailPart, MsgParm(1))));
    ASSERT_TRUE(part);
    IArray* bytes = part->DataGetArray();
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->ArrayCount(), 4u);
}

TEST_F(MailReceive, AFailedReceiveEndsWithOneReplyOfItsCode)
{
    struct Case {
        const char* name;
        std::string pop3;
        std::string password;
        const char* security;
        int32_t code;
        const char* detail = nullptr;
    };
    // A wrong password yields NETMAIL_REFUSED with the server's "-ERR wrong" line as the detail. A
    // STAT beyond the bound yields NETERR_TOOLARGE. "Plain" is refused with NETERR_NOTALLOWED
    // because POP3 would send the password unencrypted.
    const Case cases[] = {
        {"wrong password", At(P().pop3), "wrong", "TLS", NETMAIL_REFUSED, "-ERR wrong"},
        {"a count beyond the bound", At(P().pop3HugeStat), "s3cret pw", "TLS", NETERR_TOOLARGE},
        {"plain: the password would go in the clear", At(P().pop3), "s3cret pw", "Plain", NETERR_NOTALLOWED},
        {"no server", "", "s3cret pw", "TLS", NETMAIL_NOSERVER},
        {"an untrusted certificate", At(P().untrusted), "s3cret pw", "TLS", NETERR_SECURE},
    };
    for (const Case& c : cases) {
        ObjRef<IMObject> a(Account("", c.pop3, c.password, c.security));
        const std::vector<IData*> got = Receive(a.Get(), false);
        // Every failure yields exactly one reply, with its code and no mail.
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0]->DataGetCode(), c.code) << c.name;
        EXPECT_EQ(got[0]->DataGetParm(), nullptr) << c.name;
        if (c.detail) {
            EXPECT_EQ(DetailText(got[0]), c.detail) << c.name;
        }
    }
}

} // namespace
