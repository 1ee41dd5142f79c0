/*
 * Builds and parses MIME e-mail messages behind the CEMail message interface. A composed message
 * keeps its subject and body as text and each added part as finished MIME text; Write then
 * assembles the headers, a multipart/mixed frame when parts exist, dot-stuffing and the closing
 * dot line, and appends the result to a string. A received message splits its raw bytes at the
 * first blank line into header and body and records where each boundary line starts. Part then
 * decodes the text between two such marks into a string, image or byte-array data object on
 * request.
 */
#include "mail/CEMail.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <sys/random.h>
#include <unistd.h>

#include "basekit/protocol/NetMsgs.h"
#include "basekit/strings/NoCase.h"
#include "mail/MimeText.h"

namespace {

constexpr char kTextType[] = "Content-Type: text/plain; charset=UTF-8";
constexpr char kQP[] = "Content-Transfer-Encoding: quoted-printable";
constexpr char16_t kCRLF2[] = u"\r\n\r\n";

// Shared by every message, so two boundaries made at once on different threads still take
// different numbers.
std::atomic<uint32_t> g_boundaries{0};

// A null text reads as empty; both forms copy the units into a new string.
std::u16string Text(const char16_t* s) { return s ? std::u16string(s) : std::u16string(); }
std::u16string Text(IStr* s) { return s ? std::u16string(s->StrText(), s->StrLength()) : std::u16string(); }

// A name for a part's header: on one line and without quotes, which would
// end the quoted value early.
std::string SafeName(const char16_t* name)
{
    // Folding to one line first keeps a line break out of the header; the loop then drops quotes,
    // backslashes and any other unit below 0x20.
    std::u16string n = mimetext::OneLine(Text(name));
    std::u16string out;
    for (char16_t c : n)
        if (c != u'"' && c != u'\\' && c >= 0x20)
            out += c;
    return mimetext::Utf8(out);
}

// The date as mail headers write it, in universal time.
std::string MailDate()
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    char buf[64];
    // The modulo keeps each table index in range; the offset is always +0000 because gmtime_r
    // gives universal time.
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[t.tm_wday % 7], t.tm_mday,
                  kMonths[t.tm_mon % 12], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

// Two lowercase hex digits per random byte, at most 16 bytes (32 digits): RandomHex(4) gives 8
// digits and RandomHex(8) gives 16.
std::string RandomHex(size_t bytes)
{
    std::string out;
    uint8_t b[16] = {};
    if (bytes > sizeof b)
        bytes = sizeof b;
    size_t got = 0;
    // getrandom may fill less than asked or fail; the loop retries until every requested byte is
    // filled.
    while (got < bytes) {
        ssize_t r = getrandom(b + got, bytes - got, 0);
        if (r > 0)
            got += size_t(r);
    }
    char hex[3];
    for (size_t i = 0; i < bytes; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", b[i]);
        out += hex;
    }
    return out;
}

// The host part of a message id: the machine's name when it is a plain
// dotted name, else "localhost".
std::string IdDomain()
{
    char name[256] = {};
    // The buffer starts zeroed and the call gets one byte less, so the name stays terminated even
    // when it is cut short.
    if (gethostname(name, sizeof name - 1) != 0 || !name[0])
        return "localhost";
    // A name holding any unit other than ASCII letters, digits, '-' or '.' is replaced whole, so
    // one with a space or '_' gives "localhost".
    for (const char* p = name; *p; ++p)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '-' ||
              *p == '.'))
            return "localhost";
    return name;
}

// Units of a received text back to its bytes (they were widened one to one).
std::string Narrow(std::u16string_view s)
{
    // Only the low eight bits of each unit are kept, which undoes a one-to-one widening and
    // nothing more.
    std::string out(s.size(), '\0');
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = char(s[i] & 0xFF);
    return out;
}

bool ContainsNoCase(std::u16string_view s, std::u16string_view what)
{
    // Tries every start position, so the encoding name matches anywhere in the field, in any case.
    for (size_t i = 0; i + what.size() <= s.size(); ++i)
        if (kvtext::StartsWithNoCase(s.substr(i), what))
            return true;
    return false;
}

} // namespace

// A composed message starts with an empty header string and has no parts and no marks.
CEMail::CEMail(const char16_t* subject, const char16_t* body)
    : m_header(MakeStr()), m_subject(Text(subject)), m_body(Text(body))
{
}

