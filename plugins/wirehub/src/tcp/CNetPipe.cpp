/*
 * Moves length-framed messages over one TCP connection; each frame starts with its own total
 * length as a 32-bit little-endian word. Connecting and sending run on m_q1, reading on m_q2 and
 * listening on m_q3, and outcomes go to the owner through the courier with a stage: 1 connect, 2
 * read, 3 send, 4 listen, 5 accept, 6 closed. A nonzero state keeps new sends and reads from
 * starting until MSG_PipeResetError clears it.
 */
#include "tcp/CNetPipe.h"

#include <chrono>
#include <new>

#include "basekit/protocol/NetMsgs.h"
#include "net/NetErrors.h"
#include "net/NetSocket.h"
#include "tcp/PipeCourier.h"

namespace {

constexpr uint32_t kPipeLoopback = 0x7F000001;

// Bytes 10 00 00 00 read as 16.
uint32_t PipeReadLE32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void PipeWriteLE32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

} // namespace

std::atomic<int32_t> CNetPipe::s_retryMs{100};

// An accepted socket makes a ClientPipe, a nonzero address a ServerPipe, and neither a ListenPipe.
CNetPipe::CNetPipe(uint32_t address, int32_t port, IMObject* owner, IMsgQueue* ownerQueue, int socket)
    : m_address(address), m_port(port),
      m_name(MakeStr(socket >= 0 ? u"ClientPipe" : address ? u"ServerPipe" : u"ListenPipe")),
      m_q1(MakeMsgQueue2(MQTYPE_THREAD)), m_q2(MakeMsgQueue2(MQTYPE_THREAD)),
      m_courier(new (std::nothrow) PipeCourier(owner, ownerQueue)), m_socket(socket)
{
}

CNetPipe::~CNetPipe()
{
    // Set first, so that Nap, the work loops and Fail see it before anything is torn down.
    m_closing = true;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        m_wake.notify_all();
    }
    // A waiting accept and a waiting receive return at once; the queues'
    // ends wait for their threads.
    if (m_listen >= 0)
        netsock::Shutdown(m_listen);
    // Shutting the connection makes a blocked read return as well; the sockets are closed only
    // after the queues have been released.
    Msg(MSG_PipeClose, nullptr);
    for (IMsgQueue* q : {m_q3, m_q2, m_q1})
        if (q)
            q->Release();
    if (m_listen >= 0)
        netsock::Close(m_listen);
    if (m_socket >= 0)
        netsock::Close(m_socket);
    for (IArray* f : m_sends)
        f->Release();
    // Close drops the notices not yet delivered, releasing the frames and accepted pipes they
    // hold.
    if (m_courier) {
        m_courier->Close();
        m_courier->Release();
    }
    if (m_name)
        m_name->Release();
}

void CNetPipe::Notify(uint32_t msg, IArray* frame, bool frameToOwner, IMObject* accepted)
{
    PipeCourier::Notice n;
    n.msg = msg;
    n.pipe = this;
    n.frame = frame;
    n.frameToOwner = frameToOwner;
    n.accepted = accepted;
    // The notice carries the state and error as they are now, not as they will be when it is
    // delivered.
    n.stage = m_state;
    n.error = m_error;
    m_courier->Leave(n);
}

void CNetPipe::Fail(int32_t state, int32_t error)
{
    m_state = state;
    m_error = error;
    // A pipe that is going tells nobody.
    if (!m_closing)
        Notify(MSG_PipeError);
}

// Waits a little after a failed accept; false once closing.
bool CNetPipe::Nap()
{
    std::unique_lock<std::mutex> lk(m_lock);
    m_wake.wait_for(lk, std::chrono::milliseconds(s_retryMs.load()), [&] { return m_closing.load(); });
    return !m_closing;
}

