#include "mail/CEMailSvc.h"

#include <new>
#include <string_view>
#include <vector>

#include "basekit/protocol/NetMsgs.h"
#include "basekit/strings/NoCase.h"
#include "hostkit/Utf.h"
#include "mail/CEMail.h"
#include "mail/MailReply.h"
#include "mail/MimeText.h"
#include "net/NetErrorText.h"
#include "net/NetReply.h"
#include "net/NetSocket.h"
#include "net/WorkerGate.h"

namespace {

constexpr int32_t kSubmissionPort = 587;   // SMTP that turns secure with STARTTLS
constexpr int32_t kSmtpsPort = 465;        // SMTP secure from the start
constexpr int32_t kPop3sPort = 995;        // POP3 secure from the start
constexpr int32_t kPop3Port = 110;         // POP3 that turns secure with STLS
constexpr uint32_t kMaxMessages = 100000;  // messages one receive retrieves
constexpr int32_t kFirstReplyCode = 100;   // below: the worker's own stage codes
constexpr size_t kMaxShownReply = 2048;    // of a refusal's text in the result's detail

// The 8-bit form of a text as it goes out: units above 255 become "_".
std::string MailNarrow(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char16_t c : s)
        out += c > 255 ? '_' : char(c);
    return out;
}

bool HasLineBreak(const std::u16string& s) { return s.find_first_of(u"\r\n") != std::u16string::npos; }

// An address that can stand between "<" and ">" of a command: no blanks,
// controls or angle brackets that would add to the command.
bool PlainAddress(const std::string& a)
{
    if (a.empty())
        return false;
    for (unsigned char c : a)
        if (c <= ' ' || c == '<' || c == '>' || c == 127)
            return false;
    return true;
}

// The addresses of a To or CC text: items split at "," or ";" outside
// quotes, each the part in angle brackets or the item itself. False when
// an item is no address.
bool RecipientAddresses(const std::u16string& text, std::vector<std::string>* out)
{
    const std::string t = hk::Utf16ToUtf8(text);
    std::vector<std::string> items(1);
    bool quoted = false;
    for (char c : t) {
        if (c == '"')
            quoted = !quoted;
        if (!quoted && (c == ',' || c == ';'))
            items.emplace_back();
        else
            items.back() += c;
    }
    for (std::string item : items) {
        const size_t open = item.rfind('<');
        if (open != std::string::npos) {
            const size_t close = item.find('>', open);
            if (close == std::string::npos || item.find_first_not_of(" \t", close + 1) != std::string::npos)
                return false;
            item = item.substr(open + 1, close - open - 1);
        }
        const size_t a = item.find_first_not_of(" \t");
        if (a == std::string::npos)
            continue;   // an empty item between separators
        item = item.substr(a, item.find_last_not_of(" \t") - a + 1);
        if (!PlainAddress(item))
            return false;
        out->push_back(item);
    }
    return true;
}

// The display name as a header's phrase: quoted when it is ASCII, else
// encoded words.
std::string DisplayPhrase(const std::u16string& name)
{
    bool ascii = true;
    for (char16_t c : name)
        ascii = ascii && c >= 32 && c < 127;
    if (!ascii)
        return mimetext::HeaderWord(name);
    std::string q = "\"";
    for (char16_t c : name) {
        if (c == '"' || c == '\\')
            q += '\\';
        q += char(c);
    }
    return q + "\"";
}

std::string CredBase64(const std::string& bytes)
{
    std::string b = mimetext::Base64Lines(bytes.data(), bytes.size());
    std::string out;
    for (char c : b)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

IStr* MailStrOf(const std::string& bytes)
{
    const std::u16string wide = mimetext::Widen(bytes);
    return MakeStr(wide.c_str(), uint32_t(wide.size()));
}

// Resolves a server text: 0 and the address, or the resolver's failure.
bool ResolveServer(const MailServer& s, uint32_t* address)
{
    if (s.port < 0 || s.host.empty())
        return false;
    int32_t error = 0;
    *address = netsock::HostAddress(s.host.c_str(), &error);
    return *address != 0;
}

} // namespace

