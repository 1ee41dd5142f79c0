/*
 * Converts mail text between the service's UTF-16 strings and the bytes on the wire. It handles
 * quoted-printable and Base64 bodies in both directions, RFC 2047 encoded words in headers,
 * dot-stuffing for SMTP, and the lookup of header fields and their parameters. Headers are decoded
 * in runs. ReadEncodedWord reads and decodes one word. DecodedWords joins adjacent words of one
 * character set and converts their bytes together through StrictUtf8 or Widen. A UTF-8 run that
 * fails to convert keeps its source text. Every function depends only on its arguments.
 */
#include "mail/MimeText.h"

#include <initializer_list>

#include "basekit/strings/NoCase.h"
#include "hostkit/Utf.h"

namespace mimetext {

namespace {

std::u16string_view Trim(std::u16string_view s)
{
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t' || s.front() == u'\r' || s.front() == u'\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r' || s.back() == u'\n'))
        s.remove_suffix(1);
    return s;
}

constexpr char kHex[] = "0123456789ABCDEF";
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Standard alphabet with "=" padding. Example: "ab" gives "YWI=" and "a" gives "YQ==".
std::string Base64(std::string_view bytes)
{
    std::string out;
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        out += kB64[v >> 18];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += kB64[v & 63];
    }
    if (i < bytes.size()) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kB64[v >> 18];
        out += kB64[(v >> 12) & 63];
        // When only one byte is left over, both trailing characters are "=".
        out += i + 1 < bytes.size() ? kB64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

constexpr size_t kMaxEncodedWord = 256;
// A header value longer than this is no sender's subject or name: it is
// shown as it came rather than searched word by word.
constexpr size_t kMaxDecodedValue = 64 * 1024;

enum class WordCharset { kNone, kUtf8, kLatin1 };

// Example: "UTF-8*en" and "utf8" give kUtf8; an unlisted set gives kNone, and the caller then
// leaves the word undecoded.
WordCharset CharsetOf(std::u16string_view name)
{
    // A language after "*" does not change the characters.
    name = name.substr(0, name.find(u'*'));
    if (kvtext::EqualNoCase(name, u"utf-8") || kvtext::EqualNoCase(name, u"utf8"))
        return WordCharset::kUtf8;
    // ASCII is a part of Latin-1, and each of its bytes is its character.
    for (std::u16string_view latin1 : {u"iso-8859-1", u"iso8859-1", u"latin1", u"l1", u"us-ascii"})
        if (kvtext::EqualNoCase(name, latin1))
            return WordCharset::kLatin1;
    return WordCharset::kNone;
}

struct EncodedWord {
    size_t length = 0;       // of the whole word, "=?" to "?="
    WordCharset charset = WordCharset::kNone;
    std::string bytes;
};

// "_" stands for a blank and "=XX" for one byte in either hex case. Any other character is kept as
// its low byte, which is safe because ReadEncodedWord has already limited the text to printable
// ASCII. Example: "a_b=3D" gives "a b=". A "=" with fewer than two hex digits after it fails the
// whole word.
std::optional<std::string> FromQEncoding(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'_') {
            out += ' ';
        } else if (text[i] != u'=') {
            out += char(text[i]);
        } else {
            if (i + 2 >= text.size())
                return std::nullopt;
            const int hi = HexValue(char(text[i + 1])), lo = HexValue(char(text[i + 2]));
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += char(hi * 16 + lo);
            i += 2;
        }
    }
    return out;
}

// The encoded word at the start of text, decoded to its bytes; nullopt when
// none begins there, it is damaged or its character set is not known.
std::optional<EncodedWord> ReadEncodedWord(std::u16string_view text)
{
    if (text.substr(0, 2) != u"=?")
        return std::nullopt;
    // A word is short (75 characters by the rule, a few more from careless
    // senders): its end is looked for that far only.
    text = text.substr(0, kMaxEncodedWord);
    // mark is the "?" that closes the character set. The encoding letter follows it, and another
    // "?" must come next. Example: "=?utf-8?q?a_b?=" has mark 7, encoded text "a_b" and length 15.
    const size_t mark = text.find(u'?', 2);
    if (mark == std::u16string_view::npos || mark + 2 >= text.size() || text[mark + 2] != u'?')
        return std::nullopt;
    // The search begins after the second "?", so the "?=" cannot be taken from the encoding marker
    // when the encoded text starts with "=".
    const size_t end = text.find(u"?=", mark + 3);
    if (end == std::u16string_view::npos)
        return std::nullopt;
    const std::u16string_view charset = text.substr(2, mark - 2);
    const std::u16string_view encoded = text.substr(mark + 3, end - mark - 3);
    // A word holds printable ASCII only: a blank or a control ends it.
    for (std::u16string_view part : {charset, encoded})
        for (char16_t c : part)
            if (c <= u' ' || c >= 0x7F)
                return std::nullopt;
    EncodedWord w;
    w.length = end + 2;
    w.charset = CharsetOf(charset);
    if (w.charset == WordCharset::kNone)
        return std::nullopt;
    const char16_t kind = kvtext::FoldLower(text[mark + 1]);
    std::optional<std::string> bytes = kind == u'b'   ? FromBase64(encoded)
                                       : kind == u'q' ? FromQEncoding(encoded)
                                                      : std::nullopt;
    if (!bytes)
        return std::nullopt;
    w.bytes = std::move(*bytes);
    return w;
}

