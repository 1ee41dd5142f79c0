#pragma once
// A pipe: length-framed messages in both directions over one TCP
// connection, connecting out ("ServerPipe"), listening on 127.0.0.1
// ("ListenPipe") or made for an accepted connection ("ClientPipe"). It
// connects and sends on its first worker queue, reads on its second and
// listens on a third, and tells its owner everything through the owner's
// queue. Releasing it ends all three and waits for them.

#include <basekit.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

class PipeCourier;

class CNetPipe : public IMObject {
public:
    static constexpr uint32_t kMaxFrame = 16u * 1024 * 1024;

    // socket: an accepted connection, or -1.
    CNetPipe(uint32_t address, int32_t port, IMObject* owner, IMsgQueue* ownerQueue, int socket);
    ~CNetPipe() override;
    // False when a queue or the courier could not be made.
    bool Ready() const { return m_q1 && m_q2 && m_courier; }

    void* Msg(uint32_t id, void* parm) override;

    // Tests make the pause after a failed accept shorter.
    static std::atomic<int32_t> s_retryMs;

private:
    void Send(IArray* frame);
    void Listen();
    void ConnectWork();
    void SendWork();
    void ReadWork();
    void ListenWork();
    int32_t ReadExactly(uint8_t* into, uint32_t n);
    void Fail(int32_t state, int32_t error);
    bool Nap();
    void Notify(uint32_t msg, IArray* frame = nullptr, bool frameToOwner = false, IMObject* accepted = nullptr);

    uint32_t m_address;
    int32_t m_port;
    IStr* m_name;
    IMsgQueue* m_q1 = nullptr;   // connect and send
    IMsgQueue* m_q2 = nullptr;   // read
    IMsgQueue* m_q3 = nullptr;   // listen
    PipeCourier* m_courier = nullptr;
    std::atomic<int> m_socket{-1};
    std::atomic<int> m_listen{-1};
    std::atomic<int32_t> m_state{0};
    std::atomic<int32_t> m_error{0};
    std::atomic<bool> m_closing{false};
    std::mutex m_lock;           // the frames waiting to go, and the pause
    std::condition_variable m_wake;
    std::deque<IArray*> m_sends;
};