CEMailSvc::CEMailSvc(const MailAccount& account, std::u16string to, std::u16string cc, bool hasCC, IMObject* mail,
                     IMObject* replyTo, IData* result, IMsgQueue* queue)
    : m_account(account), m_to(std::move(to)), m_cc(std::move(cc)), m_hasCC(hasCC), m_mail(mail),
      m_replyTo(replyTo), m_result(result), m_queue(queue)
{
}

CEMailSvc::CEMailSvc(const MailAccount& account, IMObject* replyTo, bool deleteEach, IData* spare, IMsgQueue* queue)
    : m_account(account), m_replyTo(replyTo), m_result(spare), m_queue(queue),
      m_deleteEach(deleteEach)
{
}

CEMailSvc::~CEMailSvc()
{
    // A POP3 session still open is ended politely; nothing waits for the
    // answer.
    if (m_pop3.IsOpen())
        m_pop3.Send("QUIT\r\n");
    m_pop3.Close();
    m_smtp.Close();
    if (m_result)
        m_result->Release();
    // The queue's thread runs this destructor: another thread ends it.
    if (m_queue)
        Gate().Retire(m_queue);
}

void* CEMailSvc::Msg(uint32_t id, void* /*parm*/)
{
    if (id != MSG_NetEMailSendWork && id != MSG_NetEMailReceiveWork)
        return nullptr;
    if (m_result)
        m_result->DataClear();
    int32_t code = NETERR_NOTALLOWED;
    if (Gate().Enter())
        code = id == MSG_NetEMailSendWork ? Send() : Receive();
    if (id == MSG_NetEMailSendWork) {
        End(code);
    } else {
        if (m_result) {
            m_result->Release();
            m_result = nullptr;
        }
        if (code != 0)
            PostReceived(code, nullptr);
    }
    // Finished once this worker let go of everything it held.
    Release();
    Gate().Finished();
    return nullptr;
}

void CEMailSvc::End(int32_t code)
{
    if (!m_result)
        return;
    if (!m_reply.empty())
        m_result->DataSetErrorStr(MailStrOf(m_reply));
    if (code != 0 && !m_result->DataGetDetail())
        m_result->DataSetDetail(ObjRef<IStr>(FailureText(code)).Get());
    netreply::Post(m_result, code, m_replyTo, 0);
    m_result = nullptr;
}