// Bytes of UTF-8 as text; nullopt when a sequence is broken (the
// converter's U+FFFD beyond those the bytes spell themselves).
std::optional<std::u16string> StrictUtf8(std::string_view bytes)
{
    // A U+FFFD that the bytes spell as EF BF BD is genuine text. Any further U+FFFD in the
    // converted text counts as a broken sequence, so the counts must match.
    std::u16string text = hk::Utf8ToUtf16(bytes);
    size_t spelled = 0;
    for (size_t at = bytes.find("\xEF\xBF\xBD"); at != std::string_view::npos; at = bytes.find("\xEF\xBF\xBD", at + 3))
        ++spelled;
    size_t replaced = 0;
    for (char16_t c : text)
        replaced += c == 0xFFFD;
    if (replaced != spelled)
        return std::nullopt;
    return text;
}

} // namespace

std::string Utf8(std::u16string_view s) { return hk::Utf16ToUtf8(s); }

std::u16string FromUtf8(std::string_view s) { return hk::Utf8ToUtf16(s); }

// Each byte becomes the code point of the same value, which is how Latin-1 maps. The cast to
// uint8_t keeps a byte such as 0xE9 from turning negative, so it becomes U+00E9.
std::u16string Widen(std::string_view s)
{
    std::u16string out(s.size(), u'\0');
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = uint8_t(s[i]);
    return out;
}

// CRLF, a lone CR and a lone LF all become CRLF. "=", bytes from 0x7F upward and controls other
// than tab are escaped. Example: "a=b" gives "a=3Db" and "x \n" gives "x=20\r\n".
std::string QuotedPrintable(std::string_view utf8)
{
    std::string out;
    size_t lineLen = 0;
    auto put = [&](const std::string& piece) {
        // The limit of 75 leaves room for the "=" of a soft break, so no line passes 76
        // characters. An escape is never split, because put adds whole pieces.
        if (lineLen + piece.size() > 75) {
            out += "=\r\n";
            lineLen = 0;
        }
        out += piece;
        lineLen += piece.size();
    };
    for (size_t i = 0; i < utf8.size(); ++i) {
        const uint8_t b = uint8_t(utf8[i]);
        if (b == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue;   // the LF that follows writes the line end
        if (b == '\n' || b == '\r') {
            // A blank before a line end is encoded so that it survives.
            if (!out.empty() && (out.back() == ' ' || out.back() == '\t')) {
                const char last = out.back();
                out.pop_back();
                // The blank is taken back out of the count because its escape replaces it.
                --lineLen;
                put(std::string("=") + kHex[uint8_t(last) >> 4] + kHex[uint8_t(last) & 15]);
            }
            out += "\r\n";
            lineLen = 0;
            continue;
        }
        if (b == '=' || b >= 0x7F || (b < 0x20 && b != '\t'))
            put(std::string("=") + kHex[b >> 4] + kHex[b & 15]);
        else
            put(std::string(1, char(b)));
    }
    // A blank at the very end of the text is also escaped so that it is not lost.
    if (!out.empty() && (out.back() == ' ' || out.back() == '\t')) {
        const char last = out.back();
        out.pop_back();
        out += std::string("=") + kHex[uint8_t(last) >> 4] + kHex[uint8_t(last) & 15];
    }
    return out;
}

// "=\r\n" and "=\n" are soft breaks and vanish, and "=XX" is one byte in either hex case. A "="
// followed by anything else is kept as it is. Example: "a=3Db=\r\nc" gives "a=bc".
std::string FromQuotedPrintable(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
            continue;
        }
        if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') {
            i += 2;   // a soft line break
        } else if (i + 1 < text.size() && text[i + 1] == '\n') {
            i += 1;
        } else if (i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += '=';
        }
    }
    return out;
}

