/*
 * Holds one mail account's eight settings as strings and moves them to and from a key-per-line
 * text file. Load reads the file through the services object, turns every line end into LF and
 * takes each key's value from the start of its line. Save writes every field in the file's key
 * order with CRLF line ends through a private write. The Security field is kept to exactly "TLS"
 * or "Plain" on both paths. Msg hands out field texts and setters, splits a login, gives the
 * address's domain and lists the fields to a metadata editor.
 */
#include "mail/CEMailAcct.h"

#include <new>

#include "basekit/metadata/IMetadata.h"
#include "basekit/protocol/NetMsgs.h"
#include "basekit/services/Services.h"
#include "basekit/services/SvcExpandedPath.h"
#include "hostkit/Files.h"
#include "hostkit/Utf.h"

namespace {

// The file's keys in its order; "Security:" came last and is read as "TLS"
// when a file has none.
constexpr const char16_t* kKeys[CEMailAcct::kFieldCount] = {
    u"DisplayName:", u"POP3Server:", u"POP3UserName:", u"POP3Password:",
    u"SMTPServer:",  u"EMailAddress:", u"SMTPUserName:", u"Security:",
};

// The order in which the account reports its fields to an editor.
constexpr CEMailAcct::Field kShown[] = {
    CEMailAcct::kDisplayName, CEMailAcct::kAddress,    CEMailAcct::kPOP3Server, CEMailAcct::kPOP3User,
    CEMailAcct::kPOP3Password, CEMailAcct::kSMTPServer, CEMailAcct::kSMTPUser,  CEMailAcct::kSecurity,
};
// Parallel to kShown: entry i names field kShown[i] to the editor.
constexpr const char16_t* kShownKeys[] = {u"DisplayName", u"EMailAddress", u"POP3Server", u"POP3UserName",
                                          u"POP3Password", u"SMTPServer", u"SMTPUserName", u"Security"};

constexpr char16_t kTLS[] = u"TLS";
constexpr char16_t kPlain[] = u"Plain";

std::u16string AcctTextOf(IStr* s) { return s ? std::u16string(s->StrText(), s->StrLength()) : std::u16string(); }

// A value as one line of the file: a line end inside it would make a line
// of its own, such as a second "Security:".
std::u16string AcctOneLine(std::u16string v)
{
    // Each CR or LF becomes a space, so "a\nSecurity:Plain" stays one value.
    for (char16_t& c : v)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return v;
}

std::u16string AcctFilePath(const char16_t* name)
{
    // An empty folder gives an empty path, which makes Save fail. A null or empty name becomes
    // "default", and the name "work" gives the folder plus "work.email.ini".
    const std::u16string folder = SvcExpandedPath(u"%UserAppData/");
    if (folder.empty())
        return folder;
    return folder + (name && *name ? name : u"default") + u".email.ini";
}

} // namespace

CEMailAcct::CEMailAcct() : m_path(MakeStr())
{
    for (IStr*& f : m_fields)
        f = MakeStr();
    // Every field starts empty except Security, which starts as TLS.
    Set(kSecurity, kTLS);
}

CEMailAcct::~CEMailAcct()
{
    for (IStr* f : m_fields)
        if (f)
            f->Release();
}

// A null field reads as empty.
std::u16string CEMailAcct::Value(Field f) const { return AcctTextOf(m_fields[f]); }

MailAccount CEMailAcct::Copy() const
{
    MailAccount a;
    a.displayName = Value(kDisplayName);
    a.address = Value(kAddress);
    a.pop3Server = Value(kPOP3Server);
    a.pop3User = Value(kPOP3User);
    a.pop3Password = Value(kPOP3Password);
    a.smtpServer = Value(kSMTPServer);
    a.smtpUser = Value(kSMTPUser);
    // Only the exact text "Plain" turns the secure channel off.
    a.plain = Value(kSecurity) == kPlain;
    return a;
}

void CEMailAcct::Set(Field f, const char16_t* text)
{
    // Clears first, so a null text leaves the field empty.
    if (!m_fields[f])
        return;
    m_fields[f]->StrClear();
    if (text)
        m_fields[f]->StrAppend(text);
}

bool CEMailAcct::Load(const char16_t* path)
{
    // The path is recorded even when the read below fails.
    const std::u16string at = path ? std::u16string(path) : AcctFilePath(nullptr);
    if (m_path) {
        m_path->StrClear();
        m_path->StrAppend(at.c_str());
    }
    ObjRef<IStr> file(static_cast<IStr*>(MsgTo(pgp[hServices], MSG_SvcReadText, const_cast<char16_t*>(at.c_str()))));
    if (!file)
        return false;
    // Every line end becomes LF.
    std::u16string text;
    const std::u16string raw = AcctTextOf(file.Get());
    text.reserve(raw.size());
    // A CR LF pair and a lone CR each give one LF: "a\r\r\nb" gives "a\n\nb".
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'\r') {
            text += u'\n';
            if (i + 1 < raw.size() && raw[i + 1] == u'\n')
                ++i;
        } else {
            text += raw[i];
        }
    }
    // A key counts only at the start of a line, so that a value holding a
    // key's text cannot set another field.
    for (int f = 0; f < kFieldCount; ++f) {
        const std::u16string key = kKeys[f];
        size_t at = 0;
        // A hit inside a line moves the search on by one unit. The first hit at a line start wins,
        // so a repeated key keeps its first value.
        for (;;) {
            at = text.find(key, at);
            if (at == std::u16string::npos || at == 0 || text[at - 1] == u'\n')
                break;
            at += 1;
        }
        // A key the file lacks leaves that field as it was.
        if (at == std::u16string::npos)
            continue;
        size_t v = at + key.size();
        // Blanks after the key are skipped, and the value runs to the line end with any trailing
        // blanks kept: "SMTPServer:  host" gives "host".
        while (v < text.size() && (text[v] == u' ' || text[v] == u'\t'))
            ++v;
        const size_t end = text.find(u'\n', v);
        Set(Field(f), text.substr(v, end == std::u16string::npos ? std::u16string::npos : end - v).c_str());
    }
    // Case matters: "plain" or an empty value becomes TLS.
    if (Value(kSecurity) != kPlain)
        Set(kSecurity, kTLS);
    return true;
}

