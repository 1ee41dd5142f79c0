#pragma once
// What the network service (slot 43, hWirehub) answers, and the reply it
// sends back. A request returns at once; when it ends, the reply target gets
// MSG_NetReply with the requester's own IData through the main message
// queue, on the user-interface thread: code 0 on success, else an HTTP
// status or a socket error; the payload is text (kind 1) for text files,
// names of no kind and every failure, bytes (kind 3) for other files.
// The service is the wirehub plug-in; a caller that finds slot 43 empty
// does without the network.

#include <cstdint>

class IArray;
class IData;
class IMObject;
class IMsgQueue;
class IStr;

// The service (category 0x84).
enum : uint32_t {
    MSG_NetStartupResult = 33792,   // -> 0 when the service is ready
    MSG_NetErrorText = 33793,       // const uint32_t code -> a new IStr
    MSG_NetDNSLookup = 33794,
    MSG_NetDNSReverse = 33795,
    MSG_NetServicePort = 33796,     // MSGS_NetServicePort* -> 0, or the socket error
    MSG_NetHTTPGet = 33797,         // const MSGS_NetHTTPGet* -> 1, the GET starts
    MSG_NetEMailSend = 33798,       // const MSGS_NetEMailSend* -> 1, the sending starts on a worker
    MSG_NetEMailReceive = 33799,
    MSG_NetHTTPPostUpload = 33800,  // const MSGS_NetHTTPPostUpload* -> 1, the upload starts
    MSG_NetHTTPRequest = 33801,     // const MSGS_NetHTTPRequest* -> 1, the request starts
    MSG_NetServerStart = 33802,
    MSG_NetPeerAddress = 33803,     // socket -> the peer's IPv4 address, host order
    MSG_NetDateText = 33804,        // -> the date text, valid until the next call on this thread
    MSG_NetPeerAddressPort = 33805, // MSGS_NetPeerAddressPort* -> the peer's IPv4 address
    MSG_NetLocalPort = 33806,       // socket -> its local port, 0 when it has none
    MSG_NetPipeNew = 33807,
    MSG_NetMD5Text = 33822,         // IStr* -> a new IStr: MD5 in hex
    MSG_NetMD5Data = 33823,         // MSGS_NetDigestData* -> a new IStr: MD5 in hex
    MSG_NetSHA1Text = 33824,        // MSGS_NetDigestText* -> a new IStr: SHA-1 in hex or Base64
    MSG_NetSHA1Data = 33825,        // MSGS_NetDigestData* -> a new IStr: SHA-1 in hex or Base64
    MSG_NetHMACSHA1 = 33826,        // MSGS_NetHMACSHA1* -> a new IStr: HMAC-SHA1 in hex or Base64
    MSG_NetURLNew = 33832,          // URL text -> a new URL object
    MSG_NetEMailAcctNew = 33842,    // account file path or null (the default file): new account
    MSG_NetEMailNew = 33843,        // const MSGS_NetEMailNew* -> a new mail object, or 0
    MSG_NetReply = 33982,           // IData*, to the reply target
    // IData* result, posted by a worker to a relay that names the requester
    // by reference number: the relay hands the result on with MSG_NetReply
    // when the number still names an object, else releases it -> 0.
    MSG_NetRelayReply = 33983,
    MSG_NetServerStartAccept = 34022,
    MSG_NetSendNew = 34027,
    MSG_NetHostAddress = 34033,     // MSGS_NetHostAddress* -> the first IPv4 address, or 0
    MSG_NetConnect = 34034,         // MSGS_NetConnect* -> a connected socket, or -1
    MSG_NetSendAll = 34035,         // MSGS_NetSendAll* -> 0, or the socket error
    MSG_NetRecvArray = 34036,       // MSGS_NetRecvArray* -> 0, the socket error, or 12001
    MSG_NetListen = 34037,          // MSGS_NetListen* -> a listening socket, or -1
    MSG_NetAccept = 34038,          // MSGS_NetAccept* -> the accepted socket, or -1
    MSG_NetClose = 34039,           // socket -> 0
    MSG_NetRecv = 34043,            // MSGS_NetRecv* -> 0, the socket error, or 12001
    MSG_NetPublicAddress = 34044,   // object to notify -> 0 at once
    MSG_NetPublicAddressReply = 34045,   // to that object: the IPv4 address, or 0
};

