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

enum : uint32_t {
    MSG_NetErrorText = 33793,   // const uint32_t code -> a new IStr
    MSG_NetHTTPGet = 33797,     // const MSGS_NetHTTPGet* -> 0, the GET starts
    MSG_NetReply = 33982,       // IData*, to the reply target
};

struct MSGS_NetHTTPGet {
    const char16_t* url;
    IMObject* replyTo;
    IData* result;        // made by the requester with its tag set
    uint32_t replyRef;    // 0: none
};
