/*
 * Turns a result code into a new string by searching constant tables front to back. MailErrorText
 * reads the mail table first and then falls back to NetErrorText, which reads the general table
 * and, for a code it lacks, formats a numbered text. The general table mixes HTTP statuses,
 * Winsock-style socket numbers, resolver numbers and the plug-in's NETERR codes. KeysOnce checks
 * each table at compile time, because a second row for a code would never be reached.
 */
#include "net/NetErrorText.h"

#include "basekit/protocol/NetMsgs.h"
#include "net/NetErrors.h"

namespace {

// text points to a string literal, which lives as long as the program.
struct ErrorRow {
    int32_t code;
    const char16_t* text;
};

// Rows are in no required order; the search is linear.
constexpr ErrorRow kRows[] = {
    {301, u"301: URL has been moved permanently"},
    {401, u"401: Authorization required"},
    {404, u"404: URL not found"},
    {10000, u"Ok"},
    {10004, u"Interrupted function call"},
    {kNetBadDescriptor, u"Bad file descriptor"},
    {10013, u"Access permission denied"},
    {10014, u"Bad address"},
    {10022, u"Invalid argument"},
    {10024, u"Too many open files"},
    {10035, u"Resource temporarily unavailable"},
    {10036, u"Operation in progress"},
    {10037, u"Operation already in progress"},
    {kNetNotASocket, u"Not a valid socket"},
    {10039, u"Destination address required"},
    {10040, u"Message too long"},
    {10041, u"Protocol wrong type for socket"},
    {10042, u"Bad protocol option"},
    {10043, u"Protocol not supported"},
    {10044, u"Socket type not supported"},
    {10045, u"Operation not supported"},
    {10046, u"Protocol family not supported"},
    {10047, u"Address family not supported by protocol family"},
    {10048, u"Address already in use"},
    {10049, u"Cannot assign requested address"},
    {10050, u"Network is down"},
    {10051, u"Network is unreachable"},
    {10052, u"Network dropped connection on reset"},
    {10053, u"Software caused connection to abort"},
    {10054, u"Remote reset the connection"},
    {kNetNoBuffers, u"No buffer space available"},
    {10056, u"Socket already connected"},
    {kNetNotConnected, u"Socket not connected"},
    {10058, u"Cannot send after socket shutdown"},
    {10059, u"Too many references"},
    {NETERR_TIMEDOUT, u"Connection timed out"},
    {10061, u"Connection refused"},
    {10062, u"Too many levels of symbolic links"},
    {10063, u"File name too long"},
    {10064, u"Host is down"},
    {10065, u"No route to host"},
    {10066, u"Directory not empty"},
    {10067, u"Too many processes"},
    {10068, u"Too many users"},
    {10069, u"Disk quota exceeded"},
    {10070, u"Stale NFS file handle"},
    {10071, u"Too many levels of remote in path"},
    {10091, u"Network subsystem unavailable"},
    {10092, u"Unsupported winsock version"},
    {10093, u"WSAStartup not performed"},
    {kNetHostNotFound, u"Host not found"},
    {kNetTryAgain, u"Non-authoritative host not found"},
    {kNetNoRecovery, u"Non-recoverable error"},
    {kNetNoAddress, u"Valid name not found in database"},
    {NETERR_CLOSED, u"Server has closed the connection"},
    {NETERR_SECURE, u"Secure connection failed"},
    {NETERR_TOOLARGE, u"Reply too large"},
    {NETERR_NOTALLOWED, u"Address not allowed"},
};

// A mail failure that is no socket error reads as what went wrong, not as
// "socket error = 6".
constexpr ErrorRow kMailRows[] = {
    {NETMAIL_NOSERVER, u"The account names no mail server"},
    {NETMAIL_NOSMTPHOST, u"The mail server's name was not found"},
    {NETMAIL_NOSMTPPORT, u"The mail server's port was not found"},
    {NETMAIL_SENDFAILED, u"A command could not be sent to the mail server"},
    {NETMAIL_REFUSED, u"The mail server refused the request"},
    {NETMAIL_NOREPLY, u"The mail server did not answer"},
    {NETMAIL_NOPOP3PORT, u"The POP3 server's port was not found"},
};

// Extracts the key KeysOnce compares; adding a second row for, say, 10054 stops the build.
constexpr auto kCodeOf = [](const ErrorRow& r) { return r.code; };
static_assert(KeysOnce(kRows, kCodeOf), "each code has one text");
// The two tables are checked apart from each other; a code present in both would read as the mail
// text through MailErrorText and as the socket text through NetErrorText.
static_assert(KeysOnce(kMailRows, kCodeOf), "each mail failure has one text");

} // namespace

IStr* MailErrorText(int32_t code)
{
    // A code not in the mail table, such as NETERR_TIMEDOUT, still gets its socket text through
    // the fallback.
    for (const ErrorRow& r : kMailRows)
        if (r.code == code)
            return MakeStr(r.text);
    return NetErrorText(code);
}

IStr* NetErrorText(int32_t code)
{
    for (const ErrorRow& r : kRows)
        if (r.code == code)
            return MakeStr(r.text);
    // 64 characters hold the longest result: "socket error = -2147483648\n" is 27.
    char16_t buf[64] = {};
    // One type letter for the one integer argument. Example: code 7, found in no row here, gives
    // "socket error = 7\n".
    SvcStFormat(buf, u"i", u"socket error = %1\n", code);
    return MakeStr(buf);
}
