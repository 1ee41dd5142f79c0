#pragma once
// The ready-made connection of a server: it reads a request while its
// handler asks for more, hands it to the handler, sends back the answer the
// handler gives and goes, all on its own worker queue. Requests are bounded
// (16 MiB).

#include <basekit.h>

#include <memory>

#include "tcp/ServerLoad.h"

class CNetAccept : public IMObject {
public:
    static constexpr uint32_t kMaxRequest = 16u * 1024 * 1024;

    // Takes over queue; handler is the server's user value.
    CNetAccept(IMsgQueue* queue, IMObject* handler);
    ~CNetAccept() override;
    // The factory of MSG_NetServerStartAccept; null when shutting down.
    static IMObject* Make(IMsgQueue* queue, void* handler);
    // Counted among its server's connections until it ends.
    void CountIn(const std::shared_ptr<ServerLoad>& load) { m_load = load; }

    void* Msg(uint32_t id, void* parm) override;

private:
    void Run(int socket);
    IMsgQueue* m_queue;
    IMObject* m_handler;
    int m_socket = -1;
    int32_t m_error = 0;
    ObjRef<IArray> m_request;
    std::shared_ptr<ServerLoad> m_load;
};