// What a URL object answers: the part's text (valid while the object lives)
// or null when the URL has no such part; the port as a number, 0 when none.
enum : uint32_t {
    MSG_NetURLScheme = 33992,
    MSG_NetURLUser = 33993,
    MSG_NetURLPassword = 33994,
    MSG_NetURLHost = 33995,
    MSG_NetURLPort = 33996,
    MSG_NetURLPath = 33997,
    MSG_NetURLQuery = 33998,
    MSG_NetURLText = 33999,
};

// What a mail object and an e-mail account answer.
enum : uint32_t {
    MSG_NetAcctSave = 33901,        // account name or null ("default"): writes its file
    MSG_NetAcctPath = 33902,        // to an account: -> the path of the file it was read from
    MSG_NetEMailHeader = 33952,     // -> the header IStr itself (no new reference)
    MSG_NetEMailFrom = 33953,       // -> a new IStr: the value of "From:"
    MSG_NetEMailTo = 33954,
    MSG_NetEMailCC = 33955,
    MSG_NetEMailReplyTo = 33956,
    MSG_NetEMailSubject = 33957,    // -> a new copy of the subject
    MSG_NetEMailBody = 33958,       // -> a new copy of the body
    MSG_NetEMailPart = 33959,       // part number from 0 -> a new IData with the decoded part, or 0
    MSG_NetEMailPartCount = 33960,  // -> the number of parts of a received message
    MSG_NetEMailSetSubject = 33972, // text -> 0
    MSG_NetEMailSetBody = 33973,    // text -> 0
    MSG_NetEMailAddPart = 33974,    // to a mail: const MSGS_NetEMailAddPart* -> 1 when added, else 0
    MSG_NetEMailWrite = 33975,      // const MSGS_NetEMailWrite* -> 0; the message is appended
};

// Result codes beside the socket errors (Winsock numbering) and HTTP statuses.
enum : int32_t {
    NETERR_NOCONNECT = -1,          // no connection could be made
    NETERR_UPLOADERROR = 499,       // an upload answered with a page that reports an error
    NETERR_IMAGEDECODE = 1007,      // an image body that does not decode
    NETERR_TIMEDOUT = 10060,        // a connection or a reply took too long
    NETERR_CLOSED = 12001,          // the peer closed the connection
    NETERR_SECURE = 12002,          // the secure connection failed: no check passed, nothing sent
    NETERR_TOOLARGE = 12003,        // a reply beyond the bounds
    NETERR_NOTALLOWED = 12004,      // an address the client will not send
};

// An e-mail account: its fields as texts that stay valid while it lives,
// its file read and written, its fields set. The account file is private to
// the user (0600 in a 0700 folder); its password never leaves it but for
// the login over a checked secure connection.
enum : uint32_t {
    MSG_NetAcctDisplayName = 33892,
    MSG_NetAcctAddress = 33893,
    MSG_NetAcctPOP3Server = 33894,
    MSG_NetAcctPOP3User = 33895,
    MSG_NetAcctPOP3Password = 33896,
    MSG_NetAcctSMTPServer = 33897,
    MSG_NetAcctSMTPUser = 33898,
    MSG_NetAcctDomain = 33899,      // -> the address after its first "@", the whole address without one
    MSG_NetAcctLoad = 33900,        // file path or null (the default file) -> 1 when read
    MSG_NetAcctSetDisplayName = 33912,   // text -> 0
    MSG_NetAcctSetAddress = 33913,
    MSG_NetAcctSetPOP3Server = 33914,
    MSG_NetAcctSetPOP3User = 33915,
    MSG_NetAcctSetPOP3Password = 33916,
    MSG_NetAcctSetSMTPServer = 33917,
    MSG_NetAcctSetSMTPUser = 33918,
    MSG_NetAcctSetPOP3Login = 33919,     // "user:password" -> 0
    MSG_NetEMailSendWork = 34002,        // to a mail worker, on its own queue
    MSG_NetEMailReceiveWork = 34003,
};

// Result codes of a mail worker's own failures (beside reply codes such as
// 550 and the codes above): the account names no server (1), the SMTP
// server does not resolve (2) or names no port (3), a command did not go
// out (4), the POP3 server refused the login or a command of a receive (5),
// a reply did not come or the POP3 server does not resolve (6).
enum : int32_t {
    NETMAIL_NOSERVER = 1,
    NETMAIL_NOSMTPHOST = 2,
    NETMAIL_NOSMTPPORT = 3,
    NETMAIL_SENDFAILED = 4,
    NETMAIL_REFUSED = 5,
    NETMAIL_NOREPLY = 6,
    NETMAIL_NOPOP3PORT = 7,
};