CEMail::CEMail(const uint8_t* bytes, size_t n)
{
    // Widened one byte to one unit, so Narrow can later recover the part bytes.
    const std::u16string all = mimetext::Widen(std::string_view(reinterpret_cast<const char*>(bytes), n));
    const size_t end = all.find(kCRLF2);
    std::u16string header;
    // Without a blank line the whole input is body and the header is empty; otherwise the header
    // keeps its closing CRLF CRLF and the body starts right after it.
    if (end == std::u16string::npos) {
        m_body = all;
    } else {
        header = all.substr(0, end + 4);
        m_body = all.substr(end + 4);
    }
    m_header.Reset(MakeStr(header.c_str(), uint32_t(header.size())));
    // The subject as the sender wrote it, its encoded words read; the
    // header itself stays as it came.
    m_subject = mimetext::DecodedWords(mimetext::Field(header, u"Subject").value_or(u""));
    const auto type = mimetext::Field(header, u"Content-Type");
    // Only multipart/mixed with a non-empty boundary gets marks; any other message reports no
    // parts.
    if (!type || !kvtext::StartsWithNoCase(*type, u"multipart/mixed"))
        return;
    const auto boundary = mimetext::Param(*type, u"boundary", nullptr);
    if (!boundary || boundary->empty())
        return;
    // Boundary lines begin a line; the marker inside other text is not one.
    const std::u16string marker = u"--" + *boundary;
    // Searching again from at + 1 also finds overlapping hits. The closing "--boundary--" line
    // matches as well, so n parts give n + 1 marks.
    for (size_t at = m_body.find(marker); at != std::u16string::npos; at = m_body.find(marker, at + 1))
        if (at == 0 || m_body[at - 1] == u'\n')
            m_marks.push_back(at);
}

IStr* CEMail::FieldValue(const char16_t* name)
{
    // Looks the field up in the stored header on each call and returns a new string with its
    // encoded words decoded; a missing field gives an empty string.
    const std::u16string v = mimetext::DecodedWords(mimetext::Field(Text(m_header.Get()), name).value_or(u""));
    return MakeStr(v.c_str(), uint32_t(v.size()));
}

std::string CEMail::Boundary()
{
    // now stays 0 when the system object is absent.
    uint64_t now = 0;
    if (auto* sys = GPObj<ISystem>(hSystem))
        sys->SysGetTime(&now);
    // Two messages written in one tick of the clock still differ.
    return "------------" + std::to_string(int64_t(now)) + "." + std::to_string(g_boundaries.fetch_add(1)) + "." +
           RandomHex(4);
}

bool CEMail::AddPart(IMObject* content, const char16_t* fileName)
{
    if (!content)
        return false;
    const std::string name = SafeName(fileName);
    std::string part;
    // The content's kind is asked in turn: string, then array, then image; anything else is
    // refused and adds no part.
    if (MsgBool(content->Msg(MSG_StrIsStr, nullptr))) {
        auto* s = static_cast<IStr*>(content);
        // A string becomes an inline UTF-8 quoted-printable part; the name and filename parameters
        // appear only when a file name was given.
        part = std::string(kTextType) + (fileName ? "; name=\"" + name + "\"" : "") + "\r\n" + kQP +
               "\r\nContent-Disposition: inline" + (fileName ? "; filename=\"" + name + "\"" : "") + "\r\n\r\n" +
               mimetext::QuotedPrintable(mimetext::Utf8(Text(s))) + "\r\n";
    } else if (MsgBool(content->Msg(MSG_ArrayIsArray, nullptr))) {
        auto* a = static_cast<IArray*>(content);
        // The byte count is element count times element size, all base64-encoded as an attachment;
        // with no file name, both name parameters are empty quotes.
        const size_t n = size_t(a->ArrayCount()) * a->ArrayElemSize();
        part = "Content-Type: application/octet-stream; name=\"" + name +
               "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + name +
               "\"\r\n\r\n" + mimetext::Base64Lines(a->ArrayData(), n);
    } else if (MsgBool(content->Msg(MSG_ImgIsImage, nullptr))) {
        // An image needs a file name, whose extension picks the format it is saved in.
        if (!fileName)
            return false;
        const IMGFILETYPE type = GetImageFileType(fileName);
        if (type == IMGFT_NONE)
            return false;
        void* bytes = nullptr;
        const uint32_t n = SaveImgToMem(static_cast<IImage*>(content), type, &bytes);
        if (n == 0 || !bytes)
            return false;
        const std::string data = mimetext::Base64Lines(bytes, n);
        // The buffer SaveImgToMem allocated is handed back to the system once it has been encoded.
        MsgTo(pgp[hSystem], MSG_SysFree, bytes);
        // The subtype is the text after the last dot, lowered: "Photo.PNG" gives image/png. With
        // no dot, find_last_of gives npos, npos + 1 wraps to 0, and the whole name is used.
        const std::u16string ext = Text(fileName).substr(Text(fileName).find_last_of(u'.') + 1);
        std::string lowExt;
        for (char16_t c : ext)
            lowExt += char(kvtext::FoldLower(c));
        part = "Content-Type: image/" + lowExt + "; name=\"" + name +
               "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: inline; filename=\"" + name +
               "\"\r\n\r\n" + data;
    } else {
        return false;
    }
    // Stored without its boundary line; Write puts one before each part.
    m_parts.push_back(std::move(part));
    return true;
}

