#pragma once
// The listening end of the second-start hand-over (see
// panekit/window/HandOver.h): a thread that accepts one connection at a time,
// checks the peer and the message, and posts the document to itself through
// the main queue, so that the document manager hears of it on the main
// thread.

#include <atomic>
#include <string>
#include <thread>

#include <basekit.h>

class CHandOver : public IMObject {
public:
    CHandOver(int listenFd, std::string path);
    ~CHandOver() override;

    void* Msg(MSGDISPATCH) override;

    // Posted to itself with the UTF-16 path and its terminating zero.
    static constexpr uint32_t MSG_HandOverDoc = 0x40000100;
    // How long a connected peer may take to send its message.
    static constexpr int kReceiveSeconds = 2;

private:
    void* OnDocument(MSGP);
    void Listen();
    void Serve(int fd);

    int m_fd;
    int m_wakeFds[2] = {-1, -1};
    std::string m_path;
    std::thread m_thread;
};
