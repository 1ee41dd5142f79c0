#pragma once
// The blocking socket primitives on POSIX sockets, with results in the
// numbering the service reports (Winsock error numbers, the resolver's from
// 11001, NETERR_CLOSED when the peer closed; NetErrors.h names those the
// code gives). -1 means "no socket" everywhere: descriptor 0 is a valid
// socket. Every socket made here has the time-outs below, so that a silent
// peer ends a call instead of holding it for ever.

#include <cstddef>
#include <cstdint>
#include <string>

namespace netsock {

constexpr int kNoSocket = -1;
constexpr int kConnectTimeoutMs = 10000;   // to connect
constexpr int kIdleTimeoutMs = 30000;      // without progress on a connection

// The service's error number for an errno value.
int32_t ErrorFromErrno(int e);
// The service's error number for a getaddrinfo result.
int32_t ErrorFromResolver(int e);

// A name (at most 259 bytes) resolved to its first IPv4 address, host
// order; 0 and *error on failure. A null or overlong name stores -1.
uint32_t HostAddress(const char* host, int32_t* error);
// The port of a service name ("http", "smtp"), host order; 0 and the error
// when it is unknown.
int32_t ServicePort(const char* service, int32_t* port);
// A connected IPv4 stream socket, or -1 and *error (NETERR_TIMEDOUT on a time-out).
int Connect(uint32_t address, int32_t port, int32_t* error);
int32_t SendAll(int fd, const void* bytes, size_t n);
// One receive: *got bytes (or -1); 0, the socket error, or NETERR_CLOSED at the end.
int32_t Recv(int fd, void* buf, size_t n, long* got);
// A listening socket on address (0 = any) and port, or -1 and *error.
int Listen(uint32_t address, int32_t port, int32_t* error);
int Accept(int fd, int32_t* error);
void Close(int fd);
// Ends every blocked call on the socket at once (it stays open).
void Shutdown(int fd);
uint32_t PeerAddress(int fd, int32_t* port);
int32_t LocalPort(int fd);

} // namespace netsock
