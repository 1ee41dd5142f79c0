#pragma once
// A listening server on 127.0.0.1: its accept loop runs on its own worker
// queue and hands each accepted connection, on a new worker queue, to the
// object the caller's factory makes. At most 64 connections are served at
// once; the next ones wait in the listen backlog. Releasing the server
// shuts its listener down and waits for its loop to end.

#include <basekit.h>
#include <basekit/protocol/NetMsgs.h>

#include <atomic>
#include <memory>

#include "tcp/ServerLoad.h"

class CServer : public IMObject {
public:
    // Takes over queue; listens at once.
    CServer(int32_t port, NetConnFactory factory, void* user, IMsgQueue* queue);
    ~CServer() override;

    void* Msg(uint32_t id, void* parm) override;

    // Tests make failed accepts wait less.
    static std::atomic<int32_t> s_retryMs;

private:
    void Loop();
    bool Pause();
    IMsgQueue* m_queue;
    void* m_user;
    NetConnFactory m_factory;
    int m_listen = -1;
    int m_accepted = -1;
    std::atomic<int32_t> m_error{0};
    std::atomic<bool> m_running{true};
    std::shared_ptr<ServerLoad> m_load;
};