void CEMail::Write(IStr* out, IStr* to, IStr* cc)
{
    if (!out)
        return;
    // Headers go in the order MIME-Version, Date, Message-ID, Subject, To and then CC. The id
    // joins 16 random hex digits, the current time and the host name. Only the subject is encoded;
    // To and CC go as one-line UTF-8.
    std::string m = "MIME-Version: 1.0\r\nDate: " + MailDate() + "\r\nMessage-ID: <" + RandomHex(8) + "." +
                    std::to_string(std::time(nullptr)) + "@" + IdDomain() + ">\r\nSubject: " +
                    mimetext::HeaderWord(mimetext::OneLine(m_subject)) + "\r\nTo: " +
                    mimetext::Utf8(mimetext::OneLine(Text(to))) + "\r\n";
    if (cc)
        m += "CC: " + mimetext::Utf8(mimetext::OneLine(Text(cc))) + "\r\n";
    const std::string body = mimetext::QuotedPrintable(mimetext::Utf8(m_body));
    // Without parts, the body is the whole message in quoted-printable. With parts, it becomes the
    // first part after a preamble line, and the closing delimiter gets a trailing "--".
    if (m_parts.empty()) {
        m += std::string(kTextType) + "\r\n" + kQP + "\r\n\r\n" + body + "\r\n";
    } else {
        const std::string b = Boundary();
        m += "Content-Type: multipart/mixed; boundary=\"" + b +
             "\"\r\n\r\nThis is a multi-part message in MIME format.\r\n--" + b + "\r\n" + kTextType + "\r\n" + kQP +
             "\r\n\r\n" + body + "\r\n\r\n";
        for (const std::string& part : m_parts)
            m += "--" + b + "\r\n" + part;
        m += "--" + b + "--\r\n";
    }
    // Dot-stuffing and the final "." line make the text ready to follow an SMTP DATA command. The
    // text is appended, so anything already in out, such as a From line, stays in front.
    m = mimetext::DotStuffed(m);
    m += ".\r\n";
    // Each byte is widened to one unit, so a sender can narrow it back unchanged.
    const std::u16string wide = mimetext::Widen(m);
    out->StrAppendN(wide.data(), uint32_t(wide.size()));
}