// Printable ASCII is returned unchanged. Other text is cut into UTF-8 chunks of at most 45 bytes.
// Each chunk becomes 60 Base64 characters plus the 12 of the wrapper, 72 in all. Words after the
// first are folded onto new lines that begin with a blank.
std::string HeaderWord(std::u16string_view text)
{
    bool ascii = true;
    for (char16_t c : text)
        ascii = ascii && c < 0x7F && c >= 0x20;
    if (ascii)
        return Utf8(text);
    // Encoded words of at most 75 characters, never splitting a character.
    std::string out;
    std::string chunk;
    const std::string utf8 = Utf8(text);
    auto flush = [&] {
        if (chunk.empty())
            return;
        if (!out.empty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + Base64(chunk) + "?=";
        chunk.clear();
    };
    for (size_t i = 0; i < utf8.size();) {
        // The lead byte gives the sequence length, so a chunk boundary never falls inside a
        // character. Any other byte counts as one.
        size_t n = 1;
        const uint8_t b = uint8_t(utf8[i]);
        if ((b & 0xE0) == 0xC0)
            n = 2;
        else if ((b & 0xF0) == 0xE0)
            n = 3;
        else if ((b & 0xF8) == 0xF0)
            n = 4;
        if (chunk.size() + n > 45)
            flush();
        chunk.append(utf8, i, n);
        i += n;
    }
    flush();
    return out;
}

std::u16string DecodedWords(std::u16string_view value)
{
    // An oversized value is returned undecoded, so ReadEncodedWord is not started at every "=" in
    // it.
    if (value.size() > kMaxDecodedValue)
        return std::u16string(value);
    std::u16string out;
    // Adjacent words of one character set are decoded together: a
    // character may be split between them.
    std::string bytes;
    WordCharset charset = WordCharset::kNone;
    size_t runFrom = 0;   // where that run of words began in value
    // After a UTF-8 failure the run's source text, from runFrom to runTo, is copied instead. With
    // no run open the bytes are empty and nothing is added. Either way the run is closed.
    auto flush = [&](size_t runTo) {
        if (charset == WordCharset::kUtf8) {
            const std::optional<std::u16string> text = StrictUtf8(bytes);
            out += text ? *text : std::u16string(value.substr(runFrom, runTo - runFrom));
        } else if (charset == WordCharset::kLatin1) {
            out += Widen(bytes);
        }
        bytes.clear();
        charset = WordCharset::kNone;
    };
    size_t i = 0;
    while (i < value.size()) {
        std::optional<EncodedWord> w;
        if (value[i] == u'=')
            w = ReadEncodedWord(value.substr(i));
        if (!w) {
            // A character that is not an encoded word closes any open run and is copied as it
            // stands. A damaged word is therefore copied one character at a time.
            flush(i);
            out += value[i++];
            continue;
        }
        // A change of character set closes the open run, and a new run starts at this word.
        if (w->charset != charset) {
            flush(i);
            runFrom = i;
        }
        bytes += w->bytes;
        charset = w->charset;
        i += w->length;
        // The blanks between two encoded words are no part of the text.
        size_t next = i;
        while (next < value.size() && (value[next] == u' ' || value[next] == u'\t'))
            ++next;
        // Blanks are skipped only when another encoded word follows them. Example: "=?utf-8?q?a?=
        // =?utf-8?q?b?=" gives "ab", while "=?utf-8?q?a?= x" gives "a x".
        if (next > i && next < value.size() && ReadEncodedWord(value.substr(next)))
            i = next;
    }
    flush(value.size());
    return out;
}

// Each CR and each LF becomes one blank, so the length does not change.
std::u16string OneLine(std::u16string_view value)
{
    std::u16string out(value);
    for (char16_t& c : out)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return out;
}

// A "." at the start of the text or after an LF gets a second one. A message line "." therefore
// goes out as "..", which the server does not read as the end of the data.
std::string DotStuffed(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 64 + 1);
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = c == '\n';
    }
    return out;
}

// Each line holds 72 characters and ends with CRLF, and the last line may be shorter. Empty input
// gives an empty string.
std::string Base64Lines(const void* bytes, size_t n)
{
    const std::string all = Base64(std::string_view(static_cast<const char*>(bytes), n));
    std::string out;
    out.reserve(all.size() + all.size() / 36 + 2);
    for (size_t i = 0; i < all.size(); i += 72) {
        out.append(all, i, 72);
        out += "\r\n";
    }
    return out;
}

