/*
 * Builds the client side of Digest authentication with MD5. Read finds the WWW-Authenticate field
 * and, for a Digest challenge, fills a Challenge from its parameters. Answer hashes the
 * credentials with the challenge's realm and nonce and formats the Authorization line. Client
 * nonces come from a replaceable function pointer held atomically; by default it reads getrandom.
 * Md5Hex is the shared hashing step.
 */
#include "http/DigestAuth.h"

#include <atomic>
#include <cstdio>
#include <sys/random.h>

#include "basekit/strings/NoCase.h"
#include "digest/Md5.h"
#include "http/HttpText.h"

namespace digestauth {

namespace {

void KernelRandom(uint8_t out[8])
{
    size_t got = 0;
    // getrandom may return fewer bytes than asked, so the loop keeps calling it until all 8 are
    // filled.
    while (got < 8) {
        ssize_t r = getrandom(out + got, 8 - got, 0);
        if (r > 0)
            got += size_t(r);
    }
}

// The pointer is atomic so that replacing the source and drawing a nonce on different threads do
// not race on it.
std::atomic<NonceSource> g_source{&KernelRandom};

// Reads key=value pairs after the scheme word; values quoted or tokens.
void ReadParams(std::string_view s, Challenge* c)
{
    size_t i = 0;
    while (i < s.size()) {
        // Blanks and commas between pairs are skipped. The key runs up to '=', ',' or a blank and
        // is folded to lower case, so "Realm" matches "realm".
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == ','))
            ++i;
        size_t k = i;
        while (i < s.size() && s[i] != '=' && s[i] != ',' && s[i] != ' ')
            ++i;
        std::string key;
        for (size_t j = k; j < i; ++j)
            key += kvtext::FoldLower(s[j]);
        // A word without '=' is dropped, and reading resumes at the next pair.
        if (i >= s.size() || s[i] != '=')
            continue;
        ++i;
        std::string value;
        if (i < s.size() && s[i] == '"') {
            ++i;
            while (i < s.size() && s[i] != '"') {
                // Inside quotes a backslash takes the next character as it is, so \" adds a quote
                // without ending the value.
                if (s[i] == '\\' && i + 1 < s.size())
                    ++i;
                value += s[i++];
            }
            ++i;
        } else {
            while (i < s.size() && s[i] != ',' && s[i] != ' ')
                value += s[i++];
        }
        if (key == "realm")
            c->realm = value;
        else if (key == "nonce")
            c->nonce = value;
        else if (key == "opaque")
            c->opaque = value;
        else if (key == "qop") {
            std::string low;
            for (char ch : value)
                low += kvtext::FoldLower(ch);
            // "auth" as a whole item of the list, not "auth-int".
            size_t at = 0;
            // For "auth-int,auth" the first match at 0 is rejected because '-' follows it. The
            // match at 9 is accepted, since ',' precedes it and it ends the string.
            while ((at = low.find("auth", at)) != std::string::npos) {
                size_t end = at + 4;
                bool startOk = at == 0 || low[at - 1] == ',' || low[at - 1] == ' ';
                bool endOk = end == low.size() || low[end] == ',' || low[end] == ' ';
                if (startOk && endOk)
                    c->qopAuth = true;
                at = end;
            }
        }
    }
}

// A value inside double quotes: quotes and backslashes escaped, line ends
// and other controls left out so they cannot end the header line.
std::string Quoted(std::string_view v)
{
    std::string out = "\"";
    for (char c : v) {
        // For example, "a\r\nb" becomes "ab" in quotes.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            continue;
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

Challenge Read(std::string_view header)
{
    Challenge c;
    auto v = httptext::Field(header, "WWW-Authenticate");
    if (!v)
        return c;
    std::string_view s = *v;
    // The scheme word is matched by its first six letters, case aside, and the parameters are read
    // after them.
    if (!kvtext::StartsWithNoCase(s, "digest"))
        return c;
    c.digest = true;
    ReadParams(s.substr(6), &c);
    return c;
}

// A null source puts the kernel source back.
void SetNonceSource(NonceSource source) { g_source.store(source ? source : &KernelRandom); }

std::string NewClientNonce()
{
    uint8_t b[8];
    g_source.load()(b);
    char hex[17];
    // Each byte becomes two hex digits, so 0x0a gives "0a". The size 3 leaves room for the
    // terminator, and the last terminator lands in hex[16].
    for (int i = 0; i < 8; ++i)
        std::snprintf(hex + i * 2, 3, "%02x", b[i]);
    return std::string(hex, 16);
}

std::string Md5Hex(std::string_view bytes)
{
    Md5 h;
    h.Update(bytes.data(), bytes.size());
    const auto d = h.Final();
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    // The digest bytes become lower-case hex digits, high half first, so 0xa5 gives "a5".
    for (uint8_t b : d) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string Answer(const Challenge& c, std::string_view user, std::string_view password, std::string_view method,
                   std::string_view uri, uint32_t nc, const std::string& cnonce)
{
    // HA1 hashes "user:realm:password" and HA2 hashes "method:uri". The response joins them with
    // the nonce, and with qop auth it also adds nc, cnonce and "auth".
    const std::string ha1 = Md5Hex(std::string(user) + ":" + c.realm + ":" + std::string(password));
    const std::string ha2 = Md5Hex(std::string(method) + ":" + std::string(uri));
    char ncText[9];
    // nc is written as eight hex digits, so 1 gives "00000001".
    std::snprintf(ncText, sizeof ncText, "%08x", nc);
    std::string response;
    if (c.qopAuth)
        response = Md5Hex(ha1 + ":" + c.nonce + ":" + ncText + ":" + cnonce + ":auth:" + ha2);
    else
        response = Md5Hex(ha1 + ":" + c.nonce + ":" + ha2);
    std::string line = "Authorization: Digest username=" + Quoted(user) + ", realm=" + Quoted(c.realm) +
                       ", nonce=" + Quoted(c.nonce) + ", uri=" + Quoted(uri) + ", algorithm=MD5, response=" +
                       Quoted(response);
    // nc and cnonce appear in the line only when they went into the hash.
    if (c.qopAuth)
        line += std::string(", qop=auth, nc=") + ncText + ", cnonce=" + Quoted(cnonce);
    // opaque is sent back only when the server gave a non-empty one.
    if (!c.opaque.empty())
        line += ", opaque=" + Quoted(c.opaque);
    return line;
}

} // namespace digestauth