void CNetPipe::Send(IArray* frame)
{
    // A frame needs room for the 4-byte length word and byte-sized elements; otherwise it is
    // ignored without taking a reference.
    if (!frame || frame->ArrayCount() < 4 || frame->ArrayElemSize() != 1)
        return;
    frame->ArrayPatchSize();
    if (m_state != 0 || m_closing)
        return;
    frame->AddRef();   // held until the notice that it went is delivered
    {
        std::lock_guard<std::mutex> lk(m_lock);
        m_sends.push_back(frame);
    }
    // One work message per frame, so frames go out on m_q1 in the order they were handed in.
    m_q1->MQPost(this, MSG_PipeSendWork, 0, nullptr);
}

void CNetPipe::ConnectWork()
{
    int32_t error = 0;
    const int s = netsock::Connect(m_address, m_port, &error);
    if (s < 0)
        return Fail(1, error);
    // Kept before closing is looked at: a release that comes now either
    // sees the socket and shuts it, or is seen here.
    m_socket = s;
    if (m_closing)
        return;
    Notify(MSG_PipeConnected);
    Msg(MSG_PipeStartRead, nullptr);
}

void CNetPipe::SendWork()
{
    IArray* frame = nullptr;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        if (m_sends.empty())
            return;
        frame = m_sends.front();
        m_sends.pop_front();
    }
    if (m_state != 0 || m_closing || m_socket < 0) {
        // Only let go, on the owner's thread.
        Notify(0, frame);
        return;
    }
    const uint32_t n = frame->ArrayCount();
    // The length word is written here, so the caller only leaves room for it: a 10-byte frame gets
    // 0A 00 00 00 ahead of its 6 bytes.
    PipeWriteLE32(static_cast<uint8_t*>(frame->ArrayData()), n);
    const int32_t r = netsock::SendAll(m_socket, frame->ArrayData(), n);
    if (r != 0) {
        Notify(0, frame);
        return Fail(3, r);
    }
    // A send that succeeds clears an earlier error.
    m_state = 0;
    m_error = 0;
    if (m_closing)
        Notify(0, frame);
    else
        Notify(MSG_PipeSent, frame);
}

int32_t CNetPipe::ReadExactly(uint8_t* into, uint32_t n)
{
    uint32_t done = 0;
    // Recv may give fewer bytes than asked, hence the loop; a receive of zero bytes means the peer
    // closed.
    while (done < n) {
        long got = 0;
        const int32_t r = netsock::Recv(m_socket, into + done, n - done, &got);
        if (r != 0)
            return r;
        if (got <= 0)
            return NETERR_CLOSED;
        done += uint32_t(got);
    }
    return 0;
}

void CNetPipe::ReadWork()
{
    while (!m_closing && m_socket >= 0) {
        uint8_t word[4];
        int32_t r = ReadExactly(word, 4);
        if (r != 0)
            return Fail(2, r);
        const uint32_t length = PipeReadLE32(word);
        // The length counts its own word: 4 is an empty frame, and anything below 4 or above 16
        // MiB is refused.
        if (length < 4 || length > kMaxFrame) {
            // Nothing sensible follows a length that cannot be: the
            // connection ends.
            netsock::Shutdown(m_socket);
            return Fail(2, NETERR_TOOLARGE);
        }
        IArray* frame = MakeArray(length);
        if (!frame || !frame->ArrayReserve(int32_t(length))) {
            if (frame)
                frame->Release();
            netsock::Shutdown(m_socket);
            return Fail(2, kNetNoBuffers);
        }
        frame->ArraySetCount(length);
        auto* bytes = static_cast<uint8_t*>(frame->ArrayData());
        // The length word stays at the frame's start, so the owner gets the bytes as the sender
        // built them.
        PipeWriteLE32(bytes, length);
        r = ReadExactly(bytes + 4, length - 4);
        if (r != 0) {
            frame->Release();   // never seen by anyone else
            return Fail(2, r);
        }
        m_state = 0;
        m_error = 0;
        if (m_closing) {
            frame->Release();
            return;
        }
        // The owner takes over this frame, and the loop goes on to read the next one.
        Notify(MSG_PipeReceived, frame, true);
    }
}

