#pragma once
// What the network service (slot 43, hWirehub) answers, and the reply it
// sends back. A request returns at once; when it ends, the reply target gets
// MSG_NetReply with the requester's own IData through the main message
// queue, on the user-interface thread: code 0 on success, else an HTTP
// status or a socket error; the payload is text (kind 1) for text files,
// names of no kind and every failure, bytes (kind 3) for other files.
// Declared here only; the service itself is not part of this program yet.

#include <cstdint>

class IData;
class IMObject;
class IStr;

enum : uint32_t {
    MSG_NetErrorText = 33793,   // const uint32_t code -> a new IStr
    MSG_NetHTTPGet = 33797,     // const MSGS_NetHTTPGet* -> 0, the GET starts
    MSG_NetEMailSend = 33798,   // const MSGS_NetEMailSend* -> 1, the sending starts on a worker
    MSG_NetEMailNew = 33843,    // const MSGS_NetEMailNew* -> a new mail object, or 0
    MSG_NetReply = 33982,       // IData*, to the reply target
};

// What a mail object and an e-mail account answer.
enum : uint32_t {
    MSG_NetAcctPath = 33902,     // to an account: -> the path of the file it was read from
    MSG_NetEMailAddPart = 33974, // to a mail: const MSGS_NetEMailAddPart* -> 0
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