// Every waiting message comes to replyTo as MSG_NetReply with a new IData
// (code 0, the mail object in its parameter word, the receiver owns both),
// then one with code 0 and parameter 0 marks the end; a failure ends with
// one reply of a non-zero code and parameter 0.
struct MSGS_NetEMailReceive {
    IMObject* account;
    IMObject* replyTo;
    uint32_t reserved;    // 0
    uint8_t deleteEach;   // non-zero: each message is deleted once retrieved
};

// Look-ups, servers, request workers and pipes: TCP building blocks whose
// blocking work runs on worker queues of their own. Servers and pipes listen
// on 127.0.0.1 only; a caller that serves other users checks its peers.
enum : uint32_t {
    MSG_NetAcceptRequest = 34023,   // to the handler: const MSGS_NetAcceptRequest* -> an IArray to answer, or 0
    MSG_NetAcceptError = 34024,     // to the handler: const MSGS_NetStageError* (stage 2 receive, 3 send)
    MSG_NetAcceptNeedMore = 34025,  // to the handler: the request bytes so far -> non-zero to read on
    MSG_NetSendResponse = 34028,    // to the handler: const MSGS_NetSendResponse*
    MSG_NetSendError = 34029,       // to the handler: const MSGS_NetStageError* (1 connect, 2 receive, 3 send)
    MSG_NetSendNeedMore = 34030,    // to the handler: the response bytes so far -> non-zero to read on
    MSG_NetServerRun = 34040,       // a server's accept loop, on its own queue
    MSG_NetServerStop = 34041,      // -> 0; the loop ends after the accept under way
    MSG_NetAcceptRun = 34042,       // const MSGS_NetAcceptRun*, posted by the server to a connection
    MSG_NetSendRun = 34046,
    // A server's own answers; they stand outside the service's block of
    // ids because a server, not the service, answers them.
    MSG_NetServerPort = 34048,      // -> the listening port, 0 without a listener
    MSG_NetServerError = 34049,     // -> the last socket error
};

// A connection object for each accepted socket, made on the server's thread
// with the new connection's worker queue and the server's user value.
typedef IMObject* (*NetConnFactory)(IMsgQueue* queue, void* user);

// The host is a name for a look-up and an IPv4 address in host order for a
// reverse look-up; a name must live until the reply. The reply carries the
// first address in the value word, or the name as text; a failure the
// resolver's error as code.
struct MSGS_NetDNS {
    union {
        const char16_t* name;
        uintptr_t address;
    } host;
    IMObject* replyTo;
    IData* result;
};

struct MSGS_NetServerStart {
    int32_t port;
    NetConnFactory factory;
    void* user;
};

struct MSGS_NetServerStartAccept {
    int32_t port;
    IMObject* handler;
};

struct MSGS_NetAcceptRun {
    IMsgQueue* serverQueue;   // not read
    int32_t socket;
};

struct MSGS_NetAcceptRequest {
    uint32_t peer;            // IPv4, host order
    IArray* request;
};

struct MSGS_NetStageError {
    int32_t stage;
    int32_t error;
};

// The worker takes over the request.
struct MSGS_NetSendNew {
    uint32_t address;
    int32_t port;
    IArray* request;
    IMObject* handler;        // or null: the request is sent and nothing read
};

struct MSGS_NetSendResponse {
    uint32_t address;
    IArray* response;
};

