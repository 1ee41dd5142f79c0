#pragma once
// The dialogue of one HTTP request over its connections: the target taken
// from a URL object and checked, the request sent, the header received
// within its bound, the status read and the body read by its length, in
// chunks, or to the peer's close, within its bound.

#include <cstdint>
#include <functional>
#include <string>

#include <basekit.h>

#include "http/HttpReplyReader.h"
#include "net/NetConn.h"

class CURLObj;

struct HttpTarget {
    bool secure = false;
    std::string host;        // as sent in the Host line
    int32_t port = 80;
    uint32_t address = 0;
    std::string path;        // "/" when the URL has none
    std::string target;      // the path and "?" query when there is one
    std::string pathOnly;    // the URL's own path, empty when none
    std::u16string user, password;
    bool hasUser = false, hasPassword = false;
};

class HttpExchange {
public:
    // 0, or the code that ends the request: NETERR_NOTALLOWED for a scheme other than
    // http and https or a part that cannot go into a request line, the
    // resolver's error for a host that does not resolve.
    static int32_t Resolve(CURLObj* url, HttpTarget* t);

    explicit HttpExchange(const HttpTarget& t)
        : m_t(t), m_reply([this](std::string* into) { return m_conn.Recv(into); })
    {
    }
    // Connects (again), sends the request and receives the header: 0 or
    // the code that ends the request.
    int32_t Send(const std::string& request);
    // Sends the request ask makes without an answer to a challenge (auth
    // empty), and once more with a Digest answer (the Authorization line,
    // no line end) when the reply asks for one and the target has a user
    // and a password. Each reply's header is taken as TakeHeader says. 0
    // when the body is to be read, 301 for a move, or the code that ends
    // the request.
    using Ask = std::function<std::string(const std::string& auth)>;
    int32_t SendAnswering(const char* method, IData* result, const Ask& ask);
    // The header text into the result; a move (301) with a Location puts
    // its target in the result's error text and answers true: the request
    // ends there with 301.
    bool TakeHeader(IData* result) const;
    const std::string& Header() const { return m_reply.Header(); }
    int32_t Status() const { return m_reply.Status(); }
    // Reads the body after the header; without a length and not chunked,
    // to the peer's close when toClose, else not at all. 0 or the code.
    int32_t ReadBody(bool toClose) { return m_reply.ReadBody(toClose); }
    HttpBody& Body() { return m_reply.Body(); }
    void Close() { m_conn.Close(); }

private:
    const HttpTarget& m_t;
    NetConn m_conn;
    HttpReplyReader m_reply;
};
