// What a mail server sends and what an account file holds, on arbitrary
// bytes: SMTP replies, POP3 status lines and multi-line answers read the
// same however the stream is cut into chunks, a message never grows by
// undoing its dot-stuffing, and an account file of any content loads
// without reading outside it.
//
// Input: a first byte that picks the chunk size (1 + byte % 64), then the
// stream, which is also the account file's content.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzCore.h"
#include "basekit/protocol/NetMsgs.h"
#include "hostkit/Utf.h"
#include "mail/CEMailAcct.h"
#include "mail/MailReply.h"

namespace {

// Every complete unit the reader finds when the bytes come chunk by chunk,
// as lengths, with the end found on the whole stream at once as the check.
template <class End>
std::string Units(std::string_view stream, size_t chunk, End end)
{
    std::string buf, out;
    for (size_t at = 0; at < stream.size(); at += chunk) {
        buf.append(stream.substr(at, chunk));
        for (size_t n; (n = end(buf)) > 0;) {
            FuzzCheck(n <= buf.size());
            out += std::to_string(n) + ",";
            buf.erase(0, n);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    if (size == 0)
        return 0;
    const size_t chunk = 1 + data[0] % 64;
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

    FuzzCheck(Units(stream, chunk, mailreply::SmtpEnd) == Units(stream, stream.size() + 1, mailreply::SmtpEnd));
    FuzzCheck(Units(stream, chunk, mailreply::Pop3LineEnd) ==
              Units(stream, stream.size() + 1, mailreply::Pop3LineEnd));
    FuzzCheck(Units(stream, chunk, mailreply::Pop3MultiEnd) ==
              Units(stream, stream.size() + 1, mailreply::Pop3MultiEnd));
    const size_t whole = mailreply::Pop3MultiEnd(stream);
    if (whole > 0)
        FuzzCheck(mailreply::Pop3Message(stream.substr(0, whole)).size() <= whole);
    const int32_t code = mailreply::SmtpCode(stream);
    FuzzCheck(code >= 0 && code <= 999);
    uint32_t count = 0;
    if (mailreply::Pop3Count(stream, 100000, &count))
        FuzzCheck(count <= 100000);
    std::string rest;
    if (mailreply::SmtpHas(stream, "AUTH", &rest))
        FuzzCheck(rest.size() <= stream.size());

    static const std::string folder = FuzzScratchFolder("kvfuzz-mailwire");
    const std::string path = folder + "/account.email.ini";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(stream.data(), std::streamsize(stream.size()));
    auto* account = new CEMailAcct();
    const std::u16string wide = hk::Utf8ToUtf16(path);
    account->Msg(MSG_NetAcctLoad, const_cast<char16_t*>(wide.c_str()));
    const MailAccount a = account->Copy();
    FuzzCheck(a.pop3Password.size() <= stream.size());
    for (uint32_t id = MSG_NetAcctDisplayName; id <= MSG_NetAcctDomain; ++id)
        FuzzCheck(account->Msg(id, nullptr) != nullptr);
    account->Release();
    return 0;
}