bool CEMailAcct::Save(const char16_t* name)
{
    const std::u16string path = AcctFilePath(name);
    // The password goes only into the user's own folder, closed to others
    // first (one made 0755 by hand becomes 0700); another's folder, or a
    // link, gets nothing.
    const std::string folder = hk::Utf16ToUtf8(SvcExpandedPath(u"%UserAppData"));
    // Fails before anything is written when there is no path or the folder cannot be made private.
    if (path.empty() || !hk::MakePrivateFolders(folder) || !hk::OwnPrivateFolder(folder, true))
        return false;
    ObjRef<IStr> text(MakeStr());
    if (!text)
        return false;
    for (int f = 0; f < kFieldCount; ++f) {
        std::u16string v = AcctOneLine(Value(Field(f)));
        // Security is saved normalised as Load does, so the file holds only TLS or Plain.
        if (f == kSecurity && v != kPlain)
            v = kTLS;
        text->StrAppend(kKeys[f]);
        text->StrAppend(v.c_str());
        text->StrAppend(u"\r\n");
    }
    // A private file, written beside its name and renamed over it: a link
    // put at the name is replaced, never written through.
    MSGS_SvcWriteText w{path.c_str(), text.Get(), SVCWRITE_PRIVATE};
    return MsgBool(MsgTo(pgp[hServices], MSG_SvcWriteOwnText, &w));
}

void CEMailAcct::SetLogin(const char16_t* text)
{
    // Splits at the first colon: "ann:p:w" sets user "ann" and password "p:w", "ann" sets only the
    // user, and ":pw" sets only the password. Empty input changes nothing.
    if (!text || !*text)
        return;
    const std::u16string t = text;
    const size_t colon = t.find(u':');
    const std::u16string user = t.substr(0, colon);
    if (!user.empty())
        Set(kPOP3User, user.c_str());
    if (colon != std::u16string::npos)
        Set(kPOP3Password, t.substr(colon + 1).c_str());
}

const char16_t* CEMailAcct::Domain()
{
    const std::u16string a = Value(kAddress);
    const size_t at = a.find(u'@');
    // Takes the part after the first '@', or the whole address when it has none. It is kept in
    // m_domain so the returned pointer stays valid until Domain runs again.
    m_domain = at == std::u16string::npos ? a : a.substr(at + 1);
    return m_domain.c_str();
}

void CEMailAcct::Report(void* parm)
{
    const auto* m = static_cast<const MSGS_MDMEnumObjData*>(parm);
    if (!m || !m->metadata)
        return;
    for (size_t i = 0; i < sizeof kShown / sizeof kShown[0]; ++i) {
        // Each item passes the address of the field's slot, typed as a string, in kShown's order.
        MSGS_MDMDataItem it{m->parm, kShownKeys[i], &m_fields[kShown[i]], MDT_STR, nullptr, nullptr, nullptr, 0};
        m->metadata->Msg(MSG_MDMDataItem, &it);
    }
}

void* CEMailAcct::Msg(uint32_t id, void* parm)
{
    // Getters return the field's own text, not a copy; a missing field gives null.
    auto text = [&](Field f) -> void* { return m_fields[f] ? const_cast<char16_t*>(m_fields[f]->StrText()) : nullptr; };
    auto set = [&](Field f) -> void* {
        Set(f, static_cast<const char16_t*>(parm));
        return nullptr;
    };
    switch (id) {
    case MSG_NetAcctDisplayName: return text(kDisplayName);
    case MSG_NetAcctAddress: return text(kAddress);
    case MSG_NetAcctPOP3Server: return text(kPOP3Server);
    case MSG_NetAcctPOP3User: return text(kPOP3User);
    case MSG_NetAcctPOP3Password: return text(kPOP3Password);
    case MSG_NetAcctSMTPServer: return text(kSMTPServer);
    case MSG_NetAcctSMTPUser: return text(kSMTPUser);
    case MSG_NetAcctDomain: return const_cast<char16_t*>(Domain());
    case MSG_NetAcctLoad: return MsgParmBool(Load(static_cast<const char16_t*>(parm)));
    // The save's result is not passed on; the reply is 1 either way.
    case MSG_NetAcctSave: Save(static_cast<const char16_t*>(parm)); return MsgParm(1);
    case MSG_NetAcctPath: return m_path ? const_cast<char16_t*>(m_path->StrText()) : nullptr;
    case MSG_NetAcctSetDisplayName: return set(kDisplayName);
    case MSG_NetAcctSetAddress: return set(kAddress);
    case MSG_NetAcctSetPOP3Server: return set(kPOP3Server);
    case MSG_NetAcctSetPOP3User: return set(kPOP3User);
    case MSG_NetAcctSetPOP3Password: return set(kPOP3Password);
    case MSG_NetAcctSetSMTPServer: return set(kSMTPServer);
    case MSG_NetAcctSetSMTPUser: return set(kSMTPUser);
    case MSG_NetAcctSetPOP3Login: SetLogin(static_cast<const char16_t*>(parm)); return nullptr;
    case MSG_MDMEnumObjData: Report(parm); return nullptr;
    default: return nullptr;
    }
}