// A pipe carries frames, each a 32-bit little-endian length that counts
// itself and then the payload, in IArrays of bytes that start with the
// length word. It reports to its owner through the owner's queue; a notice
// is delivered only while its pipe lives. States: 0 ready, 1 connect
// failed, 2 receive failed, 3 send failed, 4 listen failed, 5 accept failed,
// 6 closed; the failure stages of MSG_PipeError use the same numbers.
enum : uint32_t {
    MSG_PipeIsPipe = 28928,         // -> 1
    MSG_PipeAddress = 28929,        // -> the IPv4 address, host order
    MSG_PipePort = 28930,
    MSG_PipeSetOwner = 28931,       // const MSGS_PipeSetOwner* -> 0
    MSG_PipeName = 28932,           // -> the name IStr (no new reference)
    MSG_PipeError = 28962,          // to the owner: const MSGS_PipeError*
    MSG_PipeConnect = 28938,
    MSG_PipeSend = 28939,           // frame IArray -> 0; ignored while the state is not 0
    MSG_PipeStartRead = 28940,
    MSG_PipeClose = 28941,          // -> 0; state 6, the connection shut
    MSG_PipeConnectWork = 28942,
    MSG_PipeSendWork = 28943,
    MSG_PipeReadWork = 28944,
    MSG_PipeListen = 28945,
    MSG_PipeListenWork = 28946,
    MSG_PipeResetError = 28947,     // -> 0; state and error 0
    MSG_PipeAccepted = 28958,       // to the owner: the new pipe, handed over
    MSG_PipeConnected = 28959,      // to the owner: the pipe
    MSG_PipeSent = 28960,           // to the owner: const MSGS_PipeFrame* (the frame stays the sender's)
    MSG_PipeReceived = 28961,       // to the owner: const MSGS_PipeFrame* (the owner takes the frame over)
};

// address 0 makes a pipe that listens on 127.0.0.1 at port.
struct MSGS_NetPipeNew {
    uint32_t address;
    int32_t port;
    IMObject* owner;
    IMsgQueue* ownerQueue;
};

struct MSGS_PipeSetOwner {
    IMObject* owner;
    IMsgQueue* ownerQueue;
};

struct MSGS_PipeFrame {
    IMObject* pipe;
    IArray* frame;
};

struct MSGS_PipeError {
    IMObject* pipe;
    int32_t stage;
    int32_t error;
};

struct MSGS_NetEMailNew {
    const char16_t* subject;
    const char16_t* body;
};

// An IStr becomes a text part, an image an inline picture, an IArray an
// attachment (application/octet-stream, base64) named fileName.
struct MSGS_NetEMailAddPart {
    IMObject* content;
    const char16_t* fileName;   // or null
};

// The whole message is appended to out, ready for the mail server's data.
struct MSGS_NetEMailWrite {
    IStr* out;
    IStr* to;
    IStr* cc;                   // or null
};

// The reply target hears MSG_NetReply with result once the sending ended:
// code 0 when the mail went, else a code and a detail text.
struct MSGS_NetEMailSend {
    IMObject* account;
    IStr* recipient;
    IStr* copyTo;         // or null
    uint32_t reserved;    // 0
    IMObject* mail;
    IMObject* replyTo;
    IData* result;
};

struct MSGS_NetHTTPGet {
    const char16_t* url;
    IMObject* replyTo;
    IData* result;        // made by the requester with its tag set
    uint32_t replyRef;    // 0: none
};

// The request takes over the URL object's reference.
struct MSGS_NetHTTPRequest {
    IMObject* url;
    IStr* request;        // request line, header lines and the blank line
    IMObject* replyTo;
    IData* result;
};

// The request takes over the bytes' reference; without bytes the file at
// path is read. path must stay valid until the reply.
struct MSGS_NetHTTPPostUpload {
    const char16_t* url;
    IMObject* replyTo;
    const char16_t* path;
    IArray* bytes;        // or null
    IData* result;
};

struct MSGS_NetServicePort {
    const char16_t* service;
    int32_t* port;
};

struct MSGS_NetHostAddress {
    const char16_t* host;
    int32_t* error;
};

struct MSGS_NetConnect {
    uint32_t address;
    int32_t port;
    int32_t* error;
};

struct MSGS_NetSendAll {
    int32_t socket;
    const void* bytes;
    uint32_t length;
};

struct MSGS_NetRecvArray {
    int32_t socket;
    IArray* bytes;
    int32_t* received;    // or null
};

struct MSGS_NetRecv {
    int32_t socket;
    void* buffer;
    uint32_t size;
    int32_t* received;    // or null
};

struct MSGS_NetListen {
    uint32_t address;     // 0: every interface
    int32_t port;
    int32_t* error;
};

struct MSGS_NetAccept {
    int32_t socket;
    int32_t* error;
};

struct MSGS_NetPeerAddressPort {
    int32_t socket;
    uint32_t* address;
    int32_t* port;
};

struct MSGS_NetDigestData {
    const void* bytes;
    uint32_t length;
    uint8_t base64;       // SHA-1 only: non-zero for Base64
};

struct MSGS_NetDigestText {
    IStr* text;
    uint8_t base64;
};

struct MSGS_NetHMACSHA1 {
    IStr* key;
    IStr* message;
    uint8_t base64;
};