IData* CEMail::Part(uint32_t index)
{
    // Part i lies between marks i and i + 1, so the last valid index is the mark count minus 2;
    // with 3 marks, only indexes 0 and 1 exist.
    if (size_t(index) + 1 >= m_marks.size())
        return nullptr;
    // From the line after the boundary line to the line end before the next.
    size_t from = m_body.find(u'\n', m_marks[index]);
    // The boundary line itself is skipped; if its line end reaches past the next mark, there is no
    // content.
    if (from == std::u16string::npos || from + 1 > m_marks[index + 1])
        return nullptr;
    ++from;
    size_t to = m_marks[index + 1];
    // The line end just before the next boundary belongs to that boundary, so one CRLF or LF is
    // dropped, never moving before from.
    if (to >= 2 && to - 2 >= from && m_body.compare(to - 2, 2, u"\r\n") == 0)
        to -= 2;
    else if (to >= 1 && to - 1 >= from && m_body[to - 1] == u'\n')
        to -= 1;
    const std::u16string text = m_body.substr(from, to - from);
    size_t headEnd = text.find(kCRLF2);
    std::u16string head, content;
    // A part that starts with a blank line has no headers: head stays empty, so the Content-Type
    // check below returns null. Otherwise head keeps the last header's CRLF, and content starts
    // after the blank line.
    if (text.compare(0, 2, u"\r\n") == 0) {
        content = text.substr(2);
    } else if (headEnd != std::u16string::npos) {
        head = text.substr(0, headEnd + 2);
        content = text.substr(headEnd + 4);
    } else {
        return nullptr;
    }
    const auto type = mimetext::Field(head, u"Content-Type");
    const auto encoding = mimetext::Field(head, u"Content-Transfer-Encoding");
    // Both Content-Type and Content-Transfer-Encoding are required.
    if (!type || !encoding)
        return nullptr;
    bool bad = false;
    std::optional<std::u16string> name;
    // filename in Content-Disposition wins over name in Content-Type; a parameter flagged through
    // bad drops the part. The chosen name goes through BaseName and is empty when neither exists.
    if (auto disp = mimetext::Field(head, u"Content-Disposition"))
        name = mimetext::Param(*disp, u"filename", &bad);
    if (!name && !bad)
        name = mimetext::Param(*type, u"name", &bad);
    if (bad)
        return nullptr;
    const std::u16string fileName = mimetext::BaseName(name.value_or(u""));

    // The bytes the part stands for, decoded by its transfer encoding.
    std::string bytes;
    const bool base64 = ContainsNoCase(*encoding, u"base64");
    const bool qp = ContainsNoCase(*encoding, u"quoted-printable");
    // A base64 part that fails to decode gives null; quoted-printable decodes the narrowed bytes;
    // any other encoding takes the bytes as they came.
    if (base64) {
        auto decoded = mimetext::FromBase64(content);
        if (!decoded)
            return nullptr;
        bytes = std::move(*decoded);
    } else if (qp) {
        bytes = mimetext::FromQuotedPrintable(Narrow(content));
    } else {
        bytes = Narrow(content);
    }

    IData* data = nullptr;
    if (kvtext::StartsWithNoCase(*type, u"text/")) {
        std::u16string text;
        const auto charset = mimetext::Param(*type, u"charset", nullptr);
        // Unencoded text is used as received. Encoded text is read as UTF-8 when the charset
        // starts with utf-8 or utf8; otherwise each byte becomes one unit.
        if (!base64 && !qp)
            text = content;
        else if (charset && (kvtext::StartsWithNoCase(*charset, u"utf-8") || kvtext::StartsWithNoCase(*charset, u"utf8")))
            text = mimetext::FromUtf8(bytes);
        else
            text = mimetext::Widen(bytes);
        data = MakeStrData(MakeStr(text.c_str(), uint32_t(text.size())));
    } else if (kvtext::StartsWithNoCase(*type, u"image/png") || kvtext::StartsWithNoCase(*type, u"image/jpg") ||
               kvtext::StartsWithNoCase(*type, u"image/jpeg") || kvtext::StartsWithNoCase(*type, u"image/tiff")) {
        // Only png, jpg, jpeg and tiff types reach here; a failed MakeImage drops the part rather
        // than falling back to bytes. Every other type becomes a byte array.
        IImage* img = MakeImage(fileName.c_str(), bytes.data(), uint32_t(bytes.size()));
        if (!img)
            return nullptr;
        data = MakeImgData(img);
    } else {
        data = MakeAryData(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
    }
    // The part's file name travels in the data's error string.
    if (data)
        data->DataSetErrorStr(MakeStr(fileName.c_str()));
    return data;
}

void* CEMail::Msg(uint32_t id, void* parm)
{
    switch (id) {
    case MSG_NetEMailHeader: return m_header.Get();
    case MSG_NetEMailFrom: return FieldValue(u"From");
    case MSG_NetEMailTo: return FieldValue(u"To");
    case MSG_NetEMailCC: return FieldValue(u"CC");
    case MSG_NetEMailReplyTo: return FieldValue(u"Reply-To");
    case MSG_NetEMailSubject: return MakeStr(m_subject.c_str(), uint32_t(m_subject.size()));
    case MSG_NetEMailBody: return MakeStr(m_body.c_str(), uint32_t(m_body.size()));
    case MSG_NetEMailPart: return Part(MsgU32(parm));
    // The closing boundary is a mark too, so two parts and a closing line give 3 marks and a count
    // of 2; fewer than 2 marks means no parts.
    case MSG_NetEMailPartCount: return MsgParm(m_marks.size() > 1 ? m_marks.size() - 1 : 0);
    // Both setters copy the text; a null parm clears the field.
    case MSG_NetEMailSetSubject:
        m_subject = Text(static_cast<const char16_t*>(parm));
        return nullptr;
    case MSG_NetEMailSetBody:
        m_body = Text(static_cast<const char16_t*>(parm));
        return nullptr;
    case MSG_NetEMailAddPart: {
        const auto* m = static_cast<const MSGS_NetEMailAddPart*>(parm);
        // False when parm is null or the part is refused.
        return MsgParmBool(m && AddPart(m->content, m->fileName));
    }
    case MSG_NetEMailWrite: {
        const auto* m = static_cast<const MSGS_NetEMailWrite*>(parm);
        if (m)
            Write(m->out, m->to, m->cc);
        return nullptr;
    }
    default: return nullptr;
    }
}