void CNetPipe::Listen()
{
    // Listens only once, and not while the pipe is in error.
    if (m_state != 0 || m_q3)
        return;
    m_q3 = MakeMsgQueue2(MQTYPE_THREAD);
    if (m_q3)
        m_q3->MQPost(this, MSG_PipeListenWork, 0, nullptr);
}

void CNetPipe::ListenWork()
{
    int32_t error = 0;
    const int l = netsock::Listen(kPipeLoopback, m_port, &error);
    // The listen error itself is not passed on; the owner sees kNetNotConnected at stage 4.
    if (l < 0)
        return Fail(4, kNetNotConnected);
    m_listen = l;
    if (m_closing)
        return;
    while (!m_closing) {
        const int s = netsock::Accept(l, &error);
        if (s < 0) {
            if (m_closing)
                break;
            auto* sys = GPObj<ISystem>(hSystem);
            // While the system shuts down, a failed accept is not reported.
            if (!(sys && sys->SysIsShuttingDown()))
                Fail(5, kNetNotConnected);
            // Accept keeps failing (no descriptors left, shutting down):
            // a pause, so that the loop does not spin.
            if (!Nap())
                break;
            continue;
        }
        uint32_t address = 0;
        int32_t port = 0;
        address = netsock::PeerAddress(s, &port);
        // Made on the accepted socket, which its destructor closes.
        auto* pipe = new (std::nothrow) CNetPipe(address, port, nullptr, nullptr, s);
        if (!pipe || !pipe->Ready() || m_closing) {
            if (pipe)
                pipe->Release();   // closes the socket
            else
                netsock::Close(s);
            continue;
        }
        // The new pipe reports to this pipe's owner.
        pipe->m_courier->SetOwnerFrom(*m_courier);
        pipe->Msg(MSG_PipeStartRead, nullptr);
        // The owner receives the new pipe and its reference through the notice.
        Notify(MSG_PipeAccepted, nullptr, false, pipe);
    }
}

void* CNetPipe::Msg(uint32_t id, void* parm)
{
    switch (id) {
    case MSG_PipeIsPipe: return MsgParm(1);
    case MSG_PipeAddress: return MsgParm(m_address);
    case MSG_PipePort: return MsgResult(m_port);
    case MSG_PipeSetOwner: {
        const auto* m = static_cast<const MSGS_PipeSetOwner*>(parm);
        if (m && m_courier)
            m_courier->SetOwner(m->owner, m->ownerQueue);
        return nullptr;
    }
    case MSG_PipeName: return m_name;
    case MSG_PipeConnect:
        if (m_q1)
            m_q1->MQPost(this, MSG_PipeConnectWork, 0, nullptr);
        return nullptr;
    case MSG_PipeSend: Send(static_cast<IArray*>(parm)); return nullptr;
    case MSG_PipeStartRead:
        if (m_state == 0 && !m_closing && m_q2)
            m_q2->MQPost(this, MSG_PipeReadWork, 0, nullptr);
        return nullptr;
    case MSG_PipeClose:
        // State 6 keeps later sends and reads from starting, and the shutdown wakes a read blocked
        // on the socket.
        m_state = 6;
        if (m_socket >= 0)
            netsock::Shutdown(m_socket);
        return nullptr;
    case MSG_PipeListen: Listen(); return nullptr;
    // Lets sends and reads start again after an error; a read that failed is not restarted here.
    case MSG_PipeResetError:
        m_state = 0;
        m_error = 0;
        return nullptr;
    case MSG_PipeConnectWork: ConnectWork(); return nullptr;
    case MSG_PipeSendWork: SendWork(); return nullptr;
    case MSG_PipeReadWork: ReadWork(); return nullptr;
    case MSG_PipeListenWork: ListenWork(); return nullptr;
    default: return nullptr;
    }
}