// Whitespace is skipped, and padding marks the end of the data. Any letter after a "=" fails, as
// does any character outside the alphabet. Bits that do not complete a byte are dropped. Example:
// "YQ==" gives "a", and "YQ=x" gives nullopt.
std::optional<std::string> FromBase64(std::u16string_view text)
{
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    bool ended = false;
    for (char16_t c : text) {
        int v;
        if (c >= u'A' && c <= u'Z')
            v = c - u'A';
        else if (c >= u'a' && c <= u'z')
            v = c - u'a' + 26;
        else if (c >= u'0' && c <= u'9')
            v = c - u'0' + 52;
        else if (c == u'+')
            v = 62;
        else if (c == u'/')
            v = 63;
        else if (c == u'=') {
            ended = true;
            continue;
        } else if (c == u'\r' || c == u'\n' || c == u' ' || c == u'\t')
            continue;
        else
            return std::nullopt;
        if (ended)
            return std::nullopt;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        // acc keeps shifting left and its old high bits fall off as unsigned overflow. Only the
        // eight bits above the pending count are read out.
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    return out;
}

// Returns the value of the first field whose name matches without regard to case. A line that
// begins with a blank continues the line above it and is never read as a name. Lines are cut at
// LF, and Trim removes the CR. Example: "Subject: a\r\n b" gives "a b".
std::optional<std::u16string> Field(std::u16string_view header, std::u16string_view name)
{
    size_t pos = 0;
    while (pos < header.size()) {
        size_t eol = header.find(u'\n', pos);
        if (eol == std::u16string_view::npos)
            eol = header.size();
        std::u16string_view line = header.substr(pos, eol - pos);
        const size_t colon = line.find(u':');
        const bool continuation = !line.empty() && (line[0] == u' ' || line[0] == u'\t');
        if (!continuation && colon != std::u16string_view::npos && kvtext::EqualNoCase(Trim(line.substr(0, colon)), name)) {
            std::u16string value(Trim(line.substr(colon + 1)));
            // Folded lines: each one that begins with a blank continues it.
            size_t next = eol + 1;
            while (next < header.size() && (header[next] == u' ' || header[next] == u'\t')) {
                size_t e = header.find(u'\n', next);
                if (e == std::u16string_view::npos)
                    e = header.size();
                value += u' ';
                value += Trim(header.substr(next, e - next));
                next = e + 1;
            }
            return value;
        }
        pos = eol + 1;
    }
    return std::nullopt;
}

// Looks at each ";" part for name=value. A quoted value runs to the next quote, with no escapes,
// and an unquoted value ends at ";" or a blank. A part with no "=" ends the search. An unclosed
// quote or an empty value sets malformed. Example: name charset in "text/plain; charset=\"utf-8\""
// gives "utf-8".
std::optional<std::u16string> Param(std::u16string_view value, std::u16string_view name, bool* malformed)
{
    if (malformed)
        *malformed = false;
    size_t pos = 0;
    while ((pos = value.find(u';', pos)) != std::u16string_view::npos) {
        ++pos;
        while (pos < value.size() && (value[pos] == u' ' || value[pos] == u'\t'))
            ++pos;
        size_t eq = value.find(u'=', pos);
        if (eq == std::u16string_view::npos)
            return std::nullopt;
        // A part with a different name is passed over, and the next ";" is searched for from here.
        if (!kvtext::EqualNoCase(Trim(value.substr(pos, eq - pos)), name))
            continue;
        size_t v = eq + 1;
        while (v < value.size() && value[v] == u' ')
            ++v;
        if (v < value.size() && value[v] == u'"') {
            size_t end = value.find(u'"', v + 1);
            if (end == std::u16string_view::npos) {
                if (malformed)
                    *malformed = true;
                return std::nullopt;
            }
            return std::u16string(value.substr(v + 1, end - v - 1));
        }
        size_t end = v;
        while (end < value.size() && value[end] != u';' && value[end] != u' ' && value[end] != u'\t')
            ++end;
        if (end == v) {
            if (malformed)
                *malformed = true;
            return std::nullopt;
        }
        return std::u16string(value.substr(v, end - v));
    }
    return std::nullopt;
}

// Keeps the part after the last "/", "\" or ":", and replaces each control character with "_".
// Example: "C:\\x\\a.txt" gives "a.txt". "." and ".." become empty so that they name no directory.
std::u16string BaseName(std::u16string_view name)
{
    const size_t cut = name.find_last_of(u"/\\:");
    std::u16string base(cut == std::u16string_view::npos ? name : name.substr(cut + 1));
    for (char16_t& c : base)
        if (c < 0x20)
            c = u'_';
    if (base == u"." || base == u"..")
        base.clear();
    return base;
}

} // namespace mimetext