IStr* CEMailSvc::FailureText(int32_t code) const
{
    // A server that refused says why in its own words: those are shown.
    const bool refused = code == NETMAIL_REFUSED || (code == m_smtpCode && code >= kFirstReplyCode);
    if (!refused || m_reply.empty())
        return MailErrorText(code);
    std::string text;
    for (size_t i = 0; i < m_reply.size() && text.size() < kMaxShownReply; ++i) {
        const char c = m_reply[i];
        if (c == '\r')
            continue;
        text += (c == '\n' || uint8_t(c) >= 0x20) ? c : ' ';
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return MailStrOf(text);
}

void CEMailSvc::PostReceived(int32_t code, IMObject* mail)
{
    IData* r = MakeData();
    if (!r) {
        if (mail)
            mail->Release();
        return;
    }
    if (!m_reply.empty())
        r->DataSetErrorStr(MailStrOf(m_reply));
    if (code != 0)
        r->DataSetDetail(ObjRef<IStr>(FailureText(code)).Get());
    r->DataSetParm(mail);
    auto* mq = static_cast<IMsgQueue*>(pgp[hMsgQueue]);
    r->DataSetCode(code);
    if (!m_replyTo || !mq || !mq->MQPost(m_replyTo, MSG_NetReply, 0, r)) {
        // Nobody takes it: the message goes with the result.
        if (mail)
            mail->Release();
        r->Release();
    }
}

int32_t CEMailSvc::Pop3Command(const std::string& line, const std::string& shown, bool* positive)
{
    *positive = false;
    if (!m_pop3.IsOpen())
        return NETMAIL_SENDFAILED;
    m_command = shown;
    if (m_pop3.Send(line + "\r\n") != 0)
        return NETMAIL_SENDFAILED;
    std::string reply;
    if (m_pop3.ReadPop3Line(&reply) != 0)
        return NETMAIL_NOREPLY;
    m_reply = reply;
    *positive = !reply.empty() && reply[0] == '+';
    return 0;
}

int32_t CEMailSvc::Pop3Login(bool* loggedIn)
{
    *loggedIn = false;
    // A plain relay gets no credential: there is no login.
    if (m_account.plain)
        return 0;
    if (m_account.pop3Server.empty())
        return 0;
    const MailServer s = ParseMailServer(m_account.pop3Server);
    uint32_t address = 0;
    if (!ResolveServer(s, &address))
        return NETMAIL_NOREPLY;
    const int32_t port = s.port ? s.port : kPop3sPort;
    const bool stls = port == kPop3Port;
    const int32_t open = m_pop3.Open(address, port, !stls, s.host);
    if (open != 0)
        return open == NETERR_SECURE ? int32_t(NETERR_SECURE) : int32_t(NETERR_NOCONNECT);
    std::string greeting;
    if (m_pop3.ReadPop3Line(&greeting) != 0)
        return NETMAIL_NOREPLY;
    m_reply = greeting;
    if (greeting.empty() || greeting[0] != '+') {
        m_pop3.Close();
        return 0;
    }
    bool ok = false;
    if (stls) {
        // The password goes only over the secure channel.
        if (int32_t r = Pop3Command("STLS", "STLS", &ok))
            return r;
        if (!ok || m_pop3.Secure(s.host) != 0)
            return NETERR_SECURE;
    }
    if (int32_t r = Pop3Command("USER " + hk::Utf16ToUtf8(m_account.pop3User), "USER " + hk::Utf16ToUtf8(m_account.pop3User), &ok))
        return r;
    if (!ok)
        return 0;
    if (int32_t r = Pop3Command("PASS " + hk::Utf16ToUtf8(m_account.pop3Password), "PASS ****", &ok))
        return r;
    *loggedIn = ok;
    return 0;
}

int32_t CEMailSvc::SmtpCommand(const std::string& line, const std::string& shown, int32_t expect)
{
    m_command = shown;
    // A command that cannot go or whose reply does not come ends with that
    // stage, never with the code of an earlier reply (a 250 that had
    // accepted the command before it).
    if (m_smtp.Send(line) != 0)
        return NETMAIL_SENDFAILED;
    std::string reply;
    if (m_smtp.ReadSmtp(&reply) != 0)
        return NETMAIL_NOREPLY;
    m_reply = reply;
    m_smtpCode = mailreply::SmtpCode(reply);
    return m_smtpCode == expect ? 0 : (m_smtpCode ? m_smtpCode : NETMAIL_NOREPLY);
}

// The login after the secure EHLO: PLAIN when offered, else LOGIN; none
// when the server asks for none.
int32_t CEMailSvc::SmtpLogin(const std::string& ehlo)
{
    std::string mechanisms;
    if (!mailreply::SmtpHas(ehlo, "AUTH", &mechanisms))
        return 0;
    for (char& c : mechanisms)
        c = kvtext::FoldUpper(c);
    auto offers = [&](const std::string& m) {
        size_t at = 0;
        while ((at = mechanisms.find(m, at)) != std::string::npos) {
            const bool start = at == 0 || mechanisms[at - 1] == ' ';
            const size_t end = at + m.size();
            if (start && (end == mechanisms.size() || mechanisms[end] == ' ' || mechanisms[end] == '\r'))
                return true;
            at = end;
        }
        return false;
    };
    const std::string user = hk::Utf16ToUtf8(m_account.smtpUser.empty() ? m_account.pop3User : m_account.smtpUser);
    const std::string password = hk::Utf16ToUtf8(m_account.pop3Password);
    if (offers("PLAIN"))
        return SmtpCommand("AUTH PLAIN " + CredBase64(std::string(1, '\0') + user + std::string(1, '\0') + password) + "\r\n",
                           "AUTH PLAIN ****", 235);
    if (offers("LOGIN")) {
        if (int32_t r = SmtpCommand("AUTH LOGIN\r\n", "AUTH LOGIN", 334))
            return r;
        if (int32_t r = SmtpCommand(CredBase64(user) + "\r\n", "****", 334))
            return r;
        return SmtpCommand(CredBase64(password) + "\r\n", "****", 235);
    }
    // No way the account can log in: nothing is sent in its place.
    return NETERR_SECURE;
}

int32_t CEMailSvc::Send()
{
    // Line ends in a recipient, the sender or the name would add commands
    // or header lines: the send ends before any connection.
    std::vector<std::string> rcpt;
    if (HasLineBreak(m_to) || HasLineBreak(m_cc) || HasLineBreak(m_account.address) || HasLineBreak(m_account.displayName) ||
        !RecipientAddresses(m_to, &rcpt) || (m_hasCC && !RecipientAddresses(m_cc, &rcpt)) || rcpt.empty())
        return NETERR_NOTALLOWED;
    const std::string from = hk::Utf16ToUtf8(m_account.address);
    if (!from.empty() && !PlainAddress(from))
        return NETERR_NOTALLOWED;

    bool loggedIn = false;
    if (int32_t r = Pop3Login(&loggedIn))
        return r;
    if (m_pop3.IsOpen()) {
        bool ok = false;
        if (Pop3Command("QUIT", "QUIT", &ok) == 0 && ok)
            m_pop3.Close();
    }

    if (m_account.smtpServer.empty())
        return NETMAIL_NOSERVER;
    const MailServer s = ParseMailServer(m_account.smtpServer);
    uint32_t address = 0;
    if (!ResolveServer(s, &address))
        return NETMAIL_NOSMTPHOST;
    int32_t port = s.port;
    if (port == 0 && m_account.plain && netsock::ServicePort("smtp", &port) != 0)
        return NETMAIL_NOSMTPPORT;
    if (port == 0)
        port = kSubmissionPort;
    const bool implicit = !m_account.plain && port == kSmtpsPort;
    const int32_t open = m_smtp.Open(address, port, implicit, s.host);
    if (open != 0)
        return open == NETERR_SECURE ? int32_t(NETERR_SECURE) : int32_t(NETERR_NOCONNECT);
    std::string greeting;
    if (m_smtp.ReadSmtp(&greeting) != 0)
        return NETMAIL_NOREPLY;
    m_reply = greeting;
    m_smtpCode = mailreply::SmtpCode(greeting);
    if (m_smtpCode != 220)
        return m_smtpCode ? m_smtpCode : NETMAIL_NOREPLY;

    const std::u16string& a = m_account.address;
    const size_t at = a.find(u'@');
    const std::string ehlo = "EHLO " + MailNarrow(at == std::u16string::npos ? a : a.substr(at + 1)) + "\r\n";
    if (int32_t r = SmtpCommand(ehlo, ehlo.substr(0, ehlo.size() - 2), 250))
        return r;
    if (!m_account.plain) {
        if (!implicit) {
            // Without a secure channel no credential and no mail go.
            if (!mailreply::SmtpHas(m_reply, "STARTTLS"))
                return NETERR_SECURE;
            if (int32_t r = SmtpCommand("STARTTLS\r\n", "STARTTLS", 220))
                return r;
            if (m_smtp.Secure(s.host) != 0)
                return NETERR_SECURE;
            if (int32_t r = SmtpCommand(ehlo, ehlo.substr(0, ehlo.size() - 2), 250))
                return r;
        }
        if (int32_t r = SmtpLogin(m_reply))
            return r;
    }
    if (int32_t r = SmtpCommand("MAIL FROM:<" + from + ">\r\n", "MAIL FROM:<" + from + ">", 250))
        return r;
    for (const std::string& to : rcpt)
        if (int32_t r = SmtpCommand("RCPT TO:<" + to + ">\r\n", "RCPT TO:<" + to + ">", 250))
            return r;
    if (int32_t r = SmtpCommand("DATA\r\n", "DATA", 354))
        return r;

    ObjRef<IStr> data(MakeStr());
    ObjRef<IStr> to(MakeStr(m_to.c_str()));
    ObjRef<IStr> cc(m_hasCC ? MakeStr(m_cc.c_str()) : nullptr);
    if (!data || !to || !m_mail)
        return NETMAIL_SENDFAILED;
    std::string fromLine = "From: ";
    if (!m_account.displayName.empty())
        fromLine += DisplayPhrase(m_account.displayName) + " ";
    fromLine += "<" + from + ">\r\n";
    const std::u16string wideFrom = mimetext::Widen(fromLine);
    data->StrAppend(wideFrom.c_str());
    MSGS_NetEMailWrite write{data.Get(), to.Get(), cc.Get()};
    m_mail->Msg(MSG_NetEMailWrite, &write);
    // The message goes narrow from the written text itself, which the
    // result then takes over: with a large attachment every whole copy of
    // the message counts.
    const std::string wire = MailNarrow(std::u16string_view(data->StrText(), data->StrLength()));
    if (m_result)
        m_result->DataSetStr(data.Detach());
    data.Reset(nullptr);
    if (int32_t r = SmtpCommand(wire, "(the message)", 250))
        return r;
    // The message is accepted: the send is done, whatever QUIT answers.
    const std::string accepted = m_reply;
    if (SmtpCommand("QUIT\r\n", "QUIT", 221) != 0)
        m_reply = accepted;
    return 0;
}

int32_t CEMailSvc::Receive()
{
    // The login's password never goes in the clear.
    if (m_account.plain)
        return NETERR_NOTALLOWED;
    if (m_account.pop3Server.empty())
        return NETMAIL_NOSERVER;
    bool loggedIn = false;
    if (int32_t r = Pop3Login(&loggedIn))
        return r;
    if (!m_pop3.IsOpen())
        return NETMAIL_NOREPLY;
    if (!loggedIn)
        return NETMAIL_REFUSED;
    bool ok = false;
    if (int32_t r = Pop3Command("STAT", "STAT", &ok))
        return r;
    uint32_t count = 0;
    if (!ok)
        return NETMAIL_REFUSED;
    if (!mailreply::Pop3Count(m_reply, kMaxMessages, &count))
        return NETERR_TOOLARGE;
    for (uint32_t i = 1; i <= count; ++i) {
        const std::string retr = "RETR " + std::to_string(i);
        m_command = retr;
        if (m_pop3.Send(retr + "\r\n") != 0)
            return NETMAIL_SENDFAILED;
        std::string answer;
        const int32_t got = m_pop3.ReadPop3Multi(&answer);
        if (got != 0)
            return got == NETERR_TOOLARGE ? int32_t(NETERR_TOOLARGE) : int32_t(NETMAIL_NOREPLY);
        const size_t status = mailreply::Pop3LineEnd(answer);
        m_reply = answer.substr(0, status);
        if (answer.empty() || answer[0] != '+')
            return NETMAIL_REFUSED;
        const std::string message = mailreply::Pop3Message(answer);
        answer.clear();
        auto* mail = new (std::nothrow) CEMail(reinterpret_cast<const uint8_t*>(message.data()), message.size());
        if (!mail)
            return NETMAIL_NOREPLY;
        PostReceived(0, mail);
        if (m_deleteEach) {
            if (int32_t r = Pop3Command("DELE " + std::to_string(i), "DELE " + std::to_string(i), &ok))
                return r;
            if (!ok)
                return NETMAIL_REFUSED;
        }
    }
    // The end mark.
    PostReceived(0, nullptr);
    if (Pop3Command("QUIT", "QUIT", &ok) == 0 && ok)
        m_pop3.Close();
    return 0;
}
