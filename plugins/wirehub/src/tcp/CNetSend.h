#pragma once
// The worker of one client exchange: connect, send the request, and with a
// handler read the response while the handler asks for more (16 MiB at
// most); then it goes. It runs on its own worker queue.

#include <basekit.h>

class CNetSend : public IMObject {
public:
    static constexpr uint32_t kMaxResponse = 16u * 1024 * 1024;

    // Takes over request and queue.
    CNetSend(uint32_t address, int32_t port, IArray* request, IMObject* handler, IMsgQueue* queue);
    ~CNetSend() override;

    void* Msg(uint32_t id, void* parm) override;

private:
    void Run();
    void Fail(int32_t stage);
    uint32_t m_address;
    int32_t m_port;
    IArray* m_request;
    IMObject* m_handler;
    IMsgQueue* m_queue;
    int m_socket = -1;
    int32_t m_error = 0;
};
